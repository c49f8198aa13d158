/*
 * Drives a FlexGrid by member calls, key presses, clicks and scroll actions, and checks what it
 * reports, stores and paints. The fixtures build a grid of known size in SetUp, with the dpi set
 * to 96 so that a pixel is 15 twips, and reset the dpi in TearDown. gtest makes a new fixture for
 * each test, so no grid is carried from one test to the next. Painting is checked on grabbed
 * images, read pixel by pixel. Positions come in two systems, which the tests convert between: the
 * grid's own members answer in twips from the widget's corner, Qt's calls in pixels from the
 * viewport's.
 */
#include "platform/controls/FlexGrid.h"

#include "platform/com/AutomationError.h"
#include "platform/win/Twips.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QWheelEvent>

#include <functional>
#include <QTest>

#include <ostream>

// Readable failures for texts.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace platform::controls {
namespace {

using platform::com::AutomationError;

// Three columns by four rows with the current cell starting at 1,1, plus a log of the cell-change
// signals in the order they arrive.
class FlexGridTest : public ::testing::Test
{
protected:
    // The signals are connected last, so whatever the set-up itself emits stays out of the log.
    void SetUp() override
    {
        // At 96 dpi an inch of 1440 twips has 96 pixels, which gives the factor 15 used in the
        // expected values.
        platform::win::SetDpiOverride(96, 96);
        grid.SetCols(3);
        grid.SetRows(4);
        grid.resize(400, 200);
        grid.show();
        // The handler runs inside the emission and asks the grid for its cell at that moment. The
        // logged numbers therefore show whether the signal came before or after the move.
        QObject::connect(&grid, &FlexGrid::LeaveCell, &grid, [this] {
            events << QStringLiteral("Leave %1,%2").arg(grid.Row()).arg(grid.Col());
        });
        QObject::connect(&grid, &FlexGrid::EnterCell, &grid, [this] {
            events << QStringLiteral("Enter %1,%2").arg(grid.Row()).arg(grid.Col());
        });
        QObject::connect(&grid, &FlexGrid::RowColChange, &grid,
                         [this] { events << QStringLiteral("RowColChange"); });
    }
    // The override is set through a free function and not on the grid, so it would outlast the
    // test if it were not reset here.
    void TearDown() override { platform::win::SetDpiOverride(0, 0); }

    FlexGrid grid;
    // The signals in order of arrival, those for leaving and entering with the cell that was
    // current then.
    QStringList events;
};

// Four of the six actions move the cell, and a move logs three entries, hence the twelve expected.
// SetRow(2), for example, gives "Leave 1,1", "Enter 2,1", "RowColChange". Writes from code and key
// presses have to report alike.
TEST_F(FlexGridTest, CodeWritesAndKeysReportLeaveWithTheOldCellThenEnterWithTheNew)
{
    grid.SetRow(2);
    grid.SetCol(2);
    grid.SetCol(2); // no move, no report
    QTest::keyClick(&grid, Qt::Key_Down);
    QTest::keyClick(&grid, Qt::Key_Left);
    QTest::keyClick(&grid, Qt::Key_Left); // the fixed column is never entered
    EXPECT_EQ(events, (QStringList{"Leave 1,1", "Enter 2,1", "RowColChange", "Leave 2,1",
                                   "Enter 2,2", "RowColChange", "Leave 2,2", "Enter 3,2",
                                   "RowColChange", "Leave 3,2", "Enter 3,1", "RowColChange"}));
    EXPECT_EQ(grid.Row(), 3);
    EXPECT_EQ(grid.Col(), 1);
}

// Starts from 1,1, so a click that did nothing would fail the first pair of checks, and a
// fixed-area click that moved the cell would fail the second.
TEST_F(FlexGridTest, ClickOnACellMovesThereAndAClickOnTheFixedAreaDoesNot)
{
    // visualRect answers in viewport coordinates, which is why the clicks go to the viewport and
    // not to the grid.
    const QRect cell = grid.visualRect(grid.model()->index(2, 2));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.Col(), 2);
    const QRect fixed = grid.visualRect(grid.model()->index(0, 1));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, fixed.center());
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.Col(), 2);
    // Row 0 is fixed, and with three columns the last valid index is 2, so both writes are refused
    // with an exception and not clamped.
    EXPECT_THROW(grid.SetRow(0), AutomationError);
    EXPECT_THROW(grid.SetCol(3), AutomationError);
}

// Follows the row count: 4 rows, 5 after the insertion at row 1, 6 after the append, 5 again after
// the removal. The text "end" thus moves from row 5 to row 4.
TEST_F(FlexGridTest, AddItemSplitsAtTabsAndRemoveItemKeepsTheLastDataRow)
{
    grid.AddItem(QStringLiteral("a\tb\tc"), 1);
    EXPECT_EQ(grid.Rows(), 5);
    EXPECT_EQ(grid.TextMatrix(1, 2), QStringLiteral("c"));
    grid.AddItem(QStringLiteral("end"));
    EXPECT_EQ(grid.TextMatrix(5, 0), QStringLiteral("end"));
    grid.RemoveItem(1);
    EXPECT_EQ(grid.TextMatrix(4, 0), QStringLiteral("end"));
    // Leaves the fixed row and one data row. Removing that one must throw, and row 2 no longer
    // exists to be read.
    grid.SetRows(2);
    EXPECT_THROW(grid.RemoveItem(1), AutomationError);
    EXPECT_THROW(grid.TextMatrix(2, 0), AutomationError);
}

