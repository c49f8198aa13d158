#pragma once

// The window every wizard is: the page frame filling it, the page table, and the handlers of
// every before-event of the frame (ShowPage, Next, Back, User, User2, Cancel, Close), which
// first let the current page act and then ask the wizard's router for the next page. A wizard
// derives its frmMain from it:
//
//   class frmMain final : public zemwizcommon::WizardWindow {
//   public:
//       frmMain(const zemwizcommon::WizardContext &context, WizardData *data)
//           : WizardWindow(context, u"Maintenance Wizard"_s, 10) { ... SetPage(1, welcome); ... }
//   protected:
//       zemwizcommon::WizardRoute RouteOf(zemwizcommon::WizardRouteEvent event,
//                                         qint32 current) override;  // its pure router
//       void UserClickOf(qint32 page, bool &Cancel) override;       // Start: RunTask(...)
//   };
//
// with SetLogoImage in its constructor; the session is the application's (Context().database).
//
// Next and Back disable the window and show the hourglass for their time (the step guards);
// a route's action (RunAction) runs before its page is shown. Cancel and the close box are
// refused while the state view works (StateViewBusy) and, while a task runs (RunTask), ask the
// task to cancel instead of closing; Back, Next, User and Close do nothing until Run returned.
// After every page change the focus goes to the page's chosen control, else its first field,
// else the default button, once the window is enabled again; a step that stays on its page
// gives the focus back where it was. Every key of the window reaches KeyDown once: Ctrl+D switches the session's trace console
// on, then the frame handles Enter, Esc and the Back/Next keys. A push button of a page that
// holds the focus carries the default look instead of the frame's buttons and takes Enter. Unload closes the session
// (UnloadSession), cleans up the pages and the frame, and calls the context's closed last.

#include "wizards/common/WizardKeyRouter.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class QPushButton;

#include <functional>
#include <memory>
#include <vector>

namespace platform::ipc {
class InstanceNotifier;
}
namespace zemassets {
class Resource;
}
namespace zemobjects {
class Database;
}
namespace zempagehost {
class Framework;
}

namespace zemwizcommon {

class WizardPage;
class WizardTask;
class clsSettings;

// What the application object hands its window; nothing of it is owned by the window.
struct WizardContext
{
    clsSettings *settings = nullptr;
    zemassets::Resource *resource = nullptr;
    platform::ipc::InstanceNotifier *notifier = nullptr;
    // Redraws the frame's instance line.
    std::function<void()> refreshInstanceInfo;
    // Called as the last step of unloading.
    std::function<void()> closed;
    // The wizard's one session (the application's); may be empty.
    std::function<std::shared_ptr<zemobjects::Database>()> database;
};

// What a route is asked for: the first page, or the page after Next, Back or User2.
enum WizardRouteEvent { routeFirst, routeNext, routeBack, routeUser2 };

// A step of the page flow: the wizard's action to run first (0: none), then the page to show
// (0: stay).
struct WizardRoute
{
    qint32 page = 0;
    int action = 0;
};

// A wizard router's route (any struct with a page and an action) as the window takes it.
template <class Route>
WizardRoute ToWizardRoute(const Route &route)
{
    return {route.page, int(route.action)};
}

// RouteOf from a wizard's router functions: first(), next(current), back(current).
template <class First, class Next, class Back>
WizardRoute RouteByEvent(WizardRouteEvent event, qint32 current, First first, Next next, Back back)
{
    switch (event) {
    case routeFirst:
        return ToWizardRoute(first());
    case routeNext:
        return ToWizardRoute(next(current));
    case routeBack:
        return ToWizardRoute(back(current));
    default:
        return {};
    }
}

class WizardWindow : public QWidget
{
    Q_OBJECT

public:
    WizardWindow(const WizardContext &context, const QString &caption, qint32 pageCount,
                 QWidget *parent = nullptr);
    ~WizardWindow() override;

    // Dresses the frame, initialises and registers the pages and shows the first one.
    void Load();
    bool Loaded() const { return m_loaded; }
    // Unloads a loaded window that is not closed (before it is destroyed); once.
    void Unload();

    zempagehost::Framework *Frame() const { return m_frame; }
    // The control of a page number (1 to PageCount); null outside.
    WizardPage *Page(qint32 number) const;
    qint32 PageCount() const { return qint32(m_pages.size()) - 1; }
    qint32 SelectedPage() const;
    const WizardContext &Context() const { return m_context; }
    // True while RunTask runs its task.
    bool TaskRunning() const { return m_task != nullptr; }

    // Shows the page through the frame (its ShowPageBefore reaches the page first).
    void ShowPage(qint32 page);
    // Takes the route: its action, then its page when the action allows.
    void Go(const WizardRoute &route);
    void RefreshInstanceInfo();
    // Closes the window as the Cancel or Close button does (no refusal check); true when it
    // closed.
    bool CloseWindow();

protected:
    void SetPage(qint32 number, WizardPage *page);

