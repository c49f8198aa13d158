/*
 * Drives a live grid widget with simulated keys and mouse input and checks the result on two
 * sides: what the inner grid's cells show, and what the grid returns as their real text. The
 * fixture fills the grid, shows it and records the names of its signals in one list, which the
 * tests compare or search after a step. Tests that look at events first move to a cell and clear
 * that list, so that only the step under test is left in it. Sizes are fixed to 96 dpi, which lets
 * the expected twips be worked out by hand.
 */
#include "controls/grid/Grid.h"

#include "platform/com/AutomationError.h"
#include "platform/com/PropertyBag.h"
#include "platform/controls/FlexGrid.h"
#include "platform/win/Twips.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QTest>

#include <functional>

#include <ostream>

// Readable failures for texts.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace zemgrid {
namespace {

using platform::controls::FlexGrid;

// A grid with one column of each editable type: 0 text, 1 password, 2 combo, 3 check,
// 4 button; one fixed row, no fixed column, three data rows.
class GridTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Comes first because the conversions between pixels and twips depend on it. At 96 dpi a
        // pixel is 15 twips, so the 1500 twips of each column are 100 pixels and five columns fit
        // into the 520.
        platform::win::SetDpiOverride(96, 96);
        grid.resize(520, 140);
        grid.SetCols(5);
        grid.SetRows(4);
        grid.SetFixedCols(0);
        const QStringList heads{"Name", "Password", "Mode", "On", "Run"};
        for (int col = 0; col < 5; ++col) {
            grid.SetColWidth(col, 1500);
            grid.SetTextMatrix(0, col, heads[col]);
        }
        const QStringList names{"alpha", "beta", "gamma"};
        // The last row has no password, which covers the empty text next to masks of 6 and 7
        // stars.
        const QStringList secrets{"s3cret", "hunter2", ""};
        for (int row = 1; row < 4; ++row) {
            grid.SetTextMatrix(row, 0, names[row - 1]);
            grid.SetTextMatrix(row, 1, secrets[row - 1]);
        }
        for (const char *mode : {"read", "write", "admin"})
            grid.ComboAddItem(QString::fromLatin1(mode));
        // The types are set after the texts, so the password column has plain texts to mask and
        // the check column has rows to fill with pictures.
        grid.SetColType(0, flexText);
        grid.SetColType(1, flexPassword);
        grid.SetColType(2, flexCombo);
        grid.SetColType(3, flexCheck);
        grid.SetColType(4, flexButton);
        grid.show();
        // Connected after the grid is filled and shown, so nothing of that is recorded. The name
        // is copied in the capture because a structured binding cannot be captured directly before
        // C++20.
        for (auto [signal, name] : std::initializer_list<std::pair<void (Grid::*)(), const char *>>{
                 {&Grid::ChangeText, "ChangeText"}, {&Grid::LeaveCell, "LeaveCell"},
                 {&Grid::ColChanged, "ColChanged"}, {&Grid::RowChanged, "RowChanged"},
                 {&Grid::EnterCell, "EnterCell"}, {&Grid::ClickCheck, "ClickCheck"},
                 {&Grid::ClickButton, "ClickButton"}, {&Grid::Click, "Click"},
                 {&Grid::Scroll, "Scroll"}})
            QObject::connect(&grid, signal, &grid,
                             [this, name = name] { events << QString::fromLatin1(name); });
        // Connected apart from the others because it carries arguments; the key code becomes part
        // of the recorded text.
        QObject::connect(&grid, &Grid::KeyDown, &grid, [this](int &keyCode, int &) {
            events << QStringLiteral("KeyDown %1").arg(keyCode);
        });
    }
    // The override is not part of the grid and would otherwise carry over into later tests.
    void TearDown() override { platform::win::SetDpiOverride(0, 0); }

    // Moves to a cell and forgets the events of getting there.
    void GoTo(int row, int col)
    {
        // Two moves, row first, so the cell in the old column is entered and left on the way. The
        // list is cleared after both.
        grid.SetRow(row);
        grid.SetCol(col);
        events.clear();
    }

    // The single-line box is the one in use as long as word wrap is off.
    QLineEdit *Edit() const { return grid.txtSingle(); }
    // The text as the inner grid holds it, stars for a password; grid.TextMatrix gives the real
    // text of the same cell.
    QString Shown(int row, int col) const { return grid.flxGrid()->TextMatrix(row, col); }

    Grid grid;
    QStringList events;
};

