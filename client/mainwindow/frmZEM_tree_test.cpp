#include "client/mainwindow/frmZEM.h"

#include "client/app/frmConnect.h"
#include "client/app/frmFolderProperties.h"

#include "client/mainwindow/DBListView.h"
#include "client/mainwindow/ConnectTesting_p.h"
#include "client/mainwindow/modDBColumns.h"
#include "objects/session/Database.h"
#include "platform/controls/ListView.h"
#include "platform/ipc/DBusInstanceNotifier.h"
#include "platform/codec/PasswordCodec.h"
#include "platform/ipc/InstanceReceiver.h"
#include "platform/testing/TestEnvironment.h"
#include "platform/win/MsgBox.h"
#include "settings/Authorizations.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDragMoveEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProcess>
#include <QScrollBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QTreeWidget>

#include <algorithm>

namespace zemclient {
namespace {

using platform::win::ScriptedDialogs;

// Polls the condition for up to ten seconds while events keep flowing. The condition runs many
// times, and once more at the end, so it should only look at state or set it in a way that can be
// repeated.
bool WaitFor(const std::function<bool()> &condition)
{
    QDeadlineTimer deadline(10000);
    // The windows live on this thread, so sleeping instead of processing events would keep the
    // awaited change from happening.
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

// The label editor of the tree while one is open for the folder's own text.
QLineEdit *OpenEditor(frmZEM *window)
{
    // The text must equal the current item's caption, so an editor in which a test has typed
    // something else no longer counts. That lets a wait tell a reopened editor from the one just
    // used.
    for (QLineEdit *editor : window->Tree()->viewport()->findChildren<QLineEdit *>())
        if (editor->isVisible() && editor->text() == window->Tree()->currentItem()->text(0))
            return editor;
    return nullptr;
}

// The keys in the list's own item order. ListItems counts from 1, so the loop runs up to and
// including Count().
QStringList ItemKeys(platform::controls::ListView *list)
{
    QStringList keys;
    for (int i = 1; i <= list->ListItems().Count(); ++i)
        keys << list->ListItems().Item(i).Key();
    return keys;
}

// Open or OpenActive has to come before Folder, which reads the settings of the application they
// create. Node looks at the tree widget and Folder at the settings, so a test can check that both
// followed a change.
class TreeWindowTest : public testing::SimWindowTest
{
protected:
    // Writes Tree.zem, lets edit change it, then starts an application on it. Returns null when
    // the window did not start, so each caller has to check the result before using it.
    frmZEM *Open(std::vector<testing::LandscapeEntry> entries = {},
                 const std::function<void(zemsettings::Configuration &)> &edit = {})
    {
        // An empty list means the default landscape, so a file without any entry cannot be
        // requested through this parameter.
        if (entries.empty())
            entries = testing::DefaultLandscape(Sim().Address());
        const QString path = platform::testing::TestHome() + QStringLiteral("/Tree.zem");
        EXPECT_TRUE(testing::WriteLandscape(path, entries));
        // The edit goes into the saved file before any application exists, so the window meets
        // these settings at start instead of having them change underneath it.
        if (edit) {
            zemsettings::Document document;
            EXPECT_TRUE(document.Load(path));
            edit(*document.Configuration());
            EXPECT_TRUE(document.Save(path));
        }
        // On a second call in one test the new application is built first and the former one is
        // destroyed by the assignment. Windows and items from the earlier call must not be used
        // after that.
        m_application = std::make_unique<Application>();
        frmZEM *window = testing::StartMainWindow(*m_application, path);
        // A fatal assertion cannot be used in a function that returns a value, so the failure is
        // recorded here and the null pointer goes on to the caller.
        EXPECT_NE(window, nullptr);
        if (window) {
            // An item under a collapsed parent has an empty rectangle, and the tests aim their
            // drags and clicks at item rectangles.
            window->Tree()->expandAll();
            window->FocusSetType(2);
        }
        return window;
    }

    // The window shown at 1000x700 and active, for mouse and keys.
    frmZEM *OpenActive(const std::function<void(zemsettings::Configuration &)> &edit = {})
    {
        // The empty entry list selects the default landscape.
        frmZEM *window = Open({}, edit);
        if (!window)
            return nullptr;
        window->showNormal();
        window->resize(1000, 700);
        QApplication::setActiveWindow(window);
        // Null also when the window does not become active in time, because key and focus checks
        // on an inactive window would say nothing about the program.
        return QTest::qWaitForWindowActive(window) ? window : nullptr;
    }

    // Walks the nodes at every depth and compares the whole key, case included: "SRVDBHOST01" is
    // found, "SRVdbhost01" is not. Null when there is no such node, which tests use to show that a
    // node has gone.
    static QTreeWidgetItem *Node(frmZEM *window, const QString &key)
    {
        for (QTreeWidgetItemIterator it(window->Tree()); *it; ++it)
            if (NodeKeyOf(*it) == key)
                return *it;
        return nullptr;
    }
    // Puts a node on display without a mouse event. A missing key ends just this helper, as a
    // fatal assertion leaves only the function it stands in; the calling test goes on.
    static void Show(frmZEM *window, const QString &key)
    {
        QTreeWidgetItem *node = Node(window, key);
        ASSERT_TRUE(node) << key.toStdString();
        // The node is made current before the click is reported, the state a real click would
        // leave.
        window->Tree()->setCurrentItem(node);
        window->NodeClick(node);
    }
    // Looks the folder up by path in the settings, not in the tree. The result is null once the
    // path is gone, so test it before using its Items() wherever the folder may be missing.
    std::shared_ptr<zemsettings::Node> Folder(const QString &path)
    {
        return m_application->Configuration()->Tree()->GetNodeByPath(path);
    }

    // Hands a drag over and a drop on the node to the tree's drag events, as the platform would.
    static std::pair<bool, Qt::DropAction> DragOnto(frmZEM *window, const QString &key, bool control,
                                                    bool drop)
    {
        // Looked up on each call, because moving or renaming a folder changes the keys below it.
        QTreeWidgetItem *node = Node(window, key);
        EXPECT_TRUE(node);
        if (!node)
            return {false, Qt::IgnoreAction};
        // Without scrolling, the middle of the row could lie outside the viewport and the position
        // would not point at the node.
        window->Tree()->scrollToItem(node);
        const QPointF at = window->Tree()->visualItemRect(node).center();
        QMimeData data;
        // The payload does not say what is dragged. That comes from the TreeDragStart or
        // DatabaseListDragStart call each test makes first.
        data.setData(QStringLiteral("application/x-zemwork-drag"), "1");
        const Qt::KeyboardModifiers modifiers = control ? Qt::ControlModifier : Qt::NoModifier;
        // Both actions are offered, so choosing between copy and move is left to the window.
        QDragMoveEvent move(at.toPoint(), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                            modifiers);
        window->TreeDragEvent(&move);
        // A refused hover ends the drag step here: no drop is sent even if the caller asked for
        // one, as a platform would not deliver it either.
        if (!move.isAccepted())
            return {false, Qt::IgnoreAction};
        // The action returned is the one chosen while hovering; the drop event that may follow
        // does not change it.
        const Qt::DropAction action = move.dropAction();
        if (drop) {
            QDropEvent dropEvent(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                                 modifiers);
            window->TreeDragEvent(&dropEvent);
        }
        return {true, action};
    }
};

// Two registered entries that differ only in case must share one hot standby node, and the combo
// must mirror the tree row for row.
TEST_F(TreeWindowTest, TreeHasItsKeysAndTheComboCopiesItIndented)
{
    frmZEM *window = Open({}, [](zemsettings::Configuration &configuration) {
        // Official entries of one hot standby system, in two cases: one node.
        configuration.GetDatabase("dbhost01:HR")->SetHSSNodeType(1);
        // Differs from the entry above in case alone. Both lead to the key "HSDBHOST01:HR", that
        // is "HS" and the upper-cased name, hence the single child expected below.
        configuration.AddDatabase("DBHOST01:hr")->SetHSSNodeType(1);
    });
    ASSERT_TRUE(window);
    QTreeWidgetItem *hss = Node(window, "HSS");
    ASSERT_TRUE(hss);
    ASSERT_EQ(hss->childCount(), 1);
    EXPECT_EQ(NodeKeyOf(hss->child(0)), "HSDBHOST01:HR");
    QStringList top;
    // Each string joins key and caption, so one comparison covers the order, the keys and the
    // texts of the top level.
    for (int i = 0; i < window->Tree()->topLevelItemCount(); ++i)
        top << NodeKeyOf(window->Tree()->topLevelItem(i)) + "=" + window->Tree()->topLevelItem(i)->text(0);
    EXPECT_EQ(top, (QStringList{"/*=My Folders", "SER=Servers", "HSS=Hot-Standbys", "ALL=All"}));
    EXPECT_TRUE(Node(window, "/*/Production"));
    EXPECT_TRUE(Node(window, "SRVDBHOST01"));
    // Server keys are "SRV" and the upper-cased address, so a lookup has to upper-case the address
    // too.
    EXPECT_TRUE(Node(window, "SRV" + Sim().Address().toUpper()));

    // Counts nodes at all depths, since the combo has one row for each of them and not just for
    // the top level.
    int nodes = 0;
    for (QTreeWidgetItemIterator it(window->Tree()); *it; ++it)
        ++nodes;
    QComboBox *combo = window->FolderCombo();
    ASSERT_EQ(combo->count(), nodes);
    const int production = combo->findData("/*/Production");
    // The role after the key's role holds the indentation: 1 for Production, which sits directly
    // below "My Folders", and 0 for a top-level node such as "ALL".
    EXPECT_EQ(combo->itemData(production, Qt::UserRole + 1).toInt(), 1);
    EXPECT_EQ(combo->itemData(combo->findData("ALL"), Qt::UserRole + 1).toInt(), 0);

    // The instance list has the default columns with the bar slots registered.
    EXPECT_EQ(window->DatabaseList()->ColumnHeaders().Count(), 7);
    ASSERT_TRUE(window->BarDrawing());
    // Bar slots and list columns are numbered apart: slot 0 draws in column 2 and slot 2 in column
    // 4.
    EXPECT_EQ(window->BarDrawing()->BarColumn(0), 2);
    EXPECT_EQ(window->BarDrawing()->BarColumn(2), 4);
}

// Checks the chosen action, the folders in the settings and the rows on display. Each drag runs as
// start, DragOnto, DragComplete, and the results are read after the last of these.
TEST_F(TreeWindowTest, InstanceDraggedIntoAFolderMovesOrCopiesWithControl)
{
    frmZEM *window = Open();
    ASSERT_TRUE(window);
    Show(window, "/*/Production");
    // Row keys are "DB" and the entry's name in the case it was registered with, unlike the
    // upper-cased server keys.
    const QString hr = "DBdbhost01:HR";
    ASSERT_TRUE(window->DatabaseList()->ListItems().Find(hr));
    window->DatabaseListDragStart(window->DatabaseList()->ListItems().Find(hr));
    // Hovers over a node that takes no instances. The drag stays open, so the same start serves
    // the drop on Test that follows.
    EXPECT_FALSE(DragOnto(window, "ALL", false, false).first);
    const auto moved = DragOnto(window, "/*/Test", false, true);
    EXPECT_TRUE(moved.first);
    EXPECT_EQ(moved.second, Qt::MoveAction);
    window->DragComplete();
    EXPECT_TRUE(Folder("/*/Test")->Items()->Exists("dbhost01:HR"));
    EXPECT_FALSE(Folder("/*/Production")->Items()->Exists("dbhost01:HR"));
    // Production is the folder on display, so its row has to go together with the entry in the
    // settings.
    EXPECT_FALSE(window->DatabaseList()->ListItems().Find(hr));

    // With Ctrl a copy: ARCHIVE stays where it was.
    const QString archive = "DBdbhost01:ARCHIVE";
    window->DatabaseListDragStart(window->DatabaseList()->ListItems().Find(archive));
    // The same kind of drag as before with Ctrl held; the modifier alone turns the move into a
    // copy.
    EXPECT_EQ(DragOnto(window, "/*/Test", true, true).second, Qt::CopyAction);
    window->DragComplete();
    EXPECT_TRUE(Folder("/*/Test")->Items()->Exists("dbhost01:ARCHIVE"));
    EXPECT_TRUE(Folder("/*/Production")->Items()->Exists("dbhost01:ARCHIVE"));

    // Once more onto the same folder: refused with its message.
    ScriptedDialogs dialogs;
    // The row is still listed because the previous drag copied it, so it can be dragged onto Test
    // a second time.
    window->DatabaseListDragStart(window->DatabaseList()->ListItems().Find(archive));
    DragOnto(window, "/*/Test", true, true);
    window->DragComplete();
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].prompt,
              "This folder already contains the instance 'dbhost01:ARCHIVE'.");
    EXPECT_EQ(dialogs.Calls()[0].title, "Error");

