#pragma once

#include <QString>

#include <functional>

namespace zemobjects {

class Database;
class Result;

enum ZEMAutoLogStateConstants { zemAutoLogOn = 0, zemAutoLogOff = 1, zemAutoLogUnknown = 2 };

// The automatic log backup switch of an instance, as last read or set.
// The Database is not owned; CleanUp clears it.
class AutoLog final
{
public:
    zemobjects::Database *Parent() const { return m_parent; }
    zemobjects::Database *Database() const { return m_parent; }
    ZEMAutoLogStateConstants State() const { return m_state; }
    // Each operation uses the open utility session, else one of its own that it releases.
    bool Refresh() { return AutoLogShow(); }
    bool AutoLogShow();
    bool AutoLogOn(const QString &MediumName = QString());
    bool AutoLogOff();
    bool AutoLogCancel();
    void CleanUp() { m_parent = nullptr; }

    void SetParent(zemobjects::Database *parent) { m_parent = parent; }
    // Stores the switch without sending anything.
    void SetState(ZEMAutoLogStateConstants state) { m_state = state; }

private:
    // Sends the command in a utility session; onSuccess runs after a successful one.
    bool Run(const QString &command, const std::function<void(Result &)> &onSuccess);

    zemobjects::Database *m_parent = nullptr;
    ZEMAutoLogStateConstants m_state = zemAutoLogUnknown;
};

} // namespace zemobjects
