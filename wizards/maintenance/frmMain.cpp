/*
 * Drives the wizard: gathers the state that the routing depends on, asks modRouter where to go,
 * and starts the check. RouteOf answers the first, Next and Back events from a snapshot made by
 * RouteStateNow, and RunAction carries out the routes that stand for work on the session or the
 * title. Start arrives in UserClickOf, which lets the options page store its input before the task
 * runs between the progress page and the result page.
 */
#include "wizards/maintenance/frmMain.h"

#include "controls/pagehost/Framework.h"
#include "objects/session/Database.h"
#include "objects/session/State.h"
#include "wizards/common/DatabaseConnect.h"
#include "wizards/common/WizardPage.h"
#include "wizards/common/clsSettings.h"
#include "wizards/common/ctlWPGDBState.h"
#include "wizards/maintenance/CheckData.h"
#include "wizards/maintenance/MaintenanceDBState.h"
#include "wizards/maintenance/WizardData.h"

namespace zemmaintenance {

namespace {
const QString Caption = QStringLiteral("Maintenance Wizard");
const QString CaptionSeparator = QStringLiteral(" - ");
constexpr int MaintenanceWizardImage = 5; // the image set has no picture of its own for it
// These numbers have to agree with the page table and with the pages modRouter returns.
constexpr qint32 ConnectPage = 2;
constexpr qint32 StatePage = 3;
constexpr qint32 ProgressPage = 9;
constexpr qint32 ResultPage = 10;
} // namespace

frmMain::frmMain(const zemwizcommon::WizardContext &context, WizardData *data, QWidget *parent)
    : WizardWindow(context, Caption, modRouter::PageCount, parent)
    , m_data(data)
{
    SetLogoImage(MaintenanceWizardImage);
    frwMaintenance = Frame();
    frwMaintenance->SetInfoVisible(true);
    frwMaintenance->SetButtonHelpState(0);
    frwMaintenance->SetButtonFinishState(0);
    frwMaintenance->SetButtonUserState(0);
    frwMaintenance->SetButtonCloseState(0);
    frwMaintenance->SetButtonUser2State(0);
    CreatePages();
}

frmMain::~frmMain() = default;

modRouter::RouteState frmMain::RouteStateNow()
{
    const zemwizcommon::clsSettings *settings = Context().settings;
    modRouter::RouteState state;
    // A window without settings skips the welcome page.
    state.showWelcome = settings && settings->ShowWelcome();
    state.showConnect = m_data->ShowConnect;
    state.showMaintenanceType = m_data->ShowMaintenanceType;
    state.maintenanceType = m_data->MaintenanceType;
    state.setting = m_data->CheckData()->Setting;
    state.stateValue = m_data->Database()->State()->Value();
    // Reads the state page, so no route may be asked for before CreatePages has made it.
    state.enteredFrom = pgcDBState->PreviousPage();
    return state;
}

zemwizcommon::WizardRoute frmMain::RouteOf(zemwizcommon::WizardRouteEvent event, qint32 current)
{
    // One snapshot serves whichever of the three functions is called. The first event has no page
    // to come from and passes 0.
    const modRouter::RouteState state = RouteStateNow();
    return zemwizcommon::RouteByEvent(
        event, current, [&] { return modRouter::RouteOf(modRouter::eventFirst, 0, state); },
        [&](qint32 from) { return modRouter::RouteOf(modRouter::eventNext, from, state); },
        [&](qint32 from) { return modRouter::RouteOf(modRouter::eventBack, from, state); });
}

// Opening a session is the one action that returns false: OpenSessionAndGo has then already moved
// to a page itself.
bool frmMain::RunAction(int action)
{
    switch (action) {
    case modRouter::routeOpenSession:
        OpenSessionAndGo();
        return false;
    case modRouter::routeInstanceCaption:
        setWindowTitle(m_data->Database()->Name2() + CaptionSeparator + Caption);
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

void frmMain::OpenSessionAndGo()
{
    if (!zemwizcommon::OpenSessionOrReport(*m_data->Database())) {
        // Routing reads this flag through RouteStateNow, so from here on it counts the connect
        // page in.
        m_data->ShowConnect = true;
        ShowPage(ConnectPage);
        return;
    }
    // The route is worked out after the session is open, because RouteStateNow reads the state of
    // the database from it.
    RefreshInstanceInfo();
    Go(zemwizcommon::ToWizardRoute(
        modRouter::RouteOf(modRouter::eventSessionOpened, 0, RouteStateNow())));
}

void frmMain::ShowPageOf(qint32 index, bool &Cancel)
{
    switch (index) {
    case ConnectPage:
        setWindowTitle(Caption);
        break;
    case StatePage:
        // The page still shown is the one the state page is entered from.
        pgcDBState->SetEnteredFrom(SelectedPage(), 0);
        break;
    default:
        break;
    }
    // Comes after the switch, since SelectedPage() must still give the page being left when the
    // state page is prepared.
    WizardWindow::ShowPageOf(index, Cancel);
}

void frmMain::NextClickOf(qint32 current, bool &Cancel)
{
    // For a page above 5 the base class is not called and Cancel stays as it was passed in.
    if (current >= 1 && current <= 5)
        WizardWindow::NextClickOf(current, Cancel);
    // The connect page opened or kept the session, or failed: the line shows which.
    if (current == ConnectPage)
        RefreshInstanceInfo();
}

void frmMain::BackClickOf(qint32 current, bool &Cancel)
{
    if (current == ConnectPage || current == StatePage || current == ResultPage)
        WizardWindow::BackClickOf(current, Cancel);
    if (current == ConnectPage)
        RefreshInstanceInfo();
}

void frmMain::UserClickOf(qint32 current, bool &Cancel)
{
    Cancel = false;
    // Pages 6 to 8 are the options pages that have a Start; a call from page 5 or 9 ends here.
    if (current < 6 || current > 8)
        return;
    // A refusal is kept in a local variable: returning is enough to stay on the page, and the
    // caller's Cancel remains false.
    bool cancel = false;
    Page(current)->UserClick(cancel);
    // Asked after UserClick, so a run begins with the input already stored and just for a
    // maintenance type that has a check behind it.
    if (cancel || !m_data->Question())
        return;
    RunTask(*m_data, ProgressPage, ResultPage);
}

} // namespace zemmaintenance