    // From "All" it copies even without Ctrl.
    Show(window, "ALL");
    window->DatabaseListDragStart(window->DatabaseList()->ListItems().Find("DBtestbox:QA"));
    // Control is false here, so the copy follows from where the drag began and not from a key.
    EXPECT_EQ(DragOnto(window, "/*/Production", false, true).second, Qt::CopyAction);
    window->DragComplete();
    // "ALL" is still on display and has to keep the row, while the folder gains the entry.
    EXPECT_TRUE(window->DatabaseList()->ListItems().Find("DBtestbox:QA"));
    EXPECT_TRUE(Folder("/*/Production")->Items()->Exists("testbox:QA"));
}

// Covers the refused targets, a move, a copy and a name clash. The folder on display lies inside
// the moved one, so the window also has to find something else to show.
TEST_F(TreeWindowTest, FolderDraggedOntoAnotherMovesOrCopies)
{
    frmZEM *window = Open({}, [](zemsettings::Configuration &configuration) {
        auto root = configuration.Tree()->Node();
        root->Nodes()->Add("AB");
        auto a = root->Nodes()->Add("A");
        a->Nodes()->Add("B")->Items()->Add("dbhost01:HR");
    });
    ASSERT_TRUE(window);
    Show(window, "/*/A/B");

    // Onto itself, its parent or its own subfolder: nothing.
    window->TreeDragStart(Node(window, "/*/A"));
    // The first three would put the folder where it already is or inside itself; "SER" is not a
    // folder at all.
    for (const char *target : {"/*/A", "/*", "/*/A/B", "SER"}) {
        SCOPED_TRACE(target);
        EXPECT_FALSE(DragOnto(window, target, false, true).first);
    }
    EXPECT_TRUE(Folder("/*/A"));

    const auto moved = DragOnto(window, "/*/AB", false, true);
    window->DragComplete();
    EXPECT_EQ(moved.second, Qt::MoveAction);
    EXPECT_FALSE(Folder("/*/A"));
    EXPECT_FALSE(Node(window, "/*/A"));
    ASSERT_TRUE(Folder("/*/AB/A/B"));
    EXPECT_TRUE(Folder("/*/AB/A/B")->Items()->Exists("dbhost01:HR"));
    EXPECT_TRUE(Node(window, "/*/AB/A/B"));
    // The folder shown lay below the moved one: its former parent is shown now.
    EXPECT_EQ(window->Context().NodeKey(), "/*");
    // findData gives -1 for an unknown key, so zero or more means that the combo has a row for the
    // new path.
    EXPECT_GE(window->FolderCombo()->findData("/*/AB/A/B"), 0);

    // With Ctrl a copy, with the same contents.
    window->TreeDragStart(Node(window, "/*/AB/A"));
    EXPECT_EQ(DragOnto(window, "/*/Test", true, true).second, Qt::CopyAction);
    window->DragComplete();
    EXPECT_TRUE(Folder("/*/AB/A/B"));
    ASSERT_TRUE(Folder("/*/Test/A/B"));
    EXPECT_TRUE(Folder("/*/Test/A/B")->Items()->Exists("dbhost01:HR"));

    // A folder of that name is there already.
    ScriptedDialogs dialogs;
    window->TreeDragStart(Node(window, "/*/AB/A"));
    // No Ctrl, so this is a move. Test already holds an "A" from the copy above, which is what
    // brings up the message.
    DragOnto(window, "/*/Test", false, true);
    window->DragComplete();
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    // The two blanks before the quoted name belong to the expected text.
    EXPECT_EQ(dialogs.Calls()[0].prompt, "This folder already contains a folder with the name  'A'.");
    // A refused move must leave the folder at its source.
    EXPECT_TRUE(Folder("/*/AB/A"));
}

// Goes through the label editor with real key events, so the refusals are seen as a user meets
// them: a message first, then the editor open again.
TEST_F(TreeWindowTest, NewFoldersAreNamedInTurnAndRenamedInPlace)
{
    frmZEM *window = Open();
    ASSERT_TRUE(window);
    Show(window, "/*");
    QStringList names;
    for (int i = 0; i < 3; ++i) {
        // The folder just made may be the one on display; going back to the root makes each new
        // folder a sibling of the last, which is what forces the numbering.
        Show(window, "/*");
        window->FolderNew();
        // The editor need not be open when FolderNew returns, so the test waits for it.
        ASSERT_TRUE(WaitFor([&] { return OpenEditor(window) != nullptr; }));
        QLineEdit *editor = OpenEditor(window);
        names << editor->text();
        // Escape ends the edit, not the folder: it stays under the proposed name, as the lookup of
        // "New Folder (3)" below confirms.
        QTest::keyClick(editor, Qt::Key_Escape);
        QCoreApplication::processEvents();
    }
    // The first folder gets no number and counting starts at 2.
    EXPECT_EQ(names, (QStringList{"New Folder", "New Folder (2)", "New Folder (3)"}));
    EXPECT_TRUE(Folder("/*/New Folder (3)"));

    // Renaming to a sibling's name is refused and the edit opens again.
    Show(window, "/*/New Folder");
    ScriptedDialogs dialogs;
    window->FolderRename();
    QLineEdit *editor = OpenEditor(window);
    ASSERT_TRUE(editor);
    // The item still reads "New Folder", so from here on OpenEditor passes this editor over, and
    // the wait below ends with one that shows the old name again.
    editor->setText("Test");
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(WaitFor([&] { return OpenEditor(window) != nullptr; }));
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].prompt, "Folder 'Test' already exists!");
    editor = OpenEditor(window);
    ASSERT_TRUE(editor);
    // Three blanks count as no name at all and get their own message.
    editor->setText("   ");
    QTest::keyClick(editor, Qt::Key_Return);
    // The recorder keeps the earlier message, so the second refusal shows as a count of two.
    ASSERT_TRUE(WaitFor([&] { return dialogs.Calls().size() == 2; }));
    EXPECT_EQ(dialogs.Calls()[1].prompt, "You must type a folder name!");
    ASSERT_TRUE(WaitFor([&] { return OpenEditor(window) != nullptr; }));
    editor = OpenEditor(window);
    ASSERT_TRUE(editor);
    editor->setText("Staging");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Folder("/*/Staging"));
    // Settings, tree and combo each have to know the new name, and the settings must have dropped
    // the old one.
    EXPECT_FALSE(Folder("/*/New Folder"));
    ASSERT_TRUE(Node(window, "/*/Staging"));
    EXPECT_EQ(Node(window, "/*/Staging")->text(0), "Staging");
    EXPECT_GE(window->FolderCombo()->findData("/*/Staging"), 0);
}

