#include "commands/MenuItem.h"

#include "commands/CommandBars.h"
#include "commands/CommandItem.h"
#include "commands/CommandItems.h"
#include "commands/MenuItems.h"
#include "commands/MenuOwner.h"

#include "platform/com/Missing.h"
#include "platform/controls/ImageList.h"

#include <QAction>
#include <QMenu>

#include <algorithm>

namespace zemcommands {

namespace {

// A top-level entry shows its caption alone; a drop-down entry its key string beside it.
QString EntryText(const CommandItem &command, bool topItem)
{
    if (topItem || command.KeyString().isEmpty())
        return command.Caption();
    return command.Caption() + u'\t' + command.KeyString();
}

// The command's picture from the owner's image list, in entries the control draws: not in
// plain-text menus, not on a menu bar's top level, not for check entries (the style shows
// their state) and not when the command has no image or names none of the list.
QIcon EntryIcon(const MenuOwner *owner, const CommandItem &command, bool topItem)
{
    if (!owner || topItem || owner->MenuItemType() != zemMenuItemTypeOwnerDraw
        || command.ItemType() == cmdTypeCheck)
        return {};
    const platform::controls::ImageList *images = owner->ImageList();
    const QVariant image = command.Image();
    if (!images || images->Images().Count() == 0 || platform::com::IsMissing(image)
        || !image.isValid() || !images->Images().Exists(image))
        return {};
    return QIcon(images->Images().Item(image).ExtractIcon());
}

} // namespace

MenuItem::MenuItem()
    : m_key(NextItemKey())
{}

MenuItem::~MenuItem()
{
    if (m_action)
        m_action->deleteLater();
}

void MenuItem::SetCommandItem(std::shared_ptr<zemcommands::CommandItem> item)
{
    m_commandItem = std::move(item);
}

MenuItems *MenuItem::MenuItems()
{
    if (!m_menuItems)
        m_menuItems = std::make_unique<zemcommands::MenuItems>(m_parent);
    return m_menuItems.get();
}

bool MenuItem::HasSubMenu() const
{
    return m_menuItems && m_menuItems->Count() > 0;
}

bool MenuItem::OpensSubMenu() const
{
    return m_commandItem && m_commandItem->ItemType() == cmdTypeSubCommand && HasSubMenu();
}

void MenuItem::FollowShownEntries()
{
    if (!m_action || !OpensSubMenu() || !m_menuItems->IsBuilt())
        return;
    auto *menu = qobject_cast<QMenu *>(m_menuItems->MenuHandle());
    if (!menu)
        return;
    // A submenu inside this one opens only with an entry to show, too.
    for (const std::shared_ptr<MenuItem> &entry : *m_menuItems)
        entry->FollowShownEntries();
    const QList<QAction *> actions = menu->actions();
    const bool anyShown = std::any_of(actions.cbegin(), actions.cend(), [](const QAction *action) {
        return action->isVisible() && !action->isSeparator();
    });
    // Only a real change: the bar lets go of its current title when an action changes.
    if (!anyShown && m_action->menu())
        m_action->setMenu(static_cast<QMenu *>(nullptr));
    else if (anyShown && m_action->menu() != menu)
        m_action->setMenu(menu);
}

void MenuItem::AddCommandItems(CommandItems *oCommandItems, const QString &sSetName,
                               qint32 lFirst, qint32 lCount, qint32 lBefore, qint32 lAfter)
{
    if (!oCommandItems || oCommandItems->Count() == 0)
        return;
    zemcommands::MenuItems *level = MenuItems();
    const bool showing = m_parent && m_parent->IsShowing();
    if (showing) {
        m_parent->Unhook();
        DetachSubMenu();
        level->Destroy();
    }
    if (lFirst == -1)
        lFirst = 1;
    if (lCount == -1)
        lCount = oCommandItems->Count();
    if (lFirst > lCount)
        lFirst = lCount;
    try {
        for (qint32 i = lFirst; i <= lCount; ++i)
            level->AddCommandItem(oCommandItems->ItemByIndex(i), sSetName, lBefore, lAfter);
    } catch (...) {
        if (showing) {
            AttachSubMenu();
            m_parent->Hook();
        }
        throw;
    }
    if (!showing)
        return;
    AttachSubMenu();
    m_parent->Hook();
}

void MenuItem::RemoveCommandItems(const QString &sSetName)
{
    if (!m_menuItems)
        return;
    const bool showing = m_parent && m_parent->IsShowing();
    if (showing) {
        m_parent->Unhook();
        DetachSubMenu();
        m_menuItems->Destroy();
    }
    m_menuItems->ClearByTag(sSetName);
    if (!showing)
        return;
    AttachSubMenu();
    m_parent->Hook();
}

void MenuItem::CleanUp()
{
    if (m_menuItems)
        m_menuItems->CleanUp();
    m_menuItems.reset();
    m_commandItem.reset();
    m_parent = nullptr;
    m_nextItem.reset();
    m_prevItem.reset();
}

void MenuItem::InsertIntoMenu()
{
    // A hidden entry stays out of its menu, and so does its submenu: both are built when the
    // entry is shown.
    if (!m_menuHandle || m_action || !m_commandItem || !m_commandItem->Visible())
        return;
    auto *action = new QAction(m_menuHandle);
    action->setData(m_commandId);
    m_action = action;
    if (m_commandItem->ItemType() == cmdTypeSeperator)
        action->setSeparator(true);
    else
        RefreshDisplay();
    if (m_commandItem->ItemType() == cmdTypeSubCommand && HasSubMenu())
        AttachSubMenu();

    // After the nearest earlier entry that is in the menu, else first.
    const QList<QAction *> actions = m_menuHandle->actions();
    qsizetype index = 0;
    for (std::shared_ptr<MenuItem> previous = PrevItem(); previous; previous = previous->PrevItem()) {
        if (previous->m_action && previous->m_menuHandle == m_menuHandle) {
            index = actions.indexOf(previous->m_action.data()) + 1;
            break;
        }
    }
    m_menuHandle->insertAction(actions.value(index, nullptr), action);
    if (m_parent)
        m_parent->AttachAction(action);
}

void MenuItem::RemoveFromMenu()
{
    DetachSubMenu();
    if (m_menuItems)
        m_menuItems->Destroy();
    if (m_action) {
        if (m_menuHandle)
            m_menuHandle->removeAction(m_action);
        // Later: the action may be the one whose signal is being delivered.
        m_action->deleteLater();
        m_action = nullptr;
    }
}

void MenuItem::RefreshEnabled()
{
    if (m_action && m_commandItem)
        m_action->setEnabled(m_commandItem->Enabled());
}

void MenuItem::RefreshVisible()
{
    if (!m_menuHandle || !m_commandItem)
        return;
    if (m_commandItem->Visible())
        InsertIntoMenu();
    else
        RemoveFromMenu();
    if (m_topItem && m_parent)
        m_parent->Draw();
}

void MenuItem::RefreshDisplay()
{
    if (!m_action || !m_commandItem || m_action->isSeparator())
        return;
    const zemcommands::CommandItem &command = *m_commandItem;
    m_action->setText(EntryText(command, m_topItem));
    m_action->setIcon(EntryIcon(m_parent, command, m_topItem));
    // Drawn entries show a check only for cmdItemChecked, plain-text ones for any value but 0.
    const bool check = command.ItemType() == cmdTypeCheck;
    const bool plainText = m_parent && m_parent->MenuItemType() == zemMenuItemTypeString;
    m_action->setCheckable(check);
    m_action->setChecked(check
                         && (plainText ? command.Checked() != cmdItemUnchecked
                                       : command.Checked() == cmdItemChecked));
    // A disabled command's entry is shown disabled and cannot be chosen, in both menu kinds.
    m_action->setEnabled(command.Enabled());
}

void MenuItem::AttachSubMenu()
{
    if (!m_action || !m_menuItems)
        return;
    auto *menu = qobject_cast<QMenu *>(m_menuItems->Create());
    if (!menu)
        return;
    menu->setParent(m_menuHandle, menu->windowFlags());
    m_action->setMenu(menu);
}

void MenuItem::DetachSubMenu()
{
    if (m_action)
        m_action->setMenu(static_cast<QMenu *>(nullptr));
}

} // namespace zemcommands
