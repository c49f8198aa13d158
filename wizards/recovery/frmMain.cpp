/*
 * Steers the recovery wizard: it chooses the page each button leads to and deals with a restore
 * that was stopped or still waits on the server. For each route RouteStateNow takes a fresh
 * snapshot of the wizard data and the instance, and modRouter derives a page and an action from
 * it. Restore commands go through UserClickOf, which runs the page's command, lets RestoreDriver
 * turn the answer into a page and ends a restore the user stopped. The flags set in the shared
 * WizardData on the way steer later routes and the Cancel button.
 */
#include "wizards/recovery/frmMain.h"

#include "controls/pagehost/Framework.h"
#include "objects/backup/Backup.h"
#include "objects/backup/Medium.h"
#include "objects/backup/RestoreManager2.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "objects/session/State.h"
#include "platform/ipc/InstanceNotifier.h"
#include "wizards/common/DatabaseConnect.h"
#include "wizards/common/clsSettings.h"
#include "wizards/recovery/RecoveryDBState.h"
#include "wizards/recovery/RecoveryRestoreSteps.h"
#include "wizards/recovery/WizardData.h"
#include "wizards/recovery/ctlWPGRecoveryItems.h"
#include "wizards/recovery/ctlWPGRecoveryState.h"
#include "wizards/recovery/modResource.h"

