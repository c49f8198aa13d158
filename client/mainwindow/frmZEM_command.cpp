// The dispatcher of the main window, the busy bracket, the enabling pass and the closing.

#include "client/mainwindow/frmZEM.h"

#include "client/app/Application.h"
#include "common/clsHourglass.h"
#include "common/modListViewUtil.h"
#include "common/modMsgBox.h"
#include "client/mainwindow/modCmdInit.h"
#include "client/mainwindow/modCmdSet.h"
#include "commands/CommandItem.h"
#include "commands/CommandList.h"
#include "commands/MenuBar.h"
#include "commands/OutMenu.h"
#include "commands/Popup.h"
#include "commands/ToolBar.h"
#include "controls/panes/SplitterBox.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "objects/session/State.h"
#include "objects/session/Version.h"
#include "pages/Browser.h"
#include "platform/codec/PasswordCodec.h"
#include "platform/controls/ListView.h"
#include "platform/win/Win.h"
#include "platform/win/MsgBox.h"
#include "settings/Configuration.h"
#include "settings/Database.h"
#include "settings/Databases.h"
#include "settings/Document.h"
#include "settings/Server.h"
#include "settings/Servers.h"
#include "views/core/ZEMDocView.h"
#include "views/core/modZEMError.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QSessionManager>

namespace zemclient {

namespace {


// Keys whose action runs without the busy bracket.
bool IsDirect(qint32 key)
{
    // Command looks here first. Keys not listed go through the busy branch and RunAction, so a key
    // that gets its own case in the direct switch of Command must stand here too, or that case is
    // not reached.
    switch (key) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 9: case 10: case 11:
    case 22: case 23: case 24: case 25: case 26: case 27: case 28: case 30: case 31: case 35:
    case 36: case 37: case 57: case 58: case 63: case 67: case 68: case 69: case 70: case 77:
    case 78: case 79: case 80: case 81: case 82: case 83: case 84: case 85: case 86: case 91:
    case 93: case 94: case 95: case 96:
        return true;
    default:
        return false;
    }
}

// Pairs a command key with the number of the page or view it opens.
struct Target
{
    qint32 key;
    qint32 number;
};

// No key stands in both tables, and none of them is in IsDirect, so these keys reach RunAction
// through the busy branch. Key 34, for example, opens page 2.
constexpr Target PageOfKey[] = {{34, 2},  {39, 3},  {40, 7},  {41, 10}, {42, 9}, {43, 11},
                                {44, 12}, {45, 15}, {46, 16}, {47, 5},  {48, 13}};
constexpr Target ViewOfKey[] = {{51, 8},  {52, 10}, {54, 9},  {55, 7},  {59, 5},
                                {60, 4},  {61, 3},  {64, 2},  {65, 12}, {66, 11},
                                {71, 14}, {72, 13}, {75, 6},  {76, 15}};

} // namespace

