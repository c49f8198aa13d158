/*
 * Drives a list view through its public calls, its signals and simulated mouse and key input, and
 * checks what a host would see. Small fixtures build lists with known keys and texts: three rows
 * for most tests, forty rows with a selection for keyboard and mouse behaviour, and thirty
 * thousand rows for sorts that run between events. Tests that depend on geometry, painting or
 * input show the window first, while the others work on the hidden widget. Signals are recorded in
 * local lists or spies, so that both their order and their number can be compared. Positions in
 * the list's own collections count from 1, while the Qt calls count from 0, and many checks cross
 * between the two.
 */
#include "platform/controls/ListView.h"

#include "platform/com/AutomationError.h"
#include "platform/controls/ImageList.h"
#include "platform/win/Keys.h"
#include "platform/win/Twips.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>
#include <string>

namespace platform::controls {
namespace {

using platform::com::AutomationError;

// Turns a refused call into a number that can be compared in a table: the Number of the
// AutomationError, or 0 if nothing was thrown. An exception of another type is not caught here and
// fails the test by itself.
int ErrorOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const AutomationError &error) {
        return error.Number();
    }
    return 0;
}

// One plain colour over the whole image, so that a single pixel read back later tells which image
// was drawn.
QImage Square(QColor colour)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// Three columns and rows "alpha", "beta", "gamma" keyed "Ka", "Kb", "Kc".
struct ListFixture {
    // The mixed case of "Beta" and the sizes 10, 30, 20 matter: the sort tests need texts that
    // differ in case and a second column whose order differs from the first. The Size column gets
    // 900 as its width and right alignment, which the column test reads back.
    ListFixture()
    {
        list.resize(320, 200);
        list.ColumnHeaders().Add(QStringLiteral("Name"));
        list.ColumnHeaders().Add(QStringLiteral("Size"), 900, lvwColumnRight);
        list.ColumnHeaders().Add(QStringLiteral("Kind"));
        const char *rows[][3] = {{"Ka", "alpha", "10"}, {"Kb", "Beta", "30"}, {"Kc", "gamma", "20"}};
        for (const auto &row : rows) {
            // Add takes the key first and then the text; sub-item 1 is the Size column, and the
            // Kind texts stay empty.
            ListItem &item = list.ListItems().Add(QString::fromLatin1(row[0]),
                                                  QString::fromLatin1(row[1]));
            item.SetSubItems(1, QString::fromLatin1(row[2]));
        }
    }

    // For tests that need real geometry, painting or input. It returns void because a failing
    // ASSERT_TRUE leaves the function with a plain return.
    void Show()
    {
        list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    }

    // The index counts from 1. The point is in the viewport's coordinates, so it can go straight
    // into a mouse call on the viewport, but needs mapTo before it is used as a point of the
    // control.
    QPoint Centre(int index)
    {
        return list.visualItemRect(&list.ListItems().Item(index)).center();
    }

    // Reads by position through the collection, so it shows the order a host sees and not the
    // order of adding.
    QStringList Texts() const
    {
        QStringList texts;
        for (int i = 1; i <= list.ListItems().Count(); ++i)
            texts << list.ListItems().Item(i).Text();
        return texts;
    }

    ListView list;
};

// The table runs in order on one list, so a later row can clash with a key that an earlier row
// added. The second half follows one key through removal, renaming, deletion and Clear to see that
// the lookup by key keeps pace with the rows.
TEST(ListViewTest, KeysAreUniqueWithoutRegardToCaseAndNeverNumbers)
{
    ListFixture f;
    // An empty key is accepted twice, so it does not take part in the check for duplicates. A text
    // that reads as a number is refused even with a blank before it. The last three keys differ in
    // the case of letters inside and outside ASCII.
    struct Case {
        const char *key;
        int error;
    } cases[] = {
        {"Kb", ErrKeyNotUnique}, {"kB", ErrKeyNotUnique}, {"12", ErrInvalidKey},
        {" 3.5", ErrInvalidKey}, {"K12", 0}, {"", 0}, {"", 0},
        {"KÄSE", 0}, {"kÄse", ErrKeyNotUnique}, {"käse", ErrKeyNotUnique},
    };
    // Starts with the three rows of the fixture. The table adds "K12", two empty keys and "KÄSE",
    // so it ends at 7 and position 8 is the first one out of bounds below.
    int count = 3;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        // The keys hold letters outside ASCII, so they are decoded as UTF-8 and not as Latin-1.
        const int error = ErrorOf([&] { f.list.ListItems().Add(QString::fromUtf8(c.key), "x"); });
        EXPECT_EQ(error, c.error);
        count += error == 0 ? 1 : 0;
        EXPECT_EQ(f.list.ListItems().Count(), count); // a refused item is not added
    }
    EXPECT_EQ(f.list.ListItems().Item(QStringLiteral("kc")).Text(), u"gamma");
    EXPECT_EQ(f.list.ListItems().Find(QStringLiteral("none")), nullptr);
    EXPECT_EQ(ErrorOf([&] { f.list.ListItems().Item(QStringLiteral("none")); }),
              ErrElementNotFound);
    // Positions run from 1 to the count, so 0 is out of bounds just like the position after the
    // last row.
    EXPECT_EQ(ErrorOf([&] { f.list.ListItems().Item(0); }), ErrIndexOutOfBounds);
    EXPECT_EQ(ErrorOf([&] { f.list.ListItems().Item(count + 1); }), ErrIndexOutOfBounds);
    // The type held by the variant decides the meaning: a number is a position, a string is a key.
    EXPECT_EQ(f.list.ListItems().Item(QVariant(2)).Key(), u"Kb");
    EXPECT_EQ(f.list.ListItems().Item(QVariant(QStringLiteral("Kb"))).Index(), 2);

    // A removed item gives its key free again, by whatever way it went.
    f.list.ListItems().Remove(QStringLiteral("KB"));
    EXPECT_EQ(f.list.ListItems().Find(QStringLiteral("Kb")), nullptr);
    // The row behind the removed one moves up, so "Kc" goes from position 3 to 2, and its own
    // Index must agree.
    EXPECT_EQ(f.list.ListItems().Item(2).Key(), u"Kc");
    EXPECT_EQ(f.list.ListItems().Item(2).Index(), 2);
    EXPECT_NO_THROW(f.list.ListItems().Add(QStringLiteral("Kb"), "again"));

    // A new key frees the old one; a taken or numeric one is refused and changes nothing.
    ListItem &renamed = f.list.ListItems().Item(QStringLiteral("Kb"));
    renamed.SetKey(QStringLiteral("KB2"));
    EXPECT_EQ(f.list.ListItems().Find(QStringLiteral("kb2")), &renamed);
    EXPECT_EQ(f.list.ListItems().Find(QStringLiteral("Kb")), nullptr);
    // Both refusals must leave the item under its present key, in Key as well as in the lookup,
    // which the two checks after them confirm.
    EXPECT_EQ(ErrorOf([&] { renamed.SetKey(QStringLiteral("Kc")); }), ErrKeyNotUnique);
    EXPECT_EQ(ErrorOf([&] { renamed.SetKey(QStringLiteral("7")); }), ErrInvalidKey);
    EXPECT_EQ(renamed.Key(), u"KB2");
    EXPECT_EQ(f.list.ListItems().Find(QStringLiteral("KB2")), &renamed);
    // The new key equals the item's own key but for case. It must not count as a duplicate of
    // itself, and the new spelling is kept.
    renamed.SetKey(QStringLiteral("kb2"));
    EXPECT_EQ(renamed.Key(), u"kb2");
    // Deletes the item directly and not through Remove, so the item itself has to give up its key
    // on the way out.
    delete f.list.topLevelItem(0);
    EXPECT_EQ(f.list.ListItems().Find(QStringLiteral("Ka")), nullptr);
    f.list.ListItems().Clear();
    EXPECT_EQ(f.list.ListItems().Count(), 0);
    // "Kc" belonged to a row that Clear took away, so adding it again fails if Clear leaves keys
    // behind.
    EXPECT_NO_THROW(f.list.ListItems().Add(QStringLiteral("Kc"), "after clear"));
}

