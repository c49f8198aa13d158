#pragma once

#include "platform/com/Collection.h"

#include <QString>

#include <memory>

namespace zemobjects {

class Database;
class User;

// The operators of the administration server, keyed by "USR" and the name (without regard to
// case); every operator's Index is its position. Empty until OpenUsers. The Database is not
// owned; CleanUp clears it.
class Users final
{
public:
    using const_iterator = platform::com::Collection<std::shared_ptr<User>>::const_iterator;

    zemobjects::Database *Parent() const { return m_parent; }
    zemobjects::Database *Database() const { return m_parent; }
    qint16 Count() const { return qint16(m_list.Count()); }
    // A position outside 1 to Count raises AutomationError.
    std::shared_ptr<User> Item(qint32 Index) const { return m_list.Item(Index); }
    // Null when no operator has that name.
    std::shared_ptr<User> ItemByName(const QString &Name) const;
    const_iterator begin() const { return m_list.begin(); }
    const_iterator end() const { return m_list.end(); }
    // Raises AutomationError for a name that is held already; the list stays unchanged.
    void Add(const std::shared_ptr<User> &oUser);
    std::shared_ptr<User> NewItem();
    void RemoveByName(const QString &Name);
    void Clear() { m_list.Clear(); }
    void CleanUp();
    // By position, or by key: "USR" followed by the name.
    bool Exists(qint32 Index) const { return m_list.Exists(Index); }
    bool Exists(const QString &Index) const { return m_list.Exists(Index); }
    std::shared_ptr<User> NewUser(const QString &Name);
    bool OpenUsers();
    bool SaveUsers();

    // Library-internal.
    void SetParent(zemobjects::Database *parent) { m_parent = parent; }
    void RenumberItems(qint32 from = 1);
    static QString Key(const QString &name) { return QStringLiteral("USR") + name; }

private:
    zemobjects::Database *m_parent = nullptr;
    platform::com::Collection<std::shared_ptr<User>> m_list;
};

} // namespace zemobjects
