// The view base: command table, enabling and busy relay, busy bracket, list handling.

#include "views/core/ZEMDocView.h"

#include "commands/CommandItem.h"
#include "commands/CommandItems.h"
#include "commands/CommandList.h"
#include "commands/Popup.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "platform/controls/ListView.h"
#include "platform/win/MsgBox.h"
#include "platform/win/Win.h"
#include "views/core/ViewTesting_p.h"
#include "views/core/clsHourglass.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

namespace zemviews {
namespace {

using namespace Qt::StringLiterals;

// The values are the row positions in ListTestView::CommandTable, because AddCommandItems uses the
// position as key. Reordering one means reordering the other.
enum { cmdProperties, cmdDelete, cmdSeparator, cmdRefresh };

// A list view with selection-dependent Properties and Delete.
class ListTestView final : public ZEMDocView
{
public:
    ListTestView()
    {
        list = new platform::controls::ListView(this);
        list->ColumnHeaders().Add(u"Name"_s);
        list->ColumnHeaders().Add(u"Size"_s);
        // Attaching in the constructor creates the popup, so every later SetCommandList in the
        // tests also builds the menus.
        AttachList(list);
    }
    QPixmap Picture() const override { return {}; }
    QString Caption() const override { return u"Test - List"_s; }
    void Refresh() override { log.append(u"Refresh"_s); }
    void Fill()
    {
        // The rows are added in neither name nor size order, and the two orders differ: by name
        // alpha, beta, gamma; by size gamma, beta, alpha. A sort by the wrong column, or none at
        // all, therefore shows.
        for (const auto &[name, size] : {std::pair{u"beta"_s, u"2"_s}, {u"alpha"_s, u"3"_s},
                                         {u"gamma"_s, u"1"_s}})
            list->ListItems().Add(u"K"_s + name, name).SetSubItems(1, size);
    }
    QStringList Order() const
    {
        QStringList order;
        // Items are numbered from 1 to Count inclusive.
        for (int index = 1; index <= list->ListItems().Count(); ++index)
            order.append(list->ListItems().Item(index).Text());
        return order;
    }
    using ZEMDocView::CommandEnabled;

