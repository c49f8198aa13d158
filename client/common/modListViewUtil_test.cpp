/*
 * Checks the list view helpers on a small real tree widget, and the select-all helper on a line
 * edit. One builder makes a fresh list of three unsorted rows for each list test, and a reader
 * returns a column's texts in row order, so that sort results compare as plain string lists.
 * Widths of contents depend on font and style, so they are compared with each other or with the
 * starting width.
 */
#include "client/common/modListViewUtil.h"

#include "client/common/modSelectText.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include <memory>

namespace zemcommon {
namespace {

using namespace modListViewUtil;

// A list in report form: four columns, the last header much wider than its contents.
std::unique_ptr<QTreeWidget> MakeList()
{
    auto list = std::make_unique<QTreeWidget>();
    list->setRootIsDecorated(false);
    // A stretched last section would take up the spare room and hide the width that the sizing
    // gives it.
    list->header()->setStretchLastSection(false);
    list->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Kind"),
                           QStringLiteral("A rather long header for short contents")});
    const char *rows[][4] = {
        {"gamma", "30", "data volume with a long description", "x"},
        {"alpha", "10", "log", "y"},
        {"beta", "20", "data", "z"},
    };
    for (const auto &row : rows) {
        auto *item = new QTreeWidgetItem(list.get());
        for (int column = 0; column < 4; ++column)
            item->setText(column, QString::fromLatin1(row[column]));
        item->setData(0, ItemKeyRole, QString(QStringLiteral("DB") + item->text(0)));
    }
    // Every column starts far wider than its texts, so a width below 500 proves that it was sized.
    for (int column = 0; column < 4; ++column)
        list->setColumnWidth(column, 500);
    return list;
}

QStringList Column(QTreeWidget *list, int column)
{
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts << list->topLevelItem(i)->text(column);
    return texts;
}

TEST(modListViewUtilTest, AutoSizeSizesTheCountedColumnsAndHidesTheRest)
{
    auto list = MakeList();
    AutoSizeColumns(list.get(), false, false, 2);
    EXPECT_GT(list->columnWidth(0), 0);
    EXPECT_LT(list->columnWidth(0), 500);
    EXPECT_LT(list->columnWidth(1), list->columnWidth(0)); // "30" is narrower than "gamma"
    EXPECT_EQ(list->columnWidth(2), 0);
    EXPECT_EQ(list->columnWidth(3), 0);
    EXPECT_TRUE(list->isColumnHidden(3));

    // Each of these counts means all four columns, and columns 2 and 3, hidden by the call above,
    // must come back.
    for (int count : {0, 4, 9}) {
        SCOPED_TRACE(count);
        AutoSizeColumns(list.get(), false, false, count);
        for (int column = 0; column < 4; ++column) {
            EXPECT_GT(list->columnWidth(column), 0);
            EXPECT_LT(list->columnWidth(column), 500);
        }
        EXPECT_GT(list->columnWidth(2), list->columnWidth(1));
    }
}

TEST(modListViewUtilTest, AutoSizeWithHeaderFitsHeaderTextsAndIconRoom)
{
    auto list = MakeList();
    AutoSizeColumns(list.get(), false, false, 0);
    const int contentsOnly[] = {list->columnWidth(0), list->columnWidth(3)};
    AutoSizeColumns(list.get(), false, true, 0);
    // Column 0 is the only one that gets the 16 pixels, and the header plays no part here, so the
    // difference is exact.
    EXPECT_EQ(list->columnWidth(0), contentsOnly[0] + 16);

    AutoSizeColumns(list.get(), true, false, 0);
    EXPECT_GE(list->columnWidth(3), list->header()->sectionSizeHint(3));
    // The last header is wider than its one-letter contents, so the header decides this width.
    EXPECT_GT(list->columnWidth(3), contentsOnly[1]);
    EXPECT_GE(list->columnWidth(0), contentsOnly[0]);
    AutoSizeColumns(list.get(), true, true, 0);
    EXPECT_GE(list->columnWidth(0), contentsOnly[0] + 16);
    // The sizing switches updates off while it works and must put them back.
    EXPECT_TRUE(list->updatesEnabled());
}

