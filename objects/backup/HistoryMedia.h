#pragma once

#include "objects/backup/BackupConstants.h"
#include "objects/backup/MediumList.h"

#include <QString>

#include <memory>

namespace zemobjects {

// The media that one backup history entry names, one Medium per medium group with its
// members and replacements. Owned by the history entry (not owned here; CleanUp clears it).
class HistoryMedia final : public MediumList
{
public:
    // The first medium with this name and location of sub-medium 0 (both compared without
    // regard to case, untrimmed) and its device and backup type; null when there is none.
    std::shared_ptr<Medium> Find(const QString &sName, const QString &sLocation,
                                 ZEMDeviceTypeConstants lDevicetype,
                                 ZEMBackupTypeConstants lBackupType) const;
};

} // namespace zemobjects
