/*
 * Tests how the main window's tree, lists and settings stay in step when servers and instances are
 * added, deleted, dropped or changed. Each test opens a window over a settings file, shows a node,
 * selects a row and sends a numbered command, then compares rows, nodes, entries and sessions.
 * Scripted dialogs answer the questions and record them, and modal dialogs are handled by a
 * callback set up before the command that opens them. The instances are served by a simulator;
 * tests also send it commands directly, to change an instance without the window knowing.
 */
#include "client/mainwindow/frmZEM.h"

#include "client/app/frmDrop.h"
#include "client/app/frmRegister.h"
#include "client/mainwindow/ConnectTesting_p.h"
#include "client/mainwindow/InstanceDisplay.h"
#include "client/mainwindow/modDBColumns.h"
#include "commands/ToolBar.h"
#include "objects/session/Database.h"
#include "objects/session/TraceConsole.h"
#include "platform/codec/PasswordCodec.h"
#include "platform/com/ObjectFactory.h"
#include "platform/win/MsgBox.h"
#include "settings/Items.h"
#include "settings/Node.h"
#include "settings/Nodes.h"
#include "settings/Server.h"
#include "settings/Servers.h"
#include "settings/Tree.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

namespace zemclient {
namespace {

using testing::RecordingConsole;
using testing::WhenModal;

class EntriesTest : public testing::WindowTest
{
protected:
    // The trace console is registered by one test but removed after each, so that a recording
    // console cannot reach a later test. Nothing depends on whether this test registered one.
    void TearDown() override
    {
        platform::com::UnregisterProgID(zemobjects::TraceConsoleProgID);
        testing::WindowTest::TearDown();
    }

    // Does what a click in the tree does: makes the node current, then calls the handler. Keys are
    // compared exactly, so server names have to be passed in upper case. A missing node is
    // recorded as a failure, but the calling test runs on.
    void ShowNode(frmZEM *window, const QString &key)
    {
        for (QTreeWidgetItemIterator it(window->Tree()); *it; ++it) {
            if (NodeKeyOf(*it) == key) {
                window->Tree()->setCurrentItem(*it);
                window->NodeClick(*it);
                return;
            }
        }
        ADD_FAILURE() << "no node " << key.toStdString();
    }

    bool TreeHas(frmZEM *window, const QString &key)
    {
        for (QTreeWidgetItemIterator it(window->Tree()); *it; ++it)
            if (NodeKeyOf(*it) == key)
                return true;
        return false;
    }
    // The window over a settings file that holds the hot standby system's virtual server
    // alone, connected through it; null (with a failure) when that did not work.
    frmZEM *OpenConnectedThroughVirtualServer(const QString &official)
    {
        frmZEM *window = Open([&](zemsettings::Document &document) {
            platform::codec::PasswordCodec codec;
            auto entry = document.Configuration()->AddDatabase(official);
            entry->SetUsername(QStringLiteral("dbm"));
            entry->SetPassword(codec.Encode(QStringLiteral("dbm")));
            // The entry also goes into the first folder below the root; these collections count
            // from 1.
            document.Configuration()->Tree()->Node()->Nodes()->Item(1)->Items()->Add(entry->Name());
        });
        if (!window) {
            ADD_FAILURE() << "the window did not open";
            return nullptr;
        }
        auto *item = window->DatabaseList()->ListItems().Find(QStringLiteral("DB") + official);
        if (!item) {
            ADD_FAILURE() << "no row for " << official.toStdString();
            return nullptr;
        }
        // The order matters: the focus type says which list is meant, the click makes the row the
        // current entry, and command 32 then connects that entry.
        window->FocusSetType(3);
        window->DatabaseListItemClick(item);
        window->Command(32);
        // The command gives no result here, so success is read from the session in the window's
        // context.
        if (!window->Context().LibDB()) {
            ADD_FAILURE() << "not connected through " << official.toStdString();
            return nullptr;
        }
        return window;
    }
};

TEST_F(EntriesTest, DeletingInstancesAsksForTheirFolderFileServerAndSync)
{
    platform::win::ScriptedDialogs dialogs;
    frmZEM *window = Open([](zemsettings::Document &document) {
        // A server with a single instance, for the last part of the test, where deleting that
        // instance leaves the server empty.
        auto lonely = document.Configuration()->AddDatabase(QStringLiteral("lonely:ONE"));
        document.Configuration()->Tree()->Node()->Nodes()->Item(1)->Items()->Add(lonely->Name());
    });
    ASSERT_TRUE(window);
    auto configuration = m_application->Configuration();

    // From a folder: only the folder item goes; entry and session stay.
    ASSERT_TRUE(Connect(window, QStringLiteral("PRODDB")));
    // Held by the test, so that the session can still be asked for its state once its entry has
    // been deleted.
    auto session = Entry(QStringLiteral("PRODDB"))->Object();
    // No answer is queued, so the question gets the scripted default, which the window takes as
    // consent.
    window->Command(86);
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].prompt,
              QStringLiteral("Are you sure you want to delete '%1' from the current folder?")
                  .arg(Name(QStringLiteral("PRODDB"))));
    EXPECT_FALSE(Row(window, QStringLiteral("PRODDB")));
    EXPECT_TRUE(Entry(QStringLiteral("PRODDB")));
    EXPECT_TRUE(session->Connected());
    EXPECT_FALSE(window->Context().XmlDB());

