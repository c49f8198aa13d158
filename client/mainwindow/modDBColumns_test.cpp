/*
 * Tests the instance list's column layout, the dialog list that edits it, the server list's layout
 * object and the tree helpers, on real widgets. The layout tests feed comma texts to
 * SetColumnConfig and read the result back from the headers in display order and from the texts
 * GetColumnConfig returns. The program has one layout, so a test calls SetColumnConfig on its own
 * list before it asks for sub-item indexes or writes cells. The tree tests build small trees with
 * their keys in the user data of column 0 and change them between lookups.
 */
#include "client/mainwindow/modDBColumns.h"

#include "client/mainwindow/clsListviewConfig.h"
#include "client/mainwindow/modTreeViewUtil.h"
#include "platform/controls/ListView.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QTreeWidget>

namespace zemclient {
namespace {

using platform::controls::ListView;

// Puts each header's text at its Position minus 1, so the result follows what the user sees and
// not the header index. Positions must run from 1 to Count: a repeated one would leave an empty
// name, a larger one would index past the end.
QStringList HeadersInDisplayOrder(ListView &list)
{
    QStringList names(list.ColumnHeaders().Count());
    for (int index = 1; index <= list.ColumnHeaders().Count(); ++index) {
        const auto &header = list.ColumnHeaders().Item(index);
        names[header.Position() - 1] = header.Text();
    }
    return names;
}

struct Saved
{
    QString visible, position, width, sort;
};

Saved Save(ListView &list)
{
    Saved saved;
    modDBColumns::GetColumnConfig(&list, saved.visible, saved.position, saved.width, saved.sort);
    return saved;
}

TEST(DBColumnsTest, FirstStartShowsSevenColumnsSortedByNameAndSavesThem)
{
    ListView list;
    list.ListItems().Add(QStringLiteral("DBold"), QStringLiteral("old"));
    modDBColumns::SetColumnConfig(&list, {}, {}, {}, {});
    EXPECT_EQ(HeadersInDisplayOrder(list),
              (QStringList{"Name", "State", "Data", "Log", "Sessions", "Data Cache Hit Rate",
                           "Auto Log"}));
    EXPECT_EQ(list.ListItems().Count(), 0);
    EXPECT_TRUE(list.Sorted());
    EXPECT_EQ(list.SortKey(), 0);
    EXPECT_EQ(list.SortOrder(), 0);

    const Saved saved = Save(list);
    EXPECT_EQ(saved.visible, "1,1,1,1,1,1,1,0,0,0,0,0,0,0,0,0");
    EXPECT_EQ(saved.position, "1,2,3,4,5,6,7,-1,-1,-1,-1,-1,-1,-1,-1,-1");
    EXPECT_EQ(saved.sort, "0,0");
    EXPECT_EQ(saved.width.split(',').size(), 16);
    // Seven shown columns leave 16 - 7 = 9 hidden ones, and a hidden column saves -1 as its width.
    EXPECT_EQ(saved.width.split(',').mid(7), QStringList(9, "-1"));
    // Saving leaves the cells writable.
    EXPECT_EQ(modDBColumns::GetSubItemIndex(modDBColumns::colData), 2);
}

TEST(DBColumnsTest, VisibleTextPicksColumnsAndHiddenOnesGetNoSubItem)
{
    ListView list;
    // The text reaches four of the sixteen columns. The ones beyond it stay hidden, while the
    // server list shows such columns.
    modDBColumns::SetColumnConfig(&list, "1,1,0,1", {}, {}, {});
    EXPECT_EQ(HeadersInDisplayOrder(list), (QStringList{"Name", "State", "Log"}));
    // The sub-item index counts shown columns only: Data is hidden, so Log, logical column 3, gets
    // 2. The numbers 16 and -1 lie outside the table and give -1 like a hidden column.
    const struct
    {
        qint32 column;
        qint32 subItem;
    } cases[] = {{0, 0}, {1, 1}, {2, -1}, {3, 2}, {4, -1}, {15, -1}, {16, -1}, {-1, -1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(modDBColumns::GetSubItemIndex(c.column), c.subItem);
    }

    auto &item = list.ListItems().Add(QStringLiteral("DBa"), QStringLiteral("a"));
    modDBColumns::SetSubItem(&item, modDBColumns::colLog, "085070080090", 0);
    modDBColumns::SetSubItem(&item, modDBColumns::colData, "Data!", 0);
    modDBColumns::SetSubItem(&item, modDBColumns::colName, "renamed", 0);
    // Only the Log write lands. The write to hidden Data must not slip into sub-item 1, which
    // belongs to State.
    EXPECT_EQ(item.SubItems(2), "085070080090");
    EXPECT_EQ(item.SubItems(1), "");
    EXPECT_EQ(item.Text(), "a");
}

TEST(DBColumnsTest, StoredPositionsWidthsAndSortComeBack)
{
    ListView list;
    list.resize(800, 300);
    // Name at 3, State left to the list, Log first; widths in twips.
    modDBColumns::SetColumnConfig(&list, "1,1,0,1", "3,x,9,1", "1500,-1,,900", "2,1");
    const QStringList order = HeadersInDisplayOrder(list);
    EXPECT_EQ(order.indexOf("Log"), 0);
    EXPECT_EQ(order.indexOf("Name"), 2);
    EXPECT_EQ(list.SortKey(), 2);
    EXPECT_EQ(list.SortOrder(), 1);
    const Saved saved = Save(list);
    EXPECT_TRUE(saved.position.startsWith("3,2,-1,1,"));
    EXPECT_TRUE(saved.width.startsWith("1500,"));
    EXPECT_EQ(saved.sort, "2,1");
}

TEST(DBColumnsTest, SortKeyBeyondTheShownColumnsLeavesTheSort)
{
    ListView list;
    // The sort is set beforehand so that a refused key can be seen: with seven default columns,
    // key 20 points at nothing and 1,1 must survive.
    list.SetSort(1, 1);
    modDBColumns::SetColumnConfig(&list, {}, {}, {}, "20,0");
    EXPECT_EQ(list.SortKey(), 1);
    EXPECT_EQ(list.SortOrder(), 1);

    ListView servers;
    for (const char *name : {"Name", "Comment", "Type"})
        servers.ColumnHeaders().Add(name);
    clsListviewConfig config;
    config.Init(&servers);
    // The server list's object passes the same key on although there are only three headers, so
    // the two layouts differ in this rule.
    config.SetConfig({}, {}, {}, "20,1");
    EXPECT_EQ(servers.SortKey(), 20);
    EXPECT_EQ(servers.SortOrder(), 1);
}

TEST(DBColumnsTest, ColumnNamesOutsideTheTableAreEmpty)
{
    EXPECT_EQ(modDBColumns::ColumnName(5), "Data Cache Hit Rate");
    EXPECT_EQ(modDBColumns::ColumnName(15), "Systemname");
    EXPECT_EQ(modDBColumns::ColumnName(16), "");
    EXPECT_EQ(modDBColumns::ColumnName(-1), "");
}

// Gives its tests a list with the seven default columns and a dialog list filled from it. The sort
// starts at 1,1 so that a later return to key 0 can be seen.
class ColumnListTest : public ::testing::Test
{
protected:
    ColumnListTest()
    {
        columns.SetCheckboxes(true);
        list.resize(800, 300);
        modDBColumns::SetColumnConfig(&list, {}, {}, {}, "1,1");
        modDBColumns::FillColumnList(&list, &columns);
    }

    QStringList Entries() const
    {
        QStringList texts;
        for (int index = 1; index <= columns.ListItems().Count(); ++index) {
            const auto &entry = columns.ListItems().Item(index);
            texts << entry.Text() + (entry.Checked() ? "+" : "-");
        }
        return texts;
    }
    void Select(const QString &text)
    {
        for (int index = 1; index <= columns.ListItems().Count(); ++index)
            if (columns.ListItems().Item(index).Text() == text)
                columns.SetSelectedItem(&columns.ListItems().Item(index));
    }

    ListView list;
    ListView columns;
};

TEST_F(ColumnListTest, ListsShownColumnsInOrderThenHiddenOnes)
{
    const QStringList entries = Entries();
    ASSERT_EQ(entries.size(), 16);
    EXPECT_EQ(entries.mid(0, 7), (QStringList{"Name+", "State+", "Data+", "Log+", "Sessions+",
                                              "Data Cache Hit Rate+", "Auto Log+"}));
    EXPECT_EQ(entries[7], "Database Server-");
    // The number in a key counts from 0 and the rows from 1, so the third row, Data, has K2.
    EXPECT_EQ(columns.ListItems().Item(3).Key(), "K2");
}

TEST_F(ColumnListTest, ButtonsRefuseNameAndTheEnds)
{
    modDBColumns::HideSelectedColumn(nullptr);
    modDBColumns::HideSelectedColumn(&columns); // nothing selected
    Select("Name");
    modDBColumns::HideSelectedColumn(&columns);
    modDBColumns::MoveSelectedColumnUp(&columns);
    // Systemname is the last row: moving it down has no effect, and showing it sets the check mark
    // without moving it up to the other shown columns.
    Select("Systemname");
    modDBColumns::MoveSelectedColumnDown(&columns);
    modDBColumns::ShowSelectedColumn(&columns);
    const QStringList entries = Entries();
    EXPECT_EQ(entries.first(), "Name+");
    EXPECT_EQ(entries.last(), "Systemname+");
}

TEST_F(ColumnListTest, ApplyingAMovedAndAnAddedColumnRebuildsTheList)
{
    list.ColumnHeaders().Item(2).SetWidth(1995); // State, 133 pixels
    Select("Auto Log");
    for (int step = 0; step < 6; ++step)
        modDBColumns::MoveSelectedColumnUp(&columns);
    EXPECT_EQ(columns.SelectedItem()->Text(), "Auto Log");
    EXPECT_EQ(columns.SelectedItem()->Index(), 1);
    // The top row now reads Auto Log and still has K0, so after a move a row's key no longer tells
    // its column.
    EXPECT_EQ(columns.ListItems().Item(1).Key(), "K0"); // keys stay
    Select("Kernel");
    modDBColumns::ShowSelectedColumn(&columns);
    modDBColumns::ApplyColumnList(&list, &columns);

    EXPECT_EQ(HeadersInDisplayOrder(list),
              (QStringList{"Auto Log", "Name", "State", "Data", "Log", "Sessions",
                           "Data Cache Hit Rate", "Kernel"}));
    // The fixture's sort key 1 falls back to 0 while the order 1 stays. Widths are saved by
    // logical column, so State's is at index 1 although State is now third in the display.
    EXPECT_EQ(list.SortKey(), 0);
    EXPECT_EQ(list.SortOrder(), 1);
    const QStringList widths = Save(list).width.split(',');
    EXPECT_EQ(widths[1], "1995");
    EXPECT_EQ(modDBColumns::GetSubItemIndex(modDBColumns::colKernel), 7);
}

TEST(ListviewConfigTest, ServerListShowsColumnsTheTextDoesNotReach)
{
    ListView servers;
    for (const char *name : {"Name", "Comment", "Type"})
        servers.ColumnHeaders().Add(name);
    clsListviewConfig config;
    config.Init(&servers);
    EXPECT_EQ(config.ListView(), &servers);
    // The text ends before Type, which is shown all the same; saving writes an entry for it, so
    // "1,0" comes back as "1,0,1".
    config.SetConfig("1,0", "1,2", {}, "0,1");
    EXPECT_EQ(HeadersInDisplayOrder(servers), (QStringList{"Name", "Type"}));
    QString visible, position, width, sort;
    config.GetConfig(visible, position, width, sort);
    EXPECT_EQ(visible, "1,0,1");
    EXPECT_EQ(position, "1,-1,2");
    EXPECT_EQ(sort, "0,1");

    config.SetConfig({}, "3,2,1", {}, {});
    EXPECT_EQ(HeadersInDisplayOrder(servers), (QStringList{"Type", "Comment", "Name"}));
}

TEST(TreeViewUtilTest, FindsNodesAndTheirItemFromTheRoot)
{
    QTreeWidget tree;
    auto *root = new QTreeWidgetItem(QStringList{"Root"});
    root->setData(0, Qt::UserRole, "/*");
    tree.addTopLevelItem(root);
    auto *a = new QTreeWidgetItem(root, QStringList{"A"});
    a->setData(0, Qt::UserRole, "/*/A");
    auto *b = new QTreeWidgetItem(root, QStringList{"B"});
    b->setData(0, Qt::UserRole, "/*/B");
    auto *servers = new QTreeWidgetItem(QStringList{"Servers"});
    servers->setData(0, Qt::UserRole, "SER");
    tree.addTopLevelItem(servers);

    EXPECT_EQ(modTreeViewUtil::FindNode(&tree, "/*/B"), b);
    EXPECT_EQ(modTreeViewUtil::FindNode(&tree, "/*/C"), nullptr);
    EXPECT_EQ(modTreeViewUtil::GetSiblingPosition(b), 2);
    EXPECT_EQ(modTreeViewUtil::GetSiblingPosition(servers), 2);
    EXPECT_EQ(modTreeViewUtil::GetNodeHandle(&tree, b), b);
    EXPECT_EQ(modTreeViewUtil::GetNodeHandle(&tree, servers), servers);

    // A node below a collapsed parent has no rectangle, so the tree is expanded and shown first.
    tree.resize(300, 200);
    tree.expandAll();
    tree.show();
    QRect rect;
    ASSERT_TRUE(modTreeViewUtil::GetNodeRect(&tree, b, rect));
    EXPECT_EQ(rect.top(), tree.visualItemRect(b).top());
    EXPECT_GT(rect.left(), tree.visualItemRect(root).left());

    QTreeWidget empty;
    EXPECT_EQ(modTreeViewUtil::GetNodeHandle(&empty, b), nullptr);
}

TEST(TreeViewUtilTest, HotStandbyKeysTakeTheNameInCapitals)
{
    // The first name is plain ASCII; the ones with accents or ß need the full case mapping. There
    // ß becomes SS, which makes the key one character longer than "HS" plus the name.
    const struct
    {
        const char *name;
        const char *key;
    } cases[] = {{"host0:db0001", "HSHOST0:DB0001"},
                 {"Host:Käse", "HSHOST:KÄSE"},
                 {"é-server:x", "HSÉ-SERVER:X"},
                 {"db:straße", "HSDB:STRASSE"},
                 {"", "HS"}};
    for (const auto &c : cases)
        EXPECT_EQ(modTreeViewUtil::HotStandbyKey(QString::fromUtf8(c.name)),
                  QString::fromUtf8(c.key))
            << c.name;
}

// Lookups by key follow every change of the tree between them.
TEST(TreeViewUtilTest, FindNodeSeesNodesAddedRemovedAndRekeyed)
{
    QTreeWidget tree;
    // The item joins its parent before it has a key, so a lookup must notice the later setData as
    // well as the inserted row.
    const auto node = [](QTreeWidgetItem *parent, const char *key) {
        auto *item = new QTreeWidgetItem(parent, QStringList{QString::fromLatin1(key)});
        item->setData(0, Qt::UserRole, QString::fromLatin1(key));
        return item;
    };
    auto *root = node(nullptr, "/*");
    tree.addTopLevelItem(root);
    auto *a = node(root, "/*/A");
    EXPECT_EQ(modTreeViewUtil::FindNode(&tree, "/*/A"), a);
    EXPECT_EQ(modTreeViewUtil::FindNode(&tree, "/*/B"), nullptr);

    auto *b = node(root, "/*/B");
    EXPECT_EQ(modTreeViewUtil::FindNode(&tree, "/*/B"), b);
    // The first node in tree order wins a key that two nodes hold.
    auto *twin = node(b, "/*/A");
    EXPECT_EQ(modTreeViewUtil::FindNode(&tree, "/*/A"), a);
    delete a;
    EXPECT_EQ(modTreeViewUtil::FindNode(&tree, "/*/A"), twin);

    b->setData(0, Qt::UserRole, QStringLiteral("/*/C"));
    EXPECT_EQ(modTreeViewUtil::FindNode(&tree, "/*/B"), nullptr);
    EXPECT_EQ(modTreeViewUtil::FindNode(&tree, "/*/C"), b);
    b->setText(0, QStringLiteral("renamed")); // the caption is no key
    EXPECT_EQ(modTreeViewUtil::FindNode(&tree, "/*/C"), b);

    QTreeWidgetItem *taken = root->takeChild(0);
    EXPECT_EQ(modTreeViewUtil::FindNode(&tree, "/*/C"), nullptr);
    EXPECT_EQ(modTreeViewUtil::FindNode(&tree, "/*/A"), nullptr);
    tree.addTopLevelItem(taken);
    EXPECT_EQ(modTreeViewUtil::FindNode(&tree, "/*/A"), twin);

    tree.clear();
    EXPECT_EQ(modTreeViewUtil::FindNode(&tree, "/*"), nullptr);
}

} // namespace
} // namespace zemclient