TEST_F(GridTest, TypingReplacesTheTextAndMovingRaisesTheEventsInOrder)
{
    GoTo(1, 0);
    ASSERT_TRUE(Edit()->isVisible());
    EXPECT_EQ(Edit()->selectedText(), QStringLiteral("alpha")); // typing replaces it
    // The first key replaces the selected "alpha" with "a", the second appends "b": two changes,
    // and thus four ChangeText.
    QTest::keyClicks(Edit(), QStringLiteral("ab"));
    EXPECT_EQ(Shown(1, 0), QStringLiteral("ab"));
    EXPECT_EQ(events.count(QStringLiteral("ChangeText")), 4); // two per change of txtSingle
    events.clear();

    QTest::keyClick(Edit(), Qt::Key_Down);
    EXPECT_EQ(grid.Row(), 2);
    // The first pair comes from emptying the box on leaving, the second from filling it with
    // "beta". ColChanged is missing because the column stays the same.
    EXPECT_EQ(events, (QStringList{"ChangeText", "ChangeText", "LeaveCell", "RowChanged",
                                   "ChangeText", "ChangeText", "EnterCell"}));
    EXPECT_EQ(Edit()->text(), QStringLiteral("beta"));
    // Emptying the box while row 1 was still current must not have reached its cell.
    EXPECT_EQ(grid.TextMatrix(1, 0), QStringLiteral("ab"));

    // Tab has no handling of its own; Esc closes the box and keeps what was typed.
    QTest::keyClick(Edit(), Qt::Key_Tab);
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.Col(), 0);
    Edit()->selectAll();
    QTest::keyClicks(Edit(), QStringLiteral("z"));
    QTest::keyClick(Edit(), Qt::Key_Escape);
    EXPECT_TRUE(Edit()->isHidden());
    EXPECT_EQ(Shown(2, 0), QStringLiteral("z"));
    events.clear();
    grid.SetCol(1);
    // The box was already hidden by Esc, so leaving has nothing to empty and LeaveCell comes
    // first, without a ChangeText before it.
    EXPECT_EQ(events.mid(0, 2), (QStringList{"LeaveCell", "ColChanged"}));
    EXPECT_EQ(Shown(2, 0), QStringLiteral("z"));
}

TEST_F(GridTest, ArrowKeysInTheEditBoxMoveOnlyAtTheEdgesOfTheText)
{
    GoTo(1, 0);
    QTest::keyClick(Edit(), Qt::Key_Left); // whole text selected: collapses to the start
    EXPECT_EQ(grid.Col(), 0);
    EXPECT_FALSE(Edit()->hasSelectedText());
    QTest::keyClick(Edit(), Qt::Key_Left); // first column: nowhere to go
    EXPECT_EQ(grid.Col(), 0);
    // End puts the cursor behind the last character, the only place from which Right leaves the
    // cell.
    QTest::keyClick(Edit(), Qt::Key_End);
    QTest::keyClick(Edit(), Qt::Key_Right);
    EXPECT_EQ(grid.Col(), 1);
    // The box of the password column is filled with the real text, not with the six stars of the
    // cell.
    EXPECT_EQ(Edit()->text(), QStringLiteral("s3cret"));
    GoTo(3, 0);
    // Row 3 is the last of 4 rows, so Down finds no row to go to and the cell stays current.
    QTest::keyClick(Edit(), Qt::Key_Down); // last row
    EXPECT_EQ(grid.Row(), 3);
    QTest::keyClick(Edit(), Qt::Key_Up);
    EXPECT_EQ(grid.Row(), 2);
}

TEST_F(GridTest, HostKeyPressChangesOrDropsTheCharacter)
{
    // The handler covers both outcomes: another character is inserted in place of the typed one,
    // and 0 drops it. The letters pass unchanged and are typed by the box itself.
    QObject::connect(&grid, &Grid::KeyPress, &grid, [](int &keyAscii) {
        if (keyAscii == '/')
            keyAscii = '_';
        else if (keyAscii == '#')
            keyAscii = 0;
    });
    GoTo(1, 0);
    QTest::keyClicks(Edit(), QStringLiteral("a/b#c"));
    EXPECT_EQ(Edit()->text(), QStringLiteral("a_bc"));
    EXPECT_EQ(Shown(1, 0), QStringLiteral("a_bc"));
}

TEST_F(GridTest, DeleteWithTheWholeTextSelectedEmptiesTheSelectedCells)
{
    GoTo(1, 0);
    // Extends the selection to rows 1 and 2 while row 1 stays current with its editor open.
    grid.flxGrid()->SetRowSel(2);
    QTest::keyClick(Edit(), Qt::Key_Delete);
    // Row 2 is checked because the box never touched it; only the clearing of the whole selection
    // can have emptied it.
    EXPECT_EQ(Shown(2, 0), QString());
    GoTo(3, 0);
    // Selects "ga" of "gamma": 2 of 5 characters, so Delete stays inside the box.
    Edit()->setSelection(0, 2);
    QTest::keyClick(Edit(), Qt::Key_Delete); // part of the text: the box edits alone
    EXPECT_EQ(Shown(3, 0), QStringLiteral("mma"));
}

