#pragma once

#include "platform/com/Collection.h"

#include <QString>

#include <memory>

namespace zemobjects {

class Database;
class User;
class UserRight;

// The rights of one operator, keyed by the right's name (without regard to case); every
// right's Index is its position. The operator is not owned; CleanUp clears it.
class UserRights final
{
public:
    using const_iterator = platform::com::Collection<std::shared_ptr<UserRight>>::const_iterator;

    zemobjects::User *Parent() const { return m_parent; }
    zemobjects::Database *Database() const;
    qint16 Count() const { return qint16(m_list.Count()); }
    // A position or name that names no right raises AutomationError.
    std::shared_ptr<UserRight> Item(qint32 Index) const { return m_list.Item(Index); }
    std::shared_ptr<UserRight> Item(const QString &Index) const { return m_list.Item(Index); }
    const_iterator begin() const { return m_list.begin(); }
    const_iterator end() const { return m_list.end(); }
    void Remove(qint32 Index);
    void Remove(const QString &Index);
    void Clear() { m_list.Clear(); }
    void CleanUp();
    bool Exists(qint32 Index) const { return m_list.Exists(Index); }
    bool Exists(const QString &Index) const { return m_list.Exists(Index); }

    // Library-internal. AddItem raises AutomationError for a name that is held already.
    void SetParent(zemobjects::User *parent) { m_parent = parent; }
    void AddItem(std::shared_ptr<UserRight> right, const QString &key = QString());
    void RenumberItems(qint32 from = 1);

private:
    zemobjects::User *m_parent = nullptr;
    platform::com::Collection<std::shared_ptr<UserRight>> m_list;
};

} // namespace zemobjects