TEST_F(TreeWindowTest, RenamingAFolderRewritesTheKeysBelowIt)
{
    frmZEM *window = Open({}, [](zemsettings::Configuration &configuration) {
        auto a = configuration.Tree()->Node()->Nodes()->Add("A");
        a->Nodes()->Add("B")->Nodes()->Add("D");
    });
    ASSERT_TRUE(window);
    Show(window, "/*/A");
    QString text = "C";
    bool cancel = false;
    // Called as at the end of a label edit, without an editor. Both arguments are references, and
    // cancel tells the caller whether the new name was refused.
    window->FolderAfterLabelEdit(text, cancel);
    EXPECT_FALSE(cancel);
    EXPECT_TRUE(Node(window, "/*/C/B/D"));
    EXPECT_FALSE(Node(window, "/*/A/B"));
    EXPECT_TRUE(Folder("/*/C/B/D"));
    for (const char *key : {"/*/C", "/*/C/B", "/*/C/B/D"}) {
        SCOPED_TRACE(key);
        EXPECT_GE(window->FolderCombo()->findData(key), 0);
    }
}

// Opens the properties by command number and reads the dialog from inside its own event loop.
TEST_F(TreeWindowTest, PropertiesOfAFolderNodeOpenTheFolderDialog)
{
    frmZEM *window = Open();
    ASSERT_TRUE(window);
    Show(window, "/*/Production");
    window->FocusSetType(1);
    QString title;
    QString name;
    // Command does not return while the modal dialog is open, so the reading is queued first and
    // runs once the dialog's loop handles events.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<frmFolderProperties *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        title = dialog->windowTitle();
        name = dialog->txtGName->text();
        // Closing the dialog lets Command return; title and name were copied before that, as the
        // dialog may not outlive the call.
        dialog->reject();
    });
    window->Command(11);
    EXPECT_EQ(title, "Folder Properties");
    EXPECT_EQ(name, "Production");
}

// Goes through the question twice, first with No and then with Yes, so the folder must survive the
// first round.
TEST_F(TreeWindowTest, DeletingAFolderAsksFirstAndKeepsItsInstancesRegistered)
{
    frmZEM *window = Open();
    ASSERT_TRUE(window);
    Show(window, "/*/Production");
    ScriptedDialogs dialogs;
    // The answer has to be in place before FolderDelete asks, as the call does not come back until
    // the question is answered.
    dialogs.Answer(platform::win::vbNo);
    window->FolderDelete();
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].prompt,
              "Are you sure you want to remove the folder 'Production' and all its contents?");
    EXPECT_EQ(dialogs.Calls()[0].title, "Confirm Folder Delete");
    EXPECT_TRUE(Folder("/*/Production"));

    dialogs.Answer(platform::win::vbYes);
    window->FolderDelete();
    EXPECT_FALSE(Folder("/*/Production"));
    EXPECT_FALSE(Node(window, "/*/Production"));
    // The deleted folder was on display, so its parent takes over.
    EXPECT_EQ(window->Context().NodeKey(), "/*");
    // A folder only groups instances: the entry itself stays registered after its folder has gone.
    EXPECT_TRUE(m_application->Configuration()->GetDatabase("dbhost01:HR"));
    EXPECT_LT(window->FolderCombo()->findData("/*/Production"), 0);
}