TEST_F(GridTest, PasswordCellsNeverShowTheirTextAndKeepItPerRow)
{
    // Switching the column masked the texts that were there and kept them.
    EXPECT_EQ(Shown(1, 1), QStringLiteral("******"));
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("s3cret"));
    EXPECT_EQ(Shown(0, 1), QStringLiteral("Password")); // the caption stays readable

    GoTo(2, 1);
    EXPECT_EQ(Edit()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(Edit()->displayText(), QStringLiteral("*******"));
    // The opened box has "hunter2" selected, so the two keys replace it and leave two stars.
    QTest::keyClicks(Edit(), QStringLiteral("pw"));
    EXPECT_EQ(Shown(2, 1), QStringLiteral("**"));
    EXPECT_EQ(grid.Text(), QStringLiteral("pw"));

    // Rows inserted and removed take their real texts with them.
    grid.AddItem(QStringLiteral("new\tfresh"), 1);
    // The tab splits the item into "new" for column 0 and "fresh" for column 1, which shows as
    // five stars. The rows below move down by one: "s3cret" to row 2 and "pw" to row 3.
    EXPECT_EQ(Shown(1, 1), QStringLiteral("*****"));
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("fresh"));
    EXPECT_EQ(grid.TextMatrix(2, 1), QStringLiteral("s3cret"));
    EXPECT_EQ(grid.TextMatrix(3, 1), QStringLiteral("pw"));
    // Removes alpha's row, so "pw" moves up from row 3 to row 2.
    grid.RemoveItem(2);
    EXPECT_EQ(grid.TextMatrix(2, 1), QStringLiteral("pw"));

    // A combo cell opened next shows its text unmasked.
    grid.SetTextMatrix(2, 2, QStringLiteral("read"));
    GoTo(2, 2);
    // The same box was masked for the password cell before, so opening a combo cell has to reset
    // the echo mode.
    EXPECT_EQ(Edit()->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(Edit()->displayText(), QStringLiteral("read"));

    // Leaving the password type gives the real texts back.
    grid.SetColType(1, flexText);
    // -1 means that no column is a password column.
    EXPECT_EQ(grid.PasswordCol(), -1);
    EXPECT_EQ(Shown(1, 1), QStringLiteral("fresh"));
    EXPECT_EQ(grid.TextMatrix(2, 1), QStringLiteral("pw"));
}

TEST_F(GridTest, SortingAndMovingRowsKeepEachRealPasswordWithItsRow)
{
    // Names alpha, beta, gamma with the passwords "s3cret", "hunter2" and none.
    const auto rows = [this] {
        QStringList out;
        // Each row is written as name=real text/shown text, so a mask or a password left behind in
        // another row shows up in the comparison.
        for (int row = 1; row < grid.Rows(); ++row)
            out << grid.TextMatrix(row, 0) + u'=' + grid.TextMatrix(row, 1) + u'/' + Shown(row, 1);
        return out.join(u' ');
    };
    // Reads the real texts while the sort is still running. The lengths 0, 6 and 7 put gamma
    // first, then alpha, then beta.
    QObject::connect(&grid, &Grid::Compare, &grid, [this](qint32 a, qint32 b, int &cmp) {
        cmp = grid.TextMatrix(a, 1).size() - grid.TextMatrix(b, 1).size(); // by password length
    });
    struct Case
    {
        const char *what;
        std::function<void()> sort;
        const char *rows;
    };
    // The cases run one after another on the same grid, each from the order the last one left. In
    // the last case, row 3 of gamma, alpha, beta moves to row 1, which gives beta, gamma, alpha.
    // The sorts start by the named setting, by the inner grid directly and by the grid's own
    // member, and the passwords must follow each time.
    const Case cases[] = {
        {"by name", [&] { grid.SetSetting(QStringLiteral("Sort"), platform::controls::flexSortStringDescending); },
         "gamma=/ beta=hunter2/******* alpha=s3cret/******"},
        {"inner grid", [&] { grid.flxGrid()->SetSort(platform::controls::flexSortStringAscending); },
         "alpha=s3cret/****** beta=hunter2/******* gamma=/"},
        {"custom", [&] { grid.SetSort(platform::controls::flexSortCustom); },
         "gamma=/ alpha=s3cret/****** beta=hunter2/*******"},
        {"row moved", [&] { grid.SetRowPosition(3, 1); },
         "beta=hunter2/******* gamma=/ alpha=s3cret/******"},
    };
    for (const Case &c : cases) {
        // Makes the name column current, which is the one the text sorts go by.
        GoTo(1, 0);
        c.sort();
        EXPECT_EQ(rows(), QString::fromLatin1(c.rows)) << c.what;
    }

    // An open password editor is put away, not left over another row's cell.
    GoTo(2, 1);
    ASSERT_TRUE(Edit()->isVisible());
    // With the password column current the inner grid compares stars: 7, 6 and none, in descending
    // order.
    grid.SetSort(platform::controls::flexSortStringDescending); // by the masks: the longest first
    EXPECT_TRUE(Edit()->isHidden());
    EXPECT_EQ(rows(), QStringLiteral("beta=hunter2/******* alpha=s3cret/****** gamma=/"));

    // Moved, the password column keeps its type and its real texts.
    grid.SetColPosition(1, 4);
    // Moving column 1 to position 4 shifts the three columns behind it one to the left, so the
    // combo column is now number 1.
    EXPECT_EQ(grid.PasswordCol(), 4);
    EXPECT_EQ(grid.ColType(4), flexPassword);
    EXPECT_EQ(grid.ColType(1), flexCombo);
    // Row 2 is alpha's after the sort above.
    EXPECT_EQ(grid.TextMatrix(2, 4), QStringLiteral("s3cret"));
    EXPECT_EQ(Shown(2, 4), QStringLiteral("******"));
}