// Three columns give the item its text and the sub-items 1 and 2. Index 3 would need a fourth
// column, and index 0 is the item's own text; both are refused with the same number.
TEST(ListViewTest, InsertPlacesBeforeAPositionAndSubItemsNeedAColumn)
{
    ListFixture f;
    // Position 1 puts the new row before the first one and pushes the others down by one. Position
    // 9 in a list of four rows is refused.
    ListItem &item = f.list.ListItems().Insert(1, QStringLiteral("K0"), QStringLiteral("first"));
    EXPECT_EQ(item.Index(), 1);
    EXPECT_EQ(f.Texts(), (QStringList{"first", "alpha", "Beta", "gamma"}));
    EXPECT_EQ(ErrorOf([&] { f.list.ListItems().Insert(9, QString(), "x"); }), ErrIndexOutOfBounds);
    // The old first row is now at position 2 and has kept its size.
    EXPECT_EQ(f.list.ListItems().Item(2).SubItems(1), u"10");
    EXPECT_EQ(ErrorOf([&] { item.SetSubItems(3, "no column"); }), 380);
    EXPECT_EQ(ErrorOf([&] { item.SetSubItems(0, "the text is no sub-item"); }), 380);
}

// Follows one column from shown to hidden and back, and then checks that a hidden column stays
// hidden when its position changes.
TEST(ListViewTest, HiddenColumnsHaveWidthZeroUntilWidenedAgain)
{
    ListFixture f;
    // Fixes the resolution so that the pixel widths do not depend on the screen: at 96 dots per
    // inch one pixel is 15 units, so 900 gives 60 pixels and 1500 gives 100.
    platform::win::SetDpiOverride(96, 96);
    ColumnHeader &size = f.list.ColumnHeaders().Item(2);
    EXPECT_DOUBLE_EQ(size.Width(), 900);
    EXPECT_EQ(size.WidthPixels(), 60);
    EXPECT_EQ(size.Alignment(), lvwColumnRight);
    size.SetWidth(0);
    EXPECT_TRUE(f.list.isColumnHidden(1));
    EXPECT_EQ(size.Width(), 0);
    // A column added with width 0 starts hidden. It is the fourth by Index and section 3 for Qt.
    ColumnHeader &added = f.list.ColumnHeaders().Add(QStringLiteral("Hidden"), 0);
    EXPECT_TRUE(f.list.isColumnHidden(3));
    size.SetWidth(1500);
    EXPECT_FALSE(f.list.isColumnHidden(1));
    EXPECT_EQ(size.WidthPixels(), 100);
    EXPECT_EQ(added.Index(), 4);

    // Removing a column moves the later texts one column to the left.
    f.list.ColumnHeaders().Remove(2);
    EXPECT_EQ(f.list.ColumnHeaders().Count(), 3);
    // "Kind" moves from position 3 to 2 and the hidden column from section 3 to 2, so both the
    // caption and the hidden state have to move along.
    EXPECT_EQ(f.list.ColumnHeaders().Item(2).Text(), u"Kind");
    EXPECT_EQ(f.list.ColumnHeaders().Item(3).Index(), 3);
    EXPECT_TRUE(f.list.isColumnHidden(2));
    // Sub-item 1 is now the Kind text, which was not set. Reading "10" here would mean that the
    // removed column's texts had stayed behind.
    EXPECT_EQ(f.list.ListItems().Item(1).SubItems(1), u"");
    // The override belongs to no list object, so it does not end with the fixture and is set back
    // here for the tests that follow.
    platform::win::SetDpiOverride(0, 0);
}

// Two widths are told apart: WidthPixels is the width a column was given, columnWidth the one it
// has on screen. The last shown column may be wider on screen than it was given, and the filling
// moves to another column as columns are hidden, added or removed.
TEST(ListViewTest, TheLastShownColumnFillsTheRowButNeverShrinksBelowItsOwnWidth)
{
    ListView list;
    for (const char *caption : {"Name", "Size", "Kind"})
        list.ColumnHeaders().Add(QString::fromLatin1(caption)).SetWidthPixels(100);
    list.ListItems().Add(QString(), QStringLiteral("DATA0001")).SetSubItems(1, QStringLiteral("4"));
    list.resize(600, 200);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    auto &columns = list.ColumnHeaders();
    const auto room = [&list] { return list.viewport()->width(); };
    // Right edge of a column in the header's viewport. Equal to room() it means that the columns
    // end exactly where the visible area ends.
    const auto rightEdge = [&list](int column) {
        return list.header()->sectionViewportPosition(column) + list.columnWidth(column);
    };
    // Three columns of 100 pixels cover half of a list 600 wide, so the third has to be drawn
    // wider to reach the edge.
    EXPECT_EQ(rightEdge(2), room()) << "an empty strip is left in the header";
    EXPECT_EQ(columns.Item(3).WidthPixels(), 100); // its own width stays what it was given

    columns.Item(3).SetWidthPixels(0); // the column before takes the room
    EXPECT_EQ(rightEdge(1), room());
    EXPECT_EQ(list.header()->length(), room()) << "the hidden column still takes room";
    EXPECT_EQ(columns.Item(2).WidthPixels(), 100);
    columns.Item(3).SetWidthPixels(100); // and gives it back
    EXPECT_EQ(list.columnWidth(1), 100);
    EXPECT_EQ(rightEdge(2), room());

    // A new last column takes over the filling, so the third one falls back to its own 100 pixels.
    // Removing the new column hands the filling back.
    list.ColumnHeaders().Add(QStringLiteral("Modified")).SetWidthPixels(80);
    EXPECT_EQ(list.columnWidth(2), 100);
    EXPECT_EQ(rightEdge(3), room());
    list.ColumnHeaders().Remove(4);
    EXPECT_EQ(rightEdge(2), room());

    // Three columns of 100 need 300 pixels. The new size and the scroll bar may arrive with later
    // events, so the checks wait for them and do not read at once.
    list.resize(220, 200); // too narrow: the last column keeps its width and the list scrolls
    EXPECT_TRUE(QTest::qWaitFor([&] { return room() < 220; }));
    EXPECT_EQ(list.columnWidth(2), 100);
    EXPECT_TRUE(QTest::qWaitFor([&] { return list.horizontalScrollBar()->isVisible(); }));
    list.resize(700, 200);
    EXPECT_TRUE(QTest::qWaitFor([&] { return rightEdge(2) == room(); }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !list.horizontalScrollBar()->isVisible(); }))
        << "the list scrolls although its columns fit";
}

// Checks that the point carried by a mouse signal can be handed to HitTest as it is, with no
// conversion by the host.
TEST(ListViewTest, MouseEventsCarryButtonShiftAndAPointForTheHitTest)
{
    ListFixture f;
    f.Show();
    struct Press {
        int button = -1;
        int shift = -1;
        double x = 0;
        double y = 0;
    };
    // One list for all three signals, so that their order can be compared and not just their
    // number.
    QList<QString> order;
    Press down;
    Press up;
    QObject::connect(&f.list, &ListView::MouseDown, [&](int b, int s, double x, double y) {
        down = {b, s, x, y};
        order << QStringLiteral("MouseDown");
    });
    QObject::connect(&f.list, &ListView::MouseUp, [&](int b, int s, double x, double y) {
        up = {b, s, x, y};
        order << QStringLiteral("MouseUp");
    });
    QObject::connect(&f.list, &ListView::ItemClick, [&](ListItem *item) {
        order << QStringLiteral("ItemClick ") + item->Key();
    });

    // The item click comes between press and release, so a host's MouseUp handler already finds
    // the new selection.
    QTest::mouseClick(f.list.viewport(), Qt::LeftButton, Qt::ShiftModifier, f.Centre(2));
    EXPECT_EQ(order, (QList<QString>{"MouseDown", "ItemClick Kb", "MouseUp"}));
    EXPECT_EQ(down.button, vbLeftButton);
    // Shift alone is reported as 1; the click without modifiers further down reports 0.
    EXPECT_EQ(down.shift, 1);
    EXPECT_EQ(f.list.HitTest(down.x, down.y), &f.list.ListItems().Item(2));
    EXPECT_EQ(f.list.SelectedItem(), &f.list.ListItems().Item(2));

    // Right button on empty space below the rows: nothing under the pointer.
    order.clear();
    // Three rows leave the lower part of a 200 pixel high list empty, so five pixels above the
    // bottom edge no row is hit.
    const QPoint empty(20, f.list.viewport()->height() - 5);
    QTest::mouseClick(f.list.viewport(), Qt::RightButton, {}, empty);
    EXPECT_EQ(order, (QList<QString>{"MouseDown", "MouseUp"}));
    EXPECT_EQ(up.button, vbRightButton);
    EXPECT_EQ(up.shift, 0);
    EXPECT_EQ(f.list.HitTest(up.x, up.y), nullptr);
    // The point counts from the control's corner: the header lies above the rows.
    const QPoint row3 = f.list.viewport()->mapTo(&f.list, f.Centre(3));
    EXPECT_EQ(f.list.HitTestPixels(row3), &f.list.ListItems().Item(3));
    // Two pixels below the control's top lies the header, so the same horizontal position hits no
    // row there.
    EXPECT_EQ(f.list.HitTestPixels(QPoint(row3.x(), 2)), nullptr);
}

