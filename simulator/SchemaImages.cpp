/*
 * Copies the databases of an SQLite connection out to byte vectors and back in again. An image
 * goes back by its schema name, so a schema of that name has to exist on the target connection.
 */
#include "simulator/SchemaImages.h"

#include <algorithm>
#include <string_view>

namespace zemsim {

std::vector<std::string> SchemaNames(sqlite3 *db)
{
    std::vector<std::string> names;
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA database_list", -1, &statement, nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            // Column 1 holds the schema name. SQLite's pointer is good only until the next step,
            // so the name is copied at once.
            const auto *name = reinterpret_cast<const char *>(sqlite3_column_text(statement, 1));
            if (name && std::string_view(name) != "temp")
                names.emplace_back(name);
        }
    }
    sqlite3_finalize(statement);
    return names;
}

std::optional<std::vector<SchemaImage>> TakeSchemaImages(sqlite3 *db)
{
    std::vector<SchemaImage> images;
    for (std::string &name : SchemaNames(db)) {
        sqlite3_int64 size = 0;
        unsigned char *bytes = sqlite3_serialize(db, name.c_str(), &size, 0);
        if (!bytes)
            return std::nullopt;
        // The vector takes its own copy, so SQLite's buffer can be freed right after.
        images.push_back({std::move(name), std::vector<unsigned char>(bytes, bytes + size)});
        sqlite3_free(bytes);
    }
    return images;
}

bool PutSchemaImage(sqlite3 *db, const SchemaImage &image)
{
    // The buffer has to come from SQLite's allocator, because the flags below let the connection
    // resize and free it.
    auto *bytes = static_cast<unsigned char *>(sqlite3_malloc64(image.bytes.size()));
    if (!bytes)
        return false;
    std::copy(image.bytes.begin(), image.bytes.end(), bytes);
    // The connection frees the copy (also when this fails).
    return sqlite3_deserialize(db, image.name.c_str(), bytes, sqlite3_int64(image.bytes.size()),
                               sqlite3_int64(image.bytes.size()),
                               SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE)
           == SQLITE_OK;
}

} // namespace zemsim