TEST_F(GridTest, RowsRemovedTakeTheirPasswordsAlong)
{
    // The fixed row and one data row remain. Grown back to 4, the new rows must come up empty and
    // not with the passwords of beta and gamma.
    grid.SetRows(2); // only alpha is left
    grid.SetRows(4);
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("s3cret"));
    EXPECT_EQ(grid.TextMatrix(2, 1), QString());
    EXPECT_EQ(grid.TextMatrix(3, 1), QString());
    GoTo(2, 1);
    // The editor is filled from the real texts, so a leftover password would appear here.
    EXPECT_EQ(Edit()->text(), QString());

    // Cleared with Delete, selected password cells lose their real texts as well.
    grid.SetTextMatrix(2, 1, QStringLiteral("again"));
    GoTo(1, 1);
    // Selects rows 1 and 2 of the password column, while the open box has all of "s3cret"
    // selected; Delete therefore empties both cells.
    grid.flxGrid()->SetRowSel(2);
    QTest::keyClick(Edit(), Qt::Key_Delete);
    EXPECT_EQ(grid.TextMatrix(1, 1), QString());
    EXPECT_EQ(Shown(2, 1), QString());
    // Checked next to the shown text, since an empty cell could still have a real text behind it.
    EXPECT_EQ(grid.TextMatrix(2, 1), QString());
}

TEST_F(GridTest, ClipFillsPasswordCellsMaskedAndReadsThemMasked)
{
    GoTo(1, 0);
    grid.flxGrid()->SetRowSel(2);
    grid.flxGrid()->SetColSel(1);
    // Tabs part the columns and carriage returns the rows, so the text fills the selected block of
    // two by two cells.
    grid.SetClip(QStringLiteral("a\tpw1\rb\tlonger"));
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("pw1"));
    EXPECT_EQ(grid.TextMatrix(2, 1), QStringLiteral("longer"));
    // Reading gives the stars, so the clip text does not carry the real passwords out.
    EXPECT_EQ(grid.Clip(), QStringLiteral("a\t***\rb\t******"));
    // The named setting has to take the same masked way as SetClip. The text has one row for a
    // selection of two, so row 2 keeps "longer".
    grid.SetSetting(QStringLiteral("Clip"), QStringLiteral("c\tx"));
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("x"));
    EXPECT_EQ(Shown(1, 1), QStringLiteral("*"));
    EXPECT_EQ(grid.TextMatrix(2, 1), QStringLiteral("longer"));
}