// The key code is passed by reference, and a handler that sets it to 0 keeps the key from acting.
// The handler does this for the first key click and lets the second one through.
TEST(ListViewTest, KeyDownReportsVirtualKeysAndCanSwallowThem)
{
    ListFixture f;
    f.Show();
    f.list.SetSelectedItem(&f.list.ListItems().Item(1));
    QList<int> keys;
    bool swallow = true;
    QObject::connect(&f.list, &ListView::KeyDown, [&](int &keyCode, int shift) {
        // Code and shift state go into one flat list, so each press adds two numbers.
        keys << keyCode << shift;
        if (swallow)
            keyCode = 0;
    });
    QSignalSpy clicks(&f.list, &ListView::ItemClick);
    QTest::keyClick(&f.list, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(keys, (QList<int>{17, 2, 40, 2})); // Ctrl itself, then the arrow
    // The arrow was swallowed, so the selection is still on the first row and the next Down moves
    // it to the second.
    EXPECT_EQ(f.list.SelectedItem(), &f.list.ListItems().Item(1));
    swallow = false;
    QTest::keyClick(&f.list, Qt::Key_Down);
    EXPECT_EQ(f.list.SelectedItem(), &f.list.ListItems().Item(2));
    ASSERT_EQ(clicks.count(), 1); // a move by key is an item click
    EXPECT_EQ(clicks.at(0).at(0).value<ListItem *>(), &f.list.ListItems().Item(2));
}

// Each signal is written down as the key followed by + or -, as the item's state is when the
// signal arrives, so the list shows both the order and the value of the changes.
TEST(ListViewTest, ItemCheckComesForUserAndCodeChangesOnly)
{
    ListFixture f;
    f.list.SetCheckboxes(true); // existing items get empty marks quietly
    ListItem &beta = f.list.ListItems().Item(2);
    QStringList seen;
    QObject::connect(&f.list, &ListView::ItemCheck, [&](ListItem *item) {
        seen << item->Key() + (item->Checked() ? "+" : "-");
    });
    EXPECT_FALSE(beta.Checked());
    beta.SetChecked(true);
    beta.SetChecked(true); // no change, no event
    // The first row is unchecked already, so this raises nothing, just like the second
    // SetChecked(true) above.
    f.list.ListItems().Item(1).SetChecked(false);
    beta.SetChecked(false);
    EXPECT_EQ(seen, (QStringList{"Kb+", "Kb-"}));
    // With check boxes on, a new row gets its empty mark without a signal, so the count stays at
    // two.
    ListItem &added = f.list.ListItems().Add(QStringLiteral("Kd"), QStringLiteral("delta"));
    EXPECT_FALSE(added.Checked());
    EXPECT_EQ(seen.size(), 2);

    // The user's click on the box.
    f.Show();
    seen.clear();
    const QRect row = f.list.visualItemRect(&beta);
    // The position of the box depends on the style, so the style is asked for it with the row's
    // rectangle. Without the HasCheckIndicator feature its layout has no box to report.
    QStyleOptionViewItem option;
    option.initFrom(&f.list);
    option.rect = row;
    option.features = QStyleOptionViewItem::HasCheckIndicator;
    const QRect box = f.list.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator,
                                                     &option, &f.list);
    QTest::mouseClick(f.list.viewport(), Qt::LeftButton, {}, box.center());
    EXPECT_EQ(seen, (QStringList{"Kb+"}));
    EXPECT_TRUE(beta.Checked());
}

// The click must be tested against the box as drawn. The style knows nothing of the indent, so the
// test shifts the style's rectangle by two indent widths to find the drawn box.
TEST(ListViewTest, TheCheckBoxOfAnIndentedRowTogglesWhereItIsDrawn)
{
    ListFixture f;
    f.list.SetCheckboxes(true);
    ListItem &beta = f.list.ListItems().Item(2);
    beta.SetIndent(2);
    f.Show();
    QStyleOptionViewItem option;
    option.initFrom(&f.list);
    option.rect = f.list.visualItemRect(&beta);
    option.features = QStyleOptionViewItem::HasCheckIndicator;
    const QRect unshifted = f.list.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator,
                                                           &option, &f.list);
    const QRect drawn = unshifted.translated(2 * f.list.IndentWidth(), 0);

    // Left of the drawn box, where an unindented row has its box, nothing toggles.
    QTest::mouseClick(f.list.viewport(), Qt::LeftButton, {}, unshifted.center());
    EXPECT_FALSE(beta.Checked());
    QTest::mouseClick(f.list.viewport(), Qt::LeftButton, {}, drawn.center());
    EXPECT_TRUE(beta.Checked());
    // A second click on the same spot takes the mark off again, so the shifted box works in both
    // directions.
    QTest::mouseClick(f.list.viewport(), Qt::LeftButton, {}, drawn.center());
    EXPECT_FALSE(beta.Checked());
}

// Each style gets a fresh list with a small and a large image list. The checks compare the
// rectangles of the first two items with each other, so they do not depend on exact spacing.
TEST(ListViewTest, EachStyleLaysTheItemsOutAsItsNameSaysAndTakesClicksWhereTheyAreShown)
{
    struct Case {
        int view;
        bool sideBySide; // item 2 right of item 1, on the same line
        int iconSide;
    };
    // lvwIcon has to make room for the 32 pixel images, the other two for the 16 pixel ones. In
    // lvwList the items stand below each other, in the others side by side.
    const Case cases[] = {{lvwIcon, true, 32}, {lvwSmallIcon, true, 16}, {lvwList, false, 16}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.view);
        ListFixture f;
        ImageList small, large;
        small.Images().Add(Square(Qt::red));
        QImage big(32, 32, QImage::Format_ARGB32);
        big.fill(Qt::blue);
        large.SetImageSize(32, 32);
        large.Images().Add(big);
        f.list.SetSmallIcons(&small);
        f.list.SetIcons(&large);
        for (int i = 1; i <= 3; ++i)
            f.list.ListItems().Item(i).SetSmallIcon(1);
        f.list.SetView(c.view);
        f.Show();
        EXPECT_EQ(f.list.View(), c.view);
        // In these styles the items are shown by a widget other than the viewport. ItemRect is
        // relative to that widget, so the clicks go to it.
        QWidget *area = f.list.ItemArea();
        ASSERT_NE(area, f.list.viewport());
        // The area covers the header: no column titles in these styles.
        EXPECT_EQ(area->mapTo(&f.list, QPoint(0, 0)).y(), f.list.contentsRect().top());
        const QRect first = f.list.ItemRect(&f.list.ListItems().Item(1));
        const QRect second = f.list.ItemRect(&f.list.ListItems().Item(2));
        if (c.sideBySide) {
            EXPECT_GE(second.left(), first.right());
            EXPECT_EQ(second.top(), first.top());
        } else {
            EXPECT_EQ(second.left(), first.left());
            EXPECT_GE(second.top(), first.bottom());
        }
        EXPECT_GE(first.height(), c.iconSide);
        if (c.view == lvwIcon) { // the name under the icon
            // The name stands under the icon, so an item must be higher than the icon and one line
            // of text together.
            EXPECT_GT(first.height(), c.iconSide + QFontMetrics(f.list.font()).height());
        }

        QSignalSpy clicks(&f.list, &ListView::ItemClick);
        QTest::mouseClick(area, Qt::LeftButton, {}, second.center());
        ASSERT_EQ(clicks.size(), 1);
        EXPECT_EQ(clicks.at(0).at(0).value<ListItem *>(), &f.list.ListItems().Item(2));
        EXPECT_EQ(f.list.SelectedItem(), &f.list.ListItems().Item(2));
        // HitTestPixels counts from the control's corner, so the point is mapped out of the item
        // area first.
        const QPoint inControl = area->mapTo(&f.list, first.center());
        EXPECT_EQ(f.list.HitTestPixels(inControl), &f.list.ListItems().Item(1));
        EXPECT_TRUE(f.list.hasFocus());

        // Going back to the report style must bring back both the viewport as item area and the
        // header.
        f.list.SetView(lvwReport);
        EXPECT_EQ(f.list.ItemArea(), f.list.viewport());
        EXPECT_FALSE(f.list.isHeaderHidden());
    }
}