// The sizes are multiples of 15 so that they convert to whole pixels and read back unchanged: 600
// twips are 40 pixels, 1500 are 100 and 300 are 20.
TEST_F(FlexGridTest, GeometryIsInTwipsOfTheWidget)
{
    grid.SetColWidth(0, 600);
    grid.SetColWidth(1, 1500);
    grid.SetRowHeight(1, 300);
    grid.SetRow(1);
    grid.SetCol(1);
    EXPECT_EQ(grid.ColWidth(1), 1500);
    EXPECT_EQ(grid.CellWidth(), 1500);
    EXPECT_EQ(grid.CellHeight(), 300);
    // The viewport sits inside the widget's frame, and CellLeft counts from the widget's edge.
    // With a frame of 1 pixel the expected left is (1 + 40) * 15 = 615 twips.
    const int frame = grid.viewport()->x();
    EXPECT_EQ(grid.CellLeft(), (frame + 40) * 15);
    EXPECT_EQ(grid.CellTop(), (grid.viewport()->y() + grid.rowHeight(0)) * 15);
}

// The picture goes to the current cell, 1,1, and Clear has to take it away along with the texts.
TEST_F(FlexGridTest, PicturesKeepTheirIdentityAndAlignment)
{
    QPixmap picture(14, 13);
    picture.fill(Qt::red);
    grid.SetCellPicture(picture);
    grid.SetCellPictureAlignment(flexAlignCenterCenter);
    // Copies of a QPixmap that share their data have the same cacheKey, so equality shows that the
    // grid hands back the very picture and not a redrawn or converted one.
    EXPECT_EQ(grid.CellPicture().cacheKey(), picture.cacheKey());
    EXPECT_EQ(grid.CellPictureAlignment(), flexAlignCenterCenter);
    grid.Clear();
    EXPECT_TRUE(grid.CellPicture().isNull());
}

// Compare and KeyDown pass an int by reference, and the grid reads it back after the handlers have
// run. That is how a host decides the order of two rows or cancels a key.
TEST_F(FlexGridTest, CustomSortAsksTheHostAndKeysReachTheHostByReference)
{
    grid.SetTextMatrix(1, 1, QStringLiteral("b"));
    grid.SetTextMatrix(2, 1, QStringLiteral("c"));
    grid.SetTextMatrix(3, 1, QStringLiteral("a"));
    // A positive cmp puts row a after row b. For a = "b" and b = "c" the swapped comparison is
    // positive, so "c" comes first. The handler looks up texts by row number during the sort, so
    // those numbers must match what TextMatrix returns at that moment.
    QObject::connect(&grid, &FlexGrid::Compare, &grid, [this](qint32 a, qint32 b, int &cmp) {
        cmp = grid.TextMatrix(b, 1).compare(grid.TextMatrix(a, 1)); // descending
    });
    grid.SetSort(flexSortCustom);
    EXPECT_EQ(grid.TextMatrix(1, 1) + grid.TextMatrix(2, 1) + grid.TextMatrix(3, 1),
              QStringLiteral("cba"));
    // The sort goes by the current column, here 1, and the built-in order replaces the one the
    // handler produced.
    grid.SetSort(flexSortStringAscending);
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("a"));

    // 40 is the virtual key code of Down on Windows, not Qt's Key_Down. Writing 0 back tells the
    // grid to drop the key, so the row stays 1 where it would have become 2.
    QObject::connect(&grid, &FlexGrid::KeyDown, &grid, [](int &keyCode, int &) {
        if (keyCode == 40)
            keyCode = 0;
    });
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(grid.Row(), 1); // the host swallowed Down
}

// A grid of 1 fixed row and column over 100 data rows, scrolled to its far bottom right.
class FlexGridScrolledTest : public ::testing::Test
{
protected:
    // An opaque red: QRgb holds alpha in the top byte, here ff, then red c8 (200), with green and
    // blue 0. It differs from the white data cells, so a single pixel tells which kind of cell was
    // painted.
    static constexpr QRgb FixedColour = 0xffc80000;

    void SetUp() override
    {
        // Set before the sizes and positions are asked for, since the tests convert with the fixed
        // factor 15.
        platform::win::SetDpiOverride(96, 96);
        grid.SetCols(12);
        grid.SetRows(101);
        for (int row = 0; row < grid.Rows(); ++row) {
            for (int col = 0; col < grid.Cols(); ++col)
                grid.SetTextMatrix(row, col, QStringLiteral("%1/%2").arg(row).arg(col));
        }
        grid.SetSetting(QStringLiteral("BackColorFixed"), QColor(FixedColour));
        grid.SetBackColor(Qt::white);
        grid.resize(300, 200);
        grid.show();
        // Scrolling waits until the window is exposed, because the scroll ranges depend on the
        // laid-out size of the grid. If the window does not appear, the assertion ends the set-up.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
        // Row 100 and column 11 are the last ones, so the bars stop at their ends first. The tests
        // therefore read TopRow and LeftCol back and do not assume 100 and 11.
        grid.SetTopRow(100);
        grid.SetLeftCol(11);
        QCoreApplication::processEvents();
    }
    void TearDown() override { platform::win::SetDpiOverride(0, 0); }

