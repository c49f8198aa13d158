/*
 * Drives the main window through its numbered commands against a simulated server and checks what
 * connecting, refreshing, disconnecting and loading data leave behind in the instance list, the
 * configuration entries, the views and the message boxes. Each test opens its own window; some
 * first edit the configuration document in the callback given to Open. Connect and Command return
 * only when the work is over, so whatever must react meanwhile is armed before the call: scripted
 * answers, WhenModal handlers, injected faults and single-shot timers. The outcome is then read
 * from the list cells, the entry and the session in the window's context. Faults and the
 * registered trace console outlive the call that used them, which is why tests clear faults
 * between passes and TearDown unregisters the console.
 */
#include "client/mainwindow/frmZEM.h"

#include "assets/Resource.h"
#include "client/app/frmConnect.h"
#include "client/app/frmLoadSysTabs.h"
#include "client/mainwindow/ConnectTesting_p.h"
#include "client/mainwindow/InstanceDisplay.h"
#include "objects/session/Database.h"
#include "objects/session/State.h"
#include "objects/session/TraceConsole.h"
#include "pages/Browser.h"
#include "platform/codec/PasswordCodec.h"
#include "platform/com/ObjectFactory.h"
#include "platform/controls/ImageList.h"
#include "platform/controls/ListView.h"
#include "platform/controls/TitleBar.h"
#include "platform/win/MsgBox.h"
#include "settings/Authorization.h"
#include "settings/Settings.h"
#include "views/backup/ZEMDocMedia.h"
#include "views/core/ZEMDocView.h"
#include "views/core/modGlobal.h"
#include "views/diagnosis/ZEMDocResult.h"
#include "views/diagnosis/ZEMDocShows.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace zemclient {
namespace {

using testing::RecordingConsole;
using testing::WhenModal;
using namespace InstanceDisplay;

// Command numbers looked at while the selected instance has no session. Only 35, 36 and 37 of them
// may be on then. A number that is not listed, such as 38 or 49, is not checked at all, so a new
// command that needs a session has to be added here to be covered.
const std::initializer_list<qint32> GroupKeys
    = {35, 36, 37, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 51, 52, 54, 55, 57, 58, 59, 60, 61,
       63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83};

class ConnectTest : public testing::WindowTest
{
protected:
    void TearDown() override
    {
        // Runs after tests that registered no console too. A registration left in place would hand
        // the recording console of one test to the window of the next.
        platform::com::UnregisterProgID(zemobjects::TraceConsoleProgID);
        testing::WindowTest::TearDown();
    }

    // Narrows the keys to those the window has enabled now. Comparing the returned set as a whole
    // reports a command that is wrongly on as well as one that is wrongly off; a key that was not
    // passed in goes unnoticed.
    std::set<qint32> EnabledOf(frmZEM *window, std::initializer_list<qint32> keys)
    {
        std::set<qint32> result;
        for (qint32 key : keys)
            if (On(window, key))
                result.insert(key);
        return result;
    }

    // Fills the default logons that a connect falls back on when the entry's own logon does not
    // work. They are tried in the order given, so {"dbm", "wrong"} followed by {"dbm", "dbm"}
    // makes the first attempt fail and the second succeed. Passwords are passed in plain text and
    // encoded here, the form in which the document keeps them.
    static void
    AddDefaultLogons(zemsettings::Document &document,
                     std::initializer_list<std::pair<const char *, const char *>> logons, bool save)
    {
        platform::codec::PasswordCodec codec;
        auto authorizations = document.Configuration()->Settings()->Authorizations();
        // With true, the default logon that connects is written into the instance's entry, where a
        // later connect finds it.
        authorizations->SetSaveUserPwd(save);
        for (const auto &[user, password] : logons)
            authorizations->Add(QString::fromLatin1(user),
                                codec.Encode(QString::fromLatin1(password)), true);
    }

