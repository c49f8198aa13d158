/*
 * Builds a restore plan from the history in one pass and afterwards keeps the selection of its
 * steps consistent. Both Prepare methods start a fresh plan, fix the page interval and the first
 * history position, and hand over to BuildPlan. BuildPlan adds the matching saves and passes the
 * page reached by the incremental saves to SelectLogItems. RestoreItemSelected works out that page
 * anew after a change and ends in the same call.
 */
#include "objects/backup/RestoreManager.h"

#include "objects/backup/History.h"
#include "objects/backup/HistoryItem.h"
#include "objects/backup/HistoryItems.h"
#include "objects/backup/RestoreItem.h"
#include "objects/backup/RestoreItems.h"

#include "platform/basic/Basic.h"

#include <algorithm>

namespace zemobjects {

using plan::AfterUntil;
using plan::EntryOfType;
using plan::IsGoodRestore;
using plan::IsGoodSave;

RestoreManager::RestoreManager()
{
    // Inside the constructor this call runs the Reset of this class, not that of a derived one.
    Reset();
}

void RestoreManager::Reset()
{
    RestorePlanner::Reset();
    m_firstPage = 0;
    m_lastPage = 0;
    m_useUntilDate = false;
    m_untilDate = platform::basic::FromOleDate(0);
}

void RestoreManager::PrepareForRestoreSelectedSave(const std::shared_ptr<HistoryItem> &oSelected,
                                                   bool SavePages, bool UseUntildate,
                                                   const QDateTime &UntilDate)
{
    StartHistoryPlan();
    if (!IsPlannableSave(oSelected))
        return;
    AddHistoryItem(oSelected, 0, true);
    const std::optional<qint32> logPage = oSelected->LogPageNumber();
    // A save whose page lies from the first log page up to, but not including, the used one needs
    // no further steps. With pages 100 and 500, page 300 ends here with a plan of one step, while
    // 50 and 500 go on.
    if (!logPage || !(*logPage >= UsedLogPage() || *logPage < FirstLogPage()))
        return;
    m_firstPage = *logPage;
    m_lastPage = FirstLogPage();
    BuildPlan(oSelected->Index(), SelectedSaveWalkBack(*oSelected, m_firstPage), m_firstPage, m_lastPage,
              SavePages, UseUntildate, UntilDate);
}

void RestoreManager::PrepareForRestoreContinue(bool SavePages, bool UseUntildate,
                                               const QDateTime &UntilDate)
{
    StartHistoryPlan();
    m_firstPage = UsedLogPage();
    m_lastPage = FirstLogPage();
    const std::shared_ptr<zemobjects::HistoryItems> items = HistoryItems();
    qint32 start = 1;
    // The search runs from the end, so the plan starts right behind the last zemBAHistLost entry,
    // or at position 1 when there is none.
    for (qint32 position = items->Count(); position >= 1; --position) {
        if (items->Item(position)->ActionType() == zemBAHistLost) {
            start = position + 1;
            break;
        }
    }
    BuildPlan(0, start, m_firstPage, m_lastPage, SavePages, UseUntildate, UntilDate);
}

// A reference of 0 means that no save was selected. Entries are handled in the order of
// PlanEntries, and incrementalsAllowed carries the effect of complete saves and restores on to the
// entries after them.
void RestoreManager::BuildPlan(qint32 reference, qint32 start, qint32 firstPage,
                               qint32 lastPageOfLog, bool savePages, bool useUntilDate,
                               const QDateTime &untilDate)
{
    const std::shared_ptr<zemobjects::HistoryItems> items = HistoryItems();
    const std::shared_ptr<HistoryItem> referenceSave = reference > 0 ? items->Item(reference)
                                                                     : nullptr;
    m_useUntilDate = useUntilDate;
    m_untilDate = untilDate;
    qint32 lastPage = firstPage;
    bool incrementalsAllowed = true;
    qint32 incrementalsAdded = 0;
    for (const std::shared_ptr<HistoryItem> &entry : PlanEntries(start)) {
        if (IsGoodSave(*entry, zemBackupTypeIncremental)) {
            const std::optional<qint32> logPage = entry->LogPageNumber();
            // The page is compared with the start of the interval, not with the incremental save
            // added before, so lastPage ends as the page of the last one added.
            if (savePages && incrementalsAllowed && logPage && *logPage > firstPage
                && !AfterUntil(*entry, useUntilDate, untilDate)) {
                AddHistoryItem(entry, 0, true);
                lastPage = *logPage;
                ++incrementalsAdded;
            }
        } else if (IsGoodSave(*entry, zemBackupTypeLog)) {
            const std::optional<qint32> from = entry->FromPageNumber();
            const std::optional<qint32> to = entry->ToPageNumber();
            const qint32 p = firstPage;
            const qint32 q = lastPageOfLog;
            // A log save is taken when it contains p, contains q, or lies between them. With p 100
            // and q 200, pages 90 to 100, 150 to 160 and 190 to 210 match; 50 to 99 and 200 to 210
            // do not.
            if (from && to
                && ((*from < p && p <= *to) || (*from < q && q <= *to) || (p <= *from && *to < q))
                && !AfterUntil(*entry, useUntilDate, untilDate))
                AddHistoryItem(entry, 0, false);
        } else if (IsGoodSave(*entry, zemBackupTypeComplete)) {
            // Later incremental saves are shut out by a complete save behind the reference, or by
            // any complete save when there is no reference.
            if (savePages && (!referenceSave || entry->Index() > reference))
                incrementalsAllowed = false;
        } else if (IsGoodRestore(*entry, zemBackupTypeComplete)) {
            // A complete restore settles the question again: incremental saves after it are
            // accepted if it restored the reference's label, otherwise not.
            if (savePages && referenceSave)
                incrementalsAllowed = entry->Label() == referenceSave->Label();
        }
    }
    if (From74() && incrementalsAdded >= 2) {
        const std::shared_ptr<zemobjects::RestoreItems> steps = RestoreItems();
        qint32 left = incrementalsAdded;
        // Removes incremental steps from the front, one fewer than were added. After a removal the
        // position stays, because the next step has moved into it. For complete, incremental A,
        // log, incremental B, step 2 goes and the loop ends.
        for (qint32 position = 1; position <= steps->Count() && left > 1;) {
            if (EntryOfType(*steps->Item(position), zemBackupTypeIncremental)) {
                steps->RemoveItem(position);
                --left;
            } else {
                ++position;
            }
        }
    }
    SelectLogItems(lastPage);
}

// No value means that nothing was selected; a selected save without a log page gives 0 instead.
std::optional<qint32> RestoreManager::LastSelectedIncrementalPage()
{
    const std::shared_ptr<zemobjects::RestoreItems> steps = RestoreItems();
    for (qint32 position = steps->Count(); position >= 2; --position) {
        const std::shared_ptr<RestoreItem> step = steps->Item(position);
        const std::shared_ptr<HistoryItem> entry = EntryOfType(*step, zemBackupTypeIncremental);
        if (entry && step->Selected())
            return entry->LogPageNumber().value_or(0);
    }
    return std::nullopt;
}

void RestoreManager::RestoreItemSelected(qint32 Index, bool Selected)
{
    const std::shared_ptr<zemobjects::RestoreItems> steps = RestoreItems();
    if (Index < 1 || Index > steps->Count())
        return;
    const std::shared_ptr<RestoreItem> chosen = steps->Item(Index);
    if (chosen->Selected() == Selected)
        return;
    if (chosen->ItemType() == zemRITMedium) {
        chosen->SetSelected(Selected);
        return;
    }
    const std::shared_ptr<HistoryItem> entry = chosen->HistoryItem();
    if (!entry)
        return;
    const std::shared_ptr<RestoreItem> first = steps->Item(1);
    const std::shared_ptr<HistoryItem> firstEntry = first->HistoryItem();
    // The page to fall back on when no incremental step stays selected: that of the first step, or
    // 0 if it is a log save.
    qint32 page = 0;
    if (firstEntry && firstEntry->BackupType() != zemBackupTypeLog)
        page = firstEntry->LogPageNumber().value_or(0);
    // A complete save in first place is selected along with a change to any history step.
    if (EntryOfType(*first, zemBackupTypeComplete))
        first->SetSelected(true);
    const ZEMBackupTypeConstants type = entry->BackupType();
    // A request to deselect a complete or a log step is not carried out on that step.
    if (type == zemBackupTypeComplete || (!Selected && type == zemBackupTypeLog)) {
        if (Selected)
            chosen->SetSelected(true);
        return;
    }
    if (type == zemBackupTypeLog) {
        const qint32 toPage = entry->ToPageNumber().value_or(0);
        // Choosing a log step drops the incremental steps that lead past its end. With a last page
        // of 300, one at page 350 is deselected and one at 250 may stay and supply the page.
        for (qint32 position = 2; position <= steps->Count(); ++position) {
            const std::shared_ptr<RestoreItem> step = steps->Item(position);
            const std::shared_ptr<HistoryItem> other = EntryOfType(*step, zemBackupTypeIncremental);
            if (other && other->LogPageNumber().value_or(0) > toPage)
                step->SetSelected(false);
        }
        page = LastSelectedIncrementalPage().value_or(page);
    } else if (Selected) {
        const bool from74 = From74();
        for (qint32 position = 2; position <= steps->Count(); ++position) {
            const std::shared_ptr<RestoreItem> step = steps->Item(position);
            if (!EntryOfType(*step, zemBackupTypeIncremental))
                continue;
            // From 7.4 the chosen incremental step replaces the others; before that, the
            // incremental steps ahead of it are selected as well.
            if (from74)
                step->SetSelected(step == chosen);
            else if (position <= Index)
                step->SetSelected(true);
        }
        page = entry->LogPageNumber().value_or(0);
    } else {
        // Deselecting an incremental step takes the later ones with it, and the page falls back to
        // the last one still selected.
        for (qint32 position = Index; position <= steps->Count(); ++position) {
            const std::shared_ptr<RestoreItem> step = steps->Item(position);
            if (EntryOfType(*step, zemBackupTypeIncremental))
                step->SetSelected(false);
        }
        page = LastSelectedIncrementalPage().value_or(page);
    }
    SelectLogItems(page);
}

bool RestoreManager::SetStartToRestore(qint32 &lSelectedCount)
{
    lSelectedCount = NumberSelected();
    const bool any = RestoreItems()->Count() > 0;
    // An empty plan puts the cursor at 0 and returns false.
    m_cursor = any ? 1 : 0;
    return any;
}

} // namespace zemobjects