TEST_F(GridTest, CellMembersReachTheInnerGridInWholePoints)
{
    GoTo(2, 0);
    grid.SetCellFontBold(true);
    // A whole size reaches the inner grid unchanged; the half sizes set below show the rounding on
    // the way back.
    grid.SetCellFontSize(13);
    EXPECT_TRUE(grid.flxGrid()->CellFontBold());
    EXPECT_FLOAT_EQ(grid.flxGrid()->CellFontSize(), 13.0f);
    grid.flxGrid()->SetCellFontSize(10.5f);
    EXPECT_EQ(grid.CellFontSize(), 10); // halves to even
    grid.flxGrid()->SetCellFontSize(11.5f);
    EXPECT_EQ(grid.CellFontSize(), 12);
    grid.SetRow(3);
    EXPECT_FALSE(grid.CellFontBold()); // the other cells keep the grid's font

    QStringList changed;
    QObject::connect(&grid, &Grid::PropertyChanged, &grid,
                     [&changed](const QString &name) { changed << name; });
    grid.SetFontWidth(9);
    EXPECT_EQ(grid.FontWidth(), 9);
    EXPECT_EQ(changed, QStringList{QStringLiteral("FontWidth")});
    platform::com::PropertyBag bag;
    grid.WriteProperties(bag);
    EXPECT_FALSE(bag.Contains(QStringLiteral("FontWidth"))); // changed, but not saved
    grid.SetPictureType(platform::controls::flexPictureMonochrome);
    const QImage picture = grid.Picture().toImage().convertToFormat(QImage::Format_RGB32);
    // The picture is measured in the screen's pixels, hence the factor on the widget's size.
    EXPECT_EQ(picture.size(), grid.flxGrid()->size() * grid.devicePixelRatio());
    // A pixel near the top edge lies in the header row. The mask drops the alpha byte, so black is
    // 0 and white is 0xffffff.
    const QRgb header = picture.pixel(picture.width() / 2, 3) & 0xffffff;
    EXPECT_TRUE(header == 0 || header == 0xffffff); // black and white, not the grey of the header
    grid.SetMergeRow(0, true);
    grid.SetRowData(2, 42);
    // The value belongs to the row and must move with it from 2 to 3.
    grid.SetRowPosition(2, 3);
    EXPECT_EQ(grid.RowData(3), 42);
    EXPECT_TRUE(grid.MergeRow(0));
}

TEST_F(GridTest, SecondPasswordColumnIsRefused)
{
    EXPECT_THROW(grid.SetColType(0, flexPassword), platform::com::AutomationError);
    // The refusal must come before anything is changed: column 0 keeps its type and column 1 stays
    // the password column.
    EXPECT_EQ(grid.ColType(0), flexText);
    EXPECT_EQ(grid.PasswordCol(), 1);
}

TEST_F(GridTest, ComboListDroppedWithEnterStaysOpenWhileArrowsMove)
{
    GoTo(1, 2);
    ASSERT_TRUE(grid.picGrid()->isVisible());
    // The text of a combo cell can only come from the list.
    EXPECT_TRUE(Edit()->isReadOnly());
    QTest::keyClick(grid.picGrid(), Qt::Key_Return);
    ASSERT_TRUE(grid.lstGrid()->isVisible());
    // The cell was empty and no entry was current, so dropping the list selects the first one,
    // which goes straight into the cell.
    EXPECT_EQ(Shown(1, 2), QStringLiteral("read")); // the first entry, at once
    QTest::keyClick(grid.lstGrid(), Qt::Key_Down);
    EXPECT_TRUE(grid.lstGrid()->isVisible());
    EXPECT_EQ(Shown(1, 2), QStringLiteral("write"));
    // Down takes "admin" into the cell at once, so Esc then closes the list but does not bring
    // "write" back.
    QTest::keyClick(grid.lstGrid(), Qt::Key_Down);
    QTest::keyClick(grid.lstGrid(), Qt::Key_Escape);
    EXPECT_TRUE(grid.lstGrid()->isHidden());
    EXPECT_EQ(Shown(1, 2), QStringLiteral("admin"));
}

TEST_F(GridTest, ComboListDroppedByMouseClosesOnTheFirstSelection)
{
    GoTo(2, 2);
    QTest::mousePress(grid.picGrid(), Qt::LeftButton);
    // The empty cell takes the first entry on opening, and that selection must not close the list
    // again.
    ASSERT_TRUE(grid.lstGrid()->isVisible());
    // Entry 2 is "admin", not the current one, so the click really changes the selection.
    const QRect entry = grid.lstGrid()->visualItemRect(grid.lstGrid()->item(2));
    QTest::mouseClick(grid.lstGrid()->viewport(), Qt::LeftButton, {}, entry.center());
    EXPECT_TRUE(grid.lstGrid()->isHidden());
    EXPECT_EQ(Shown(2, 2), QStringLiteral("admin"));
    // Three entries, plus 30 twips, which are 2 pixels at 96 dpi.
    EXPECT_EQ(grid.ListHeight(), grid.ListItemHeight() * 3 + 30);
    QTest::keyClick(grid.picGrid(), Qt::Key_Down); // arrows on the button move the cell
    EXPECT_EQ(grid.Row(), 3);
}