TEST_F(TreeWindowTest, AutomaticSyncRunsOncePerBuildAndKeepsLogons)
{
    const QString sim = Sim().Address();
    frmZEM *window = Open({{sim + ":PRODDB", "Production", "7.5.00.01", 0, true},
                           {sim + ":GONE", "Production", "7.5.00.01", 0, true}},
                          [&sim](zemsettings::Configuration &configuration) {
                              // Switched on in the file, so the sync is already due when the
                              // server's node is first shown.
                              configuration.Servers()->ItemByName(sim)->SetAutoSync(true);
                          });
    ASSERT_TRUE(window);
    auto server = m_application->Servers()->ItemByName(sim);
    ASSERT_TRUE(server);
    // Showing the server's node is what runs the sync; the checks below read its outcome.
    Show(window, "SRV" + sim.toUpper());
    EXPECT_EQ(ItemKeys(window->DatabaseList()), QStringList{"DB" + sim + ":PRODDB"});
    auto kept = server->Databases()->ItemByName(sim + ":PRODDB");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->Version(), "7.6.00.12");
    EXPECT_EQ(kept->Username(), "dbm");
    EXPECT_FALSE(kept->Password().isEmpty());
    EXPECT_FALSE(server->Databases()->ItemByName(sim + ":LEGACY")); // 7.0

    // Shown again in the same build: no second run.
    server->Databases()->Add(sim, "GONE", "", "");
    // Leaves the server's node for a moment, so the next line really shows it anew.
    Show(window, "ALL");
    Show(window, "SRV" + sim.toUpper());
    EXPECT_TRUE(server->Databases()->ItemByName(sim + ":GONE"));
}

// Three rules for filling the lists: unknown names leave the folder, a connected instance is
// picked without a click, and the node kind decides which of the two lists is visible.
TEST_F(TreeWindowTest, FillingAFolderDropsUnknownNamesAndPicksTheConnectedInstance)
{
    const QString sim = Sim().Address();
    frmZEM *window = Open({}, [](zemsettings::Configuration &configuration) {
        auto items = configuration.Tree()->GetNodeByPath("/*/Production")->Items();
        // Neither name is registered. They stand next to each other on purpose: code that removed
        // by position while walking forward would skip the second one.
        items->Add("gone:ONE");
        items->Add("gone:TWO");
    });
    ASSERT_TRUE(window);
    Show(window, "/*/Production");
    EXPECT_FALSE(Folder("/*/Production")->Items()->Exists("gone:ONE"));
    EXPECT_FALSE(Folder("/*/Production")->Items()->Exists("gone:TWO"));
    EXPECT_EQ(window->DatabaseList()->ListItems().Count(), 3);
    // isHidden tells the widget's own setting, so it can be asked whether or not the window is on
    // the screen.
    EXPECT_TRUE(window->ServerList()->isHidden());

    auto entry = m_application->Configuration()->GetDatabase(sim + ":PRODDB");
    window->DatabaseLogon(entry.get());
    // A logon leaves its open session in Object(); an entry that is not connected has none.
    ASSERT_TRUE(entry->Object());
    // Leaving the folder and coming back fills it again, this time with one connected instance for
    // the window to pick.
    Show(window, "ALL");
    Show(window, "/*/Production");
    auto *selected = window->DatabaseList()->SelectedItem();
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected->Key(), "DB" + sim + ":PRODDB");
    ASSERT_TRUE(window->Context().XmlDB());
    EXPECT_EQ(window->Context().XmlDB()->Name(), sim + ":PRODDB");

    // "Servers" shows the server list only, one row per server.
    Show(window, "SER");
    EXPECT_TRUE(window->DatabaseList()->isHidden());
    EXPECT_FALSE(window->ServerList()->isHidden());
    EXPECT_EQ(window->ServerList()->ListItems().Count(), m_application->Servers()->Count());
    EXPECT_TRUE(window->ServerList()->ListItems().Find("SRVDBHOST01"));
}

// Saves the state and then rebuilds the tree in the same window; the rebuild reads the selected
// node from the settings, as a start does.
TEST_F(TreeWindowTest, SelectionAndExpandedFoldersComeBackAtTheNextStart)
{
    frmZEM *window = Open({}, [](zemsettings::Configuration &configuration) {
        auto test = configuration.Tree()->GetNodeByPath("/*/Test");
        test->Nodes()->Add("Inner");
        test->SetExpanded(true);
        configuration.Tree()->GetNodeByPath("/*/Production")->SetExpanded(true); // no children
    });
    ASSERT_TRUE(window);
    Show(window, "/*/Test");
    // Writes the selected node and the expanded folders into the settings in memory, which the
    // checks below read.
    window->TreeSaveState();
    auto settings = m_application->Configuration()->Settings();
    EXPECT_EQ(settings->SelectedNodeName(), "/*/Test");
    EXPECT_TRUE(Folder("/*/Test")->Expanded());
    // The file marked Production as expanded, yet it has no subfolders, so saving clears the mark.
    EXPECT_FALSE(Folder("/*/Production")->Expanded());

    settings->SetSelectedNodeName("/*/Nowhere");
    window->TreeBuild();
    EXPECT_EQ(window->Context().NodeKey(), "/*");
    settings->SetSelectedNodeName("ALL");
    window->TreeBuild();
    EXPECT_EQ(window->Context().NodeKey(), "ALL");
}

// Starts from a command line instead of a landscape file, so it bypasses Open and sets up the
// application step by step.
TEST_F(TreeWindowTest, AStartThatConnectsOneInstanceShowsItSelectedUnderAll)
{
    // As the launcher starts the program: the operator on the command line, the password on
    // standard input.
    m_application = std::make_unique<Application>();
    InstallMainWindow();
    // The window factory, the global application, the password reader and the command line all
    // have to be in place before ShowForm, which starts the program with them.
    SetTheApplication(m_application.get());
    m_application->SetStandardInputReader(
        [] { return std::optional<QString>(QStringLiteral("dbm")); });
    // The database name is given in lower case and is expected back as PRODDB.
    m_application->SetCommandLine(
        QStringLiteral("-n %1 -d proddb -u dbm -nologo").arg(Sim().Address()));
    m_application->ShowForm();
    frmZEM *window = testing::MainWindow();
    ASSERT_TRUE(window);
    const QString name = Sim().Address() + QStringLiteral(":PRODDB");
    EXPECT_EQ(window->Context().NodeKey(), QStringLiteral("ALL"));
    const QList<platform::controls::ListItem *> selected = window->DatabaseList()->selectedItems();
    ASSERT_EQ(selected.size(), 1);
    // Compares item pointers: the selected row has to be the very one stored under the instance's
    // key.
    EXPECT_EQ(selected.front(), window->DatabaseList()->ListItems().Find(u"DB" + name));
    ASSERT_TRUE(window->Context().XmlDB());
    EXPECT_EQ(window->Context().XmlDB()->Name(), name);
    EXPECT_TRUE(window->Context().LibDB());
}

