// The dispatcher of the main window, the busy bracket, the enabling pass and the closing.

#include "client/mainwindow/frmZEM.h"

#include "client/app/Application.h"
#include "client/common/clsHourglass.h"
#include "client/common/modListViewUtil.h"
#include "client/common/modMsgBox.h"
#include "client/mainwindow/MainWindowSeams.h"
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

const QString SaveNewPrompt = QStringLiteral("Save changes to the new configuration file?");
const QString SaveOwnPrompt = QStringLiteral("Do you want to save the changes to %1?");
const QString SaveTitle = QStringLiteral("Zemwork");
const QString DisconnectPrompt =
    QStringLiteral("Do you want to disconnect from the database instance '%1'?");
const QString DisconnectTitle = QStringLiteral("Disconnect");
const QString ErrorTitle = QStringLiteral("Error");

// Keys whose action runs without the busy bracket.
bool IsDirect(qint32 key)
{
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

struct Target
{
    qint32 key;
    qint32 number;
};

constexpr Target PageOfKey[] = {{34, 2},  {39, 3},  {40, 7},  {41, 10}, {42, 9}, {43, 11},
                                {44, 12}, {45, 15}, {46, 16}, {47, 5},  {48, 13}};
constexpr Target ViewOfKey[] = {{51, 8},  {52, 10}, {54, 9},  {55, 7},  {59, 5},
                                {60, 4},  {61, 3},  {64, 2},  {65, 12}, {66, 11},
                                {71, 14}, {72, 13}, {75, 6},  {76, 15}};

} // namespace

MainWindowSeams &Seams()
{
    static MainWindowSeams seams;
    return seams;
}

void frmZEM::Command(qint32 lCommand)
{
    if (m_cleanedUp)
        return;
    zemcommands::CommandItems *items = m_cmlMain->CommandItems();
    std::shared_ptr<zemcommands::CommandItem> item;
    for (const auto &candidate : *items)
        if (candidate->Key() == lCommand)
            item = candidate;
    if (!item || item->ItemType() == zemcommands::cmdTypeSubCommand || !item->Enabled())
        return;
    if (lCommand == modCmdInit::KeyStop) {
        if (auto database = m_cmdObject.LibDB()) {
            database->Cancel();
            platform::win::DoEvents();
        }
        return;
    }
    if (lCommand == modCmdInit::KeyExit) {
        close();
        return;
    }
    m_busy = true;
    if (IsDirect(lCommand)) {
        bool cancel = false;
        switch (lCommand) {
        case 4:
            DocumentSave(cancel);
            break;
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
            if (RunTreeCommand(lCommand))
                break;
            if (Seams().action)
                Seams().action(*this, lCommand);
            break;
        }
    } else {
        zemcommon::Hourglass().Show();
        CommandsBusy();
        const bool marks = lCommand != 13 && lCommand != 21;
        if (marks)
            CurrentSetWait(true);
        std::optional<qint32> page;
        std::optional<qint32> view;
        RunAction(lCommand, page, view);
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
    UpdateCommands();
    m_busy = false;
}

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
    case 32:
        DatabaseConnectCurrent();
        break;
    case 33:
        DatabaseDisconnectAsk();
        break;
    case 97:
        DatabaseShowState();
        break;
    case 98:
        DatabaseRefreshCurrent();
        break;
    case 99:
    case 100:
        break;
    default:
        if (RunTreeCommand(key))
            break;
        if (Seams().action)
            Seams().action(*this, key);
        break;
    }
}

void frmZEM::CommandDelete()
{
    if (RunTreeCommand(9))
        return;
    if (Seams().action)
        Seams().action(*this, 9);
}

void frmZEM::CommandProperties()
{
    if (RunTreeCommand(11))
        return;
    if (Seams().action)
        Seams().action(*this, 11);
}

void frmZEM::CommandRefresh()
{
    switch (m_cmdObject.FocusType()) {
    case 1:
    case 2:
        DBListRefresh();
        break;
    case 3:
        DatabaseRefreshCurrent();
        break;
    default:
        break;
    }
}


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
        in.indirect = (nodeType == 2 || nodeType == 3) && !database->HSDirect();
        if (auto version = database->Version()) {
            in.version = version->Number();
            in.versionMain = version->NumberMain();
        }
        in.instanceType = qint32(database->InstanceType());
    }
    modCmdSet::UpdateCommands(*m_cmlMain->CommandItems(), in);
    m_out->Refresh();
    m_tbrMain->SetEnabled(true);
    m_tbrControlMain->SetEnabled(true);
    m_tbrControlSub->SetEnabled(true);
    m_out->SetEnabled(true);
    m_spbForm->SetEnabled(true);
    m_cmbFolders->setEnabled(true);
    if (m_busyFocus) {
        m_busyFocus->setFocus();
        m_busyFocus.clear();
    }
}

void frmZEM::CommandsBusy()
{
    m_busyFocus = QApplication::focusWidget();
    modCmdSet::DisableCommandsBusy(*m_cmlMain->CommandItems());
    m_tbrControlMain->SetEnabled(false);
    m_tbrControlSub->SetEnabled(false);
    m_out->SetEnabled(false);
    m_spbForm->SetEnabled(false);
    m_cmbFolders->setEnabled(false);
}