// Two flags steer the handlers, so one list goes through a refusal before the edit, a refusal
// after it, an accepted edit and an edit given up with Escape.
TEST(ListViewTest, LabelEditAsksBeforeAndAfterAndACancelKeepsTheOldText)
{
    ListFixture f;
    f.Show();
    ListItem &alpha = f.list.ListItems().Item(1);
    f.list.SetSelectedItem(&alpha);
    bool refuseBefore = true;
    int befores = 0;
    QObject::connect(&f.list, &ListView::BeforeLabelEdit, [&](bool &cancel) {
        ++befores;
        cancel = refuseBefore;
    });
    bool refuseAfter = true;
    QStringList offered;
    QObject::connect(&f.list, &ListView::AfterLabelEdit, [&](bool &cancel, QString &text) {
        // Recorded before the handler trims the text, so offered holds what was typed and not what
        // the handler made of it.
        offered << text;
        cancel = refuseAfter;
        if (!refuseAfter)
            text = text.trimmed();
    });
    // The editor is looked up afresh each time, because it exists just while a label is being
    // edited.
    const auto editor = [&f]() { return f.list.viewport()->findChild<QLineEdit *>(); };
    // Replaces the whole text and confirms it with Return. The wait at the end lets the edit
    // close, so that the checks after it see the final text.
    const auto type = [&](const QString &text) {
        QLineEdit *line = editor();
        ASSERT_NE(line, nullptr);
        line->selectAll();
        QTest::keyClicks(line, text);
        QTest::keyClick(line, Qt::Key_Return);
        QTRY_VERIFY(!f.list.IsEditingLabel());
    };

    f.list.StartLabelEdit();
    EXPECT_EQ(befores, 1);
    EXPECT_FALSE(f.list.IsEditingLabel());

    refuseBefore = false;
    f.list.StartLabelEdit();
    ASSERT_TRUE(f.list.IsEditingLabel());
    type(QStringLiteral("omega"));
    // The text was offered once and then refused, so the item keeps "alpha".
    EXPECT_EQ(offered, (QStringList{"omega"}));
    EXPECT_EQ(alpha.Text(), u"alpha");

    refuseAfter = false;
    f.list.StartLabelEdit();
    type(QStringLiteral(" omega "));
    EXPECT_EQ(alpha.Text(), u"omega"); // the hook's text is taken
    // The refused start counts too: one refusal, one edit whose result was refused and one
    // accepted edit make three.
    EXPECT_EQ(befores, 3);

    // Escape ends the edit without the after hook; manual mode: a click does not edit.
    f.list.StartLabelEdit();
    ASSERT_NE(editor(), nullptr);
    QTest::keyClick(editor(), Qt::Key_Escape);
    QTRY_VERIFY(!f.list.IsEditingLabel());
    // Still the two texts offered before, "omega" and " omega ", so Escape offered nothing.
    EXPECT_EQ(offered.size(), 2);
    EXPECT_EQ(alpha.Text(), u"omega");
}

// A short list, so each sort is done when the setter returns and the order can be read straight
// away, without waiting for events.
TEST(ListViewTest, SortedListsOrderByTextWithoutCaseAndTakeNewItemsInPlace)
{
    ListFixture f;
    f.list.SetSortKey(0);
    EXPECT_EQ(f.Texts(), (QStringList{"alpha", "Beta", "gamma"})); // not sorted yet
    // The first row becomes "delta", so the texts read delta, Beta, gamma and a sort has something
    // to do.
    f.list.ListItems().Item(1).SetText(QStringLiteral("delta"));
    ListItem &gamma = f.list.ListItems().Item(3);
    f.list.SetSelectedItem(&gamma);
    f.list.SetSorted(true);
    EXPECT_EQ(f.Texts(), (QStringList{"Beta", "delta", "gamma"}));
    EXPECT_EQ(f.list.SelectedItem(), &gamma); // the selection moves with its item
    EXPECT_EQ(f.list.currentItem(), &gamma);
    EXPECT_EQ(f.list.ListItems().Find(QStringLiteral("Kc")), &gamma);
    f.list.SetSortOrder(lvwDescending);
    EXPECT_EQ(f.Texts(), (QStringList{"gamma", "delta", "Beta"}));
    // Without regard to case "Epsilon" belongs between "gamma" and "delta". Compared by character
    // codes, its capital would put it behind both.
    f.list.ListItems().Add(QString(), QStringLiteral("Epsilon"));
    f.list.ListItems().Add(QString(), QStringLiteral("a"));
    EXPECT_EQ(f.Texts(), (QStringList{"gamma", "Epsilon", "delta", "Beta", "a"}));
    // Equal texts take the place after the equal ones, in the middle and at either end.
    ListItem *equal[] = {&f.list.ListItems().Add(QString(), QStringLiteral("DELTA")),
                         &f.list.ListItems().Add(QString(), QStringLiteral("A")),
                         &f.list.ListItems().Add(QString(), QStringLiteral("Gamma"))};
    EXPECT_EQ(f.Texts(),
              (QStringList{"gamma", "Gamma", "Epsilon", "delta", "DELTA", "Beta", "a", "A"}));
    // Takes the three equal rows out again, so that five rows are left for the sort by size.
    for (ListItem *item : equal)
        f.list.ListItems().Remove(item);
    f.list.SetSort(1, lvwAscending);
    // "Epsilon" and "a" have no size, and empty texts come first in ascending order. The five
    // sizes are then two empty ones, 10, 20 and 30.
    EXPECT_EQ(f.list.ListItems().Item(1).SubItems(1), u"");
    EXPECT_EQ(f.list.ListItems().Item(5).SubItems(1), u"30");
    // A sort key beyond the columns leaves the order alone.
    const QStringList before = f.Texts();
    f.list.SetSortKey(7);
    EXPECT_EQ(f.Texts(), before);
}

// An icon may be named by position or by key, and the number is kept even while no image list is
// attached. The last part looks at painted pixels to see that an indent moves what is drawn.
TEST(ListViewTest, ItemsShowIconsIndentsAndColoursOfTheirOwn)
{
    ListFixture f;
    ImageList images;
    images.Images().Add(Square(Qt::red), QStringLiteral("red"));
    images.Images().Add(Square(Qt::blue), QStringLiteral("blue"));
    ListItem &alpha = f.list.ListItems().Item(1);
    alpha.SetSmallIcon(2); // before the images are attached: shown once they are
    EXPECT_TRUE(alpha.icon(0).isNull());
    f.list.SetSmallIcons(&images);
    EXPECT_FALSE(alpha.icon(0).isNull());
    // Image 2 is the blue one, and a pixel from the middle of the icon proves which image was
    // taken.
    EXPECT_EQ(alpha.icon(0).pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::blue));
    alpha.SetSmallIcon(QStringLiteral("RED"));
    // The key is found without regard to case and stored as the image's position.
    EXPECT_EQ(alpha.SmallIcon(), 1);
    // Two images are attached, so 3 is out of bounds, while an unknown key gives the error for a
    // missing element.
    EXPECT_EQ(ErrorOf([&] { alpha.SetSmallIcon(3); }), ErrIndexOutOfBounds);
    EXPECT_EQ(ErrorOf([&] { alpha.SetSmallIcon(QStringLiteral("green")); }), ErrElementNotFound);
    EXPECT_EQ(f.list.ListItems().Add(QString(), "with icon", 2).SmallIcon(), 2);

    alpha.SetForeColor(Qt::darkRed);
    alpha.SetBold(true);
    alpha.SetTag(QStringLiteral("the medium"));
    alpha.ListSubItems(1).SetForeColor(Qt::darkGreen);
    EXPECT_EQ(alpha.ForeColor(), QColor(Qt::darkRed));
    EXPECT_TRUE(alpha.Bold());
    EXPECT_EQ(alpha.Tag().toString(), u"the medium");
    EXPECT_EQ(alpha.ListSubItems(1).ForeColor(), QColor(Qt::darkGreen));
    // Bold was set on the item alone; its sub-item keeps a format of its own.
    EXPECT_FALSE(alpha.ListSubItems(1).Bold());

    // An indent moves the first column's contents by image widths.
    f.Show();
    // Takes the selection away before the picture is made, so that no highlighted row disturbs the
    // comparison with the background.
    f.list.SetSelectedItem(nullptr);
    f.list.ListItems().Item(2).SetIndent(2);
    const QImage shot = f.list.viewport()->grab().toImage();
    const QRect row2 = f.list.visualItemRect(&f.list.ListItems().Item(2));
    const QRect row1 = f.list.visualItemRect(&alpha);
    // Finds the leftmost column of pixels in which the row differs from its background, or -1 if
    // nothing is drawn. The background is read near the row's right end, away from icon and text.
    const auto firstInk = [&shot](const QRect &row) {
        const QColor base = shot.pixelColor(row.right() - 2, row.center().y());
        for (int x = 0; x < row.width(); ++x) {
            for (int y = row.top(); y <= row.bottom(); ++y) {
                if (shot.pixelColor(x, y) != base)
                    return x;
            }
        }
        return -1;
    };
    // An indent of 2 is worth 32 pixels at an image width of 16. Row 1 starts with its icon and
    // row 2 has none, so 16 pixels of allowance are taken off.
    EXPECT_GE(firstInk(row2) - firstInk(row1), 2 * 16 - 16); // past the icon column of row 1
    EXPECT_EQ(f.list.ListItems().Item(2).Indent(), 2);
    // The image list is declared after the fixture and so is destroyed before it; the list lets go
    // of it first.
    f.list.SetSmallIcons(nullptr);
}