// Runs one command by its key. Unknown, disabled and submenu items are dropped, Stop and Exit are
// handled at once, and the rest run with m_busy set, either directly or inside the busy bracket.
// UpdateCommands enables the commands again at the end.
void frmZEM::Command(qint32 lCommand)
{
    if (m_cleanedUp)
        return;
    // Emitted before the item is looked up, so listeners also hear of keys that are then dropped
    // as disabled or unknown.
    emit CommandRequested(lCommand);
    const WaitScope waiting(*this);
    zemcommands::CommandItems *items = m_cmlMain->CommandItems();
    std::shared_ptr<zemcommands::CommandItem> item;
    for (const auto &candidate : *items)
        if (candidate->Key() == lCommand)
            item = candidate;
    if (!item || item->ItemType() == zemcommands::cmdTypeSubCommand || !item->Enabled())
        return;
    // Stop has to work while another command waits for its reply. It leaves before m_busy is
    // touched, so the waiting command keeps its own busy state.
    if (lCommand == modCmdInit::KeyStop) {
        DatabaseCancel();
        return;
    }
    // Exit goes through closeEvent like the other ways of closing, so the save question and the
    // cleanup stand in one place.
    if (lCommand == modCmdInit::KeyExit) {
        close();
        return;
    }
    m_busy = true;
    if (IsDirect(lCommand)) {
        switch (lCommand) {
        case 7:
        case 8:
            break;
        case 9:
            CommandDelete();
            break;
        case 11:
            CommandProperties();
            break;
        case 22: case 23: case 24: case 25:
            ListSetView(lCommand);
            break;
        case 26:
            ViewTreeToggle();
            break;
        case 27:
            ViewMenuToggle();
            break;
        case 96:
            m_application.ShowAbout();
            break;
        default:
            if (!RunTreeCommand(lCommand))
                RunDirectEntryCommand(lCommand);
            break;
        }
    } else {
        zemcommon::Hourglass().Show();
        CommandsBusy();
        // Key 21 refreshes through CommandRefresh, and DatabaseRefresh sets and restores the wait
        // mark itself. A second mark around it is left out here, as it is for key 13.
        const bool marks = lCommand != 13 && lCommand != 21;
        if (marks)
            CurrentSetWait(true);
        std::optional<qint32> page;
        std::optional<qint32> view;
        RunAction(lCommand, page, view);
        // Closed while the command waited for a reply: nothing of the window is left to show.
        if (m_cleanedUp) {
            zemcommon::Hourglass().Hide();
            return;
        }
        // The target is shown after RunAction has returned. RunAction just fills in page or view,
        // and at most one of them is set.
        if (page)
            PageShow(*page);
        if (view)
            ViewShow(*view, true);
        if (marks)
            CurrentSetWait(false);
        zemcommon::Hourglass().Hide();
    }
    if (m_cleanedUp)
        return;
    // The controls are enabled before m_busy falls. A StopScope opened while m_busy is set leaves
    // the enabling to this command.
    UpdateCommands();
    m_busy = false;
}

// Looks the key up in the two tables first. A hit is handed back to Command through page or view,
// and other keys run their action here, with the tree asked before the entry.
void frmZEM::RunAction(qint32 key, std::optional<qint32> &page, std::optional<qint32> &view)
{
    for (const Target &target : PageOfKey)
        if (target.key == key)
            page = target.number;
    for (const Target &target : ViewOfKey)
        if (target.key == key)
            view = target.number;
    if (page || view)
        return;
    switch (key) {
    case 21:
        CommandRefresh();
        break;
    case 99:
    case 100:
        break;
    default:
        if (!RunTreeCommand(key))
            RunEntryCommand(key);
        break;
    }
}

// The tree gets the first chance. RunTreeCommand returns false when it does not handle the key,
// and the command then goes to the entry.
void frmZEM::CommandDelete()
{
    if (!RunTreeCommand(9))
        RunDirectEntryCommand(9);
}

void frmZEM::CommandProperties()
{
    if (!RunTreeCommand(11))
        RunDirectEntryCommand(11);
}

// Focus types 1 and 2 refresh the list, type 3 refreshes the selected instance, and other types do
// nothing.
void frmZEM::CommandRefresh()
{
    switch (m_cmdObject.FocusType()) {
    case 1:
    case 2:
        DBListRefresh();
        break;
    case 3:
        DatabaseRefresh();
        break;
    default:
        break;
    }
}


void frmZEM::MarkViewStyle()
{
    const platform::controls::ListView *shown =
        m_cmdObject.NodeType() == 3 ? m_lvwServers : m_lvwDatabases;
    // Keys 22 to 25 stand for the list styles 0 to 3. With View() at 2, key 24 is checked and the
    // other three are cleared.
    for (qint32 key = 22; key <= 25; ++key)
        m_cmlMain->CommandItems()->Item(key)->SetChecked(key - 22 == shown->View() ? 1 : 0);
}

