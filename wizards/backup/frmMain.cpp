/*
 * Drives the backup wizard's window: it turns button events into page changes and runs the save
 * itself. For routing, the current data and database state are copied into a RouteState, modRouter
 * picks a route from it, and RunAction carries out the route's side effect. Next first lets the
 * page store its input, because routing reads what the page stored. The User button runs a save
 * step behind the progress page, and Cancel asks the current page before anything is left.
 */
#include "wizards/backup/frmMain.h"

#include "controls/pagehost/Framework.h"
#include "objects/backup/AutoLog.h"
#include "objects/backup/Backup.h"
#include "objects/backup/BackupResult.h"
#include "objects/backup/Media.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "objects/session/State.h"
#include "views/core/modZEMError.h"
#include "wizards/backup/WizardData.h"
#include "wizards/backup/ctlWPGBackupNotice.h"
#include "wizards/backup/ctlWPGBackupReplace.h"
#include "wizards/backup/ctlWPGBackupState.h"
#include "wizards/common/DatabaseConnect.h"
#include "wizards/common/WizardPage.h"
#include "wizards/common/clsSettings.h"
#include "wizards/common/ctlWPGDBState.h"

namespace zembackup {

namespace {
const QString Caption = QStringLiteral("Backup Database Instance");
const QString ErrorTitle = QStringLiteral("Error");
constexpr int BackupWizardImage = 3;
constexpr qint32 ProgressPage = 8;
constexpr qint32 ResultPage = 9;
constexpr qint32 ReplacePage = 10;
constexpr qint32 ErrorPage = 11;
constexpr qint32 CanceledPage = 12;
} // namespace

frmMain::frmMain(const zemwizcommon::WizardContext &context, WizardData *data, QWidget *parent)
    : WizardWindow(context, Caption, modRouter::PageCount, parent)
    , m_data(data)
{
    SetLogoImage(BackupWizardImage);
    frwBackup = Frame();
    frwBackup->SetInfoVisible(true);
    CreatePages();
}

frmMain::~frmMain() = default;

modRouter::RouteState frmMain::RouteStateNow()
{
    const auto database = m_data->Database();
    const zemwizcommon::clsSettings *settings = Context().settings;
    modRouter::RouteState state;
    // Without settings the welcome page is shown.
    state.showWelcome = !settings || settings->ShowWelcome();
    state.showConnect = m_data->ShowConnect;
    state.showDBState = m_data->ShowDBState;
    state.stateValue = database->State()->Value();
    state.backupForPage = m_data->BackupForPage;
    state.autoLog = m_data->AutoLog;
    state.autoLogState = database->AutoLog()->State();
    state.backupCommand = m_data->BackupCommand;
    return state;
}

zemwizcommon::WizardRoute frmMain::RouteOf(zemwizcommon::WizardRouteEvent event, qint32 current)
{
    const modRouter::RouteState state = RouteStateNow();
    // The lambdas refer to the local snapshot, so they may be called only during this call.
    return zemwizcommon::RouteByEvent(
        event, current, [&] { return modRouter::FirstRoute(state); },
        [&](qint32 from) { return modRouter::NextRoute(from, state); },
        [&](qint32 from) { return modRouter::BackRoute(from, state); });
}

bool frmMain::RunAction(int action)
{
    switch (action) {
    case modRouter::routeOpenSession:
        // OpenSessionAndGo changes the page itself, on success and on failure, hence the false: no
        // further page change is due for this route.
        OpenSessionAndGo();
        return false;
    case modRouter::routeMarkDBState:
        m_data->ShowDBState = true;
        break;
    case modRouter::routeAutoLogMedium:
        m_data->Medium = m_data->Database()->Backup()->Media()->ItemAutoLog();
        break;
    case modRouter::routeCloseSession:
        // Closing is skipped when no session is open, but the instance information is refreshed
        // either way.
        if (m_data->Database()->Connected())
            m_data->Database()->CloseSession();
        RefreshInstanceInfo();
        break;
    case modRouter::routeReset:
        m_data->Reset();
        break;
    default:
        break;
    }
    return true;
}

void frmMain::OpenSessionAndGo()
{
    if (!zemwizcommon::OpenSessionOrReport(*m_data->Database())) {
        // A failed logon makes the connect page part of the route from now on, even if it was
        // skipped at the start.
        m_data->ShowConnect = true;
        ShowPage(2);
        return;
    }
    RefreshInstanceInfo();
    // The route state is read only now, since the instance state and the log state come from the
    // database just opened.
    Go(zemwizcommon::ToWizardRoute(modRouter::AfterSession(RouteStateNow())));
}

void frmMain::NextClickOf(qint32 current, bool &Cancel)
{
    // The page's own handler comes first: on page 4 it writes the AutoLog and BackupForPage values
    // tested below.
    if (current >= 1 && current <= 6)
        Page(current)->NextClick(Cancel);
    if (Cancel)
        return;
    if (current == 2)
        RefreshInstanceInfo();
    const auto autoLog = m_data->Database()->AutoLog();
    // The log state is fetched once, while still unknown. A failed refresh is reported but does
    // not set Cancel, so Next goes on.
    if (current == 4 && m_data->AutoLog && !m_data->BackupForPage
        && autoLog->State() == zemobjects::zemAutoLogUnknown && !autoLog->Refresh())
        zemviews::modZEMError::ShowLastError(m_data->Database()->LastError().get(), ErrorTitle);
}

void frmMain::BackClickOf(qint32 current, bool &Cancel)
{
    if (current == 2)
        Page(2)->BackClick(Cancel);
}

void frmMain::RunSaveStep(qint32 from)
{
    // The progress page must be up before the save starts. If the page refuses its step, the user
    // returns to where the step began.
    ShowPage(ProgressPage);
    bool cancel = false;
    Page(from)->UserClick(cancel);
    if (cancel) {
        ShowPage(from);
        return;
    }
    const auto database = m_data->Database();
    const bool canceled = database->LastError()->Canceled();
    const qint32 next = modRouter::ResultPage(database->Backup()->BackupResult()->ResultType(),
                                              canceled);
    // The save the user stopped still waits on the server; it ends here, as Cancel on the
    // replace page ends it.
    if (next == CanceledPage && canceled)
        database->Backup()->SaveCancel();
    // The progress page learns whether the step ended in success before another page replaces it.
    pgcBackupState->SaveStepEnded(next == ResultPage);
    ShowPage(next);
}

void frmMain::UserClickOf(qint32 current, bool &Cancel)
{
    Cancel = false;
    switch (current) {
    case 7:
    case ReplacePage:
        RunSaveStep(current);
        break;
    case 13: {
        bool cancel = false;
        Page(13)->UserClick(cancel);
        // A refused step stays on page 13; otherwise the result page follows.
        ShowPage(cancel ? 13 : 9);
        break;
    }
    default:
        break;
    }
}

bool frmMain::CancelDecision()
{
    bool cancel = false;
    // Kept from before the handlers run, so the test below refers to the page on which Cancel was
    // pressed.
    const qint32 page = SelectedPage();
    switch (page) {
    case ProgressPage:
        pgcBackupState->CancelClick(cancel);
        break;
    case ReplacePage:
        pgcBackupReplace->CancelClick(cancel);
        break;
    case ErrorPage:
        pgcBackupError->CancelClick(cancel);
        break;
    default:
        cancel = zemwizcommon::StateViewBusy();
        break;
    }
    if (cancel)
        return true;
    // An accepted Cancel here also changes the page, so this is more than a query and should run
    // once per click.
    if (page == ReplacePage || page == ErrorPage)
        ShowPage(CanceledPage);
    return false;
}

bool frmMain::RefuseCancel()
{
    // On the replace and error pages Cancel leads to the canceled page, not out.
    const qint32 page = SelectedPage();
    // The page is read before CancelDecision, which may already have moved to the canceled page.
    // An accepted Cancel on page 10 shows page 12 and still returns true, which keeps the window
    // open.
    return CancelDecision() || page == ReplacePage || page == ErrorPage;
}

// Closing the window on page 10 or 11 goes through once the page accepts, unlike Cancel.
bool frmMain::RefuseClose()
{
    return CancelDecision();
}

void frmMain::UnloadSession()
{
    const auto database = m_data->Database();
    if (database->Connected()) {
        // The backup is reset and cleaned up while the session is still open; closing comes last.
        database->Backup()->BackupReset();
        database->Backup()->CleanUp();
        database->CloseSession();
    }
}

} // namespace zembackup
