#include "commands/MenuBar.h"

#include "platform/win/Win.h"

#include <QAction>
#include <QEvent>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>

#include <utility>

namespace zemcommands {

namespace {

// The command click waiting for its timer: one per thread, a later choice replaces it.
struct PendingClick
{
    std::shared_ptr<CommandItem> command;
    uintptr_t timerId = 0;
};
thread_local PendingClick t_click;

void StopClickTimer()
{
    if (t_click.timerId != 0) {
        platform::win::KillTimer(t_click.timerId);
        t_click.timerId = 0;
    }
}

void ClickTimerProc()
{
    StopClickTimer();
    if (const std::shared_ptr<CommandItem> command = std::exchange(t_click.command, nullptr))
        command->EventItemClick();
}

void StartClickTimer(std::shared_ptr<CommandItem> command)
{
    t_click.command = std::move(command);
    StopClickTimer();
    t_click.timerId = platform::win::SetTimer(10, [](uintptr_t) { ClickTimerProc(); });
}

// The menu bar a window shows: a main window's, else its layout's.
QMenuBar *GetMenu(QWidget *host)
{
    if (auto *main = qobject_cast<QMainWindow *>(host))
        return qobject_cast<QMenuBar *>(main->menuWidget());
    if (host->layout())
        return qobject_cast<QMenuBar *>(host->layout()->menuBar());
    return nullptr;
}

// Gives the window this menu bar (none for nullptr). A window without a layout gets it as a
// child along its top edge.
void SetMenu(QWidget *host, QWidget *bar)
{
    if (GetMenu(host) == bar && bar)
        return;
    if (auto *main = qobject_cast<QMainWindow *>(host)) {
        main->setMenuWidget(bar); // a main window deletes the bar it had: ours, or none
    } else if (host->layout()) {
        host->layout()->setMenuBar(bar);
    } else if (bar) {
        bar->setParent(host);
        bar->setGeometry(0, 0, host->width(), bar->sizeHint().height());
    }
    if (bar)
        bar->show();
}

} // namespace

MenuBar::MenuBar(QObject *parent)
    : MenuControl(parent)
    , m_menuItems(std::make_unique<zemcommands::MenuItems>(this))
{}

MenuBar::~MenuBar()
{
    Hide();
    CleanUp();
}

void MenuBar::Show(QWidget *hWnd)
{
    if (m_showing || !hWnd || !m_menuItems)
        return;
    m_hostWindow = hWnd;
    m_previousMenu = GetMenu(hWnd);
    QWidget *menu = m_menuItems->Create(m_previousMenu, true, false);
    if (!menu)
        return;
    m_showing = true;
    Hook();
    SetMenu(hWnd, menu);
    hWnd->installEventFilter(this);
    Draw();
}

void MenuBar::Draw()
{
    if (!m_showing || !m_menuItems || !m_menuItems->MenuHandle() || !m_hostWindow)
        return;
    for (const std::shared_ptr<MenuItem> &entry : *m_menuItems)
        entry->RefreshDisplay();
    SetMenu(m_hostWindow, m_menuItems->MenuHandle());
    m_menuItems->MenuHandle()->update();
}

void MenuBar::Hide()
{
    if (!m_showing)
        return;
    Unhook();
    if (m_hostWindow) {
        m_hostWindow->removeEventFilter(this);
        if (!m_previousMenu)
            SetMenu(m_hostWindow, nullptr);
    }
    if (m_menuItems)
        m_menuItems->Destroy(m_previousMenu);
    if (m_hostWindow && m_previousMenu)
        SetMenu(m_hostWindow, m_previousMenu);
    m_showing = false;
}

void MenuBar::CleanUp()
{
    if (m_menuItems)
        m_menuItems->CleanUp();
    m_menuItems.reset();
    ReleaseReferences();
}

bool MenuBar::eventFilter(QObject *watched, QEvent *event)
{
    // A window without a layout keeps the bar along its top edge.
    if (event->type() == QEvent::Resize && watched == m_hostWindow && m_menuItems
        && !qobject_cast<QMainWindow *>(m_hostWindow) && !m_hostWindow->layout()) {
        if (QWidget *bar = m_menuItems->MenuHandle())
            bar->setGeometry(0, 0, m_hostWindow->width(), bar->sizeHint().height());
    }
    return MenuControl::eventFilter(watched, event);
}

void MenuBar::AttachAction(QAction *action)
{
    connect(action, &QAction::hovered, this, [this, action] { SelectEntry(action); });
    connect(action, &QAction::triggered, this, [this, action] { ChooseEntry(action); });
}

// Only a real choice runs a command: a menu closed with an entry highlighted chooses nothing.
void MenuBar::ChooseEntry(QAction *action)
{
    if (!m_hooked)
        return;
    const std::shared_ptr<MenuItem> entry = EntryOf(action);
    if (!entry || entry->CommandItem()->ItemType() == cmdTypeSeperator)
        return;
    const std::shared_ptr<zemcommands::CommandItem> command = entry->CommandItem();
    ToggleChecked(*entry);
    RaiseEventItemClick(entry.get());
    StartClickTimer(command);
}

} // namespace zemcommands
