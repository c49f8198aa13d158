/*
 * Reads the fill level of the log area and keeps it in a table indexed by the value constants.
 * Refresh clears the table, refreshes the volumes and the log mode, and only then has
 * ReadStatistics query the figures. The log counters of InfoActivity are refreshed as the last
 * step.
 */
#include "objects/catalog/LogArea.h"

#include "objects/catalog/InfoActivity.h"
#include "objects/catalog/MonitorRead_p.h"
#include "objects/configuration/LogMode.h"
#include "objects/configuration/Volumes.h"
#include "objects/session/Database.h"
#include "objects/session/Result.h"

using namespace Qt::StringLiterals;

namespace zemobjects {

std::shared_ptr<zemobjects::Volumes> LogArea::Volumes() const
{
    return m_parent ? m_parent->Volumes() : nullptr;
}

std::shared_ptr<zemobjects::LogMode> LogArea::LogMode() const
{
    return m_parent ? m_parent->LogMode() : nullptr;
}

qint64 LogArea::Value(int lType) const
{
    return detail::TableSlot(m_values, lType);
}

void LogArea::Clear()
{
    detail::ClearTable(m_values);
}

bool LogArea::ReadStatistics(zemobjects::Database &database)
{
    Result result;
    if (!database.SQLExecute(u"SELECT LOG_PAGES,LOG_SEGMENT_SIZE,USED_LOG_PAGES,LOG_NOT_SAVED,"
                             u"LOG_SINCE_BACKUP,SAVEPOINTS,CHECKPOINTS FROM SYSDD.SERVERDB_STATS"_s,
                             &result))
        return false;
    // This order follows the columns of the SELECT, not the enum; changing one without the other
    // would file figures under the wrong type. Free is missing because no column delivers it.
    for (const ZEMLogAreaValueConstants type :
         {zemLAVTotal, zemLAVSegmentSize, zemLAVUsed, zemLAVUnsaved, zemLAVSinceBackup,
          zemLAVSavePoints, zemLAVCheckPoints})
        m_values[size_t(type)] = detail::PageCount(result.GetField2());
    // 1000 pages in total with 250 used leave 750 free.
    m_values[zemLAVFree] = m_values[zemLAVTotal] - m_values[zemLAVUsed];
    // Called while the SQL session is still open, which RefreshLog then shares. If it fails,
    // Refresh returns false although the table is already filled.
    return database.InfoActivity()->RefreshLog();
}

bool LogArea::Refresh()
{
    Clear();
    zemobjects::Database *database = m_parent;
    // Stops at the first refresh that fails, and the table then keeps its cleared state.
    if (!database || !database->Volumes()->Refresh(true, true) || !database->LogMode()->Refresh())
        return false;
    return detail::ReadAreaStatistics(*database,
                                      [this, database] { return ReadStatistics(*database); });
}

} // namespace zemobjects
