/*
 * Resolves a plan step to its medium and passes renaming, changing and checking on to that medium.
 * The links to history entry and medium are weak, so every use locks them again and copes with an
 * object that is gone. Medium is the single place where the step type decides which link counts;
 * the other methods build on it.
 */
#include "objects/backup/RestoreItem.h"

#include "objects/backup/Backup.h"
#include "objects/backup/HistoryItem.h"
#include "objects/backup/HistoryMedia.h"
#include "objects/backup/Media.h"
#include "objects/backup/Medium.h"
#include "objects/backup/RestorePlanner.h"
#include "objects/session/Database.h"

namespace zemobjects {

namespace {

// Exact comparison, letter case included.
bool HasLocation(const zemobjects::Medium &medium, const QString &location)
{
    for (qint32 member = 0; member < medium.ParallelCount(); ++member) {
        if (medium.Location(member) == location)
            return true;
    }
    return false;
}

} // namespace

zemobjects::Database *RestoreItem::Database() const
{
    return m_parent ? m_parent->Database() : nullptr;
}

std::shared_ptr<zemobjects::Medium> RestoreItem::Medium() const
{
    if (m_itemType == zemRITMedium)
        return m_medium.lock();
    // A lock on an expired entry gives null and is treated like a step without a medium. The index
    // is checked again here because SetMediumIndex stores what it is given.
    const std::shared_ptr<zemobjects::HistoryItem> item = m_historyItem.lock();
    if (m_itemType != zemRITHistory || !item || m_mediumIndex <= 0)
        return nullptr;
    const std::shared_ptr<zemobjects::HistoryMedia> media = item->HistoryMedia();
    return media->Exists(m_mediumIndex) ? media->Item(m_mediumIndex) : nullptr;
}

bool RestoreItem::Replace(const QString &sNewName, const QString &sLocation,
                          ZEMDeviceTypeConstants lDevicetype, qint32 lFileNumber,
                          const QString &sExtID, ZEMExternelIDStateConstants lExtIDState)
{
    const std::shared_ptr<zemobjects::Medium> medium = Medium();
    return medium
           && medium->Replace(sNewName, sLocation, lDevicetype, lFileNumber, sExtID, lExtIDState);
}

bool RestoreItem::Change(const QString &sNewName, const QString &sLocation,
                         ZEMDeviceTypeConstants lDevicetype, qint32 lFileNumber,
                         const QString &sExtID, ZEMExternelIDStateConstants lExtIDState)
{
    const std::shared_ptr<zemobjects::Medium> medium = Medium();
    return medium
           && medium->Change(sNewName, sLocation, lDevicetype, lFileNumber, sExtID, lExtIDState);
}

// The flags are cleared first, so one that is not reached below reads as no difference. A step
// without a medium has nothing to compare and returns true.
bool RestoreItem::CheckMedium(std::shared_ptr<zemobjects::Medium> &oMedium1,
                              std::shared_ptr<zemobjects::Medium> &oMedium2, bool &bNotExists,
                              bool &bWrongType, bool &bWrongParallel, bool &bWrongLocation,
                              bool &bWrongBackupType, bool &bWrongDeviceType,
                              bool &bWrongToolType)
{
    bNotExists = bWrongType = bWrongParallel = bWrongLocation = false;
    bWrongBackupType = bWrongDeviceType = bWrongToolType = false;
    oMedium1 = Medium();
    if (!oMedium1)
        return true;
    zemobjects::Database *database = Database();
    const std::shared_ptr<Media> media = database ? database->Backup()->Media() : nullptr;
    oMedium2 = media ? media->ItemByName(oMedium1->Name(), oMedium1->IsParallel()) : nullptr;
    if (!oMedium2) {
        if (oMedium1->IsParallel()) {
            bNotExists = true;
        } else {
            // A single medium that is not found under its name may still be defined as a parallel
            // group, so the group is looked up before the medium counts as missing.
            oMedium2 = media ? media->ItemByName(oMedium1->Name(), true) : nullptr;
            bNotExists = !oMedium2;
        }
    }
    if (oMedium2 && oMedium2->IsParallel() != oMedium1->IsParallel()) {
        // Different kinds are accepted in one case: a single medium against a group of one member
        // at the same location. A group of two, or another location, is a wrong type.
        bWrongType = !(!oMedium1->IsParallel() && oMedium2->ParallelCount() == 1
                       && oMedium1->Location(0) == oMedium2->Location(0));
    } else if (oMedium2) {
        if (oMedium1->ParallelCount() != oMedium2->ParallelCount()) {
            bWrongParallel = true;
        } else {
            // The order of the members does not matter: locations A, B match B, A. The loop stops
            // at the first location the other medium lacks.
            for (qint32 member = 0; member < oMedium1->ParallelCount() && !bWrongLocation;
                 ++member)
                bWrongLocation = !HasLocation(*oMedium2, oMedium1->Location(member));
            // These three are compared on the first member, index 0.
            bWrongBackupType = oMedium1->BackupType(0) != oMedium2->BackupType(0);
            bWrongDeviceType = oMedium1->DeviceType(0) != oMedium2->DeviceType(0);
            bWrongToolType = oMedium1->ToolType(0) != oMedium2->ToolType(0);
        }
    }
    return !(bNotExists || bWrongType || bWrongParallel || bWrongLocation || bWrongBackupType
             || bWrongDeviceType || bWrongToolType);
}

void RestoreItem::SetHistoryItem(const std::shared_ptr<zemobjects::HistoryItem> &item)
{
    m_historyItem = item;
    // Index 0 means no medium chosen, which Medium answers with null.
    m_mediumIndex = item && item->HistoryMedia()->Count() > 0 ? 1 : 0;
}

void RestoreItem::CleanUp()
{
    m_historyItem.reset();
    m_medium.reset();
    m_parent = nullptr;
}

} // namespace zemobjects
