// The add-instance dialog against the simulator.

#include "client/app/frmRegister.h"

#include "client/app/AppTesting_p.h"
#include "client/app/frmServerProperties.h"
#include "controls/pagehost/Framework.h"
#include "platform/controls/ListView.h"
#include "platform/win/MsgBox.h"
#include "settings/Database.h"
#include "settings/Databases.h"
#include "settings/Server.h"
#include "settings/Settings.h"
#include "simulator/testing/SimulatorTest.h"
#include "views/core/ViewTesting_p.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace zemclient {
namespace {

// Simulated server with one instance on each side of the version limit: ANCIENT at 7.0 must stay
// out of the dialog's list, ARCHIVE at 7.1 must appear. DEMO names no release and is reported with
// the server's 7.6.00.12.
constexpr char Profile[] = R"(<zemsim>
  <server name="localhost" release="7.6.00.12" os="UNIX" instroot="/opt/zem/7.6.00">
    <instance name="DEMO" state="ONLINE"><operator name="dbm" password="dbm"/></instance>
    <instance name="ANCIENT" release="7.0.01.05" state="OFFLINE"><operator name="dbm" password="dbm"/></instance>
    <instance name="ARCHIVE" release="7.1.00.02" state="OFFLINE"><operator name="dbm" password="dbm"/></instance>
  </server>
</zemsim>)";

// Records what the dialog asks of the main window, one line per call.
class RecordingTarget final : public RegisterTarget
{
public:
    void ServerAdd(zemsettings::Server *server) override { Record("ServerAdd", server); }
    void TreeSetServer(zemsettings::Server *server) override { Record("TreeSetServer", server); }
    void Tree2Combo() override { calls.append(QStringLiteral("Tree2Combo")); }
    void ServerSelect(zemsettings::Server *server) override { Record("ServerSelect", server); }

    QStringList calls;

private:
    void Record(const char *what, zemsettings::Server *server)
    {
        // A null server is recorded with an empty name, so the line ends in the blank after the
        // method name instead of crashing the test.
        calls.append(QString::fromLatin1(what) + u' ' + (server ? server->Name() : QString()));
    }
};

// Makes the local server the one listening on port for the scope.
struct LocalServerIs
{
    // The variable holds for the whole process. The destructor removes it and does not bring back
    // an earlier value, so these scopes must not be nested.
    explicit LocalServerIs(const QString &port) { qputenv("ZEM_DEFAULT_PORT", port.toLatin1()); }
    ~LocalServerIs() { qunsetenv("ZEM_DEFAULT_PORT"); }
};

// Fixture that runs the simulator with the profile above and gives each test a cleared document,
// captured message boxes and a recording target. The helpers read and change the dialog through
// its list and its frame buttons.
class RegisterTest : public zemsim::testing::SimulatorTest
{
protected:
    zemsim::testing::ProcessOptions Options() const override
    {
        zemsim::testing::ProcessOptions options;
        options.profileXml = QByteArray(Profile);
        return options;
    }
    void SetUp() override
    {
        SimulatorTest::SetUp();
        document.Clear();
        // The server with the empty name stands for the local one. It counts in
        // Servers()->Count(), so tests compare that count with an earlier reading and not with a
        // fixed number.
        document.Configuration()->Servers()->Add(QString());
    }
    std::shared_ptr<zemsettings::Configuration> Configuration()
    {
        return document.Configuration();
    }
    // The texts of the list with their check marks ("+" checked, "-" not), indented by kind.
    static QStringList Items(frmRegister &dialog)
    {
        QStringList items;
        // ListItems counts from 1. A server row has no indent and an instance row has one blank,
        // which gives lines such as "+server" and " -DEMO".
        auto &list = dialog.lvwRegister->ListItems();
        for (int i = 1; i <= list.Count(); ++i) {
            const auto &item = list.Item(i);
            items.append(QString(item.Indent(), u' ') + (item.Checked() ? u'+' : u'-')
                         + item.Text());
        }
        return items;
    }
    static void Check(frmRegister &dialog, const QString &text, bool checked)
    {
        // Changes each row whose text matches exactly; a text that is not listed changes nothing,
        // so the caller has to compare Items afterwards. Setting the mark also sets off the
        // dialog's rules for the other rows.
        auto &list = dialog.lvwRegister->ListItems();
        for (int i = 1; i <= list.Count(); ++i) {
            if (list.Item(i).Text() == text)
                list.Item(i).SetChecked(checked);
        }
    }
    static bool OKEnabled(frmRegister &dialog)
    {
        // OK is the frame's user button, so its state is asked of the frame and not of a button
        // owned by the dialog.
        return dialog.frwRegister->ButtonUserState() == zempagehost::wbsEnabled;
    }
    QString Host() { return QStringLiteral("127.0.0.1"); }
    QString Port() { return Sim().Address().section(u':', 1); }

