/*
 * Checks the splitting of reply tables, the storing of view properties, the relay to the event
 * handler, the reference to the image library and the item keys. The table tests measure a header
 * first and then cut rows with the result, either directly or through a list view that Rows reads
 * back. The relay tests work on state that outlives a single test on the same thread, so they
 * clear it before they end.
 */
#include "views/core/modGlobal.h"

#include "assets/Resource.h"
#include "platform/com/PropertyBag.h"
#include "platform/controls/ListView.h"
#include "views/core/ZEMDocEventHandler.h"
#include "views/core/ZEMDocView.h"
#include "views/core/modKey.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace zemviews {
namespace {

using namespace Qt::StringLiterals;
using modGlobal::ColumnTable;

// A fresh table as callers must pass it: 11 entries, of which index 0 is unused and 1 to 10 are
// ready for columns.
struct Table
{
    ColumnTable start = ColumnTable(modGlobal::InitialColumnBound + 1);
    ColumnTable width = ColumnTable(modGlobal::InitialColumnBound + 1);
    qint16 count = 0;
};

// Items as text rows: the item's text, then each sub-item.
std::vector<QStringList> Rows(platform::controls::ListView &list)
{
    std::vector<QStringList> rows;
    // Items and columns count from 1, but the first column is the item's own text. With two
    // headers only SubItems(1) is read, and a missing cell shows up as an empty string.
    const int columns = list.ColumnHeaders().Count();
    for (int index = 1; index <= list.ListItems().Count(); ++index) {
        const platform::controls::ListItem &item = list.ListItems().Item(index);
        QStringList row{item.Text()};
        for (int column = 1; column < columns; ++column)
            row.append(item.SubItems(column));
        rows.push_back(row);
    }
    return rows;
}

TEST(ResultTableTest, HeaderGivesTrimmedColumnsWithTheirPositions)
{
    platform::controls::ListView list;
    Table table;
    modGlobal::ParseResultHeader(&list, u"Owner   | Table name | Rows"_s, table.start, table.width,
                                 table.count);
    ASSERT_EQ(table.count, 3);
    ASSERT_EQ(list.ColumnHeaders().Count(), 3);
    EXPECT_EQ(list.ColumnHeaders().Item(1).Text(), u"Owner"_s);
    EXPECT_EQ(list.ColumnHeaders().Item(2).Text(), u"Table name"_s);
    EXPECT_EQ(list.ColumnHeaders().Item(3).Text(), u"Rows"_s);
    EXPECT_EQ(table.start[1], 1);
    EXPECT_EQ(table.width[1], 7); // the first " | " begins at the last blank of "Owner   "
    // The first separator is at index 7 and three characters long, so the second column begins at
    // 7 + 1 + 3 = 11.
    EXPECT_EQ(table.start[2], 11);
    EXPECT_EQ(table.width[2], 10);
    // The second separator, at index 20, gives 20 + 1 + 3 = 24; the header's 27 characters leave
    // 27 - 24 + 1 = 4 for the last column.
    EXPECT_EQ(table.start[3], 24);
    EXPECT_EQ(table.width[3], 4);
}

TEST(ResultTableTest, HeaderEdgeCases)
{
    {
        SCOPED_TRACE("no separator: one column over the whole header");
        Table table;
        const QStringList titles = modGlobal::SplitResultHeader(u"  Name  "_s, table.start,
                                                                table.width, table.count);
        EXPECT_EQ(titles, QStringList{u"Name"_s});
        // The width counts the blanks that the title loses: 2 + 4 + 2 = 8. Cells may therefore use
        // the full width of the header.
        EXPECT_EQ(table.width[1], 8);
    }
    {
        SCOPED_TRACE("trailing separator: a last column without title and width");
        Table table;
        const QStringList titles = modGlobal::SplitResultHeader(u"A | "_s, table.start,
                                                                table.width, table.count);
        EXPECT_EQ(titles, (QStringList{u"A"_s, QString()}));
        // One past the end of the four characters; the width is then 4 - 5 + 1 = 0, for which a
        // cell is always empty.
        EXPECT_EQ(table.start[2], 5);
        EXPECT_EQ(table.width[2], 0);
    }
    {
        SCOPED_TRACE("eleven columns grow the table by ten, keeping the first entries");
        Table table;
        modGlobal::SplitResultHeader(u"a | b | c | d | e | f | g | h | i | j | k"_s, table.start,
                                     table.width, table.count);
        EXPECT_EQ(table.count, 11);
        EXPECT_EQ(table.start.size(), 21);
        EXPECT_EQ(table.start[1], 1);
        // A one-letter title and its separator take four characters, so column n starts at 4 * (n
        // - 1) + 1: 37 for the tenth and 41 for the eleventh.
        EXPECT_EQ(table.start[10], 37);
        EXPECT_EQ(table.start[11], 41);
    }
}

TEST(ResultTableTest, EmptyHeaderLeavesListAndTableAlone)
{
    platform::controls::ListView list;
    Table table;
    modGlobal::ParseResultHeader(&list, u"A | B"_s, table.start, table.width, table.count);
    // The second call returns before it touches count, table or list, so the values checked below
    // are still those of "A | B".
    modGlobal::ParseResultHeader(&list, QString(), table.start, table.width, table.count);
    EXPECT_EQ(table.count, 2);
    EXPECT_EQ(list.ColumnHeaders().Count(), 2);
    EXPECT_EQ(table.start[2], 5);
}

TEST(ResultTableTest, RowsAreCutAtTheHeaderColumns)
{
    platform::controls::ListView list;
    Table table;
    modGlobal::ParseResultHeader(&list, u"Name | Size"_s, table.start, table.width, table.count);
    // CR LF and LF alike; a row longer than the header; a short row; a NUL cuts its line; the
    // last line without its LF.
    modGlobal::FillResultRows(&list,
                              u"ab   | 12\r\ncd   | 345678 tail\nx\nef"_s + QChar(u'\0')
                                  + u"   | 9\ngh   | 7"_s,
                              table.start, table.width, table.count);
    // The second column starts at 8 and is 4 wide, which leaves "3456" of "345678 tail". The NUL
    // shortens its line to "ef", so the second cell is empty, yet the line after it is read whole.
    EXPECT_EQ(Rows(list), (std::vector<QStringList>{{u"ab"_s, u"12"_s},
                                                    {u"cd"_s, u"3456"_s},
                                                    {u"x"_s, QString()},
                                                    {u"ef"_s, QString()},
                                                    {u"gh"_s, u"7"_s}}));
    // Later chunks of the same table append with the same columns.
    modGlobal::FillResultRows(&list, u"ij   | 1\n"_s, table.start, table.width, table.count);
    // Five rows from the first call and one from the second: filling appends and does not clear
    // the list.
    EXPECT_EQ(list.ListItems().Count(), 6);
}

TEST(ResultTableTest, CellsAndTitlesLoseTheirBlanksOnlyAndKeepTabs)
{
    struct Case
    {
        QString header;
        QString rows;
        QStringList titles;
        QStringList cells;
    };
    // In the tab case the header's first column is 5 wide, so the row gives tab, "ab", tab and one
    // blank, and only the blank is trimmed. The last case has no separator: its single column is 5
    // wide and leaves out the row's sixth character, a blank.
    const Case cases[] = {
        {u" Name  | Size "_s, u"  ab   |  12  \n"_s, {u"Name"_s, u"Size"_s}, {u"ab"_s, u"12"_s}},
        {u"\tName | Size\t"_s,
         u"\tab\t  | \t1\t\n"_s,
         {u"\tName"_s, u"Size\t"_s},
         {u"\tab\t"_s, u"\t1\t"_s}},
        {u"Name\t"_s, u" a\tb\t \n"_s, {u"Name\t"_s}, {u"a\tb\t"_s}},
    };
    for (const Case &entry : cases) {
        SCOPED_TRACE(entry.header.toStdString());
        Table table;
        EXPECT_EQ(modGlobal::SplitResultHeader(entry.header, table.start, table.width, table.count),
                  entry.titles);
        const auto rows
            = modGlobal::SplitResultRows(entry.rows, table.start, table.width, table.count);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows.front(), entry.cells);
    }
}

