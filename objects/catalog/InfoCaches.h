/*
 * Holds the cache figures of one instance between reads. The figure getters return what the last
 * Refresh stored and send no query themselves, whereas the Param getters go to the database's
 * parameters on each call. SetParent has to come before Refresh, which otherwise clears the
 * figures and returns false. CleanUp drops only the link, so figures already read remain available
 * after it.
 */
#pragma once

#include <QString>

#include <array>
#include <memory>

namespace zemobjects {

class Database;
class Parameter;

// Cache figures of an instance: sizes in KB, the accesses of nine caches and, for the
// in-memory edition, the page counts of the data cache. A figure that was not read is -1.
// The Database is not owned; CleanUp clears it.
class InfoCaches final
{
public:
    zemobjects::Database *Parent() const { return m_parent; }
    // Inside the class the name Database means this method, which is why the type is written with
    // its namespace throughout.
    zemobjects::Database *Database() const { return m_parent; }
    double CacheSize() const { return m_cacheSize; }
    double RollbackCache() const { return m_rollbackCache; }
    double SequenceCache() const { return m_sequenceCache; }
    double CatalogCache() const { return m_catalogCache; }
    double MemEnhanceLimit() const { return m_memEnhanceLimit; }
    // False can also mean that the parameter was not read; the flag has no separate marker for
    // that.
    bool UseMemEnhance() const { return m_useMemEnhance != 0; }
    // From 7403 on, this and Converter come from the configuration table if it has their rows,
    // otherwise from the parameters.
    double DataCache() const { return m_dataCache; }
    double Converter() const { return m_converter; }
    // Taken from the database's parameters at each read (null after CleanUp).
    std::shared_ptr<Parameter> ParamCacheSize() const;
    std::shared_ptr<Parameter> ParamRollbackCache() const;
    std::shared_ptr<Parameter> ParamCatalogCache() const;
    std::shared_ptr<Parameter> ParamMemEnhanceLimit() const;
    std::shared_ptr<Parameter> ParamUseMemEnhance() const;
    std::shared_ptr<Parameter> ParamDataCache() const;
    double AWEMappedSize() const { return m_aweMappedSize; }
    double AWEUnmappedSize() const { return m_aweUnmappedSize; }
    // Index, rounded half to even: 0 accesses, 1 successful, 2 unsuccessful, 3 reads 0;
    // any other throws the subscript AutomationError.
    double DataCacheAccess(double Index) const { return Access(DataCacheTable, Index); }
    double SQLDataAccess(double Index) const { return Access(SQLDataTable, Index); }
    double HistoryUndoAccess(double Index) const { return Access(HistoryUndoTable, Index); }
    double CatalogCacheAccess(double Index) const { return Access(CatalogCacheTable, Index); }
    double SequenceCacheAccess(double Index) const { return Access(SequenceCacheTable, Index); }
    double DataCacheOMSAccess(double Index) const { return Access(DataCacheOMSTable, Index); }
    double DataOMSHistoryAccess(double Index) const { return Access(DataOMSHistoryTable, Index); }
    double RollbackCacheAccess(double Index) const { return Access(RollbackCacheTable, Index); }
    double ConverterCacheAccess(double Index) const { return Access(ConverterCacheTable, Index); }
    // Sum of those of the four figures below that are positive. Like them it is in KB after a
    // read, because ReadDataCachePages scales the page counts.
    double DataCacheNo() const { return m_dataCacheNo; }
    double DataCacheNoOfSQLData() const { return m_dataCacheNoOfSQLData; }
    double DataCacheNoOfOMSData() const { return m_dataCacheNoOfOMSData; }
    double DataCacheNoHistoryUndo() const { return m_dataCacheNoHistoryUndo; }
    double DataCacheNoOMSHistory() const { return m_dataCacheNoOMSHistory; }

    // True only if the connect and each reader that applies succeeded. After false some figures
    // may still be filled, namely those read before the failure.
    bool Refresh();
    void Clear();
    void CleanUp() { m_parent = nullptr; }

    void SetParent(zemobjects::Database *parent) { m_parent = parent; }
    // Uses the page size of the parent, so a positive figure becomes 0 without one; zero and
    // negative figures come back unchanged.
    double PagesToKB(double figure) const;
    static double MBToKB(double figure);

private:
    // The values index m_accesses, and AccessTableCount gives its size, so it has to stay last
    // when a table is added.
    enum AccessTable {
        DataCacheTable,
        SQLDataTable,
        HistoryUndoTable,
        CatalogCacheTable,
        SequenceCacheTable,
        DataCacheOMSTable,
        DataOMSHistoryTable,
        RollbackCacheTable,
        ConverterCacheTable,
        AccessTableCount
    };

    double Access(AccessTable table, double index) const;
    std::shared_ptr<Parameter> NamedParameter(const QString &name) const;
    bool ReadParameters(zemobjects::Database &database);
    bool ReadConfiguration(zemobjects::Database &database);
    bool ReadAccesses(zemobjects::Database &database);
    bool ReadDataCachePages(zemobjects::Database &database);
    void RefreshParameters(zemobjects::Database &database);

    zemobjects::Database *m_parent = nullptr;
    // The figures start at 0, not at -1; the marker for unread appears only once Clear or Refresh
    // has run.
    double m_cacheSize = 0;
    double m_rollbackCache = 0;
    double m_sequenceCache = 0;
    double m_catalogCache = 0;
    double m_memEnhanceLimit = 0;
    // A flag kept as a double, 0 or -1, so that ReadParameters can list its address among the
    // other targets.
    double m_useMemEnhance = 0;
    double m_dataCache = 0;
    double m_converter = 0;
    double m_aweMappedSize = 0;
    double m_aweUnmappedSize = 0;
    // One row for each AccessTable value, with the total, successful and unsuccessful counts and a
    // fourth slot that stays 0.
    std::array<std::array<double, 4>, AccessTableCount> m_accesses{};
    double m_dataCacheNo = 0;
    double m_dataCacheNoOfSQLData = 0;
    double m_dataCacheNoOfOMSData = 0;
    double m_dataCacheNoHistoryUndo = 0;
    double m_dataCacheNoOMSHistory = 0;
};

} // namespace zemobjects
