/*
 * Creates folder paths and takes them back again, working through the program's shared file-system
 * object to create and through Qt's directory classes to delete. CreateFolderPath notes each
 * folder it makes in a list the caller keeps, and handing that list to RemoveCreatedFolders undoes
 * the work wherever the folders still hold no data. A failed creation raises a message box, while
 * removal reports nothing.
 */
#include "views/core/modScripting.h"

#include "common/modScripting.h"
#include "platform/shell/Shell.h"
#include "platform/win/MsgBox.h"

#include <QDir>
#include <QFileInfo>

namespace zemviews::modScripting {

namespace {
const QString ErrorTitle = QStringLiteral("Error Occurred");
// There is no error number of our own for a failed folder operation; the object's code.
constexpr int PathNotFoundError = 76;

void ReportFolderError(const QString &description)
{
    platform::win::MsgBox(QStringLiteral("Error ") + QString::number(PathNotFoundError)
                              + QStringLiteral(": ") + description,
                          platform::win::vbOKOnly | platform::win::vbExclamation, ErrorTitle);
}
} // namespace

bool CreateFileSystem()
{
    return zemcommon::modScripting::CreateFileSystemObject();
}

platform::shell::FileSystemObject *FileSystem()
{
    return zemcommon::modScripting::FileSystem();
}

bool CreateFolderPath(const QString &folderPath, QStringList &created)
{
    platform::shell::FileSystemObject *fileSystem = FileSystem();
    if (!fileSystem) {
        ReportFolderError(QStringLiteral("The file system object is not available."));
        return false;
    }
    if (fileSystem->FolderExists(folderPath))
        return true;
    const QString parent = fileSystem->GetParentFolderName(folderPath);
    // Works upwards first: with only a present, a/b/c makes a/b and then a/b/c. An empty parent,
    // or one equal to the path itself, marks the top and ends the recursion.
    if (!parent.isEmpty() && parent != folderPath && !CreateFolderPath(parent, created))
        return false;
    if (!fileSystem->CreateFolder(folderPath)) {
        ReportFolderError(fileSystem->ErrorText());
        return false;
    }
    created.append(folderPath);
    return true;
}

void RemoveCreatedFolders(const QStringList &created)
{
    // Children were recorded after their parents, so going backwards removes the deepest first.
    // The signed index lets an empty list start at -1 and skip the loop.
    for (qsizetype index = created.size() - 1; index >= 0; --index)
        DeleteEmptyFolder(created.at(index));
}

namespace {
// Whether the folder holds no byte: only folders and empty files, at any depth. A link or any
// other entry counts as holding something.
bool HoldsNoData(const QString &folderPath)
{
    // Hidden and system entries must be asked for, or a folder with only a hidden file would pass
    // as empty and be deleted with it.
    const QFileInfoList entries
        = QDir(folderPath)
              .entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo &entry : entries) {
        if (entry.isSymLink())
            return false;
        if (entry.isDir()) {
            if (!HoldsNoData(entry.filePath()))
                return false;
        } else if (!entry.isFile() || entry.size() != 0) {
            return false;
        }
    }
    return true;
}
} // namespace

void DeleteEmptyFolder(const QString &folderPath)
{
    const QFileInfo info(folderPath);
    // isDir() follows links, so a link to a folder needs its own test to be left alone.
    if (!info.isDir() || info.isSymLink() || !HoldsNoData(folderPath))
        return;
    QDir(folderPath).removeRecursively();
}

} // namespace zemviews::modScripting
