/*
 * Joins, splits and normalises local paths as text, and tests or creates single files and folders
 * on disk through Qt. Joining and splitting never look at the disk, so they also work for paths
 * that do not exist. CreateFolder alone changes the object: it clears the error text on entry and
 * fills it on each failure, so the text describes the latest creation.
 */
#include "platform/shell/Shell.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace platform::shell {

namespace {

bool IsOnlySlashes(const QString &path)
{
    return !path.isEmpty()
           && std::all_of(path.begin(), path.end(), [](QChar c) { return c == u'/'; });
}

} // namespace

QString FileSystemObject::BuildPath(const QString &path, const QString &name) const
{
    if (path.isEmpty())
        return name;
    if (name.isEmpty())
        return path;
    QString left = path;
    // Stops at one character so that a root survives: "a//" becomes "a", but "//" becomes "/".
    while (left.size() > 1 && left.endsWith(u'/'))
        left.chop(1);
    qsizetype skip = 0;
    while (skip < name.size() && name[skip] == u'/')
        ++skip;
    const QString right = name.mid(skip);
    if (left == u"/")
        return left + right;
    return left + u'/' + right;
}

bool FileSystemObject::FileExists(const QString &path) const
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

bool FileSystemObject::FolderExists(const QString &path) const
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

bool FileSystemObject::CreateFolder(const QString &path)
{
    m_errorText.clear();
    if (path.isEmpty()) {
        m_errorText = QStringLiteral("No folder name was given.");
        return false;
    }
    if (QFileInfo::exists(path)) {
        m_errorText = QStringLiteral("The file or folder \"%1\" exists already.").arg(path);
        return false;
    }
    // mkdir makes the last level only, so a missing parent ends here as a failure.
    if (!QDir().mkdir(path)) {
        m_errorText = QStringLiteral("The folder \"%1\" could not be created.").arg(path);
        return false;
    }
    return true;
}

QString FileSystemObject::GetAbsolutePathName(const QString &path) const
{
    QString local = path;
    local.replace(u'\\', u'/');
    return QDir::cleanPath(
        QDir::current().absoluteFilePath(local.isEmpty() ? QStringLiteral(".") : local));
}

QString FileSystemObject::GetFileName(const QString &path) const
{
    // Without a slash lastIndexOf gives -1, and mid(0) returns the whole text.
    return path.mid(path.lastIndexOf(u'/') + 1);
}

QString FileSystemObject::GetParentFolderName(const QString &path) const
{
    const qsizetype lastSlash = path.lastIndexOf(u'/');
    if (lastSlash < 0 || IsOnlySlashes(path))
        return QString();
    QString parent = path.left(lastSlash);
    // "a//b" is cut to "a/" and then "a"; "/a" is cut to nothing, which stands for the root.
    while (parent.endsWith(u'/'))
        parent.chop(1);
    return parent.isEmpty() ? QStringLiteral("/") : parent;
}

} // namespace platform::shell
