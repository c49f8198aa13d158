#pragma once

#include "commands/MenuControl.h"
#include "commands/PopupMenus.h"

#include <QMenu>
#include <QPointer>
#include <QVariant>

#include <memory>

namespace zemcommands {

// Context menus built from command items. The host defines them in PopupMenus and shows one
// with Show (at the cursor) or ShowAt (at a point); the call returns once the menu has closed,
// after ItemClick and the command click of a chosen entry.
class Popup final : public MenuControl
{
    Q_OBJECT

public:
    explicit Popup(QObject *parent = nullptr);
    ~Popup() override;

    // nullptr after CleanUp.
    zemcommands::PopupMenus *PopupMenus() const { return m_popupMenus.get(); }
    // Shows popup menu Index (a position from 1 or a key) at the cursor. Nothing while a menu
    // is open; an Index that names no popup menu raises the collection's error.
    void Show(const QVariant &Index);
    // Shows it at (x, y): pixels of hWndClient, or of the screen without one.
    void ShowAt(const QVariant &Index, qint32 x, qint32 y, QWidget *hWndClient = nullptr);
    void CleanUp();

    // The open menu; nullptr when none is open.
    QMenu *CurrentMenu() const { return m_currentMenu; }

private:
    void AttachAction(QAction *action) override;

    std::unique_ptr<zemcommands::PopupMenus> m_popupMenus;
    QPointer<QMenu> m_currentMenu;
};

} // namespace zemcommands