    // Empties user and password so that a connect has no logon of its own and must go on to the
    // default logons. The name is the full one that Name() builds, and it has to be registered,
    // because the entry is used without a check.
    static void ForgetLogon(zemsettings::Document &document, const QString &name)
    {
        auto entry = document.Configuration()->GetDatabase(name);
        entry->SetUsername(QString());
        entry->SetPassword(QString());
    }
};

TEST_F(ConnectTest, EnablingFollowsStateReleaseAndConnection)
{
    frmZEM *window = Open();
    ASSERT_TRUE(window);
    ASSERT_TRUE(Select(window, QStringLiteral("PRODDB")));
    // Selecting alone opens no session, so nothing beyond the first three commands may be on yet.
    EXPECT_EQ(EnabledOf(window, GroupKeys), (std::set<qint32>{35, 36, 37}));

    struct Case
    {
        const char *instance;
        std::set<qint32> on; // of the keys below
    };
    // The commands that tell the instances below apart. A command outside this list may change
    // without failing the cases.
    const std::initializer_list<qint32> keys
        = {39, 40, 43, 44, 45, 51, 52, 54, 55, 58, 59, 70, 72, 74, 77, 78, 79, 80};
    // The two ADM instances lack 45, 51, 52, 54 and 55, which R73 and R75ON have. 72 is on for
    // OLD71 and R73 only, and 77 to 80 for R75ADM only. 74 separates R7602 and PRODDB from R7601,
    // so the boundary lies inside one release.
    const Case cases[] = {
        {"OLD71", {39, 40, 72}},
        {"R73", {39, 40, 43, 44, 45, 51, 52, 54, 55, 58, 59, 70, 72}},
        {"R74ADM", {39, 40, 43, 44, 58, 59, 70}},
        {"R75ADM", {39, 40, 43, 44, 58, 59, 70, 77, 78, 79, 80}},
        {"R75ON", {39, 40, 43, 44, 45, 51, 52, 54, 55, 58, 59, 70}},
        {"R7601", {39, 40, 43, 44, 45, 51, 52, 54, 55, 58, 59, 70}},
        {"R7602", {39, 40, 43, 44, 45, 51, 52, 54, 55, 58, 59, 70, 74}},
        {"PRODDB", {39, 40, 43, 44, 45, 51, 52, 54, 55, 58, 59, 70, 74}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.instance);
        // Sessions of the earlier cases are not closed, so the set must follow the instance
        // connected last and not what the others would allow.
        ASSERT_TRUE(Connect(window, QLatin1StringView(c.instance)));
        std::set<qint32> expected = c.on;
        EXPECT_EQ(EnabledOf(window, keys), expected);
    }
}

TEST_F(ConnectTest, StateTextsOfTheInstanceRow)
{
    frmZEM *window = Open();
    ASSERT_TRUE(window);
    EXPECT_EQ(Cell(window, QStringLiteral("PRODDB"), ColState), QStringLiteral("Not connected"));

    ASSERT_TRUE(Connect(window, QStringLiteral("ADMFULL")));
    EXPECT_EQ(Cell(window, QStringLiteral("ADMFULL"), ColState), QStringLiteral("Admin (Full)"));

    ASSERT_TRUE(Connect(window, QStringLiteral("FULLLOG")));
    EXPECT_EQ(Cell(window, QStringLiteral("FULLLOG"), ColState), QStringLiteral("Online (Full)"));
    EXPECT_EQ(Cell(window, QStringLiteral("FULLLOG"), ColLog), QStringLiteral("100085090095"));
    EXPECT_EQ(Cell(window, QStringLiteral("FULLLOG"), ColData), QString());
    EXPECT_EQ(Cell(window, QStringLiteral("FULLLOG"), ColAutoLog), QStringLiteral("Off"));
    EXPECT_EQ(Cell(window, QStringLiteral("FULLLOG"), ColSessions), QString());
    EXPECT_EQ(Cell(window, QStringLiteral("FULLLOG"), ColWarning), QStringLiteral("Log Area Full"));
    // The warning carries a picture besides its text. A column constant is not a sub-item
    // position, so it goes through GetSubItemIndex first.
    EXPECT_EQ(Row(window, QStringLiteral("FULLLOG"))
                  ->ListSubItems(modDBColumns::GetSubItemIndex(ColWarning))
                  .ReportIcon(),
              14);

    ASSERT_TRUE(Connect(window, QStringLiteral("PRODDB")));
    EXPECT_EQ(Cell(window, QStringLiteral("PRODDB"), ColState), QStringLiteral("Online"));
    // Twelve characters are expected and only the last nine are fixed, which leaves just the first
    // three free to vary.
    EXPECT_EQ(Cell(window, QStringLiteral("PRODDB"), ColData).size(), 12);
    EXPECT_TRUE(
        Cell(window, QStringLiteral("PRODDB"), ColData).endsWith(QStringLiteral("085095098")));
    EXPECT_EQ(Cell(window, QStringLiteral("PRODDB"), ColVersion), QStringLiteral("7.6.00.12"));
    EXPECT_EQ(Cell(window, QStringLiteral("PRODDB"), ColServer), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(window->StatusDatabase(), QStringLiteral("127.0.0.1:PRODDB"));

    // A failed refresh shows its error and leaves the state unknown.
    platform::win::ScriptedDialogs dialogs;
    // Injected only after PRODDB is connected, so that it strikes the refresh started by command
    // 98 and not the logon. The part before the comma is the error number, which the message box
    // has to show first, here "-24994 ".
    ASSERT_TRUE(
        Sim().InjectFault(QStringLiteral("command=db_state error=\"-24994,ERR_RTE:gone\"")));
    window->Command(98);
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].title, QStringLiteral("Error"));
    EXPECT_TRUE(dialogs.Calls()[0].prompt.startsWith(QStringLiteral("-24994 ")));
    // The box says which instance failed.
    EXPECT_TRUE(dialogs.Calls()[0].prompt.endsWith(u"\n\nInstance: " + Name(QStringLiteral("PRODDB"))))
        << dialogs.Calls()[0].prompt.toStdString();
    EXPECT_EQ(Cell(window, QStringLiteral("PRODDB"), ColState), QStringLiteral("Unknown"));
    // The figures of the last good refresh must go along with the state, or the row would show old
    // values beside "Unknown".
    EXPECT_EQ(Cell(window, QStringLiteral("PRODDB"), ColData), QString());
    EXPECT_TRUE(window->Context().LibDB()); // the session stays
}

