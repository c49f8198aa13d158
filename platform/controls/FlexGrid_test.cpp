#include "platform/controls/FlexGrid.h"

#include "platform/com/AutomationError.h"
#include "platform/win/Twips.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace platform::controls
