/*
 * Holds what the restore planners share: the list of restore steps, the cursor over it, the counts
 * by backup type, and the walks through the backup history from which a plan is built. A history
 * plan begins with a reset; then entries are gathered from a start position, added as steps and
 * selected by log page. A plan of media adds one selected step for each medium instead. Positions
 * count from 1 throughout, and 0 stands for none or for a cursor before the first step.
 */
#include "objects/backup/RestorePlanner.h"

#include "objects/backup/Backup.h"
#include "objects/backup/History.h"
#include "objects/backup/HistoryItem.h"
#include "objects/backup/HistoryItems.h"
#include "objects/backup/HistoryMedia.h"
#include "objects/backup/Medium.h"
#include "objects/backup/RestartInfo.h"
#include "objects/backup/RestoreItem.h"
#include "objects/backup/RestoreItems.h"
#include "objects/session/Database.h"
#include "objects/session/Version.h"

#include <algorithm>

namespace zemobjects {

namespace {
// Major and minor release fill the two upper bytes, so releases compare as plain numbers.
constexpr qint32 Release74 = 0x07040000;
} // namespace

bool plan::IsGoodSave(const HistoryItem &entry, ZEMBackupTypeConstants type)
{
    return entry.ActionType() == zemBASave && entry.ReturnCode() == 0
           && entry.BackupType() == type;
}

bool plan::IsGoodRestore(const HistoryItem &entry, ZEMBackupTypeConstants type)
{
    return entry.ActionType() == zemBARestore && entry.ReturnCode() == 0
           && entry.BackupType() == type;
}

// An entry stamped exactly at the date counts as after it. Without bUntilDate the date is ignored.
bool plan::AfterUntil(const HistoryItem &entry, bool bUntilDate, const QDateTime &dUntilDate)
{
    return bUntilDate && entry.DBStamp1() >= dUntilDate;
}

// Null for a medium step, a step without an entry, or an entry of another type, so callers can use
// the result as a filter.
std::shared_ptr<HistoryItem> plan::EntryOfType(const RestoreItem &step,
                                               ZEMBackupTypeConstants type)
{
    if (step.ItemType() != zemRITHistory)
        return nullptr;
    std::shared_ptr<HistoryItem> entry = step.HistoryItem();
    return entry && entry->BackupType() == type ? entry : nullptr;
}

RestorePlanner::~RestorePlanner()
{
    CleanUp();
}

// Null once CleanUp has dropped the parent; the callers below then fall back to defaults.
zemobjects::Database *RestorePlanner::Database() const
{
    return m_parent ? m_parent->Database() : nullptr;
}

std::shared_ptr<zemobjects::HistoryItems> RestorePlanner::HistoryItems()
{
    return RestoreHistory()->HistoryItems();
}

std::shared_ptr<History> RestorePlanner::CompDataHistory()
{
    if (!m_compDataHistory) {
        m_compDataHistory = std::make_shared<History>();
        m_compDataHistory->SetParent(this);
    }
    return m_compDataHistory;
}

std::shared_ptr<History> RestorePlanner::RestoreHistory()
{
    if (!m_restoreHistory) {
        m_restoreHistory = std::make_shared<History>();
        m_restoreHistory->SetParent(this);
    }
    return m_restoreHistory;
}

// Created on demand. Reset drops the list, so a pointer taken earlier does not show the steps of
// the next plan.
std::shared_ptr<zemobjects::RestoreItems> RestorePlanner::RestoreItems()
{
    if (!m_items)
        m_items = std::make_shared<zemobjects::RestoreItems>();
    return m_items;
}

std::shared_ptr<RestoreItem> RestorePlanner::ActRestoreItem() const
{
    if (!m_items || m_cursor < 1 || m_cursor > m_items->Count())
        return nullptr;
    return m_items->Item(m_cursor);
}

// Appends to whatever is planned already; call Reset first to begin a new plan.
void RestorePlanner::PrepareForRestoreMedium(const std::shared_ptr<Medium> &oMedium)
{
    m_itemsType = zemRITMedium;
    AddMediumItem(oMedium);
}

void RestorePlanner::AddMedium(const std::shared_ptr<Medium> &oMedium)
{
    AddMediumItem(oMedium);
}

void RestorePlanner::AddMediumItem(const std::shared_ptr<Medium> &medium)
{
    if (!medium)
        return;
    auto step = std::make_shared<RestoreItem>();
    step->SetParent(this);
    step->SetItemType(zemRITMedium);
    step->SetMedium(medium);
    step->SetSelected(true);
    // Links the medium back to its step, so each can be found from the other.
    medium->SetRestoreItem(step);
    RestoreItems()->AddItem(step);
    Count(medium->BackupType(0));
}

void RestorePlanner::Count(ZEMBackupTypeConstants type)
{
    if (type == zemBackupTypeComplete)
        ++m_completeCount;
    else if (type == zemBackupTypeIncremental)
        ++m_incrementalCount;
    else if (type == zemBackupTypeLog)
        ++m_logCount;
}

// True if some history step has more than one medium, so that there is a choice to make.
bool RestorePlanner::CheckForSelectMedium() const
{
    if (!m_items)
        return false;
    for (const std::shared_ptr<RestoreItem> &step : *m_items) {
        const std::shared_ptr<HistoryItem> entry = step->HistoryItem();
        if (step->ItemType() == zemRITHistory && entry && entry->HistoryMedia()->Count() > 1)
            return true;
    }
    return false;
}

void RestorePlanner::SetFirstAvailableMedium()
{
    if (!m_items)
        return;
    for (const std::shared_ptr<RestoreItem> &step : *m_items) {
        const std::shared_ptr<HistoryItem> entry = step->HistoryItem();
        if (step->ItemType() != zemRITHistory || !entry)
            continue;
        // Takes the first medium whose first member is available. If there is none, the step keeps
        // its medium index.
        for (const std::shared_ptr<Medium> &medium : *entry->HistoryMedia()) {
            if (medium->ExtIDState(0) == zemExtIDStateAvailable) {
                step->SetMediumIndex(medium->Index());
                break;
            }
        }
    }
}

// Looks behind the cursor without moving it. The result 0 means no further selected step.
qint32 RestorePlanner::NextSelected() const
{
    if (!m_items)
        return 0;
    for (qint32 position = m_cursor + 1; position <= m_items->Count(); ++position) {
        if (m_items->Item(position)->Selected())
            return position;
    }
    return 0;
}

// Leaves the cursor where it is when nothing more is selected, so ActRestoreItem still gives the
// last step.
bool RestorePlanner::SetNextToRestore()
{
    const qint32 next = NextSelected();
    if (next == 0)
        return false;
    m_cursor = next;
    return true;
}

// Numbers the selected steps from 1 without gaps: with positions 1, 3 and 6 selected, position 6
// gets 3. Unselected steps keep their old number.
qint32 RestorePlanner::NumberSelected()
{
    qint32 count = 0;
    for (const std::shared_ptr<RestoreItem> &step : *RestoreItems()) {
        if (step->Selected())
            step->SetSelectedIndex(++count);
    }
    return count;
}

// Empties the plan but keeps the histories, from which the next plan is built, and the items type.
// The steps are cleared before the list is let go, because others may still hold the list or a
// step.
void RestorePlanner::Reset()
{
    if (m_items)
        m_items->ClearItems();
    m_items.reset();
    m_cursor = 0;
    m_completeCount = 0;
    m_incrementalCount = 0;
    m_logCount = 0;
}

// The parent is dropped last, after the histories and steps have been cleaned up, so they can
// still reach it through the planner meanwhile. Repeated calls, such as the one from the
// destructor, find nothing left to do.
void RestorePlanner::CleanUp()
{
    if (m_compDataHistory)
        m_compDataHistory->CleanUp();
    if (m_restoreHistory)
        m_restoreHistory->CleanUp();
    if (m_items)
        m_items->CleanUp();
    m_compDataHistory.reset();
    m_restoreHistory.reset();
    m_items.reset();
    m_cursor = 0;
    m_parent = nullptr;
}

// Without a database the older rules apply.
bool RestorePlanner::From74() const
{
    zemobjects::Database *database = Database();
    return database && database->Version()->Number() >= Release74;
}

qint32 RestorePlanner::FirstLogPage() const
{
    zemobjects::Database *database = Database();
    return database ? database->RestartInfo()->FirstLogPage() : RestartInfo::NoFirstLogPage;
}

qint32 RestorePlanner::UsedLogPage() const
{
    zemobjects::Database *database = Database();
    return database ? database->RestartInfo()->UsedLogPage() : 0;
}

// Besides being a good complete save, the entry must be the very object at its index in the
// current list. An entry left over from before a refresh, or from another history, is refused.
bool RestorePlanner::IsPlannableSave(const std::shared_ptr<HistoryItem> &entry)
{
    if (!entry || !plan::IsGoodSave(*entry, zemBackupTypeComplete))
        return false;
    const std::shared_ptr<zemobjects::HistoryItems> items = HistoryItems();
    const qint32 position = entry->Index();
    return position >= 1 && position <= items->Count() && items->Item(position) == entry;
}

void RestorePlanner::StartHistoryPlan()
{
    Reset();
    m_itemsType = zemRITHistory;
}

std::shared_ptr<RestoreItem> RestorePlanner::AddHistoryItem(
    const std::shared_ptr<HistoryItem> &entry, qint32 pagesSet, bool selected)
{
    for (const std::shared_ptr<Medium> &medium : *entry->HistoryMedia())
        medium->Reset();
    auto step = std::make_shared<RestoreItem>();
    step->SetParent(this);
    step->SetItemType(zemRITHistory);
    step->SetHistoryItem(entry);
    step->SetPagesSet(pagesSet);
    step->SetSelected(selected);
    const ZEMBackupTypeConstants type = entry->BackupType();
    // Incremental steps go behind the last step before the first log step, whatever the order of
    // adding. With DAT2, LOG1, LOG3 planned, PAG4 is inserted after position 1. The other types
    // keep 0 and are appended.
    qint32 after = 0;
    if (type == zemBackupTypeIncremental) {
        for (const std::shared_ptr<RestoreItem> &planned : *RestoreItems()) {
            const std::shared_ptr<HistoryItem> plannedEntry = planned->HistoryItem();
            if (!plannedEntry || plannedEntry->BackupType() == zemBackupTypeLog)
                break;
            after = planned->Index();
        }
    }
    RestoreItems()->AddItem(step, after);
    Count(type);
    return step;
}

// Selects the log steps that reach the page and deselects the rest; other steps are untouched. For
// page 170, a save of pages 50 to 120 is deselected and one of 121 to 180 selected. A step lacking
// either page number is deselected.
void RestorePlanner::SelectLogItems(qint32 page)
{
    for (const std::shared_ptr<RestoreItem> &step : *RestoreItems()) {
        const std::shared_ptr<HistoryItem> entry = plan::EntryOfType(*step, zemBackupTypeLog);
        if (!entry)
            continue;
        const std::optional<qint32> from = entry->FromPageNumber();
        const std::optional<qint32> to = entry->ToPageNumber();
        step->SetSelected(from && to && (*from >= page || *to >= page));
    }
}

// Collects the successful entries from start on, oldest first. Lost history ends the walk, since
// what follows cannot be joined to what came before; failed entries are only skipped. A start
// below 1 counts as 1.
std::vector<std::shared_ptr<HistoryItem>> RestorePlanner::PlanEntries(qint32 start)
{
    const std::shared_ptr<zemobjects::HistoryItems> items = HistoryItems();
    std::vector<std::shared_ptr<HistoryItem>> entries;
    for (qint32 position = std::max(start, 1); position <= items->Count(); ++position) {
        const std::shared_ptr<HistoryItem> entry = items->Item(position);
        if (entry->ActionType() == zemBAHistLost)
            break;
        if (entry->ReturnCode() == 0)
            entries.push_back(entry);
    }
    return entries;
}

// Finds how far back the plan must begin so that its log saves cover logPage. For a save at
// position 2 with page 100, a log save at position 1 ending at 120 moves the start to 1; had it
// ended at 99, the start would stay 2.
qint32 RestorePlanner::SelectedSaveWalkBack(const HistoryItem &selected, qint32 logPage)
{
    const std::shared_ptr<zemobjects::HistoryItems> items = HistoryItems();
    qint32 start = selected.Index();
    for (qint32 position = selected.Index() - 1; position >= 1; --position) {
        const std::shared_ptr<HistoryItem> entry = items->Item(position);
        if (entry->ActionType() == zemBAHistLost)
            break;
        if (entry->ActionType() != zemBASave || entry->ReturnCode() != 0)
            continue;
        // An older complete or incremental save ends the walk. Only the unbroken run of log saves
        // before the selected save counts, with failed entries and other actions passed over.
        if (entry->BackupType() != zemBackupTypeLog)
            break;
        // A log save without an end page cannot be judged: it neither moves the start nor ends the
        // walk.
        const std::optional<qint32> to = entry->ToPageNumber();
        if (!to)
            continue;
        if (*to < logPage)
            break;
        start = position;
    }
    return start;
}

} // namespace zemobjects
