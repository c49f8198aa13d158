#pragma once

#include <QDateTime>
#include <QString>

#include <vector>

namespace zemobjects {

class Database;
class Result;

enum ZEMDBAnalyzerStateConstants {
    zemDBAnalyzerStateUnknown = 0,
    zemDBAnalyzerStateRunning = 1,
    zemDBAnalyzerStateStopped = 2,
};

// The database analyzer beside the instance: its state and settings as the last reply gave
// them, and the dates of the protocol sets in the analyzer folder of the server's files.
// Servers below 7.4 have no analyzer: every command method gives true without sending. The
// Database is not owned; CleanUp clears it.
class DBAnalyzer final
{
public:
    DBAnalyzer();

    zemobjects::Database *Parent() const { return m_parent; }
    zemobjects::Database *Database() const { return m_parent; }
    ZEMDBAnalyzerStateConstants State() const { return m_state; }
    QString Info() const { return m_info; }
    QString ConfigFile() const { return m_configFile; }
    QString ProtocolDir() const { return m_protocolDir; }
    qint32 Interval() const { return m_interval; }
    bool Reconnect() const { return m_reconnect; }
    QString ProcessID() const { return m_processId; }
    QString SessionID() const { return m_sessionId; }
    QDateTime Started() const { return m_started; }
    // The date of protocol set lIndex (from 1); the empty date outside the list.
    QDateTime ProtocolSet(qint32 lIndex) const;
    qint32 ProtocolSetCount() const { return qint32(m_protocolSets.size()); }
    QString Error() const { return m_error; }
    // Nothing is sent below 7.4 or while the data area is full. With bIgnoreErrors a failed
    // command still gives True.
    bool Refresh(bool bIgnoreErrors = false);
    bool RefreshProtSets();
    // lInterval seconds between evaluations, lNumber evaluations, sConfig the configuration
    // file; 0, empty and false keep the analyzer's own defaults.
    bool StartIt(qint32 lInterval = 0, qint32 lNumber = 0, const QString &sConfig = QString(),
                 bool bReconnect = false, bool bDelete = false);
    bool StopIt();
    // Deletes the protocol sets up to sDate (YYYYMMDD), then lists them again. A date that is
    // not one word is refused with a library error before anything is sent.
    bool Delete(const QString &sDate);
    void Clear();
    void CleanUp() { m_parent = nullptr; }

    void SetParent(zemobjects::Database *parent) { m_parent = parent; }
    void ParseState(Result &result);
    // The whole listing of the protocol sets, its parts joined: a first line naming no entry,
    // then one line per entry.
    void ParseProtSets(const QString &listing);

private:
    zemobjects::Database *m_parent = nullptr;
    ZEMDBAnalyzerStateConstants m_state = zemDBAnalyzerStateUnknown;
    QString m_info;
    QString m_configFile;
    QString m_protocolDir;
    qint32 m_interval = 0;
    bool m_reconnect = false;
    QString m_processId;
    QString m_sessionId;
    QDateTime m_started;
    QString m_error;
    std::vector<QDateTime> m_protocolSets;
};

} // namespace zemobjects
