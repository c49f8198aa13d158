#pragma once

#include "objects/configuration/KernelTraceOption.h"

#include "platform/com/Collection.h"

#include <QString>
#include <QVariant>

#include <memory>

namespace zemobjects {

class Database;
class KernelTrace;

// The kernel trace options, keyed by name without regard to case, in the order the server
// lists them; the stop-error option the server may report is kept apart, outside the list.
// The KernelTrace is not owned; CleanUp clears it.
class KernelTraceOptions final
{
public:
    zemobjects::KernelTrace *Parent() const { return m_parent; }
    zemobjects::Database *Database() const;
    qint16 Count() const { return qint16(m_items.Count()); }
    // Position from 1 or name; a bad one throws AutomationError.
    std::shared_ptr<KernelTraceOption> Item(const QVariant &Index) const;
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }
    // Null unless the last listing reported TRACE_STOP_ERRORCODE.
    std::shared_ptr<KernelTraceOption> TraceStopErrorCodeOption() const { return m_stopErrorCode; }
    void Clear();
    void CleanUp();
    bool Exists(const QVariant &Index) const;
    // Lists the options with "trace_show verbose" (servers from 7.4).
    bool Refresh();
    // "trace_on" or "trace_off" for the ticked options; false without a command when none is.
    bool OptionsOn();
    bool OptionsOff();

    // Library-internal.
    void SetParent(zemobjects::KernelTrace *parent) { m_parent = parent; }
    void AddOption(std::shared_ptr<KernelTraceOption> option, const QString &key = QString());
    // A blank and the name of every ticked option, with its level when asked and the level
    // lies between "1" and "9" as text.
    QString OptionList(bool withLevels) const;

private:
    bool Switch(const QString &word, bool withLevels);

    zemobjects::KernelTrace *m_parent = nullptr;
    platform::com::Collection<std::shared_ptr<KernelTraceOption>> m_items;
    std::shared_ptr<KernelTraceOption> m_stopErrorCode;
};

} // namespace zemobjects