    zemsettings::Document document;
    // Takes the message boxes in place of the screen and keeps the calls, so a test can require
    // that none came up or look at the title of one that did.
    platform::win::ScriptedDialogs boxes;
    RecordingTarget target;
};

// Walks one dialog through its list rules. Unchecking a server unchecks its instances, checking an
// instance checks its server, and OK is enabled exactly while some row is checked in the states
// tried here.
TEST_F(RegisterTest, ListsInstancesFrom71OnAndTheCheckRulesKeepServersWithTheirInstances)
{
    frmRegister dialog;
    dialog.Prepare(Configuration(), &target);
    EXPECT_EQ(dialog.comServer->currentText(), QStringLiteral("<Local>"));
    EXPECT_EQ(dialog.txtPort->text(), QStringLiteral("<Default>"));
    EXPECT_FALSE(OKEnabled(dialog));
    EXPECT_EQ(dialog.frwRegister->ButtonUserCaption(), QStringLiteral("&OK"));
    EXPECT_EQ(dialog.frwRegister->ButtonNextState(), zempagehost::wbsHidden);

    // The whole address is typed into the server box, port included; adding splits it at the colon
    // and moves the port to its own box.
    dialog.comServer->setEditText(Sim().Address());
    dialog.cmdAdd->click();
    EXPECT_EQ(dialog.comServer->currentText(), Host()) << "the port moves to its box";
    EXPECT_EQ(dialog.txtPort->text(), Port());
    const QString server = Sim().Address();
    // New rows arrive checked. ANCIENT is missing because its version is below 7.1.
    EXPECT_EQ(Items(dialog), (QStringList{QStringLiteral("+") + server, QStringLiteral(" +DEMO"),
                                          QStringLiteral(" +ARCHIVE")}));
    EXPECT_TRUE(OKEnabled(dialog));
    EXPECT_TRUE(boxes.Calls().empty());

    dialog.cmdAdd->click(); // the same server again adds nothing
    EXPECT_EQ(Items(dialog).size(), 3);
    // One entry is the local server, the other the host just recorded; the second Add made no
    // duplicate.
    EXPECT_EQ(dialog.comServer->count(), 2) << "recorded once";

    Check(dialog, server, false);
    EXPECT_EQ(Items(dialog), (QStringList{QStringLiteral("-") + server, QStringLiteral(" -DEMO"),
                                          QStringLiteral(" -ARCHIVE")}));
    EXPECT_FALSE(OKEnabled(dialog));
    // The server's mark follows the instance, but ARCHIVE stays unchecked: checking spreads
    // upwards only to the server, not to its other instances.
    Check(dialog, QStringLiteral("DEMO"), true);
    EXPECT_EQ(Items(dialog), (QStringList{QStringLiteral("+") + server, QStringLiteral(" +DEMO"),
                                          QStringLiteral(" -ARCHIVE")}));
    Check(dialog, QStringLiteral("DEMO"), false);
    EXPECT_EQ(Items(dialog).first(), QStringLiteral("+") + server)
        << "unchecking an instance leaves its server checked";
    // A checked server without any checked instance is enough for OK, so a server can be
    // registered on its own.
    EXPECT_TRUE(OKEnabled(dialog));

    dialog.btnUnselectAll->trigger();
    EXPECT_EQ(Items(dialog), (QStringList{QStringLiteral("-") + server, QStringLiteral(" -DEMO"),
                                          QStringLiteral(" -ARCHIVE")}));
    EXPECT_FALSE(OKEnabled(dialog));
    dialog.btnSelectAll->trigger();
    EXPECT_EQ(Items(dialog), (QStringList{QStringLiteral("+") + server, QStringLiteral(" +DEMO"),
                                          QStringLiteral(" +ARCHIVE")}));
    EXPECT_TRUE(OKEnabled(dialog));

    // The server properties open over the dialog for the server text.
    dialog.comServer->setEditText(QStringLiteral(" %1 ").arg(server));
    QString shownVersion;
    // Must be set up before the trigger: the properties dialog is modal, so trigger() returns only
    // after it has closed. The callback reads the version while the dialog is open and then
    // cancels it.
    testing::WhenModal<frmServerProperties>([&](frmServerProperties *properties) {
        shownVersion = properties->txtGVersion->text();
        properties->cmdCancel->click();
    });
    dialog.btnProperties->trigger();
    EXPECT_EQ(shownVersion, QStringLiteral("7.6.00.12"));

    dialog.btnClear->trigger();
    EXPECT_FALSE(OKEnabled(dialog));
    EXPECT_TRUE(Items(dialog).isEmpty());
}