    // A point of a cell's shown part in viewport pixels, right of its left-aligned text, found
    // through the grid's own positions; a scrolled cell shows only beside and below the fixed
    // ones.
    QPoint Inside(int row, int col) const
    {
        // RowPos and ColPos count from the widget's corner, so the viewport's offset is taken off
        // after the change from twips to pixels.
        const QPoint origin = grid.viewport()->geometry().topLeft();
        QRect cell(grid.ColPos(col) / 15, grid.RowPos(row) / 15, grid.ColWidth(col) / 15,
                   grid.RowHeight(row) / 15);
        cell.translate(-origin);
        // A scrolled cell may begin beneath the fixed row, so its top is moved down to that row's
        // lower edge. One row height is enough because the grid has one fixed row.
        if (row >= grid.FixedRows())
            cell.setTop(std::max(cell.top(), grid.rowHeight(0)));
        if (col >= grid.FixedCols())
            cell.setLeft(std::max(cell.left(), grid.columnWidth(0)));
        // Four pixels in from the right edge keeps clear of the grid line there. The cell has to
        // be at least partly visible, or the point falls outside its shown part.
        return QPoint(cell.right() - 4, cell.center().y());
    }
    // The colour the grid paints at a viewport point, taken from a fresh grab so that it shows the
    // present state.
    QRgb Pixel(const QPoint &inViewport)
    {
        const QImage image = grid.grab().toImage();
        // The grab includes the frame, hence the mapping to widget coordinates. The alpha byte is
        // forced to ff so that the value compares equal to opaque colours whatever the image
        // format holds there.
        return image.pixel(grid.viewport()->mapTo(&grid, inViewport)) | 0xff000000;
    }

    FlexGrid grid;
};

// Checks the fixed cells twice, by the positions the grid reports and by the colours it paints,
// since either could be right while the other is wrong.
TEST_F(FlexGridScrolledTest, FixedRowAndColumnStayAtTheTopAndLeft)
{
    EXPECT_GT(grid.verticalScrollBar()->value(), 0);
    EXPECT_GT(grid.horizontalScrollBar()->value(), 0);
    const int top = grid.TopRow();
    const int left = grid.LeftCol();
    EXPECT_GT(top, 80);
    EXPECT_GT(left, 5);
    const QPoint origin = grid.viewport()->geometry().topLeft();
    // The fixed cells keep the position they have unscrolled, the viewport's own corner, though
    // both bars are above 0.
    EXPECT_EQ(grid.RowPos(0), origin.y() * 15);
    EXPECT_EQ(grid.ColPos(0), origin.x() * 15);
    // The first data row and column visible reach out from under the fixed ones.
    const int fixedBottom = (origin.y() + grid.rowHeight(0)) * 15;
    const int fixedRight = (origin.x() + grid.columnWidth(0)) * 15;
    // The top row starts at or above the fixed edge and ends below it, so part of it shows. The
    // next two checks say the same of the left column.
    EXPECT_LE(grid.RowPos(top), fixedBottom);
    EXPECT_GT(grid.RowPos(top) + grid.RowHeight(top), fixedBottom);
    EXPECT_LE(grid.ColPos(left), fixedRight);
    EXPECT_GT(grid.ColPos(left) + grid.ColWidth(left), fixedRight);
    EXPECT_TRUE(grid.RowIsVisible(0));
    EXPECT_TRUE(grid.ColIsVisible(0));
    EXPECT_FALSE(grid.RowIsVisible(top - 1)); // scrolled under the fixed row
    EXPECT_FALSE(grid.ColIsVisible(left - 1));
    EXPECT_TRUE(grid.RowIsVisible(100));

    EXPECT_EQ(Pixel(QPoint(3, 3)), FixedColour);           // the corner
    EXPECT_EQ(Pixel(Inside(0, left)), FixedColour);        // the fixed row over a scrolled column
    EXPECT_EQ(Pixel(Inside(top, 0)), FixedColour);         // the fixed column beside a data row
    // White here shows that the fixed colour does not spill over onto the data cells, first in the
    // top row shown and then in the last row.
    EXPECT_EQ(Pixel(Inside(top, left)), QColor(Qt::white).rgb()); // the scrolled cells
    EXPECT_EQ(Pixel(Inside(100, left)), QColor(Qt::white).rgb());
}

// With the grid scrolled, a point over a fixed cell also lies over a data cell hidden beneath it.
// The click has to be given to the cell that is seen.
TEST_F(FlexGridScrolledTest, ClicksHitTheFixedCellsWhereTheyAreShown)
{
    const int top = grid.TopRow();
    const int left = grid.LeftCol();
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, Inside(0, left));
    // MouseRow and MouseCol report the cell under the mouse, fixed ones included, while Row and
    // Col stay at the current data cell.
    EXPECT_EQ(grid.MouseRow(), 0);
    EXPECT_EQ(grid.MouseCol(), left);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, Inside(top, 0));
    EXPECT_EQ(grid.MouseRow(), top);
    EXPECT_EQ(grid.MouseCol(), 0);
    EXPECT_EQ(grid.Row(), 1); // a fixed cell is never entered
    EXPECT_EQ(grid.Col(), 1);
    // The current cell 1,1 is far out of view by now, and clicks on fixed cells must not scroll
    // the grid back to it.
    EXPECT_EQ(grid.TopRow(), top);

    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, Inside(top, left));
    EXPECT_EQ(grid.Row(), top);
    EXPECT_EQ(grid.Col(), left);
    // Moving up and left scrolls the new cell out from under the fixed row and column.
    QTest::keyClick(&grid, Qt::Key_Up);
    // The two keys move the cell one row up and one column left, and the view follows by as much:
    // TopRow and LeftCol drop by one along with Row and Col.
    QTest::keyClick(&grid, Qt::Key_Left);
    EXPECT_EQ(grid.Row(), top - 1);
    EXPECT_EQ(grid.Col(), left - 1);
    EXPECT_EQ(grid.TopRow(), top - 1);
    EXPECT_EQ(grid.LeftCol(), left - 1);
    // The new cell lies directly against the fixed row and column, so no part of it is covered.
    EXPECT_EQ(grid.CellTop(), (grid.viewport()->y() + grid.rowHeight(0)) * 15);
    EXPECT_EQ(grid.CellLeft(), (grid.viewport()->x() + grid.columnWidth(0)) * 15);
}


// Ink of a cell as the grid shows it: the number of dark pixels and their bounding box.
struct Ink
{
    int count = 0;
    // In the coordinates of the trimmed cell image, and null while no dark pixel has been found.
    QRect box;
    QImage image;
};