// A reply that never comes while an instance connects or refreshes: Stop ends the wait within a
// second; the stopped connect asks for no other logon, the refreshed session stays.
TEST_F(ConnectTest, StopEndsAConnectOrARefreshWhoseReplyNeverComes)
{
    frmZEM *window = Open();
    ASSERT_TRUE(window);
    platform::win::ScriptedDialogs dialogs;
    QElapsedTimer clock;
    // -1 means that the timer has not fired. The ASSERT_GE checks below use this to prove that the
    // call really waited: a call that returned early would otherwise pass the time limit without
    // any Stop.
    qint64 stoppedAt = -1;
    // Has to be called right before the blocking call. The timer fires inside the event loop that
    // this call keeps running, and command 101 is Stop.
    const auto stopSoon = [&] {
        stoppedAt = -1;
        clock.start();
        QTimer::singleShot(300, window, [&] {
            stoppedAt = clock.elapsed();
            window->Command(101);
        });
    };
    ASSERT_TRUE(Sim().InjectFault(QStringLiteral("command=param_getvalue delay=60000")));
    stopSoon();
    EXPECT_FALSE(Connect(window, QStringLiteral("PRODDB")));
    ASSERT_GE(stoppedAt, 0);
    // Measured from the press and not from the start: with Stop at 300 ms the connect has to be
    // back before 1300 ms, although the reply is held for 60000 ms.
    EXPECT_LT(clock.elapsed() - stoppedAt, 1000);
    EXPECT_EQ(Cell(window, QStringLiteral("PRODDB"), ColState), QStringLiteral("Not connected"));

    // No clearing is needed in between: a fault without a count is used up by the stopped attempt,
    // so the same instance now connects normally.
    ASSERT_TRUE(Connect(window, QStringLiteral("PRODDB")));
    ASSERT_TRUE(Sim().InjectFault(QStringLiteral("command=db_state delay=60000")));
    stopSoon();
    window->Command(98);
    ASSERT_GE(stoppedAt, 0);
    EXPECT_LT(clock.elapsed() - stoppedAt, 1000);
    EXPECT_TRUE(window->Context().LibDB());
}

// A folder that connects its instances by itself, and a server that never answers the first of
// them: the window is busy with Stop on, Stop ends the wait within a second, and the instances
// not yet reached stay unconnected. The server hangs on one read of the logon, or accepts the
// session and then answers no command at all.
TEST_F(ConnectTest, StopEndsAFoldersAutomaticConnect)
{
    const char *const faults[] = {"command=param_getvalue delay=20000",
                                  "delay=20000 count=always"};
    for (const char *fault : faults) {
        SCOPED_TRACE(fault);
        frmZEM *window = Open();
        ASSERT_TRUE(window);
        // Set after the window is open and before the folder is clicked, since the click is what
        // starts the automatic connect.
        m_application->Configuration()->Tree()->GetNodeByPath(QStringLiteral("/*/Production"))
            ->SetAutoConnect(true);
        // Tree items are taken by position, so this one has to be the Production folder marked
        // above. With another folder nothing would wait, and the check on stoppedAt would fail.
        QTreeWidgetItem *folder = window->Tree()->topLevelItem(0)->child(0);
        QTreeWidgetItem *servers = window->Tree()->topLevelItem(1);
        // Moves the window to another node first, so that the later click on the folder is a real
        // change of node.
        window->NodeClick(servers);
        platform::win::ScriptedDialogs dialogs;
        ASSERT_TRUE(Sim().InjectFault(QStringLiteral("clear")));
        ASSERT_TRUE(Sim().InjectFault(QString::fromLatin1(fault)));
        QElapsedTimer clock;
        qint64 stoppedAt = -1;
        bool busyWhileWaiting = false;
        bool stopOnWhileWaiting = false;
        clock.start();
        // Busy and the Stop button can be sampled only here, in the middle of the wait; once
        // NodeClick returns, both must be off again. The time is taken before Command(101), so
        // whatever Stop itself needs counts towards the second allowed.
        QTimer::singleShot(300, window, [&] {
            busyWhileWaiting = window->Busy();
            stopOnWhileWaiting = On(window, 101);
            stoppedAt = clock.elapsed();
            window->Command(101);
        });
        // Setting the current item moves the tree's selection, and calling NodeClick stands in for
        // the mouse click that follows it.
        window->Tree()->setCurrentItem(folder);
        window->NodeClick(folder);
        ASSERT_GE(stoppedAt, 0);
        EXPECT_TRUE(busyWhileWaiting);
        EXPECT_TRUE(stopOnWhileWaiting);
        EXPECT_LT(clock.elapsed() - stoppedAt, 1000);
        EXPECT_FALSE(window->Busy());
        EXPECT_FALSE(On(window, 101));
        EXPECT_TRUE(On(window, 21)); // the window takes commands again
        // The stopped logon says it was canceled, as a single connect does; nothing else is
        // asked.
        ASSERT_LE(dialogs.Calls().size(), 1u);
        for (const auto &call : dialogs.Calls())
            EXPECT_TRUE(call.prompt.contains(u"canceled")) << call.prompt.toStdString();
        auto &rows = window->DatabaseList()->ListItems();
        // A fixed count keeps the loop below from passing on an empty or shortened list.
        ASSERT_EQ(rows.Count(), 13);
        for (int index = 1; index <= rows.Count(); ++index) {
            const QString name = rows.Item(index).Key().mid(2);
            SCOPED_TRACE(name.toStdString());
            // Holds for the instance that was being connected too: a session the server had
            // accepted before it fell silent must not stay in the entry.
            EXPECT_EQ(m_application->Configuration()->GetDatabase(name)->Object(), nullptr);
            EXPECT_EQ(rows.Item(index).SubItems(modDBColumns::GetSubItemIndex(ColState)),
                      QStringLiteral("Not connected"));
        }
        // The second fault has count=always and would not wear off, so it is removed before
        // anything else talks to the server.
        ASSERT_TRUE(Sim().InjectFault(QStringLiteral("clear")));
    }
}

