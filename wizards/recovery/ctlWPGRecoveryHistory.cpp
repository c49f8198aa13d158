/*
 * Lists the data backups a restore can start from and turns the chosen entry into a restore plan.
 * The list is set up when the page is shown with InitHistory not set; later visits only restore
 * the selection and the buttons. The preselection and the clicks in the list both end in
 * m_current, which decides whether Next is enabled. Next reads the restore history, finds the same
 * entry there and has the restore manager plan from it. The wizard data carries the choice and the
 * flags that show what is already set up.
 */
#include "wizards/recovery/ctlWPGRecoveryHistory.h"

#include "assets/Resource.h"
#include "commands/CommandList.h"
#include "controls/pagehost/Framework.h"
#include "objects/backup/Backup.h"
#include "objects/backup/History.h"
#include "objects/backup/HistoryItem.h"
#include "objects/backup/HistoryItems.h"
#include "objects/backup/RestartInfo.h"
#include "objects/backup/RestoreManager2.h"
#include "objects/session/Database.h"
#include "views/backup/ZEMDocHistory.h"
#include "wizards/recovery/RecoveryPage_p.h"
#include "wizards/recovery/WizardData.h"
#include "wizards/recovery/modMain.h"
#include "wizards/recovery/modResource.h"

#include <QResizeEvent>

