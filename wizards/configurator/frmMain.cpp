#include "wizards/configurator/frmMain.h"

#include "controls/pagehost/Framework.h"
#include "objects/session/Database.h"
#include "objects/session/State.h"
#include "objects/session/Version.h"
#include "wizards/common/DatabaseConnect.h"
#include "wizards/common/clsSettings.h"
#include "wizards/common/ctlWPGConnect.h"
#include "wizards/common/ctlWPGDBState.h"
#include "wizards/common/ctlWPGType.h"
#include "wizards/configurator/ConfigDBState.h"
#include "wizards/configurator/WizardData.h"
#include "wizards/configurator/pages/ctlWPGFinish.h"
#include "wizards/configurator/pages/ctlWPGLogSettings.h"
#include "wizards/configurator/pages/ctlWPGSQLUser.h"
#include "wizards/configurator/pages/ctlWPGStart.h"
#include "wizards/configurator/tasks/HotStandbyTask.h"
#include "wizards/configurator/tasks/LogSettings.h"

#include <QKeyEvent>
#include <QRadioButton>

namespace zemconfigurator {

namespace {

const QString Caption = QStringLiteral("Configuration Wizard");
constexpr int WizardLogo = 5;

} // namespace

frmMain::frmMain(const zemwizcommon::WizardContext &context, WizardData *data, QWidget *parent)
    : WizardWindow(context, Caption, modRouter::PageCount, parent), m_data(data)
{
    Frame()->SetInfoVisible(true);
    CreatePages();
}

frmMain::~frmMain()
{
    // The task outlives the window: it lets go of the running page.
    m_data->HotStandby()->SetRunningText({});
    Unload();
}

int frmMain::LogoImage() const
{
    return WizardLogo;
}

std::shared_ptr<zemobjects::Database> frmMain::Database() const
{
    return m_data->Database();
}

modRouter::RouteState frmMain::RouteStateNow(qint32 pageTarget) const
{
    modRouter::RouteState state = TaskRouteState(*m_data);
    state.showWelcome = !Context().settings || Context().settings->ShowWelcome();
    state.showConnect = m_data->ShowConnect;
    state.showConfigType = m_data->ShowConfigType;
    state.pageTarget = pageTarget;
    return state;
}

zemwizcommon::WizardRoute frmMain::Take(const modRouter::Route &route)
{
    if (route.action == modRouter::routeStateTarget)
        StateTargetPage = route.stateTarget;
    return {route.page, int(route.action)};
}

zemwizcommon::WizardRoute frmMain::FirstRoute()
{
    return Take(modRouter::FirstRoute(RouteStateNow()));
}

zemwizcommon::WizardRoute frmMain::NextRoute(qint32 current)
{
    qint32 target = 0;
    if (current == modRouter::pgDBState)
        target = pgcDBState->NextPage();
    if (current == modRouter::pgConnect)
        setWindowTitle(m_data->Database()->Name2() + QStringLiteral(" - ") + Caption);
    return Take(modRouter::NextRoute(current, RouteStateNow(target)));
}

zemwizcommon::WizardRoute frmMain::BackRoute(qint32 current)
{
    qint32 target = 0;
    if (current == modRouter::pgDBState)
        target = pgcDBState->PreviousPage();
    else if (current == modRouter::pgStart)
        target = pgcStart->PreviousPage();
    return Take(modRouter::BackRoute(current, RouteStateNow(target)));
}

bool frmMain::RunAction(int action)
{
    const auto database = m_data->Database();
    switch (action) {
    case modRouter::routeOpenSession:
        if (!zemwizcommon::OpenSessionOrReport(*database)) {
            m_data->ShowConnect = true;
            ShowPage(modRouter::pgConnect);
            return false;
        }
        RefreshInstanceInfo();
        Go(Take(modRouter::AfterSession(RouteStateNow())));
        return false;
    case modRouter::routeCloseSession:
        if (database->Connected())
            database->CloseSession();
        RefreshInstanceInfo();
        return true;
    default:
        return true;
    }
}

void frmMain::ShowPageOf(qint32 index, bool &Cancel)
{
    const qint32 shown = SelectedPage();
    if (index == modRouter::pgDBState)
        pgcDBState->SetEnteredFrom(shown, StateTargetPage);
    else if (index == modRouter::pgStart)
        pgcStart->SetPreviousPage(shown);
    WizardWindow::ShowPageOf(index, Cancel);
    if (Cancel || index != modRouter::pgType)
        return;
    // The option of the wizard's task is the selected one, as though the user chose it (the
    // window is disabled during a step, so the option cannot be clicked).
    for (int position = 0; position < int(std::size(modRouter::TypePageOrder)); ++position) {
        const CGWConfigTypeConstants type = modRouter::TypePageOrder[position];
        QRadioButton *option = pgcType->optType[size_t(position)];
        if (type == m_data->ConfigType && modRouter::TaskAvailable(type)) {
            option->setChecked(true);
            emit option->clicked(true);
        }
    }
}

void frmMain::NextClickOf(qint32 current, bool &Cancel)
{
    WizardWindow::NextClickOf(current, Cancel);
    // The connect page has opened a session or not: the instance line shows which.
    if (current == modRouter::pgConnect)
        RefreshInstanceInfo();
}

void frmMain::BackClickOf(qint32 current, bool &Cancel)
{
    WizardWindow::BackClickOf(current, Cancel);
    if (current == modRouter::pgConnect)
        RefreshInstanceInfo();
}

void frmMain::UserClickOf(qint32 page, bool &Cancel)
{
    Cancel = false;
    if (page == modRouter::pgState || page == modRouter::pgFinish)
        return;
    if (m_data->Question())
        RunTask(*m_data, modRouter::pgState, modRouter::pgFinish);
}

bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
    // Escape in the users list goes up from an open group or ends the edit of a name; it
    // must not reach the frame, which would close the wizard.
    if (event->type() == QEvent::KeyPress && SelectedPage() == modRouter::pgSQLUser
        && pgcSQLUser->TakesKey(watched, static_cast<QKeyEvent *>(event)->key()))
        return false;
    return WizardWindow::eventFilter(watched, event);
}

void frmMain::CloseClickOf(qint32 page, bool &Cancel)
{
    Cancel = false;
    // The users page lets go of its SQL session; it never refuses.
    if (page == modRouter::pgSQLUser)
        pgcSQLUser->CloseClick(Cancel);
}

} // namespace zemconfigurator