namespace zemrecovery {

namespace {
constexpr int RecoveryWizardImage = 4;
constexpr qint32 ConnectPage = 2;
// Indexed by RecoveryMode, so the order must follow the mode values: mode 2 gives string 1010.
constexpr int Captions[] = {1000, 1001, 1010};
} // namespace

frmMain::frmMain(const zemwizcommon::WizardContext &context, WizardData *data, QWidget *parent)
    : WizardWindow(context, modResource::LoadResString(1000), modRouter::PageCount, parent)
    , m_data(data)
{
    // The instance line in the footer, as in every wizard.
    Frame()->SetInfoVisible(true);
    CreatePages();
}

// Unload runs while this class is still whole: from the base destructor, virtual calls would no
// longer reach overrides such as UnloadSession, and the members of this class would be gone.
frmMain::~frmMain()
{
    Unload();
}

int frmMain::LogoImage() const
{
    return RecoveryWizardImage;
}

std::shared_ptr<zemobjects::Database> frmMain::Database() const
{
    return m_data->Database();
}

void frmMain::SetCaption()
{
    const int mode = m_data->RecoveryMode;
    // A mode outside the table leaves the title as it is.
    if (mode >= 0 && mode < int(std::size(Captions)))
        setWindowTitle(modResource::LoadResString(Captions[mode]));
}

// Needs a database in the wizard data, connected or not. Without settings the welcome page counts
// as wanted.
modRouter::RouteState frmMain::RouteStateNow()
{
    const auto database = m_data->Database();
    const auto planner = database->Backup()->RestoreManager();
    modRouter::RouteState state;
    state.showWelcome = !Context().settings || Context().settings->ShowWelcome();
    state.showConnect = m_data->ShowConnect;
    state.showDBState = m_data->ShowDBState;
    state.stateValue = database->State()->Value();
    state.mode = m_data->RecoveryMode;
    state.type = m_data->RecoveryType;
    state.incrementalItems = planner->IncrementalItemCount();
    state.selectMedium = m_data->SelectMedium;
    // Without a medium the three medium fields keep the defaults of RouteState.
    if (const auto medium = m_data->Medium) {
        state.mediumChosen = true;
        state.logMedium = medium->BackupType(0) == zemobjects::zemBackupTypeLog;
        state.toolMedium = medium->ToolType(0) != u"NONE";
    }
    state.built = BuiltPages;
    return state;
}

zemwizcommon::WizardRoute frmMain::Of(const modRouter::Route &route)
{
    return {route.page, int(route.action)};
}

zemwizcommon::WizardRoute frmMain::FirstRoute()
{
    // The constructor titled the window with string 1000 whatever the mode; the caption for the
    // mode is set here.
    SetCaption();
    return Of(modRouter::FirstRoute(RouteStateNow()));
}

zemwizcommon::WizardRoute frmMain::NextRoute(qint32 current)
{
    return Of(modRouter::NextRoute(current, RouteStateNow()));
}

zemwizcommon::WizardRoute frmMain::BackRoute(qint32 current)
{
    return Of(modRouter::BackRoute(current, RouteStateNow()));
}

zemwizcommon::WizardRoute frmMain::User2Route(qint32 current)
{
    return {modRouter::User2Route(current), 0};
}

// Returns false where it has already moved to a page itself, as both outcomes of opening a session
// do, and true otherwise.
bool frmMain::RunAction(int action)
{
    switch (action) {
    case modRouter::routeOpenSession: {
        const auto database = m_data->Database();
        if (!zemwizcommon::OpenSessionOrReport(*database)) {
            // From now on the routes see the connect page as wanted, also after the user has
            // connected there.
            m_data->ShowConnect = true;
            ShowPage(ConnectPage);
            return false;
        }
        RefreshInstanceInfo();
        // The route can be chosen only now, because RouteStateNow reads the state of the instance
        // through the open session.
        Go(Of(modRouter::AfterSession(RouteStateNow())));
        return false;
    }
    case modRouter::routeMarkDBState:
        m_data->ShowDBState = true;
        return true;
    case modRouter::routeCloseSession:
        if (m_data->Database()->Connected())
            m_data->Database()->CloseSession();
        RefreshInstanceInfo();
        return true;
    default:
        return true;
    }
}

void frmMain::ShowPageOf(qint32 index, bool &Cancel)
{
    // Only the pages that offer User2 show it.
    Frame()->SetButtonUser2State(0);
    WizardWindow::ShowPageOf(index, Cancel);
}

void frmMain::NextClickOf(qint32 current, bool &Cancel)
{
    WizardWindow::NextClickOf(current, Cancel);
    // The footer is refreshed after the page has handled Next, whether or not the page set Cancel.
    if (current == ConnectPage)
        RefreshInstanceInfo();
}

qint32 frmMain::RunRestoreResult()
{
    RecoveryRestoreSteps steps(*m_data, *pgcRecoveryItems, *pgcRecoveryState,
                               [this] { SetCaption(); });
    return RestoreDriver(steps, *m_data).Run();
}

void frmMain::AfterRestoreCancel()
{
    RefreshInstanceInfo();
    if (Context().notifier)
        Context().notifier->AnnounceRefresh(m_data->Database()->Name());
}

// The footer and the announcement are updated in both outcomes; StoppedStepHeld is true just when
// the server did not end the restore.
qint32 frmMain::EndRestore()
{
    const bool ended = RecoveryPage::EndRestoreOnServer(*m_data);
    m_data->StoppedStepHeld = !ended;
    AfterRestoreCancel();
    // A restore the server did not end is not canceled: the error page offers it again.
    return ended ? modRouter::CanceledPage : modRouter::ErrorPage;
}

void frmMain::UserClickOf(qint32 page, bool &Cancel)
{
    Cancel = false;
    const modRouter::UserStep step = modRouter::UserRoute(page);
    if (!step.handled)
        return;
    if (step.restart)
        m_data->RecoveryCommand = recCmdRestart;
    // A request left from an earlier command would otherwise be taken below for a stop of this
    // one.
    pgcRecoveryState->ClearCancelRequest();
    // The progress page comes up before the command starts; the command itself still belongs to
    // the page that was clicked.
    ShowPage(modRouter::ProgressPage);
    bool cancel = false;
    Page(page)->UserClick(cancel);
    qint32 next = step.pageAfter;
    if (step.runDriver) {
        // The driver is passed over only if the step names a page for a cancel and the command or
        // the medium check was canceled. With a pageOnCancel of 0 the driver runs even then.
        if (step.pageOnCancel != 0 && (cancel || m_data->CheckMediumCancel)) {
            next = step.pageOnCancel;
            // The user stopped the page's own command: it ends on the server and the
            // canceled page follows, so that no restore is left waiting there.
            if (cancel && pgcRecoveryState->CancelRequested()
                && m_data->Database()->LastError()->Canceled()) {
                next = EndRestore();
            }
        } else {
            next = RunRestoreResult();
            // A restore the user stopped still waits on the server; it ends here.
            if (next == modRouter::CanceledPage)
                next = EndRestore();
            // Judged after EndRestore may have replaced the page, so a restore the user stopped is
            // reported as false.
            pgcRecoveryState->RestoreEnded(next == RestoreDriver::ContinuePage
                                           || next == RestoreDriver::ReadyPage);
        }
    }
    // Zero leaves the progress page in place.
    if (next != 0)
        ShowPage(next);
    RefreshInstanceInfo();
}

// True keeps the wizard open, false lets it close.
bool frmMain::RefuseCancel()
{
    const qint32 current = SelectedPage();
    switch (modRouter::CancelRoute(current)) {
    case modRouter::cancelRunning: {
        // The page's answer is not used: while a command runs, the window stays open in any case.
        bool cancel = true;
        Page(current)->CancelClick(cancel);
        return true;
    }
    case modRouter::cancelToCanceledPage: {
        // Here the page can object by setting cancel, and the current page then stays.
        bool cancel = false;
        Page(current)->CancelClick(cancel);
        if (!cancel)
            ShowPage(modRouter::CanceledPage);
        return true;
    }
    default:
        // A restore the user left on the server ends with the wizard; a refused end is shown
        // once and the next Cancel closes.
        if (m_data->RestoreHeldOnServer && !WizardWindow::RefuseCancel()) {
            if (!RecoveryPage::CancelLeftRestore(*m_data)) {
                m_data->RestoreHeldOnServer = false;
                return true;
            }
            AfterRestoreCancel();
            return false;
        }
        return WizardWindow::RefuseCancel();
    }
}

void frmMain::UnloadSession()
{
    const auto database = m_data->Database();
    if (database->Connected()) {
        // The reset and the cleanup come first, while the session is still open.
        database->Backup()->BackupReset();
        database->Backup()->CleanUp();
        database->CloseSession();
    }
}

} // namespace zemrecovery
