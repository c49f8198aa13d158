/*
 * Holds the operators of one Database under keys made from their names, and loads and stores them
 * through ZEMSRVUser. OpenUsers empties the list before it asks the server, so earlier operators
 * are gone even when it fails. SaveUsers checks every operator before it sends the first, and
 * stops at the first one refused.
 */
#include "objects/configuration/Users.h"

#include "objects/configuration/CommandText_p.h"
#include "objects/configuration/User.h"
#include "objects/configuration/ZEMSRVUser.h"
#include "objects/session/Database.h"
#include "objects/session/SessionErrors_p.h"

namespace zemobjects {

std::shared_ptr<User> Users::ItemByName(const QString &Name) const
{
    const QString key = Key(Name);
    return m_list.Exists(key) ? m_list.Item(key) : nullptr;
}

void Users::Add(const std::shared_ptr<User> &oUser)
{
    // Add comes first: if it raises for a held name, the operator's parent stays unchanged.
    m_list.Add(oUser, Key(oUser->Name()));
    oUser->SetParent(this);
}

std::shared_ptr<User> Users::NewItem()
{
    auto user = std::make_shared<User>();
    // The operator knows its list but is not in it until Add.
    user->SetParent(this);
    return user;
}

std::shared_ptr<User> Users::NewUser(const QString &Name)
{
    auto user = NewItem();
    user->SetName(Name);
    Add(user);
    return user;
}

void Users::RemoveByName(const QString &Name)
{
    const QString key = Key(Name);
    if (!m_list.Exists(key))
        return;
    const auto user = m_list.Item(key);
    user->CleanUp();
    m_list.Remove(key);
    // Closes the gap: without B, C moves from 3 to 2.
    RenumberItems();
}

void Users::CleanUp()
{
    Clear();
    m_parent = nullptr;
}

void Users::RenumberItems(qint32 from)
{
    for (qint32 position = qMax(from, 1); position <= m_list.Count(); ++position)
        m_list.Item(position)->SetIndex(position);
}

bool Users::OpenUsers()
{
    Clear();
    if (!m_parent)
        return false;
    return detail::CallFillingError(*m_parent,
                                    [this] { return ZEMSRVUser::GetAllUsers(*m_parent, *this); });
}

bool Users::SaveUsers()
{
    if (!m_parent)
        return false;
    for (const auto &user : m_list) {
        if (!ZEMSRVUser::CheckPut(*m_parent, *user, false, false))
            return false;
    }
    if (!ZEMSRVUser::PutAllUsers(*m_parent, *this)) {
        detail::CopySessionError(*m_parent);
        return false;
    }
    return true;
}

} // namespace zemobjects