    platform::controls::ListView *list = nullptr;
    QStringList log;

protected:
    std::vector<ViewCommand> CommandTable() const override
    {
        // Properties and Delete start disabled because nothing is selected yet; UpdateCommands
        // switches them on later.
        return {{false, u"&Properties"_s, 13, false, true},
                {false, u"&Delete"_s, 20, false, true},
                {true, {}, -1, true, true},
                {false, u"&Refresh"_s, 30, true, true}};
    }
    std::vector<std::vector<qint32>> PopupTable() const override
    {
        return {{cmdRefresh}, {cmdProperties, cmdDelete, cmdSeparator, cmdRefresh}};
    }
    void UpdateCommands() override
    {
        SetCommandEnabled(cmdProperties, SelectedListItem() != nullptr);
        SetCommandEnabled(cmdDelete, SelectedListItem() != nullptr);
        SetCommandEnabled(cmdRefresh, true);
    }
    // Dispatched commands are only logged, so a test can check both the key and the order.
    void DispatchCommand(qint32 key) override { log.append(u"Command "_s + QString::number(key)); }
    qint32 PropertiesCommandKey() const override { return cmdProperties; }
    qint32 DeleteCommandKey() const override { return cmdDelete; }
    // With true, each item click ends in SetBusy(false) and so runs UpdateCommands above.
    bool SelectionEnablesCommands() const override { return true; }
};

// Shows a filled view in a real window. The command list is created but not handed over, so each
// test that needs it calls SetCommandList itself.
class ViewBaseTest : public ::testing::Test
{
protected:
    ViewBaseTest()
    {
        view.resize(400, 300);
        view.Init();
        view.Fill();
        view.show();
        // The simulated mouse events aim at item rectangles, so the window has to be laid out and
        // on screen first.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    QPoint ItemPoint(int index) const
    {
        return view.list->visualItemRect(&view.list->ListItems().Item(index)).center();
    }
    // Three rows do not reach the bottom of a view 300 pixels high, so a point 5 pixels above the
    // lower edge hits no item.
    QPoint EmptyPoint() const { return QPoint(10, view.list->viewport()->height() - 5); }
    // The texts of the popup shown by a right click at point.
    QStringList PopupAt(QPoint point)
    {
        QStringList texts;
        // The callback is set up before the click because the release opens the popup. It reads
        // the entries and then closes the menu, so that the test can go on.
        testing::WhenPopupOpens([&texts](QWidget *menu) {
            for (const QAction *action : menu->actions())
                texts.append(action->isSeparator() ? u"-"_s : action->text());
            menu->close();
        });
        // Both events are needed: the press stores whether an item was hit, the release picks the
        // popup from that.
        QTest::mousePress(view.list->viewport(), Qt::RightButton, {}, point);
        QTest::mouseRelease(view.list->viewport(), Qt::RightButton, {}, point);
        return texts;
    }

    testing::ViewHost host;
    std::shared_ptr<zemcommands::CommandList> list = std::make_shared<zemcommands::CommandList>();
    ListTestView view;
};

TEST_F(ViewBaseTest, CommandListGetsTheTableInKeyOrderAndDispatchesOnlyItsKeys)
{
    view.SetCommandList(list);
    const auto items = list->CommandItems();
    // The separator counts as an item, hence 4 and not 3.
    ASSERT_EQ(items->Count(), 4);
    EXPECT_EQ(items->Item(cmdProperties)->Caption(), u"&Properties"_s);
    EXPECT_FALSE(items->Item(cmdProperties)->Enabled());
    EXPECT_TRUE(items->Item(cmdSeparator)->Enabled());
    EXPECT_TRUE(items->Item(cmdRefresh)->Enabled());
    // The click is raised on the list itself, as a host would do it, and comes back through
    // OnItemClick with key 3.
    list->EventItemClick(items->Item(cmdRefresh).get());
    EXPECT_EQ(view.log, QStringList{u"Command 3"_s});

    // Without the list the view no longer answers its clicks; the items stay for the host.
    view.SetCommandList(nullptr);
    list->EventItemClick(items->Item(cmdRefresh).get());
    EXPECT_EQ(view.log.size(), 1);
    EXPECT_EQ(items->Count(), 4);
}

TEST_F(ViewBaseTest, BusyRelaysAndSwitchesCommandsAndTheView)
{
    QSignalSpy begin(&host.relay, &ZEMDocEventHandler::ActionBegin);
    QSignalSpy complete(&host.relay, &ZEMDocEventHandler::ActionComplete);
    view.SetCommandList(list);
    view.SetBusy(true);
    EXPECT_FALSE(view.Enabled());
    EXPECT_FALSE(view.CommandEnabled(cmdRefresh));
    EXPECT_TRUE(view.CommandEnabled(cmdSeparator)); // separators are never switched
    view.SetBusy(false);
    EXPECT_TRUE(view.Enabled());
    EXPECT_TRUE(view.CommandEnabled(cmdRefresh));
    EXPECT_EQ(begin.count(), 1);
    ASSERT_EQ(complete.count(), 1);
    // The first argument of ActionComplete is the false that SetBusy passes on.
    EXPECT_FALSE(complete.at(0).at(0).toBool());

    // Without a command list only the relay runs; Enabled stays as it is.
    view.SetCommandList(nullptr);
    // The view is disabled by hand first, because a SetBusy(false) that still reached the view
    // would enable it and be noticed.
    view.SetEnabled(false);
    view.SetBusy(false);
    EXPECT_FALSE(view.Enabled());
    EXPECT_EQ(complete.count(), 2);
}

TEST_F(ViewBaseTest, FailedActionShowsTheErrorInsideTheBracket)
{
    platform::win::ScriptedDialogs dialogs;
    auto database = std::make_shared<zemobjects::Database>();
    database->LastError()->SetNumber(-24100);
    database->LastError()->SetText(u"no session"_s);
    view.SetDatabase(database);
    view.SetCommandList(list);
    QStringList order;
    QObject::connect(&host.relay, &ZEMDocEventHandler::ActionBegin, [&] { order.append(u"begin"_s); });
    // Logging the number of dialogs shown so far proves the order: "complete after 1" means that
    // the message came before the bracket closed, while "complete after 0" would mean the reverse.
    QObject::connect(&host.relay, &ZEMDocEventHandler::ActionComplete,
                     [&] { order.append(u"complete after "_s + QString::number(dialogs.Calls().size())); });
    EXPECT_FALSE(view.RunBusy([&] {
        // Checked inside the action, since the view is enabled again once RunBusy returns.
        EXPECT_FALSE(view.Enabled());
        return false;
    }));
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    // The prompt joins the number and the text of the Database's LastError with a space.
    EXPECT_EQ(dialogs.Calls()[0].prompt, u"-24100 no session"_s);
    EXPECT_EQ(dialogs.Calls()[0].title, u"Error"_s);
    EXPECT_EQ(dialogs.Calls()[0].buttons, platform::win::vbOKOnly | platform::win::vbExclamation);
    EXPECT_EQ(order, (QStringList{u"begin"_s, u"complete after 1"_s}));
    EXPECT_TRUE(view.Enabled());
}

TEST_F(ViewBaseTest, RightClickShowsPopupOneOnEmptySpaceAndTwoOnAnItem)
{
    view.SetCommandList(list);
    EXPECT_EQ(PopupAt(EmptyPoint()), QStringList{u"&Refresh"_s});
    EXPECT_EQ(PopupAt(ItemPoint(1)),
              (QStringList{u"&Properties"_s, u"&Delete"_s, u"-"_s, u"&Refresh"_s}));
    // Without a command list the popups are gone and a right click shows nothing.
    view.SetCommandList(nullptr);
    // With a count of 0, ListMouseUp finds neither menu 1 nor menu 2 and shows nothing.
    EXPECT_EQ(view.POP()->PopupMenus()->Count(), 0);
}

TEST_F(ViewBaseTest, ClickEnablesBySelectionAndDoubleClickOrEnterRunProperties)
{
    view.SetCommandList(list);
    QSignalSpy begin(&host.relay, &ZEMDocEventHandler::ActionBegin);
    QSignalSpy complete(&host.relay, &ZEMDocEventHandler::ActionComplete);
    // Two checks hold Properties back here: no item was hit, and the command is still disabled
    // without a selection.
    QTest::mouseDClick(view.list->viewport(), Qt::LeftButton, {}, EmptyPoint());
    EXPECT_TRUE(view.log.isEmpty()); // nothing on empty space

    QTest::mouseClick(view.list->viewport(), Qt::LeftButton, {}, ItemPoint(2));
    EXPECT_EQ(view.SelectedListItem(), &view.list->ListItems().Item(2));
    EXPECT_TRUE(view.CommandEnabled(cmdProperties));
    EXPECT_EQ(begin.count(), 0); // the selection completes a busy state that never began
    EXPECT_GE(complete.count(), 1);

    QTest::mouseDClick(view.list->viewport(), Qt::LeftButton, {}, ItemPoint(2));
    QTest::keyClick(view.list, Qt::Key_Return);
    QTest::keyClick(view.list, Qt::Key_Delete);
    QTest::keyClick(view.list, Qt::Key_Delete, Qt::ShiftModifier); // ignored
    QTest::keyClick(view.list, Qt::Key_F5);
    // The double click and Enter each give key 0, Delete gives key 1, Shift+Delete adds nothing,
    // and F5 logs Refresh without a command key.
    EXPECT_EQ(view.log, (QStringList{u"Command 0"_s, u"Command 0"_s, u"Command 1"_s,
                                     u"Refresh"_s}));

    view.Reset();
    EXPECT_EQ(view.SelectedListItem(), nullptr);
    EXPECT_EQ(view.list->ListItems().Count(), 0);
}

TEST_F(ViewBaseTest, HeaderClickSortsAndTheSameColumnAgainReverses)
{
    // Column 2 is Size. The first click sorts ascending, so sizes 1, 2, 3 give gamma, beta, alpha.
    emit view.list->ColumnClick(&view.list->ColumnHeaders().Item(2));
    EXPECT_EQ(view.Order(), (QStringList{u"gamma"_s, u"beta"_s, u"alpha"_s}));
    emit view.list->ColumnClick(&view.list->ColumnHeaders().Item(2));
    EXPECT_EQ(view.Order(), (QStringList{u"alpha"_s, u"beta"_s, u"gamma"_s}));
    // A different column starts ascending again. Had the descending order of the last click
    // carried over, gamma would come first.
    emit view.list->ColumnClick(&view.list->ColumnHeaders().Item(1));
    EXPECT_EQ(view.Order(), (QStringList{u"alpha"_s, u"beta"_s, u"gamma"_s}));
}

TEST_F(ViewBaseTest, LibraryHourglassNestsOnItsOwnCount)
{
    using platform::win::MousePointer;
    // The views' hourglass and the common one are separate objects, so showing one does not change
    // the count of the other.
    EXPECT_NE(&Hourglass(), &zemcommon::Hourglass());
    Hourglass().Show();
    Hourglass().Show();
    // Two Shows and one Hide leave a count of 1, so the pointer must still be the hourglass.
    Hourglass().Hide();
    EXPECT_EQ(MousePointer(), platform::win::vbHourglass);
    Hourglass().Hide();
    EXPECT_EQ(MousePointer(), platform::win::vbDefault);
    // If this extra Hide took the count to -1, the next Show would only bring it back to 0 and the
    // hourglass would not appear.
    Hourglass().Hide(); // at 0: stays at 0
    Hourglass().Show();
    EXPECT_EQ(MousePointer(), platform::win::vbHourglass);
    Hourglass().Hide();
    EXPECT_EQ(MousePointer(), platform::win::vbDefault);
}

} // namespace
} // namespace zemviews
