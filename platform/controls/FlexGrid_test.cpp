#include "platform/controls/FlexGrid.h"

#include "platform/com/AutomationError.h"
#include "platform/win/Twips.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTest>

namespace platform::controls {
namespace {

using platform::com::AutomationError;

class FlexGridTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::win::SetDpiOverride(96, 96);
        grid.SetCols(3);
        grid.SetRows(4);
        grid.resize(400, 200);
        grid.show();
        QObject::connect(&grid, &FlexGrid::LeaveCell, &grid, [this] {
            events << QStringLiteral("Leave %1,%2").arg(grid.Row()).arg(grid.Col());
        });
        QObject::connect(&grid, &FlexGrid::EnterCell, &grid, [this] {
            events << QStringLiteral("Enter %1,%2").arg(grid.Row()).arg(grid.Col());
        });
        QObject::connect(&grid, &FlexGrid::RowColChange, &grid,
                         [this] { events << QStringLiteral("RowColChange"); });
    }
    void TearDown() override { platform::win::SetDpiOverride(0, 0); }

    FlexGrid grid;
    QStringList events;
};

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

TEST_F(FlexGridTest, ClickOnACellMovesThereAndAClickOnTheFixedAreaDoesNot)
{
    const QRect cell = grid.visualRect(grid.model()->index(2, 2));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.Col(), 2);
    const QRect fixed = grid.visualRect(grid.model()->index(0, 1));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, fixed.center());
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.Col(), 2);
    EXPECT_THROW(grid.SetRow(0), AutomationError);
    EXPECT_THROW(grid.SetCol(3), AutomationError);
}

TEST_F(FlexGridTest, AddItemSplitsAtTabsAndRemoveItemKeepsTheLastDataRow)
{
    grid.AddItem(QStringLiteral("a\tb\tc"), 1);
    EXPECT_EQ(grid.Rows(), 5);
    EXPECT_EQ(grid.TextMatrix(1, 2), QStringLiteral("c"));
    grid.AddItem(QStringLiteral("end"));
    EXPECT_EQ(grid.TextMatrix(5, 0), QStringLiteral("end"));
    grid.RemoveItem(1);
    EXPECT_EQ(grid.TextMatrix(4, 0), QStringLiteral("end"));
    grid.SetRows(2);
    EXPECT_THROW(grid.RemoveItem(1), AutomationError);
    EXPECT_THROW(grid.TextMatrix(2, 0), AutomationError);
}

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
    const int frame = grid.viewport()->x();
    EXPECT_EQ(grid.CellLeft(), (frame + 40) * 15);
    EXPECT_EQ(grid.CellTop(), (grid.viewport()->y() + grid.rowHeight(0)) * 15);
}

TEST_F(FlexGridTest, PicturesKeepTheirIdentityAndAlignment)
{
    QPixmap picture(14, 13);
    picture.fill(Qt::red);
    grid.SetCellPicture(picture);
    grid.SetCellPictureAlignment(flexAlignCenterCenter);
    EXPECT_EQ(grid.CellPicture().cacheKey(), picture.cacheKey());
    EXPECT_EQ(grid.CellPictureAlignment(), flexAlignCenterCenter);
    grid.Clear();
    EXPECT_TRUE(grid.CellPicture().isNull());
}

