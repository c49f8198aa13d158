#pragma once

#include <memory>

namespace zemobjects {

class Database;
class SQLTable;

// Holder of the table reader of an instance. The Database is not owned; CleanUp ends the
// reader and clears the link.
class SQL final
{
public:
    zemobjects::Database *Parent() const { return m_parent; }
    zemobjects::Database *Database() const { return m_parent; }
    // Created on first read.
    std::shared_ptr<zemobjects::SQLTable> SQLTable();
    void CleanUp();

    void SetParent(zemobjects::Database *parent) { m_parent = parent; }

private:
    zemobjects::Database *m_parent = nullptr;
    std::shared_ptr<zemobjects::SQLTable> m_table;
};

} // namespace zemobjects