// The spy stands for a host's handler: selecting and clearing by code, in single selection, must
// leave it at zero.
TEST(ListViewTest, SelectionByCodeRaisesNoItemClick)
{
    ListFixture f;
    QSignalSpy clicks(&f.list, &ListView::ItemClick);
    EXPECT_EQ(f.list.SelectedItem(), nullptr);
    f.list.SetSelectedItem(&f.list.ListItems().Item(3));
    EXPECT_EQ(f.list.SelectedItem(), &f.list.ListItems().Item(3));
    EXPECT_TRUE(f.list.ListItems().Item(3).Selected());
    f.list.SetSelectedItem(nullptr);
    EXPECT_EQ(f.list.SelectedItem(), nullptr);
    EXPECT_EQ(clicks.count(), 0);

    f.list.SetMultiSelect(true);
    f.list.ListItems().Item(1).SetSelected(true);
    f.list.ListItems().Item(3).SetSelected(true);
    EXPECT_EQ(f.list.selectedItems().size(), 2);

    // An item of another list is refused, although it is a valid item, because it is no row of
    // this one.
    ListView other;
    ListItem &stranger = other.ListItems().Add(QStringLiteral("Kx"), QStringLiteral("x"));
    EXPECT_EQ(ErrorOf([&] { f.list.SetSelectedItem(&stranger); }), ErrElementNotFound);
}

// Sends a double click to a row and a click to a header section, and checks that the host hears of
// both.
TEST(ListViewTest, DoubleClickAndColumnClickReachTheHost)
{
    ListFixture f;
    f.Show();
    QSignalSpy doubles(&f.list, &ListView::DblClick);
    QList<int> columns;
    QObject::connect(&f.list, &ListView::ColumnClick,
                     [&](ColumnHeader *column) { columns << column->Index(); });
    QTest::mouseDClick(f.list.viewport(), Qt::LeftButton, {}, f.Centre(1));
    EXPECT_EQ(doubles.count(), 1);
    QHeaderView *header = f.list.header();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(2) + 5, header->height() / 2));
    // The click went to section 2, counted from 0; the column reports itself as 3, counted from 1.
    EXPECT_EQ(columns, (QList<int>{3}));
}

// Forty rows "row 01" .. "row 40" keyed "K1" .. "K40", three columns, several rows selectable,
// short enough to scroll. The user has clicked row 5 on its size and Shift+clicked row 7 on
// its kind: rows 5 to 7 are selected, row 7 has the focus and row 5 is where the selection
// starts.
struct KeptPositionFixture
{
    // Far more rows than fit into 200 pixels, so that the page keys and End have to scroll.
    static constexpr int Rows = 40;
    KeptPositionFixture()
    {
        list.resize(320, 200);
        list.SetMultiSelect(true);
        for (const char *caption : {"Name", "Size", "Kind"})
            list.ColumnHeaders().Add(QString::fromLatin1(caption)).SetWidthPixels(90);
        Fill();
        // Item clicks and double clicks go into one list in the order they come, so a test can
        // compare the whole sequence as one text.
        QObject::connect(&list, &ListView::ItemClick,
                         [this](ListItem *item) { raised << item->Key(); });
        QObject::connect(&list, &ListView::DblClick,
                         [this] { raised << QStringLiteral("DblClick"); });
        // Does what a host would do in its handler: looks up the row under the pointer from the
        // signal's own point.
        QObject::connect(&list, &ListView::MouseDown, [this](int, int, double x, double y) {
            ListItem *hit = list.HitTest(x, y);
            downOn = hit ? hit->Key() : QString();
        });
    }
    // The number in the text is padded to two digits, so the order by text is the order by number
    // and a descending sort turns the rows exactly round.
    void Fill()
    {
        for (int i = 1; i <= Rows; ++i) {
            ListItem &item = list.ListItems().Add(
                QStringLiteral("K%1").arg(i), QStringLiteral("row %1").arg(i, 2, 10, QChar(u'0')));
            item.SetSubItems(1, QStringLiteral("%1 KB").arg(i * 8));
            item.SetSubItems(2, QStringLiteral("data"));
        }
    }
    // Finds the row by key, so the point is right wherever the row has gone. The column counts
    // from 0.
    QPoint Cell(const QString &key, int column)
    {
        const QModelIndex index = list.indexFromItem(&list.ListItems().Item(key), column);
        return list.visualRect(index).center();
    }
    // The row of an item from 0, -1 for none.
    int Row(const QString &key) const
    {
        const ListItem *item = key.isEmpty() ? nullptr : list.ListItems().Find(key);
        return item ? list.indexOfTopLevelItem(item) : -1;
    }
    // Gives an empty text when there is no item at the row, so callers need not check the row
    // themselves.
    QString KeyAt(int row) const
    {
        const ListItem *item = list.topLevelItem(row);
        return item ? item->Key() : QString();
    }
    // The keys of the selected rows in their order, with blanks between.
    std::string Selected() const
    {
        QStringList keys;
        for (int row = 0; row < list.topLevelItemCount(); ++row) {
            if (list.topLevelItem(row)->Selected())
                keys << KeyAt(row);
        }
        return keys.join(u' ').toStdString();
    }
    // Both ends belong to the range and may come in either order, so a selection that grows
    // upwards gives the same text as one that grows downwards.
    std::string Range(int from, int to) const
    {
        QStringList keys;
        for (int row = qMin(from, to); row <= qMax(from, to); ++row)
            keys << KeyAt(row);
        return keys.join(u' ').toStdString();
    }
    std::string Raised() const { return raised.join(u' ').toStdString(); }
    bool OnScreen(const QString &key) const
    {
        // A row counts as on screen when its middle lies in the viewport, so one cut off at the
        // edge by less than half still counts.
        const ListItem *item = list.ListItems().Find(key);
        return item && list.viewport()->rect().contains(list.visualItemRect(item).center());
    }

    ListView list;
    QStringList raised;
    QString downOn;
};

