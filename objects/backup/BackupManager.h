#pragma once

#include "objects/backup/DatabaseOwner.h"

#include <memory>

namespace zemobjects {

class Backup;
class History;
class HistoryItem;
class HistoryItems;

// The history of the saves (read for the backup wizard) and the last complete, incremental
// and log save in it. The Backup is not owned; CleanUp clears it.
class BackupManager final : public DatabaseOwner
{
public:
    BackupManager();
    ~BackupManager() override;

    zemobjects::Backup *Parent() const { return m_parent; }
    zemobjects::Database *Database() const override;
    std::shared_ptr<zemobjects::History> BackupHistory();
    std::shared_ptr<zemobjects::HistoryItems> HistoryItems();
    // Null until the history exists, and when no save qualifies.
    std::shared_ptr<HistoryItem> LastSaveData() const;
    std::shared_ptr<HistoryItem> LastIncremental() const;
    std::shared_ptr<HistoryItem> LastLog() const;
    void CleanUp();

    // Library-internal.
    void SetParent(zemobjects::Backup *parent) { m_parent = parent; }

private:
    zemobjects::Backup *m_parent = nullptr;
    std::shared_ptr<zemobjects::History> m_history;
};

} // namespace zemobjects
