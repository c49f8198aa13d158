/*
 * Holds the figures that a state refresh reads from the server, with plain setters that store what
 * they are given, without range checks and without recomputing related figures. State creates one
 * such object, shares it, writes to it during Refresh and forwards its own getters to it. The back
 * pointer to that State leads on to the Database, whose version decides the cache check.
 * GetFillingLevels depends on the state value and on the log and task limits, so these must be set
 * before it is called.
 */
#pragma once

#include "objects/session/ZEMDatabaseStateConstants.h"

#include <QDateTime>
#include <QString>

namespace zemobjects {

// Declared only, since pointers suffice here; State.h includes this header, so including it in
// return would be circular.
class Database;
class State;

// Three-valued switches read from the server.
enum ZEMBooleanConstants { zemBooleanUnknown = 0, zemBooleanFalse = 1, zemBooleanTrue = 2 };

// The figures of one state refresh: a plain value holder owned by its State. Every field keeps
// the value of the last refresh that filled it.
class StateValues final
{
public:
    StateValues();

    ZEMDatabaseStateConstants Value() const { return m_value; }
    // State::Refresh sets this to unknown before asking the server. GetFillingLevels computes its
    // percentages only while it is zemDBStateOnline.
    void SetValue(ZEMDatabaseStateConstants value) { m_value = value; }
    bool InfoAvailable() const { return m_infoAvailable; }
    // State::Refresh clears this before its command, because the figures of an earlier refresh are
    // still stored at that point.
    void SetInfoAvailable(bool value) { m_infoAvailable = value; }
    qint32 DataPages() const { return m_dataPages; }
    void SetDataPages(qint32 value) { m_dataPages = value; }
    qint32 PermDataPages() const { return m_permDataPages; }
    void SetPermDataPages(qint32 value) { m_permDataPages = value; }
    qint32 TempDataPages() const { return m_tempDataPages; }
    void SetTempDataPages(qint32 value) { m_tempDataPages = value; }
    qint32 DataPercent() const { return m_dataPercent; }
    // Stored as given, not derived from DataPages and DataMaxPages; whoever changes the pages must
    // set the percentage as well.
    void SetDataPercent(qint32 value) { m_dataPercent = value; }
    qint32 PermDataPercent() const { return m_permDataPercent; }
    void SetPermDataPercent(qint32 value) { m_permDataPercent = value; }
    qint32 TempDataPercent() const { return m_tempDataPercent; }
    void SetTempDataPercent(qint32 value) { m_tempDataPercent = value; }
    qint32 LogPages() const { return m_logPages; }
    void SetLogPages(qint32 value) { m_logPages = value; }
    qint32 LogPercent() const { return m_logPercent; }
    void SetLogPercent(qint32 value) { m_logPercent = value; }
    qint32 Sessions() const { return m_sessions; }
    void SetSessions(qint32 value) { m_sessions = value; }
    qint32 SessionsPercent() const { return m_sessionsPercent; }
    void SetSessionsPercent(qint32 value) { m_sessionsPercent = value; }
    qint32 DataCacheHitRate() const { return m_dataCacheHitRate; }
    void SetDataCacheHitRate(qint32 value) { m_dataCacheHitRate = value; }
    // State has no getter of its own for this figure, so it is read through State::StateValues().
    qint32 ConverterCacheHitRate() const { return m_converterCacheHitRate; }
    void SetConverterCacheHitRate(qint32 value) { m_converterCacheHitRate = value; }
    qint32 DataMaxPages() const { return m_dataMaxPages; }
    void SetDataMaxPages(qint32 value) { m_dataMaxPages = value; }
    qint32 LogMaxPages() const { return m_logMaxPages; }
    // Zero keeps the fixed log percentages in GetFillingLevels; a positive count is the divisor
    // for the computed ones.
    void SetLogMaxPages(qint32 value) { m_logMaxPages = value; }
    qint32 SessionsMax() const { return m_sessionsMax; }
    // The session thresholds do not use this number; they come from MaxUserTasks.
    void SetSessionsMax(qint32 value) { m_sessionsMax = value; }
    bool DatabaseFull() const { return m_databaseFull; }
    void SetDatabaseFull(bool value) { m_databaseFull = value; }
    bool ConnectPossible() const { return m_connectPossible; }
    void SetConnectPossible(bool value) { m_connectPossible = value; }
    bool CommandMonitoring() const { return m_commandMonitoring; }
    void SetCommandMonitoring(bool value) { m_commandMonitoring = value; }
    bool DatabaseMonitoring() const { return m_databaseMonitoring; }
    void SetDatabaseMonitoring(bool value) { m_databaseMonitoring = value; }
    bool KernelTrace() const { return m_kernelTrace; }
    void SetKernelTrace(bool value) { m_kernelTrace = value; }
    bool AutoLog() const { return m_autoLog; }
    // Can also change outside a refresh, through State::SetAutoLog.
    void SetAutoLog(bool value) { m_autoLog = value; }
    qint32 BadIndexes() const { return m_badIndexes; }
    void SetBadIndexes(qint32 value) { m_badIndexes = value; }
    qint32 BadDevSpaces() const { return m_badDevSpaces; }
    void SetBadDevSpaces(qint32 value) { m_badDevSpaces = value; }
    qint32 ReintegrationDevspaces() const { return m_reintegrationDevspaces; }
    void SetReintegrationDevspaces(qint32 value) { m_reintegrationDevspaces = value; }
    QDateTime StartOn() const { return m_startOn; }
    void SetStartOn(const QDateTime &value) { m_startOn = value; }
    bool ResourceMonitor() const { return m_resourceMonitor; }
    void SetResourceMonitor(bool value) { m_resourceMonitor = value; }
    bool OMSMemoryAnalysis() const { return m_omsMemoryAnalysis; }
    void SetOMSMemoryAnalysis(bool value) { m_omsMemoryAnalysis = value; }
    qint32 DataCacheSize() const { return m_dataCacheSize; }
    void SetDataCacheSize(qint32 value) { m_dataCacheSize = value; }
    qint32 DataCacheUsed() const { return m_dataCacheUsed; }
    void SetDataCacheUsed(qint32 value) { m_dataCacheUsed = value; }
    bool LogFull() const { return m_logFull; }
    // Follows the same version rule as DatabaseFull. State::IsFull combines the two, and on 7.6 or
    // later a full instance ends the refresh before the figures.
    void SetLogFull(bool value) { m_logFull = value; }
    qint32 LogSegmentSize() const { return m_logSegmentSize; }
    // Setting 0 makes the next GetFillingLevels of an online instance store a third of LogMaxPages
    // here, so 3000 pages give 1000.
    void SetLogSegmentSize(qint32 value) { m_logSegmentSize = value; }
    qint32 MaxUserTasks() const { return m_maxUserTasks; }
    // GetFillingLevels holds back 3 tasks below 50 and 10 from 50 on; at 0 the session percentages
    // stay fixed.
    void SetMaxUserTasks(qint32 value) { m_maxUserTasks = value; }
    bool HistoryLost() const { return m_historyLost; }
    void SetHistoryLost(bool value) { m_historyLost = value; }
    // State::AutoExtend returns this as a qint32, so its callers see the numbers 0, 1 and 2;
    // renumbering the enum would change what they get.
    ZEMBooleanConstants AutoExtend() const { return m_autoExtend; }
    void SetAutoExtend(ZEMBooleanConstants value) { m_autoExtend = value; }
    qint32 AutoExtendValue() const { return m_autoExtendValue; }
    void SetAutoExtendValue(qint32 value) { m_autoExtendValue = value; }
    ZEMBooleanConstants AutoUpdateStatistics() const { return m_autoUpdateStatistics; }
    void SetAutoUpdateStatistics(ZEMBooleanConstants value) { m_autoUpdateStatistics = value; }

