#pragma once

namespace platform::shell {
class FileSystemObject;
}

// The program's one file-system object, through which paths are built and tested.
namespace zemcommon::modScripting {

// Creates the file-system object (once); on failure shows a message box and returns false.
bool CreateFileSystemObject();
// The object made by CreateFileSystemObject; nullptr before.
platform::shell::FileSystemObject *FileSystem();

} // namespace zemcommon::modScripting
