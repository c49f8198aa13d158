#pragma once

#include "commands/CommandList.h"
#include "commands/MenuAllItems.h"
#include "commands/MenuItem.h"
#include "commands/MenuOwner.h"

#include <QKeyEvent>
#include <QObject>
#include <QVariant>

#include <memory>

namespace zemcommands {

// What the menu bar and the popup share: the command list and its image list, the keys of
// the check images, the registry of built entries and the entry kind, and the events of a
// highlighted and a chosen entry.
class MenuControl : public QObject, public MenuOwner
{
    Q_OBJECT

public:
    std::shared_ptr<zemcommands::CommandList> CommandList() const override { return m_commandList; }
    // Stores the list and takes its image list; an empty list is stored and then raises the
    // object-required error.
    void SetCommandList(std::shared_ptr<zemcommands::CommandList> list);
    platform::controls::ImageList *ImageList() const override { return m_imageList; }
    QVariant ImageChecked() const { return m_imageChecked; }
    void SetImageChecked(const QVariant &key) { m_imageChecked = key; }
    QVariant ImageUnChecked() const { return m_imageUnChecked; }
    void SetImageUnChecked(const QVariant &key) { m_imageUnChecked = key; }
    zemcommands::MenuAllItems *MenuAllItems() const override { return m_menuAllItems.get(); }
    ZEMMenuItemTypeConstants MenuItemType() const override { return m_menuItemType; }
    // Takes effect at the next build.
    void SetMenuItemType(ZEMMenuItemTypeConstants type) { m_menuItemType = type; }
    void RaiseEventItemSelect(zemcommands::MenuItem *Item) { emit ItemSelect(Item); }
    void RaiseEventItemClick(zemcommands::MenuItem *Item) { emit ItemClick(Item); }
    void AttachMenu(QMenu *menu) override;

signals:
    void ItemClick(zemcommands::MenuItem *Item);
    void ItemSelect(zemcommands::MenuItem *Item);

protected:
    explicit MenuControl(QObject *parent);
    ~MenuControl() override;

    // The registered entry behind an action of a built menu, nullptr when there is none.
    std::shared_ptr<MenuItem> EntryOf(const QAction *action) const;
    // A highlighted entry: ItemSelect, then the command's, unless it opens a submenu or is a
    // separator.
    void SelectEntry(const QAction *action);
    // The state a chosen check entry turns to: any value but checked becomes checked.
    static void ToggleChecked(MenuItem &entry);
    void ReleaseReferences();
    bool eventFilter(QObject *watched, QEvent *event) override;

    bool m_hooked = false;

private:
    // A typed letter runs the first shown entry whose mnemonic it is.
    bool MnemonicKey(QMenu *menu, const QKeyEvent &key);

    std::shared_ptr<zemcommands::CommandList> m_commandList;
    platform::controls::ImageList *m_imageList = nullptr; // not owned; the list's image list
    QVariant m_imageChecked;
    QVariant m_imageUnChecked;
    std::unique_ptr<zemcommands::MenuAllItems> m_menuAllItems;
    ZEMMenuItemTypeConstants m_menuItemType = zemMenuItemTypeOwnerDraw;
};

} // namespace zemcommands
