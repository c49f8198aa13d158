#pragma once

#include <memory>

namespace zemobjects {

class BadDevSpaces;
class Columns;
class Database;
class Indexes;
class Tables;
class UpdStat;

// Holder of the catalog lists of an instance (tables, columns, indexes, optimizer statistics,
// bad volumes), each created on first read. The Database is not owned; CleanUp ends the
// lists and clears the link.
class Catalog final
{
public:
    zemobjects::Database *Parent() const { return m_parent; }
    zemobjects::Database *Database() const { return m_parent; }
    std::shared_ptr<zemobjects::Tables> Tables();
    std::shared_ptr<zemobjects::Columns> Columns();
    std::shared_ptr<zemobjects::Indexes> Indexes();
    std::shared_ptr<zemobjects::UpdStat> UpdStat();
    std::shared_ptr<zemobjects::BadDevSpaces> BadDevSpaces();
    void CleanUp();

    void SetParent(zemobjects::Database *parent) { m_parent = parent; }

private:
    zemobjects::Database *m_parent = nullptr;
    std::shared_ptr<zemobjects::Tables> m_tables;
    std::shared_ptr<zemobjects::Columns> m_columns;
    std::shared_ptr<zemobjects::Indexes> m_indexes;
    std::shared_ptr<zemobjects::UpdStat> m_updStat;
    std::shared_ptr<zemobjects::BadDevSpaces> m_badDevSpaces;
};

} // namespace zemobjects