// Presses Stop once, after the road began, and tells what the window showed then. The press
// waits long enough for the road to reach the instance that never answers on a slow machine
// (a sanitizer build on two cores), where the instances before it take their time too.
struct StopPress
{
    // Stays false if the road came back before the timer fired. Check it first, since the other
    // members tell nothing until then.
    bool pressed = false;
    bool stopWasOn = false;
    qint64 pressedAt = -1;
    QElapsedTimer clock;

    // Call it right before the road. The timer keeps the address of this object, so the object has
    // to live until the press. Resetting all members first makes the results belong to this arming
    // alone.
    void Arm(frmZEM *window)
    {
        *this = StopPress();
        clock.start();
        QTimer::singleShot(1500, window, [this, window] {
            pressed = true;
            // Read before the press, because Stop goes off again once the wait has ended.
            stopWasOn = window->CmlMain()->CommandItems()->Item(101)->Enabled();
            pressedAt = clock.elapsed();
            window->Command(101);
        });
    }
    // Milliseconds from the press to now.
    qint64 Since() const { return clock.elapsed() - pressedAt; }
};

// F5 on a folder whose list holds a connected instance that never answers one command of the
// state refresh: Stop is on while the refresh waits and ends it within a second; the window
// takes commands again and the instance the walk had not reached stays as it was.
TEST_F(ConnectTest, StopEndsTheListRefreshWhereAnInstanceNeverAnswers)
{
    frmZEM *window = Open();
    ASSERT_TRUE(window);
    platform::win::ScriptedDialogs dialogs;
    ASSERT_TRUE(Connect(window, QStringLiteral("PRODDB")));
    ASSERT_TRUE(Connect(window, QStringLiteral("R73")));
    const char *const faults[] = {"command=db_state delay=60000", "command=info delay=60000",
                                  "command=auto_extend delay=60000", "delay=60000 count=always"};
    for (const char *fault : faults) {
        SCOPED_TRACE(fault);
        // Limited to PRODDB, reached with its own logon, so that R73 and the rest of the simulated
        // server keep answering. A fault for the whole server would not show whether Stop left the
        // other row alone.
        ASSERT_TRUE(Sim().InjectInstanceFault(QStringLiteral("PRODDB"), QStringLiteral("dbm,dbm"),
                                              QString::fromLatin1(fault)));
        window->Tree()->setFocus();
        // Tells the window that the tree is the active part, in addition to the keyboard focus, so
        // that F5 refreshes the folder and not a single row. The test that clicks a row of the
        // list passes 3 here.
        window->FocusSetType(1);
        StopPress stop;
        stop.Arm(window);
        // The key is handled before keyClick returns, so the whole refresh, including the press of
        // Stop, lies behind the next line.
        QTest::keyClick(window->Tree(), Qt::Key_F5);
        ASSERT_TRUE(stop.pressed);
        EXPECT_TRUE(stop.stopWasOn);
        EXPECT_LT(stop.Since(), 1000);
        EXPECT_FALSE(window->Busy());
        EXPECT_TRUE(On(window, 21));
        EXPECT_FALSE(On(window, 101));
        EXPECT_TRUE(Entry(QStringLiteral("PRODDB"))->Object()); // the session stays
        EXPECT_EQ(Cell(window, QStringLiteral("R73"), ColState), QStringLiteral("Online"));
        // Cleared in each pass, so that the next one waits on its own command and not on a
        // leftover of this one.
        ASSERT_TRUE(Sim().InjectInstanceFault(QStringLiteral("PRODDB"), QStringLiteral("dbm,dbm"),
                                              QStringLiteral("clear")));
    }
    // Without the fault the next F5 refreshes the list again.
    window->Tree()->setFocus();
    window->FocusSetType(1);
    QTest::keyClick(window->Tree(), Qt::Key_F5);
    EXPECT_EQ(Cell(window, QStringLiteral("PRODDB"), ColState), QStringLiteral("Online"));
}