TEST_F(GridTest, CheckCellsToggleByClickSpaceAndEnter)
{
    GoTo(1, 3);
    // Turning the column into a check column gave the existing rows the empty box.
    EXPECT_FALSE(grid.CheckValue());
    QTest::keyClick(grid.flxGrid(), Qt::Key_Space);
    EXPECT_TRUE(grid.CheckValue());
    EXPECT_EQ(events, QStringList{"KeyDown 32"}); // toggled first, then the key; no ClickCheck
    QTest::keyClick(grid.flxGrid(), Qt::Key_Return);
    EXPECT_FALSE(grid.CheckValue());
    events.clear();
    // The cell lies in another row, so one click both moves there and toggles. The move raises
    // events of its own, which is why only the presence of ClickCheck is tested.
    const QRect cell = grid.flxGrid()->visualRect(grid.flxGrid()->model()->index(2, 3));
    QTest::mouseClick(grid.flxGrid()->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_TRUE(grid.CheckValue());
    EXPECT_TRUE(events.contains(QStringLiteral("ClickCheck")));
    // A click on a header cell is a plain click: the current check cell stays as it is.
    events.clear();
    // The current cell stays at row 2, column 3, so a toggle by mistake would show in the
    // CheckValue below.
    const QRect head = grid.flxGrid()->visualRect(grid.flxGrid()->model()->index(0, 0));
    QTest::mouseClick(grid.flxGrid()->viewport(), Qt::LeftButton, {}, head.center());
    EXPECT_TRUE(grid.CheckValue());
    EXPECT_EQ(events, QStringList{"Click"});
    grid.SetCheckValue(false);
    EXPECT_FALSE(grid.CheckValue());
    GoTo(1, 0);
    EXPECT_FALSE(grid.CheckValue()); // a text column is never checked

    // Appended as row 4 after the column got its type, so its check cell has no picture yet.
    grid.AddItem(QStringLiteral("late"));
    GoTo(4, 3);
    EXPECT_TRUE(grid.CheckValue()); // no picture counts as ticked
    QTest::keyClick(grid.flxGrid(), Qt::Key_Space);
    // Space turns a missing picture into the empty box, not the ticked one. Equal cache keys mean
    // that it is a copy of the same pixmap.
    EXPECT_EQ(grid.flxGrid()->CellPicture().cacheKey(), grid.CheckPicture(false).cacheKey());
}

// A double click as the window system delivers it (press, release, press, double click,
// release) is one click and then DblClick: a check cell toggles once.
TEST_F(GridTest, ADoubleClickClicksOnceThenRaisesDblClick)
{
    QObject::connect(&grid, &Grid::DblClick, &grid, [this] { events << "DblClick"; });
    // The clicks below go to the window and not to a widget, so the window has to be on screen
    // first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    const struct
    {
        int col;
        const char *click;
    } cases[] = {{3, "ClickCheck"}, {4, "ClickButton"}};
    for (const auto &test : cases) {
        SCOPED_TRACE(test.click);
        GoTo(2, test.col);
        const bool ticked = grid.CheckValue();
        const QWidget *viewport = grid.flxGrid()->viewport();
        // Window events need the position in the grid's coordinates, while visualRect gives it in
        // those of the viewport.
        const QPoint at = viewport->mapTo(
            &grid,
            grid.flxGrid()->visualRect(grid.flxGrid()->model()->index(2, test.col)).center());
        QTest::mouseDClick(grid.windowHandle(), Qt::LeftButton, {}, at);
        // The filter keeps the names that contain "Click", so a plain Click or a second ClickCheck
        // would fail the comparison, while the other events do not matter.
        EXPECT_EQ(events.filter(QRegularExpression("Click")), (QStringList{test.click, "DblClick"}));
        if (test.col == 3) {
            EXPECT_NE(grid.CheckValue(), ticked);
        }
        events.clear(); // the next single click counts again
        // The delay of 500 ms parts this click from the double click, so that it counts as a new
        // single one.
        QTest::mouseClick(grid.windowHandle(), Qt::LeftButton, {}, at, 500);
        EXPECT_EQ(events.filter(QRegularExpression("Click")), QStringList{test.click});
        if (test.col == 3) {
            // Toggled once by the double click and once by this click, the box is back where it
            // began.
            EXPECT_EQ(grid.CheckValue(), ticked);
        }
    }
}

// The current cell and an open editor follow the rows and columns: after each change, the keys
// and clicks of the grid act on a cell on screen, never on the fixed row, and an editor over a
// cell that went is closed.
TEST_F(GridTest, KeysAndClicksAfterTheRowsOrColumnsChangeActOnlyOnCellsOnScreen)
{
    // Seven changes are crossed with five inputs, 35 passes in all, each from a freshly filled
    // grid.
    const struct
    {
        const char *change;
        int row, col; // the cell made current before the change
        std::function<void(Grid &)> apply;
    } changes[] = {
        {"no data rows left", 2, 3, [](Grid &g) { g.SetRows(1); }},
        {"no data rows, then a column typed and the last one fitted", 2, 3,
         [](Grid &g) {
             // Only the fixed row is left, so setting a type and fitting the last column have no
             // data cell to work on.
             g.SetRows(1);
             g.SetColType(4, flexButton);
             g.FitLastColumn();
         }},
        {"last data row removed", 1, 3,
         [](Grid &g) {
             // From the bottom up, so that each index still names the intended row.
             g.RemoveItem(3);
             g.RemoveItem(2);
             g.RemoveItem(1);
         }},
        {"rows refilled and a column typed", 2, 3,
         [](Grid &g) {
             // Row 2 goes and comes back empty, and the column is then typed while a current cell
             // has to be found again.
             g.SetRows(1);
             g.SetRows(3);
             g.SetColType(3, flexCheck);
         }},
        {"rows shrunk under the text editor", 3, 0, [](Grid &g) { g.SetRows(2); }},
        {"columns shrunk under the combo editor", 1, 2, [](Grid &g) { g.SetCols(2); }},
        {"cleared", 2, 3, [](Grid &g) { g.Clear(); }},
    };
    const struct
    {
        // Typing goes to whichever widget has the focus after the change; the other inputs go to
        // the inner grid.
        const char *input;
        std::function<void(Grid &)> give;
    } inputs[] = {
        {"Space", [](Grid &g) { QTest::keyClick(g.flxGrid(), Qt::Key_Space); }},
        {"Enter", [](Grid &g) { QTest::keyClick(g.flxGrid(), Qt::Key_Return); }},
        {"Delete", [](Grid &g) { QTest::keyClick(g.flxGrid(), Qt::Key_Delete); }},
        {"typing", [](Grid &) { QTest::keyClicks(QApplication::focusWidget(), "xy"); }},
        {"click on the header",
         [](Grid &g) {
             const QRect head = g.flxGrid()->visualRect(g.flxGrid()->model()->index(0, 0));
             QTest::mouseClick(g.flxGrid()->viewport(), Qt::LeftButton, {}, head.center());
         }},
    };
    for (const auto &change : changes) {
        for (const auto &input : inputs) {
            SCOPED_TRACE(std::string(change.change) + ", " + input.input);
            // The last pass may have left only the fixed row. Rows are added and a data row made
            // current before the cells are filled again.
            grid.SetRows(4); // the grid filled anew
            grid.SetRow(1);
            // Runs once more in the same test to restore texts, types and columns. The signals are
            // connected again too, so events are recorded several times; nothing here reads them.
            SetUp();
            grid.activateWindow();
            // Without an active window no widget has the focus, and the typed keys would have no
            // target.
            ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
            GoTo(change.row, change.col);
            EXPECT_NO_THROW(change.apply(grid));
            // Taken after the change and before the input, as the bounds the current cell is held
            // to below.
            const int rows = grid.Rows();
            const int cols = grid.Cols();
            // Records text and picture of each cell in the fixed row, so a tick set there by
            // mistake is noticed as well as a changed text.
            const auto fixedRow = [&] {
                QStringList cells;
                for (int col = 0; col < cols; ++col) {
                    const QModelIndex cell = grid.flxGrid()->model()->index(0, col);
                    cells << Shown(0, col)
                                 + (cell.data(FlexGrid::PictureRole).isNull() ? "" : "+picture");
                }
                return cells;
            };
            const QStringList before = fixedRow();
            EXPECT_NO_THROW(input.give(grid));
            EXPECT_EQ(fixedRow(), before);
            // An editor on screen stands over the current cell, which is a data cell.
            if (Edit()->isVisible() || grid.picGrid()->isVisible()) {
                EXPECT_GE(grid.Row(), grid.FixedRows());
                EXPECT_LT(grid.Row(), rows);
                EXPECT_LT(grid.Col(), cols);
                const QRect cell = grid.flxGrid()->visualRect(
                    grid.flxGrid()->model()->index(grid.Row(), grid.Col()));
                // An open combo cell has both a box and a button; the box is taken when it is
                // there.
                const QWidget *editor = Edit()->isVisible() ? static_cast<QWidget *>(Edit())
                                                            : grid.picGrid();
                // The editor is placed in the grid's coordinates and the cell in the viewport's,
                // so the corner is converted before the two are compared.
                EXPECT_TRUE(cell.intersects(QRect(
                    grid.flxGrid()->viewport()->mapFrom(&grid, editor->geometry().topLeft()),
                    editor->size())));
            }
        }
    }
}

TEST_F(GridTest, ButtonCellsRaiseClickButton)
{
    const QRect cell = grid.flxGrid()->visualRect(grid.flxGrid()->model()->index(1, 4));
    QTest::mouseClick(grid.flxGrid()->viewport(), Qt::LeftButton, {}, cell.center());
    // The click also moves to the cell and raises the events of that, so the list is searched and
    // not compared as a whole.
    EXPECT_TRUE(events.contains(QStringLiteral("ClickButton")));
    EXPECT_FALSE(events.contains(QStringLiteral("Click")));
}

TEST_F(GridTest, FitLastColumnEndsOnePixelShortOfTheRightEdge)
{
    GoTo(2, 0);
    // Made narrow first, so that the fitting has a gap to fill.
    grid.SetColWidth(4, 300);
    grid.FitLastColumn();
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.Col(), 0);
    // 519 pixels are 7785 twips; less the 6000 of the first four columns, 1785 remain, minus the
    // offset of the viewport.
    EXPECT_EQ(grid.ColWidth(4), (520 - 1) * 15 - 4 * 1500 - grid.flxGrid()->viewport()->x() * 15);
    // The last column starts beyond the client area (hidden, the grid does not scroll it into
    // view when it becomes current): unchanged.
    grid.hide();
    // 200 pixels are 3000 twips, while the last column starts at 6000.
    grid.resize(200, 140);
    const int before = grid.ColWidth(4);
    grid.FitLastColumn();
    EXPECT_EQ(grid.ColWidth(4), before);
}

