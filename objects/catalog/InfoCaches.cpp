/*
 * Reads the cache figures of a database instance by SQL and keeps them as plain numbers until the
 * next read. Refresh drives the work: it clears the old figures, connects, runs the readers in
 * turn until one fails, releases the session and then refreshes the matching Parameter objects
 * through the parameters' own session. The readers write to the same members, and ReadParameters
 * has to come before ReadConfiguration, which overwrites two of its results. The version decides
 * which tables are queried, and the instance type decides whether page counts are read.
 */
#include "objects/catalog/InfoCaches.h"

#include "objects/catalog/MonitorRead_p.h"
#include "objects/configuration/Parameter.h"
#include "objects/configuration/Parameters.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "objects/session/Result.h"
#include "objects/session/Version.h"

#include "platform/basic/Basic.h"
#include "platform/com/AutomationError.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace zemobjects {

namespace {

namespace basic = platform::basic;

// ReadParameters pairs these names by position with its target pointers, so both lists need the
// same length and order; a name added only here would index past the targets.
constexpr const char16_t *CacheParameterNames[] = {
    u"CACHE_SIZE",        u"ROLLBACK_CACHE",  u"SEQUENCE_CACHE", u"CAT_CACHE_SUPPLY",
    u"MEM_ENHANCE_LIMIT", u"USE_MEM_ENHANCE", u"DATA_CACHE",     u"CONVERTER_CACHE",
};

QString ParameterStatement(qint32 version)
{
    // Both branches select the name first and the value second, the order in which ReadParameters
    // takes the fields; only the table and the name column differ.
    QString statement;
    QString nameColumn;
    if (version >= zemVersion76) {
        statement = u"SELECT PARAMETERNAME,VALUE FROM SYSINFO.ACTIVECONFIGURATION "_s;
        nameColumn = u"PARAMETERNAME='"_s;
    } else {
        statement
            = u"SELECT DESCRIPTION,VALUE FROM "_s
              + (version >= zemVersion7403 ? u"SYSDBA.DBPARAMETERS "_s : u"SYSDD.XPARAMETERS "_s);
        nameColumn = u"DESCRIPTION='"_s;
    }
    bool first = true;
    for (const char16_t *name : CacheParameterNames) {
        // Each pass leaves the quote after the name open, and the next pass or the return closes
        // it: WHERE PARAMETERNAME='CACHE_SIZE' OR PARAMETERNAME='ROLLBACK_CACHE' and so on.
        statement += (first ? u"WHERE "_s : u"' OR "_s) + nameColumn + QStringView(name);
        first = false;
    }
    return statement + u"' "_s;
}

} // namespace

// The Param accessors all go through here, so the check for a missing parent stands in one place.
std::shared_ptr<Parameter> InfoCaches::NamedParameter(const QString &name) const
{
    return m_parent ? m_parent->Parameters()->Item(name) : nullptr;
}

std::shared_ptr<Parameter> InfoCaches::ParamCacheSize() const
{
    return NamedParameter(u"CACHE_SIZE"_s);
}

std::shared_ptr<Parameter> InfoCaches::ParamRollbackCache() const
{
    return NamedParameter(u"ROLLBACK_CACHE"_s);
}

std::shared_ptr<Parameter> InfoCaches::ParamCatalogCache() const
{
    return NamedParameter(u"CAT_CACHE_SUPPLY"_s);
}

std::shared_ptr<Parameter> InfoCaches::ParamMemEnhanceLimit() const
{
    return NamedParameter(u"MEM_ENHANCE_LIMIT"_s);
}

std::shared_ptr<Parameter> InfoCaches::ParamUseMemEnhance() const
{
    return NamedParameter(u"USE_MEM_ENHANCE"_s);
}

std::shared_ptr<Parameter> InfoCaches::ParamDataCache() const
{
    return NamedParameter(u"DATA_CACHE"_s);
}

double InfoCaches::Access(AccessTable table, double index) const
{
    const double slot = basic::RoundHalfEven(index);
    // The range is negated as a whole so that a NaN slot, which fails both comparisons, throws
    // too. An index of 2.5 rounds to 2 and is accepted, while 3.5 rounds to 4 and throws.
    if (!(slot >= 0 && slot <= 3))
        throw platform::com::AutomationError::SubscriptOutOfRange();
    return m_accesses[table][size_t(slot)];
}

double InfoCaches::PagesToKB(double figure) const
{
    // Zero and the -1 of an unread figure pass through unscaled, so the marker survives the
    // conversion.
    if (figure <= 0)
        return figure;
    const qint32 pageSize = m_parent ? m_parent->PageSize() : 0;
    // The division is in whole numbers: a page of 8192 bytes gives 8, so 100 pages become 800 KB.
    // Without a parent the page size counts as 0, and so does the result.
    return figure * double(pageSize / 1024);
}

// 512 becomes 524288; zero and -1 stay as they are, as in PagesToKB.
double InfoCaches::MBToKB(double figure)
{
    return figure > 0 ? figure * 1024 : figure;
}