// The other roads of the window that wait on an instance which is not the selected one: Stop is
// on while they wait and ends the wait within a second.
TEST_F(ConnectTest, StopEndsEveryRoadThatWaitsOnAnInstance)
{
    struct Case
    {
        const char *road;
        std::function<void(frmZEM *)> prepare; // before the instance stops answering
        std::function<void(frmZEM *)> run;
    };
    // For roads that need no selection: they name the instance themselves.
    const auto none = [](frmZEM *) {};
    const Case cases[] = {
        {"a page of the selected instance",
         [this](frmZEM *window) { Select(window, QStringLiteral("PRODDB")); },
         [](frmZEM *window) { window->Command(39); }},
        {"an announced refresh", none,
         [this](frmZEM *window) { window->DBRefresh(Name(QStringLiteral("PRODDB"))); }},
        {"an announced installation of a registered instance", none,
         [this](frmZEM *window) {
             window->DBInstalled(Name(QStringLiteral("PRODDB")), QString(), QString());
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.road);
        frmZEM *window = Open();
        ASSERT_TRUE(window);
        platform::win::ScriptedDialogs dialogs;
        ASSERT_TRUE(Connect(window, QStringLiteral("PRODDB")));
        // Connected last, so R73 is the current instance and the two announced roads wait on one
        // that is not selected.
        ASSERT_TRUE(Connect(window, QStringLiteral("R73")));
        // Selecting has to happen while PRODDB still answers. After the fault it could wait
        // itself, with no press of Stop armed yet.
        c.prepare(window);
        ASSERT_TRUE(Sim().InjectInstanceFault(QStringLiteral("PRODDB"), QStringLiteral("dbm,dbm"),
                                              QStringLiteral("delay=60000 count=always")));
        StopPress stop;
        stop.Arm(window);
        c.run(window);
        ASSERT_TRUE(stop.pressed);
        EXPECT_TRUE(stop.stopWasOn);
        EXPECT_LT(stop.Since(), 1000);
        EXPECT_FALSE(window->Busy());
        EXPECT_TRUE(On(window, 21));
        ASSERT_TRUE(Sim().InjectInstanceFault(QStringLiteral("PRODDB"), QStringLiteral("dbm,dbm"),
                                              QStringLiteral("clear")));
    }
}

TEST_F(ConnectTest, StoredLogonIsTrimmedAndDefaultLogonsAreTriedInOrder)
{
    platform::win::ScriptedDialogs dialogs;
    frmZEM *window = Open([this](zemsettings::Document &document) {
        platform::codec::PasswordCodec codec;
        // The stored password has blanks around it, and the session further down must report
        // "dbm": the blanks go after decoding and before the logon. The encoded text itself cannot
        // be trimmed to that effect.
        document.Configuration()
            ->GetDatabase(Name(QStringLiteral("PRODDB")))
            ->SetPassword(codec.Encode(QStringLiteral("  dbm  ")));
        ForgetLogon(document, Name(QStringLiteral("R73")));
        AddDefaultLogons(document, {{"dbm", "wrong"}, {"dbm", "dbm"}}, true);
    });
    ASSERT_TRUE(window);
    ASSERT_TRUE(Connect(window, QStringLiteral("PRODDB")));
    EXPECT_EQ(window->Context().LibDB()->Password(), QStringLiteral("dbm"));

    // The refused default logon is not reported; the next one connects and is stored.
    ASSERT_TRUE(Connect(window, QStringLiteral("R73")));
    // Covers both connects: neither the padded password nor the refused first default logon may
    // raise a box.
    EXPECT_TRUE(dialogs.Calls().empty());
    zemsettings::Database *entry = Entry(QStringLiteral("R73"));
    EXPECT_EQ(entry->Username(), QStringLiteral("dbm"));
    platform::codec::PasswordCodec codec;
    EXPECT_EQ(codec.Decode(entry->Password()), QStringLiteral("dbm"));
    // What was saved has to be the encoded form; together with the decode above this rules out a
    // password kept in plain text.
    EXPECT_NE(entry->Password(), QStringLiteral("dbm"));
    EXPECT_EQ(window->WebBrowser()->ActPage(), zempages::zemWebBrowserPageMain);
}

TEST_F(ConnectTest, WithoutAWorkingLogonTheDialogAsksUntilOneConnects)
{
    platform::win::ScriptedDialogs dialogs;
    frmZEM *window = Open([](zemsettings::Document &document) {
        AddDefaultLogons(document, {{"dbm", "dbm"}}, false);
    });
    ASSERT_TRUE(window);
    // Only the user is known, so the stored logon cannot work, but the dialog has a name to start
    // with.
    Entry(QStringLiteral("TYPED"))->SetUsername(QStringLiteral("dbm"));
    // The default logon is refused silently; the dialog opens with the user, no password,
    // server and instance locked. A wrong password is reported and asked again.
    struct Seen
    {
        QString user, password;
        bool serverLocked = false, databaseLocked = false;
    } first;
    // Registered before Connect, which does not return while the dialog is open. The fields are
    // copied at once, because the dialog is gone when the checks run.
    WhenModal<frmConnect>([&](frmConnect *dialog) {
        first = {dialog->txtUser->text(), dialog->txtPassword->text(),
                 dialog->txtServer->isReadOnly(), dialog->txtDatabase->isReadOnly()};
        dialog->txtPassword->setText(QStringLiteral("wrong"));
        // Registered from inside the first handler and before its OK, so that it meets the second
        // dialog, the one opened after the wrong password was reported.
        WhenModal<frmConnect>([](frmConnect *again) {
            again->txtPassword->setText(QStringLiteral("secret"));
            // The default logons are set up here without saving, so this box is what puts "secret"
            // into the entry.
            again->chkSavePwd->setChecked(true);
            again->cmdOK->click();
        });
        dialog->cmdOK->click();
    });
    ASSERT_TRUE(Connect(window, QStringLiteral("TYPED")));
    EXPECT_EQ(first.user, QStringLiteral("dbm"));
    EXPECT_EQ(first.password, QString());
    EXPECT_TRUE(first.serverLocked);
    EXPECT_TRUE(first.databaseLocked);
    ASSERT_EQ(dialogs.Calls().size(), 1u); // only the typed wrong password
    EXPECT_EQ(dialogs.Calls()[0].title, QStringLiteral("Error"));
    EXPECT_TRUE(dialogs.Calls()[0].prompt.endsWith(u"Instance: " + Name(QStringLiteral("TYPED"))));
    platform::codec::PasswordCodec codec;
    EXPECT_EQ(codec.Decode(Entry(QStringLiteral("TYPED"))->Password()), QStringLiteral("secret"));

    // Cancel leaves the entry unconnected and undrawn.
    window->Command(33);
    // Command 33 asks before it disconnects and no answer was scripted for it here, so this makes
    // sure that the session is really gone.
    ASSERT_FALSE(window->Context().LibDB());
    // Without this the saved "secret" would connect silently and no dialog would come up to be
    // cancelled.
    Entry(QStringLiteral("TYPED"))->SetPassword(QString());
    WhenModal<frmConnect>([](frmConnect *dialog) { dialog->cmdCancel->click(); });
    EXPECT_FALSE(Connect(window, QStringLiteral("TYPED")));
    EXPECT_EQ(Cell(window, QStringLiteral("TYPED"), ColState), QStringLiteral("Not connected"));
}

// Two default logons are present, but a server that cannot be reached says nothing about them, so
// trying the next one is pointless. The failure is reported once and the dialog comes once,
// instead of once for each logon.
TEST_F(ConnectTest, UnreachableServerEndsTheLogonSearchAtOnce)
{
    platform::win::ScriptedDialogs dialogs;
    frmZEM *window = Open([](zemsettings::Document &document) {
        AddDefaultLogons(document, {{"dbm", "dbm"}, {"other", "pwd"}}, false);
        auto entry = document.Configuration()->AddDatabase(QStringLiteral("127.0.0.1:1:GONE"));
        // An entry in the configuration gets its row in the list only through a node of the tree,
        // so the name is added to one as well.
        document.Configuration()->Tree()->Node()->Nodes()->Item(1)->Items()->Add(entry->Name());
    });
    ASSERT_TRUE(window);
    int dialogsShown = 0;
    WhenModal<frmConnect>([&](frmConnect *dialog) {
        ++dialogsShown;
        dialog->cmdCancel->click();
    });
    // This instance does not belong to the simulated server, so the row is looked up by its full
    // key and the steps of a connect are done by hand: list active, row clicked, then command 32.
    auto *item = window->DatabaseList()->ListItems().Find(QStringLiteral("DB127.0.0.1:1:GONE"));
    ASSERT_TRUE(item);
    window->FocusSetType(3);
    window->DatabaseListItemClick(item);
    window->Command(32);
    EXPECT_EQ(dialogsShown, 1);
    EXPECT_EQ(dialogs.Calls().size(), 1u); // the connect failure, once
}

TEST_F(ConnectTest, DirectConnectionToAStandbyMemberAsksFirst)
{
    platform::win::ScriptedDialogs dialogs;
    frmZEM *window = Open();
    ASSERT_TRUE(window);
    // The answer must be waiting before Connect, because the question comes up in the middle of
    // it.
    dialogs.Answer(platform::win::vbNo);
    EXPECT_FALSE(Connect(window, QStringLiteral("MEMBER")));
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].title, QStringLiteral("Connect Directly"));
    EXPECT_TRUE(dialogs.Calls()[0].prompt.contains(
        QStringLiteral("' is a STANDBY instance from a Hot Standby "
                       "System with the virtual server name 'HSVIRT'.")));
    EXPECT_EQ(Cell(window, QStringLiteral("MEMBER"), ColState), QStringLiteral("Not connected"));
    // After No the entry must hold no session; the row text alone would not reveal one left open.
    EXPECT_FALSE(Entry(QStringLiteral("MEMBER"))->Object());

    dialogs.Answer(platform::win::vbYes);
    EXPECT_TRUE(Connect(window, QStringLiteral("MEMBER")));
    // Empty although the question named 'HSVIRT': after Yes the entry stands for the member itself
    // and not for the virtual server.
    EXPECT_EQ(Entry(QStringLiteral("MEMBER"))->HSSOfficial(), QString());
    EXPECT_EQ(Cell(window, QStringLiteral("MEMBER"), ColState), QStringLiteral("Online"));
}