    // Not owned; null after CleanUp.
    zemobjects::State *Parent() const { return m_parent; }
    // Goes through the State, so it is null after CleanUp here and also once the State has dropped
    // its own parent.
    zemobjects::Database *Database() const;
    // The word of Value; "UNKNOWN" outside 1 to 5.
    QString Text() const;
    // At least 98 on servers of main version 7.1 or 7.2, else at least 100.
    bool DataCacheHitRateOK() const;
    // Cuts only the link; the figures stay readable for a holder of the shared pointer that State
    // hands out.
    void CleanUp() { m_parent = nullptr; }
    // Percentages at which the filling displays pass to cold, medium and hot. May store a
    // computed LogSegmentSize.
    void GetFillingLevels(qint32 &lDataCold, qint32 &lDataMedium, qint32 &lDataHot,
                          qint32 &lLogCold, qint32 &lLogMedium, qint32 &lLogHot,
                          qint32 &lSessionsCold, qint32 &lSessionsMedium, qint32 &lSessionsHot);

    // State calls this in its constructor and again from its own SetParent, which restores the
    // link after a CleanUp.
    void SetParent(zemobjects::State *parent) { m_parent = parent; }
    static QString TextOf(ZEMDatabaseStateConstants value);

private:
    ZEMDatabaseStateConstants m_value = zemDBStateUnknown;
    bool m_infoAvailable = false;
    qint32 m_dataPages = 0;
    qint32 m_permDataPages = 0;
    qint32 m_tempDataPages = 0;
    qint32 m_dataPercent = 0;
    qint32 m_permDataPercent = 0;
    qint32 m_tempDataPercent = 0;
    qint32 m_logPages = 0;
    qint32 m_logPercent = 0;
    qint32 m_sessions = 0;
    qint32 m_sessionsPercent = 0;
    qint32 m_dataCacheHitRate = 0;
    qint32 m_converterCacheHitRate = 0;
    qint32 m_dataMaxPages = 0;
    qint32 m_logMaxPages = 0;
    qint32 m_sessionsMax = 0;
    bool m_databaseFull = false;
    bool m_connectPossible = false;
    bool m_commandMonitoring = false;
    bool m_databaseMonitoring = false;
    bool m_kernelTrace = false;
    bool m_autoLog = false;
    qint32 m_badIndexes = 0;
    qint32 m_badDevSpaces = 0;
    qint32 m_reintegrationDevspaces = 0;
    QDateTime m_startOn; // the empty date from construction on
    bool m_resourceMonitor = false;
    bool m_omsMemoryAnalysis = false;
    qint32 m_dataCacheSize = 0;
    qint32 m_dataCacheUsed = 0;
    bool m_logFull = false;
    qint32 m_logSegmentSize = 0;
    qint32 m_maxUserTasks = 0;
    bool m_historyLost = false;
    // Starts as unknown, which keeps a switch that was never read apart from one read as off.
    ZEMBooleanConstants m_autoExtend = zemBooleanUnknown;
    qint32 m_autoExtendValue = 0;
    ZEMBooleanConstants m_autoUpdateStatistics = zemBooleanUnknown;
    // A raw pointer, because the State holds this object by shared pointer and an owning pointer
    // back would form a cycle.
    zemobjects::State *m_parent = nullptr;
};

} // namespace zemobjects