// Gathers what is known of the selected entry and its session into one set of inputs, from which
// modCmdSet sets the command states. It also undoes CommandsBusy, so each busy stretch has to end
// here unless the window has been cleaned up.
void frmZEM::UpdateCommands()
{
    modCmdSet::CommandInputs in;
    in.focusType = m_cmdObject.FocusType();
    in.nodeType = m_cmdObject.NodeType();
    zemsettings::Database *entry = m_cmdObject.XmlDB();
    in.hasEntry = entry != nullptr;
    in.entrySysDD = entry && entry->SysDDInfo();
    if (auto database = m_cmdObject.LibDB()) {
        in.connected = true;
        auto state = database->State();
        in.state = state ? qint32(state->Value()) : 0;
        in.full = state && state->IsFull();
        in.historyLost = state && state->HistoryLost().toBool();
        in.nodeIndex = database->HSNodeIndex();
        const qint32 nodeType = database->HSNodeType();
        // A member of node type 2 or 3 counts as indirect when its session was not opened directly
        // to it.
        in.indirect = (nodeType == 2 || nodeType == 3) && !database->HSDirect();
        if (auto version = database->Version()) {
            in.version = version->Number();
            in.versionMain = version->NumberMain();
        }
        in.instanceType = qint32(database->InstanceType());
    }
    modCmdSet::UpdateCommands(*m_cmlMain->CommandItems(), in);
    MarkViewStyle();
    m_out->Refresh();
    m_tbrMain->SetEnabled(true);
    m_tbrControlMain->SetEnabled(true);
    m_tbrControlSub->SetEnabled(true);
    m_out->SetEnabled(true);
    m_spbForm->SetEnabled(true);
    m_cmbFolders->setEnabled(true);
    // The controls must be enabled first, because Qt gives no focus to a disabled widget. The
    // remembered widget is then cleared, so that later passes do not pull the focus back.
    if (m_busyFocus) {
        m_busyFocus->setFocus();
        m_busyFocus.clear();
    }
}

void frmZEM::CommandsBusy()
{
    // Read before the controls are disabled, since disabling the focused widget takes its focus
    // away.
    m_busyFocus = QApplication::focusWidget();
    modCmdSet::DisableCommandsBusy(*m_cmlMain->CommandItems());
    m_tbrControlMain->SetEnabled(false);
    m_tbrControlSub->SetEnabled(false);
    m_out->SetEnabled(false);
    m_spbForm->SetEnabled(false);
    m_cmbFolders->setEnabled(false);
}

// Saves without asking, in the default document mode only. The layout is put into the document
// first, so that the file holds it.
void frmZEM::SaveDefaultDocument()
{
    if (m_cleanedUp || m_application.DocMode() != zemguiDocModeDefault)
        return;
    if (auto *document = m_application.Document()) {
        LayoutSave();
        document->Save(document->Filename());
    }
}

// Once the flag is set, closeEvent accepts without a question and without CleanUpAll, so the save
// has to come first.
void frmZEM::SessionEnd()
{
    SaveDefaultDocument();
    m_sessionEnding = true;
}

void frmZEM::closeEvent(QCloseEvent *event)
{
    if (m_sessionEnding || m_cleanedUp) {
        event->accept();
        return;
    }
    // Closing by the window frame follows the menu: while Exit is disabled, the close is refused.
    if (!m_cmlMain->CommandItems()->Item(modCmdInit::KeyExit)->Enabled()) {
        event->ignore();
        return;
    }
    bool cancel = false;
    DocumentQuerySave(cancel);
    if (cancel) {
        event->ignore();
        return;
    }
    CleanUpAll();
    event->accept();
}

// Takes the window apart once. Code that waited for a reply finds m_cleanedUp set when it resumes
// and must leave without touching views or commands.
void frmZEM::CleanUpAll()
{
    if (m_cleanedUp)
        return;
    // Set before anything is released, so that a nested call returns at once and commands coming
    // in during the cleanup are ignored.
    m_cleanedUp = true;
    DatabasesCleanUp();
    m_wbr->CleanUp();
    AnnouncementsStop();
    m_cmdObject.Clear();
    m_cmdObject.SetItem(nullptr);
    m_nodeShown = nullptr;
    // View numbers run from 2 to 16, and a slot whose view was not created is null and skipped.
    for (qint32 id = 2; id <= 16; ++id)
        if (m_views[id])
            m_views[id]->CleanUp();
    ListsUnhook();
    m_mbr->Hide();
    m_mbr->CleanUp();
    m_pop->CleanUp();
    m_tbrMain->CleanUp();
    m_cmlMain->CleanUp();
    m_cmlControl->CleanUp();
    m_cmlControlSub->CleanUp();
    m_spbForm->UnSplit();
}

} // namespace zemclient
