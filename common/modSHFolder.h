#pragma once

#include <QString>

// The current user's special folders and the suite's per-user document folder.
namespace zemcommon::modSHFolder {

// The path of a special folder (CSIDL id); with create a missing folder is created. Empty for
// an unknown id or a missing folder.
QString GetFolderPath(int folderId, bool create);
QString GetAppDataFolder(bool create);
QString GetPersonalFolder(bool create);
// "plx/ZEM" in the documents folder, created as needed; the documents folder's path as it is
// (possibly empty) when that folder does not exist.
QString GetDataFolder();

} // namespace zemcommon::modSHFolder
