#include "objects/backup/BackupManager.h"

#include "objects/backup/Backup.h"
#include "objects/backup/History.h"
#include "objects/backup/HistoryItem.h"
#include "objects/backup/HistoryItems.h"

namespace zemobjects {

namespace {

bool IsGoodSave(const HistoryItem &item)
{
    return item.ReturnCode() == 0 && item.ActionType() == zemBASave;
}

} // namespace

BackupManager::BackupManager() = default;

BackupManager::~BackupManager()
{
    CleanUp();
}

zemobjects::Database *BackupManager::Database() const
{
    return m_parent ? m_parent->Database() : nullptr;
}

std::shared_ptr<zemobjects::History> BackupManager::BackupHistory()
{
    if (!m_history) {
        m_history = std::make_shared<zemobjects::History>();
        m_history->SetParent(this);
    }
    return m_history;
}

std::shared_ptr<zemobjects::HistoryItems> BackupManager::HistoryItems()
{
    return BackupHistory()->HistoryItems();
}

std::shared_ptr<HistoryItem> BackupManager::LastSaveData() const
{
    return m_history ? m_history->LastSaveData(true) : nullptr;
}

std::shared_ptr<HistoryItem> BackupManager::LastIncremental() const
{
    if (!m_history)
        return nullptr;
    const std::shared_ptr<zemobjects::HistoryItems> items = m_history->HistoryItems();
    for (qint32 position = items->Count(); position >= 1; --position) {
        const std::shared_ptr<HistoryItem> item = items->Item(position);
        if (item->ActionType() == zemBAHistLost)
            return nullptr;
        if (!IsGoodSave(*item))
            continue;
        if (item->BackupType() == zemBackupTypeComplete)
            return nullptr;
        if (item->BackupType() == zemBackupTypeIncremental)
            return item;
    }
    return nullptr;
}

std::shared_ptr<HistoryItem> BackupManager::LastLog() const
{
    if (!m_history)
        return nullptr;
    const std::shared_ptr<zemobjects::HistoryItems> items = m_history->HistoryItems();
    for (qint32 position = items->Count(); position >= 1; --position) {
        const std::shared_ptr<HistoryItem> item = items->Item(position);
        if (item->ActionType() == zemBAHistLost)
            return nullptr;
        if (IsGoodSave(*item) && item->BackupType() == zemBackupTypeLog)
            return item;
    }
    return nullptr;
}

void BackupManager::CleanUp()
{
    if (m_history)
        m_history->CleanUp();
    m_history.reset();
    m_parent = nullptr;
}

} // namespace zemobjects
