#include "wizards/installer/frmMain.h"

#include "assets/Resource.h"
#include "common/clsHourglass.h"
#include "controls/pagehost/Framework.h"
#include "controls/pagehost/Pages.h"
#include "objects/session/Database.h"
#include "objects/session/Server.h"
#include "objects/session/State.h"
#include "platform/win/MsgBox.h"
#include "platform/win/Win.h"
#include "settings/InstallTemplate.h"
#include "wizards/common/WizardPage.h"
#include "wizards/common/ctlWPGConnect.h"
#include "wizards/common/ctlWPGDBState.h"
#include "wizards/common/clsSettings.h"
#include "wizards/common/modWizardFrame.h"
#include "wizards/installer/InstallerConnect.h"
#include "wizards/installer/Wizard.h"
#include "wizards/installer/ctlWPGFinished.h"
#include "wizards/installer/ctlWPGMedia.h"
#include "wizards/installer/ctlWPGState.h"

#include <QApplication>
#include <QCloseEvent>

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

constexpr int ControlBit = 2;
constexpr int KeyD = 68;

// Pages whose document views are bound once after loading and released on unloading.
constexpr qint32 ViewPages[] = {12, 17, 18, 16};
} // namespace

frmMain::frmMain(const Context &context, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , m_context(context)
{
    setWindowTitle(CreateCaption);
    frwInstallation = zemwizcommon::modWizardFrame::NewFrame(this);
    CreatePages();

    zemwizcommon::modWizardFrame::ConnectFrame(
        frwInstallation, this, &frmMain::frwInstallation_ShowPageBefore,
        &frmMain::frwInstallation_NextClickBefore, &frmMain::frwInstallation_BackClickBefore,
        &frmMain::frwInstallation_UserClickBefore, &frmMain::frwInstallation_CancelClickBefore,
        &frmMain::frwInstallation_CloseClick);
    qApp->installEventFilter(this);
}

frmMain::~frmMain()
{
    qApp->removeEventFilter(this);
    if (m_loaded && !m_unloaded)
        Form_Unload();
}

zemwizcommon::WizardPage *frmMain::Page(qint32 number) const
{
    return number >= 1 && number <= modRouter::PageCount ? m_pages[number] : nullptr;
}

void frmMain::Load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    zemwizcommon::modWizardFrame::SetPictures(frwInstallation, m_context.resource, 2);
    for (const qint32 number : ViewPages)
        m_pages[number]->Init();
    m_registering = true;
    zemwizcommon::modWizardFrame::AddPages(frwInstallation, m_pages.data(), modRouter::PageCount);
    m_registering = false;
    const bool welcome = !m_context.settings || m_context.settings->ShowWelcome();
    Go(modRouter::FirstRoute(welcome, RouteStateNow()));
}

modRouter::RouteState frmMain::RouteStateNow() const
{
    Wizard *wizard = m_context.wizard;
    modRouter::RouteState state;
    state.installType = wizard->InstallType();
    state.configType = wizard->ConfigType();
    state.showConnect = wizard->ShowConnect();
    state.databaseExists = wizard->DatabaseExists();
    state.databaseReinstall = wizard->DatabaseReinstall();
    state.installUnattended = wizard->InstallUnattended();
    state.serverOS = wizard->Server()->OS();
    state.stateValue = wizard->Database()->State()->Value();
    const auto tpl = wizard->Template();
    state.paramInitMode = tpl->ParamInitMode();
    state.installMode = tpl->InstallMode();
    return state;
}

void frmMain::Go(const modRouter::Route &route)
{
    if (route.page == 0)
        return;
    switch (route.action) {
    case modRouter::routeShow:
        break;
    case modRouter::routeConnectForInitialize:
        if (!ConnectForInitialize())
            return;
        break;
    case modRouter::routeDisconnect:
        m_context.wizard->DisconnectDatabase();
        break;
    case modRouter::routeRollback:
        if (!m_context.wizard->Rollback())
            return;
        break;
    }
    frwInstallation->ShowPage(route.page);
}

bool frmMain::ConnectForInitialize()
{
    Wizard *wizard = m_context.wizard;
    if (!wizard->ConnectDatabase())
        return false;
    if (m_context.refreshInstanceInfo)
        m_context.refreshInstanceInfo();
    // The same as after the connect page: the template takes the instance's release and type.
    InstallerConnect(wizard).Connected();
    return true;
}

void frmMain::frwInstallation_ShowPageBefore(qint32 Index, bool &Cancel)
{
    zemwizcommon::WizardPage *page = Page(Index);
    // Registering the first page would show it; the window chooses its first page itself.
    if (!page || m_registering) {
        Cancel = true;
        return;
    }
    if (Index == 16 || Index == 19)
        pgcMedia->ShowPage(Index == 16, Cancel);
    else
        page->ShowPage(Cancel);
    if (Cancel)
        return;
    zemwizcommon::modWizardFrame::SetPageColour(frwInstallation, Index);
    Wizard *wizard = m_context.wizard;
    if (wizard->Database()->Connected()) {
        frwInstallation->SetInfoVisible(true);
        if (m_context.refreshInstanceInfo)
            m_context.refreshInstanceInfo();
    } else {
        frwInstallation->SetInfoVisible(false);
    }
    const bool initialize = wizard->DatabaseReinstall() || Index == 8
                            || wizard->InstallType() == installTypeInitialize;
    setWindowTitle(initialize ? InitializeCaption : CreateCaption);
}