namespace zemrecovery {

namespace {
using namespace zemviews;

// The history columns of the display positions 1 to 8.
constexpr qint32 Columns[] = {2, 7, 13, 12, 14, 15, 10, 11};
} // namespace

ctlWPGRecoveryHistory::ctlWPGRecoveryHistory(zempagehost::Framework *framework, WizardData *data,
                                             zemassets::Resource *resource, QWidget *parent)
    : WizardPage(framework, parent), m_data(data),
      m_commands(std::make_shared<zemcommands::CommandList>())
{
    if (resource)
        m_commands->SetImageList(resource->ImageList16());
    docHistory = new ZEMDocHistory(this);
    connect(docHistory, &ZEMDocHistory::HistoryItemClick, this,
            &ctlWPGRecoveryHistory::ItemClicked);
    connect(docHistory, &ZEMDocHistory::HistoryItemDblClick, this,
            [this](zemobjects::HistoryItem *item) {
                // The item is taken over first, because NextClick cancels while m_current is
                // empty.
                ItemClicked(item);
                Framework()->ClickButton(zempagehost::wbtNext);
            });
}

ctlWPGRecoveryHistory::~ctlWPGRecoveryHistory() = default;

void ctlWPGRecoveryHistory::Init()
{
    docHistory->Init();
}

void ctlWPGRecoveryHistory::InitPage()
{
    // CleanUp takes the command list away again, so it is set here and not once in the
    // constructor.
    if (!docHistory->CommandList())
        docHistory->SetCommandList(m_commands);
    const auto database = m_data->Database();
    const auto restartInfo = database->RestartInfo();
    // False when the mode is remInitialize or the restart information reports an empty log; with
    // no restart information at all, any other mode gives true.
    m_histLost
        = !(m_data->RecoveryMode == remInitialize || (restartInfo && restartInfo->LogEmpty()));
    docHistory->SetActionType(zemBHFilterActionSave);
    docHistory->SetBackupType(zemBHFilterBackupData);
    docHistory->SetReturnCode(zemBHFilterReturnOK);
    docHistory->SetUseUntilDate(m_data->UseUntilDate);
    docHistory->SetUntilDate(m_data->UntilDate);
    docHistory->SetUseHistLost(m_histLost);
    docHistory->ColClear();
    // Display positions count from 1 and the array from 0: position 1 shows history column 2,
    // position 2 column 7, position 8 column 11.
    for (int position = 1; position <= int(std::size(Columns)); ++position) {
        docHistory->SetColOrder(position, Columns[position - 1]);
        docHistory->SetColVisible(position, true);
    }
    docHistory->SetSortOrder(zemBHSortDescending);
    docHistory->SetMode(zemBHModeRestore);
    docHistory->SetDatabase(database);
    docHistory->Show();
    docHistory->FitColumnSize();

    const auto history = database->Backup()->RestoreManager()->CompDataHistory();
    // Without an earlier choice the last save under the same limits as the list is preselected. An
    // earlier choice is looked up again by key and label, because NextClick replaced it with the
    // entry of RestoreHistory, a different collection from this one.
    if (!m_data->HistoryItem)
        m_current = history->LastSaveData(m_histLost, m_data->UseUntilDate, m_data->UntilDate);
    else
        m_current = history->ItemBySysKeyAndLabel(m_data->HistoryItem->SysKey(),
                                                  m_data->HistoryItem->Label());
    m_data->InitHistory = true;
    // With the list set up anew, Next has to plan again even if the same backup is chosen.
    m_data->NextHistory = false;
}

void ctlWPGRecoveryHistory::ShowPage(bool &Cancel)
{
    Cancel = false;
    SetHeader(modResource::LoadResString(2300), modMain::ModeString(*m_data, 2301));
    if (!m_data->InitHistory)
        InitPage();
    if (m_current) {
        // A row the filters left out cannot be preselected; the list keeps its own.
        try {
            docHistory->SetSelectedItem(m_current.get());
        } catch (const std::exception &) {
            m_current = docHistory->SelectedItem();
        }
    }
    SetFocusTarget(docHistory);
    SetFrameworkButtons();
}

void ctlWPGRecoveryHistory::SetFrameworkButtons()
{
    const bool chosen = docHistory->ItemCount() > 0 && m_current;
    SetButtons(Enabled, chosen ? Enabled : Disabled, Hidden, Enabled);
}

void ctlWPGRecoveryHistory::ItemClicked(zemobjects::HistoryItem *item)
{
    m_current = docHistory->SelectedItem();
    // The signal hands over a bare pointer, while m_current must share ownership. Where the list's
    // own selection is not the clicked item, the owning entry is found by key and label.
    if (item && (!m_current || m_current.get() != item))
        m_current = m_data->Database()
                        ->Backup()
                        ->RestoreManager()
                        ->CompDataHistory()
                        ->ItemBySysKeyAndLabel(item->SysKey(), item->Label());
    SetFrameworkButtons();
}

void ctlWPGRecoveryHistory::NextClick(bool &Cancel)
{
    Cancel = false;
    if (!m_current) {
        Cancel = true;
        return;
    }
    // The same backup is already planned, so going back and forth keeps the plan and what the
    // later pages have set up.
    if (m_data->HistoryItem && m_data->HistoryItem->SysKey() == m_current->SysKey()
        && m_data->NextHistory)
        return;
    m_data->HistoryItem = m_current;
    m_data->InitSelect = false;
    m_data->InitExternal = false;
    m_data->InitStart = false;
    if (!RecoveryPage::ReadRestoreHistory(*m_data)) {
        Cancel = true;
        return;
    }
    const auto planner = m_data->Database()->Backup()->RestoreManager();
    // The plan needs the entry of the history just read; m_current comes from the list or from
    // CompDataHistory.
    m_data->HistoryItem
        = planner->RestoreHistory()->ItemBySysKeyAndLabel(m_current->SysKey(), m_current->Label());
    // Reset comes before the new plan, and CheckForSelectMedium after it, since it asks about the
    // plan just prepared.
    planner->Reset();
    planner->PrepareForRestoreSelectedSave(m_data->HistoryItem, true, m_data->UseUntilDate,
                                           m_data->UntilDate);
    m_data->SelectMedium = planner->CheckForSelectMedium();
    m_data->NextHistory = true;
}

void ctlWPGRecoveryHistory::CleanUp()
{
    // The view lets go of the command list before that list is cleaned up.
    docHistory->SetCommandList(nullptr);
    docHistory->CleanUp();
    m_commands->CleanUp();
}

void ctlWPGRecoveryHistory::resizeEvent(QResizeEvent *event)
{
    WizardPage::resizeEvent(event);
    docHistory->setGeometry(0, 0, width(), height());
}

} // namespace zemrecovery
