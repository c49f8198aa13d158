/*
 * Keeps media in a keyed collection and makes the list the parent of those it takes in, so a
 * medium reaches the database through the list and the list's owner.
 */
#include "objects/backup/MediumList.h"

#include "platform/basic/Basic.h"

namespace zemobjects {

MediumList::~MediumList()
{
    CleanUp();
}

zemobjects::Database *MediumList::Database() const
{
    return m_parent ? m_parent->Database() : nullptr;
}

std::shared_ptr<Medium> MediumList::ItemByName(const QString &Name, bool Parallel) const
{
    const QString wanted = platform::basic::Trim(Name).toUpper();
    for (const std::shared_ptr<Medium> &medium : m_list) {
        // The name alone does not decide: a parallel medium of that name is passed over when a
        // single one is wanted, and the other way round.
        if (medium->Name().toUpper() == wanted && medium->IsParallel() == Parallel)
            return medium;
    }
    return nullptr;
}

void MediumList::AddObject(const std::shared_ptr<Medium> &oMedium)
{
    if (!oMedium)
        return;
    oMedium->SetParent(this);
    m_list.Add(oMedium, oMedium->Key());
}

std::shared_ptr<Medium> MediumList::Add(const QString &sName)
{
    auto medium = std::make_shared<Medium>();
    medium->SetName(sName);
    AddObject(medium);
    return medium;
}

void MediumList::Remove(qint32 vIndex)
{
    // This reference keeps the medium alive through its clean-up and removal.
    const std::shared_ptr<Medium> medium = m_list.Item(vIndex);
    medium->CleanUp();
    m_list.Remove(vIndex);
}

void MediumList::Remove(const QString &vIndex)
{
    const std::shared_ptr<Medium> medium = m_list.Item(vIndex);
    // The position is read before CleanUp, while the medium still has its place in the list.
    const qint32 position = medium->Index();
    medium->CleanUp();
    m_list.Remove(position);
}

void MediumList::CleanUp()
{
    m_list.Clear();
    m_parent = nullptr;
}

} // namespace zemobjects