// Crosses 13 changes of the list with 14 user actions. Each pair starts from the same selection,
// applies the change and then the action, and compares focus, selection and signals with what the
// row keys in the tables lead to. A list that keeps a stale position through a change shows up as
// a wrong row.
TEST(ListViewTest, KeysAndClicksActOnTheRowsOnScreenAfterTheListChanged)
{
    using Change = std::function<void(ListView &)>;
    struct ListChange
    {
        const char *name;
        Change change;
        const char *focus;  // the row with the focus afterwards, "" for none
        const char *anchor; // where a selection with Shift starts afterwards
    };
    // Gives the rows the same keys and names, but they are new items. The table therefore expects
    // neither focus nor anchor to survive, although rows with the old keys exist again.
    const auto refill = [](ListView &list) {
        list.ListItems().Clear();
        for (int i = 1; i <= KeptPositionFixture::Rows; ++i) {
            ListItem &item = list.ListItems().Add(
                QStringLiteral("K%1").arg(i), QStringLiteral("row %1").arg(i, 2, 10, QChar(u'0')));
            item.SetSubItems(1, QStringLiteral("%1 KB").arg(i * 8));
        }
    };
    // The last two texts are the keys expected to hold focus and anchor after the change. With the
    // focused "K7" removed the focus goes to "K6"; with the anchor "K5" removed the anchor falls
    // back to the focused row.
    const ListChange changes[] = {
        {"nothing", [](ListView &) {}, "K7", "K5"},
        {"rows cleared and filled again", refill, "", ""},
        {"rows filled again and one selected by code",
         [&](ListView &list) {
             refill(list);
             list.SetSelectedItem(&list.ListItems().Item(QStringLiteral("K10")));
         },
         "K10", "K10"},
        {"one selected by code",
         [](ListView &list) {
             list.SetSelectedItem(&list.ListItems().Item(QStringLiteral("K12")));
         },
         "K12", "K12"},
        {"the row with the focus removed",
         [](ListView &list) { list.ListItems().Remove(QStringLiteral("K7")); }, "K6", "K5"},
        {"the row where the selection starts removed",
         [](ListView &list) { list.ListItems().Remove(QStringLiteral("K5")); }, "K7", "K7"},
        {"rows above removed",
         [](ListView &list) {
             // Removes position 1 twice, and since the rows move up that takes "K1" and "K2". "K7"
             // goes from row 6 to row 4 and has to keep the focus there.
             list.ListItems().Remove(1);
             list.ListItems().Remove(1);
         },
         "K7", "K5"},
        {"sorted the other way", [](ListView &list) { list.SetSort(0, lvwDescending); }, "K7",
         "K5"},
        {"the column clicked first hidden",
         [](ListView &list) { list.ColumnHeaders().Item(2).SetWidth(0); }, "K7", "K5"},
        {"the column clicked last hidden",
         [](ListView &list) { list.ColumnHeaders().Item(3).SetWidth(0); }, "K7", "K5"},
        {"the column clicked last removed", [](ListView &list) { list.ColumnHeaders().Remove(3); },
         "K7", "K5"},
        {"the columns cleared and defined again",
         [](ListView &list) {
             list.ColumnHeaders().Clear();
             for (const char *caption : {"Name", "Size"})
                 list.ColumnHeaders().Add(QString::fromLatin1(caption)).SetWidthPixels(90);
         },
         "K7", "K5"},
        {"the columns narrowed",
         [](ListView &list) {
             for (int column = 1; column <= 3; ++column)
                 list.ColumnHeaders().Item(column).SetWidthPixels(30);
         },
         "K7", "K5"},
    };

    enum Kind { Move, Extend, Select, Stay, Click, CtrlClick, ShiftClick, DoubleClick };
    struct Action
    {
        const char *name;
        Kind kind;
        Qt::Key key = Qt::Key_unknown;
        // A step of 2 or -2 stands for a page, whose exact length depends on the height of the
        // rows; the check just asks for more than one row.
        int step = 0; // Move and Extend: rows from the focus; 99 the last row, -99 the first
    };
    const Action actions[] = {
        {"Down", Move, Qt::Key_Down, 1},
        {"Up", Move, Qt::Key_Up, -1},
        {"Home", Move, Qt::Key_Home, -99},
        {"End", Move, Qt::Key_End, 99},
        {"PageDown", Move, Qt::Key_PageDown, 2},
        {"PageUp", Move, Qt::Key_PageUp, -2},
        {"Shift+Down", Extend, Qt::Key_Down, 1},
        {"Shift+Up", Extend, Qt::Key_Up, -1},
        {"Space", Select, Qt::Key_Space},
        {"Enter", Stay, Qt::Key_Return},
        {"click", Click},
        {"Ctrl+click", CtrlClick},
        {"Shift+click", ShiftClick},
        {"double click", DoubleClick},
    };

    for (const ListChange &c : changes) {
        for (const Action &a : actions) {
            SCOPED_TRACE(std::string(c.name) + ", then " + a.name);
            // A new list for each pair, so that no action sees what an earlier one left behind.
            KeptPositionFixture f;
            ListView &list = f.list;
            list.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
            list.setFocus();
            // The two clicks go to different columns on purpose: some of the changes hide or
            // remove exactly the columns clicked here.
            QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, f.Cell(QStringLiteral("K5"), 1));
            QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ShiftModifier,
                              f.Cell(QStringLiteral("K7"), 2));
            ASSERT_EQ(f.Selected(), "K5 K6 K7");
            c.change(list);
            // Forgets the signals of the set-up clicks and of the change, so that what is recorded
            // from here on comes from the action.
            f.raised.clear();
            // The selection after the change but before the action; an action that should leave it
            // alone is compared with this. Empty parts are skipped so that no selection gives an
            // empty list and not one empty key.
            const QStringList before
                = QString::fromStdString(f.Selected()).split(u' ', Qt::SkipEmptyParts);
            // The keys become row numbers after the change, because a removal or a sort may have
            // moved the rows. -1 means that no row is expected.
            const int focus = f.Row(QString::fromLatin1(c.focus));
            const int anchor = f.Row(QString::fromLatin1(c.anchor));
            const int last = list.topLevelItemCount() - 1;
            // The target of a click: the row two below the focus, or the third one shown.
            const int shownTop = list.indexOfTopLevelItem(list.itemAt(QPoint(2, 2)));
            // A click has to land on a visible row. With the focus on "K7" in row 6 the target is
            // row 8, if that is on screen; without a focus, or with that row out of sight, it is
            // the third row shown.
            const int target = focus >= 0 && f.OnScreen(f.KeyAt(qMin(focus + 2, last)))
                                   ? qMin(focus + 2, last)
                                   : shownTop + 2;
            const QString targetKey = f.KeyAt(target);
            const QPoint targetPoint = f.Cell(targetKey, 0);

            switch (a.kind) {
            case Move:
            case Extend: {
                QTest::keyClick(&list, a.key,
                                a.kind == Extend ? Qt::ShiftModifier : Qt::NoModifier);
                // For steps of one row, the row above or below the focus, held between 0 and last:
                // Down from row 6 gives 7, and Up from row 0 stays at 0. For pages the value is
                // not used.
                int moved
                    = focus < 0
                          ? 0
                          : qBound(0,
                                   focus + (a.step > 0 ? 1 : -1) * (qAbs(a.step) >= 99 ? last : 1),
                                   last);
                // Home and End do not depend on where the focus was.
                if (a.step == 99)
                    moved = last;
                else if (a.step == -99)
                    moved = 0;
                const ListItem *now = list.currentItem();
                ASSERT_NE(now, nullptr);
                const int nowRow = list.indexOfTopLevelItem(now);
                if (focus < 0) { // nothing had the focus: End goes to the last row, the others to
                                 // the first
                    EXPECT_EQ(nowRow, a.key == Qt::Key_End ? last : 0);
                } else if (qAbs(a.step) == 2) { // a page: further than one row, unless at the end
                    // From row 6 of 40 PageDown must get beyond row 7. From row 38 the bound is 38
                    // as well, so reaching the last row, 39, is enough. PageUp is held to the
                    // mirror image of this.
                    if (a.step > 0)
                        EXPECT_GT(nowRow, qMin(focus + 1, last - 1));
                    else
                        EXPECT_LT(nowRow, qMax(focus - 1, 1));
                } else {
                    EXPECT_EQ(nowRow, moved);
                }
                EXPECT_TRUE(f.OnScreen(now->Key())) << "the focus went off the screen";
                // Exactly one item click, for the row arrived at and not for rows passed on the
                // way.
                EXPECT_EQ(f.Raised(), now->Key().toStdString());
                // A plain move leaves just the new row selected. With Shift the selection runs
                // from the anchor, or from the focus if there is no anchor, or else it is the new
                // row alone.
                if (a.kind == Move)
                    EXPECT_EQ(f.Selected(), now->Key().toStdString());
                else
                    EXPECT_EQ(f.Selected(), f.Range(anchor >= 0  ? anchor
                                                    : focus >= 0 ? focus
                                                                 : nowRow,
                                                    nowRow));
                EXPECT_EQ(list.SelectedItem(), now);
                break;
            }
            case Select: {
                QTest::keyClick(&list, a.key);
                // With no focused row Space has nothing to act on, so neither a signal nor a
                // change of the selection may follow.
                if (focus < 0) {
                    EXPECT_TRUE(f.raised.isEmpty());
                    EXPECT_EQ(f.Selected(), before.join(u' ').toStdString());
                    break;
                }
                const QString key = f.KeyAt(focus);
                EXPECT_TRUE(list.ListItems().Item(key).Selected());
                // An item click is expected just when the row was not selected before. Space on a
                // selected row stays silent.
                EXPECT_EQ(f.Raised(), before.contains(key) ? std::string() : key.toStdString());
                EXPECT_EQ(list.SelectedItem(), &list.ListItems().Item(key));
                break;
            }
            case Stay: {
                int keyCode = 0;
                const auto seen = QObject::connect(&list, &ListView::KeyDown,
                                                   [&keyCode](int &code, int) { keyCode = code; });
                QTest::keyClick(&list, a.key);
                // The handler writes to a variable of this block, so it is disconnected before the
                // block ends.
                QObject::disconnect(seen);
                EXPECT_EQ(keyCode, 13);
                EXPECT_TRUE(f.raised.isEmpty());
                EXPECT_EQ(f.Selected(), before.join(u' ').toStdString());
                ListItem *selected = list.SelectedItem();
                // SelectedItem must name one of the rows that were selected before; which one of
                // several is left open.
                if (before.isEmpty())
                    EXPECT_EQ(selected, nullptr);
                else
                    EXPECT_TRUE(selected && before.contains(selected->Key()));
                break;
            }
            case Click:
            case CtrlClick:
            case ShiftClick: {
                const Qt::KeyboardModifiers modifiers = a.kind == CtrlClick    ? Qt::ControlModifier
                                                        : a.kind == ShiftClick ? Qt::ShiftModifier
                                                                               : Qt::NoModifier;
                QTest::mouseClick(list.viewport(), Qt::LeftButton, modifiers, targetPoint);
                EXPECT_EQ(f.Raised(), targetKey.toStdString());
                // The row found from the signal's point must be the row that was clicked, also
                // after columns or rows have changed.
                EXPECT_EQ(f.downOn.toStdString(), targetKey.toStdString());
                EXPECT_EQ(list.currentItem(), &list.ListItems().Item(targetKey));
                // A plain click leaves the target alone selected, Ctrl adds one row to the
                // selection, and Shift selects from the anchor to the target, with the same
                // fallbacks as for the keys.
                if (a.kind == Click)
                    EXPECT_EQ(f.Selected(), targetKey.toStdString());
                else if (a.kind == CtrlClick)
                    EXPECT_EQ(QString::fromStdString(f.Selected()).split(u' ').size(),
                              before.size() + 1);
                else
                    EXPECT_EQ(f.Selected(), f.Range(anchor >= 0  ? anchor
                                                    : focus >= 0 ? focus
                                                                 : target,
                                                    target));
                break;
            }
            case DoubleClick:
                // A widget gets the first click of a double click as a click.
                QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, targetPoint);
                QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, targetPoint);
                // The pair of clicks gives one item click followed by the double click; the second
                // press adds no item click of its own.
                EXPECT_EQ(f.Raised(), targetKey.toStdString() + " DblClick");
                EXPECT_EQ(f.downOn.toStdString(), targetKey.toStdString());
                EXPECT_EQ(f.Selected(), targetKey.toStdString());
                break;
            }
        }
    }
}

