/*
 * Checks the bar drawing on two levels. The BarDrawingTest cases call the static planning and
 * parsing functions and compare column colours and rectangles without a painter. The BarListTest
 * cases hook a real list, render its viewport into an image and read single pixels, which also
 * covers the choice of column and the way back through Unhook.
 */
#include "client/mainwindow/DBListView.h"

#include "platform/controls/ListView.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace zemclient {
namespace {

// Repeated here because the constants in DBListView.cpp are in an unnamed namespace.
constexpr QRgb Blue = qRgb(0, 0, 255);
constexpr QRgb Yellow = qRgb(255, 255, 0);
constexpr QRgb Red = qRgb(255, 0, 0);

// Stops at the end of the vector, so a bar that is too short gives a lower count and not an
// invalid access.
int Count(const std::vector<QRgb> &columns, int from, int to, QRgb colour)
{
    int count = 0;
    for (int i = from; i < to && i < int(columns.size()); ++i)
        count += columns[size_t(i)] == colour;
    return count;
}

TEST(BarDrawingTest, FullBarRunsThroughFourZones)
{
    // Width 97 puts the thresholds at 67, 77 and 87 and the bar at 96 columns: blue 0 to 67,
    // toward yellow 68 to 77, toward red 78 to 87, red 88 to 95.
    const QRect cell(0, 0, 100, 18);
    const PercentBarPlan plan = DBListView::PlanPercentBar(cell, DBListView::ParseBarText("100070080090"));
    EXPECT_EQ(plan.text, "100 %");
    ASSERT_EQ(plan.columns.size(), 96u);
    EXPECT_EQ(Count(plan.columns, 0, 68, Blue), 68);
    // Toward yellow over ten columns: it starts blue and moves away from it.
    EXPECT_EQ(plan.columns[68], Blue);
    // Column 77 is nine steps of 25.5 into the gradient, so red is 230 and blue 26.
    EXPECT_GT(qRed(plan.columns[77]), 200);
    EXPECT_LT(qBlue(plan.columns[77]), 50);
    EXPECT_EQ(plan.columns[78], Yellow);
    // Four steps into yellow to red, green is 255 - 4 * 25.5 = 153.
    EXPECT_GT(qGreen(plan.columns[82]), 100);
    EXPECT_EQ(Count(plan.columns, 88, 96, Red), 8);
    // Up to the inner edge of the frame, and not into it.
    EXPECT_EQ(plan.inner.left() + int(plan.columns.size()) - 1, plan.inner.right());
    EXPECT_EQ(plan.inner.right() + 1, plan.frame.right());
}

TEST(BarDrawingTest, SmallValuesDrawFrameAndTextOnly)
{
    // The computed bars are -1, 0 and 0 columns: 150 pixels give width 147, where 1 percent is 1
    // and the subtracted column leaves none.
    const struct
    {
        const char *text;
        int width;
        const char *shown;
    } cases[] = {{"000070080090", 100, "0 %"}, {"001070080090", 150, "1 %"}, {"002070080090", 60, "2 %"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const PercentBarPlan plan =
            DBListView::PlanPercentBar(QRect(0, 0, c.width, 18), DBListView::ParseBarText(c.text));
        EXPECT_TRUE(plan.columns.empty());
        EXPECT_EQ(plan.text, c.shown);
        EXPECT_EQ(plan.frame, QRect(1, 1, c.width - 2, 16));
    }
}

TEST(BarDrawingTest, ZoneOfWidthZeroIsSkipped)
{
    const PercentBarPlan plan =
        DBListView::PlanPercentBar(QRect(0, 0, 100, 18), DBListView::ParseBarText("085070070090"));
    // W 97: T1 = T2 = 67, T3 = 87, B = 81: blue 68, then yellow toward red.
    ASSERT_EQ(plan.columns.size(), 81u);
    EXPECT_EQ(Count(plan.columns, 0, 68, Blue), 68);
    // Yellow directly after blue shows that the empty zone took no column.
    EXPECT_EQ(plan.columns[68], Yellow);
    // Column 80 is twelve steps of 12.75 into the zone, so green has fallen to 102.
    EXPECT_LT(qGreen(plan.columns[80]), 255);
}

TEST(BarDrawingTest, TextsDecideBarTextOrNothing)
{
    EXPECT_TRUE(DBListView::IsBarText("085070080090"));
    EXPECT_TRUE(DBListView::IsBarText("042"));
    EXPECT_FALSE(DBListView::IsBarText("Writer is OFF"));
    EXPECT_FALSE(DBListView::IsBarText(""));
    // Two groups are enough to parse; the thresholds without digits become 0.
    const BarCellValues short_ = DBListView::ParseBarText("050070");
    EXPECT_EQ(short_.value, 50);
    EXPECT_EQ(short_.threshold1, 70);
    EXPECT_EQ(short_.threshold2, 0);
    EXPECT_EQ(short_.threshold3, 0);
}

// Renders one row of a list with a bar column and reads the pixels back.
class BarListTest : public ::testing::Test
{
protected:
    BarListTest()
    {
        list.resize(420, 120);
        list.ColumnHeaders().Add("Name", 1500);
        list.ColumnHeaders().Add("Data", 1500);
        list.ColumnHeaders().Add("Log", 1500);
        item = &list.ListItems().Add("DBa", "a");
        // Both columns hold the same bar text, so a difference between them comes from the slots
        // and not from the content.
        item->SetSubItems(1, "100070080090");
        item->SetSubItems(2, "100070080090");
        hook = DBListView::Hook(&list);
        list.show();
    }
    QImage Render()
    {
        // Painting on a QImage uses the raster engine, so DrawPercentBar takes its merging mode.
        QImage image(list.viewport()->size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        list.viewport()->render(&image);
        return image;
    }
    QRgb Pixel(const QImage &image, int column, int offset)
    {
        const QRect rect = list.visualItemRect(item);
        const int x = list.columnViewportPosition(column) + offset;
        // The alpha byte is masked off, which is why the expected colours are masked as well.
        return image.pixel(x, rect.center().y() - 3) & 0xFFFFFF;
    }

    platform::controls::ListView list;
    platform::controls::ListItem *item = nullptr;
    // The hook is a child of the list and goes with it, so the fixture deletes nothing.
    DBListView *hook = nullptr;
};

TEST_F(BarListTest, OnlyRegisteredVisibleColumnsDrawBars)
{
    hook->SetBarColumn(0, 1, 2);
    hook->SetBarColumn(1, -1, 2); // Log hidden in the settings: no slot matches column 2
    const QImage image = Render();
    // Offset 5 lies inside the bar, past the margin and frame line at the left, and well within
    // the blue zone.
    EXPECT_EQ(Pixel(image, 1, 5), Blue & 0xFFFFFF);
    EXPECT_NE(Pixel(image, 2, 5), Blue & 0xFFFFFF);
    // The column is still registered in the hook, so the missing bar shows that the list no longer
    // draws through it.
    hook->Unhook();
    const QImage plain = Render();
    EXPECT_NE(Pixel(plain, 1, 5), Blue & 0xFFFFFF);
}

TEST_F(BarListTest, TextAndEmptyCellsAreDrawnWithoutBar)
{
    hook->SetBarColumn(0, 1, 2);
    item->SetSubItems(1, "Writer is OFF");
    QImage image = Render();
    bool dark = false;
    for (int x = 0; x < 40; ++x)
        dark = dark || qGray(Pixel(image, 1, x)) < 100;
    EXPECT_TRUE(dark);
    // Offset 1 is where the left line of a bar frame would be.
    EXPECT_NE(Pixel(image, 1, 1), Blue & 0xFFFFFF);
    item->SetSubItems(1, "");
    image = Render();
    for (int x = 1; x < 90; ++x)
        ASSERT_EQ(Pixel(image, 1, x), list.palette().color(QPalette::Base).rgb() & 0xFFFFFF) << x;
    // In the selected row the empty cell shows the selection like the rest of the row.
    list.SetFullRowSelect(true);
    list.SetHideSelection(false);
    list.SetSelectedItem(item);
    image = Render();
    EXPECT_NE(Pixel(image, 1, 50), list.palette().color(QPalette::Base).rgb() & 0xFFFFFF);
    // Offset 80 in the first column is clear of its short text, so it gives the plain selection
    // colour.
    EXPECT_EQ(Pixel(image, 1, 50), Pixel(image, 0, 80));
}

} // namespace
} // namespace zemclient
