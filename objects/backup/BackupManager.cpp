/*
 * Keeps one history of saves, created on first request, and looks up the latest usable saves in
 * it. LastIncremental and LastLog run the same backward walk with different tests, while
 * LastSaveData leaves the search to the history. These lookups do not create the history, so
 * BackupHistory or HistoryItems has to be called before they can find anything.
 */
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

// Pass moves on to the next older entry, Take returns the current one, and Stop ends the search
// with null.
enum class Verdict { Pass, Take, Stop };

// Walks from the newest entry to the oldest; a history-lost entry stops the walk.
template <class Decide>
std::shared_ptr<HistoryItem> Newest(History *history, Decide decide)
{
    if (!history)
        return nullptr;
    const std::shared_ptr<zemobjects::HistoryItems> items = history->HistoryItems();
    // Positions count from 1 and the newest entry has the highest: with three entries the walk
    // visits 3, 2, 1. An empty list gives null.
    for (qint32 position = items->Count(); position >= 1; --position) {
        const std::shared_ptr<HistoryItem> item = items->Item(position);
        // The history-lost test comes first, so the callbacks need not handle such entries.
        const Verdict verdict = item->ActionType() == zemBAHistLost ? Verdict::Stop
                                                                    : decide(*item);
        if (verdict == Verdict::Stop)
            return nullptr;
        if (verdict == Verdict::Take)
            return item;
    }
    return nullptr;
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
    // An incremental save older than the newest complete save does not count.
    return Newest(m_history.get(), [](const HistoryItem &item) {
        // A failed complete save is passed over too, so it does not hide an older good incremental
        // one.
        if (!IsGoodSave(item))
            return Verdict::Pass;
        if (item.BackupType() == zemBackupTypeComplete)
            return Verdict::Stop;
        return item.BackupType() == zemBackupTypeIncremental ? Verdict::Take : Verdict::Pass;
    });
}

std::shared_ptr<HistoryItem> BackupManager::LastLog() const
{
    // Unlike LastIncremental, a complete save does not end this search, so the log save found may
    // be older than it.
    return Newest(m_history.get(), [](const HistoryItem &item) {
        return IsGoodSave(item) && item.BackupType() == zemBackupTypeLog ? Verdict::Take
                                                                        : Verdict::Pass;
    });
}

void BackupManager::CleanUp()
{
    // The history is cleaned up before the reference is dropped because callers may still share
    // it. A repeated call finds no history and does nothing more.
    if (m_history)
        m_history->CleanUp();
    m_history.reset();
    m_parent = nullptr;
}

} // namespace zemobjects
