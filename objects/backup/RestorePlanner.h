#pragma once

#include "objects/backup/BackupConstants.h"
#include "objects/backup/DatabaseOwner.h"

#include <QDateTime>

#include <memory>
#include <optional>
#include <vector>

namespace zemobjects {

class Backup;
class History;
class HistoryItem;
class HistoryItems;
class Medium;
class RestoreItem;
class RestoreItems;

// What both restore planners share: the two histories they plan from, the plan with its
// cursor and counts, medium plans, the choice of media and the walk to the next selected
// step. The Backup is not owned; CleanUp clears it.
class RestorePlanner : public DatabaseOwner
{
public:
    ~RestorePlanner() override;

    zemobjects::Backup *Parent() const { return m_parent; }
    zemobjects::Database *Database() const override;
    std::shared_ptr<zemobjects::HistoryItems> HistoryItems();
    std::shared_ptr<History> CompDataHistory();
    std::shared_ptr<History> RestoreHistory();
    std::shared_ptr<zemobjects::RestoreItems> RestoreItems();
    // The step at the cursor; null before the first step.
    std::shared_ptr<RestoreItem> ActRestoreItem() const;
    ZEMRestoreItemTypeConstants RestoreItemsType() const { return m_itemsType; }
    qint32 CompleteItemCount() const { return m_completeCount; }
    qint32 IncrementalItemCount() const { return m_incrementalCount; }
    qint32 LogItemCount() const { return m_logCount; }
    // Empties the plan (Reset first is the caller's) and makes it a plan of media.
    void PrepareForRestoreMedium(const std::shared_ptr<Medium> &oMedium);
    void AddMedium(const std::shared_ptr<Medium> &oMedium);
    virtual void RestoreItemSelected(qint32 lIndex, bool bSelected) = 0;
    // Some history step has more than one medium to choose from.
    bool CheckForSelectMedium() const;
    // Each history step takes its entry's first medium with an available external id.
    void SetFirstAvailableMedium();
    virtual bool SetStartToRestore(qint32 &lSelectedCount) = 0;
    bool SetNextToRestore();
    virtual void Reset();
    void CleanUp();

    // Library-internal.
    void SetParent(zemobjects::Backup *parent) { m_parent = parent; }

protected:
    RestorePlanner() = default;

    bool From74() const;
    // First and used log page of the restart information (cleared values without a database).
    qint32 FirstLogPage() const;
    qint32 UsedLogPage() const;
    // A successful complete save that stands at its Index in the restore history.
    bool IsPlannableSave(const std::shared_ptr<HistoryItem> &entry);
    // Starts a plan of history steps.
    void StartHistoryPlan();
    // A step for the entry, not selected unless asked, placed by its kind.
    std::shared_ptr<RestoreItem> AddHistoryItem(const std::shared_ptr<HistoryItem> &entry,
                                                qint32 pagesSet, bool selected = false);
    // Log steps are selected when their range reaches page, else deselected.
    void SelectLogItems(qint32 page);
    // Position of the next selected step after the cursor; 0 when none follows.
    qint32 NextSelected() const;
    // Numbers the selected steps; their count.
    qint32 NumberSelected();
    // The successful entries from position start on, up to the first history-lost entry.
    std::vector<std::shared_ptr<HistoryItem>> PlanEntries(qint32 start);
    // Where the plan for a selected save starts: at the oldest of the log saves just before
    // it that still reach its log page, else at the save itself.
    qint32 SelectedSaveWalkBack(const HistoryItem &selected, qint32 logPage);

    qint32 m_cursor = 0;

private:
    void AddMediumItem(const std::shared_ptr<Medium> &medium);
    void Count(ZEMBackupTypeConstants type);

    zemobjects::Backup *m_parent = nullptr;
    std::shared_ptr<History> m_compDataHistory;
    std::shared_ptr<History> m_restoreHistory;
    std::shared_ptr<zemobjects::RestoreItems> m_items;
    ZEMRestoreItemTypeConstants m_itemsType = zemRITHistory;
    qint32 m_completeCount = 0;
    qint32 m_incrementalCount = 0;
    qint32 m_logCount = 0;
};

// Kinds of history entries as the planners see them.
namespace plan {

bool IsGoodSave(const HistoryItem &entry, ZEMBackupTypeConstants type);
bool IsGoodRestore(const HistoryItem &entry, ZEMBackupTypeConstants type);
// Left out of the until date: its first stamp is at or after the date.
bool AfterUntil(const HistoryItem &entry, bool bUntilDate, const QDateTime &dUntilDate);
// The entry of a history step of that type; null for other steps.
std::shared_ptr<HistoryItem> EntryOfType(const RestoreItem &step, ZEMBackupTypeConstants type);

} // namespace plan

} // namespace zemobjects
