/*
 * Looks up special folders through the shell layer and builds the suite's data folder below the
 * documents folder. The two named getters pass their id to GetFolderPath, and GetDataFolder works
 * from the personal folder.
 */
#include "common/modSHFolder.h"

#include "platform/shell/Shell.h"

namespace zemcommon::modSHFolder {

namespace {

const QString SuiteFolder = QStringLiteral("plx");
const QString DataFolder = QStringLiteral("ZEM");

// Joins a folder name to a path and creates that folder when it is missing.
QString EnsureFolder(platform::shell::FileSystemObject &fileSystem, const QString &path,
                     const QString &name)
{
    const QString folder = fileSystem.BuildPath(path, name);
    if (!fileSystem.FolderExists(folder))
        fileSystem.CreateFolder(folder);
    return folder;
}

} // namespace

QString GetFolderPath(int folderId, bool create)
{
    const int id = create ? (folderId | platform::shell::CSIDL_FLAG_CREATE) : folderId;
    const QString path = platform::shell::SHGetFolderPath(id);
    // Cuts the path at the first NUL character, if it holds one.
    const qsizetype nul = path.indexOf(QChar(0));
    return nul >= 0 ? path.left(nul) : path;
}

QString GetAppDataFolder(bool create)
{
    return GetFolderPath(platform::shell::CSIDL_APPDATA, create);
}

QString GetPersonalFolder(bool create)
{
    return GetFolderPath(platform::shell::CSIDL_PERSONAL, create);
}

QString GetDataFolder()
{
    platform::shell::FileSystemObject fileSystem;
    const QString personal = GetPersonalFolder(false);
    // Stopping here keeps "plx" from being created relative to an empty path.
    if (personal.isEmpty() || !fileSystem.FolderExists(personal))
        return personal;
    // The inner call runs first: "docs" becomes "docs/plx", then "docs/plx/ZEM", one level at a
    // time.
    return EnsureFolder(fileSystem, EnsureFolder(fileSystem, personal, SuiteFolder), DataFolder);
}

} // namespace zemcommon::modSHFolder