// Runs the announcement tests on a session bus of their own, one daemon for the whole suite, so
// they neither need nor disturb the bus of the desktop session.
class AnnouncementTest : public TreeWindowTest
{
protected:
    // gtest runs this once before the suite's first test. When the daemon does not start, the
    // address stays empty and the tests fail on their first assertion.
    static void SetUpTestSuite()
    {
        s_daemon = new QProcess;
        // Staying in the foreground keeps the daemon a child that can be stopped later; descriptor
        // 1 makes it print its address where readLine can fetch it.
        s_daemon->start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
        if (!s_daemon->waitForStarted(10000))
            return;
        QDeadlineTimer deadline(10000);
        // Waits for a complete line, as a first chunk of output may hold just part of the address.
        // No event loop runs here, so the process has to be polled.
        while (!s_daemon->canReadLine() && !deadline.hasExpired())
            s_daemon->waitForReadyRead(100);
        s_address = QString::fromUtf8(s_daemon->readLine()).trimmed();
        // The window's receiver takes the session bus from the environment.
        qputenv("DBUS_SESSION_BUS_ADDRESS", s_address.toUtf8());
    }
    static void TearDownTestSuite()
    {
        // A polite end first, and a kill if the daemon is still there after five seconds; the
        // process object is deleted after that.
        s_daemon->terminate();
        if (!s_daemon->waitForFinished(5000))
            s_daemon->kill();
        delete s_daemon;
        s_daemon = nullptr;
    }

    // Static because the suite's set-up and tear-down are static and the tests share the one
    // daemon.
    static QProcess *s_daemon;
    static QString s_address;
};
QProcess *AnnouncementTest::s_daemon = nullptr;
QString AnnouncementTest::s_address;

// Follows one instance through announcement, refresh and password change, with a plain
// registration in between that must not disturb what is on display.
TEST_F(AnnouncementTest, InstalledInstanceIsAddedSelectedConnectedAndRefreshed)
{
    ASSERT_FALSE(s_address.isEmpty()) << "dbus-daemon did not start";
    // The simulated server's PRODDB is left out of the file, so the announcement has to register
    // it.
    frmZEM *window = Open({{"dbhost01:HR", "Production", "7.5.00.18"}},
                          [](zemsettings::Configuration &configuration) {
                              configuration.Settings()->Authorizations()->SetSaveUserPwd(false);
                          });
    ASSERT_TRUE(window);
    ASSERT_TRUE(window->Announcements());
    ASSERT_TRUE(window->Announcements()->Listening());
    const QString name = Sim().Address() + ":PRODDB";

    // A named connection of its own makes the sender a separate peer on the bus, as another
    // program would be.
    platform::ipc::DBusInstanceNotifier notifier(
        QDBusConnection::connectToBus(s_address, QStringLiteral("sender")));
    notifier.AnnounceInstalled(name, "dbm", "dbm");
    // The open session comes last in the chain of adding, selecting and connecting, so its
    // presence means that the earlier steps are done.
    ASSERT_TRUE(WaitFor([&] { return window->Context().LibDB() != nullptr; }));
    auto entry = m_application->Configuration()->GetDatabase(name);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->Username(), "dbm");
    // Stored logons are off in this file: the password is not kept.
    EXPECT_TRUE(entry->Password().isEmpty());
    EXPECT_EQ(window->Context().NodeKey(), "SRV" + Sim().Address().toUpper());
    EXPECT_EQ(window->Context().XmlDB()->Name(), name);
    auto *item = window->DatabaseList()->ListItems().Find("DB" + name);
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->Selected());
    EXPECT_EQ(item->SubItems(modDBColumns::GetSubItemIndex(modDBColumns::colState)), "Online");

    // A refresh of the instance redraws it.
    item->SetSubItems(modDBColumns::GetSubItemIndex(modDBColumns::colState), "stale");
    notifier.AnnounceRefreshed(name);
    ASSERT_TRUE(WaitFor([&] {
        return item->SubItems(modDBColumns::GetSubItemIndex(modDBColumns::colState)) == "Online";
    }));

    // A registration from another program only registers.
    notifier.AnnounceRegister("newhost:7210:NEWDB", "dbm", "secret");
    ASSERT_TRUE(WaitFor([&] {
        return m_application->Configuration()->GetDatabase("newhost:7210:NEWDB") != nullptr;
    }));
    EXPECT_TRUE(m_application->Servers()->ItemByName("newhost:7210"));
    EXPECT_GE(window->FolderCombo()->findData("SRVNEWHOST:7210"), 0);
    // The instance connected before stays the selected one, as a registration neither selects nor
    // connects.
    EXPECT_EQ(window->Context().XmlDB()->Name(), name);

    // A new password of another operator changes nothing; of the registered one with stored
    // logons off only the open session's.
    window->DBPwdChanged(name, "other", "x");
    EXPECT_EQ(entry->Object()->Password(), "dbm");
    // The registered operator is "dbm", so "DBM" counts as the same one: names are compared
    // without regard to case.
    window->DBPwdChanged(name, "DBM", "fresh");
    EXPECT_EQ(entry->Object()->Password(), "fresh");
    // The open session took the new password, yet nothing was stored, as saving logons is off.
    EXPECT_TRUE(entry->Password().isEmpty());
}

// The installer announces the operator without a password: the instance connects as any other,
// with the stored logons first and the connect dialog after them, and never reports a refused
// empty password.
TEST_F(AnnouncementTest, InstalledInstanceWithoutPasswordTakesTheConnectRoad)
{
    ASSERT_FALSE(s_address.isEmpty()) << "dbus-daemon did not start";
    frmZEM *window = Open({{"dbhost01:HR", "Production", "7.5.00.18"}},
                          [](zemsettings::Configuration &configuration) {
                              auto logons = configuration.Settings()->Authorizations();
                              // The opposite setting to the previous test: one working logon is
                              // stored, so the connection can succeed without asking.
                              logons->SetSaveUserPwd(true);
                              logons->Add("dbm", platform::codec::PasswordCodec().Encode("dbm"),
                                          true);
                          });
    ASSERT_TRUE(window);
    ScriptedDialogs dialogs;
    platform::ipc::DBusInstanceNotifier notifier(
        QDBusConnection::connectToBus(s_address, QStringLiteral("installer")));
    const QString name = Sim().Address() + ":PRODDB";
    notifier.AnnounceInstalled(name, "dbm", QString());
    ASSERT_TRUE(WaitFor([&] { return window->Context().LibDB() != nullptr; }));
    // Connecting through the stored logon has to be silent, without a message about the missing
    // password.
    EXPECT_TRUE(dialogs.Calls().empty());
    EXPECT_EQ(window->Context().XmlDB()->Name(), name);
    EXPECT_EQ(window->Context().LibDB()->Password(), "dbm");

    // No stored logon that works: the connect dialog asks, with the announced operator.
    m_application->Configuration()->Settings()->Authorizations()->Item(1)->SetEnabled(false);
    // Not registered yet, so the second announcement goes through the whole procedure again.
    const QString other = Sim().Address() + ":LEGACY";
    QString askedUser;
    bool asked = false;
    // Has to be armed before the announcement, because the connect dialog blocks in its own loop
    // and nothing after it would run in time.
    testing::WhenModal<frmConnect>([&](frmConnect *dialog) {
        asked = true;
        askedUser = dialog->txtUser->text();
        dialog->txtPassword->setText("dbm");
        dialog->cmdOK->click();
    });
    notifier.AnnounceInstalled(other, "dbm", QString());
    // The session in the window's context is already set from the first instance, so the wait
    // looks at this entry's own session instead.
    ASSERT_TRUE(WaitFor([&] {
        auto *entry = m_application->Configuration()->GetDatabase(other).get();
        return entry && entry->Object() != nullptr;
    }));
    EXPECT_TRUE(asked);
    EXPECT_EQ(askedUser, "dbm");
    // The connect dialog is a form and is not counted here; the recorder would hold message boxes,
    // such as one about a refused logon.
    EXPECT_TRUE(dialogs.Calls().empty());
}

