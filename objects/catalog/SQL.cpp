/*
 * Creates the table reader on first use and ends it in CleanUp before letting go, since callers
 * may still share it.
 */
#include "objects/catalog/SQL.h"

#include "objects/catalog/SQLTable.h"

namespace zemobjects {

std::shared_ptr<zemobjects::SQLTable> SQL::SQLTable()
{
    if (!m_table) {
        m_table = std::make_shared<zemobjects::SQLTable>();
        m_table->SetParent(this);
    }
    return m_table;
}

void SQL::CleanUp()
{
    if (m_table)
        m_table->CleanUp();
    m_table.reset();
    m_parent = nullptr;
}

} // namespace zemobjects
