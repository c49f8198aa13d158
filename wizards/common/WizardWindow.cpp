/*
 * Joins a wizard's frame, its numbered pages and the routes between them. A button press arrives
 * from the frame; the handler lets the current page answer, follows the route for that page and
 * reports back through Cancel. Load has to come first, as it initialises and registers the pages
 * and takes the first route. A running task locks the navigation and turns closing into a request
 * to cancel. The flags for loaded and unloaded make sure that the clean-up runs once, whether the
 * window is closed or unloaded by its owner.
 */
#include "wizards/common/WizardWindow.h"

#include "controls/pagehost/Framework.h"
#include "controls/pagehost/PageHostConstants.h"
#include "objects/session/Database.h"
#include "platform/win/Win.h"
#include "wizards/common/WizardPage.h"
#include "wizards/common/WizardTask.h"
#include "wizards/common/modWizardFrame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPushButton>

namespace zemwizcommon {

namespace {
constexpr int ControlBit = 2;
constexpr int KeyD = 68;
constexpr int ArrowHourglass = 13;
// The frame's choice of a default button, in its order.
constexpr int ButtonOrder[] = {zempagehost::wbtNext,   zempagehost::wbtUser,
                               zempagehost::wbtUser2,  zempagehost::wbtFinish,
                               zempagehost::wbtClose,  zempagehost::wbtBack};
} // namespace

// Slot 0 stays empty so that page numbers index the vector directly: a pageCount of 5 gives six
// slots, with pages 1 to 5.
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
    // Most handlers answer through a bool reference, so they must finish before the signal
    // returns; a queued call would answer too late.
    connect(m_frame, &Framework::ShowPageBefore, this, &WizardWindow::Frame_ShowPageBefore,
            Qt::DirectConnection);
    connect(m_frame, &Framework::ShowPage_, this, &WizardWindow::Frame_ShowPage,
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
    connect(qApp, &QApplication::focusChanged, this, &WizardWindow::OnFocusChanged);
    qApp->installEventFilter(this);
}

WizardWindow::~WizardWindow()
{
    // Qt would drop both only in the base destructors, when a focus change or event could still
    // reach a window whose own members are gone.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    qApp->removeEventFilter(this);
    // The derived window is gone here: whoever destroys a loaded window calls Unload first.
    if (m_loaded && !m_unloaded) {
        m_unloaded = true;
        m_frame->CleanUp();
    }
}

// Unloads without asking: neither RefuseClose nor QueryUnload has a say. A window never loaded, or
// already unloaded, is left as it is.
void WizardWindow::Unload()
{
    if (m_loaded && !m_unloaded)
        Form_Unload();
}

// Pages count from 1; 0, a number past the end and an empty slot all give null.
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

// Runs once; m_loaded is set at the start so that a nested call returns at once. Init comes before
// registration and the first route, so a page's ShowPage can rely on it.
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

// In a route, 0 means no action or no page. The action runs first and can stop the rest: with
// action 3 and page 5, page 5 is not shown if RunAction(3) gives false.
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
    // Needs an existing page; Frame_ShowPageBefore has already refused numbers without one.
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
    // The page may refuse to appear, so the colour and PageShown wait for its answer.
    ShowPageOf(Index, Cancel);
    if (Cancel)
        return;
    modWizardFrame::SetPageColour(m_frame, Index);
    PageShown(Index);
}

void WizardWindow::Frame_ShowPage(qint32)
{
    // During a step the window is disabled and cannot take the focus; the request then stays
    // pending until EndStep.
    m_focusPending = true;
    if (isEnabled())
        FocusPage();
}

bool WizardWindow::TakesFocus(const QWidget *control) const
{
    // isVisibleTo tells whether the control would show along with this window, so a target can be
    // chosen before the window itself is visible.
    return control && control->isEnabled() && control->isVisibleTo(this)
           && control->focusPolicy() != Qt::NoFocus;
}

QWidget *WizardWindow::FirstField(QWidget *page) const
{
    // The focus chain is a ring through the whole window: controls outside the page are skipped,
    // and coming back to the page ends the search.
    for (QWidget *control = page->nextInFocusChain(); control && control != page;
         control = control->nextInFocusChain()) {
        if (page->isAncestorOf(control) && TakesFocus(control)
            && (control->focusPolicy() & Qt::TabFocus))
            return control;
    }
    return nullptr;
}

// Prefers the button already marked as default, else the first usable one in ButtonOrder. With
// Next disabled, User and Back enabled and none marked, the result is User.
QWidget *WizardWindow::DefaultButton() const
{
    QPushButton *first = nullptr;
    for (const int button : ButtonOrder) {
        QPushButton *push = m_frame->Button(button);
        if (!TakesFocus(push))
            continue;
        if (push->isDefault())
            return push;
        if (!first)
            first = push;
    }
    return first;
}

