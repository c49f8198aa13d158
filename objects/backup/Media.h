#pragma once

#include "objects/backup/MediumList.h"

#include <QString>
#include <QVariant>

#include <utility>
#include <vector>

namespace zemobjects {

// The backup media defined on the server for an instance, and the tool types that the server
// offers for a definition. Owned by Backup (not owned here; CleanUp clears it).
class Media final : public MediumList
{
public:
    // The first medium of the automatic log backup; null when there is none.
    std::shared_ptr<Medium> ItemAutoLog() const;
    // Empty for an index outside the list.
    QVariant ToolTypeKey(qint32 lIndex) const;
    QVariant ToolTypeDescription(qint32 lIndex) const;
    qint32 ToolTypeCount() const { return qint32(m_toolTypes.size()); }
    // Reloads the definitions (and from 7.5.01 the tool types) when Always is set or the
    // collection is empty; a server without definitions gives an empty collection.
    bool OpenMedia(bool Always = false);

private:
    bool ReadToolTypes();

    std::vector<std::pair<QString, QString>> m_toolTypes; // key, description
};

} // namespace zemobjects