void InfoCaches::Clear()
{
    for (double *figure :
         {&m_cacheSize, &m_rollbackCache, &m_sequenceCache, &m_catalogCache, &m_memEnhanceLimit,
          &m_dataCache, &m_converter, &m_aweMappedSize, &m_aweUnmappedSize, &m_dataCacheNo,
          &m_dataCacheNoOfSQLData, &m_dataCacheNoOfOMSData, &m_dataCacheNoHistoryUndo,
          &m_dataCacheNoOMSHistory})
        *figure = -1;
    // The flag has no unread state; it falls back to 0, which UseMemEnhance reports as false.
    m_useMemEnhance = 0;
    for (auto &table : m_accesses)
        table = {-1, -1, -1, 0};
}

// Needs a Clear beforehand: values are scaled after the loop, and a figure left from an earlier
// read whose row is now missing would be scaled a second time. After a Clear such a figure simply
// stays -1.
bool InfoCaches::ReadParameters(zemobjects::Database &database)
{
    double *const targets[]
        = {&m_cacheSize,       &m_rollbackCache, &m_sequenceCache, &m_catalogCache,
           &m_memEnhanceLimit, &m_useMemEnhance, &m_dataCache,     &m_converter};
    Result result;
    if (!database.SQLExecute(ParameterStatement(database.Version()->Number()), &result))
        return false;
    while (!result.EndOfData()) {
        const QString name = result.GetField2();
        const QString value = result.GetField2();
        result.NextLine();
        for (size_t at = 0; at < std::size(CacheParameterNames); ++at) {
            if (name != QStringView(CacheParameterNames[at]))
                continue;
            // YES is text that Val cannot turn into a useful number, so the flag is compared
            // instead and stored as -1, the Basic form of True; other text gives 0.
            if (targets[at] == &m_useMemEnhance)
                m_useMemEnhance = value == u"YES" ? -1 : 0;
            else
                *targets[at] = basic::Val(value);
        }
    }
    // These six arrive in pages and the memory limit below in MB; the flag is left out of both
    // conversions.
    for (double *figure : {&m_cacheSize, &m_rollbackCache, &m_sequenceCache, &m_catalogCache,
                           &m_dataCache, &m_converter})
        *figure = PagesToKB(*figure);
    m_memEnhanceLimit = MBToKB(m_memEnhanceLimit);
    return true;
}

// Replaces the data cache and converter sizes from ReadParameters with the values found here,
// stored without conversion. Run the other way round, ReadParameters would overwrite them or, if
// its rows were missing, scale them as if they were pages.
bool InfoCaches::ReadConfiguration(zemobjects::Database &database)
{
    const std::pair<QStringView, double *> rows[] = {
        {u"AWE MAPPED SIZE", &m_aweMappedSize},
        {u"AWE UNMAPPED SIZE", &m_aweUnmappedSize},
        {u"DATACACHE SIZE", &m_dataCache},
        {u"CONVERTER SIZE", &m_converter},
    };
    return detail::ReadDescriptionRows(
        database, u"SELECT DESCRIPTION, NUMERIC_VALUE FROM SYSDBA.CONFIGURATION"_s,
        [&rows](const QString &description, double value) {
            for (const auto &[row, target] : rows) {
                if (description == row)
                    *target = value;
            }
        });
}

bool InfoCaches::ReadAccesses(zemobjects::Database &database)
{
    const std::pair<QStringView, AccessTable> rows[] = {
        {u"DATA CACHE ACCESSES", DataCacheTable},
        {u"CATALOG CACHE ACCESSES", CatalogCacheTable},
        {u"DATA CACHE SQLPAGE ACCESSES", SQLDataTable},
        {u"DATA HISTORY/UNDO ACCESSES", HistoryUndoTable},
        {u"SEQUENCE CACHE ACCESSES", SequenceCacheTable},
        {u"DATA CACHE OMS ACCESSES", DataCacheOMSTable},
        {u"DATA OMS HISTORY ACCESSES", DataOMSHistoryTable},
        {u"ROLLBACK CACHE ACCESSES", RollbackCacheTable},
        {u"CONVERTER CACHE ACCESSES", ConverterCacheTable},
    };
    // Three copies of the same table are joined so that one row carries the total, the successful
    // and the unsuccessful count of a cache.
    QString statement = u"SELECT T1.DESCRIPTION, T1.VALUE, T2.VALUE , T3.VALUE "_s;
    if (database.Version()->Number() >= zemVersion7403)
        statement += u"FROM MONITOR_CACHES T1, MONITOR_CACHES T2, MONITOR_CACHES T3 "
                     u"WHERE T1.DESCRIPTION LIKE '%accesses' "_s;
    else
        statement += u"FROM SYSDD.MONITOR T1, SYSDD.MONITOR T2, SYSDD.MONITOR T3 "
                     u"WHERE T1.TYPE = 'CACHES' AND T1.DESCRIPTION LIKE '%accesses' "_s;
    // The description from T1 must be the beginning of the other two: "Data cache accesses" equals
    // the first 19 characters of "Data cache accesses successful". The space before "successful"
    // in the T2 pattern keeps the unsuccessful rows out.
    statement += u"AND T2.DESCRIPTION LIKE '%accesses successful' "
                 u"and T3.DESCRIPTION like '%accesses unsuccessful' "
                 u"and T1.DESCRIPTION = SUBSTR(T2.DESCRIPTION,1,LENGTH(T1.DESCRIPTION)) "
                 u"and T1.DESCRIPTION = SUBSTR(T3.DESCRIPTION,1,LENGTH(T1.DESCRIPTION))"_s;
    Result result;
    if (!database.SQLExecute(statement, &result))
        return false;
    while (!result.EndOfData()) {
        // The names in rows are upper case, so the description is folded before the comparison;
        // one without an entry is skipped.
        const QString description = result.GetField2().toUpper();
        double values[3];
        for (double &value : values)
            value = basic::Val(result.GetField2());
        result.NextLine();
        for (const auto &[row, table] : rows) {
            if (description == row)
                m_accesses[table] = {values[0], values[1], values[2], 0};
        }
    }
    return true;
}

