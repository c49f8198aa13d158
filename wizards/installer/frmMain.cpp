/*
 * Drives the installation wizard's window by page number: it routes between pages, forwards clicks
 * to them and decides whether the window may close. Routes come from modRouter, fed with a new
 * snapshot of the engine's state for each event, and RunAction carries out the work tied to a
 * route. A User click on page 6 or 22 starts the run, which shows page 23 and, on success, page
 * 24. Cancelling and closing both depend on whether the engine reports a running installation.
 */
#include "wizards/installer/frmMain.h"

#include "common/clsHourglass.h"
#include "controls/pagehost/Framework.h"
#include "objects/session/Database.h"
#include "objects/session/Server.h"
#include "objects/session/State.h"
#include "platform/win/MsgBox.h"
#include "settings/InstallTemplate.h"
#include "wizards/common/WizardPage.h"
#include "wizards/common/ctlWPGConnect.h"
#include "wizards/common/ctlWPGDBState.h"
#include "wizards/common/clsSettings.h"
#include "wizards/installer/InstallerConnect.h"
#include "wizards/installer/Wizard.h"
#include "wizards/installer/ctlWPGFinished.h"
#include "wizards/installer/ctlWPGMedia.h"
#include "wizards/installer/ctlWPGState.h"

namespace zeminstaller {

namespace {
const QString CreateCaption = QStringLiteral("Create Database Instance");
const QString InitializeCaption = QStringLiteral("Initialize Database Instance");
const QString CloseTitle = QStringLiteral("Zemwork");
const QString RemoveQuestion
    = QStringLiteral("Do you want to exit the Installation Wizard and remove the current "
                     "installation state?\n\nChoose 'No' if you want to keep the current "
                     "installation state.");
const QString ExitQuestion = QStringLiteral("Exit Installation Wizard?");
constexpr int InstallerImage = 2;

// Pages whose document views are bound once after loading and released on unloading.
constexpr qint32 ViewPages[] = {12, 17, 18, 16};
} // namespace

frmMain::frmMain(const zemwizcommon::WizardContext &context, Wizard *wizard,
                 const QString &programFolder, QWidget *parent)
    : WizardWindow(context, CreateCaption, modRouter::PageCount, parent)
    , m_wizard(wizard)
    , m_programFolder(programFolder)
{
    SetLogoImage(InstallerImage);
    frwInstallation = Frame();
    CreatePages();
}

frmMain::~frmMain() = default;

void frmMain::InitPages()
{
    for (const qint32 number : ViewPages)
        Page(number)->Init();
}

void frmMain::CleanUpPages()
{
    for (const qint32 number : ViewPages)
        Page(number)->CleanUp();
    // Page 24 is not in ViewPages, so InitPages leaves it out, but it has to be released here as
    // well.
    Page(24)->CleanUp();
}

// Copies the values the router decides on, so that its functions need no access to the engine. The
// server, the database with its state, and the template must exist by now, as they are used
// without a null check.
modRouter::RouteState frmMain::RouteStateNow() const
{
    modRouter::RouteState state;
    state.installType = m_wizard->InstallType();
    state.configType = m_wizard->ConfigType();
    state.showConnect = m_wizard->ShowConnect();
    state.databaseExists = m_wizard->DatabaseExists();
    state.databaseReinstall = m_wizard->DatabaseReinstall();
    state.installUnattended = m_wizard->InstallUnattended();
    state.serverOS = m_wizard->Server()->OS();
    state.stateValue = m_wizard->Database()->State()->Value();
    const auto tpl = m_wizard->Template();
    state.paramInitMode = tpl->ParamInitMode();
    state.installMode = tpl->InstallMode();
    return state;
}

zemwizcommon::WizardRoute frmMain::RouteOf(zemwizcommon::WizardRouteEvent event, qint32 current)
{
    const modRouter::RouteState state = RouteStateNow();
    const zemwizcommon::clsSettings *settings = Context().settings;
    // Without settings the welcome page counts as wanted.
    const bool welcome = !settings || settings->ShowWelcome();
    // The lambdas capture locals by reference, so they may only be called before RouteOf returns.
    return zemwizcommon::RouteByEvent(
        event, current, [&] { return modRouter::FirstRoute(welcome, state); },
        [&](qint32 from) { return modRouter::NextRoute(from, state); },
        [&](qint32 from) { return modRouter::BackRoute(from, state); });
}

// False means that connecting or rolling back failed. An action without a case here needs no work
// and counts as done.
bool frmMain::RunAction(int action)
{
    switch (action) {
    case modRouter::routeConnectForInitialize:
        return ConnectForInitialize();
    case modRouter::routeDisconnect:
        m_wizard->DisconnectDatabase();
        return true;
    case modRouter::routeRollback:
        return m_wizard->Rollback();
    default:
        return true;
    }
}

bool frmMain::ConnectForInitialize()
{
    // The instance info and the template are updated only after a successful connection, since
    // both depend on the connected instance.
    if (!m_wizard->ConnectDatabase())
        return false;
    RefreshInstanceInfo();
    // The same as after the connect page: the template takes the instance's release and type.
    InstallerConnect(m_wizard).Connected();
    return true;
}

void frmMain::ShowPageOf(qint32 index, bool &Cancel)
{
    // Pages 16 and 19 are shown by the same control, pgcMedia; the flag is true for 16 and false
    // for 19.
    if (index == 16 || index == 19)
        pgcMedia->ShowPage(index == 16, Cancel);
    else
        Page(index)->ShowPage(Cancel);
}

void frmMain::PageShown(qint32 index)
{
    if (m_wizard->Database()->Connected()) {
        frwInstallation->SetInfoVisible(true);
        RefreshInstanceInfo();
    } else {
        frwInstallation->SetInfoVisible(false);
    }
    // Page 8 gets the initialize caption even if the install type is a different one and no
    // reinstall is set.
    const bool initialize = m_wizard->DatabaseReinstall() || index == 8
                            || m_wizard->InstallType() == installTypeInitialize;
    setWindowTitle(initialize ? InitializeCaption : CreateCaption);
}

void frmMain::NextClickOf(qint32 current, bool &Cancel)
{
    // Outside pages 1 to 21 there is no Next handling and Cancel keeps the caller's value.
    if (current >= 1 && current <= 21)
        Page(current)->NextClick(Cancel);
}

void frmMain::BackClickOf(qint32 current, bool &Cancel)
{
    if (current == 5 || current == 16 || current == 17)
        Page(current)->BackClick(Cancel);
}

void frmMain::UserClickOf(qint32 current, bool &Cancel)
{
    switch (current) {
    case 6:
    case 22:
        StartRun(Page(current), Cancel);
        break;
    case 24:
        FinishAndStartRecovery(Cancel);
        break;
    default:
        break;
    }
}

void frmMain::StartRun(zemwizcommon::WizardPage *page, bool &Cancel)
{
    // The page may veto the start through Cancel, in which case neither the page changes nor the
    // run begins. Page 23 must be selected before Run, because CancelRule passes a cancel on to
    // pgcState only while that page is shown. If Run returns false, page 24 is not opened.
    page->UserClick(Cancel);
    if (Cancel)
        return;
    ShowPage(23);
    if (m_wizard->Run())
        ShowPage(24);
}

void frmMain::FinishAndStartRecovery(bool &Cancel)
{
    Page(24)->UserClick(Cancel);
    if (!Cancel)
        close();
}

// During a run the result is true whatever the page answers, as its cancel value is not used.
// Otherwise the result is true only while the state view is not busy.
bool frmMain::CancelRule()
{
    if (m_wizard->InstallRunning()) {
        if (SelectedPage() == 23) {
            bool cancel = false;
            pgcState->CancelClick(cancel);
        }
        return true;
    }
    return !zemwizcommon::StateViewBusy();
}

bool frmMain::RefuseCancel()
{
    if (m_wizard->InstallRunning()) {
        // Called only to pass the request on to the state page; the cancel itself is refused as
        // long as the run lasts.
        CancelRule();
        return true;
    }
    return zemwizcommon::StateViewBusy();
}

bool frmMain::RefuseClose()
{
    // A running installation is not refused here, since CancelRule then returns true; QueryUnload
    // returns false for that case.
    return !CancelRule();
}

bool frmMain::QueryUnload()
{
    if (m_wizard->InstallRunning())
        return false;
    if (!m_wizard->DatabaseInstalled()) {
        using namespace platform::win;
        // The removal question appears only if a database was created, or if parameters were
        // initialized for a reinstall. Initialized parameters without a reinstall lead to the
        // plain exit question. Cancel keeps the window open, Yes rolls back, and No closes but
        // leaves the state as it is.
        if (m_wizard->DatabaseCreated()
            || (m_wizard->DatabaseParamInit() && m_wizard->DatabaseReinstall())) {
            const int answer = MsgBox(RemoveQuestion, vbExclamation | vbYesNoCancel, CloseTitle);
            if (answer == vbCancel)
                return false;
            if (answer == vbYes) {
                zemcommon::Hourglass().Show();
                // Disabled during the rollback so that the user cannot operate the pages
                // meanwhile.
                setEnabled(false);
                m_wizard->Rollback();
                setEnabled(true);
                zemcommon::Hourglass().Hide();
            }
        } else if (MsgBox(ExitQuestion, vbExclamation | vbYesNo, CloseTitle) == vbNo) {
            return false;
        }
    }
    // Reached on every path that lets the window close, including a finished installation, which
    // asks nothing.
    if (m_wizard->DatabaseConnected())
        m_wizard->DisconnectDatabase();
    return true;
}

void frmMain::SwitchConsoleOn()
{
    m_wizard->SetConsole(true);
    m_wizard->Server()->SetConsole(true);
    m_wizard->Database()->SetConsole(true);
}

} // namespace zeminstaller