// Registers twice: first over an existing server, whose logon must survive while version and
// system data are refreshed, then for a server that is not registered, which takes the ServerAdd
// path.
TEST_F(RegisterTest, OKRegistersTheCheckedAndKeepsWhatIsRegisteredAlready)
{
    const QString server = Sim().Address();
    const auto registered = Configuration()->Servers()->Add(server);
    const auto demo = registered->Databases()->Add(server, QStringLiteral("DEMO"),
                                                   QStringLiteral("dbm"), QStringLiteral("secret"));
    demo->SetVersion(QStringLiteral("7.5.00.01"));
    const qint32 serversBefore = Configuration()->Servers()->Count();
    {
        frmRegister dialog;
        dialog.Prepare(Configuration(), &target);
        // Host and port are entered separately here, yet they must be matched with the server
        // registered under the joined address.
        dialog.comServer->setEditText(Host());
        dialog.txtPort->setText(Port());
        dialog.cmdAdd->click();
        // Leaves only DEMO to register; it exists already, so the count of instances must stay at
        // 1.
        Check(dialog, QStringLiteral("ARCHIVE"), false);
        dialog.frwRegister->ClickButton(zempagehost::wbtUser);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_EQ(Configuration()->Servers()->Count(), serversBefore) << "no second server";
    EXPECT_EQ(registered->OSType(), QStringLiteral("UNIX"));
    EXPECT_EQ(registered->OSName(), QStringLiteral("Linux"));
    ASSERT_EQ(registered->Databases()->Count(), 1);
    EXPECT_EQ(demo->Username(), QStringLiteral("dbm"));
    EXPECT_EQ(demo->Password(), QStringLiteral("secret"));
    EXPECT_EQ(demo->Version(), QStringLiteral("7.6.00.12"));
    // A known server has its tree node refreshed with TreeSetServer and is not added again. The
    // combo is filled from the tree before the server is selected.
    EXPECT_EQ(target.calls, (QStringList{QStringLiteral("TreeSetServer ") + server,
                                         QStringLiteral("Tree2Combo"),
                                         QStringLiteral("ServerSelect ") + server}));

    // A new server is added with its tree node; new instances come without a logon.
    Configuration()->Servers()->RemoveByName(server);
    // Drops the calls of the first run, because first() below has to be a call of the second.
    target.calls.clear();
    {
        frmRegister dialog;
        dialog.Prepare(Configuration(), &target);
        dialog.comServer->setEditText(server);
        dialog.cmdAdd->click();
        dialog.frwRegister->ClickButton(zempagehost::wbtUser);
    }
    // Looked up anew, since the registered pointer still holds the server that was removed.
    const auto added = Configuration()->Servers()->ItemByName(server);
    ASSERT_TRUE(added);
    ASSERT_EQ(added->Databases()->Count(), 2);
    // Instances are keyed by server name, colon and instance name, so the key holds two colons
    // when the server name carries a port.
    const auto archive = added->Databases()->ItemByName(server + QStringLiteral(":ARCHIVE"));
    ASSERT_TRUE(archive);
    EXPECT_TRUE(archive->Username().isEmpty());
    EXPECT_EQ(archive->Version(), QStringLiteral("7.1.00.02"));
    EXPECT_EQ(target.calls.first(), QStringLiteral("ServerAdd ") + server);
    EXPECT_EQ(target.calls.last(), QStringLiteral("ServerSelect ") + server);
}

// Follows the ten stored slots through a failed add, a successful one and one that overflows.
// Newest comes first, and the local entry in the combo is not one of the ten.
TEST_F(RegisterTest, RecentServersKeepTenAndAFailedAddRecordsNothing)
{
    const auto settings = Configuration()->Settings();
    for (qint16 i = 1; i <= 10; ++i)
        settings->SetServer(i, QStringLiteral("host%1").arg(i));
    settings->SetServer(3, QString()); // a free slot is skipped
    {
        frmRegister dialog;
        dialog.Prepare(Configuration(), &target);
        // Nine filled slots and the local entry; the emptied slot 3 gives no line.
        EXPECT_EQ(dialog.comServer->count(), 10);
        dialog.comServer->setEditText(Host() + QStringLiteral(":1")); // nothing listens there
        dialog.cmdAdd->click();
        // The failed connection shows one error box and leaves the combo as it was, so an
        // unreachable host does not push out a good one.
        EXPECT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls().front().title, QStringLiteral("Error"));
        EXPECT_EQ(dialog.comServer->count(), 10);

        dialog.comServer->setEditText(Host());
        dialog.txtPort->setText(Port());
        dialog.cmdAdd->click();
        dialog.comServer->setEditText(QStringLiteral("HOST5")); // a recorded host keeps its place
        dialog.txtPort->setText(Port());
        dialog.show();
        dialog.close(); // the close box keeps the new server
        // Read while the dialog still exists: close() itself has already stored the list.
        EXPECT_EQ(settings->Server(1), Host());
    }
    QStringList recent;
    for (qint16 i = 1; i <= 10; ++i)
        recent.append(settings->Server(i));
    // The new host goes first and the gap of host3 closes up, so ten names fit and host10 stays.
    // The typed HOST5 neither moves host5 to the front nor changes its spelling.
    EXPECT_EQ(recent, (QStringList{Host(), QStringLiteral("host1"), QStringLiteral("host2"),
                                   QStringLiteral("host4"), QStringLiteral("host5"),
                                   QStringLiteral("host6"), QStringLiteral("host7"),
                                   QStringLiteral("host8"), QStringLiteral("host9"),
                                   QStringLiteral("host10")}));
    EXPECT_TRUE(target.calls.isEmpty()) << "nothing registered without OK";

    {
        frmRegister dialog;
        dialog.Prepare(Configuration(), &target);
        dialog.comServer->setEditText(QStringLiteral("localhost:") + Port());
        dialog.cmdAdd->click();
        // Ten hosts and the local entry. The list was full, so adding localhost pushes out host10
        // and leaves host9 in slot 10.
        EXPECT_EQ(dialog.comServer->count(), 11) << "the oldest server goes";
    }
    // Stored without its port. Neither OK nor close() was called in this block, so the list must
    // be written by the time the dialog is destroyed.
    EXPECT_EQ(settings->Server(1), QStringLiteral("localhost"));
    EXPECT_EQ(settings->Server(2), Host());
    EXPECT_EQ(settings->Server(10), QStringLiteral("host9"));
}

