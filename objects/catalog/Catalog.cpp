/*
 * Hands out the catalog lists of one database, building each on its first request and returning
 * the same shared object until CleanUp. A list asked for after CleanUp is a new one.
 */
#include "objects/catalog/Catalog.h"

#include "objects/catalog/BadDevSpaces.h"
#include "objects/catalog/Columns.h"
#include "objects/catalog/Indexes.h"
#include "objects/catalog/Tables.h"
#include "objects/catalog/UpdStat.h"

namespace zemobjects {

namespace {
template <class T> std::shared_ptr<T> &Created(std::shared_ptr<T> &child, Catalog *parent)
{
    if (!child) {
        child = std::make_shared<T>();
        child->SetParent(parent);
    }
    return child;
}

// CleanUp comes before the reset because a caller may still hold the shared pointer; dropping this
// reference alone would leave that object linked.
template <class T> void End(std::shared_ptr<T> &child)
{
    if (child)
        child->CleanUp();
    child.reset();
}
} // namespace

std::shared_ptr<zemobjects::Tables> Catalog::Tables()
{
    return Created(m_tables, this);
}

std::shared_ptr<zemobjects::Columns> Catalog::Columns()
{
    return Created(m_columns, this);
}

std::shared_ptr<zemobjects::Indexes> Catalog::Indexes()
{
    return Created(m_indexes, this);
}

std::shared_ptr<zemobjects::UpdStat> Catalog::UpdStat()
{
    return Created(m_updStat, this);
}

std::shared_ptr<zemobjects::BadDevSpaces> Catalog::BadDevSpaces()
{
    return Created(m_badDevSpaces, this);
}

void Catalog::CleanUp()
{
    End(m_tables);
    End(m_columns);
    End(m_indexes);
    End(m_updStat);
    End(m_badDevSpaces);
    // Cleared last, so the database stays reachable through the catalog while the lists end.
    m_parent = nullptr;
}

} // namespace zemobjects
