#pragma once

#include "objects/backup/RestorePlanner.h"

#include <QDateTime>

#include <memory>

namespace zemobjects {

class HistoryItem;

// The restore planner: which saves a recovery restores, in which order, for a selected
// complete save or to continue an interrupted recovery, with pages sets of incremental saves
// for servers before 7.4. Backup.RestoreManager; sends no command of its own.
class RestoreManager2 final : public RestorePlanner
{
public:
    RestoreManager2();

    // The entry must be one of RestoreHistory; else the plan stays empty.
    void PrepareForRestoreSelectedSave(const std::shared_ptr<HistoryItem> &oSelected,
                                       bool bSavePages = true, bool bUntilDate = false,
                                       const QDateTime &dUntilDate = QDateTime());
    void PrepareForRestoreContinue(bool bSavePages = true, bool bUntilDate = false,
                                   const QDateTime &dUntilDate = QDateTime());
    void RestoreItemSelected(qint32 lIndex, bool bSelected) override;
    bool SetStartToRestore(qint32 &lSelectedCount) override;
    bool HaveMoreToRestore() const { return NextSelected() != 0; }

private:
    struct PagesSets
    {
        qint32 current = 0;
        qint32 created = 0;
        qint32 lastLabel = 0;
    };

    void BuildPlan(const std::shared_ptr<HistoryItem> &reference, qint32 start, bool bSavePages,
                   bool bUntilDate, const QDateTime &dUntilDate);
    // The pages set of a new incremental step below 7.4.
    qint32 PagesSetOf(const std::shared_ptr<HistoryItem> &entry, PagesSets &sets);
    void FindPagesSet(const HistoryItem &restore, PagesSets &sets);
    void AddOlderIncrementals(const HistoryItem &entry, qint32 oldSet, qint32 newSet);
};

} // namespace zemobjects
