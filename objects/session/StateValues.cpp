/*
 * Derives display text, a cache verdict and filling thresholds from the stored figures of a state
 * refresh. GetFillingLevels starts from fixed percentages and, only for an online instance,
 * replaces them with ones computed from the log and session limits. The cache check needs the
 * server version, which it reaches through the owning State and its Database, and it copes with
 * either being absent.
 */
#include "objects/session/StateValues.h"

#include "objects/session/Database.h"
#include "objects/session/State.h"
#include "objects/session/Version.h"

#include "platform/basic/Basic.h"

namespace zemobjects {

namespace {

constexpr qint32 NumberMain71 = zemVersion71;
constexpr qint32 NumberMain72 = zemVersion72;

qint32 Rounded(double value)
{
    return platform::basic::CLng(value);
}

// Medium and hot split the rest above cold into thirds.
void SplitAboveCold(qint32 cold, qint32 &medium, qint32 &hot)
{
    medium = Rounded((100.0 - cold) / 3.0 + cold);
    // Adds the third to the already rounded medium: cold 67 gives 78 and 89, cold 90 gives 93 and
    // 96.
    hot = Rounded((100.0 - cold) / 3.0 + medium);
}

} // namespace

// A default QDateTime would be invalid, so the start date begins at OLE date zero.
StateValues::StateValues() : m_startOn(platform::basic::FromOleDate(0)) {}

zemobjects::Database *StateValues::Database() const
{
    return m_parent ? m_parent->Database() : nullptr;
}

// Does not give back every server word: COLD was stored as admin, so it reads ADMIN here.
QString StateValues::TextOf(ZEMDatabaseStateConstants value)
{
    switch (value) {
    case zemDBStateStoppedIncorrectly:
        return QStringLiteral("STOPPED INCORRECTLY");
    case zemDBStateOffline:
        return QStringLiteral("OFFLINE");
    case zemDBStateAdmin:
        return QStringLiteral("ADMIN");
    case zemDBStateStandby:
        return QStringLiteral("STANDBY");
    case zemDBStateOnline:
        return QStringLiteral("ONLINE");
    default:
        return QStringLiteral("UNKNOWN");
    }
}

QString StateValues::Text() const
{
    return TextOf(m_value);
}

bool StateValues::DataCacheHitRateOK() const
{
    // Stays 0 without a database, which selects the stricter limit of 100.
    qint32 numberMain = 0;
    if (zemobjects::Database *database = Database())
        numberMain = database->Version()->NumberMain();
    const bool olderServer = numberMain == NumberMain71 || numberMain == NumberMain72;
    return m_dataCacheHitRate >= (olderServer ? 98 : 100);
}

void StateValues::GetFillingLevels(qint32 &lDataCold, qint32 &lDataMedium, qint32 &lDataHot,
                                   qint32 &lLogCold, qint32 &lLogMedium, qint32 &lLogHot,
                                   qint32 &lSessionsCold, qint32 &lSessionsMedium,
                                   qint32 &lSessionsHot)
{
    lDataCold = 85;
    lDataMedium = 95;
    lDataHot = 98;
    lLogCold = 85;
    lLogMedium = 90;
    lLogHot = 95;
    lSessionsCold = 85;
    lSessionsMedium = 90;
    lSessionsHot = 95;
    if (m_value != zemDBStateOnline)
        return;

    // Zero means no size is known, so a third of the log stands in and is kept for later calls.
    if (m_logSegmentSize == 0)
        m_logSegmentSize = Rounded(m_logMaxPages / 3.0);
    // With 3000 pages and segments of 1000, cold is 2000 * 100 / 3000, rounded to 67. Zero pages
    // cannot be a divisor, so the fixed levels stay.
    if (m_logMaxPages > 0) {
        // In double: a page count near the 32-bit limit times 100 must not overflow.
        lLogCold = Rounded((double(m_logMaxPages) - m_logSegmentSize) * 100.0 / m_logMaxPages);
        SplitAboveCold(lLogCold, lLogMedium, lLogHot);
    }
    if (m_maxUserTasks > 0) {
        // 20 tasks keep 3 in reserve: 17 of 20 is 85, then 90 and 95. 100 tasks keep 10: 90, 93
        // and 96.
        const qint32 reserve = m_maxUserTasks < 50 ? 3 : 10;
        lSessionsCold = Rounded((double(m_maxUserTasks) - reserve) * 100.0 / m_maxUserTasks);
        SplitAboveCold(lSessionsCold, lSessionsMedium, lSessionsHot);
    }
}

} // namespace zemobjects