// Renders the whole grid and cuts one cell out of it, so the result holds what is really shown,
// including a focus frame if the cell is current.
Ink InkOf(FlexGrid &grid, int row, int col)
{
    // One pixel comes off each side so that grid lines are not counted as ink.
    const QRect cell = grid.visualRect(grid.model()->index(row, col)).adjusted(1, 1, -1, -1);
    // visualRect counts from the viewport and the grab from the widget, so the rectangle is moved
    // by the viewport's offset before the cut.
    const QImage shot = grid.grab().toImage().copy(
        cell.translated(grid.viewport()->mapTo(&grid, QPoint(0, 0))));
    Ink ink;
    ink.image = shot;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            if (qGray(shot.pixel(x, y)) < 128) {
                ++ink.count;
                // Uniting with a null rectangle gives the other one, so the first dark pixel
                // starts the box and needs no case of its own.
                ink.box |= QRect(x, y, 1, 1);
            }
        }
    }
    return ink;
}

// A white grid with black text and wide cells, holding the same word in two neighbouring cells so
// that a change to one can be told from a change to both.
class FlexGridCellTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::win::SetDpiOverride(96, 96);
        grid.SetCols(4);
        grid.SetRows(4);
        // 2400 twips are 160 pixels, so the four columns take 640 of the 700 pixels and fit
        // without scrolling.
        for (int col = 0; col < 4; ++col)
            grid.SetColWidth(col, 2400);
        // 600 twips are 40 pixels, which leaves height for the 20 point text one of the tests
        // sets.
        grid.SetRowHeight(1, 600);
        grid.SetBackColor(Qt::white);
        grid.SetForeColor(Qt::black);
        grid.SetTextMatrix(1, 1, QStringLiteral("Volume"));
        grid.SetTextMatrix(1, 2, QStringLiteral("Volume"));
        grid.resize(700, 200);
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }
    void TearDown() override { platform::win::SetDpiOverride(0, 0); }

    FlexGrid grid;
};

// Runs one table of cases over the same cell. A case changes one font property, reads it back, and
// compares the painted cell with the plain one by a test suited to that property.
TEST_F(FlexGridCellTest, CellFontsShowOnTheCurrentCellOnly)
{
    // Font widths are in points, and a point is 20 twips. An average character of 8 pixels, for
    // example, is 120 twips, or 6 points.
    const float natural = static_cast<float>(
        platform::win::PixelsToTwipsX(QFontMetricsF(grid.font()).averageCharWidth()) / 20.0);
    struct Case
    {
        const char *name;
        std::function<void()> apply;
        std::function<bool()> reads;
        // Says whether the change can be seen, given the cell as painted before and after apply.
        std::function<bool(const Ink &plain, const Ink &changed)> shows;
    };
    // The new name has to differ from the font in use, or the images would match. QFontInfo gives
    // the family really used, which may not be the one asked for.
    const QString serif = QFontInfo(grid.font()).family().contains(QLatin1String("Serif"))
                              ? QStringLiteral("DejaVu Sans")
                              : QStringLiteral("DejaVu Serif");
    // The margins are in whole numbers: with 100 dark pixels in the plain cell, bold has to give
    // more than 125. An underline must reach lower than the plain text, while a strike-through
    // adds ink without changing the height.
    const Case cases[] = {
        {"bold", [&] { grid.SetCellFontBold(true); }, [&] { return grid.CellFontBold(); },
         [](const Ink &p, const Ink &c) { return c.count > p.count * 5 / 4; }},
        {"italic", [&] { grid.SetCellFontItalic(true); }, [&] { return grid.CellFontItalic(); },
         [](const Ink &p, const Ink &c) { return c.image != p.image; }},
        {"underline", [&] { grid.SetCellFontUnderline(true); },
         [&] { return grid.CellFontUnderline(); },
         [](const Ink &p, const Ink &c) { return c.box.bottom() > p.box.bottom(); }},
        {"strike-through", [&] { grid.SetCellFontStrikeThrough(true); },
         [&] { return grid.CellFontStrikeThrough(); },
         [](const Ink &p, const Ink &c) { return c.count > p.count && c.box.height() == p.box.height(); }},
        {"size", [&] { grid.SetCellFontSize(20); }, [&] { return grid.CellFontSize() == 20; },
         [](const Ink &p, const Ink &c) { return c.box.width() > p.box.width() * 3 / 2; }},
        {"width", [&] { grid.SetCellFontWidth(natural * 2); },
         [&] { return grid.CellFontWidth() == natural * 2; },
         [](const Ink &p, const Ink &c) {
             // Only the width may grow: a larger font would pass the first half of this test but
             // fail the second, which allows one pixel more in height.
             return c.box.width() > p.box.width() * 3 / 2 && c.box.height() <= p.box.height() + 1;
         }},
        {"name", [&] { grid.SetCellFontName(serif); },
         [&] { return grid.CellFontName() == serif; },
         [](const Ink &p, const Ink &c) { return c.image != p.image; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FlexGridCellTest::TearDown();
        grid.SetRow(1);
        grid.SetCol(1);
        grid.SetTextMatrix(1, 1, QStringLiteral("Volume"));
        // The table deletes the old item when a new one takes its place, so formatting an earlier
        // case left on that item does not reach this one.
        grid.setItem(1, 1, new QTableWidgetItem(QStringLiteral("Volume"))); // a plain cell again
        grid.SetCol(3); // no focus frame over the cells compared
        const Ink plain = InkOf(grid, 1, 1);
        const Ink neighbour = InkOf(grid, 1, 2);
        // The cell font members work on the current cell, so the case goes back to 1,1 to apply
        // and read, then away again before the picture is taken.
        grid.SetCol(1);
        c.apply();
        EXPECT_TRUE(c.reads());
        grid.SetCol(3);
        const Ink changed = InkOf(grid, 1, 1);
        EXPECT_TRUE(c.shows(plain, changed))
            << plain.count << " " << changed.count << " " << plain.box.width() << " "
            << changed.box.width();
        // The images must match pixel for pixel, as the change belongs to one cell and not to the
        // column or the row.
        EXPECT_TRUE(InkOf(grid, 1, 2).image == neighbour.image) << "the neighbour stays as it was";
    }
}

// Two separate matters: the shadow of a text style, found by its grey pixels, and the font width
// of the whole grid, found by the width of the ink.
TEST_F(FlexGridCellTest, RaisedAndInsetTextsCastAShadowAndFontWidthWidensEveryCell)
{
    grid.SetCellForeColor(Qt::red);
    grid.SetCol(3);
    // Red text on white leaves no grey pixel; the shadow of a raised or inset text is grey.
    const auto greys = [this] {
        const QImage image = InkOf(grid, 1, 1).image;
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor colour = image.pixelColor(x, y);
                // The comparison adds 0 or 1. The limit of 230 leaves out the white background,
                // whose three channels are equal as well.
                count += colour.red() == colour.green() && colour.green() == colour.blue()
                         && colour.red() < 230;
            }
        }
        return count;
    };
    EXPECT_EQ(greys(), 0);
    // The style is set with the cell current and the pixels are counted after moving off it, as a
    // focus frame could add grey of its own.
    for (int style : {flexTextRaised, flexTextInset}) {
        grid.SetCol(1);
        grid.SetCellTextStyle(style);
        EXPECT_EQ(grid.CellTextStyle(), style);
        grid.SetCol(3);
        EXPECT_GT(greys(), 5) << style;
    }
    // Going back to flat must remove the shadow, so the count returns to the 0 it started from.
    grid.SetCol(1);
    grid.SetCellTextStyle(flexTextFlat);
    grid.SetCol(3);
    EXPECT_EQ(greys(), 0);
    EXPECT_THROW(grid.SetCellTextStyle(5), AutomationError);

    // Cell 1,2 has been given no font of its own, so it shows the width set for the grid as a
    // whole.
    const Ink before = InkOf(grid, 1, 2);
    const float natural = static_cast<float>(
        platform::win::PixelsToTwipsX(QFontMetricsF(grid.font()).averageCharWidth()) / 20.0);
    grid.SetFontWidth(natural * 2);
    EXPECT_EQ(grid.FontWidth(), natural * 2);
    EXPECT_GT(InkOf(grid, 1, 2).box.width(), before.box.width() * 3 / 2);
    grid.setFont(QFont(grid.font().family(), 12)); // a new font keeps the width asked for
    // Compared with a plain 12 point font of the same family, so the extra width can come only
    // from the earlier SetFontWidth and not from the new size.
    EXPECT_GT(QFontMetricsF(grid.font()).averageCharWidth(),
              QFontMetricsF(QFont(grid.font().family(), 12)).averageCharWidth() * 1.5);
}