// The keys are a mix of ones the list may act on, like Down, and ones it has no use for. Whichever
// widget has the focus in a style, the host must hear of each key once.
TEST(ListViewTest, EachStyleRaisesAKeyOnceWhetherOrNotItActsOnIt)
{
    ListFixture f;
    f.Show();
    f.list.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.list));
    for (int view : {lvwReport, lvwIcon, lvwSmallIcon, lvwList}) {
        SCOPED_TRACE(view);
        f.list.SetView(view);
        f.list.setFocus();
        // The key is sent to the widget that really has the focus, as a user's key would be. The
        // list itself is the fallback if no widget has it.
        QWidget *focused = QApplication::focusWidget() ? QApplication::focusWidget() : &f.list;
        for (Qt::Key key : {Qt::Key_F5, Qt::Key_Delete, Qt::Key_Down}) {
            QList<int> codes;
            const auto connection = QObject::connect(
                &f.list, &ListView::KeyDown, [&codes](int &keyCode, int) { codes << keyCode; });
            QTest::keyClick(focused, key);
            QObject::disconnect(connection);
            // The list holds exactly one code, so a key reported by both the focused widget and
            // the list around it would fail here.
            EXPECT_EQ(codes, (QList<int>{platform::win::VirtualKeyFromQt(key)}));
        }
    }
}

// The inner lock ends first and must not switch updates on while the outer one still holds them
// off.
TEST(ListViewTest, RedrawLocksNest)
{
    ListView list;
    {
        ListView::RedrawLock outer(&list);
        {
            ListView::RedrawLock inner(&list);
        }
        EXPECT_FALSE(list.updatesEnabled());
    }
    EXPECT_TRUE(list.updatesEnabled());
    // If this were counted, the next SetRedraw(false) would just bring the count back to even and
    // updates would stay on.
    list.SetRedraw(true); // an unmatched unlock changes nothing
    list.SetRedraw(false);
    EXPECT_FALSE(list.updatesEnabled());
    list.SetRedraw(true);
    EXPECT_TRUE(list.updatesEnabled());
}

// Checks the header's own state and also its pixels, because an indicator that is switched on may
// still not be painted.
TEST(ListViewTest, TheSortedColumnShowsItsArrowInTheHeader)
{
    ListFixture f;
    f.Show();
    QHeaderView *header = f.list.header();
    // Asks for a repaint and lets it happen before the picture is taken, so that the picture shows
    // the present state.
    const auto sectionImage = [&](int column) {
        header->viewport()->update();
        QCoreApplication::processEvents();
        const QRect section(header->sectionViewportPosition(column), 0, header->sectionSize(column),
                            header->height());
        return header->viewport()->grab(section).toImage();
    };
    const QImage unsorted = sectionImage(1);
    EXPECT_FALSE(header->isSortIndicatorShown());

    f.list.SetSort(1, lvwAscending);
    EXPECT_TRUE(header->isSortIndicatorShown());
    EXPECT_EQ(header->sortIndicatorSection(), 1);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
    EXPECT_NE(sectionImage(1), unsorted); // the arrow is drawn

    f.list.SetSortOrder(lvwDescending);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
    f.list.SetSortKey(2);
    EXPECT_EQ(header->sortIndicatorSection(), 2);
    // The arrow has moved to column 2, so column 1 must look exactly as it did before any sort.
    EXPECT_EQ(sectionImage(1), unsorted);

    f.list.SetSorted(false);
    EXPECT_FALSE(header->isSortIndicatorShown());
}

// A list long enough to be sorted between events, keyed "K<n>", named in scrambled order.
struct LongListFixture {
    // Above the 20000 rows that are sorted at once, so these lists take the way through the timer.
    static constexpr int Rows = 30000;
    LongListFixture()
    {
        list.ColumnHeaders().Add(QStringLiteral("Name"));
        // Holds redrawing off while the rows are added.
        ListView::RedrawLock lock(&list);
        // 7919 has no common factor with 30000, so each number from 0 to 29999 turns up once: "K0"
        // is N00000, "K1" is N07919 and "K4" is N01676. The five digits make the order by text the
        // order by number.
        for (int i = 0; i < Rows; ++i)
            list.ListItems().Add(QStringLiteral("K%1").arg(i),
                                 QStringLiteral("N%1").arg((i * 7919) % Rows, 5, 10, QChar(u'0')));
    }
    // Compares neighbours with a plain text comparison, which is enough since the names differ in
    // digits alone. Rows with equal names would pass too.
    bool InOrder() const
    {
        for (int row = 1; row < list.topLevelItemCount(); ++row)
            if (list.topLevelItem(row)->text(0) < list.topLevelItem(row - 1)->text(0))
                return false;
        return true;
    }
    ListView list;
};

