#pragma once

namespace zemobjects {

class Database;

enum ZEMAutoLogStateConstants { zemAutoLogOn = 0, zemAutoLogOff = 1, zemAutoLogUnknown = 2 };

// The automatic log backup switch of an instance, as last read or set.
// The Database is not owned; CleanUp clears it.
class AutoLog final
{
public:
    zemobjects::Database *Parent() const { return m_parent; }
    zemobjects::Database *Database() const { return m_parent; }
    ZEMAutoLogStateConstants State() const { return m_state; }
    // Reads the switch inside a utility session of its own ("autosave_show").
    bool Refresh();
    void CleanUp() { m_parent = nullptr; }

    void SetParent(zemobjects::Database *parent) { m_parent = parent; }
    // Stores the switch without sending anything.
    void SetState(ZEMAutoLogStateConstants state) { m_state = state; }

private:
    zemobjects::Database *m_parent = nullptr;
    ZEMAutoLogStateConstants m_state = zemAutoLogUnknown;
};

} // namespace zemobjects
