/*
 * Builds a file's full name from folder and name and answers version and date questions with it.
 * Dates are read from disk at each call, while a version once read is kept until Refresh.
 */
#include "tools/launcher/File.h"

#include "platform/basic/Basic.h"
#include "platform/shell/Shell.h"

#include <QFileInfo>
#include <QLocale>

namespace zemlauncher {

void File::SetPath(const QString &path)
{
    const QString trimmed = path.trimmed();
    // The size test spares the root: "/opt/" becomes "/opt", but "/" stays.
    if (trimmed.endsWith(u'/') && trimmed.size() > 1)
        m_path = trimmed.chopped(1);
    else
        m_path = path;
}

QString File::FullName() const
{
    if (m_path.isEmpty())
        return m_name;
    if (m_path.endsWith(u'/'))
        return m_path + m_name;
    return m_path + u'/' + m_name;
}

bool File::Exists() const
{
    const QString fullName = FullName();
    if (fullName.isEmpty())
        return false;
    const QFileInfo info(fullName);
    return info.isFile() && !info.isHidden();
}

void File::Refresh()
{
    // A failed read leaves m_loaded false, so VersionString tries again at its next call.
    m_loaded = Exists() && platform::shell::ReadFileVersion(FullName(), m_version);
}

QString File::VersionString()
{
    if (!m_loaded)
        Refresh();
    if (!m_loaded)
        return QStringLiteral("?");
    return QStringLiteral("%1.%2.%3.%4").arg(m_version[0]).arg(m_version[1]).arg(m_version[2]).arg(m_version[3]);
}

QDateTime File::FileDate() const
{
    // OLE date 0 is 30 December 1899; the two string methods format it like any other date.
    if (!Exists())
        return platform::basic::FromOleDate(0.0);
    return QFileInfo(FullName()).lastModified();
}

QString File::FileDateString() const
{
    return QLocale::system().toString(FileDate().date(), QLocale::ShortFormat);
}

QString File::FileTimeString() const
{
    return QLocale::system().toString(FileDate().time(), QLocale::ShortFormat);
}

} // namespace zemlauncher