// Clip uses a tab between columns and a carriage return between rows, and covers the rectangle
// between the current cell and RowSel, ColSel.
TEST_F(FlexGridCellTest, ClipReadsAndFillsTheSelectedCells)
{
    for (int row = 1; row < 4; ++row) {
        for (int col = 1; col < 4; ++col)
            grid.SetTextMatrix(row, col, QStringLiteral("%1%2").arg(row).arg(col));
    }
    // The current cell is one corner of the range and is set first, then RowSel and ColSel give
    // the opposite one: rows 1 to 2, columns 2 to 3.
    grid.SetRow(1);
    grid.SetCol(2);
    grid.SetRowSel(2);
    grid.SetColSel(3);
    EXPECT_EQ(grid.Clip(), QStringLiteral("12\t13\r22\t23"));
    // The range is two by two, so the third field and the third line have no cell to go to. The
    // second line has one field, so the cell holding 23 keeps its text. A line may end in a
    // carriage return with or without a line feed.
    grid.SetClip(QStringLiteral("a\tb\tdropped\r\nc\rdropped"));
    EXPECT_EQ(grid.Clip(), QStringLiteral("a\tb\rc\t23"));
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("11")); // outside the selection
    EXPECT_EQ(grid.TextMatrix(3, 2), QStringLiteral("32"));
    // Selected the other way round, the range is the same.
    grid.SetRow(2);
    // The range now starts at its lower right corner and is extended up and left.
    grid.SetCol(3);
    grid.SetRowSel(1);
    grid.SetColSel(2);
    EXPECT_EQ(grid.Clip(), QStringLiteral("a\tb\rc\t23"));
}

