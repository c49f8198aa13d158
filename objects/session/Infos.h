#pragma once

#include "objects/session/Info.h"

#include "platform/com/Collection.h"

#include <memory>

namespace zemobjects {

class Database;

// The 13 info sections of a Database, in type order, so that a section's position is its type.
// Created by Database::Infos; CleanUp empties it and drops the database (not owned).
class Infos final
{
public:
    qint16 Count() const { return qint16(m_items.Count()); }
    // The section of a type; a type outside 1 to 13 throws AutomationError.
    std::shared_ptr<zemobjects::Info> Item(ZEMInfoTypeConstants Index) const;
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }
    void CleanUp();

    void SetDatabase(zemobjects::Database *database) { m_database = database; }
    void CreateInfos();
    void AddInfo(ZEMInfoTypeConstants infoType);

private:
    zemobjects::Database *m_database = nullptr;
    platform::com::Collection<std::shared_ptr<zemobjects::Info>> m_items;
};

} // namespace zemobjects
