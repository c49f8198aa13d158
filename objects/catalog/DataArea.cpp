/*
 * Reads how full the data area is and derives the used and free pages from it. Refresh clears the
 * table, refreshes the volumes and then hands ReadStatistics to detail::ReadAreaStatistics, which
 * decides about running it. If a step fails, the figures not yet set stay as Clear left them.
 */
#include "objects/catalog/DataArea.h"

#include "objects/catalog/MonitorRead_p.h"
#include "objects/configuration/Volumes.h"
#include "objects/session/Database.h"
#include "objects/session/Result.h"
#include "objects/session/Version.h"

using namespace Qt::StringLiterals;

namespace zemobjects {

std::shared_ptr<zemobjects::Volumes> DataArea::Volumes() const
{
    return m_parent ? m_parent->Volumes() : nullptr;
}

qint64 DataArea::Value(int lType) const
{
    return detail::TableSlot(m_values, lType);
}

void DataArea::Clear()
{
    detail::ClearTable(m_values);
}

bool DataArea::ReadStatistics(zemobjects::Database &database)
{
    const bool below74 = database.Version()->Number() < zemversion74;
    Result result;
    if (!database.SQLExecute(u"SELECT SIZE,MAX_PERM_PAGES,USED_PERM_PAGES,USED_TEMP_PAGES,"
                             u"UPDATED_PERM_PAGES"_s
                                 + (below74 ? u",RESERVED_REDO_SIZE"_s : QString())
                                 + u" FROM SYSDD.SERVERDB_STATS"_s,
                             &result))
        return false;
    // GetField2 moves on by one column with each call, so these lines must keep the order of the
    // SELECT list.
    SetValue(zemDAVTotal, detail::PageCount(result.GetField2()));
    SetValue(zemDAVPermUsable, detail::PageCount(result.GetField2()));
    SetValue(zemDAVPermUsed, detail::PageCount(result.GetField2()));
    SetValue(zemDAVTempUsed, detail::PageCount(result.GetField2()));
    qint64 used = Value(zemDAVPermUsed) + Value(zemDAVTempUsed);
    SetValue(zemDAVChanged, detail::PageCount(result.GetField2()));
    if (below74) {
        SetValue(zemDAVReservedRedo, detail::PageCount(result.GetField2()));
        used += Value(zemDAVReservedRedo);
    }
    // With 1000 pages in total, 300 permanent, 50 temporary and, below 7.4, 20 reserved for redo,
    // used is 370 and free is 630. Changed pages are not added.
    SetValue(zemDAVUsed, used);
    SetValue(zemDAVFree, Value(zemDAVTotal) - used);
    return true;
}

bool DataArea::Refresh()
{
    Clear();
    zemobjects::Database *database = m_parent;
    if (!database || !database->Volumes()->Refresh(true, true))
        return false;
    return detail::ReadAreaStatistics(*database,
                                      [this, database] { return ReadStatistics(*database); });
}

} // namespace zemobjects