// Walks through the life of a sort between events: started, disturbed by a removal, finished by
// the event loop, finished early by a read or an added row, and ended by Clear. After each ending
// the wait cursor must be gone.
TEST(ListViewTest, ALongListSortsBetweenEventsUnderTheWaitCursor)
{
    LongListFixture f;
    ListItem &chosen = f.list.ListItems().Item(QStringLiteral("K17"));
    f.list.SetSelectedItem(&chosen);
    // Set up before the sort starts, so that no signal can be missed.
    QSignalSpy done(&f.list, &ListView::SortDone);
    ListItem *top = f.list.topLevelItem(0);

    f.list.SetSort(0, lvwAscending);
    // The call returns at once: the rows keep their order, the wait cursor shows.
    EXPECT_TRUE(f.list.SortRunning());
    EXPECT_EQ(f.list.topLevelItem(0), top);
    ASSERT_TRUE(QGuiApplication::overrideCursor());
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);

    // Rows added or removed while it runs are sorted with the others.
    f.list.ListItems().Remove(QStringLiteral("K3"));
    // Runs the event loop, in which the timer's slices do their work, until the signal comes or 20
    // seconds have passed. The removal changed the rows' generation, so the next slice starts
    // again from the rows left.
    ASSERT_TRUE(done.wait(20000));
    EXPECT_EQ(done.count(), 1);
    EXPECT_FALSE(f.list.SortRunning());
    EXPECT_FALSE(QGuiApplication::overrideCursor());
    EXPECT_EQ(f.list.ListItems().Count(), LongListFixture::Rows - 1);
    EXPECT_TRUE(f.InOrder());
    EXPECT_EQ(f.list.SelectedItem(), &chosen); // the selection moves with its row
    EXPECT_EQ(f.list.currentItem(), &chosen);

    // Reading by position, and adding, finish a running sort at once.
    f.list.SetSortOrder(lvwDescending);
    EXPECT_TRUE(f.list.SortRunning());
    // "K3", removed above, was N23757, so the highest name is still there and must be first in
    // descending order.
    EXPECT_EQ(f.list.ListItems().Item(1).Text(), QStringLiteral("N29999"));
    EXPECT_FALSE(f.list.SortRunning());
    EXPECT_FALSE(QGuiApplication::overrideCursor());
    f.list.SetSortOrder(lvwAscending);
    f.list.ListItems().Add(QStringLiteral("Kx"), QStringLiteral("N00000a"));
    // "N00000a" comes right after "N00000" and before "N00001", so the new row has to be second.
    // That holds only if the sort was finished before the place was looked for.
    EXPECT_EQ(f.list.ListItems().Item(2).Key(), u"Kx");
    // Clear ends it with the rows.
    f.list.SetSortOrder(lvwDescending);
    f.list.ListItems().Clear();
    EXPECT_FALSE(f.list.SortRunning());
    EXPECT_FALSE(QGuiApplication::overrideCursor());
}

// The model keeps the flags in an array beside the rows, so a reorder has to bring both into the
// same order. One row is disabled before the sort, one during it and one is checked, and each must
// be found with its own state afterwards.
TEST(ListViewTest, ALongListSortedBetweenEventsMovesItsRowsAtOnceWithTheirFlagsAndMarks)
{
    LongListFixture f;
    f.list.SetCheckboxes(true);
    f.list.resize(300, 200);
    f.list.show();
    ListItem &greyed = f.list.ListItems().Item(QStringLiteral("K5"));
    greyed.setFlags(greyed.flags() & ~Qt::ItemIsEnabled);
    ListItem &marked = f.list.ListItems().Item(QStringLiteral("K9"));
    marked.SetChecked(true);
    QAbstractItemModel *rows = f.list.model();
    // A reorder is told as one change of layout. Taking rows out and putting them back would show
    // up as removed rows.
    QSignalSpy moved(rows, &QAbstractItemModel::layoutChanged);
    QSignalSpy removed(rows, &QAbstractItemModel::rowsRemoved);
    QSignalSpy done(&f.list, &ListView::SortDone);

    f.list.SetSort(0, lvwDescending);
    // A row greyed while the sort runs keeps that in its new place too.
    ASSERT_TRUE(f.list.SortRunning());
    // Looked up by key and not by position, because a read by position would finish the sort and
    // leave the wait below without a signal.
    ListItem &greyedLate = f.list.ListItems().Item(QStringLiteral("K7"));
    greyedLate.setFlags(greyedLate.flags() & ~Qt::ItemIsEnabled);
    ASSERT_TRUE(done.wait(20000));
    ASSERT_TRUE(f.list.topLevelItem(0)->text(0) > f.list.topLevelItem(1)->text(0));
    // One reorder, no row taken out and put back.
    EXPECT_EQ(moved.count(), 1);
    EXPECT_EQ(removed.count(), 0);
    // What the views read of a row is its own in its new place.
    for (int row = 0; row < f.list.topLevelItemCount(); ++row) {
        ListItem *item = f.list.topLevelItem(row);
        const QModelIndex cell = rows->index(row, 0);
        ASSERT_EQ(f.list.itemFromIndex(cell), item);
        // Reads the flags through the model, as a view does, and expects exactly the two greyed
        // rows to be disabled.
        ASSERT_EQ(bool(rows->flags(cell) & Qt::ItemIsEnabled), item != &greyed && item != &greyedLate) << row;
        ASSERT_EQ(cell.data(Qt::CheckStateRole).toInt() == Qt::Checked, item == &marked) << row;
    }
    // Index counts from 1 and indexOfTopLevelItem from 0; both must give the same new place.
    EXPECT_EQ(greyed.Index(), f.list.indexOfTopLevelItem(&greyed) + 1);
}

// The keys number the rows in the order they were added, so among rows with equal texts the
// numbers must rise, in descending order as well as in ascending.
TEST(ListViewTest, ALongListSortedBetweenEventsKeepsEqualRowsInTheirOrder)
{
    // Many rows to a text, so that equal ones meet across the slices of every merge.
    ListView list;
    list.ColumnHeaders().Add(QStringLiteral("Name"));
    constexpr int Rows = 30000;
    {
        ListView::RedrawLock lock(&list);
        // 97 different texts over 30000 rows make about 309 rows to a text, spread evenly, so each
        // sorted run of 4096 rows holds some of every text.
        for (int i = 0; i < Rows; ++i)
            list.ListItems().Add(QStringLiteral("K%1").arg(i), QStringLiteral("N%1").arg((i * 7919) % 97));
    }
    QSignalSpy done(&list, &ListView::SortDone);
    // Drops the leading "K" and gives the number in which the row was added.
    const auto keyNumber = [&list](int row) {
        return static_cast<ListItem *>(list.topLevelItem(row))->Key().mid(1).toInt();
    };
    // The second round starts from the result of the first, where equal rows already stand by
    // rising number, so the same check holds for both orders.
    for (const int order : {lvwAscending, lvwDescending}) {
        SCOPED_TRACE(order);
        list.SetSort(0, order);
        ASSERT_TRUE(list.SortRunning());
        ASSERT_TRUE(done.wait(20000));
        // Misplaced rows are counted and checked once, so that a broken sort gives one message and
        // not thousands.
        int outOfPlace = 0;
        for (int row = 1; row < Rows; ++row) {
            const QString before = list.topLevelItem(row - 1)->text(0);
            const QString text = list.topLevelItem(row)->text(0);
            if (order == lvwAscending ? text < before : before < text)
                ++outOfPlace;
            else if (text == before && keyNumber(row) < keyNumber(row - 1))
                ++outOfPlace;
        }
        EXPECT_EQ(outOfPlace, 0);
    }
}

// Changes of cells made under the lock are gathered and told to the views as one range when the
// lock ends.
TEST(ListViewTest, TextsSetUnderTheRedrawLockReachTheViewsOnceItEnds)
{
    ListFixture f;
    QSignalSpy changes(f.list.model(), &QAbstractItemModel::dataChanged);
    {
        ListView::RedrawLock lock(&f.list);
        for (int row = 1; row <= 3; ++row)
            f.list.ListItems().Item(row).SetSubItems(2, QStringLiteral("kind %1").arg(row));
        EXPECT_EQ(changes.count(), 0);
    }
    ASSERT_EQ(changes.count(), 1);
    const auto topLeft = changes[0][0].value<QModelIndex>();
    const auto bottomRight = changes[0][1].value<QModelIndex>();
    // One signal covers all three changed rows, from row 0 to row 2, and reaches as far as column
    // 2, where the texts were set.
    EXPECT_EQ(topLeft.row(), 0);
    EXPECT_EQ(bottomRight.row(), 2);
    EXPECT_EQ(bottomRight.column(), 2);
    EXPECT_EQ(f.list.model()->index(2, 2).data().toString(), u"kind 3");
    // Without the lock each change is told at once.
    f.list.ListItems().Item(1).SetSubItems(1, QStringLiteral("11"));
    // The one signal from the lock and one more for this change.
    EXPECT_EQ(changes.count(), 2);
}

} // namespace
} // namespace platform::controls
