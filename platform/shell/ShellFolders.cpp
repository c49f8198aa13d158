/*
 * Maps folder ids to Linux folders, taken from an environment variable or a default below the home
 * folder, and finds the running program's folder. Failures come back as an empty path.
 */
#include "platform/shell/Shell.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace platform::shell {

namespace {

// An absolute folder from the variable, else the fallback below the home folder.
QString XdgFolder(const char *variable, const QString &fallback)
{
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    const QString home = QDir::homePath();
    return home.isEmpty() ? QString() : QDir::cleanPath(home + u'/' + fallback);
}

} // namespace

QString SHGetFolderPath(int folderId)
{
    const bool create = (folderId & CSIDL_FLAG_CREATE) != 0;
    QString path;
    // The flag is masked out before the comparison: 0x801A selects 0x1A, CSIDL_APPDATA.
    switch (folderId & ~CSIDL_FLAG_CREATE) {
    case CSIDL_APPDATA:
        path = XdgFolder("XDG_CONFIG_HOME", QStringLiteral(".config"));
        break;
    case CSIDL_PERSONAL:
        path = XdgFolder("XDG_DOCUMENTS_DIR", QStringLiteral("Documents"));
        break;
    default:
        return QString();
    }
    if (path.isEmpty())
        return QString();
    if (QFileInfo(path).isDir())
        return path;
    // mkpath also makes missing parents; it fails when a file occupies the path, which gives an
    // empty result.
    return create && QDir().mkpath(path) ? path : QString();
}

QString ProgramFolder()
{
    const QFileInfo executable(QStringLiteral("/proc/self/exe"));
    // Resolves the link to the real program file; the result is empty when that file cannot be
    // resolved, and the fallbacks below take over.
    const QString target = executable.canonicalFilePath();
    if (!target.isEmpty())
        return QFileInfo(target).absolutePath();
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                        : QDir::currentPath();
}

} // namespace platform::shell
