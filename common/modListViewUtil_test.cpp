/*
 * Exercises the list view helpers on real ListView objects, and at the end the text selection
 * helper on a line edit. MakeList supplies the same unsorted three-row list to the sizing,
 * sorting, finding and indenting tests, and Column and Width read back what a call did to it. The
 * alignment test builds its own list, because it needs columns that mix figures, texts and blanks.
 * Sorting is checked both by direct calls and by mouse clicks sent to the header.
 */
#include "common/modListViewUtil.h"

#include "common/modSelectText.h"
#include "platform/controls/ListView.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLineEdit>
#include <QTest>

#include <memory>

namespace zemcommon {
namespace {

using namespace modListViewUtil;
using platform::controls::ListView;

// A list in report form: four columns, the last header much wider than its contents.
std::unique_ptr<ListView> MakeList()
{
    auto list = std::make_unique<ListView>();
    for (const char *caption : {"Name", "Size", "Kind", "A rather long header for short contents"})
        list->ColumnHeaders().Add(QString::fromLatin1(caption));
    // The rows are out of order in the name and size columns, so a sort of either has to move
    // items.
    const char *rows[][4] = {
        {"gamma", "30", "data volume with a long description", "x"},
        {"alpha", "10", "log", "y"},
        {"beta", "20", "data", "z"},
    };
    for (const auto &row : rows) {
        // The key is "DB" and the name, so a lookup by key cannot succeed by matching the item's
        // text.
        auto &item = list->ListItems().Add(QStringLiteral("DB") + QString::fromLatin1(row[0]),
                                           QString::fromLatin1(row[0]));
        for (int column = 1; column < 4; ++column)
            item.SetSubItems(column, QString::fromLatin1(row[column]));
    }
    // Far wider than the short texts need, so a width below 500 shows that a column was really
    // sized.
    for (int column = 1; column <= 4; ++column)
        list->ColumnHeaders().Item(column).SetWidthPixels(500);
    return list;
}

// Texts of one column in the list's present order; items count from 1, columns from 0 with the
// item's own text first.
QStringList Column(ListView *list, int column)
{
    QStringList texts;
    for (int i = 1; i <= list->ListItems().Count(); ++i)
        texts << list->ListItems().Item(i).text(column);
    return texts;
}

int Width(ListView *list, int index)
{
    return list->ColumnHeaders().Item(index).WidthPixels();
}

TEST(modListViewUtilTest, AutoSizeSizesTheCountedColumnsAndHidesTheRest)
{
    auto list = MakeList();
    AutoSizeColumns(list.get(), false, false, 2);
    EXPECT_GT(Width(list.get(), 1), 0);
    EXPECT_LT(Width(list.get(), 1), 500);
    EXPECT_LT(Width(list.get(), 2), Width(list.get(), 1)); // "30" is narrower than "gamma"
    EXPECT_EQ(Width(list.get(), 3), 0);
    EXPECT_EQ(Width(list.get(), 4), 0);
    EXPECT_TRUE(list->isColumnHidden(3));

    // The call above left columns 3 and 4 at width 0, so these counts also show that hidden
    // columns come back. 0 and 9 stand for all four columns, just as 4 does.
    for (int count : {0, 4, 9}) {
        SCOPED_TRACE(count);
        AutoSizeColumns(list.get(), false, false, count);
        for (int column = 1; column <= 4; ++column) {
            EXPECT_GT(Width(list.get(), column), 0);
            EXPECT_LT(Width(list.get(), column), 500);
        }
        EXPECT_GT(Width(list.get(), 3), Width(list.get(), 2));
    }
}

TEST(modListViewUtilTest, AutoSizeWithHeaderFitsHeaderTextsAndIconRoom)
{
    auto list = MakeList();
    AutoSizeColumns(list.get(), false, false, 0);
    // Widths from contents alone are the baseline for the comparisons that follow.
    const int contentsOnly[] = {Width(list.get(), 1), Width(list.get(), 4)};
    AutoSizeColumns(list.get(), false, true, 0);
    // Only the icon flag differs from the baseline call, so the gain must be exactly 16.
    EXPECT_EQ(Width(list.get(), 1), contentsOnly[0] + 16);

    AutoSizeColumns(list.get(), true, false, 0);
    EXPECT_GE(Width(list.get(), 4), list->header()->sectionSizeHint(3));
    EXPECT_GT(Width(list.get(), 4), contentsOnly[1]);
    // Only a lower bound: the header of column 1 may or may not be wider than "gamma".
    EXPECT_GE(Width(list.get(), 1), contentsOnly[0]);
    AutoSizeColumns(list.get(), true, true, 0);
    EXPECT_GE(Width(list.get(), 1), contentsOnly[0] + 16);
    // The redraw lock of each call has to be released when the call ends.
    EXPECT_TRUE(list->updatesEnabled());
}

TEST(modListViewUtilTest, ColumnsOfFiguresAlignRightAndTextColumnsStay)
{
    ListView list;
    const char *captions[] = {"Id", "Size", "Name", "Pages", "Mixed", "Empty"};
    for (const char *caption : captions)
        list.ColumnHeaders().Add(QString::fromLatin1(caption));
    // Each column is one case: Size has units and a grouped number, Name has one figure among
    // texts, Pages has a gap and a negative number, Mixed has one text among figures, and Empty
    // has no text at all.
    const char *rows[][6] = {
        {"1", "4 096 MB", "ALPHA", "1,024", "12", ""},
        {"2", "512 KB", "BETA", "", "x", ""},
        {"3", "12.5 %", "7", "-3", "4", ""},
    };
    for (const auto &row : rows) {
        auto &item = list.ListItems().Add(QString(), QString::fromLatin1(row[0]));
        for (int column = 1; column < 6; ++column)
            item.SetSubItems(column, QString::fromLatin1(row[column]));
    }
    // Centred beforehand, so that a reset to left would show up as well as a wrong change to
    // right.
    list.ColumnHeaders().Item(3).SetAlignment(platform::controls::lvwColumnCenter);
    AlignFigureColumns(&list);
    const int expected[] = {platform::controls::lvwColumnLeft, platform::controls::lvwColumnRight,
                            platform::controls::lvwColumnCenter,
                            platform::controls::lvwColumnRight, platform::controls::lvwColumnLeft,
                            platform::controls::lvwColumnLeft};
    for (int index = 1; index <= 6; ++index) {
        SCOPED_TRACE(captions[index - 1]);
        // Id stays left although it holds only figures, since the first column is not examined.
        EXPECT_EQ(list.ColumnHeaders().Item(index).Alignment(), expected[index - 1]);
    }
    for (const char *text : {"0", " 42 ", "1.000.000", "2'500", "10 Pages", "3 Bytes"})
        EXPECT_TRUE(IsFigure(QString::fromLatin1(text))) << text;
    // These fail on a letter before or after the digits, two separators in a row, or a character
    // such as the colon that is not a separator.
    for (const char *text : {"", "x1", "1x", "1..2", "0x1F", "12:30", "DAT_0001"})
        EXPECT_FALSE(IsFigure(QString::fromLatin1(text))) << text;
}

TEST(modListViewUtilTest, HeaderClicksSortAscendingThenDescending)
{
    auto list = MakeList();
    SortByColumn(list.get(), 1);
    EXPECT_TRUE(list->Sorted());
    // The sizes have two digits each, so the expected order is the same whether they compare as
    // texts or as numbers.
    EXPECT_EQ(Column(list.get(), 1), (QStringList{"10", "20", "30"}));
    SortByColumn(list.get(), 1);
    EXPECT_EQ(Column(list.get(), 1), (QStringList{"30", "20", "10"}));
    EXPECT_EQ(list->SortOrder(), platform::controls::lvwDescending);
    // The last order was descending; a different column must still begin ascending.
    SortByColumn(list.get(), 2);
    EXPECT_EQ(Column(list.get(), 2), (QStringList{"data", "data volume with a long description",
                                                  "log"}));
    SortByColumn(list.get(), 0);
    EXPECT_EQ(Column(list.get(), 0), (QStringList{"alpha", "beta", "gamma"}));
    SortByColumn(list.get(), 0);
    EXPECT_EQ(Column(list.get(), 0), (QStringList{"gamma", "beta", "alpha"}));

    // Items added later find their place: sorting stays on.
    list->ListItems().Add(QStringLiteral("DBdelta"), QStringLiteral("delta"));
    // The order is descending at this point, so "delta" belongs between "gamma" and "beta".
    EXPECT_EQ(Column(list.get(), 0), (QStringList{"gamma", "delta", "beta", "alpha"}));

    SortByColumn(list.get(), 7); // no such column: nothing changes
    EXPECT_EQ(Column(list.get(), 0), (QStringList{"gamma", "delta", "beta", "alpha"}));
}

// The key is 0 before any sort, so a click on column 0 looks like a repeated one unless Sorted is
// checked too.
TEST(modListViewUtilTest, FirstClickOnTheDefaultKeyOfAnUnsortedListSortsAscending)
{
    auto list = MakeList();
    ASSERT_FALSE(list->Sorted());
    ASSERT_EQ(list->SortKey(), 0);
    SortByColumn(list.get(), 0);
    EXPECT_EQ(Column(list.get(), 0), (QStringList{"alpha", "beta", "gamma"}));
}

// Each click must turn the order exactly once. If the header also sorted on its own account, the
// first click could already end descending, which direct calls to SortByColumn would not reveal.
TEST(modListViewUtilTest, RealHeaderClicksTurnTheOrderOnce)
{
    auto list = MakeList();
    QObject::connect(list.get(), &ListView::ColumnClick, list.get(),
                     [&list](platform::controls::ColumnHeader *column) {
                         SortByColumn(list.get(), column->SubItemIndex());
                     });
    list->show();
    // The header needs a shown and laid-out window before mouse positions on it mean anything.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list.get()));
    QHeaderView *header = list->header();
    const auto click = [header](int section) {
        // A header view receives its mouse events through the viewport, so the click is sent
        // there.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(section) + 4,
                                 header->height() / 2));
    };
    const QStringList ascending{"10", "20", "30"};
    const QStringList descending{"30", "20", "10"};
    click(1);
    EXPECT_EQ(Column(list.get(), 1), ascending);
    click(1);
    EXPECT_EQ(Column(list.get(), 1), descending);
    click(1);
    EXPECT_EQ(Column(list.get(), 1), ascending);
    click(0);
    EXPECT_EQ(Column(list.get(), 0), (QStringList{"alpha", "beta", "gamma"}));
}