    // The wizard's picture in the image set (Image48) for the frame's logo; by default the one
    // SetLogoImage gave.
    virtual int LogoImage() const { return m_logoImage; }
    void SetLogoImage(int image) { m_logoImage = image; }
    // The wizard's one session; by default the context's. May be null.
    virtual std::shared_ptr<zemobjects::Database> Database() const;
    // The routes; by default each asks RouteOf, where a wizard can answer them in one place
    // from its pure router.
    virtual WizardRoute FirstRoute() { return RouteOf(routeFirst, 0); }
    virtual WizardRoute NextRoute(qint32 current) { return RouteOf(routeNext, current); }
    virtual WizardRoute BackRoute(qint32 current) { return RouteOf(routeBack, current); }
    virtual WizardRoute User2Route(qint32 current) { return RouteOf(routeUser2, current); }
    virtual WizardRoute RouteOf(WizardRouteEvent, qint32) { return {}; }
    // The wizard's route action; false when it showed a page itself or the route stops here.
    virtual bool RunAction(int) { return true; }

    // Each button's page operation; by default the page's own of the same kind.
    virtual void ShowPageOf(qint32 index, bool &Cancel);
    // After a page was shown (not refused); the page colour is set already.
    virtual void PageShown(qint32) {}
    virtual void NextClickOf(qint32 current, bool &Cancel);
    virtual void BackClickOf(qint32 current, bool &Cancel);
    // The User button; nothing by default (a wizard's Start runs its task here).
    virtual void UserClickOf(qint32, bool &Cancel) { Cancel = false; }
    virtual void User2ClickOf(qint32 current, bool &Cancel);
    // The Close button's before-event: Cancel keeps the wizard open.
    virtual void CloseClickOf(qint32, bool &Cancel) { Cancel = false; }

    // The Cancel button: true keeps the wizard open. By default refused while the state view
    // works, and while a task runs, when it asks the task to cancel.
    virtual bool RefuseCancel();
    // The close box and system menu; by default as the Cancel button.
    virtual bool RefuseClose() { return RefuseCancel(); }
    // After the refusal check, before unloading: false keeps the window (questions).
    virtual bool QueryUnload() { return true; }
    // The first step of unloading: by default closes an open session.
    virtual void UnloadSession();
    // Initialises (at load) and cleans up (at unload) the pages; by default every page.
    virtual void InitPages();
    virtual void CleanUpPages();
    // Ctrl+D: by default the session's trace console on.
    virtual void SwitchConsoleOn();

    // The one run routine of a task: the running page, the task's Run with Cancel usable
    // (the window stays enabled, the pointer is the arrow with the hourglass), then the result
    // page, or the end of the wizard after a successful run whose task says CloseWizard.
    // Returns Run's result.
    bool RunTask(WizardTask &task, qint32 runningPage, qint32 resultPage);
    // Disables the window and shows the hourglass for a step, and the reverse.
    void BeginStep();
    void EndStep();

    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using PageClick = void (WizardWindow::*)(qint32, bool &);
    using NextPage = WizardRoute (WizardWindow::*)(qint32);
    // Next and Back: the page's operation, then the route, with the window disabled.
    void Step(PageClick pageClick, NextPage route, bool &Cancel);
    void Frame_ShowPageBefore(qint32 Index, bool &Cancel);
    void Frame_ShowPage(qint32 Index);
    // Gives the focus to the shown page (see the class comment).
    void FocusPage();
    QWidget *FirstField(QWidget *page) const;
    QWidget *DefaultButton() const;
    bool TakesFocus(const QWidget *control) const;
    // The push button of a page that this widget is; null for any other.
    QPushButton *PageButton(QWidget *widget) const;
    void OnFocusChanged(QWidget *old, QWidget *now);
    void Frame_NextClickBefore(bool &Cancel);
    void Frame_BackClickBefore(bool &Cancel);
    void Frame_UserClickBefore(bool &Cancel);
    void Frame_User2ClickBefore(bool &Cancel);
    void Frame_CancelClickBefore(bool &Cancel);
    void Frame_CloseClickBefore(bool &Cancel);
    void Frame_CloseClick();
    void Form_KeyDown(int &KeyCode, int &Shift);
    void Form_Unload();

    WizardContext m_context;
    zempagehost::Framework *m_frame = nullptr;
    std::vector<WizardPage *> m_pages;
    WizardTask *m_task = nullptr;
    int m_logoImage = 0;
    bool m_loaded = false;
    bool m_registering = false;
    bool m_unloaded = false;
    bool m_closing = false; // a button decided to close already
    bool m_focusPending = false; // a page was shown while the window could take no focus
    QPointer<QWidget> m_stepFocus; // where the focus was when the running step began
    WizardKeyRouter m_keyRouter;
};

} // namespace zemwizcommon
