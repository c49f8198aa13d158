#include "wizards/common/WizardWindow.h"

#include "controls/pagehost/Framework.h"
#include "objects/session/Database.h"
#include "platform/win/Win.h"
#include "wizards/common/WizardPage.h"
#include "wizards/common/WizardTask.h"
#include "wizards/common/modWizardFrame.h"

#include <QApplication>
#include <QCloseEvent>

namespace zemwizcommon {

namespace {
constexpr int ControlBit = 2;
constexpr int KeyD = 68;
constexpr int ArrowHourglass = 13;
} // namespace

WizardWindow::WizardWindow(const WizardContext &context, const QString &caption,
                           qint32 pageCount, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , m_context(context)
    , m_pages(std::size_t(qMax(pageCount, 0)) + 1, nullptr)
{
    setWindowTitle(caption);
    m_frame = modWizardFrame::NewFrame(this);
    using zempagehost::Framework;
    connect(m_frame, &Framework::ShowPageBefore, this, &WizardWindow::Frame_ShowPageBefore,
            Qt::DirectConnection);
    connect(m_frame, &Framework::NextClickBefore, this, &WizardWindow::Frame_NextClickBefore,
            Qt::DirectConnection);
    connect(m_frame, &Framework::BackClickBefore, this, &WizardWindow::Frame_BackClickBefore,
            Qt::DirectConnection);
    connect(m_frame, &Framework::UserClickBefore, this, &WizardWindow::Frame_UserClickBefore,
            Qt::DirectConnection);
    connect(m_frame, &Framework::User2ClickBefore, this, &WizardWindow::Frame_User2ClickBefore,
            Qt::DirectConnection);
    connect(m_frame, &Framework::CancelClickBefore, this,
            &WizardWindow::Frame_CancelClickBefore, Qt::DirectConnection);
    connect(m_frame, &Framework::CloseClickBefore, this, &WizardWindow::Frame_CloseClickBefore,
            Qt::DirectConnection);
    connect(m_frame, &Framework::CloseClick, this, &WizardWindow::Frame_CloseClick,
            Qt::DirectConnection);
    qApp->installEventFilter(this);
}

WizardWindow::~WizardWindow()
{
    qApp->removeEventFilter(this);
    // The derived window is gone here: whoever destroys a loaded window calls Unload first.
    if (m_loaded && !m_unloaded) {
        m_unloaded = true;
        m_frame->CleanUp();
    }
}

void WizardWindow::Unload()
{
    if (m_loaded && !m_unloaded)
        Form_Unload();
}

WizardPage *WizardWindow::Page(qint32 number) const
{
    return number >= 1 && number < qint32(m_pages.size()) ? m_pages[std::size_t(number)]
                                                          : nullptr;
}

void WizardWindow::SetPage(qint32 number, WizardPage *page)
{
    if (number >= 1 && number < qint32(m_pages.size()))
        m_pages[std::size_t(number)] = page;
}

qint32 WizardWindow::SelectedPage() const
{
    return m_frame->SelectedPage();
}

void WizardWindow::Load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    modWizardFrame::SetPictures(m_frame, m_context.resource, LogoImage());
    InitPages();
    m_registering = true;
    modWizardFrame::AddPages(m_frame, m_pages.data(), PageCount());
    m_registering = false;
    Go(FirstRoute());
}

void WizardWindow::InitPages()
{
    for (WizardPage *page : m_pages) {
        if (page)
            page->Init();
    }
}

void WizardWindow::CleanUpPages()
{
    for (WizardPage *page : m_pages) {
        if (page)
            page->CleanUp();
    }
}

void WizardWindow::ShowPage(qint32 page)
{
    m_frame->ShowPage(page);
}

void WizardWindow::Go(const WizardRoute &route)
{
    if (route.action != 0 && !RunAction(route.action))
        return;
    if (route.page != 0)
        m_frame->ShowPage(route.page);
}

void WizardWindow::RefreshInstanceInfo()
{
    if (m_context.refreshInstanceInfo)
        m_context.refreshInstanceInfo();
}

void WizardWindow::ShowPageOf(qint32 index, bool &Cancel)
{
    Page(index)->ShowPage(Cancel);
}

void WizardWindow::NextClickOf(qint32 current, bool &Cancel)
{
    if (WizardPage *page = Page(current))
        page->NextClick(Cancel);
}

void WizardWindow::BackClickOf(qint32 current, bool &Cancel)
{
    if (WizardPage *page = Page(current))
        page->BackClick(Cancel);
}

void WizardWindow::User2ClickOf(qint32 current, bool &Cancel)
{
    if (WizardPage *page = Page(current))
        page->User2Click(Cancel);
}

void WizardWindow::Frame_ShowPageBefore(qint32 Index, bool &Cancel)
{
    // Registering the first page would show it; the window chooses its first page itself.
    if (!Page(Index) || m_registering) {
        Cancel = true;
        return;
    }
    ShowPageOf(Index, Cancel);
    if (Cancel)
        return;
    modWizardFrame::SetPageColour(m_frame, Index);
    PageShown(Index);
}

void WizardWindow::BeginStep()
{
    platform::win::SetMousePointer(platform::win::vbHourglass);
    setEnabled(false);
    m_frame->SetEnabled(false);
}

void WizardWindow::EndStep()
{
    m_frame->SetEnabled(true);
    setEnabled(true);
    platform::win::SetMousePointer(platform::win::vbDefault);
}

void WizardWindow::Step(PageClick pageClick, NextPage route, bool &Cancel)
{
    Cancel = true;
    if (TaskRunning())
        return;
    BeginStep();
    const qint32 current = SelectedPage();
    bool cancel = false;
    (this->*pageClick)(current, cancel);
    if (!cancel)
        Go((this->*route)(current));
    EndStep();
    Cancel = cancel;
}

void WizardWindow::Frame_NextClickBefore(bool &Cancel)
{
    Step(&WizardWindow::NextClickOf, &WizardWindow::NextRoute, Cancel);
}

void WizardWindow::Frame_BackClickBefore(bool &Cancel)
{
    Step(&WizardWindow::BackClickOf, &WizardWindow::BackRoute, Cancel);
}

void WizardWindow::Frame_UserClickBefore(bool &Cancel)
{
    Cancel = true;
    if (TaskRunning())
        return;
    bool cancel = false;
    UserClickOf(SelectedPage(), cancel);
    Cancel = cancel;
}

void WizardWindow::Frame_User2ClickBefore(bool &Cancel)
{
    Cancel = true;
    if (TaskRunning())
        return;
    const qint32 current = SelectedPage();
    bool cancel = false;
    User2ClickOf(current, cancel);
    if (!cancel)
        Go(User2Route(current));
    Cancel = cancel;
}

bool WizardWindow::RefuseCancel()
{
    if (StateViewBusy())
        return true;
    if (m_task) {
        m_task->Cancel();
        return true;
    }
    return false;
}

void WizardWindow::Frame_CancelClickBefore(bool &Cancel)
{
    // The window closes itself when it may; the frame does nothing more.
    Cancel = true;
    if (RefuseCancel())
        return;
    CloseWindow();
}

void WizardWindow::Frame_CloseClickBefore(bool &Cancel)
{
    if (TaskRunning()) {
        Cancel = true;
        return;
    }
    CloseClickOf(SelectedPage(), Cancel);
}

void WizardWindow::Frame_CloseClick()
{
    if (!TaskRunning())
        CloseWindow();
}

bool WizardWindow::CloseWindow()
{
    m_closing = true;
    const bool closed = close();
    m_closing = false;
    return closed;
}

bool WizardWindow::RunTask(WizardTask &task, qint32 runningPage, qint32 resultPage)
{
    if (m_task)
        return false;
    m_frame->ShowPage(runningPage);
    platform::win::SetMousePointer(ArrowHourglass);
    m_task = &task;
    const bool succeeded = task.Run();
    m_task = nullptr;
    platform::win::SetMousePointer(platform::win::vbDefault);
    if (succeeded && task.CloseWizard() && CloseWindow())
        return succeeded;
    m_frame->ShowPage(resultPage);
    return succeeded;
}

std::shared_ptr<zemobjects::Database> WizardWindow::Database() const
{
    return m_context.database ? m_context.database() : nullptr;
}

void WizardWindow::UnloadSession()
{
    const auto database = Database();
    if (database && database->Connected())
        database->CloseSession();
}

void WizardWindow::SwitchConsoleOn()
{
    if (const auto database = Database())
        database->SetConsole(true);
}

void WizardWindow::Form_Unload()
{
    m_unloaded = true;
    UnloadSession();
    CleanUpPages();
    m_frame->CleanUp();
    if (m_context.closed)
        m_context.closed();
}

void WizardWindow::closeEvent(QCloseEvent *event)
{
    if (m_unloaded) {
        event->accept();
        return;
    }
    // While a task runs, closing asks to cancel it and the window stays.
    if (TaskRunning()) {
        m_task->Cancel();
        event->ignore();
        return;
    }
    if ((!m_closing && RefuseClose()) || !QueryUnload()) {
        event->ignore();
        return;
    }
    event->accept();
    if (m_loaded)
        Form_Unload();
}

void WizardWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_frame->setGeometry(rect());
}

void WizardWindow::Form_KeyDown(int &KeyCode, int &Shift)
{
    if ((Shift & ControlBit) && KeyCode == KeyD)
        SwitchConsoleOn();
    m_frame->KeyDown(KeyCode, Shift);
}

bool WizardWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (m_keyRouter.Route(this, watched, event,
                          [this](int &KeyCode, int &Shift) { Form_KeyDown(KeyCode, Shift); }))
        return true;
    return QWidget::eventFilter(watched, event);
}

} // namespace zemwizcommon
