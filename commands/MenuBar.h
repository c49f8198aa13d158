#pragma once

#include "commands/MenuControl.h"
#include "commands/MenuItems.h"

#include <QMenuBar>
#include <QPointer>

#include <memory>

namespace zemcommands {

// A host window's menu bar built from command items. The host builds the entries through
// MenuItems, calls Show with its window, and Hide and CleanUp before the window goes. A chosen
// entry raises ItemClick at once and reaches the command list 10 ms later; the menu bars of a
// thread share that one pending click.
class MenuBar final : public MenuControl
{
    Q_OBJECT

public:
    explicit MenuBar(QObject *parent = nullptr);
    ~MenuBar() override;

    // The top-level entries; nullptr after CleanUp.
    zemcommands::MenuItems *MenuItems() const { return m_menuItems.get(); }
    bool IsShowing() const override { return m_showing; }
    // Puts the menu on the window: into its menu bar when it has one (a QMainWindow's or its
    // layout's), else into a new one. Nothing while showing or without a window.
    void Show(QWidget *hWnd);
    // Reads the top-level entries again and repaints the bar.
    void Draw() override;
    // Takes the entries out and leaves the window with the menu bar it had before Show.
    void Hide();
    void Hook() override { m_hooked = !m_hostWindow.isNull(); }
    void Unhook() override { m_hooked = false; }
    void CleanUp();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void AttachAction(QAction *action) override;
    void ChooseEntry(QAction *action);
    void FollowShownEntries();
    // Left or Right from an open drop-down: steps past titles that would open nothing.
    bool MoveAlongBar(QMenuBar *bar, const QKeyEvent &key);

    std::unique_ptr<zemcommands::MenuItems> m_menuItems;
    QPointer<QWidget> m_hostWindow;
    QPointer<QMenuBar> m_previousMenu;
    bool m_showing = false;
};

} // namespace zemcommands