void frmMain::BeginStep()
{
    platform::win::SetMousePointer(platform::win::vbHourglass);
    setEnabled(false);
    frwInstallation->SetEnabled(false);
}

void frmMain::EndStep()
{
    frwInstallation->SetEnabled(true);
    setEnabled(true);
    platform::win::SetMousePointer(platform::win::vbDefault);
}

void frmMain::frwInstallation_NextClickBefore(bool &Cancel)
{
    BeginStep();
    const qint32 current = frwInstallation->SelectedPage();
    bool cancel = false;
    if (current >= 1 && current <= 21)
        m_pages[current]->NextClick(cancel);
    if (!cancel)
        Go(modRouter::NextRoute(current, RouteStateNow()));
    EndStep();
    Cancel = cancel;
}

void frmMain::frwInstallation_BackClickBefore(bool &Cancel)
{
    BeginStep();
    const qint32 current = frwInstallation->SelectedPage();
    bool cancel = false;
    if (current == 5 || current == 16 || current == 17)
        m_pages[current]->BackClick(cancel);
    if (!cancel)
        Go(modRouter::BackRoute(current, RouteStateNow()));
    EndStep();
    Cancel = cancel;
}

void frmMain::frwInstallation_UserClickBefore(bool &Cancel)
{
    switch (frwInstallation->SelectedPage()) {
    case 6:
        StartFromTemplates(Cancel);
        break;
    case 22:
        StartFromSummary(Cancel);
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
    page->UserClick(Cancel);
    if (Cancel)
        return;
    frwInstallation->ShowPage(23);
    if (m_context.wizard->Run())
        frwInstallation->ShowPage(24);
}

void frmMain::StartFromTemplates(bool &Cancel)
{
    StartRun(m_pages[6], Cancel);
}

void frmMain::StartFromSummary(bool &Cancel)
{
    StartRun(m_pages[22], Cancel);
}

void frmMain::FinishAndStartRecovery(bool &Cancel)
{
    m_pages[24]->UserClick(Cancel);
    if (!Cancel)
        close();
}

bool frmMain::CancelRule()
{
    if (m_context.wizard->InstallRunning()) {
        if (frwInstallation->SelectedPage() == 23) {
            bool cancel = false;
            pgcState->CancelClick(cancel);
        }
        return true;
    }
    return !zemwizcommon::StateViewBusy();
}

void frmMain::frwInstallation_CancelClickBefore(bool &Cancel)
{
    if (m_context.wizard->InstallRunning()) {
        CancelRule();
        Cancel = true;
        return;
    }
    if (zemwizcommon::StateViewBusy()) {
        Cancel = true;
        return;
    }
    m_closing = true;
    close();
    m_closing = false;
}

void frmMain::frwInstallation_CloseClick()
{
    close();
}

bool frmMain::Form_QueryUnload()
{
    Wizard *wizard = m_context.wizard;
    // The Cancel button ran its rule already.
    if (!m_closing && !CancelRule())
        return false;
    if (wizard->InstallRunning())
        return false;
    if (!wizard->DatabaseInstalled()) {
        using namespace platform::win;
        if (wizard->DatabaseCreated()
            || (wizard->DatabaseParamInit() && wizard->DatabaseReinstall())) {
            const int answer = MsgBox(RemoveQuestion, vbExclamation | vbYesNoCancel, CloseTitle);
            if (answer == vbCancel)
                return false;
            if (answer == vbYes) {
                zemcommon::Hourglass().Show();
                setEnabled(false);
                wizard->Rollback();
                setEnabled(true);
                zemcommon::Hourglass().Hide();
            }
        } else if (MsgBox(ExitQuestion, vbExclamation | vbYesNo, CloseTitle) == vbNo) {
            return false;
        }
    }
    if (wizard->DatabaseConnected())
        wizard->DisconnectDatabase();
    return true;
}

void frmMain::Form_Unload()
{
    m_unloaded = true;
    for (const qint32 number : ViewPages)
        m_pages[number]->CleanUp();
    m_pages[24]->CleanUp();
    frwInstallation->CleanUp();
    if (m_context.closed)
        m_context.closed();
}

void frmMain::closeEvent(QCloseEvent *event)
{
    if (m_unloaded) {
        event->accept();
        return;
    }
    if (!Form_QueryUnload()) {
        event->ignore();
        return;
    }
    event->accept();
    if (m_loaded)
        Form_Unload();
}

void frmMain::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    frwInstallation->setGeometry(rect());
}

void frmMain::Form_KeyDown(int &KeyCode, int &Shift)
{
    if ((Shift & ControlBit) && KeyCode == KeyD) {
        Wizard *wizard = m_context.wizard;
        wizard->SetConsole(true);
        wizard->Server()->SetConsole(true);
        wizard->Database()->SetConsole(true);
    }
    frwInstallation->KeyDown(KeyCode, Shift);
}

bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
    if (m_keyRouter.Route(this, watched, event,
                          [this](int &KeyCode, int &Shift) { Form_KeyDown(KeyCode, Shift); }))
        return true;
    return QWidget::eventFilter(watched, event);
}

} // namespace zeminstaller