bool frmZEM::DatabaseOpen(zemsettings::Database *oXmlDB)
{
    if (!oXmlDB || m_cmdObject.GetLibDB(oXmlDB))
        return oXmlDB != nullptr;
    zemcommon::Hourglass().Show();
    platform::codec::PasswordCodec codec;
    const QString password = codec.Decode(oXmlDB->Password()).trimmed();
    bool authorizationError = false;
    // The default logons and the connect dialog on a failed logon belong to the connect road.
    const bool connected = m_application.DatabaseConnect(oXmlDB, oXmlDB->Username(), password,
                                                         oXmlDB->Encryption(), authorizationError,
                                                         true, true);
    zemcommon::Hourglass().Hide();
    if (connected) {
        DatabaseSetItem(oXmlDB);
        zemcommon::modListViewUtil::AutoSizeColumns(m_lvwDatabases, true, true, 0);
        ButtonSetDatabase();
    }
    return connected;
}

void frmZEM::DatabaseConnectCurrent()
{
    zemsettings::Database *entry = m_cmdObject.XmlDB();
    if (!entry)
        return;
    modCmdSet::EnableStateCommand(*m_cmlMain->CommandItems(), false);
    if (!m_cmdObject.LibDB() && DatabaseOpen(entry))
        PageShow(2);
    modCmdSet::EnableStateCommand(*m_cmlMain->CommandItems(), true);
}

void frmZEM::DatabaseDisconnectAsk()
{
    zemsettings::Database *entry = m_cmdObject.XmlDB();
    if (!entry || !m_cmdObject.LibDB())
        return;
    const int answer = zemcommon::modMsgBox::MsgBoxBreak(
        DisconnectPrompt.arg(entry->Name()), platform::win::vbYesNo | platform::win::vbQuestion,
        DisconnectTitle);
    if (answer == platform::win::vbYes)
        DatabaseDisconnect();
}

void frmZEM::DatabaseDisconnect()
{
    zemsettings::Database *entry = m_cmdObject.XmlDB();
    if (!entry || !entry->Object())
        return;
    if (m_actView)
        PageShow(1);
    entry->Object()->CleanUp();
    entry->SetObject(nullptr);
    DatabaseSetItem(entry);
    ButtonSetDatabase();
    PageShow(1);
}

void frmZEM::DatabaseShowState()
{
    if (!m_cmdObject.XmlDB())
        return;
    if (!m_cmdObject.LibDB())
        DatabaseConnectCurrent();
    else
        PageShow(2);
}

void frmZEM::DatabaseRefreshCurrent()
{
    auto database = m_cmdObject.LibDB();
    if (!database)
        return;
    if (auto state = database->State(); state && !state->Refresh())
        zemviews::modZEMError::ShowLastError(database->LastError().get(), ErrorTitle);
    DatabaseSetItem(m_cmdObject.XmlDB());
    if (m_actView)
        ViewShow(m_lActView, true);
    else if (m_wbr->ActPage() > 1)
        PageShow(m_wbr->ActPage());
}

bool frmZEM::DocumentSave(bool &bCancel)
{
    bCancel = false;
    auto *document = m_application.Document();
    if (!document)
        return false;
    if (m_application.DocMode() == zemguiDocModeNew) {
        // Save As with its file dialog belongs to the settings-file commands.
        if (Seams().action) {
            Seams().action(*this, 5);
            return true;
        }
        bCancel = true;
        return false;
    }
    LayoutSave();
    return document->Save(document->Filename());
}

bool frmZEM::DocumentSaveAsk(bool &bCancel)
{
    bCancel = false;
    auto *document = m_application.Document();
    if (!document)
        return true;
    const zemclientDocumentMode mode = m_application.DocMode();
    if (mode == zemguiDocModeDefault)
        return DocumentSave(bCancel);
    if (!document->IsDirty())
        return true;
    const QString prompt = mode == zemguiDocModeNew ? SaveNewPrompt
                                                    : SaveOwnPrompt.arg(document->Filename());
    const int answer = zemcommon::modMsgBox::MsgBoxBreak(
        prompt, platform::win::vbYesNoCancel | platform::win::vbExclamation, SaveTitle);
    if (answer == platform::win::vbCancel) {
        bCancel = true;
        return false;
    }
    if (answer == platform::win::vbYes)
        return DocumentSave(bCancel);
    return true;
}

void frmZEM::SessionsCleanUp()
{
    auto servers = m_application.Servers();
    if (!servers)
        return;
    for (qint32 s = 1; s <= servers->Count(); ++s) {
        auto databases = servers->Item(s)->Databases();
        for (qint32 d = 1; databases && d <= databases->Count(); ++d) {
            auto entry = databases->Item(d);
            if (entry && entry->Object())
                entry->Object()->CleanUp();
        }
    }
}

void frmZEM::SaveDefaultDocument()
{
    if (m_cleanedUp || m_application.DocMode() != zemguiDocModeDefault)
        return;
    if (auto *document = m_application.Document()) {
        LayoutSave();
        document->Save(document->Filename());
    }
}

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
    if (!m_cmlMain->CommandItems()->Item(modCmdInit::KeyExit)->Enabled()) {
        event->ignore();
        return;
    }
    bool cancel = false;
    DocumentSaveAsk(cancel);
    if (cancel) {
        event->ignore();
        return;
    }
    CleanUpAll();
    event->accept();
}

void frmZEM::CleanUpAll()
{
    if (m_cleanedUp)
        return;
    m_cleanedUp = true;
    SessionsCleanUp();
    m_wbr->CleanUp();
    AnnouncementsStop();
    m_cmdObject.Clear();
    m_cmdObject.SetItem(nullptr);
    m_nodeShown = nullptr;
    for (qint32 id = 2; id <= 16; ++id)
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
