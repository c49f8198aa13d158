#pragma once

#include <QString>

namespace zemobjects {

class Database;
class Sessions;

// One session connected to the kernel, as the users section lists it, with the tick that
// chooses it for Sessions::Kill. The holding collection is not owned; CleanUp clears it.
class Session final
{
public:
    zemobjects::Sessions *Parent() const { return m_parent; }
    zemobjects::Database *Database() const;
    qint32 Index() const { return m_index; }
    QString Name() const { return m_name; }
    QString TerminalID() const { return m_terminalId; }
    QString TaskID() const { return m_taskId; }
    QString SessionID() const { return m_sessionId; }
    QString Node() const { return m_node; }
    QString CatalogCacheSize() const { return m_catalogCacheSize; }
    bool Checked() const { return m_checked; }
    void SetChecked(bool checked) { m_checked = checked; }
    void CleanUp() { m_parent = nullptr; }

    // Library-internal.
    void SetParent(zemobjects::Sessions *parent) { m_parent = parent; }
    void SetIndex(qint32 index) { m_index = index; }
    void SetName(const QString &value) { m_name = value; }
    void SetTerminalID(const QString &value) { m_terminalId = value; }
    void SetTaskID(const QString &value) { m_taskId = value; }
    void SetSessionID(const QString &value) { m_sessionId = value; }
    void SetNode(const QString &value) { m_node = value; }
    void SetCatalogCacheSize(const QString &value) { m_catalogCacheSize = value; }

private:
    zemobjects::Sessions *m_parent = nullptr;
    qint32 m_index = 0;
    QString m_name;
    QString m_terminalId;
    QString m_taskId;
    QString m_sessionId;
    QString m_node;
    QString m_catalogCacheSize;
    bool m_checked = false;
};

} // namespace zemobjects
