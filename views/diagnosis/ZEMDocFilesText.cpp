/*
 * Builds the local names of server items and the texts and sort keys of the file list's columns. A
 * size passes through Kilobytes for both its text and its key, so what is shown and what is sorted
 * agree.
 */
#include "views/diagnosis/ZEMDocFilesText.h"

#include "views/core/DateTimeText.h"

#include "common/modDBName.h"
#include "platform/basic/Basic.h"


#include <cmath>

namespace zemviews::ZEMDocFilesText {

namespace {

constexpr QStringView NotInFileNames = u"\\/:*?\"<>|";

// Adding 0.5 before floor rounds halves up: 1535 bytes give 1, 1536 give 2. The range check
// precedes the cast because converting NaN or a too large double to qint64 is undefined; 9e14
// still fits the 15 digits of SizeKey.
qint64 Kilobytes(double bytes)
{
    const double kilobytes = std::floor(bytes / 1024.0 + 0.5);
    if (!std::isfinite(kilobytes) || kilobytes < -9e14 || kilobytes > 9e14)
        return 0;
    return qint64(kilobytes);
}

} // namespace

QString PlainFileName(const QString &name)
{
    QString plain = name;
    for (QChar &character : plain) {
        // Control characters cannot stand in a Windows file name either.
        if (character.unicode() < 0x20 || NotInFileNames.contains(character))
            character = u'_';
    }
    return plain;
}

QString CopyName(const QString &serverName2, const QString &databaseName, const QString &itemName)
{
    QString name;
    if (!serverName2.isEmpty() && !zemcommon::modDBName::IsRouteName(serverName2))
        name = PlainFileName(serverName2) + u'_';
    return name + databaseName + u'_' + PlainFileName(itemName);
}

QString SizeText(double bytes)
{
    const qint64 kilobytes = Kilobytes(bytes);
    const QString digits
        = kilobytes == 0 ? QString() : platform::basic::FormatNumber(double(kilobytes), 0);
    return digits + QStringLiteral("KB");
}

QString SizeKey(double bytes)
{
    return platform::basic::FormatZeroPadded(double(Kilobytes(bytes)), 15);
}

QString ModifiedText(const QDateTime &modified)
{
    return DateTimeText(modified);
}

QString ModifiedKey(const QDateTime &modified)
{
    if (!modified.isValid())
        return {};
    // Year first and fixed width make text order the order of time.
    return modified.toString(QStringLiteral("yyyyMMddHHmmss"));
}

} // namespace zemviews::ZEMDocFilesText
