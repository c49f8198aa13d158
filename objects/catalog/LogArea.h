#pragma once

namespace zemobjects {

class Database;

// Filling figures of the log area of an instance.
// So far it holds only its link to the Database (not owned; cleared by CleanUp).
class LogArea final
{
public:
    zemobjects::Database *Parent() const { return m_parent; }
    zemobjects::Database *Database() const { return m_parent; }
    void CleanUp() { m_parent = nullptr; }

    void SetParent(zemobjects::Database *parent) { m_parent = parent; }

private:
    zemobjects::Database *m_parent = nullptr;
};

} // namespace zemobjects
