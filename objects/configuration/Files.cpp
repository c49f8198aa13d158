/*
 * Holds the entries of one level of a file tree and fills them from the server. OpenFiles empties
 * the level, finds the database by climbing the parents and has ZEMSRVFile::ReadList read the
 * entries under the parent's full name. The parent and the level number must be set before that,
 * as both decide what is read.
 */
#include "objects/configuration/Files.h"

#include "objects/configuration/ItemIndex_p.h"
#include "objects/configuration/ZEMSRVFile.h"
#include "objects/session/Database.h"
#include "objects/session/SessionErrors_p.h"

namespace zemobjects {

zemobjects::Database *Files::Database() const
{
    if (m_level == 0 || !m_parentFile)
        return m_parentDatabase;
    return m_parentFile->Database();
}

std::shared_ptr<File> Files::Item(const QVariant &Index) const
{
    return detail::IsPosition(Index) ? m_items.Item(Index.toInt()) : m_items.Item(Index.toString());
}

bool Files::Exists(const QVariant &Index) const
{
    return detail::IsPosition(Index) ? m_items.Exists(Index.toInt())
                                     : m_items.Exists(Index.toString());
}

void Files::Remove(const QVariant &Index)
{
    // Item throws for a bad index before anything has changed. The position is read ahead of
    // CleanUp, so the removal does not depend on what the file still knows afterwards.
    const std::shared_ptr<File> file = Item(Index);
    const qint32 position = file->Index();
    file->CleanUp();
    m_items.Remove(position);
}

void Files::CleanUp()
{
    Clear();
    m_parentDatabase = nullptr;
    m_parentFile = nullptr;
}

void Files::AddItem(std::shared_ptr<File> file, const QString &key)
{
    // A name listed twice keeps its first entry.
    if (m_items.Exists(key))
        return;
    file->SetParent(this);
    m_items.Add(std::move(file), key);
}

bool Files::OpenFiles()
{
    Clear();
    zemobjects::Database *database = Database();
    if (!database)
        return false;
    const QString parentName = m_level > 0 && m_parentFile ? m_parentFile->FullName() : QString();
    if (!ZEMSRVFile::ReadList(*database, *this, parentName)) {
        detail::CopySessionError(*database);
        return false;
    }
    return true;
}

} // namespace zemobjects
