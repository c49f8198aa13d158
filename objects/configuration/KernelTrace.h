#pragma once

#include <QString>
#include <QStringList>

#include <memory>

namespace zemobjects {

class Database;
class KernelTraceOptions;

// The kernel trace of an instance: its options, the traced session, the error code at which
// it stops, clearing, flushing and the protocol. Servers from 7.4 are driven with the trace_*
// commands; older ones with a built-in option table, the state table and DIAGNOSE VTRACE
// statements. The Database is not owned; CleanUp clears it and releases the options.
class KernelTrace final
{
public:
    zemobjects::Database *Parent() const { return m_parent; }
    zemobjects::Database *Database() const { return m_parent; }
    // "*" all sessions, "=" the current one, else a session number in hexadecimal.
    QString ValSession() const { return m_session; }
    QString ValSessionAll() const { return QStringLiteral("*"); }
    QString ValSessionCurrent() const { return QStringLiteral("="); }
    QString ValError() const { return m_stopError; }
    // Key and description of protocol option Index (from 1); "" outside the list.
    QString ProtOption(qint16 Index) const;
    QString ProtOptionName(qint16 Index) const;
    qint16 ProtOptionCount() const { return qint16(m_protKeys.size()); }
    QString ProtResult() const { return m_protResult; }
    // Created on first use.
    std::shared_ptr<zemobjects::KernelTraceOptions> KernelTraceOptions();

    bool Refresh();
    void OptionsReset();
    bool OptionsOn();
    bool OptionsOff();
    bool OptionsShow();
    bool ShowAdvanced();
    bool SetAdvanced(const QString &Session, const QString &Error);
    bool AuditSession(const QString &Session);
    bool StopOnError(const QString &Error);
    bool Clear();
    bool Flush();
    bool ProtOptionsShow();
    bool ProtocolMake(const QString &Options);
    void CleanUp();

    // Library-internal.
    void SetParent(zemobjects::Database *parent) { m_parent = parent; }
    // The 21 options of servers below 7.4, all off.
    void LoadOptionTable();
    void AddTableOption(const QString &name, const QString &description, const QString &traceWord);
    // The trace words of the ticked options and the final word, joined by blanks.
    QString OptionWords(const QString &onOff);
    bool ExecuteUtil(const QString &statement);
    bool ExecuteSQL(const QString &statement);

private:
    bool From74() const;
    bool ReadTableStates();
    bool SwitchTableOptions(const QString &onOff);
    // A command without reply data; the session's error goes to LastError on failure.
    bool Send(const QString &command);

    zemobjects::Database *m_parent = nullptr;
    QString m_session;
    QString m_stopError;
    QStringList m_protKeys;
    QStringList m_protDescriptions;
    QString m_protResult;
    std::shared_ptr<zemobjects::KernelTraceOptions> m_options;
};

} // namespace zemobjects