TEST_F(GridTest, CheckColumnWriterMovesTheTextClearOfThePicture)
{
    GoTo(1, 3);
    // Left-aligned text would start where the picture is, so the writer puts blanks before it.
    grid.flxGrid()->SetCellAlignment(platform::controls::flexAlignLeftCenter);
    grid.SetTextMatrix(2, 3, QStringLiteral("x"));
    const QString shown = Shown(2, 3);
    EXPECT_TRUE(shown.endsWith(u'x'));
    // The number of blanks is left open; at least two have to stand before the "x".
    EXPECT_GT(shown.size(), 2);
    EXPECT_EQ(shown.trimmed(), QStringLiteral("x"));
}

TEST_F(GridTest, SavedPropertiesComeBackThroughTheirMembers)
{
    grid.SetWordWrap(true);
    grid.SetFocusOnShow(true);
    platform::com::PropertyBag bag;
    grid.WriteProperties(bag);
    EXPECT_FALSE(bag.Contains(QStringLiteral("Appearance"))); // the default is not written
    Grid copy;
    copy.ReadProperties(bag);
    // The counts come from the fixture's grid, not from the defaults of a new one.
    EXPECT_EQ(copy.Cols(), 5);
    EXPECT_EQ(copy.Rows(), 4);
    EXPECT_EQ(copy.FixedCols(), 0);
    EXPECT_TRUE(copy.WordWrap());
    EXPECT_TRUE(copy.FocusOnShow());
    EXPECT_EQ(copy.ColType(4), flexDefault); // column types are not saved
}