TEST_F(FlexGridTest, CustomSortAsksTheHostAndKeysReachTheHostByReference)
{
    grid.SetTextMatrix(1, 1, QStringLiteral("b"));
    grid.SetTextMatrix(2, 1, QStringLiteral("c"));
    grid.SetTextMatrix(3, 1, QStringLiteral("a"));
    QObject::connect(&grid, &FlexGrid::Compare, &grid, [this](qint32 a, qint32 b, int &cmp) {
        cmp = grid.TextMatrix(b, 1).compare(grid.TextMatrix(a, 1)); // descending
    });
    grid.SetSort(flexSortCustom);
    EXPECT_EQ(grid.TextMatrix(1, 1) + grid.TextMatrix(2, 1) + grid.TextMatrix(3, 1),
              QStringLiteral("cba"));
    grid.SetSort(flexSortStringAscending);
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("a"));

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
    static constexpr QRgb FixedColour = 0xffc80000;

    void SetUp() override
    {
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
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
        grid.SetTopRow(100);
        grid.SetLeftCol(11);
        QCoreApplication::processEvents();
    }
    void TearDown() override { platform::win::SetDpiOverride(0, 0); }

    // The middle of a cell's shown part in viewport pixels, found through the grid's own
    // positions; a scrolled cell shows only beside and below the fixed ones.
    QPoint Inside(int row, int col) const
    {
        const QPoint origin = grid.viewport()->geometry().topLeft();
        QRect cell(grid.ColPos(col) / 15, grid.RowPos(row) / 15, grid.ColWidth(col) / 15,
                   grid.RowHeight(row) / 15);
        cell.translate(-origin);
        if (row >= grid.FixedRows())
            cell.setTop(std::max(cell.top(), grid.rowHeight(0)));
        if (col >= grid.FixedCols())
            cell.setLeft(std::max(cell.left(), grid.columnWidth(0)));
        return cell.center();
    }
    QRgb Pixel(const QPoint &inViewport)
    {
        const QImage image = grid.grab().toImage();
        return image.pixel(grid.viewport()->mapTo(&grid, inViewport)) | 0xff000000;
    }

    FlexGrid grid;
};

TEST_F(FlexGridScrolledTest, FixedRowAndColumnStayAtTheTopAndLeft)
{
    EXPECT_GT(grid.verticalScrollBar()->value(), 0);
    EXPECT_GT(grid.horizontalScrollBar()->value(), 0);
    const int top = grid.TopRow();
    const int left = grid.LeftCol();
    EXPECT_GT(top, 80);
    EXPECT_GT(left, 5);
    const QPoint origin = grid.viewport()->geometry().topLeft();
    EXPECT_EQ(grid.RowPos(0), origin.y() * 15);
    EXPECT_EQ(grid.ColPos(0), origin.x() * 15);
    // The first data row and column visible reach out from under the fixed ones.
    const int fixedBottom = (origin.y() + grid.rowHeight(0)) * 15;
    const int fixedRight = (origin.x() + grid.columnWidth(0)) * 15;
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
    EXPECT_EQ(Pixel(Inside(top, left)), QColor(Qt::white).rgb()); // the scrolled cells
    EXPECT_EQ(Pixel(Inside(100, left)), QColor(Qt::white).rgb());
}

TEST_F(FlexGridScrolledTest, ClicksHitTheFixedCellsWhereTheyAreShown)
{
    const int top = grid.TopRow();
    const int left = grid.LeftCol();
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, Inside(0, left));
    EXPECT_EQ(grid.MouseRow(), 0);
    EXPECT_EQ(grid.MouseCol(), left);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, Inside(top, 0));
    EXPECT_EQ(grid.MouseRow(), top);
    EXPECT_EQ(grid.MouseCol(), 0);
    EXPECT_EQ(grid.Row(), 1); // a fixed cell is never entered
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(grid.TopRow(), top);

    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, Inside(top, left));
    EXPECT_EQ(grid.Row(), top);
    EXPECT_EQ(grid.Col(), left);
    // Moving up and left scrolls the new cell out from under the fixed row and column.
    QTest::keyClick(&grid, Qt::Key_Up);
    QTest::keyClick(&grid, Qt::Key_Left);
    EXPECT_EQ(grid.Row(), top - 1);
    EXPECT_EQ(grid.Col(), left - 1);
    EXPECT_EQ(grid.TopRow(), top - 1);
    EXPECT_EQ(grid.LeftCol(), left - 1);
    EXPECT_EQ(grid.CellTop(), (grid.viewport()->y() + grid.rowHeight(0)) * 15);
    EXPECT_EQ(grid.CellLeft(), (grid.viewport()->x() + grid.columnWidth(0)) * 15);
}

} // namespace
} // namespace platform::controls
