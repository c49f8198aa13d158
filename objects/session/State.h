#pragma once

#include "objects/session/StateValues.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <memory>

namespace zemobjects {

class Database;
class Info;

// The operational state of a Database as its last Refresh read it: the state word, the full
// flags and, through its StateValues, the figures. The Database is not owned; CleanUp clears
// it, after which Refresh fails.
class State final
{
public:
    State();

    zemobjects::Database *Parent() const { return m_parent; }
    zemobjects::Database *Database() const { return m_parent; }
    ZEMDatabaseStateConstants Value() const { return m_values->Value(); }
    QString Text() const { return m_values->Text(); }
    std::shared_ptr<zemobjects::StateValues> StateValues() const { return m_values; }
    bool InfoAvailable() const { return m_values->InfoAvailable(); }
    qint32 DataPages() const { return m_values->DataPages(); }
    qint32 PermDataPages() const { return m_values->PermDataPages(); }
    qint32 TempDataPages() const { return m_values->TempDataPages(); }
    qint32 DataPercent() const { return m_values->DataPercent(); }
    qint32 PermDataPercent() const { return m_values->PermDataPercent(); }
    qint32 TempDataPercent() const { return m_values->TempDataPercent(); }
    qint32 LogPages() const { return m_values->LogPages(); }
    qint32 LogPercent() const { return m_values->LogPercent(); }
    qint32 Sessions() const { return m_values->Sessions(); }
    qint32 SessionsPercent() const { return m_values->SessionsPercent(); }
    qint32 DataCacheHitRate() const { return m_values->DataCacheHitRate(); }
    bool DataCacheHitRateOK() const { return m_values->DataCacheHitRateOK(); }
    qint32 DataMaxPages() const { return m_values->DataMaxPages(); }
    qint32 LogMaxPages() const { return m_values->LogMaxPages(); }
    qint32 SessionsMax() const { return m_values->SessionsMax(); }
    // Servers from 7.6.00.03 report the full flags with the state word; older ones in the
    // info section, so the flags live in two places.
    bool DatabaseFull() const;
    void SetDatabaseFull(bool full);
    bool ConnectPossible() const { return m_values->ConnectPossible(); }
    bool CommandMonitoring() const { return m_values->CommandMonitoring(); }
    bool DatabaseMonitoring() const { return m_values->DatabaseMonitoring(); }
    bool KernelTrace() const { return m_values->KernelTrace(); }
    bool AutoLog() const { return m_values->AutoLog(); }
    qint32 BadIndexes() const { return m_values->BadIndexes(); }
    qint32 BadDevSpaces() const { return m_values->BadDevSpaces(); }
    qint32 ReintegrationDevspaces() const { return m_values->ReintegrationDevspaces(); }
    QDateTime StartOn() const { return m_values->StartOn(); }
    qint32 DataCacheUsed() const { return m_values->DataCacheUsed(); }
    qint32 DataCacheSize() const { return m_values->DataCacheSize(); }
    bool OMSMemoryAnalysis() const { return m_values->OMSMemoryAnalysis(); }
    bool ResourceMonitor() const { return m_values->ResourceMonitor(); }
    bool LogFull() const;
    void SetLogFull(bool full);
    qint32 LogSegmentSize() const { return m_values->LogSegmentSize(); }
    qint32 MaxUserTasks() const { return m_values->MaxUserTasks(); }
    qint32 AutoExtend() const { return m_values->AutoExtend(); }
    qint32 AutoExtendValue() const { return m_values->AutoExtendValue(); }
    qint32 AutoUpdateStatistics() const { return m_values->AutoUpdateStatistics(); }
    bool NoRestartInfo() const { return m_noRestartInfo; }
    void SetNoRestartInfo(bool value) { m_noRestartInfo = value; }
    bool IsFull() const { return DatabaseFull() || LogFull(); }
    QVariant HistoryLost() const { return QVariant(m_values->HistoryLost()); }

    // Reads the state word (and the full flags); WithInfo also the kernel, the figures of an
    // online instance and the switches. Raises Database::StateRefreshed in every case.
    bool Refresh(bool WithInfo = true);
    void CleanUp();
    void GetFillingLevels(qint32 &lDataCold, qint32 &lDataMedium, qint32 &lDataHot,
                          qint32 &lLogCold, qint32 &lLogMedium, qint32 &lLogHot,
                          qint32 &lSessionsCold, qint32 &lSessionsMedium, qint32 &lSessionsHot);

    void SetParent(zemobjects::Database *parent);
    void SetAutoLog(bool autoLog) { m_values->SetAutoLog(autoLog); }

private:
    bool ReportsFullFlags() const;
    // Steps of the full refresh; each fills LastError when it fails.
    bool RefreshFigures(bool result);
    bool RefreshOnlineFigures();
    bool ReadKernel();
    void ReadInfoState(Info &info);
    void ReadBadVolumes(Info &info);
    bool ReadSQLValues();
    bool ReadAutoExtend();
    bool ReadAutoUpdateStatistics();

    zemobjects::Database *m_parent = nullptr;
    bool m_databaseFull = false;
    bool m_logFull = false;
    std::shared_ptr<zemobjects::StateValues> m_values;
    bool m_noRestartInfo = false;
};

} // namespace zemobjects
