#pragma once

#include <QDateTime>
#include <QString>

namespace zemobjects {

class Database;
class Result;

enum ZEMDBAnalyzerStateConstants {
    zemDBAnalyzerStateUnknown = 0,
    zemDBAnalyzerStateRunning = 1,
    zemDBAnalyzerStateStopped = 2,
};

// The database analyzer beside the instance: its state and settings as the last
// "dban_state" reply gave them. The Database is not owned; CleanUp clears it.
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
    QString Error() const { return m_error; }
    // Nothing is sent below 7.4 or while the data area is full. With bIgnoreErrors a failed
    // command still gives True.
    bool Refresh(bool bIgnoreErrors = false);
    void Clear();
    void CleanUp() { m_parent = nullptr; }

    void SetParent(zemobjects::Database *parent) { m_parent = parent; }
    void ParseState(Result &result);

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
};

} // namespace zemobjects