    // From the file, one of several instances of a server with 'Sync': the attribute question.
    auto simServer = configuration->Servers()->ItemByName(Sim().Address());
    ASSERT_TRUE(simServer);
    // The server has further instances, so after the deletion its count is above zero and the
    // 'Sync' question is asked instead of the one about deleting the server.
    simServer->SetAutoSync(true);
    ShowNode(window, QStringLiteral("ALL"));
    ASSERT_TRUE(Select(window, QStringLiteral("PRODDB")));
    window->Command(86);
    // One question from the first part and two from this one: Calls()[1] confirms the deletion and
    // Calls()[2] asks about 'Sync'.
    ASSERT_EQ(dialogs.Calls().size(), 3u);
    EXPECT_EQ(dialogs.Calls()[1].title, QStringLiteral("Confirm Delete"));
    EXPECT_EQ(dialogs.Calls()[2].title, QStringLiteral("Confirm Remove 'Sync' Attribute"));
    EXPECT_FALSE(simServer->AutoSync());
    EXPECT_FALSE(Entry(QStringLiteral("PRODDB")));
    EXPECT_FALSE(session->Connected());

    // The last instance of a server: the server goes too, from the settings and the tree.
    auto *lonely = window->DatabaseList()->ListItems().Find(QStringLiteral("DBlonely:ONE"));
    ASSERT_TRUE(lonely);
    window->DatabaseList()->setCurrentItem(lonely);
    window->DatabaseListItemClick(lonely);
    window->Command(86);
    // Two more questions make five: Calls()[3] confirms the deletion and Calls()[4] asks about the
    // server.
    ASSERT_EQ(dialogs.Calls().size(), 5u);
    EXPECT_EQ(
        dialogs.Calls()[4].prompt,
        QStringLiteral(
            "No more database instances left. Do you want to delete the server 'lonely' too?"));
    EXPECT_FALSE(configuration->Servers()->ItemByName(QStringLiteral("lonely")));
    EXPECT_FALSE(TreeHas(window, QStringLiteral("SRVLONELY")));
    // Deleting from the file must also take the entry out of the folder that listed it.
    EXPECT_FALSE(configuration->Tree()->Node()->Nodes()->Item(1)->Items()->Exists(
        QStringLiteral("lonely:ONE")));
}

TEST_F(EntriesTest, DeletingAServerClosesItsSessionsAndRemovesItsNode)
{
    platform::win::ScriptedDialogs dialogs;
    frmZEM *window = Open();
    ASSERT_TRUE(window);
    ASSERT_TRUE(Connect(window, QStringLiteral("PRODDB")));
    // Keeps the session within reach after the server and its entries have gone.
    auto session = Entry(QStringLiteral("PRODDB"))->Object();
    const QString key = QStringLiteral("SRV") + Sim().Address().toUpper();
    ShowNode(window, key);
    window->FocusSetType(2);
    // Applies to the next question alone: the first command 9 is refused and the node stays, while
    // the second gets the default answer and deletes.
    dialogs.Answer(platform::win::vbNo);
    window->Command(9);
    EXPECT_TRUE(TreeHas(window, key));
    window->Command(9);
    ASSERT_EQ(dialogs.Calls().size(), 2u);
    EXPECT_EQ(
        dialogs.Calls()[1].prompt,
        QStringLiteral("Are you sure you want to delete the server '%1'?").arg(Sim().Address()));
    EXPECT_FALSE(TreeHas(window, key));
    EXPECT_FALSE(session->Connected());
    EXPECT_FALSE(m_application->Configuration()->GetDatabase(Name(QStringLiteral("PRODDB"))));
    EXPECT_FALSE(m_application->Configuration()->Tree()->Node()->Nodes()->Item(1)->Items()->Exists(
        Name(QStringLiteral("PRODDB"))));
}