TEST_F(RegisterTest, PortBoxTakesDigitsAndEnterAdds)
{
    frmRegister dialog;
    dialog.Prepare(Configuration(), &target);
    dialog.show();
    dialog.txtPort->clear();
    // Typed key by key, so the box can refuse each wrong character: "7a2b1-0" leaves 7210.
    QTest::keyClicks(dialog.txtPort, QStringLiteral("7a2b1-0"));
    EXPECT_EQ(dialog.txtPort->text(), QStringLiteral("7210"));
    // setText goes past the keyboard filter, so the Add button needs a check of its own; TCP ports
    // end at 65535.
    dialog.txtPort->setText(QStringLiteral("99999999999"));
    EXPECT_FALSE(dialog.cmdAdd->isEnabled()) << "no port that large";
    dialog.txtPort->setText(Port());
    dialog.comServer->setEditText(QStringLiteral("   "));
    EXPECT_FALSE(dialog.cmdAdd->isEnabled());
    EXPECT_FALSE(dialog.btnProperties->isEnabled());
    dialog.comServer->setEditText(Host());
    EXPECT_TRUE(dialog.cmdAdd->isEnabled());
    QTest::keyClick(dialog.comServer->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(Items(dialog).size(), 3);
    // OK has to be enabled here, because Tab skips disabled buttons and the walk below ends on it.
    EXPECT_TRUE(dialog.frwRegister->Button(zempagehost::wbtUser)->isEnabled());

    // Tab runs through the page's fields before the frame's buttons.
    dialog.activateWindow();
    // Without an active window there is no focus widget to send the Tab keys to.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.comServer->setFocus();
    QList<QWidget *> reached;
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached.append(QApplication::focusWidget());
    }
    EXPECT_EQ(reached, (QList<QWidget *>{dialog.txtPort, dialog.cmdAdd, dialog.lvwRegister,
                                         dialog.frwRegister->Button(zempagehost::wbtUser)}));
    dialog.comServer->setCurrentIndex(0);
    // Choosing an index from code emits no activated signal, which Qt keeps for the user's choice,
    // so the test emits it to bring the port box back to its default.
    emit dialog.comServer->activated(0);
    EXPECT_EQ(dialog.txtPort->text(), QStringLiteral("<Default>"));
}

