/*
 * Checks the folder tree in memory and through files: path lookup, order of folders and entries,
 * moving and renaming, the layouts 1 and 4, and the depth limit. Names and Paths turn a tree into
 * lists of strings that can be compared at once, and Names also checks the stored position and
 * path of what it lists. The file tests load small documents through the shared fixture and take
 * the message box after each refused load or save.
 */
#include "settings/Tree.h"

#include "platform/com/AutomationError.h"
#include "settings/SettingsTestSupport.h"

#include <gtest/gtest.h>

namespace zemsettings {
namespace {

using testing::SettingsFileTest;

QStringList Names(Nodes &nodes)
{
    QStringList names;
    for (qint32 index = 1; index <= nodes.Count(); ++index) {
        // Adding, removing, moving and renaming all have to keep these two values up to date, so
        // each listing checks them along the way.
        EXPECT_EQ(nodes.Item(index)->Index(), index);
        EXPECT_EQ(nodes.Item(index)->Path(), nodes.Path());
        names << nodes.Item(index)->Name();
    }
    return names;
}

QStringList Names(Items &items)
{
    QStringList names;
    for (qint32 index = 1; index <= items.Count(); ++index) {
        EXPECT_EQ(items.Item(index)->Index(), index);
        EXPECT_EQ(items.Item(index)->Path(), items.Path());
        names << items.Item(index)->Name();
    }
    return names;
}

// Every folder and entry below node, as "PathName" lines, depth first.
QStringList Paths(Node &node)
{
    // The folder itself comes first, then its subfolders with all that is below them, and its own
    // entries last.
    QStringList paths{node.PathName()};
    if (node.HasNodes()) {
        for (qint32 index = 1; index <= node.Nodes()->Count(); ++index)
            paths += Paths(*node.Nodes()->Item(index));
    }
    if (node.HasItems()) {
        for (qint32 index = 1; index <= node.Items()->Count(); ++index)
            paths << node.Items()->Item(index)->PathName();
    }
    return paths;
}

TEST(TreeTest, FindsFoldersAndEntriesByExactPath)
{
    Tree tree;
    // A search must not create the root; it finds nothing until Node() has been called.
    EXPECT_EQ(tree.GetNodeByPath("/*"), nullptr); // no root yet
    const auto root = tree.Node();
    root->SetName("My Folders");
    const auto a = root->Nodes()->Add("A");
    const auto b = a->Nodes()->Add("B");
    const auto entry = a->Items()->Add("<Local>:DB1");
    EXPECT_EQ(tree.GetNodeByPath("/*"), root);
    EXPECT_EQ(b->PathName(), QStringLiteral("/*/A/B"));
    EXPECT_EQ(tree.GetNodeByPath("/*/A/B"), b);
    // The comparison is case-sensitive.
    EXPECT_EQ(tree.GetNodeByPath("/*/a/B"), nullptr);
    EXPECT_EQ(tree.GetItemByPath("/*/A/<Local>:DB1"), entry);
    EXPECT_EQ(entry->PathName(), QStringLiteral("/*/A/<Local>:DB1"));
    // Three ways to miss: a text without a slash, a folder that has no entries, and a folder that
    // does not exist.
    EXPECT_EQ(tree.GetItemByPath("DB1"), nullptr);
    EXPECT_EQ(tree.GetItemByPath("/*/A/B/<Local>:DB1"), nullptr);
    EXPECT_EQ(tree.GetItemByPath("/*/X/<Local>:DB1"), nullptr);
}

TEST(TreeTest, FoldersSortByCharacterCodeAndEntriesKeepTheirOrder)
{
    Tree tree;
    const auto nodes = tree.Node()->Nodes();
    nodes->Add("b");
    nodes->Add("C");
    const auto firstA = nodes->Add("a");
    const auto secondA = nodes->Add("a");
    // "C" comes first because capitals have lower character codes than small letters. A folder
    // whose name is already there goes behind its namesake, so firstA stays ahead of secondA.
    EXPECT_EQ(Names(*nodes), (QStringList{"C", "a", "a", "b"}));
    EXPECT_EQ(nodes->Item(2), firstA);
    EXPECT_EQ(nodes->Item(3), secondA);
    EXPECT_EQ(nodes->ItemByName("a"), firstA);
    nodes->RemoveByName("a"); // only the first goes
    EXPECT_EQ(nodes->Item(2), secondA);
    // Three folders are left, so 9 is outside for reading as well as for removing.
    EXPECT_THROW(nodes->Item(9), platform::com::AutomationError);
    EXPECT_THROW(nodes->Remove(9), platform::com::AutomationError);

    const auto items = tree.Node()->Items();
    items->Add("z");
    items->Add("a");
    items->Add("m");
    // Entries are appended and not sorted, and removing the second one closes the gap without
    // changing the order.
    EXPECT_EQ(Names(*items), (QStringList{"z", "a", "m"}));
    items->Remove(2);
    EXPECT_EQ(Names(*items), (QStringList{"z", "m"}));
}

TEST(TreeTest, RemoveItemTakesOneEntryOfThatNameFromEveryFolder)
{
    Tree tree;
    const auto root = tree.Node();
    // Two entries of the same name in one folder show that only the first of them goes, and the
    // one in "A" shows that the removal still reaches the subfolders.
    root->Items()->Add("x");
    root->Items()->Add("x");
    const auto child = root->Nodes()->Add("A");
    child->Items()->Add("y");
    child->Items()->Add("x");
    tree.RemoveItem("x");
    EXPECT_EQ(Names(*root->Items()), (QStringList{"x"}));
    EXPECT_EQ(Names(*child->Items()), (QStringList{"y"}));
}

TEST(TreeTest, MovedAndRenamedFoldersCarryTheirPathsDown)
{
    Tree tree;
    const auto root = tree.Node();
    const auto source = root->Nodes()->Add("Source");
    // Both flags are set so that the copy can be seen to take Expanded over and to drop
    // AutoConnect.
    source->SetExpanded(true);
    source->SetAutoConnect(true);
    source->Nodes()->Add("Inner")->Items()->Add("srv:DB1");
    source->Items()->Add("srv:DB2");
    const auto target = root->Nodes()->Add("Target");
    // "Zulu" would sort behind "Source", so the order after the move tells appending from sorting.
    target->Nodes()->Add("Zulu");

    // The main window's move: copy into a new folder, add it there, remove the old one.
    auto moved = std::make_shared<Node>();
    source->Copy(moved.get());
    // The copy was filled before it had a place in the tree. Adding it must therefore hand the new
    // path down to its subfolder and to the entries in both.
    target->Nodes()->AddObject(moved);
    root->Nodes()->RemoveByName("Source");

    EXPECT_FALSE(moved->AutoConnect());
    EXPECT_TRUE(moved->Expanded());
    EXPECT_EQ(Names(*target->Nodes()), (QStringList{"Zulu", "Source"})); // appended, unsorted
    EXPECT_EQ(Paths(*moved),
              (QStringList{"/*/Target/Source", "/*/Target/Source/Inner",
                           "/*/Target/Source/Inner/srv:DB1", "/*/Target/Source/srv:DB2"}));
    // A deep copy: the source keeps its own entries.
    source->Nodes()->Item(1)->Items()->Add("srv:DB3");
    EXPECT_EQ(moved->Nodes()->Item(1)->Items()->Count(), 1);

    target->Rename("Renamed");
    EXPECT_EQ(tree.GetItemByPath("/*/Renamed/Source/Inner/srv:DB1")->PathName(),
              QStringLiteral("/*/Renamed/Source/Inner/srv:DB1"));
    // The six are the folder itself, Zulu, Source, Inner, srv:DB1 and srv:DB2. srv:DB3 went into
    // the old source only and must not appear.
    EXPECT_EQ(Paths(*target).size(), 6);
    for (const QString &path : Paths(*target))
        EXPECT_TRUE(path.startsWith(QStringLiteral("/*/Renamed"))) << path.toStdString();

    // Copying a folder into itself or into its own child changes nothing unbounded.
    target->Copy(target.get());
    // The first child, "Zulu", receives the copy and with it the name of its parent, which the
    // next line checks.
    target->Copy(target->Nodes()->Item(1).get());
    EXPECT_EQ(target->Nodes()->Item(1)->Name(), QStringLiteral("Renamed"));
}

class TreeFileTest : public SettingsFileTest
{
};

TEST_F(TreeFileTest, FoldersLoadSortedWithLocalEntriesNamedInFull)
{
    auto document = LoadText(
        "<ZEM ConfigID='4'><Configuration><Tree><Node Name='My Folders' Type='0' Expanded='1'>"
        "<Node Name='b' Type='0'/><Node Name='A' Type='0' AutoConnect='true'><Tree>"
        "<Item Name='x' Type='0'/></Tree><Item Name='ignored' Type='0'/></Node>"
        "<Item Name='DB1' Type='0'/><Item Name='srv:DB1' Type='0'/><Item Name='Other' Type='1'/>"
        "</Node></Tree></Configuration></ZEM>");
    const auto tree = document->Configuration()->Tree();
    const auto root = tree->Node();
    // The file has no attribute for this; the load has to mark the folder as root itself.
    EXPECT_TRUE(root->Root());
    EXPECT_TRUE(root->Expanded());
    EXPECT_EQ(Names(*root->Nodes()), (QStringList{"A", "b"}));
    // "DB1" names no server and gets "<Local>:" in front. "srv:DB1" already has one, and "Other",
    // of type 1, keeps its name.
    EXPECT_EQ(Names(*root->Items()), (QStringList{"<Local>:DB1", "srv:DB1", "Other"}));
    const auto a = tree->GetNodeByPath("/*/A");
    EXPECT_TRUE(a->AutoConnect());
    EXPECT_EQ(Names(*a->Items()), (QStringList{"<Local>:x"})); // from its Tree child only
    EXPECT_FALSE(tree->GetNodeByPath("/*/b")->HasNodes());

    const pugi::xml_node written = SaveAndParse(*document).child("Configuration").child("Tree");
    const pugi::xml_node first = written.child("Node").child("Node");
    EXPECT_STREQ(first.attribute("Name").value(), "A");
    EXPECT_STREQ(first.attribute("AutoConnect").value(), "1");
    const pugi::xml_node plain = first.next_sibling("Node");
    EXPECT_STREQ(plain.attribute("Name").value(), "b");
    // Flags that are False are not written, which leaves Name and Type for folder "b", and no
    // empty child elements are added either.
    EXPECT_EQ(std::distance(plain.attributes_begin(), plain.attributes_end()), 2);
    EXPECT_FALSE(plain.first_child());
}

TEST_F(TreeFileTest, FoldersOfAnyFileOrderArePlacedAsAddDoes)
{
    // The list has duplicates, both cases of one letter and no order, so the result has to be B,
    // a, a, b, b, c, m, y, z.
    const QStringList order{"b", "a", "c", "a", "B", "z", "y", "m", "b"};
    // Adding the folders one by one gives the expected order. Layout 1 collects its folders and
    // inserts them together, which must lead to the same result.
    Nodes added;
    QByteArray folders;
    for (const QString &name : order) {
        added.Add(name);
        folders += "<Node Name='" + name.toLatin1() + "' Type='0'/>";
    }
    for (const int configId : {4, 1}) {
        SCOPED_TRACE(configId);
        // Layout 1 has the folders directly under Tree, while layout 4 needs a root folder around
        // them.
        const QByteArray tree = configId == 1 ? folders
                                              : "<Node Name='r' Type='0'>" + folders + "</Node>";
        auto document = LoadText("<ZEM ConfigID='" + QByteArray::number(configId)
                                 + "'><Configuration><Tree>" + tree
                                 + "</Tree></Configuration></ZEM>");
        EXPECT_EQ(Names(*document->Configuration()->Tree()->Node()->Nodes()), Names(added));
    }
}

TEST_F(TreeFileTest, LayoutOneGetsAMyFoldersRoot)
{
    // The entry "loose" lies directly under Tree, where layout 1 reads only Node elements, so the
    // root ends up without entries.
    auto document = LoadText("<ZEM ConfigID='1'><Configuration><Tree>"
                             "<Node Name='Y' Type='0'/><Node Name='X' Type='0'>"
                             "<Item Name='DB1' Type='0'/></Node><Item Name='loose' Type='0'/>"
                             "</Tree></Configuration></ZEM>");
    const auto root = document->Configuration()->Tree()->Node();
    EXPECT_EQ(root->Name(), QStringLiteral("My Folders"));
    EXPECT_TRUE(root->Expanded());
    EXPECT_EQ(Names(*root->Nodes()), (QStringList{"X", "Y"}));
    EXPECT_FALSE(root->HasItems());
    // "X" is placed before "Y" although the file has them the other way round, and the entry gets
    // its "<Local>:" in this layout too.
    EXPECT_EQ(Paths(*root), (QStringList{"/*", "/*/X", "/*/X/<Local>:DB1", "/*/Y"}));
}

TEST_F(TreeFileTest, BrokenOrTooDeepFoldersFailTheLoad)
{
    QByteArray deep;
    // 5000 nested folders go far beyond the 200 levels that a save accepts, and the load has to
    // refuse them with an error box like the others.
    for (int depth = 0; depth < 5000; ++depth)
        deep += "<Node Name='n' Type='0'>";
    for (int depth = 0; depth < 5000; ++depth)
        deep += "</Node>";
    // In order: no Name, no Type, a Type that is not a number, an Expanded that is not a boolean,
    // an entry without Type, and the deep chain.
    const QByteArray cases[] = {
        "<Node Type='0'/>",
        "<Node Name='r'/>",
        "<Node Name='r' Type='folder'/>",
        "<Node Name='r' Type='0' Expanded='open'/>",
        "<Node Name='r' Type='0'><Item Name='x'/></Node>",
        deep,
    };
    for (const QByteArray &tree : cases) {
        // The deep case is about 155,000 characters long, so the trace shows only its start.
        SCOPED_TRACE(tree.left(60).toStdString());
        Document document;
        document.Clear();
        EXPECT_FALSE(
            document.Load(WriteFile("broken.zem", "<ZEM ConfigID='4'><Configuration><Tree>" + tree
                                                      + "</Tree>"
                                                        "</Configuration></ZEM>")));
        TakeFailureBox();
    }
}

TEST_F(TreeFileTest, SaveRefusesAFolderTreeThatTheNextLoadWouldRefuse)
{
    // A chain of folders `levels` deep below the root, with an entry in the deepest one.
    const auto chain = [](Document &document, int levels) {
        auto node = document.Configuration()->Tree()->Node();
        node->SetName(QStringLiteral("My Folders"));
        for (int level = 1; level <= levels; ++level)
            node = node->Nodes()->Add(QStringLiteral("f%1").arg(level));
        node->Items()->Add(QStringLiteral("srv:DB1"));
    };
    Document deepest;
    deepest.Clear();
    // The root does not count as a level: f1 to f200 below it are the deepest chain that can be
    // saved and loaded again.
    chain(deepest, 200);
    ASSERT_TRUE(deepest.Save(PathOf("deepest.zem")));
    Document reread;
    reread.Clear();
    ASSERT_TRUE(reread.Load(PathOf("deepest.zem")));
    const auto tree = reread.Configuration()->Tree();
    QString path = QStringLiteral("/*");
    for (int level = 1; level <= 200; ++level)
        path += QStringLiteral("/f%1").arg(level);
    // Finding the entry in the last folder proves that the whole chain came back.
    EXPECT_TRUE(tree->GetItemByPath(path + QStringLiteral("/srv:DB1")));
    EXPECT_FALSE(reread.IsDirty());

    Document tooDeep;
    tooDeep.Clear();
    chain(tooDeep, 201);
    // The refused save aims at an existing good file, whose bytes must be the same afterwards.
    const QByteArray before = testing::ReadBytes(PathOf("deepest.zem"));
    EXPECT_FALSE(tooDeep.Save(PathOf("deepest.zem")));
    const QString box = TakeFailureBox();
    EXPECT_TRUE(box.contains(QStringLiteral("deeper than 200 levels"))) << box.toStdString();
    // The message names the path of the folder that is too deep; the quotation mark makes sure
    // that it ends with f201.
    EXPECT_TRUE(box.contains(QStringLiteral("/f201\""))) << box.toStdString();
    EXPECT_EQ(testing::ReadBytes(PathOf("deepest.zem")), before);
    // IsDirty runs into the same limit: it answers False and shows one more failure box, which is
    // taken below.
    EXPECT_FALSE(tooDeep.IsDirty());
    TakeFailureBox();
}

TEST_F(TreeFileTest, TypesTakeAnyThirtyTwoBitNumber)
{
    // With a fixed underlying type the enum can hold any 32-bit number; without one, values beyond
    // the range of its enumerators would be undefined.
    static_assert(std::is_same_v<std::underlying_type_t<ZEMXML2NodeTypeConstants>, qint32>);
    static_assert(std::is_same_v<std::underlying_type_t<ZEMXML2ItemTypeConstants>, qint32>);
    auto document = LoadText("<ZEM ConfigID='4'><Configuration><Tree>"
                             "<Node Name='r' Type='-2147483648'><Node Name='a' Type='7'/>"
                             "<Item Name='srv:DB1' Type='2147483647'/></Node>"
                             "</Tree></Configuration></ZEM>");
    const auto root = document->Configuration()->Tree()->Node();
    // 2147483648 does not fit into a 32-bit int and the minus sign is applied only afterwards, so
    // the smallest value is written as a subtraction.
    EXPECT_EQ(qint32(root->NodeType()), -2147483647 - 1);
    EXPECT_EQ(qint32(root->Nodes()->Item(1)->NodeType()), 7);
    EXPECT_EQ(qint32(root->Items()->Item(1)->ItemType()), 2147483647);
    // Types must also survive the save unchanged, down to both ends of the range.
    const pugi::xml_node written = SaveAndParse(*document).child("Configuration").child("Tree");
    EXPECT_STREQ(written.child("Node").attribute("Type").value(), "-2147483648");
    EXPECT_STREQ(written.child("Node").child("Node").attribute("Type").value(), "7");
    EXPECT_STREQ(written.child("Node").child("Item").attribute("Type").value(), "2147483647");
}

} // namespace
} // namespace zemsettings