TEST(modListViewUtilTest, HeaderClicksSortAscendingThenDescending)
{
    auto list = MakeList();
    // The sort key starts as column 0, so the first call for column 1 sorts ascending and the
    // second turns it over.
    SortByColumn(list.get(), 1);
    EXPECT_TRUE(list->isSortingEnabled());
    EXPECT_EQ(Column(list.get(), 1), (QStringList{"10", "20", "30"}));
    SortByColumn(list.get(), 1);
    EXPECT_EQ(Column(list.get(), 1), (QStringList{"30", "20", "10"}));
    SortByColumn(list.get(), 2);
    EXPECT_EQ(Column(list.get(), 2), (QStringList{"data", "data volume with a long description",
                                                  "log"}));
    SortByColumn(list.get(), 0);
    SortByColumn(list.get(), 0);
    EXPECT_EQ(Column(list.get(), 0), (QStringList{"gamma", "beta", "alpha"}));

    // Entries added later find their place: sorting stays on.
    auto *item = new QTreeWidgetItem(list.get());
    // The item joins the sorted list without text; setting the text moves it between gamma and
    // beta in the descending order.
    item->setText(0, QStringLiteral("delta"));
    EXPECT_EQ(Column(list.get(), 0), (QStringList{"gamma", "delta", "beta", "alpha"}));

    SortByColumn(list.get(), 7); // no such column: nothing changes
    EXPECT_EQ(Column(list.get(), 0), (QStringList{"gamma", "delta", "beta", "alpha"}));
}

// Goes through real mouse clicks, because once sorting is on the header also changes its own sort
// indicator on a click. The order must still turn exactly once for each click.
TEST(modListViewUtilTest, RealHeaderClicksTurnTheOrderOnce)
{
    auto list = MakeList();
    QHeaderView *header = list->header();
    header->setSectionsClickable(true); // a list view reports every column click
    QObject::connect(header, &QHeaderView::sectionClicked, list.get(),
                     [&list](int section) { SortByColumn(list.get(), section); });
    list->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list.get()));
    // Aims four pixels inside the section's left edge, halfway down the header.
    const auto click = [header](int section) {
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

TEST(modListViewUtilTest, FindsEntriesByKeyAndSetsIndents)
{
    auto list = MakeList();
    // The list is still unsorted, so beta is at index 2 and alpha at index 1, as built.
    EXPECT_EQ(GetItemByKey(list.get(), QStringLiteral("DBbeta")), list->topLevelItem(2));
    EXPECT_EQ(GetItemByKey(list.get(), QStringLiteral("dbALPHA")), list->topLevelItem(1));
    EXPECT_EQ(GetItemByKey(list.get(), QStringLiteral("DBdelta")), nullptr);
    EXPECT_EQ(GetItemByKey(list.get(), QString()), nullptr);

    // Positions count from 1: position 2 is index 1.
    SetItemIndent(list.get(), 2, 3);
    EXPECT_EQ(list->topLevelItem(1)->data(0, ItemIndentRole).toInt(), 3);
    EXPECT_FALSE(list->topLevelItem(0)->data(0, ItemIndentRole).isValid());
    // With three rows, 0 and 4 lie just outside the valid range 1 to 3.
    SetItemIndent(list.get(), 0, 1);
    SetItemIndent(list.get(), 4, 1);
    EXPECT_FALSE(list->topLevelItem(2)->data(0, ItemIndentRole).isValid());

    // Nothing happens without a list.
    AutoSizeColumns(nullptr, true, true, 0);
    SetItemIndent(nullptr, 1, 1);
    SortByColumn(nullptr, 0);
    EXPECT_EQ(GetItemByKey(nullptr, QStringLiteral("DBbeta")), nullptr);
}

TEST(modSelectTextTest, SelectsTheWholeText)
{
    QLineEdit textBox(QStringLiteral("operator name"));
    // The cursor starts inside the text, so a selection from 0 is due to the call.
    textBox.setCursorPosition(3);
    modSelectText::SelectAllText(&textBox);
    EXPECT_EQ(textBox.selectionStart(), 0);
    EXPECT_EQ(textBox.selectedText(), u"operator name");
    modSelectText::SelectAllText(nullptr);
}

} // namespace
} // namespace zemcommon
