#pragma once

#include <QString>

#include <memory>

namespace platform::registry {
class HiveStore;
}

namespace zemhive {
class Key;
}

namespace zemsettings {
class Node;
}

// The update tool's export: the default folder of the settings document and the move of the
// older registry branch into a new settings document.
namespace zemmigrate::modSHFolder {

// "Quenz/ZEM" below the application-data folder, created as needed; true when it exists
// afterwards (folder set), false with folder empty otherwise.
bool GetDefaultConfigFolder(QString &folder);
// The default folder as the last GetDefaultConfigFolder named it, also when it could not be
// made; empty before, and when the application-data folder is unknown.
QString DefaultFolder();

// Reads the older branch (of store, or of the current user's hive when nullptr) and saves it
// as a settings document under filename through the settings library's atomic save. False,
// after a message, when the branch could not be read or the save failed.
bool ExportRegistry(const QString &filename, platform::registry::HiveStore *store = nullptr);

// Copies the folders below key (a folder of the older tree) below node, with the instances
// of each folder that the databases key holds. selectedPath, when given and still empty, gets
// the path name of the first folder marked "Selected".
void ExportTree(zemsettings::Node &node, zemhive::Key &key, zemhive::Key &databases,
                QString *selectedPath = nullptr);

// The name of an older instance entry in the settings document: its server part and ":",
// "<Local>:" for an entry without server, then its database name.
QString InstanceName(zemhive::Key &instance);

// The password of an older logon in the stored form of this suite's password codec: a form
// made by this codec is decoded, any other text is the password as the user typed it; the
// result is encoded again. Raises a run-time error when the codec cannot encode.
QString MigratedPassword(const QString &stored);

} // namespace zemmigrate::modSHFolder