TEST_F(ConnectTest, DisconnectAsksAndDrawsTheRowUnconnected)
{
    platform::win::ScriptedDialogs dialogs;
    frmZEM *window = Open();
    ASSERT_TRUE(window);
    ASSERT_TRUE(Connect(window, QStringLiteral("PRODDB")));
    // Keeps the session reachable after the window has let go of it, so that its connection can be
    // checked as closed and not merely forgotten.
    auto session = window->Context().LibDB();
    dialogs.Answer(platform::win::vbNo);
    window->Command(33);
    EXPECT_TRUE(window->Context().LibDB());
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    // The instance is named as its row names it, without the port.
    ASSERT_TRUE(Row(window, QStringLiteral("PRODDB")));
    const QString listed = Row(window, QStringLiteral("PRODDB"))->Text();
    EXPECT_FALSE(listed.contains(QString::number(Sim().Port())));
    EXPECT_EQ(dialogs.Calls()[0].prompt,
              QStringLiteral("Do you want to disconnect from the database instance '%1'?")
                  .arg(listed));
    dialogs.Answer(platform::win::vbYes);
    window->Command(33);
    EXPECT_FALSE(window->Context().LibDB());
    EXPECT_FALSE(session->Connected());
    EXPECT_EQ(Cell(window, QStringLiteral("PRODDB"), ColState), QStringLiteral("Not connected"));
    EXPECT_EQ(window->WebBrowser()->ActPage(), zempages::zemWebBrowserPageDefault);
    // The version stays in the row after the session has ended, unlike the state.
    EXPECT_EQ(Cell(window, QStringLiteral("PRODDB"), ColVersion), QStringLiteral("7.6.00.12"));
}

