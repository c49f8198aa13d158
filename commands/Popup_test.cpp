#include "commands/MenuTestFixture_p.h"
#include "commands/Popup.h"

#include <gtest/gtest.h>

#include <QCursor>

namespace zemcommands {
namespace {

using namespace zemcommands::testing;

// A widget with a popup holding the editor's File entries as popup menu "file", logging
// the events of the popup and the command list in one list.
class PopupTest : public ::testing::Test
{
protected:
    PopupTest()
    {
        popup.SetCommandList(list);
        MenuItems &items = *popup.PopupMenus()->Add(QStringLiteral("file"))->MenuItems();
        for (int key : {cmdOpen, cmdSaveAs, cmdLine, cmdWrap, cmdDelete, cmdRecent})
            items.Add(key);
        items.Item(6)->MenuItems()->Add(cmdRecentOne);
        QObject::connect(&popup, &Popup::ItemClick, &popup, [this](MenuItem *item) {
            log.append(u"popup click " + item->CommandItem()->Caption());
            checkedAtClick = item->CommandItem()->Checked();
        });
        QObject::connect(&popup, &Popup::ItemSelect, &popup, [this](MenuItem *item) {
            log.append(u"popup select " + item->CommandItem()->Caption());
        });
        QObject::connect(list.get(), &CommandList::ItemClick, list.get(), [this](CommandItem *item) {
            log.append(u"list click " + item->Caption());
        });
        host.resize(300, 200);
        host.move(40, 30);
        host.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&host));
    }

    std::unique_ptr<platform::controls::ImageList> images = TwoColourImages();
    std::shared_ptr<CommandList> list = EditorCommands(images.get());
    QWidget host;
    Popup popup;
    QStringList log;
    qint32 checkedAtClick = -1;
};

TEST_F(PopupTest, ChosenEntryRaisesBothClicksBeforeShowAtReturns)
{
    QPoint openedAt;
    QStringList shown;
    WhenPopupOpens([&](QMenu *menu) {
        openedAt = menu->pos();
        shown = Texts(menu);
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    popup.ShowAt(QStringLiteral("file"), 10, 20, &host);
    EXPECT_EQ(openedAt, host.mapToGlobal(QPoint(10, 20)));
    EXPECT_EQ(shown, QStringList({"&Open...\tCtrl+O", "Save &as...", "-", "&Wrap lines",
                                  "&Delete\t[46]", "Re&cent"}));
    EXPECT_EQ(log, QStringList({"popup select &Open...", "popup select Save &as...",
                                "popup click Save &as...", "list click Save &as..."}));
    // Nothing of the menu is left behind.
    EXPECT_EQ(popup.CurrentMenu(), nullptr);
    EXPECT_EQ(popup.MenuAllItems()->Count(), 0);
    EXPECT_EQ(popup.PopupMenus()->Item(1)->MenuItems()->MenuHandle(), nullptr);
}

TEST_F(PopupTest, CheckEntryTogglesOnAChoiceAndNotWhenCancelled)
{
    const std::shared_ptr<CommandItem> wrap = list->CommandItems()->Item(cmdWrap);
    WhenPopupOpens([](QMenu *menu) { ClickAction(menu, ActionOf(menu, QStringLiteral("&Wrap"))); });
    popup.ShowAt(1, 5, 5);
    EXPECT_EQ(checkedAtClick, cmdItemChecked);
    EXPECT_EQ(wrap->Checked(), cmdItemChecked);

    log.clear();
    bool shownChecked = false;
    WhenPopupOpens([&shownChecked](QMenu *menu) {
        shownChecked = ActionOf(menu, QStringLiteral("&Wrap"))->isChecked();
        QTest::keyClick(menu, Qt::Key_Escape);
    });
    popup.ShowAt(1, 5, 5);
    EXPECT_TRUE(shownChecked);
    EXPECT_EQ(wrap->Checked(), cmdItemChecked);
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(PopupTest, DisabledEntryCannotBeChosen)
{
    bool enabled = true;
    WhenPopupOpens([&enabled](QMenu *menu) {
        QAction *remove = ActionOf(menu, QStringLiteral("&Delete"));
        enabled = remove->isEnabled();
        ClickAction(menu, remove);
        if (menu->isVisible())
            QTest::keyClick(menu, Qt::Key_Escape);
    });
    popup.ShowAt(1, 5, 5);
    EXPECT_FALSE(enabled);
    EXPECT_FALSE(log.contains(QStringLiteral("popup click &Delete")));
    EXPECT_FALSE(log.contains(QStringLiteral("list click &Delete")));
}

TEST_F(PopupTest, SubmenuEntriesAreChosenAndShowAtDoesNotNest)
{
    WhenPopupOpens([this](QMenu *menu) {
        popup.ShowAt(1, 0, 0); // a menu is open: nothing happens
        QAction *recent = ActionOf(menu, QStringLiteral("Re&cent"));
        menu->setActiveAction(recent);
        QTest::keyClick(menu, Qt::Key_Right);
        WhenPopupOpens([](QMenu *submenu) { QTest::keyClick(submenu, Qt::Key_1); });
    });
    QCursor::setPos(host.mapToGlobal(QPoint(50, 60)));
    popup.Show(QStringLiteral("file"));
    // The submenu entry itself selects nothing.
    EXPECT_EQ(log.filter(QStringLiteral("Re&cent")), QStringList());
    EXPECT_EQ(log.filter(QStringLiteral("click")),
              QStringList({"popup click &1 notes.txt", "list click &1 notes.txt"}));
    EXPECT_EQ(ErrorNumberOf([this] { popup.Show(QStringLiteral("none")); }),
              platform::com::ErrInvalidProcedureCall);
}

} // namespace
} // namespace zemcommands
