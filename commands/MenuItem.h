#pragma once

#include "commands/CommandEntry.h"

#include <QAction>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

namespace zemcommands {

class CommandItem;
class CommandItems;
class MenuItems;
class MenuOwner;

// One menu entry: a command shown in a level of a menu bar or popup menu, with its own
// submenu level. Owned by its level (MenuItems); the neighbours in the level are weak links.
// While its level is built the entry owns the QAction that shows it.
class MenuItem final : public CommandEntry, public std::enable_shared_from_this<MenuItem>
{
public:
    MenuItem();
    ~MenuItem() override;
    MenuItem(const MenuItem &) = delete;
    MenuItem &operator=(const MenuItem &) = delete;

    std::shared_ptr<zemcommands::CommandItem> CommandItem() const { return m_commandItem; }
    void SetCommandItem(std::shared_ptr<zemcommands::CommandItem> item);
    std::shared_ptr<MenuItem> NextItem() const { return m_nextItem.lock(); }
    void SetNextItem(const std::shared_ptr<MenuItem> &item) { m_nextItem = item; }
    std::shared_ptr<MenuItem> PrevItem() const { return m_prevItem.lock(); }
    void SetPrevItem(const std::shared_ptr<MenuItem> &item) { m_prevItem = item; }
    // The submenu level, created on first read with this entry's Parent as owner.
    zemcommands::MenuItems *MenuItems();
    // Not owned: the control that owns the entry; nullptr after CleanUp.
    MenuOwner *Parent() const { return m_parent; }
    // The menu (QMenu or QMenuBar) that holds the entry while its level is built.
    QWidget *MenuHandle() const { return m_menuHandle; }
    qint32 Key() const override { return m_key; }
    QString Tag() const { return m_tag; }
    void SetTag(const QString &tag) { m_tag = tag; }
    // Adds a run of commands to the submenu; the positions lFirst and lCount (-1 for the
    // first and the last) and the insert point as in MenuItems::AddCommandItem.
    void AddCommandItems(zemcommands::CommandItems *oCommandItems, const QString &sSetName,
                         qint32 lFirst = -1, qint32 lCount = -1, qint32 lBefore = 0,
                         qint32 lAfter = 0);
    // Takes the submenu entries of a set out.
    void RemoveCommandItems(const QString &sSetName);
    void CleanUp();

    // Library-internal.
    void SetParent(MenuOwner *parent) { m_parent = parent; }
    void SetMenuHandle(QWidget *menu) { m_menuHandle = menu; }
    qint32 CommandId() const { return m_commandId; }
    void SetCommandId(qint32 id) { m_commandId = id; }
    qint32 Position() const { return m_position; }
    void SetPosition(qint32 position) { m_position = position; }
    bool TopItem() const { return m_topItem; }
    void SetTopItem(bool topItem) { m_topItem = topItem; }
    // Puts the entry into its menu after the nearest earlier entry there, with its submenu,
    // when its command is visible.
    void InsertIntoMenu();
    // Takes the entry and its submenu out of its menu.
    void RemoveFromMenu();
    void RefreshEnabled() override;
    void RefreshVisible() override;
    // Reads caption, key string, image, check state and enabling into the action again.
    void RefreshDisplay();
    // The action that shows the entry; nullptr while it is not in a menu.
    QAction *Action() const { return m_action; }
    // True when the submenu level exists and holds entries.
    bool HasSubMenu() const;
    // True for an entry that opens a submenu level of its own, shown entries or not.
    bool OpensSubMenu() const;
    // Keeps a built submenu off the entry's action while it shows no entry (separators count
    // as none), so that the entry opens nothing; puts it back once an entry is shown.
    void FollowShownEntries();

private:
    // Builds the submenu level into the entry's action.
    void AttachSubMenu();
    void DetachSubMenu();

    std::shared_ptr<zemcommands::CommandItem> m_commandItem;
    std::unique_ptr<zemcommands::MenuItems> m_menuItems;
    QPointer<QWidget> m_menuHandle;
    qint32 m_key = 0;
    QString m_tag;
    qint32 m_commandId = 0;
    qint32 m_position = 0;
    bool m_topItem = false;
    MenuOwner *m_parent = nullptr;
    std::weak_ptr<MenuItem> m_prevItem;
    std::weak_ptr<MenuItem> m_nextItem;
    QPointer<QAction> m_action;
};

} // namespace zemcommands