TEST(modListViewUtilTest, FindsItemsByKeyAndSetsIndents)
{
    auto list = MakeList();
    // Items keep the order in which MakeList added them: gamma 1, alpha 2, beta 3.
    EXPECT_EQ(GetItemByKey(list.get(), QStringLiteral("DBbeta")), &list->ListItems().Item(3));
    EXPECT_EQ(GetItemByKey(list.get(), QStringLiteral("dbALPHA")), &list->ListItems().Item(2));
    EXPECT_EQ(GetItemByKey(list.get(), QStringLiteral("DBdelta")), nullptr);
    EXPECT_EQ(GetItemByKey(list.get(), QString()), nullptr);

    SetItemIndent(list.get(), 2, 3);
    EXPECT_EQ(list->ListItems().Item(2).Indent(), 3);
    EXPECT_EQ(list->ListItems().Item(1).Indent(), 0);
    // Positions 0 and 4 lie just outside the valid range 1 to 3.
    SetItemIndent(list.get(), 0, 1);
    SetItemIndent(list.get(), 4, 1);
    EXPECT_EQ(list->ListItems().Item(3).Indent(), 0);

    // Nothing happens without a list.
    AutoSizeColumns(nullptr, true, true, 0);
    SetItemIndent(nullptr, 1, 1);
    SortByColumn(nullptr, 0);
    EXPECT_EQ(GetItemByKey(nullptr, QStringLiteral("DBbeta")), nullptr);
}

TEST(modSelectTextTest, SelectsTheWholeText)
{
    QLineEdit textBox(QStringLiteral("operator name"));
    // A cursor inside the text shows that the selection starts at 0 and not at the cursor.
    textBox.setCursorPosition(3);
    modSelectText::SelectAllText(&textBox);
    EXPECT_EQ(textBox.selectionStart(), 0);
    EXPECT_EQ(textBox.selectedText(), u"operator name");
    modSelectText::SelectAllText(nullptr);
}

} // namespace
} // namespace zemcommon