// Tries the page's chosen control, then a control of the page that already has the focus, then its
// first field, then a frame button. Asking for the chosen control uses it up, even when it cannot
// take the focus now.
void WizardWindow::FocusPage()
{
    m_focusPending = false;
    WizardPage *page = Page(SelectedPage());
    if (!page)
        return;
    QWidget *target = page->TakeFocusTarget();
    if (!TakesFocus(target)) {
        QWidget *focused = focusWidget();
        target = focused && page->isAncestorOf(focused) && TakesFocus(focused)
                     ? focused
                     : FirstField(page);
    }
    if (!target)
        target = DefaultButton();
    if (target)
        target->setFocus(Qt::OtherFocusReason);
}

QPushButton *WizardWindow::PageButton(QWidget *widget) const
{
    auto *button = qobject_cast<QPushButton *>(widget);
    if (!button || button->window() != this)
        return nullptr;
    // The frame's own buttons are ruled out, so OnFocusChanged leaves their default mark to the
    // frame.
    for (int index = 0; index < 8; ++index) {
        if (m_frame->Button(index) == button)
            return nullptr;
    }
    for (const WizardPage *page : m_pages) {
        if (page && page->isAncestorOf(button))
            return button;
    }
    return nullptr;
}

void WizardWindow::OnFocusChanged(QWidget *old, QWidget *now)
{
    // A page's push button takes Enter while it has the focus, as the frame's own buttons do.
    QPushButton *left = PageButton(old);
    QPushButton *entered = PageButton(now);
    // Between two page buttons the mark just moves. The frame chooses a default again only when no
    // page button was entered and the frame does not report the focus as its own.
    if (left && left != entered) {
        left->setDefault(false);
        if (!entered && !m_frame->HasFocus())
            m_frame->SetDefaultButton();
    }
    if (entered) {
        m_frame->ClearDefaultButton();
        entered->setDefault(true);
    }
}

// Each call needs its EndStep, or the window stays disabled under the hourglass. The focus is read
// first because disabling the window clears it.
void WizardWindow::BeginStep()
{
    m_stepFocus = focusWidget();
    platform::win::SetMousePointer(platform::win::vbHourglass);
    setEnabled(false);
    m_frame->SetEnabled(false);
}

void WizardWindow::EndStep()
{
    // Enabling comes before the focus is placed, since TakesFocus refuses disabled controls. A
    // page shown during the step then gets its own focus; otherwise the earlier control gets it
    // back if it still can.
    m_frame->SetEnabled(true);
    setEnabled(true);
    platform::win::SetMousePointer(platform::win::vbDefault);
    // Disabling the window took the focus from it.
    if (m_focusPending)
        FocusPage();
    else if (!TakesFocus(focusWidget()) && TakesFocus(m_stepFocus))
        m_stepFocus->setFocus(Qt::OtherFocusReason);
    else if (!TakesFocus(focusWidget()))
        FocusPage();
    m_stepFocus = nullptr;
}

// The common path of Next and Back. Cancel starts as true, so a click during a task is refused by
// the early return. If the page sets its cancel, no route is followed: a refusal on page 2 leaves
// page 2 selected and returns true.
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

// Does not go through Step, which would disable the window: a task started by this click needs the
// Cancel button to stay usable.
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

// True means that the window stays. A busy state view refuses without a question; a task is asked
// to cancel, and the window stays whatever the answer, because Run is still on the stack.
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
    // Tells closeEvent that the wizard itself is closing, which skips RefuseClose. QueryUnload can
    // still keep the window, and close() then gives false.
    m_closing = true;
    const bool closed = close();
    m_closing = false;
    return closed;
}

// A call during another run gives false without starting the task. The result otherwise reports
// the run alone, not whether the window closed.
bool WizardWindow::RunTask(WizardTask &task, qint32 runningPage, qint32 resultPage)
{
    if (m_task)
        return false;
    m_frame->ShowPage(runningPage);
    platform::win::SetMousePointer(ArrowHourglass);
    m_task = &task;
    const bool succeeded = task.Run();
    // Cleared before CloseWindow, because closeEvent would otherwise ask to cancel the finished
    // task and keep the window open.
    m_task = nullptr;
    platform::win::SetMousePointer(platform::win::vbDefault);
    // A window that refuses to close goes on to the result page, as a failed run does.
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
    // Set first, so that a close event or an Unload during the clean-up does not start it again.
    // The session is closed before the pages' CleanUp, which therefore cannot count on a
    // connection; the closed callback comes last.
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
    // RefuseClose is asked only about a close that did not come through CloseWindow; QueryUnload
    // has its say in both cases.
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
    // Only the control bit is tested, so a Shift of 3 passes as well as 2. The key still goes on
    // to the frame.
    if ((Shift & ControlBit) && KeyCode == KeyD)
        SwitchConsoleOn();
    m_frame->KeyDown(KeyCode, Shift);
}

bool WizardWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sees the whole application's events, and Route ignores those of other windows.
    // The event stops here only when the handler has set KeyCode to 0.
    if (m_keyRouter.Route(this, watched, event,
                          [this](int &KeyCode, int &Shift) { Form_KeyDown(KeyCode, Shift); }))
        return true;
    return QWidget::eventFilter(watched, event);
}

} // namespace zemwizcommon