TEST_F(EntriesTest, DropKeepingTheFilesSendsWithoutFilesAndForgetsTheEntry)
{
    platform::win::ScriptedDialogs dialogs;
    auto console = std::make_shared<RecordingConsole>();
    // The factory hands out the same object each time, so the test can read the lines that the
    // session wrote to its console.
    platform::com::RegisterProgID<zemobjects::TraceConsole>(
        zemobjects::TraceConsoleProgID,
        [console]() -> std::shared_ptr<zemobjects::TraceConsole> { return console; });
    frmZEM *window = Open();
    ASSERT_TRUE(window);
    ASSERT_TRUE(Connect(window, QStringLiteral("OFFDB")));
    // Has to come before the drop, or the command would not be in the recorded lines.
    window->Command(84); // the trace of the session from now on
    ShowNode(window, QStringLiteral("ALL"));
    ASSERT_TRUE(Select(window, QStringLiteral("OFFDB")));
    // Set up before command 87, because that command does not return until the modal dialog has
    // closed.
    WhenModal<frmDrop>([](frmDrop *dialog) {
        dialog->chkWithFiles->setChecked(false);
        dialog->cmdDrop->click();
    });
    dialogs.Answer(platform::win::vbYes); // the dialog's second question
    window->Command(87);
    // The unchecked box arrives at the instance as WITHOUTFILES, which covers the reversal between
    // the dialog's value and the argument of Drop.
    EXPECT_TRUE(console->lines.contains(QStringLiteral("db_drop WITHOUTFILES")))
        << console->lines.join(u'|').toStdString();
    EXPECT_FALSE(m_application->Configuration()->GetDatabase(Name(QStringLiteral("OFFDB"))));
    EXPECT_FALSE(Row(window, QStringLiteral("OFFDB")));
    // Asked of the simulator directly, as the window has no entry left to ask through. A missing
    // reply becomes an empty string, which does not start with OK either.
    EXPECT_FALSE(Sim()
                     .RunCommand(QStringLiteral("db_state"), QStringLiteral("OFFDB"),
                                 QStringLiteral("dbm,dbm"))
                     .value_or(QString())
                     .startsWith(QStringLiteral("OK")));
}

TEST_F(EntriesTest, OfficialConnectionRegistersTheMembersOfItsSystem)
{
    platform::win::ScriptedDialogs dialogs;
    const QString official = QStringLiteral("localhost:%1:OFFIC").arg(Sim().Port());
    frmZEM *window = OpenConnectedThroughVirtualServer(official);
    ASSERT_TRUE(window);
    EXPECT_TRUE(dialogs.Calls().empty());
    auto configuration = m_application->Configuration();
    // The test put no such entry into the settings; connecting through the virtual server has to
    // register it.
    auto standby = configuration->GetDatabase(QStringLiteral("nodeb:OFFIC"));
    ASSERT_TRUE(standby);
    EXPECT_EQ(standby->HSSOfficial(), official);
    EXPECT_EQ(standby->HSSNodeType(), 3);
    EXPECT_TRUE(configuration->Servers()->ItemByName(QStringLiteral("nodeb")));
    // The new server's node follows the node of the server before it in the settings.
    auto nodeb = configuration->Servers()->ItemByName(QStringLiteral("nodeb"));
    // Makes sure there is a server in front, since Item() is called with the index less one and
    // counts from 1.
    ASSERT_GE(nodeb->Index(), 2);
    const QString before = QStringLiteral("SRV")
                           + configuration->Servers()->Item(nodeb->Index() - 1)->Name().toUpper();
    QTreeWidgetItem *servers = nullptr;
    for (int i = 0; i < window->Tree()->topLevelItemCount(); ++i)
        if (NodeKeyOf(window->Tree()->topLevelItem(i)) == u"SER")
            servers = window->Tree()->topLevelItem(i);
    ASSERT_TRUE(servers);
    // -1 stands for a node that was not found.
    int beforeAt = -1, nodebAt = -1;
    for (int i = 0; i < servers->childCount(); ++i) {
        if (NodeKeyOf(servers->child(i)) == before)
            beforeAt = i;
        if (NodeKeyOf(servers->child(i)) == u"SRVNODEB")
            nodebAt = i;
    }
    // This check carries the next one: if the server in front were missing, beforeAt would be -1,
    // and a node at position 0 would pass as its successor.
    EXPECT_GE(beforeAt, 0);
    EXPECT_EQ(nodebAt, beforeAt + 1);
    // The system's node carries the official entry's name, port included, so that the
    // entry's redraw finds it.
    EXPECT_TRUE(TreeHas(window, QStringLiteral("HS") + official.toUpper()));
}