// Texts alone would not show that a whole row moved, so the rows also carry a number, 101 to 103,
// and row 3 a height of its own.
TEST_F(FlexGridCellTest, PositionsAndSortMoveRowsAndColumnsWithAllTheyKeep)
{
    for (int row = 1; row < 4; ++row) {
        grid.SetTextMatrix(row, 1, QStringLiteral("r%1").arg(row));
        grid.SetRowData(row, 100 + row);
    }
    grid.SetRowHeight(3, 450);
    // Row 3 goes to place 1 and the others close up: r1, r2, r3 become r3, r1, r2, and the data
    // read 103, 101, 102.
    grid.SetRowPosition(3, 1);
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("r3"));
    EXPECT_EQ(grid.TextMatrix(2, 1), QStringLiteral("r1"));
    EXPECT_EQ(grid.RowData(1), 103);
    EXPECT_EQ(grid.RowData(3), 102);
    EXPECT_EQ(grid.RowHeight(1), 450);
    grid.SetCol(1);
    // Sorting gives r3, r2, r1, which moves the number 101 down to row 3, while the height of 450
    // stays with r3.
    grid.SetSort(flexSortStringDescending);
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("r3"));
    EXPECT_EQ(grid.TextMatrix(3, 1), QStringLiteral("r1"));
    EXPECT_EQ(grid.RowData(3), 101);
    EXPECT_EQ(grid.RowHeight(1), 450);
    // The leading tab leaves column 0 empty and puts "new" in column 1. The inserted row starts
    // with data 0, not with that of the row it pushed down.
    grid.AddItem(QStringLiteral("\tnew"), 1); // data stays with the rows that move down
    EXPECT_EQ(grid.RowData(1), 0);
    EXPECT_EQ(grid.RowData(2), 103);

    grid.SetColData(1, 7);
    grid.SetColWidth(1, 900);
    grid.SetColAlignment(1, flexAlignRightCenter);
    // Column 1 goes to place 3 and the old columns 2 and 3 move one to the left, with their data
    // and alignment.
    grid.SetColPosition(1, 3);
    EXPECT_EQ(grid.TextMatrix(2, 3), QStringLiteral("r3"));
    // The word was set beside r1, and that row is now row 4: third after the sort, then pushed
    // down by the inserted one.
    EXPECT_EQ(grid.TextMatrix(4, 1), QStringLiteral("Volume")); // the old column 2
    EXPECT_EQ(grid.ColData(3), 7);
    EXPECT_EQ(grid.ColData(1), 0);
    EXPECT_EQ(grid.ColWidth(3), 900);
    EXPECT_EQ(grid.ColAlignment(3), flexAlignRightCenter);
    EXPECT_EQ(grid.ColAlignment(1), flexAlignGeneral);
    // With four columns and five rows the last valid places are 3 and 4, so both calls name an
    // index one past the end.
    EXPECT_THROW(grid.SetColPosition(1, 4), AutomationError);
    EXPECT_THROW(grid.SetRowPosition(5, 1), AutomationError);
}

// Two header rows merge along the row and column 0 merges downwards. The headers are chosen so
// that the groups of row 1 do not line up with those of row 0, which is where the modes differ.
TEST_F(FlexGridCellTest, EqualNeighboursMergeWhereRowsAndColumnsAllowIt)
{
    grid.SetCols(5);
    grid.SetRows(5);
    grid.SetFixedCols(0);
    const QStringList head{"Size", "Size", "Used", "Used", "Used"};
    const QStringList sub{"MB", "MB", "MB", "%", "%"};
    for (int col = 0; col < 5; ++col) {
        grid.SetColWidth(col, 1200);
        grid.SetTextMatrix(0, col, head[col]);
        grid.SetTextMatrix(1, col, sub[col]);
    }
    grid.SetFixedRows(2);
    for (int row = 2; row < 5; ++row)
        grid.SetTextMatrix(row, 0, row < 4 ? QStringLiteral("DATA") : QString());
    grid.SetTextMatrix(4, 0, QString());
    grid.SetMergeRow(0, true);
    grid.SetMergeRow(1, true);
    grid.SetMergeCol(0, true);
    // Lists the merged areas as "row,column:columns x rows", so 0,2:3x1 starts at row 0, column 2
    // and covers three columns of one row.
    const auto spans = [this] {
        (void)grid.grab(); // merges are laid out when the grid paints
        QStringList out;
        for (int row = 0; row < grid.Rows(); ++row) {
            for (int col = 0; col < grid.Cols(); ++col) {
                const QRect shown = grid.visualRect(grid.model()->index(row, col));
                // A covered cell answers with the rectangle of the whole area, whose corner is not
                // at its own row and column. The test thus lists an area once, at its first cell.
                const bool origin = shown.left() == grid.columnViewportPosition(col)
                                    && shown.top() == grid.rowViewportPosition(row);
                if (origin && (grid.columnSpan(row, col) > 1 || grid.rowSpan(row, col) > 1))
                    out << QStringLiteral("%1,%2:%3x%4")
                               .arg(row)
                               .arg(col)
                               .arg(grid.columnSpan(row, col))
                               .arg(grid.rowSpan(row, col));
            }
        }
        return out.join(u' ');
    };
    struct Case
    {
        int mode;
        const char *spans;
    };
    // In row 1 the three "MB" cells merge freely across columns 0 to 2. With restricted rows the
    // merge stops after column 1, because the row above changes there from "Size" to "Used".
    const Case cases[] = {
        {flexMergeNever, ""},
        {flexMergeFree, "0,0:2x1 0,2:3x1 1,0:3x1 1,3:2x1 2,0:1x2"},
        {flexMergeRestrictRows, "0,0:2x1 0,2:3x1 1,0:2x1 1,3:2x1 2,0:1x2"},
    };
    // The modes follow one another on the same grid, so a change of mode must also undo merges of
    // the mode before it.
    for (const Case &c : cases) {
        grid.SetMergeCells(c.mode);
        EXPECT_EQ(spans(), QString::fromLatin1(c.spans)) << c.mode;
    }
    EXPECT_EQ(grid.MergeCells(), flexMergeRestrictRows);
    grid.SetMergeCells(flexMergeFree);
    // Merged, the header shows no line between its two "Size" cells.
    const QImage shot = grid.grab().toImage();
    // The last pixel of column 0, where the line between two cells is drawn, a little below the
    // middle of the row.
    const QPoint between = grid.viewport()->mapTo(
        &grid, QPoint(grid.columnWidth(0) - 1, grid.rowHeight(0) / 2 + 3));
    // The same column of pixels at the top of the row, above the text. Its colour is compared with
    // a pixel 8 to the left, well inside the cell, and equal colours mean no line.
    const QPoint topEdge = between - QPoint(0, grid.rowHeight(0) / 2 + 3);
    EXPECT_EQ(shot.pixel(topEdge), shot.pixel(topEdge - QPoint(8, 0)));
    // Without the merge the line comes back, so the same point differs between the two images. Row
    // 0 also drops out of the list while the other merges stay.
    grid.SetMergeRow(0, false);
    const QImage apart = grid.grab().toImage();
    EXPECT_NE(shot.pixel(between), apart.pixel(between));
    EXPECT_EQ(spans(), QStringLiteral("1,0:3x1 1,3:2x1 2,0:1x2"));
    grid.SetTextMatrix(3, 0, QStringLiteral("LOG")); // texts that differ no longer merge
    EXPECT_EQ(spans(), QStringLiteral("1,0:3x1 1,3:2x1"));
    EXPECT_THROW(grid.SetMergeCells(5), AutomationError);
}

