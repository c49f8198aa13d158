#include "commands/MenuBar.h"

#include "platform/win/Win.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>

#include <algorithm>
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
    menu->installEventFilter(this);
    Draw();
}

void MenuBar::Draw()
{
    if (!m_showing || !m_menuItems || !m_menuItems->MenuHandle() || !m_hostWindow)
        return;
    for (const std::shared_ptr<MenuItem> &entry : *m_menuItems)
        entry->RefreshDisplay();
    FollowShownEntries();
    SetMenu(m_hostWindow, m_menuItems->MenuHandle());
    m_menuItems->MenuHandle()->update();
}

void MenuBar::Hide()
{
    if (!m_showing)
        return;
    Unhook();
    if (m_menuItems && m_menuItems->MenuHandle())
        m_menuItems->MenuHandle()->removeEventFilter(this);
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
    auto *bar = qobject_cast<QMenuBar *>(watched);
    if (bar && m_menuItems && bar == m_menuItems->MenuHandle()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Shortcut:
            // Entries may have been hidden or shown since: the bar opens what it shows now.
            FollowShownEntries();
            break;
        case QEvent::KeyPress: {
            FollowShownEntries();
            const auto &key = *static_cast<QKeyEvent *>(event);
            if ((key.key() == Qt::Key_Left || key.key() == Qt::Key_Right) && MoveAlongBar(bar, key))
                return true;
            break;
        }
        default:
            break;
        }
    }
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

// Only a real choice runs a command: a menu closed with an entry highlighted chooses nothing,
// and a title whose drop-down shows no entry runs nothing either.
void MenuBar::ChooseEntry(QAction *action)
{
    if (!m_hooked)
        return;
    const std::shared_ptr<MenuItem> entry = EntryOf(action);
    if (!entry || entry->CommandItem()->ItemType() == cmdTypeSeperator || entry->OpensSubMenu())
        return;
    const std::shared_ptr<zemcommands::CommandItem> command = entry->CommandItem();
    ToggleChecked(*entry);
    RaiseEventItemClick(entry.get());
    StartClickTimer(command);
}

void MenuBar::FollowShownEntries()
{
    if (!m_menuItems)
        return;
    for (const std::shared_ptr<MenuItem> &entry : *m_menuItems)
        entry->FollowShownEntries();
}

bool MenuBar::MoveAlongBar(QMenuBar *bar, const QKeyEvent &key)
{
    QAction *current = bar->activeAction();
    if (!current || !current->menu() || !current->menu()->isVisible()
        || (key.modifiers() & ~Qt::KeypadModifier))
        return false;
    int step = key.key() == Qt::Key_Left ? -1 : 1;
    if (bar->isRightToLeft())
        step = -step;
    const bool allowDisabled
        = bar->style()->styleHint(QStyle::SH_Menu_AllowActiveAndDisabled, nullptr, bar) != 0;
    const auto reachable = [allowDisabled](const QAction *action) {
        return action->isVisible() && !action->isSeparator()
               && (allowDisabled || action->isEnabled());
    };
    const QList<QAction *> actions = bar->actions();
    const qsizetype count = actions.size();
    const qsizetype from = actions.indexOf(current);
    bool passedOver = false;
    // The bar's own order, around the end and back to the current title.
    for (qsizetype i = 1; i <= count; ++i) {
        QAction *next = actions.at(((from + step * i) % count + count) % count);
        if (!reachable(next) || bar->actionGeometry(next).isNull())
            continue;
        const std::shared_ptr<MenuItem> entry = EntryOf(next);
        if (entry && entry->OpensSubMenu() && !next->menu()) {
            passedOver = true;
            continue;
        }
        if (!passedOver)
            return false; // the bar's own step
        if (next == current)
            return true;
        bar->setActiveAction(next);
        // As the bar's own step does, the drop-down opens with its first entry highlighted.
        if (QMenu *menu = next->menu()) {
            const QList<QAction *> entries = menu->actions();
            const auto first = std::find_if(entries.cbegin(), entries.cend(), reachable);
            if (first != entries.cend())
                menu->setActiveAction(*first);
        }
        return true;
    }
    return passedOver;
}

} // namespace zemcommands