// What a popup showed: where its top left corner was and its entries, read while it was open.
struct SeenPopup
{
    // Tells "no popup came" from "a popup came with nothing visible in it", as both leave entries
    // empty.
    bool opened = false;
    QPoint topLeft;
    QStringList entries;
};

// Runs act, which should open a popup menu, and closes the popup once it is seen.
SeenPopup PopupOf(const std::function<void()> &act)
{
    SeenPopup seen;
    QTimer poll;
    poll.setInterval(10);
    // Opening a menu can block act in the menu's own event loop, but timers still fire there. Each
    // tick looks for an open menu, reads it and closes it, which lets act return.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        seen.opened = true;
        seen.topLeft = menu->geometry().topLeft();
        // Separators and invisible actions are left out, so the list is what a user could read.
        for (QAction *action : menu->actions())
            if (!action->isSeparator() && action->isVisible())
                seen.entries << action->text();
        menu->close();
    });
    poll.start();
    // A way out for a popup the poll does not recognise because it is no QMenu: it would otherwise
    // hold act indefinitely. With poll as its context, the shot lapses when this function returns.
    QTimer::singleShot(3000, &poll, [&] {
        if (QWidget *open = QApplication::activePopupWidget())
            open->close();
    });
    act();
    QCoreApplication::processEvents();
    return seen;
}

// Mouse and keys on the lists of the main window as a user gives them: which popup opens and
// where, the order a header click sorts in, the node a double click on a server opens.
TEST_F(TreeWindowTest, ListsAnswerMouseAndKeysWhereTheUserGivesThem)
{
    // Mouse positions and popup distances need a window that is really laid out and active, hence
    // the sized variant.
    frmZEM *window = OpenActive();
    ASSERT_TRUE(window);
    Show(window, "/*/Production");
    platform::controls::ListView *list = window->DatabaseList();
    ASSERT_GE(list->ListItems().Count(), 2);
    platform::controls::ListItem &first = list->ListItems().Item(1);
    // On the row's name, where a menu opened at the click has room on the screen.
    const QRect firstRow = list->visualItemRect(&first);
    // Three row heights in from the left edge, at mid-height: with a row 20 pixels high starting
    // at 0 that is x = 60.
    const QPoint onRow(firstRow.left() + 3 * firstRow.height(), firstRow.center().y());
    // Four pixels above the lower edge, which is blank as long as the rows do not fill the list.
    const QPoint blank(onRow.x(), list->viewport()->height() - 4);

    enum Input { RightClick, MenuKey };
    const struct
    {
        const char *name;
        Input input;
        QPoint at;
        bool onItem;
    } cases[] = {
        {"right-click on a row", RightClick, onRow, true},
        {"right-click on blank space", RightClick, blank, false},
        {"Menu key on the selected row", MenuKey, onRow, true},
    };
    QStringList itemEntries, blankEntries;
    for (const auto &entry : cases) {
        SCOPED_TRACE(entry.name);
        if (entry.input == MenuKey) {
            // The Menu key has no position of its own and acts on the selected row, so the row is
            // clicked first.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, entry.at);
            ASSERT_EQ(window->Context().Item(), &first);
        }
        const SeenPopup seen = PopupOf([&] {
            if (entry.input == RightClick)
                QTest::mouseClick(list->viewport(), Qt::RightButton, {}, entry.at);
            else
                QTest::keyClick(list, Qt::Key_Menu);
        });
        // Fatal, because the position and entries read below mean nothing without a popup.
        ASSERT_TRUE(seen.opened);
        // At the row (or the click), not at the far corner of the screen.
        const QRect row = list->visualItemRect(&first);
        // A click is its own anchor. For the key it is a point half a row height into the row, so
        // a row 20 pixels high starting at 0 gives x = 10.
        const QPoint expected = list->viewport()->mapToGlobal(
            entry.input == RightClick ? entry.at
                                      : QPoint(row.left() + row.height() / 2, row.center().y()));
        // Allows two row heights of horizontal and vertical distance together: enough for a menu's
        // usual offset, far too little for a menu at the wrong end of the screen.
        EXPECT_LE((seen.topLeft - expected).manhattanLength(), list->visualItemRect(&first).height() * 2)
            << seen.topLeft.x() << "," << seen.topLeft.y() << " for " << expected.x() << ","
            << expected.y();
        (entry.onItem ? itemEntries : blankEntries) = seen.entries;
    }
    EXPECT_NE(itemEntries, blankEntries); // the item menu on a row, the other one beside

    // A click on the Name header sorts by it, a second one the other way round.
    QHeaderView *header = list->header();
    // Reads the rows from top to bottom as shown, so a sort becomes visible.
    const auto names = [list] {
        QStringList shown;
        for (int row = 0; row < list->topLevelItemCount(); ++row)
            shown << list->topLevelItem(row)->text(0);
        return shown;
    };
    const QPoint nameHeader(header->sectionViewportPosition(0) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, nameHeader);
    const QStringList once = names();
    QStringList sorted = once;
    // Compares without regard to case, the order expected of the header's sort.
    std::sort(sorted.begin(), sorted.end(),
              [](const QString &a, const QString &b) { return a.toCaseFolded() < b.toCaseFolded(); });
    QStringList reversed = sorted;
    std::reverse(reversed.begin(), reversed.end());
    // The list may have been sorted before the first click, so either direction is accepted here;
    // the second click then has to give the opposite one.
    EXPECT_TRUE(once == sorted || once == reversed) << once.join(u' ').toStdString();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, nameHeader);
    EXPECT_EQ(names(), once == sorted ? reversed : sorted);

    // A double click on a server in the server list opens the server's node.
    Show(window, "SER");
    platform::controls::ListView *servers = window->ServerList();
    auto *server = servers->ListItems().Find("SRVDBHOST01");
    ASSERT_TRUE(server);
    // ItemRect is in coordinates of ItemArea, which is a separate widget in the icon styles, so
    // the double click goes to that area and not to the viewport.
    const QPoint onServer = servers->ItemRect(server).center();
    QTest::mouseDClick(servers->ItemArea(), Qt::LeftButton, {}, onServer);
    EXPECT_EQ(window->Context().NodeKey(), "SRVDBHOST01");
    // Tree and context both have to arrive at the server's node, not just one of them.
    EXPECT_EQ(NodeKeyOf(window->Tree()->currentItem()), "SRVDBHOST01");
}

// Opens a menu of the window's menu bar with the mouse and returns it open.
QMenu *OpenFromMenuBar(QWidget *window, const QString &menuText)
{
    auto *bar = window->findChild<QMenuBar *>();
    if (!bar)
        return nullptr;
    // Captions are compared with their mnemonic sign, so callers pass "&View" and not "View".
    for (QAction *top : bar->actions())
        if (top->text() == menuText) {
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(top).center());
            QMenu *menu = nullptr;
            // The result of the wait is not needed: after a timeout menu is still null, and
            // callers test for that. An opened menu stays open until the caller closes it or
            // clicks an entry.
            WaitFor([&] {
                menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
                return menu != nullptr;
            });
            return menu;
        }
    return nullptr;
}

// Clicks an entry of a menu of the menu bar.
void ChooseFromMenuBar(QWidget *window, const QString &menuText, const QString &entryText)
{
    QMenu *menu = OpenFromMenuBar(window, menuText);
    // Ends this helper only; the calling test carries on and fails in its own checks.
    ASSERT_TRUE(menu) << menuText.toStdString();
    for (QAction *action : menu->actions())
        if (action->text() == entryText) {
            // Clicking the entry also closes the menu, so this path needs no close of its own.
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
            QCoreApplication::processEvents();
            return;
        }
    // Closed before the failure is reported, since an open popup would swallow the mouse input of
    // the steps that follow.
    menu->close();
    FAIL() << entryText.toStdString();
}