// Takes the selected instance to admin as the user does: the page's "Admin" button on the
// window's toolbar, and Yes to the question.
void AdminThroughThePage(frmZEM *window, platform::win::ScriptedDialogs &dialogs)
{
    QAction *admin = nullptr;
    QStringList seen;
    for (QAction *action : window->ControlToolBar()->InnerToolBar()->actions()) {
        // Text and tool tip are joined because either may hold the caption. The '&' that marks a
        // shortcut key is removed, so "&Admin" compares as "Admin".
        const QString caption = QString(action->text() + u'|' + action->toolTip()).remove(u'&');
        seen << caption;
        if (caption.split(u'|').contains(u"Admin") && action->isEnabled())
            admin = action;
    }
    // On failure the captions that were found are printed, which shows whether the button was
    // missing or just disabled.
    ASSERT_TRUE(admin) << seen.join(u", ").toStdString();
    // Queued before the trigger, since the question comes up while the action runs.
    dialogs.Answer(platform::win::vbYes);
    admin->trigger();
    // The command may go on after trigger() returns. The macro keeps processing events until the
    // window is idle and its toolbar is enabled again, for at most five seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!window->Busy() && window->ControlToolBar()->isEnabled(), 5000);
}

// One instance listed under two names: after its state changed through one row, the other row
// shows the new state as well, without F5 on it.
TEST_F(EntriesTest, AStateChangeThroughOneNameShowsUnderEveryName)
{
    // The two ways a new state reaches the window: through a command the window itself sends, or
    // through a refresh after the instance was changed elsewhere.
    enum Road { PageCommand, RefreshFindsIt };
    const struct
    {
        const char *what;
        const char *instance; // the instance of the profile
        const char *through;  // the row the change goes through, and the other row
        const char *other;
        const char *node; // the node shown
        Road road;
    } cases[] = {
        {"another name of the same server", "PRODDB", "%1:PRODDB", "localhost:%2:PRODDB",
         "/*/Production", PageCommand},
        {"another name, the change found by a refresh", "PRODDB", "%1:PRODDB",
         "localhost:%2:PRODDB", "/*/Production", RefreshFindsIt},
        {"a system's virtual server and its master under All", "OFFIC", "localhost:%2:OFFIC",
         "127.0.0.1:OFFIC", "ALL", PageCommand},
        // A member reached through its system takes no state command: a refresh finds it.
        {"the master under All and its system's virtual server", "OFFIC", "127.0.0.1:OFFIC",
         "localhost:%2:OFFIC", "ALL", RefreshFindsIt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // %1 stands for the simulator's address and %2 for its port: with port 7000,
        // "localhost:%2:OFFIC" becomes "localhost:7000:OFFIC". It uses replace() because arg()
        // fills the lowest marker present, and would put the address into a pattern that holds
        // just %2.
        const auto name = [this](const char *pattern) {
            return QString::fromLatin1(pattern)
                .replace(QStringLiteral("%1"), Sim().Address())
                .replace(QStringLiteral("%2"), QString::number(Sim().Port()));
        };
        const QString through = name(c.through);
        const QString other = name(c.other);
        const QString official = name("localhost:%2:OFFIC");
        platform::win::ScriptedDialogs dialogs;
        frmZEM *window = Open([&](zemsettings::Document &document) {
            platform::codec::PasswordCodec codec;
            // Both extra names are added in each case, so the cases differ only in the rows they
            // use.
            for (const QString &added : {name("localhost:%2:PRODDB"), official}) {
                auto entry = document.Configuration()->AddDatabase(added);
                entry->SetUsername(QStringLiteral("dbm"));
                entry->SetPassword(codec.Encode(QStringLiteral("dbm")));
                document.Configuration()->Tree()->Node()->Nodes()->Item(1)->Items()->Add(
                    entry->Name());
            }
        });
        ASSERT_TRUE(window);
        // The assertions in here leave just the lambda; the checks of the starting state further
        // down stop the test if a connection failed.
        auto connect = [&](const QString &entryName) {
            auto *row = window->DatabaseList()->ListItems().Find(QStringLiteral("DB") + entryName);
            ASSERT_TRUE(row) << entryName.toStdString();
            window->FocusSetType(3);
            window->DatabaseList()->setCurrentItem(row);
            window->DatabaseListItemClick(row);
            window->Command(32);
            ASSERT_TRUE(window->Context().LibDB()) << entryName.toStdString();
        };
        // The OFFIC cases connect once, through the virtual server, and the master's row has to
        // follow from that. For PRODDB each of the two names gets its own connection.
        if (QLatin1StringView(c.instance) == u"OFFIC") {
            connect(official);
        } else {
            connect(through);
            connect(other);
        }
        ShowNode(window, QString::fromLatin1(c.node));
        // A missing row gives a text that is no state, so the comparison fails with a readable
        // message instead of using a null pointer.
        const auto state = [&](const QString &entryName) {
            auto *row = window->DatabaseList()->ListItems().Find(QStringLiteral("DB") + entryName);
            return row ? row->SubItems(modDBColumns::GetSubItemIndex(InstanceDisplay::ColState))
                       : QStringLiteral("<no row>");
        };
        // The other row must start as Online, or Admin at the end would not prove that it was
        // updated.
        ASSERT_EQ(state(other), QStringLiteral("Online"));
        auto *row = window->DatabaseList()->ListItems().Find(QStringLiteral("DB") + through);
        ASSERT_TRUE(row);
        window->FocusSetType(3);
        window->DatabaseList()->setCurrentItem(row);
        window->DatabaseListItemClick(row);
        // The first road sends the command through the window. The second changes the instance at
        // the simulator, so the window learns of it when command 98 refreshes the selected row.
        if (c.road == PageCommand) {
            AdminThroughThePage(window, dialogs);
        } else {
            ASSERT_TRUE(Sim()
                            .RunCommand(QStringLiteral("db_admin"), QLatin1StringView(c.instance),
                                        QStringLiteral("dbm,dbm"))
                            .value_or(QString())
                            .startsWith(u"OK"));
            window->Command(98);
        }
        EXPECT_EQ(state(through), QStringLiteral("Admin"));
        EXPECT_EQ(state(other), QStringLiteral("Admin"));
        // The simulator outlives the window of a case, so the instance is put back online; the
        // next case may use the same one and expects it to be Online.
        ASSERT_TRUE(Sim()
                        .RunCommand(QStringLiteral("db_online"), QLatin1StringView(c.instance),
                                    QStringLiteral("dbm,dbm"))
                        .value_or(QString())
                        .startsWith(u"OK"));
    }
}

// A standby added to a connected system by the configuration wizard, which then announces a
// refresh of the system: the system's node lists it, whether it showed when the announcement
// came or is clicked afterwards, and the member is registered with its system.
TEST_F(EntriesTest, AStandbyAddedLaterShowsUnderItsSystem)
{
    const struct
    {
        const char *what;
        bool systemShown;
    } cases[] = {{"the system shown when the announcement comes", true},
                 {"the system clicked after the announcement", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        platform::win::ScriptedDialogs dialogs;
        const QString official = QStringLiteral("localhost:%1:OFFIC").arg(Sim().Port());
        frmZEM *window = OpenConnectedThroughVirtualServer(official);
        ASSERT_TRUE(window);
        // The node's key carries the full official name, port included, in upper case.
        const QString system = QStringLiteral("HS") + official.toUpper();
        // The first case has the system's rows on display when the refresh comes. The second stays
        // on "ALL", so the rows must appear when the system is clicked afterwards.
        ShowNode(window, c.systemShown ? system : QStringLiteral("ALL"));
        // Sent straight to the simulator, so the window knows nothing of the new standby until
        // DBRefresh announces it.
        ASSERT_TRUE(Sim()
                        .RunCommand(QStringLiteral("hss_addstandby nodec login=dbm,dbm"),
                                    QStringLiteral("OFFIC"), QStringLiteral("dbm,dbm"))
                        .value_or(QString())
                        .startsWith(u"OK"));
        window->DBRefresh(official);
        if (!c.systemShown)
            ShowNode(window, system);
        auto &rows = window->DatabaseList()->ListItems();
        EXPECT_TRUE(rows.Find(QStringLiteral("DBnodec:OFFIC")));
        // The earlier standby has to stay listed beside the new one.
        EXPECT_TRUE(rows.Find(QStringLiteral("DBnodeb:OFFIC")));
        auto added = m_application->Configuration()->GetDatabase(QStringLiteral("nodec:OFFIC"));
        ASSERT_TRUE(added);
        EXPECT_EQ(added->HSSOfficial(), official);
        EXPECT_TRUE(TreeHas(window, QStringLiteral("SRVNODEC")));
        // Takes the standby out again, so that the second case can add it afresh.
        ASSERT_TRUE(Sim()
                        .RunCommand(QStringLiteral("hss_removestandby nodec"),
                                    QStringLiteral("OFFIC"), QStringLiteral("dbm,dbm"))
                        .value_or(QString())
                        .startsWith(u"OK"));
    }
}

// A registration announced while a list shows where the new entry belongs: the list takes it
// at once, in the place a fill gives it.
TEST_F(EntriesTest, ARegistrationJoinsTheListShown)
{
    // Instance rows have the key "DB" with the name as written, server rows "SRV" with the name in
    // upper case; hence "DBhsvirt:OFFIC" but "SRVHSVIRT".
    const struct
    {
        const char *what;
        const char *node; // %1: the simulator's address
        const char *registered;
        const char *row;
    } cases[] = {
        {"a virtual server under All", "ALL", "hsvirt:OFFIC", "DBhsvirt:OFFIC"},
        {"its new server in the server list", "SER", "hsvirt:OFFIC", "SRVHSVIRT"},
        {"an instance of the server shown", "SRV%1", "%1:NEWDB", "DB%1:NEWDB"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        frmZEM *window = Open();
        ASSERT_TRUE(window);
        const auto name = [this](const char *pattern) {
            return QString::fromLatin1(pattern).replace(QStringLiteral("%1"), Sim().Address());
        };
        // Server nodes have upper-case keys; "ALL" and "SER" are not changed by this.
        ShowNode(window, name(c.node).toUpper());
        platform::controls::ListView *list
            = QLatin1StringView(c.node) == u"SER" ? window->ServerList() : window->DatabaseList();
        const int before = list->ListItems().Count();
        // The list needs rows from the start, or the comparison of the order below would have
        // nothing to compare with.
        ASSERT_GT(before, 0);
        window->DBRegister(name(c.registered), QStringLiteral("dbm"), QString());
        // Exactly one more row: the registration must neither miss the list nor enter it twice.
        ASSERT_EQ(list->ListItems().Count(), before + 1);
        EXPECT_TRUE(list->ListItems().Find(name(c.row)));
        // In the order that leaving the node and coming back gives.
        const auto keys = [list] {
            // Keys are collected in display order, from index 1, and in upper case so that a
            // difference in spelling does not count as a difference in order.
            QStringList result;
            for (int index = 1; index <= list->ListItems().Count(); ++index)
                result << list->ListItems().Item(index).Key().toUpper();
            return result;
        };
        // Taken before leaving the node, because coming back replaces the rows.
        const QStringList shown = keys();
        // Going to the root folder and back fills the list anew, which gives the order that the
        // added row has to match.
        ShowNode(window, QStringLiteral("/*"));
        ShowNode(window, name(c.node).toUpper());
        EXPECT_EQ(shown, keys());
    }
}

TEST_F(EntriesTest, AddOpensTheAddInstanceDialogOverTheWindow)
{
    frmZEM *window = Open();
    ASSERT_TRUE(window);
    QWidget *owner = nullptr;
    // Set up before command 31, which blocks until the dialog closes. Capturing by reference works
    // because the callback has run by then, and reject() closes the dialog without adding an
    // instance.
    WhenModal<frmRegister>([&](frmRegister *dialog) {
        owner = dialog->parentWidget();
        dialog->reject();
    });
    window->Command(31);
    EXPECT_EQ(owner, window);
    EXPECT_TRUE(On(window, 31)); // no busy state left behind
}

} // namespace
} // namespace zemclient