// Picture is checked by size, by the colour of one known cell, and in monochrome by sampling the
// whole image.
TEST_F(FlexGridCellTest, PictureIsTheGridInColourOrBlackAndWhite)
{
    grid.SetCellBackColor(Qt::red);
    grid.SetCol(3);
    const QImage colour = grid.Picture().toImage();
    EXPECT_EQ(colour.size(), grid.size());
    // 40 pixels right of the centre is 120 into the 160 pixel cell, where the background shows
    // beside the text.
    const QPoint inside = grid.viewport()->mapTo(
        &grid, grid.visualRect(grid.model()->index(1, 1)).center() + QPoint(40, 0));
    EXPECT_EQ(colour.pixelColor(inside), QColor(Qt::red));
    grid.SetPictureType(flexPictureMonochrome);
    // A monochrome image may be stored with a palette, so it is converted to RGB and the top byte
    // is masked off before the comparison.
    const QImage mono = grid.Picture().toImage().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < mono.height(); y += 3) {
        for (int x = 0; x < mono.width(); x += 3) {
            const QRgb pixel = mono.pixel(x, y) & 0xffffff;
            // ASSERT ends the test at the first wrong pixel, as EXPECT could report thousands of
            // them.
            ASSERT_TRUE(pixel == 0 || pixel == 0xffffff) << x << "," << y;
        }
    }
    EXPECT_EQ(grid.PictureType(), flexPictureMonochrome);
    EXPECT_THROW(grid.SetPictureType(2), AutomationError);
}

// Settings reached by a text name have to act like the members of that name, both when written and
// when read.
TEST_F(FlexGridCellTest, SettingsByNameReachTheMembersAndIndexedOnesAreRefused)
{
    grid.SetSetting(QStringLiteral("CellFontBold"), true);
    EXPECT_TRUE(grid.CellFontBold());
    EXPECT_EQ(grid.Setting(QStringLiteral("CellFontBold")), QVariant(true));
    grid.SetTextMatrix(2, 1, QStringLiteral("A"));
    grid.SetTextMatrix(1, 1, QStringLiteral("B"));
    grid.SetTextMatrix(3, 1, QStringLiteral("C"));
    // Writing this setting sorts at once by the current column, 1, which brings "A" up from row 2
    // to row 1.
    grid.SetSetting(QStringLiteral("Sort"), flexSortStringAscending);
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("A"));
    for (const char *indexed :
         {"ColData", "RowData", "ColPosition", "RowPosition", "MergeCol", "MergeRow"}) {
        // These members need a row or column number as well, which a name and a value cannot
        // carry, so writing and reading both throw.
        EXPECT_THROW(grid.SetSetting(QLatin1String(indexed), 1), AutomationError) << indexed;
        EXPECT_THROW((void)grid.Setting(QLatin1String(indexed)), AutomationError) << indexed;
    }
    grid.SetSetting(QStringLiteral("FocusRect"), 2); // a setting of its own is kept
    EXPECT_EQ(grid.Setting(QStringLiteral("FocusRect")), QVariant(2));
}

// Columns of different widths beside a fixed name column, wider together than the grid.
class FlexGridColumnScrollTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::win::SetDpiOverride(96, 96);
        grid.SetCols(8);
        grid.SetRows(30);
        // Together 11800 twips, about 787 pixels, against a grid 420 wide. The uneven widths make
        // a scroll by a constant number of pixels miss the column edges.
        const int widths[] = {1300, 2400, 1000, 1700, 900, 2100, 1300, 1100};
        for (int col = 0; col < 8; ++col) {
            grid.SetColWidth(col, widths[col]);
            for (int row = 0; row < 30; ++row)
                grid.SetTextMatrix(row, col, QStringLiteral("cell %1/%2").arg(row).arg(col));
        }
        grid.resize(420, 220);
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }
    void TearDown() override { platform::win::SetDpiOverride(0, 0); }

    // The first column right of the fixed one starts where the fixed one ends.
    ::testing::AssertionResult NoColumnPartlyUnderTheFixedOne() const
    {
        // Both sides are in twips from the widget's edge, so the fixed column's end can be
        // compared directly with the start of the first column shown.
        const int edge = grid.ColPos(0) + grid.ColWidth(0);
        const int left = grid.LeftCol();
        if (grid.ColPos(left) == edge)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "column " << left << " starts at " << grid.ColPos(left) << ", the fixed edge is at "
               << edge << " (scrolled " << grid.horizontalScrollBar()->value() << ")";
    }

    FlexGrid grid;
};

