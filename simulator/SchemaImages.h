#pragma once

#include <sqlite3.h>

#include <optional>
#include <string>
#include <vector>

namespace zemsim {

// A schema of an SQL connection as the bytes of its database file.
struct SchemaImage
{
    std::string name;
    std::vector<unsigned char> bytes;
};

// The schemas of the connection other than temp, in its order (main first).
std::vector<std::string> SchemaNames(sqlite3 *db);
// The images of those schemas; nullopt when one cannot be taken.
std::optional<std::vector<SchemaImage>> TakeSchemaImages(sqlite3 *db);
// Gives the connection's schema of the image's name the image's contents.
bool PutSchemaImage(sqlite3 *db, const SchemaImage &image);

} // namespace zemsim