TEST_F(RegisterTest, TheLocalServerIsNeverRecordedAndAnEmptyEntryIsSkippedLater)
{
    {
        // Declared before the dialog and so destroyed after it: the variable stays set for as long
        // as the dialog lives.
        const LocalServerIs local(Port());
        frmRegister dialog;
        dialog.Prepare(Configuration(), &target);
        dialog.comServer->setEditText(QStringLiteral("<local>"));
        dialog.AddServer();
        // The row keeps the spelling typed by the user, here in lower case, while the name is
        // still taken as the local server.
        EXPECT_EQ(Items(dialog).first(), QStringLiteral("+<local>"));
        EXPECT_EQ(dialog.comServer->count(), 1);
        dialog.comServer->setEditText(QString());
        EXPECT_FALSE(dialog.cmdAdd->isEnabled());
        dialog.AddServer(); // as Enter does: the empty name is the local server
        EXPECT_TRUE(boxes.Calls().empty());
        // "<local>" and the empty name mean the same server, so the second add brings no new rows.
        EXPECT_EQ(Items(dialog).size(), 3) << "listed once";
        ASSERT_EQ(dialog.comServer->count(), 2);
        // Unlike "<local>", the empty name does leave a blank line in the combo of this dialog.
        EXPECT_EQ(dialog.comServer->itemText(1), QString());
    }
    EXPECT_EQ(Configuration()->Settings()->Server(1), QString());
    frmRegister reopened;
    reopened.Prepare(Configuration(), &target);
    // The blank is stored as an empty slot, and an empty slot is skipped when the combo is filled,
    // so only the local entry is left.
    EXPECT_EQ(reopened.comServer->count(), 1);
}

} // namespace
// As a user does: the focus in the server box, the address typed and Enter pressed where the
// keys go (the focus widget). Enter adds the server, and with a server already listed and
// checked it still adds rather than pressing OK.
TEST_F(RegisterTest, EnterTypedInTheServerBoxAddsTheServer)
{
    frmRegister dialog;
    dialog.Prepare(Configuration(), &target);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.txtPort->setText(Port());
    dialog.comServer->setFocus();
    // Selects the text already in the box, so the typed address replaces "<Local>" instead of
    // being joined to it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), Host());
    EXPECT_EQ(dialog.comServer->currentText(), Host());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(Items(dialog).size(), 3) << "Enter adds the typed server";
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(target.calls.isEmpty()) << target.calls.join(u'|').toStdString();

    dialog.comServer->setFocus();
    // Key_Enter is the key of the number pad and differs from the Key_Return used above; both must
    // add. The server is listed already, so the list stays at three rows.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
    EXPECT_TRUE(dialog.isVisible()) << "Enter in the server box is no OK";
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(target.calls.isEmpty()) << target.calls.join(u'|').toStdString();
    EXPECT_EQ(Items(dialog).size(), 3);
}

} // namespace zemclient
