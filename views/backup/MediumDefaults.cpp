/*
 * Builds the location proposed for a backup medium and tells whether a location is still such a
 * proposal. ComputeDefaultBase picks a base from the device and backup type, and SingleLocation or
 * ParallelLocation makes the text for the medium or one of its rows from it. The two IsDefault
 * methods take that same base back, so a caller has to keep the base of its last proposal and test
 * with it before it asks for the next one.
 */
#include "views/backup/MediumDefaults.h"

#include "platform/basic/Basic.h"

namespace zemviews {

namespace {
constexpr int DeviceFile = 0;
constexpr int DeviceTape = 1;
constexpr int DevicePipe = 2;
} // namespace

MediumDefaults::MediumDefaults(const QString &databaseName, bool unixServer)
    : m_databaseName(databaseName)
{
    // On a Unix server both prefixes stay empty, so the bases for tape and pipe come out empty
    // too.
    if (!unixServer) {
        m_tapePrefix = QString::fromUtf16(WindowsTapePrefix);
        m_pipePrefix = QString::fromUtf16(WindowsPipePrefix);
    }
}

QString MediumDefaults::RowNumber(int row)
{
    return platform::basic::FormatZeroPadded(row, 2);
}

QString MediumDefaults::ComputeDefaultBase(int deviceType, int backupType) const
{
    switch (deviceType) {
    case DeviceFile:
        switch (backupType) {
        case 1:
            return m_databaseName + u"_INC";
        case 2:
            return m_databaseName + u"_LOG";
        default:
            return m_databaseName + u"_COM";
        }
    case DeviceTape:
        return m_tapePrefix;
    case DevicePipe:
        return m_pipePrefix;
    default:
        return QString();
    }
}

QString MediumDefaults::SingleLocation(int deviceType, const QString &base) const
{
    if (deviceType == DeviceFile)
        return base;
    // Without this test an empty tape base would propose a bare "0" and an empty pipe base the
    // database name alone.
    if (base.isEmpty())
        return QString();
    if (deviceType == DeviceTape)
        return base + u'0';
    if (deviceType == DevicePipe)
        return base + m_databaseName;
    return QString();
}

QString MediumDefaults::ParallelName(int row)
{
    return u'P' + RowNumber(row);
}

QString MediumDefaults::ParallelLocation(int deviceType, const QString &base, int row) const
{
    if (deviceType == DeviceFile)
        return base + u'_' + RowNumber(row);
    if (base.isEmpty())
        return QString();
    // Tapes count from 0 while rows count from 1, so row 1 gets \\.\tape0.
    if (deviceType == DeviceTape)
        return base + QString::number(row - 1);
    if (deviceType == DevicePipe)
        return base + m_databaseName + u'_' + RowNumber(row);
    return QString();
}

bool MediumDefaults::IsDefaultSingleLocation(const QString &location, const QString &base) const
{
    const QString trimmed = platform::basic::Trim(location);
    if (trimmed.isEmpty())
        return true;
    if (base == m_tapePrefix)
        return trimmed == base + u'0';
    if (base == m_pipePrefix)
        return trimmed == base + m_databaseName;
    // For a file only the end has to match, so D:\save\DB1_COM still counts as the proposal made
    // from DB1_COM.
    return trimmed.endsWith(base);
}

bool MediumDefaults::IsDefaultParallelLocation(const QStringList &locations,
                                               const QString &base) const
{
    for (int index = 0; index < locations.size(); ++index) {
        const QString trimmed = platform::basic::Trim(locations.at(index));
        // Such a row says nothing against the proposal, so the decision is left to the other rows.
        if (trimmed.isEmpty() || base.isEmpty())
            continue;
        const int row = index + 1;
        bool matches = false;
        if (base == m_tapePrefix)
            matches = trimmed == base + QString::number(row - 1);
        else if (base != m_pipePrefix)
            matches = trimmed.endsWith(base + u'_' + RowNumber(row));
        else
            matches = trimmed == base + m_databaseName + u'_' + RowNumber(row);
        if (!matches)
            return false;
    }
    return true;
}

} // namespace zemviews
