/*
 * Plans a restore in one pass over the history and, before release 7.4, sorts the incremental
 * saves into numbered pages sets, each a chain that can be restored together. BuildPlan adds the
 * steps while PagesSetOf and FindPagesSet track the current set in a shared PagesSets. At the end
 * it selects the last incremental step through RestoreItemSelected, so a new plan and a later
 * change by the caller follow the same rules.
 */
#include "objects/backup/RestoreManager2.h"

#include "objects/backup/History.h"
#include "objects/backup/HistoryItem.h"
#include "objects/backup/HistoryItems.h"
#include "objects/backup/RestoreItem.h"
#include "objects/backup/RestoreItems.h"

#include <algorithm>
#include <vector>

namespace zemobjects {

using plan::AfterUntil;
using plan::EntryOfType;
using plan::IsGoodRestore;
using plan::IsGoodSave;

RestoreManager2::RestoreManager2()
{
    Reset();
}

void RestoreManager2::PrepareForRestoreSelectedSave(const std::shared_ptr<HistoryItem> &oSelected,
                                                    bool bSavePages, bool bUntilDate,
                                                    const QDateTime &dUntilDate)
{
    StartHistoryPlan();
    if (!IsPlannableSave(oSelected))
        return;
    AddHistoryItem(oSelected, 0);
    const std::optional<qint32> logPage = oSelected->LogPageNumber();
    if (!logPage) {
        // Without its log page nothing can be matched to the save.
        RestoreItems()->Item(1)->SetSelected(true);
        return;
    }
    BuildPlan(oSelected, SelectedSaveWalkBack(*oSelected, *logPage), bSavePages, bUntilDate,
              dUntilDate);
}

void RestoreManager2::PrepareForRestoreContinue(bool bSavePages, bool bUntilDate,
                                                const QDateTime &dUntilDate)
{
    StartHistoryPlan();
    const std::shared_ptr<zemobjects::HistoryItems> items = HistoryItems();
    std::shared_ptr<HistoryItem> restore;
    std::shared_ptr<HistoryItem> source;
    qint32 start = 1;
    // Going backwards, three things are sought in turn: the last complete restore, the complete
    // save it came from (same label number and savepoint), and a zemBAHistLost entry before that
    // save. With the restore at 8, the save at 5 and lost entries at 6 and 3, the plan starts at
    // 4; the one at 6 is passed over. If the save is not found, the start stays 1.
    for (qint32 position = items->Count(); position >= 1; --position) {
        const std::shared_ptr<HistoryItem> entry = items->Item(position);
        const bool complete = entry->BackupType() == zemBackupTypeComplete;
        if (!restore && entry->ActionType() == zemBARestore && complete) {
            restore = entry;
        } else if (restore && entry->ActionType() == zemBASave && complete
                   && entry->LabelNum() == restore->LabelNum()
                   && entry->LastSavePoint() == restore->LastSavePoint()) {
            source = entry;
        } else if (source && entry->ActionType() == zemBAHistLost) {
            start = position + 1;
            break;
        }
    }
    BuildPlan(nullptr, start, bSavePages, bUntilDate, dUntilDate);
}

// Gives the set number for an incremental save about to be added. It must run before BuildPlan
// updates lastLabel, since it compares with the save before.
qint32 RestoreManager2::PagesSetOf(const std::shared_ptr<HistoryItem> &entry, PagesSets &sets)
{
    if (From74())
        return 0;
    if (sets.current == 0) {
        sets.current = sets.created = sets.created + 1;
    } else if (entry->LabelNum() <= sets.lastLabel) {
        // A label number that does not rise marks a new branch. With labels 5, 6, 7 in set 1 and a
        // new save labelled 6, set 2 is opened, 5 is added to it again, and the new save follows.
        const qint32 newSet = sets.created + 1;
        AddOlderIncrementals(*entry, sets.current, newSet);
        sets.current = sets.created = newSet;
    }
    return sets.current;
}

// Without a reference the plan starts at the used log page.
void RestoreManager2::BuildPlan(const std::shared_ptr<HistoryItem> &reference, qint32 start,
                                bool bSavePages, bool bUntilDate, const QDateTime &dUntilDate)
{
    const qint32 startPage = reference ? reference->LogPageNumber().value_or(0) : UsedLogPage();
    const qint32 firstLogPage = FirstLogPage();
    const bool from74 = From74();
    qint32 lastPage = startPage;
    bool incrementalsAllowed = true;
    PagesSets sets;
    qint32 incrementalsAdded = 0;
    for (const std::shared_ptr<HistoryItem> &entry : PlanEntries(start)) {
        if (IsGoodSave(*entry, zemBackupTypeIncremental)) {
            const std::optional<qint32> logPage = entry->LogPageNumber();
            // Each incremental save must lie beyond the one added before it, because lastPage
            // moves along.
            if (bSavePages && incrementalsAllowed && logPage && *logPage > lastPage
                && !AfterUntil(*entry, bUntilDate, dUntilDate)) {
                AddHistoryItem(entry, PagesSetOf(entry, sets));
                lastPage = *logPage;
                sets.lastLabel = entry->LabelNum();
                ++incrementalsAdded;
            }
        } else if (IsGoodSave(*entry, zemBackupTypeLog)) {
            const std::optional<qint32> from = entry->FromPageNumber();
            const std::optional<qint32> to = entry->ToPageNumber();
            // Takes log saves that reach the start page and begin before the first log page. With
            // 100 and 200, pages 90 to 100 and 190 to 210 match; 50 to 99 and 200 to 210 do not.
            if (from && to && (*from >= startPage || *to >= startPage) && *from < firstLogPage
                && !AfterUntil(*entry, bUntilDate, dUntilDate))
                AddHistoryItem(entry, 0);
        } else if (IsGoodSave(*entry, zemBackupTypeComplete)) {
            // Without a reference a complete save does not stop the incremental saves.
            if (bSavePages && reference && entry->Index() > reference->Index())
                incrementalsAllowed = false;
        } else if (IsGoodRestore(*entry, zemBackupTypeComplete)) {
            // A restore of the reference's label lets incremental saves in again; a restore of
            // another label shuts them out.
            if (bSavePages && reference)
                incrementalsAllowed = entry->Label() == reference->Label();
        } else if (IsGoodRestore(*entry, zemBackupTypeIncremental) && !from74) {
            FindPagesSet(*entry, sets);
        }
    }
    const std::shared_ptr<zemobjects::RestoreItems> steps = RestoreItems();
    // Done here because RestoreItemSelected ignores complete steps.
    if (steps->Count() > 0 && EntryOfType(*steps->Item(1), zemBackupTypeComplete))
        steps->Item(1)->SetSelected(true);
    if (incrementalsAdded == 0) {
        SelectLogItems(startPage);
        return;
    }
    // The last incremental step is chosen; RestoreItemSelected brings in the earlier ones it needs
    // and selects the log steps.
    for (qint32 position = steps->Count(); position >= 1; --position) {
        if (EntryOfType(*steps->Item(position), zemBackupTypeIncremental)) {
            RestoreItemSelected(position, true);
            break;
        }
    }
}

// Makes the set of the restored incremental save current again, so that saves after the restore
// continue or branch from it. The first step with the same stamp decides the set, and later steps
// of that set move lastLabel to its last label. Without a match the sets stay as they are.
void RestoreManager2::FindPagesSet(const HistoryItem &restore, PagesSets &sets)
{
    const QDateTime stamp = restore.DBStamp1();
    qint32 found = 0;
    for (const std::shared_ptr<RestoreItem> &step : *RestoreItems()) {
        const std::shared_ptr<HistoryItem> entry = EntryOfType(*step, zemBackupTypeIncremental);
        if (!entry)
            continue;
        if (found == 0 && entry->DBStamp1() == stamp) {
            found = step->PagesSet();
            sets.current = found;
            sets.lastLabel = entry->LabelNum();
        } else if (found != 0 && step->PagesSet() == found) {
            sets.lastLabel = entry->LabelNum();
        }
    }
}

void RestoreManager2::AddOlderIncrementals(const HistoryItem &entry, qint32 oldSet,
                                           qint32 newSet)
{
    const std::shared_ptr<zemobjects::RestoreItems> steps = RestoreItems();
    // Works on a copy of the list, because adding steps inside the loop changes the plan's own
    // list and would invalidate its iterators.
    const std::vector<std::shared_ptr<RestoreItem>> before(steps->begin(), steps->end());
    for (const std::shared_ptr<RestoreItem> &step : before) {
        const std::shared_ptr<HistoryItem> older = EntryOfType(*step, zemBackupTypeIncremental);
        if (older && step->PagesSet() == oldSet && older->LabelNum() < entry.LabelNum())
            AddHistoryItem(older, newSet);
    }
}

void RestoreManager2::RestoreItemSelected(qint32 lIndex, bool bSelected)
{
    const std::shared_ptr<zemobjects::RestoreItems> steps = RestoreItems();
    if (lIndex < 1 || lIndex > steps->Count())
        return;
    const std::shared_ptr<RestoreItem> chosen = steps->Item(lIndex);
    if (chosen->Selected() == bSelected)
        return;
    if (chosen->ItemType() == zemRITMedium) {
        chosen->SetSelected(bSelected);
        return;
    }
    // Complete and log steps do not react to a selection here.
    if (!EntryOfType(*chosen, zemBackupTypeIncremental))
        return;
    const bool from74 = From74();
    // Before 7.4, choosing step 5 of a set at positions 4 to 6 selects 4 and 5 and deselects 6 and
    // the other sets. Deselecting 5 then clears the later incremental steps but leaves 4. From 7.4
    // a choice clears all other incremental steps, and a deselection touches the chosen one alone.
    for (const std::shared_ptr<RestoreItem> &step : *steps) {
        if (!EntryOfType(*step, zemBackupTypeIncremental))
            continue;
        if (step == chosen)
            step->SetSelected(bSelected);
        else if (bSelected && from74)
            step->SetSelected(false);
        else if (bSelected)
            step->SetSelected(step->Index() < lIndex && step->PagesSet() == chosen->PagesSet());
        else if (!from74 && step->Index() > lIndex)
            step->SetSelected(false);
    }
    // The last selected incremental step in plan order supplies the page; with none selected it
    // stays 0.
    qint32 page = 0;
    for (const std::shared_ptr<RestoreItem> &step : *steps) {
        const std::shared_ptr<HistoryItem> entry = EntryOfType(*step, zemBackupTypeIncremental);
        if (entry && step->Selected())
            page = entry->LogPageNumber().value_or(0);
    }
    SelectLogItems(page);
}

bool RestoreManager2::SetStartToRestore(qint32 &lSelectedCount)
{
    lSelectedCount = NumberSelected();
    // Position 0 lies before the first step, so the search for the next step begins at the front
    // of the plan.
    m_cursor = 0;
    return SetNextToRestore();
}

} // namespace zemobjects