TEST(ResultTableTest, TinyAndEmptyRowTextsGiveNoItems)
{
    Table table;
    modGlobal::SplitResultHeader(u"A | B"_s, table.start, table.width, table.count);
    // A row is read only while the position is below the text's length. "x" has length 1 and gives
    // none; in "x\ny" the position after the first line is 3, the length itself, so the count
    // stays at one.
    const std::pair<QString, int> cases[] = {
        {QString(), 0}, {u"x"_s, 0}, {u"x\ny"_s, 1}, {u"x\nyz"_s, 2}, {u"\n\n"_s, 1}};
    for (const auto &[rows, expected] : cases) {
        SCOPED_TRACE(rows.toStdString());
        EXPECT_EQ(static_cast<int>(
                      modGlobal::SplitResultRows(rows, table.start, table.width, table.count).size()),
                  expected);
    }
}

TEST(ResultTableTest, NextResultLineMovesBehindEachLine)
{
    const QString text = u"\nab\r\ncd"_s;
    qint32 position = 1;
    EXPECT_EQ(modGlobal::NextResultLine(text, position), QString());
    EXPECT_EQ(position, 2);
    EXPECT_EQ(modGlobal::NextResultLine(text, position), u"ab"_s);
    // The line feed is at index 4, so the line from position 2 has 4 + 1 - 2 = 3 characters, less
    // one for the carriage return, and the next begins at 4 + 2 = 6.
    EXPECT_EQ(position, 6);
    EXPECT_EQ(modGlobal::NextResultLine(text, position), u"cd"_s);
    // One past the seven characters. The call after it leaves the position there, so a loop must
    // test the position against the length; an empty line alone does not mean the end.
    EXPECT_EQ(position, 8);
    EXPECT_EQ(modGlobal::NextResultLine(text, position), QString());
    EXPECT_EQ(position, 8);
}