// Goes through the ways a grid can be scrolled sideways and checks after each that it came to rest
// on a column edge. The steps build on one another, as a step starts where the last one stopped.
TEST_F(FlexGridColumnScrollTest, ScrollingSidewaysMovesByWholeColumns)
{
    QScrollBar *bar = grid.horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    struct Step
    {
        const char *what;
        std::function<void()> act;
    };
    const Step steps[] = {
        {"arrow right", [&] { bar->triggerAction(QAbstractSlider::SliderSingleStepAdd); }},
        {"arrow right", [&] { bar->triggerAction(QAbstractSlider::SliderSingleStepAdd); }},
        {"page right", [&] { bar->triggerAction(QAbstractSlider::SliderPageStepAdd); }},
        {"arrow left", [&] { bar->triggerAction(QAbstractSlider::SliderSingleStepSub); }},
        {"to the end", [&] { bar->triggerAction(QAbstractSlider::SliderToMaximum); }},
        {"page left", [&] { bar->triggerAction(QAbstractSlider::SliderPageStepSub); }},
        {"drag", [&] {
             // Imitates a drag by the mouse: press, move, release. The extra 7 aims at a position
             // that need not be a column edge, so the grid has to settle on one itself.
             bar->setSliderDown(true);
             bar->setSliderPosition(bar->maximum() / 2 + 7);
             bar->setSliderDown(false);
         }},
        {"wheel", [&] {
             // 120 is the delta of one notch on a common wheel, given here on the horizontal axis.
             // The event goes straight to the scroll bar.
             QWheelEvent wheel(QPointF(100, 100), grid.mapToGlobal(QPointF(100, 100)), QPoint(),
                               QPoint(-120, 0), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                               false);
             QCoreApplication::sendEvent(bar, &wheel);
         }},
        {"keys to the last column", [&] {
             // There are more presses than columns to cross, so the last column is reached
             // wherever the current cell was.
             for (int i = 0; i < 8; ++i)
                 QTest::keyClick(&grid, Qt::Key_Right);
         }},
        {"keys back", [&] {
             for (int i = 0; i < 4; ++i)
                 QTest::keyClick(&grid, Qt::Key_Left);
         }},
        {"LeftCol", [&] { grid.SetLeftCol(3); }},
        {"narrower", [&] { grid.resize(300, 220); }},
    };
    int scrolled = 0;
    for (const Step &step : steps) {
        const int before = bar->value();
        step.act();
        QCoreApplication::processEvents();
        // Adds 1 if the step moved the bar. Without this count the test would pass on a grid that
        // did not scroll at all, since an unscrolled grid also rests on a column edge.
        scrolled += bar->value() != before;
        EXPECT_TRUE(NoColumnPartlyUnderTheFixedOne()) << step.what;
    }
    EXPECT_GE(scrolled, 9); // the steps did scroll

    // At the far right the last column shows whole.
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    const int last = grid.Cols() - 1;
    EXPECT_TRUE(NoColumnPartlyUnderTheFixedOne());
    EXPECT_TRUE(grid.ColIsVisible(last));
    // The column's right end must lie within the viewport, as being visible could also mean being
    // cut off there.
    EXPECT_LE(grid.ColPos(last) + grid.ColWidth(last),
              (grid.viewport()->x() + grid.viewport()->width()) * 15);
    // The header texts hold their own column numbers, so this shows that LeftCol names the right
    // column after the scrolling.
    EXPECT_EQ(grid.TextMatrix(0, grid.LeftCol()), QStringLiteral("cell 0/%1").arg(grid.LeftCol()));
}

// The counterpart for rows, with two fixed ones. The edge to rest on is therefore the end of row
// 1.
TEST_F(FlexGridColumnScrollTest, ScrolledDownTheFirstRowUnderTheFixedOnesIsWhole)
{
    // Rows scroll one by one (the scroll value counts them), to the end as well.
    grid.SetFixedRows(2);
    QCoreApplication::processEvents();
    QScrollBar *bar = grid.verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    // Returns a message with both positions, so a failure tells how far the top row is from the
    // edge.
    const auto whole = [this]() -> ::testing::AssertionResult {
        const int edge = grid.RowPos(1) + grid.RowHeight(1);
        const int top = grid.TopRow();
        if (grid.RowPos(top) == edge)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "row " << top << " starts at " << grid.RowPos(top)
                                             << ", the fixed rows end at " << edge;
    };
    // The order matters, since a step has to change the scroll value. "arrow up" comes after "to
    // the end" so that the keys, which run to the end again, still have a row to scroll.
    const std::pair<const char *, std::function<void()>> steps[] = {
        {"arrow down", [&] { bar->triggerAction(QAbstractSlider::SliderSingleStepAdd); }},
        {"page down", [&] { bar->triggerAction(QAbstractSlider::SliderPageStepAdd); }},
        {"to the end", [&] { bar->triggerAction(QAbstractSlider::SliderToMaximum); }},
        {"arrow up", [&] { bar->triggerAction(QAbstractSlider::SliderSingleStepSub); }},
        {"keys to the last row", [&] {
             // Nine presses lead from row 20 to row 29, the last of 30. The other three find no
             // further row.
             grid.SetRow(20);
             for (int i = 0; i < 12; ++i)
                 QTest::keyClick(&grid, Qt::Key_Down);
         }},
        {"TopRow", [&] { grid.SetTopRow(11); }},
    };
    for (const auto &[what, act] : steps) {
        const int before = bar->value();
        act();
        QCoreApplication::processEvents();
        // Stricter than the sideways test: here a step that leaves the bar where it was is a
        // failure.
        EXPECT_NE(bar->value(), before) << what;
        EXPECT_TRUE(whole()) << what;
    }
    EXPECT_EQ(grid.TopRow(), 11);
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_TRUE(grid.RowIsVisible(grid.Rows() - 1));
    // The scroll value counts the data rows scrolled away, so the top row is that value plus the
    // two fixed rows. A top row of 11, for example, goes with a value of 9.
    EXPECT_EQ(grid.TopRow(), bar->maximum() + grid.FixedRows());
}

} // namespace
} // namespace platform::controls
