#pragma once

#include <QString>

namespace zemobjects {

class Database;
class KernelTraceOptions;

// One kernel trace option with its state and level as the server reports them (or from the
// built-in table of older servers) and the tick that chooses it for the next switch. The
// owning collection is not owned; CleanUp clears it. The stop-error option has no owner.
class KernelTraceOption final
{
public:
    zemobjects::KernelTraceOptions *Parent() const { return m_parent; }
    zemobjects::Database *Database() const;
    qint32 Index() const { return m_index; }
    QString Name() const { return m_name; }
    bool State() const { return m_state; }
    void SetState(bool state) { m_state = state; }
    // "-" for the options of the built-in table.
    QString Level() const { return m_level; }
    void SetLevel(const QString &level) { m_level = level; }
    QString Description() const { return m_description; }
    bool Checked() const { return m_checked; }
    void SetChecked(bool checked) { m_checked = checked; }
    void CleanUp() { m_parent = nullptr; }

    // Library-internal.
    void SetParent(zemobjects::KernelTraceOptions *parent) { m_parent = parent; }
    void SetIndex(qint32 index) { m_index = index; }
    void SetName(const QString &name) { m_name = name; }
    void SetDescription(const QString &description) { m_description = description; }
    // The words that name the option in a DIAGNOSE VTRACE statement (built-in table only).
    QString TraceWord() const { return m_traceWord; }
    void SetTraceWord(const QString &traceWord) { m_traceWord = traceWord; }

private:
    zemobjects::KernelTraceOptions *m_parent = nullptr;
    qint32 m_index = 0;
    QString m_name;
    bool m_state = false;
    QString m_level;
    QString m_description;
    bool m_checked = false;
    QString m_traceWord;
};

} // namespace zemobjects