// A view with fixed Picture and Caption, enough for tests that need only the common properties.
class PlainView final : public ZEMDocView
{
public:
    QPixmap Picture() const override { return {}; }
    QString Caption() const override { return u"Plain"_s; }
};

TEST(ViewPropertiesTest, CommonPropertiesRoundTripWithTheirDefaults)
{
    PlainView view;
    platform::com::PropertyBag bag;
    modGlobal::WriteViewProperties(bag, view);
    EXPECT_EQ(bag.Count(), 0); // all at their defaults
    view.SetAppearance(0);
    view.SetBorderStyle(1);
    view.SetEnabled(false);
    modGlobal::WriteViewProperties(bag, view);
    PlainView restored;
    QSignalSpy changed(&restored, &ZEMDocView::PropertyChanged);
    modGlobal::ReadViewProperties(bag, restored);
    EXPECT_EQ(restored.Appearance(), 0);
    EXPECT_EQ(restored.BorderStyle(), 1);
    EXPECT_FALSE(restored.Enabled());
    // One signal for each of the three values, as each differs from what a new view starts with.
    EXPECT_EQ(changed.count(), 3);

    platform::com::PropertyBag broken;
    // Text that is no number makes toInt fail; the border style, read after it, must still arrive.
    broken.WriteProperty(u"Appearance"_s, u"flat"_s);
    broken.WriteProperty(u"BorderStyle"_s, 1);
    PlainView partly;
    modGlobal::ReadViewProperties(broken, partly);
    EXPECT_EQ(partly.Appearance(), 1); // unreadable: kept
    EXPECT_EQ(partly.BorderStyle(), 1);
}

TEST(RelayTest, RelaysOnlyWhileAHandlerIsSet)
{
    // Clears what an earlier test on this thread may have set, so the next call really runs
    // without a handler.
    modGlobal::SetEventHandler(nullptr);
    modGlobal::RaiseActionBegin(); // nothing to relay to: no failure
    ZEMDocEventHandler handler;
    modGlobal::SetEventHandler(&handler);
    QSignalSpy begin(&handler, &ZEMDocEventHandler::ActionBegin);
    QSignalSpy complete(&handler, &ZEMDocEventHandler::ActionComplete);
    modGlobal::RaiseActionBegin();
    modGlobal::RaiseActionComplete(true);
    EXPECT_EQ(begin.count(), 1);
    ASSERT_EQ(complete.count(), 1);
    // The first argument of the first recorded signal, which is the bRefresh passed above.
    EXPECT_TRUE(complete.at(0).at(0).toBool());
    modGlobal::SetEventHandler(nullptr);
}

TEST(RelayTest, TheHostsResourceIsGoneOnceTheHostDestroysIt)
{
    // One host sets its resource and ends; a later one that sets none finds none, not the
    // first one's freed pictures.
    {
        zemassets::Resource resource;
        modGlobal::SetResource(&resource);
        EXPECT_EQ(modGlobal::Resource(), &resource);
    }
    // The resource was destroyed at the end of the block and its handle with it, so the stored
    // reference has expired without a call to SetResource.
    EXPECT_EQ(modGlobal::Resource(), nullptr);
    auto later = std::make_unique<zemassets::Resource>();
    modGlobal::SetResource(later.get());
    EXPECT_EQ(modGlobal::Resource(), later.get());
    // Here the resource is still alive: passing null drops the reference by itself.
    modGlobal::SetResource(nullptr);
    EXPECT_EQ(modGlobal::Resource(), nullptr);
}

TEST(ModKeyTest, LetterGoesBeforeTheText)
{
    EXPECT_EQ(modKey::ItemKey(u"12"_s), u"K12"_s);
    // An empty text still gives a key that is not empty.
    EXPECT_EQ(modKey::ItemKey(QString()), u"K"_s);
}

} // namespace
} // namespace zemviews