TEST_F(GridTest, FocusOnShowOpensTheEditorAtTheFirstPaint)
{
    // A grid of its own, because the setting has to be in place before the first paint and the
    // fixture's grid is already shown.
    Grid fresh;
    fresh.SetCols(2);
    fresh.SetColType(1, flexText);
    // No cell is made current here: the editor opens over the one a new grid starts with, row 1
    // and column 1.
    fresh.SetTextMatrix(1, 1, QStringLiteral("first"));
    fresh.SetFocusOnShow(true);
    fresh.resize(300, 100);
    fresh.show();
    // Waits, because the editor is opened by a queued call after the paint and not within show().
    EXPECT_TRUE(QTest::qWaitFor([&] { return fresh.txtSingle()->isVisible(); }, 2000));
    EXPECT_EQ(fresh.txtSingle()->text(), QStringLiteral("first"));
}

TEST_F(GridTest, ScreenshotShowsEveryColumnTypeWithAnOpenEditor)
{
    grid.SetTextMatrix(1, 2, QStringLiteral("write"));
    GoTo(2, 2);
    // Drops the list with Enter, so it stays open for the picture.
    QTest::keyClick(grid.picGrid(), Qt::Key_Return);
    // Makes the grid 30 pixels taller while the list is open; the resize must not close it.
    grid.resize(520, 170);
    ASSERT_TRUE(grid.lstGrid()->isVisible());
    const QImage shot = grid.grab().toImage();
    // The image has the size of the widget, one image pixel for each of its own.
    EXPECT_EQ(shot.size(), QSize(520, 170));
    GoTo(1, 1);
    QTest::keyClicks(Edit(), QStringLiteral("topsecret"));
    ASSERT_TRUE(Edit()->isVisible());
    const QImage password = grid.grab().toImage();
    // The pictures are saved only when the variable names a folder; otherwise the test ends with
    // its checks.
    if (const QByteArray folder = qgetenv("ZEM_SCREENSHOT_DIR"); !folder.isEmpty()) {
        shot.save(QString::fromLocal8Bit(folder) + QStringLiteral("/grid.png"));
        password.save(QString::fromLocal8Bit(folder) + QStringLiteral("/grid-password.png"));
    }
}

} // namespace
} // namespace zemgrid
