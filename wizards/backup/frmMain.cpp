#include "wizards/backup/frmMain.h"

#include "assets/Resource.h"
#include "controls/pagehost/Framework.h"
#include "controls/pagehost/Pages.h"
#include "objects/backup/AutoLog.h"
#include "objects/backup/Backup.h"
#include "objects/backup/BackupResult.h"
#include "objects/backup/Media.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "objects/session/State.h"
#include "platform/win/Win.h"
#include "views/core/modZEMError.h"
#include "wizards/backup/WizardData.h"
#include "wizards/backup/ctlWPGBackupAutoLog.h"
#include "wizards/backup/ctlWPGBackupMedia.h"
#include "wizards/backup/ctlWPGBackupNotice.h"
#include "wizards/backup/ctlWPGBackupReplace.h"
#include "wizards/backup/ctlWPGBackupState.h"
#include "wizards/common/WizardPage.h"
#include "wizards/common/clsSettings.h"
#include "wizards/common/ctlWPGConnect.h"
#include "wizards/common/ctlWPGDBState.h"
#include "wizards/common/modWizardFrame.h"

#include <QApplication>
#include <QCloseEvent>

namespace zembackup {

namespace {
const QString Caption = QStringLiteral("Backup Database Instance");
const QString ErrorTitle = QStringLiteral("Error");
constexpr int BackupWizardImage = 3;
constexpr int ControlBit = 2;
constexpr int KeyD = 68;
constexpr qint32 ProgressPage = 8;
constexpr qint32 CanceledPage = 12;
} // namespace

frmMain::frmMain(const Context &context, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , m_context(context)
{
    setWindowTitle(Caption);
    frwBackup = zemwizcommon::modWizardFrame::NewFrame(this);
    frwBackup->SetInfoVisible(true);
    CreatePages();

    zemwizcommon::modWizardFrame::ConnectFrame(
        frwBackup, this, &frmMain::frwBackup_ShowPageBefore, &frmMain::frwBackup_NextClickBefore,
        &frmMain::frwBackup_BackClickBefore, &frmMain::frwBackup_UserClickBefore,
        &frmMain::frwBackup_CancelClickBefore, &frmMain::frwBackup_CloseClick);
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
    zemwizcommon::modWizardFrame::SetPictures(frwBackup, m_context.resource, BackupWizardImage);
    m_pages[3]->Init();
    m_pages[6]->Init();
    m_registering = true;
    zemwizcommon::modWizardFrame::AddPages(frwBackup, m_pages.data(), modRouter::PageCount);
    m_registering = false;
    Go(modRouter::FirstRoute(RouteStateNow()));
}

modRouter::RouteState frmMain::RouteStateNow()
{
    WizardData *data = m_context.data;
    const auto database = data->Database();
    modRouter::RouteState state;
    state.showWelcome = !m_context.settings || m_context.settings->ShowWelcome();
    state.showConnect = data->ShowConnect;
    state.showDBState = data->ShowDBState;
    state.stateValue = database->State()->Value();
    state.backupForPage = data->BackupForPage;
    state.autoLog = data->AutoLog;
    state.autoLogState = database->AutoLog()->State();
    state.backupCommand = data->BackupCommand;
    return state;
}

void frmMain::RefreshInstanceInfo()
{
    if (m_context.refreshInstanceInfo)
        m_context.refreshInstanceInfo();
}

void frmMain::Go(const modRouter::Route &route)
{
    WizardData *data = m_context.data;
    switch (route.action) {
    case modRouter::routeShow:
        break;
    case modRouter::routeOpenSession:
        OpenSessionAndGo();
        return;
    case modRouter::routeMarkDBState:
        data->ShowDBState = true;
        break;
    case modRouter::routeAutoLogMedium:
        data->Medium = data->Database()->Backup()->Media()->ItemAutoLog();
        break;
    case modRouter::routeCloseSession:
        if (data->Database()->Connected())
            data->Database()->CloseSession();
        RefreshInstanceInfo();
        break;
    case modRouter::routeReset:
        data->Reset();
        break;
    }
    if (route.page != 0)
        frwBackup->ShowPage(route.page);
}

void frmMain::OpenSessionAndGo()
{
    WizardData *data = m_context.data;
    const auto database = data->Database();
    if (!database->OpenSession(true)) {
        zemviews::modZEMError::ShowLastError(database->LastError().get(), ErrorTitle);
        data->ShowConnect = true;
        frwBackup->ShowPage(2);
        return;
    }
    RefreshInstanceInfo();
    Go(modRouter::AfterSession(RouteStateNow()));
}

void frmMain::frwBackup_ShowPageBefore(qint32 Index, bool &Cancel)
{
    zemwizcommon::WizardPage *page = Page(Index);
    // Registering the first page would show it; the window chooses its first page itself.
    if (!page || m_registering) {
        Cancel = true;
        return;
    }
    page->ShowPage(Cancel);
    if (!Cancel)
        zemwizcommon::modWizardFrame::SetPageColour(frwBackup, Index);
}

void frmMain::BeginStep()
{
    platform::win::SetMousePointer(platform::win::vbHourglass);
    setEnabled(false);
    frwBackup->SetEnabled(false);
}

void frmMain::EndStep()
{
    frwBackup->SetEnabled(true);
    setEnabled(true);
    platform::win::SetMousePointer(platform::win::vbDefault);
}

void frmMain::frwBackup_NextClickBefore(bool &Cancel)
{
    BeginStep();
    const qint32 current = frwBackup->SelectedPage();
    bool cancel = false;
    if (current >= 1 && current <= 6)
        m_pages[current]->NextClick(cancel);
    if (!cancel) {
        if (current == 2)
            RefreshInstanceInfo();
        WizardData *data = m_context.data;
        const auto autoLog = data->Database()->AutoLog();
        if (current == 4 && data->AutoLog && !data->BackupForPage
            && autoLog->State() == zemobjects::zemAutoLogUnknown && !autoLog->Refresh())
            zemviews::modZEMError::ShowLastError(data->Database()->LastError().get(), ErrorTitle);
        Go(modRouter::NextRoute(current, RouteStateNow()));
    }
    EndStep();
    Cancel = cancel;
}

void frmMain::frwBackup_BackClickBefore(bool &Cancel)
{
    BeginStep();
    const qint32 current = frwBackup->SelectedPage();
    bool cancel = false;
    if (current == 2)
        m_pages[2]->BackClick(cancel);
    if (!cancel)
        Go(modRouter::BackRoute(current, RouteStateNow()));
    EndStep();
    Cancel = cancel;
}

void frmMain::RunSaveStep(qint32 from)
{
    frwBackup->ShowPage(ProgressPage);
    bool cancel = false;
    m_pages[from]->UserClick(cancel);
    if (cancel) {
        frwBackup->ShowPage(from);
        return;
    }
    const auto database = m_context.data->Database();
    const bool canceled = database->LastError()->Canceled();
    const qint32 next = modRouter::ResultPage(database->Backup()->BackupResult()->ResultType(),
                                              canceled);
    // The save the user stopped still waits on the server; it ends here, as Cancel on the
    // replace page ends it.
    if (next == CanceledPage && canceled)
        database->Backup()->SaveCancel();
    frwBackup->ShowPage(next);
}

void frmMain::frwBackup_UserClickBefore(bool &Cancel)
{
    Cancel = false;
    switch (frwBackup->SelectedPage()) {
    case 7:
        RunSaveStep(7);
        break;
    case 10:
        RunSaveStep(10);
        break;
    case 13: {
        bool cancel = false;
        m_pages[13]->UserClick(cancel);
        frwBackup->ShowPage(cancel ? 13 : 9);
        break;
    }
    default:
        break;
    }
}

bool frmMain::CancelDecision()
{
    bool cancel = false;
    switch (frwBackup->SelectedPage()) {
    case ProgressPage:
        pgcBackupState->CancelClick(cancel);
        break;
    case 10:
        pgcBackupReplace->CancelClick(cancel);
        break;
    case 11:
        pgcBackupError->CancelClick(cancel);
        break;
    default:
        cancel = zemwizcommon::StateViewBusy();
        break;
    }
    if (cancel)
        return true;
    const qint32 page = frwBackup->SelectedPage();
    if (page == 10 || page == 11)
        frwBackup->ShowPage(CanceledPage);
    return false;
}

void frmMain::frwBackup_CancelClickBefore(bool &Cancel)
{
    Cancel = true;
    const qint32 page = frwBackup->SelectedPage();
    if (CancelDecision() || page == 10 || page == 11)
        return;
    m_closing = true;
    close();
    m_closing = false;
}

void frmMain::frwBackup_CloseClick()
{
    m_closing = true;
    close();
    m_closing = false;
}

void frmMain::Form_Unload()
{
    m_unloaded = true;
    const auto database = m_context.data->Database();
    if (database->Connected()) {
        database->Backup()->BackupReset();
        database->Backup()->CleanUp();
        database->CloseSession();
    }
    m_pages[3]->CleanUp();
    m_pages[6]->CleanUp();
    frwBackup->CleanUp();
    if (m_context.closed)
        m_context.closed();
}

void frmMain::closeEvent(QCloseEvent *event)
{
    if (m_unloaded) {
        event->accept();
        return;
    }
    if (!m_closing && CancelDecision()) {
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
    frwBackup->setGeometry(rect());
}

void frmMain::Form_KeyDown(int &KeyCode, int &Shift)
{
    if ((Shift & ControlBit) && KeyCode == KeyD)
        m_context.data->Database()->SetConsole(true);
    frwBackup->KeyDown(KeyCode, Shift);
}

bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
    if (m_keyRouter.Route(this, watched, event,
                          [this](int &KeyCode, int &Shift) { Form_KeyDown(KeyCode, Shift); }))
        return true;
    return QWidget::eventFilter(watched, event);
}

} // namespace zembackup