TEST_F(ConnectTest, SystemTablesAskForTheAdministratorOnceAfterItsError)
{
    platform::win::ScriptedDialogs dialogs;
    auto console = std::make_shared<RecordingConsole>();
    // The factory returns the same object the test holds, so the lines the window writes can be
    // read here. It has to be registered before command 84 turns the trace on.
    platform::com::RegisterProgID<zemobjects::TraceConsole>(
        zemobjects::TraceConsoleProgID,
        [console]() -> std::shared_ptr<zemobjects::TraceConsole> { return console; });
    frmZEM *window = Open();
    ASSERT_TRUE(window);
    ASSERT_TRUE(Connect(window, QStringLiteral("R75ON")));
    window->Command(84); // traced from now on
    // Fetching the view does not show it: ActView is still null after the cancelled command. The
    // cast relies on 16 being the result view.
    auto *result = static_cast<zemviews::ZEMDocResult *>(window->ViewGet(16));
    const QString waiting
        = QStringLiteral("Loading system tables for database instance '%1'. Please wait...")
              .arg(Name(QStringLiteral("R75ON")));

    // Cancel of the confirmation: only the result text is emptied.
    result->SetText(QStringLiteral("old"));
    WhenModal<frmLoadSysTabs>([](frmLoadSysTabs *dialog) { dialog->cmdCancel->click(); });
    window->Command(73);
    EXPECT_EQ(result->Text(), QString());
    EXPECT_EQ(window->ActView(), nullptr);

    // The administrator is unknown: error, logon dialog, cancelled; the waiting line stays.
    const QString unknown
        = QStringLiteral("command=load_systab error=\"-24909,ERR_DBAUNKNOWN:no dba\"");
    // Without a count the fault hits one load only, so a second attempt would succeed.
    ASSERT_TRUE(Sim().InjectFault(unknown));
    // The same dialog class serves twice: first as confirmation, then as logon after the error.
    // The inner handler must be set before OK is clicked, since the click leads to the failing
    // load and on to the second dialog.
    WhenModal<frmLoadSysTabs>([](frmLoadSysTabs *dialog) {
        WhenModal<frmLoadSysTabs>([](frmLoadSysTabs *logon) { logon->cmdCancel->click(); });
        dialog->cmdOK->click();
    });
    window->Command(73);
    EXPECT_EQ(window->ActViewID(), 16);
    EXPECT_EQ(result->Text(), waiting);
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_TRUE(dialogs.Calls()[0].prompt.startsWith(QStringLiteral("-24909 ")));

    // With the logon entered the second attempt succeeds and shows the reply.
    ASSERT_TRUE(Sim().InjectFault(unknown));
    QString shownUser;
    WhenModal<frmLoadSysTabs>([&](frmLoadSysTabs *dialog) {
        WhenModal<frmLoadSysTabs>([&](frmLoadSysTabs *logon) {
            logon->txtDBAUser->setText(QStringLiteral(" sysdba "));
            logon->txtDBAPwd->setText(QStringLiteral("topsecret"));
            logon->txtDOMPwd->setText(QStringLiteral("dom"));
            logon->cmdOK->click();
        });
        dialog->cmdOK->click();
    });
    window->Command(73);
    // One box from the cancelled round and one from the first attempt of this round; the
    // successful second attempt adds none.
    EXPECT_EQ(dialogs.Calls().size(), 2u);
    EXPECT_TRUE(result->Text().contains(QStringLiteral("System tables loaded.")));
    for (const auto &call : dialogs.Calls())
        EXPECT_FALSE(call.prompt.contains(QStringLiteral("topsecret")));
    // The logon never shows in the trace.
    EXPECT_TRUE(console->lines.filter(QStringLiteral("load_systab")).size() >= 3)
        << console->lines.join(u'|').toStdString();
    // The lack of a match means something only because of the three load_systab lines required
    // above, one for each attempt so far; an empty trace would pass these checks as well.
    EXPECT_TRUE(console->lines.filter(QStringLiteral("topsecret")).isEmpty());
    EXPECT_TRUE(console->lines.filter(QStringLiteral("sysdba")).isEmpty());

    // A second failure after the logon: one more error, an empty view, no third attempt.
    ASSERT_TRUE(Sim().InjectFault(
        QStringLiteral("command=load_systab error=\"-24909,ERR_DBAUNKNOWN:no dba\" count=2")));
    WhenModal<frmLoadSysTabs>([&](frmLoadSysTabs *dialog) {
        WhenModal<frmLoadSysTabs>([&](frmLoadSysTabs *logon) {
            logon->txtDBAUser->setText(QStringLiteral("sysdba"));
            logon->txtDBAPwd->setText(QStringLiteral("wrong"));
            logon->txtDOMPwd->setText(QStringLiteral("dom"));
            logon->cmdOK->click();
        });
        dialog->cmdOK->click();
    });
    window->Command(73);
    // Two boxes from before plus one for each failing attempt make four. The fault is used up
    // after two loads, so a third attempt would have succeeded and left its reply in the text.
    EXPECT_EQ(dialogs.Calls().size(), 4u);
    EXPECT_EQ(result->Text(), QString());
}