// The list styles that the open View menu shows checked.
QStringList CheckedStyles(QWidget *window)
{
    QStringList checked;
    QMenu *menu = OpenFromMenuBar(window, "&View");
    // A text no caption matches, so a menu that did not open shows in the failure message and
    // cannot pass for "nothing checked".
    if (!menu)
        return {"no menu"};
    // "&Tree" and "&Menu" carry a check mark too but are not list styles.
    for (QAction *action : menu->actions())
        if (action->isChecked() && action->text() != "&Tree" && action->text() != "&Menu")
            checked << action->text();
    // Closed without choosing anything, so asking for the style does not change it.
    menu->close();
    QCoreApplication::processEvents();
    return checked;
}

// The View menu's list styles lay the instances out as their captions say, the style in use
// checked in the menu; right-click and the Menu key still open the item menu at the item.
TEST_F(TreeWindowTest, ListStylesFromTheViewMenuShowWhatTheirCaptionsSay)
{
    frmZEM *window = OpenActive();
    ASSERT_TRUE(window);
    Show(window, "/*/Production");
    platform::controls::ListView *list = window->DatabaseList();
    ASSERT_GE(list->ListItems().Count(), 2);
    EXPECT_EQ(CheckedStyles(window), QStringList{"&Details"});

    // The last field says how items 1 and 2 must lie: the icon styles put them next to each other,
    // the list style one below the other.
    const struct
    {
        const char *caption;
        int view;
        bool sideBySide;
    } cases[] = {
        {"Large &Icons", platform::controls::lvwIcon, true},
        {"&Small Icons", platform::controls::lvwSmallIcon, true},
        {"&List", platform::controls::lvwList, false},
    };
    for (const auto &entry : cases) {
        SCOPED_TRACE(entry.caption);
        ChooseFromMenuBar(window, "&View", entry.caption);
        EXPECT_TRUE(WaitFor([&] { return list->View() == entry.view; }));
        EXPECT_EQ(CheckedStyles(window), QStringList{entry.caption});
        // Fetched again for each style, because in the details style the same call returns the
        // viewport.
        QWidget *area = list->ItemArea();
        ASSERT_NE(area, list->viewport());
        ASSERT_TRUE(area->isVisible());
        EXPECT_EQ(area->mapTo(list, QPoint()).y(), list->contentsRect().top()); // no column titles
        const QRect first = list->ItemRect(&list->ListItems().Item(1));
        const QRect second = list->ItemRect(&list->ListItems().Item(2));
        // Either strictly to the right with equal tops, or strictly below with equal left edges,
        // so overlapping items fail in both cases.
        if (entry.sideBySide)
            EXPECT_TRUE(second.left() > first.right() && second.top() == first.top());
        else
            EXPECT_TRUE(second.left() == first.left() && second.top() > first.bottom());

        // A click on the second item takes the focus into the list; a right-click opens the
        // item menu there.
        QApplication::setActiveWindow(window);
        // Takes the focus out of the list first; otherwise the type 3 checked below could be left
        // over from the previous style and not come from this click.
        window->Tree()->setFocus();
        window->FocusSetType(2);
        QTest::mouseClick(area, Qt::LeftButton, {}, second.center());
        EXPECT_EQ(window->Context().FocusType(), 3);
        const SeenPopup seen = PopupOf(
            [&] { QTest::mouseClick(area, Qt::RightButton, {}, second.center()); });
        ASSERT_TRUE(seen.opened);
        // Eight pixels of distance are allowed, much tighter than in the details test, as the menu
        // should open right at the click.
        EXPECT_LE((seen.topLeft - area->mapToGlobal(second.center())).manhattanLength(), 8);
        EXPECT_TRUE(seen.entries.contains("C&onnect")) << seen.entries.join(u' ').toStdString();
    }

    ChooseFromMenuBar(window, "&View", "&Details");
    EXPECT_TRUE(WaitFor([&] { return list->View() == platform::controls::lvwReport; }));
    // Back in the details style the rows are drawn in the viewport itself and the column titles
    // are there again.
    EXPECT_EQ(list->ItemArea(), list->viewport());
    EXPECT_TRUE(list->header()->isVisible());
    EXPECT_EQ(CheckedStyles(window), QStringList{"&Details"});

    // The server list, in large icons by default, shows each server's whole name.
    Show(window, "SER");
    platform::controls::ListView *servers = window->ServerList();
    EXPECT_EQ(servers->View(), platform::controls::lvwIcon);
    EXPECT_EQ(CheckedStyles(window), QStringList{"Large &Icons"});
    const QFontMetrics metrics(servers->font());
    ASSERT_GE(servers->ListItems().Count(), 2);
    for (int i = 1; i <= servers->ListItems().Count(); ++i) {
        platform::controls::ListItem &server = servers->ListItems().Item(i);
        // Strictly wider than the name in the list's own font, so that the name is not cut off.
        EXPECT_GT(servers->ItemRect(&server).width(), metrics.horizontalAdvance(server.Text()))
            << server.Text().toStdString();
    }
}

// A click on the hit-rate header sorts by the figure: "9 %", "97 %", "100 %" ascending.
TEST_F(TreeWindowTest, HitRateHeaderSortsByTheFigure)
{
    frmZEM *window = OpenActive();
    ASSERT_TRUE(window);
    Show(window, "/*/Production");
    platform::controls::ListView *list = window->DatabaseList();
    ASSERT_GE(list->ListItems().Count(), 3);
    // Chosen so that text and figure disagree: by text the order is "100 %", "9 %", "97 %", by
    // figure 9, 97, 100.
    const QStringList rates{"97 %", "100 %", "9 %"};
    // The first three rows get the rates and further rows an empty cell: row 1 takes "97 %", row 4
    // nothing.
    for (int i = 1; i <= list->ListItems().Count(); ++i)
        modDBColumns::SetSubItem(&list->ListItems().Item(i), modDBColumns::colHitRate,
                                 i <= rates.size() ? rates.at(i - 1) : QString());
    const int column = modDBColumns::GetSubItemIndex(modDBColumns::colHitRate);
    // Column 0 holds the name, so a sub-item needs an index above it.
    ASSERT_GT(column, 0);
    QHeaderView *header = list->header();
    list->scrollToItem(&list->ListItems().Item(1), QAbstractItemView::EnsureVisible);
    // The column must be shown before its header can be clicked.
    header->setSectionHidden(column, false);
    // Scrolls the column into view first. The click position below is relative to the visible part
    // of the header, so working it out earlier would give a stale point.
    list->horizontalScrollBar()->setValue(header->sectionPosition(column));
    const QPoint at(header->sectionViewportPosition(column) + 5, header->height() / 2);
    // Skips empty cells, so rows beyond the three rates do not matter wherever the sort puts them.
    const auto shownRates = [list, column] {
        QStringList shown;
        for (int row = 0; row < list->topLevelItemCount(); ++row)
            if (!list->topLevelItem(row)->text(column).isEmpty())
                shown << list->topLevelItem(row)->text(column);
        return shown;
    };
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    QStringList first = shownRates();
    if (first.front() == "100 %") // the column was sorted already: the click turned it round
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(shownRates(), (QStringList{"9 %", "97 %", "100 %"}));
    // One more click on the ascending column must turn it round to 100, 97, 9.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(shownRates(), (QStringList{"100 %", "97 %", "9 %"}));
}

