#include "commands/Popup.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QWidget>

#include <algorithm>

namespace zemcommands {

Popup::Popup(QObject *parent)
    : MenuControl(parent)
    , m_popupMenus(std::make_unique<zemcommands::PopupMenus>(this))
{}

Popup::~Popup()
{
    CleanUp();
}

void Popup::Show(const QVariant &Index)
{
    if (m_currentMenu)
        return;
    const QPoint cursor = QCursor::pos();
    ShowAt(Index, cursor.x(), cursor.y());
}

void Popup::ShowAt(const QVariant &Index, qint32 x, qint32 y, QWidget *hWndClient)
{
    if (m_currentMenu || !m_popupMenus)
        return;
    zemcommands::MenuItems *items = m_popupMenus->Item(Index)->MenuItems();
    auto *menu = qobject_cast<QMenu *>(items->Create(nullptr, false, true));
    // A menu whose entries are all hidden would open as an empty window that takes the next
    // click: show nothing instead.
    const auto shown
        = [](const QAction *action) { return action->isVisible() && !action->isSeparator(); };
    const QList<QAction *> actions = menu ? menu->actions() : QList<QAction *>();
    if (!menu || std::none_of(actions.cbegin(), actions.cend(), shown)) {
        items->Destroy();
        return;
    }
    for (const std::shared_ptr<MenuItem> &entry : *items)
        entry->FollowShownEntries();
    m_currentMenu = menu;
    const QPoint point = hWndClient ? hWndClient->mapToGlobal(QPoint(x, y)) : QPoint(x, y);
    m_hooked = true;
    // The action exec returns is the real choice; a cancelled menu returns none.
    QAction *chosen = menu->exec(point);
    m_hooked = false;
    std::shared_ptr<MenuItem> entry = EntryOf(chosen);
    // A submenu entry whose entries are all hidden opens nothing and runs nothing.
    if (entry && entry->OpensSubMenu())
        entry.reset();
    if (entry)
        ToggleChecked(*entry);
    items->Destroy();
    m_currentMenu = nullptr;
    if (!entry)
        return;
    const std::shared_ptr<zemcommands::CommandItem> command = entry->CommandItem();
    RaiseEventItemClick(entry.get());
    command->EventItemClick();
}

void Popup::CleanUp()
{
    if (m_popupMenus)
        m_popupMenus->CleanUp();
    m_popupMenus.reset();
    ReleaseReferences();
}

void Popup::AttachAction(QAction *action)
{
    connect(action, &QAction::hovered, this, [this, action] { SelectEntry(action); });
}

} // namespace zemcommands