TEST_F(ConnectTest, TutorialAsksAndShowsTheReply)
{
    platform::win::ScriptedDialogs dialogs;
    frmZEM *window = Open();
    ASSERT_TRUE(window);
    ASSERT_TRUE(Connect(window, QStringLiteral("PRODDB")));
    auto *result = static_cast<zemviews::ZEMDocResult *>(window->ViewGet(16));
    // Old text that has to disappear: answering No empties the result but does not bring the view
    // up.
    result->SetText(QStringLiteral("old"));
    dialogs.Answer(platform::win::vbNo);
    window->Command(74);
    EXPECT_EQ(result->Text(), QString());
    EXPECT_EQ(window->ActView(), nullptr);
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].title, QStringLiteral("Confirm Load Tutorial"));

    dialogs.Answer(platform::win::vbYes);
    window->Command(74);
    // Only the confirmed load makes the result view the active one and sets the caption that
    // belongs to it.
    EXPECT_EQ(window->ActViewID(), 16);
    EXPECT_EQ(window->TitleBarControl()->Caption(),
              QStringLiteral("Configuration - Load Tutorial"));
    EXPECT_TRUE(result->Text().contains(QStringLiteral("Tutorial data loaded.")));
}

// Views are made when first shown: they still get the shared pictures of Init and relay their
// caption changes to the title bar.
TEST_F(ConnectTest, AViewShownTheFirstTimeIsSetUpAsAtLoad)
{
    frmZEM *window = Open();
    ASSERT_TRUE(window);
    ASSERT_TRUE(Connect(window, QStringLiteral("PRODDB")));
    window->Command(64);
    // The cast gives null if command 64 showed another kind of view, and the assert then ends the
    // test before the pointer is used.
    auto *media = qobject_cast<zemviews::ZEMDocMedia *>(window->ActView());
    ASSERT_TRUE(media);
    EXPECT_TRUE(media->isVisible());
    ASSERT_TRUE(zemviews::modGlobal::Resource());
    // Compares pointers: the view has to use the shared picture list itself, not one of its own
    // with the same content.
    EXPECT_EQ(media->lvwMedia()->SmallIcons(), zemviews::modGlobal::Resource()->ImageList16());

    window->Command(59);
    auto *shows = qobject_cast<zemviews::ZEMDocShows *>(window->ActView());
    ASSERT_TRUE(shows);
    // The first view is hidden and not destroyed when the second one takes its place.
    EXPECT_FALSE(media->isVisible());
    // Emitted by hand, so the caption can reach the title bar only if the view was connected to it
    // when it was made.
    emit shows->CaptionChanged(QStringLiteral("Server - Caches"));
    EXPECT_EQ(window->TitleBarControl()->Caption(), QStringLiteral("Server - Caches"));
}

} // namespace
} // namespace zemclient
