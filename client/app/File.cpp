/*
 * Splits a file name into folder and name and reads the file's version and date from disk.
 * SetFilename comes first, as everything else works on the name it stores; it also drops the
 * version read for the previous file. Existence and date are looked up again at each call, while a
 * version once read is kept until the next SetFilename or Refresh.
 */
#include "client/app/File.h"

#include "platform/shell/Shell.h"

#include <QFileInfo>
#include <QLocale>

namespace zemclient {

void File::SetFilename(const QString &filename)
{
    m_filename = filename;
    m_versionValid = false;
    // Both searches give -1 when there is no separator; then the path is empty and the whole text
    // is the name.
    const qsizetype cut = std::max(filename.lastIndexOf(u'/'), filename.lastIndexOf(u'\\'));
    m_path = cut < 0 ? QString() : filename.left(cut + 1);
    m_name = cut < 0 ? filename : filename.mid(cut + 1);
}

bool File::Exists() const
{
    if (m_filename.isEmpty())
        return false;
    const QFileInfo info(m_filename);
    return info.isFile() && !info.isHidden();
}

void File::Refresh()
{
    m_versionValid = Exists() && platform::shell::ReadFileVersion(m_filename, m_version);
}

QString File::VersionString()
{
    // A failed read is not remembered, so a file that appears later gets its version at the next
    // call.
    if (!m_versionValid)
        Refresh();
    if (!m_versionValid)
        return QStringLiteral("?");
    return QStringLiteral("%1.%2.%3.%4")
        .arg(m_version[0])
        .arg(m_version[1])
        .arg(m_version[2], 2, 10, QLatin1Char('0'))
        .arg(m_version[3], 2, 10, QLatin1Char('0'));
}

QDateTime File::FileDate() const
{
    if (!Exists())
        return QDateTime();
    return QFileInfo(m_filename).lastModified();
}

QString File::FileDateString() const
{
    const QDateTime date = FileDate();
    const QLocale locale;
    // For a missing file both parts are empty and only the blank between them is left.
    return locale.toString(date.date(), QLocale::ShortFormat) + u' '
           + locale.toString(date.time(), QLocale::ShortFormat);
}

} // namespace zemclient