bool InfoCaches::ReadDataCachePages(zemobjects::Database &database)
{
    const std::pair<QStringView, double *> rows[] = {
        {u"DATA CACHE NO OF SQL DATA PAGES", &m_dataCacheNoOfSQLData},
        {u"DATA CACHE NO OF OMS DATA PAGES", &m_dataCacheNoOfOMSData},
        {u"DATA CACHE NO OF HISTORY/UNDO PAGES", &m_dataCacheNoHistoryUndo},
        {u"DATA CACHE NO OF OMS HISTORY PAGES", &m_dataCacheNoOMSHistory},
    };
    const QString statement
        = database.Version()->Number() >= zemVersion7403
              ? u"SELECT DESCRIPTION, VALUE FROM MONITOR_CACHES "
                u"WHERE DESCRIPTION LIKE 'Data cache no of%'"_s
              : u"SELECT DESCRIPTION, VALUE FROM SYSDD.MONITOR WHERE TYPE = 'CACHES' "
                u"AND DESCRIPTION LIKE 'Data cache no of%'"_s;
    const bool ok = detail::ReadDescriptionRows(database, statement,
                                                [&rows](const QString &description, double value) {
                                                    for (const auto &[row, target] : rows) {
                                                        if (description == row)
                                                            *target = value;
                                                    }
                                                });
    if (!ok)
        return false;
    // The total starts at 0 and takes positive counts only, so an unread -1 does not lower it.
    // Counts of 100, -1, 20 and -1 give 120 pages, or 960 KB with pages of 8192 bytes.
    m_dataCacheNo = 0;
    for (const auto &[row, target] : rows) {
        if (*target > 0)
            m_dataCacheNo += *target;
    }
    m_dataCacheNo = PagesToKB(m_dataCacheNo);
    // The single counts are converted only after the sum was taken in pages; done earlier, the
    // total would be scaled twice.
    for (const auto &[row, target] : rows)
        *target = PagesToKB(*target);
    return true;
}

// Brings Parameter objects behind the Param accessors up to date. It reports no failure, so the
// result of Refresh speaks for the SQL figures alone.
void InfoCaches::RefreshParameters(zemobjects::Database &database)
{
    const auto parameters = database.Parameters();
    // A session that another caller holds stays open for it.
    const bool openedHere = !parameters->IsOpen();
    if (!parameters->OpenParams(zemPGNone))
        return;
    QStringList names;
    if (database.Version()->Number() < zemversion74)
        names << u"DATA_CACHE"_s << u"ROLLBACK_CACHE"_s;
    else
        names << u"CACHE_SIZE"_s;
    names << u"CAT_CACHE_SUPPLY"_s;
    if (database.OS() == zemOSWin32)
        names << u"USE_MEM_ENHANCE"_s << u"MEM_ENHANCE_LIMIT"_s;
    for (const QString &name : names)
        parameters->Item(name)->Refresh(false, false);
    if (openedHere)
        parameters->CloseParams();
}

bool InfoCaches::Refresh()
{
    Clear();
    zemobjects::Database *database = m_parent;
    if (!database)
        return false;
    bool ok = database->SQLConnect();
    if (ok) {
        const bool from7403 = database->Version()->Number() >= zemVersion7403;
        // The first reader to fail ends the chain: figures already read stay, later ones keep the
        // -1 from Clear. A reader skipped for the version or instance type is no failure, so the
        // AWE sizes simply remain -1 before 7403.
        ok = ReadParameters(*database) && (!from7403 || ReadConfiguration(*database))
             && ReadAccesses(*database)
             && (database->InstanceType() != zemInstanceTypeAMB || ReadDataCachePages(*database));
        detail::ReleaseSQLKeepingError(*database, ok);
    }
    // Runs even when the connect or a query failed, since it does not depend on the figures read
    // above.
    RefreshParameters(*database);
    return ok;
}

} // namespace zemobjects