// A folder caption cut at the tree pane's edge shows whole in a tooltip; a whole one shows none.
TEST_F(TreeWindowTest, CutTreeCaptionsHaveTooltips)
{
    frmZEM *window = OpenActive();
    ASSERT_TRUE(window);
    QTreeWidget *tree = window->Tree();
    QTreeWidgetItem *production = Node(window, "/*/Production");
    ASSERT_TRUE(production);
    const QString longName = QStringLiteral("Production systems of the northern data centre");
    // Changes the caption on the widget alone; the folder in the settings keeps its name.
    production->setText(0, longName);
    const QRect cell = tree->visualItemRect(production);
    // Makes sure the case is the intended one: the space from the cell's left edge to the pane's
    // edge must be smaller than the text. In a wider pane the check for a tooltip would mean
    // nothing.
    ASSERT_LT(tree->viewport()->width() - cell.left(),
              tree->fontMetrics().horizontalAdvance(longName)); // cut in the pane
    const auto tipAt = [tree](QTreeWidgetItem *node) {
        // A tooltip may take a moment to go. Waiting until it has gone keeps one node's tip from
        // being read as the next one's.
        QToolTip::hideText();
        EXPECT_TRUE(WaitFor([] { return !QToolTip::isVisible(); }));
        const QPoint at = tree->visualItemRect(node).center();
        QTest::mouseMove(tree->viewport(), at);
        // Sent by hand in place of the event that resting the mouse would bring, so the test does
        // not depend on the hover delay.
        QHelpEvent help(QEvent::ToolTip, at, tree->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(tree->viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_EQ(tipAt(production), longName);
    // The same node with a caption that fits, so the difference comes from the width alone.
    production->setText(0, QStringLiteral("Prod"));
    EXPECT_EQ(tipAt(production), QString());
}

} // namespace
} // namespace zemclient

namespace zemclient {
namespace {

// After each change of the nodes, every key and click on the tree acts on the node it shows
// as current: the kept node follows the change before anything uses it.
TEST_F(TreeWindowTest, KeysAndClicksAfterAChangeOfTheNodesActOnTheCurrentNode)
{
    using Change = std::function<void(frmZEM *)>;
    // Each change first puts the affected node on display and then alters the nodes, so the window
    // has to let go of the node it kept.
    const std::pair<const char *, Change> changes[]
        = {{"folder removed",
            [](frmZEM *window) {
                Show(window, "/*/Production");
                // Lives only inside this change, so its question is not counted among those
                // recorded later for the key or click under test.
                ScriptedDialogs dialogs;
                dialogs.Answer(platform::win::vbYes);
                window->FolderDelete();
            }},
           {"folder renamed",
            [](frmZEM *window) {
                Show(window, "/*/Production");
                QString text = "Live";
                bool cancel = false;
                window->FolderAfterLabelEdit(text, cancel);
            }},
           {"folder moved into another",
            [](frmZEM *window) {
                Show(window, "/*/Test");
                window->DropFolder(Node(window, "/*/Test"), Node(window, "/*/Production"), false);
            }},
           {"server removed while shown",
            [](frmZEM *window) {
                Show(window, "SRVDBHOST01");
                ScriptedDialogs dialogs;
                dialogs.Answer(platform::win::vbYes);
                window->ServerDelete("dbhost01");
            }},
           {"server removed while its hot standby node is shown",
            [](frmZEM *window) {
                // Here the node on display is not the server's own but one that depends on an
                // instance of that server, and it has to go as well.
                Show(window, "HSDBHOST01:HR");
                ScriptedDialogs dialogs;
                dialogs.Answer(platform::win::vbYes);
                window->ServerDelete("dbhost01");
            }},
           {"nodes rebuilt", [](frmZEM *window) {
                Show(window, "/*/Test");
                window->TreeBuild();
            }}};
    enum Action { Press, ClickOnCurrent, MenuKey };
    const struct
    {
        const char *name;
        Action action;
        Qt::Key key;
    } actions[] = {
        {"Up", Press, Qt::Key_Up},           {"Down", Press, Qt::Key_Down},
        {"Home", Press, Qt::Key_Home},       {"End", Press, Qt::Key_End},
        {"Left", Press, Qt::Key_Left},       {"Right", Press, Qt::Key_Right},
        {"Enter", Press, Qt::Key_Return},    {"F2", Press, Qt::Key_F2},
        {"Delete", Press, Qt::Key_Delete},   {"click", ClickOnCurrent, Qt::Key_unknown},
        {"Menu key", MenuKey, Qt::Key_Menu},
    };
    // Six changes, eleven actions and two starting points give 132 rounds. The trace names all
    // three, so a failure can be tied to its round.
    for (const auto &[changeName, change] : changes) {
        for (const auto &action : actions) {
            for (const bool fromList : {false, true}) {
                SCOPED_TRACE(std::string(changeName) + (fromList ? " from the list" : "")
                             + ", then " + action.name);
                // A fresh file and window in each round, since the change and the key alter nodes
                // that the next round needs.
                frmZEM *window = OpenActive([](zemsettings::Configuration &configuration) {
                    // Gives the tree the node "HSDBHOST01:HR", which one of the changes shows
                    // before removing its server.
                    configuration.GetDatabase("dbhost01:HR")->SetHSSNodeType(1);
                });
                ASSERT_TRUE(window);
                QTreeWidget *tree = window->Tree();
                tree->setFocus();
                // Half of the rounds have the focus in the instance list during the change, so the
                // tree has to be right when the focus comes back to it as well.
                if (fromList) {
                    window->DatabaseList()->setFocus();
                }
                change(window);
                tree->setFocus(Qt::TabFocusReason);
                QTreeWidgetItem *current = tree->currentItem();
                ASSERT_TRUE(current);
                // Compares pointers: the window's kept node has to be the tree's current item
                // before any key is sent.
                EXPECT_EQ(window->Context().Node(), current);
                // Text and kind are noted now, because the key about to be sent may make another
                // node current.
                const QString currentText = current->text(0);
                const bool onFolder = CmdObject::GetNodeType(NodeKeyOf(current)) == 2;
                ScriptedDialogs dialogs;
                // No to any question, so Delete asks but removes nothing and the checks afterwards
                // still find the node.
                dialogs.Answer(platform::win::vbNo);
                SeenPopup popup;
                switch (action.action) {
                case Press:
                    QTest::keyClick(tree, action.key);
                    break;
                case ClickOnCurrent:
                    tree->scrollToItem(current);
                    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                                      tree->visualItemRect(current).center());
                    break;
                case MenuKey:
                    popup = PopupOf([&] { QTest::keyClick(tree, Qt::Key_Menu); });
                    // Whether a popup is due depends on the node: zero from TreeGetPopupByNode
                    // means that the Menu key must open none.
                    EXPECT_EQ(popup.opened, window->TreeGetPopupByNode(current) != 0);
                    break;
                }
                QCoreApplication::processEvents();
                ASSERT_TRUE(tree->currentItem());
                // The tree's current item is read again here, as keys such as Up or End may have
                // moved it; the window has to follow to wherever it is now.
                EXPECT_EQ(window->Context().Node(), tree->currentItem());
                EXPECT_EQ(window->Context().NodeKey(), NodeKeyOf(tree->currentItem()));
                if (action.action == Press && action.key == Qt::Key_Delete) {
                    // A folder shown as current is the one the question names.
                    ASSERT_EQ(dialogs.Calls().size(), onFolder ? 1u : 0u);
                    if (onFolder) {
                        // Looks for the quoted caption noted before the key. A question still
                        // built from the removed or renamed node would carry another name.
                        EXPECT_NE(dialogs.Calls()[0].prompt.indexOf("'" + currentText + "'"), -1);
                    }
                }
            }
        }
    }
}

} // namespace
} // namespace zemclient
