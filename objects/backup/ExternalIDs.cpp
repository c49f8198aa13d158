/*
 * Removes an external id by position or key, making the entry release its medium before it leaves
 * the list.
 */
#include "objects/backup/ExternalIDs.h"

namespace zemobjects {

void ExternalIDs::Remove(qint32 Index)
{
    m_list.Item(Index)->CleanUp();
    m_list.Remove(Index);
}

void ExternalIDs::Remove(const QString &Index)
{
    const std::shared_ptr<ExternalID> entry = m_list.Item(Index);
    entry->CleanUp();
    m_list.Remove(entry->Index());
}

} // namespace zemobjects
