/*
 * Searches the media of one history entry in list order; a parallel medium is matched by its first
 * member alone.
 */
#include "objects/backup/HistoryMedia.h"

namespace zemobjects {

std::shared_ptr<Medium> HistoryMedia::Find(const QString &sName, const QString &sLocation,
                                           ZEMDeviceTypeConstants lDevicetype,
                                           ZEMBackupTypeConstants lBackupType) const
{
    for (const std::shared_ptr<Medium> &medium : *this) {
        // The string comparisons ignore case, so Log1 finds LOG1, but a padded name would not
        // match.
        if (medium->Name().compare(sName, Qt::CaseInsensitive) == 0
            && medium->Location(0).compare(sLocation, Qt::CaseInsensitive) == 0
            && medium->DeviceType(0) == lDevicetype && medium->BackupType(0) == lBackupType)
            return medium;
    }
    return nullptr;
}

} // namespace zemobjects
