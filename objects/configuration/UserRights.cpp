/*
 * Keeps the rights of one operator in a keyed list and points each one back at it, so a right
 * reaches the Database through collection and operator, or gets null once a link is cleared.
 */
#include "objects/configuration/UserRights.h"

#include "objects/configuration/User.h"
#include "objects/configuration/UserRight.h"

namespace zemobjects {

zemobjects::Database *UserRight::Database() const
{
    return m_parent ? m_parent->Database() : nullptr;
}

zemobjects::Database *UserRights::Database() const
{
    return m_parent ? m_parent->Database() : nullptr;
}

void UserRights::Remove(qint32 Index)
{
    // This copy keeps the right alive after the list lets go of it.
    const auto right = m_list.Item(Index);
    m_list.Remove(Index);
    right->CleanUp();
}

void UserRights::Remove(const QString &Index)
{
    const auto right = m_list.Item(Index);
    m_list.Remove(Index);
    right->CleanUp();
}

void UserRights::CleanUp()
{
    Clear();
    m_parent = nullptr;
}

void UserRights::AddItem(std::shared_ptr<UserRight> right, const QString &key)
{
    // Taken before the move empties the pointer.
    UserRight *raw = right.get();
    m_list.Add(std::move(right), key);
    raw->SetParent(this);
}

void UserRights::RenumberItems(qint32 from)
{
    for (qint32 position = qMax(from, 1); position <= m_list.Count(); ++position)
        m_list.Item(position)->SetIndex(position);
}

} // namespace zemobjects
