#pragma once

#include <QString>
#include <QStringList>

namespace platform::shell {
class FileSystemObject;
}

// Folder routines of the views on the program's file-system object (common's).
namespace zemviews::modScripting {

// Creates the file-system object; on failure shows the message box and returns false.
bool CreateFileSystem();
platform::shell::FileSystemObject *FileSystem();

// Creates the folder and every missing one above it, appending each created folder to
// created (parents first). An error shows "Error Occurred" and returns false; the folders
// made so far stay recorded.
bool CreateFolderPath(const QString &folderPath, QStringList &created);
// Deletes the recorded folders from the last to the first, each only when its size is 0;
// silent.
void RemoveCreatedFolders(const QStringList &created);
// Deletes the folder only when it exists and its size is 0: it may hold empty files and
// folders, which go with it.
void DeleteEmptyFolder(const QString &folderPath);

} // namespace zemviews::modScripting
