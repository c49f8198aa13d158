#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace platform::registry {
class FileHiveStore;
class HiveStore;
} // namespace platform::registry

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
// as a settings document under filename through the settings library's atomic save; saved
// runs once the document is on disk, before the branch is written back. False, after a
// message, when the branch could not be read or the save failed; false also when the hive
// file could not be read whole, or holds nothing of the branch, and the user, told so, chose
// to stop. Characters a document cannot hold are left out of its values, and the values
// that lost some are named in a message after the save.
bool ExportRegistry(const QString &filename, platform::registry::HiveStore *store = nullptr,
                    const std::function<void()> &saved = {});

// The question asked before a hive file that could not be read whole is carried over: the
// file, how many of its lines (and bytes) were skipped, the first skipped lines with their
// reasons; empty when nothing was skipped.
QString SkippedLinesText(const platform::registry::FileHiveStore &file);

// Copies the folders below key (a folder of the older tree) below node, with the instances
// of each folder that the databases key holds. selectedPath, when given and still empty, gets
// the path name of the first folder marked "Selected".
void ExportTree(zemsettings::Node &node, zemhive::Key &key, zemhive::Key &databases,
                QString *selectedPath = nullptr);

// text without the characters an XML 1.0 document cannot hold (control characters other than
// tab, line feed and carriage return, lone surrogates, U+FFFE and U+FFFF); removed counts them.
QString XmlText(const QString &text, qsizetype &removed);

// The name of an older instance entry in the settings document: its server part and ":",
// "<Local>:" for an entry without server, then its database name.
QString InstanceName(zemhive::Key &instance);

// The password of an older logon in the stored form of this suite's password codec: a form
// made by this codec is decoded, any other text is the password as the user typed it; the
// result is encoded again. Raises a run-time error when the codec cannot encode.
QString MigratedPassword(const QString &stored);

} // namespace zemmigrate::modSHFolder
