// The state view hosted in a window and bound to a Database on the simulator.

#include "views/core/ZEMDocState.h"

#include "commands/CommandItem.h"
#include "commands/CommandItems.h"
#include "commands/CommandList.h"
#include "controls/status/Filling.h"
#include "controls/status/ProgressBar.h"
#include "controls/status/State.h"
#include "objects/configuration/HotStandby.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "objects/session/TraceConsole.h"
#include "platform/com/ObjectFactory.h"
#include "platform/controls/DateInput.h"
#include "platform/controls/TimeInput.h"
#include "platform/win/MsgBox.h"
#include "views/core/ViewTesting_p.h"
#include "views/core/frmOnlineUntil.h"
#include "views/core/frmShutdown.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace zemviews {
namespace {

using namespace Qt::StringLiterals;
using namespace platform::win;
using testing::ModalHandler;

// Records the command traffic of a session.
class RecordingConsole final : public zemobjects::TraceConsole
{
public:
    // A fixed handle is enough because the other methods ignore the handle they are given:
    // whatever console a line was meant for, it lands in the same list.
    int OpenConsole() override { return 1; }
    void SetTitle(int, const QString &) override {}
    void SetFilename(int, const QString &) override {}
    // Only text passed to AddLine is kept. AddResult drops its argument, so a search through the
    // lines cannot match text passed there.
    void AddLine(int, const QString &text) override { lines.append(text); }
    void AddResult(int, const QString &) override {}
    QStringList lines;
};

// Message boxes with scripted answers that also note which state commands were on meanwhile.
class BusyWatchingDialogs final : public DialogService
{
public:
    // The list is borrowed, not owned, and is read on each MsgBox call, so it must outlive this
    // object. The tests meet this by passing the fixture's list to a local variable.
    explicit BusyWatchingDialogs(zemcommands::CommandList *list)
        : m_list(list)
    {
        // The current service has to be read before this one is installed. In the opposite order
        // m_previous would point to this object and the earlier service could not be restored.
        m_previous = Dialogs();
        SetDialogService(this);
    }
    // Puts the earlier service back when the test's scope ends. Comparing with this keeps a
    // pointer to the destroyed object from being left installed.
    ~BusyWatchingDialogs() override { SetDialogService(m_previous == this ? nullptr : m_previous); }
    void Answer(int result) { m_answers.push_back(result); }
    // Notes the call, then samples the commands, then answers, so calls and enabledDuringBox grow
    // in step and entry n of each describes the same box. The sampled value is a count: an idle
    // ONLINE instance would give 2 (Offline and Admin), while 0 means that all four were off while
    // the box was up.
    int MsgBox(const QString &prompt, int buttons, const QString &title) override
    {
        calls.push_back({prompt, buttons, title});
        int enabled = 0;
        // Key 3 is the separator between Online and Restart Until, so its enabled flag is left out
        // of the count.
        for (qint32 key : {0, 1, 2, 4})
            enabled += m_list->CommandItems()->Item(key)->Enabled() ? 1 : 0;
        enabledDuringBox.push_back(enabled);
        // With no scripted answer left, the box is answered with the result of its default button.
        // Tests rely on this for boxes whose answer does not matter, such as the error box after a
        // refused command.
        if (m_answers.empty())
            return DefaultButtonResult(buttons);
        const int answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }
    std::vector<MsgBoxCall> calls;
    std::vector<int> enabledDuringBox;

private:
    zemcommands::CommandList *m_list;
    DialogService *m_previous = nullptr;
    std::deque<int> m_answers;
};

// Builds a simulator profile with one ONLINE instance, DB1. The second argument lands inside the
// instance tag as extra attributes, the third between its tags as child elements; both may stay
// empty. The instance name and the dbm operator must match the name and password that SetUp and
// ServerState use.
QByteArray Profile(const QString &release, const QString &instanceAttributes = {},
                   const QString &instanceElements = {})
{
    return uR"(<zemsim>
  <server name="localhost" release="%1">
    <instance name="DB1" state="ONLINE" dataPages="6400" maxUserTasks="100" %2>
      <operator name="dbm" password="dbm"/>
      %3
    </instance>
  </server>
</zemsim>)"_s.arg(release, instanceAttributes, instanceElements)
        .toUtf8();
}

// Binds a view to a running session and records its signals by name. Derived fixtures change only
// the simulated server, by overriding Release, Attributes or Elements, which Options() combines
// into the profile; the binding in SetUp stays the same for all of them.
class StateViewTest : public testing::SimViewTest
{
protected:
    zemsim::testing::ProcessOptions Options() const override
    {
        zemsim::testing::ProcessOptions options;
        options.profileXml = Profile(Release(), Attributes(), Elements());
        return options;
    }
    virtual QString Release() const { return u"7.6.00.12"_s; }
    virtual QString Attributes() const { return {}; }
    virtual QString Elements() const { return {}; }

    void SetUp() override
    {
        SimViewTest::SetUp();
        // The factory captures the shared pointer by value and returns the same console on every
        // request, so what the session writes is what Sent() reads from m_console.
        platform::com::RegisterProgID<zemobjects::TraceConsole>(
            zemobjects::TraceConsoleProgID,
            [console = m_console]() -> std::shared_ptr<zemobjects::TraceConsole> { return console; });
        m_database = NewDatabase(u"DB1"_s, u"dbm"_s);
        m_database->SetPassword(u"dbm"_s);
        m_database->SetConsole(true);
        ASSERT_TRUE(m_database->OpenSession()) << m_database->LastError()->Text().toStdString();

        m_window.resize(700, 120);
        // The window is the view's Qt parent and deletes it, so m_view stays a plain pointer that
        // must not be deleted here.
        m_view = new ZEMDocState(&m_window);
        m_view->setGeometry(0, 0, 700, 120);
        m_view->Init();
        // All three signals append to one list, so m_events also keeps the order in which they
        // were raised, which the tests compare.
        for (const char *signal : {"Change", "ActionBegin", "ActionComplete"}) {
            const QString name = QString::fromLatin1(signal);
            auto record = [this, name] { m_events.append(name); };
            if (name == u"Change")
                QObject::connect(m_view, &ZEMDocState::Change, record);
            else if (name == u"ActionBegin")
                QObject::connect(m_view, &ZEMDocState::ActionBegin, record);
            else
                QObject::connect(m_view, &ZEMDocState::ActionComplete, record);
        }
        m_view->SetDatabase(m_database);
        m_view->SetCommandList(m_list);
        m_window.show();
        // This refresh may raise signals itself. Clearing the list afterwards makes each test
        // start with no events, so that TakeEvents() returns only what the test caused.
        m_view->Refresh();
        m_events.clear();
    }
    // Lets the view release the command list and the database before the base class tears down its
    // part. A test may already have called Reset() itself, so both calls here must also work on a
    // view that has nothing bound.
    void TearDown() override
    {
        m_view->SetCommandList(nullptr);
        m_view->Reset();
        platform::com::UnregisterProgID(zemobjects::TraceConsoleProgID);
        SimViewTest::TearDown();
    }

    // Clicks the command as a toolbar button would.
    void Click(qint32 key) { m_list->EventItemClick(m_list->CommandItems()->Item(key).get()); }
    // Offline, Admin, Online, Restart Until: "1" on, "0" off.
    QString Enabling() const
    {
        // The position in the string is not the command key, because key 3, the separator, is
        // skipped: the fourth character belongs to key 4. "1100" therefore means Offline and Admin
        // on, Online and Restart Until off.
        QString flags;
        for (qint32 key : {0, 1, 2, 4})
            flags += m_list->CommandItems()->Item(key)->Enabled() ? u'1' : u'0';
        return flags;
    }
    QString ServerState()
    {
        // Asks the simulator directly instead of the view, so a test can tell the real state from
        // the displayed one. The state is the last line of the reply. The inner trim matters: with
        // a trailing newline left in place, the last section would be empty.
        const auto reply = Sim().RunCommand(u"db_state"_s, u"DB1"_s, u"dbm,dbm"_s);
        return reply ? reply->trimmed().section(u'\n', -1).trimmed() : u"(no reply)"_s;
    }
    // The commands sent since the last call that begin with word.
    QStringList Sent(const QString &word)
    {
        // A line matches when the word occurs anywhere in it. The whole buffer is cleared,
        // including lines that did not match, so a second call for another word finds nothing from
        // before the first. To check several words, call once with a common part such as "db_" and
        // filter the result.
        QStringList sent;
        for (const QString &line : std::as_const(m_console->lines))
            if (line.contains(word))
                sent.append(line);
        m_console->lines.clear();
        return sent;
    }
    QStringList TakeEvents() { return std::exchange(m_events, {}); }

    std::shared_ptr<RecordingConsole> m_console = std::make_shared<RecordingConsole>();
    std::shared_ptr<zemobjects::Database> m_database;
    std::shared_ptr<zemcommands::CommandList> m_list = std::make_shared<zemcommands::CommandList>();
    QWidget m_window;
    ZEMDocState *m_view = nullptr;
    QStringList m_events;
};

TEST_F(StateViewTest, AddsItsCommandTableAndShowsTheOnlineInstance)
{
    const auto items = m_list->CommandItems();
    ASSERT_EQ(items->Count(), 5);
    // Indexed by command key, so the order follows ZEMDocStateCommands. The empty string at index
    // 3 is the separator, which is an item of its own and makes the count five.
    const QString captions[] = {u"&Offline"_s, u"&Admin"_s, u"O&nline"_s, QString(),
                                u"Restart &Until"_s};
    for (qint32 key = 0; key < 5; ++key)
        EXPECT_EQ(items->Item(key)->Caption(), captions[key]) << key;
    EXPECT_EQ(Enabling(), u"1100"_s);
    EXPECT_EQ(m_view->Caption(), u"Database"_s);
    EXPECT_EQ(m_view->StateDisplay()->State_(), u"ONLINE"_s);
    EXPECT_TRUE(m_view->StateDisplay()->Caption().endsWith(u"DB1"_s));
    const zemstatus::Filling *filling = m_view->FillingDisplay();
    // Only the fixed words are compared, since the figures between them depend on what the
    // simulator reports.
    EXPECT_TRUE(filling->DataInfo().startsWith(u"Total: "_s)) << filling->DataInfo().toStdString();
    EXPECT_TRUE(filling->DataInfo().contains(u" Free: "_s));
    EXPECT_TRUE(filling->SessionsInfo().startsWith(u"Used: "_s));
    EXPECT_TRUE(filling->SessionsInfo().contains(u"Free: "_s));
    EXPECT_GE(filling->DataPercent(), 0);
}

TEST_F(StateViewTest, OfflineAsksFirstAndSendsNothingOnNo)
{
    BusyWatchingDialogs dialogs(m_list.get());
    dialogs.Answer(vbNo);
    Click(cmdStateOffline);
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].title, u"Confirm Database Shut Down"_s);
    EXPECT_EQ(dialogs.calls[0].buttons, vbQuestion | vbYesNo);
    EXPECT_TRUE(dialogs.calls[0].prompt.endsWith(u"DB1'?"_s));
    // One element of value 0, not an empty vector: one box was shown and no state command was
    // enabled during it. The check of Enabling() at the end shows that they came back on.
    EXPECT_EQ(dialogs.enabledDuringBox, std::vector<int>{0});
    EXPECT_TRUE(Sent(u"db_offline"_s).isEmpty());
    EXPECT_EQ(ServerState(), u"ONLINE"_s);
    // Change is missing because the state did not move; the other two frame the command even when
    // the user declines.
    EXPECT_EQ(TakeEvents(), (QStringList{u"ActionBegin"_s, u"ActionComplete"_s}));
    EXPECT_EQ(Enabling(), u"1100"_s);
}

TEST_F(StateViewTest, WalksOfflineAdminOnlineAndRestartUntil)
{
    BusyWatchingDialogs dialogs(m_list.get());
    dialogs.Answer(vbYes);
    Click(cmdStateOffline);
    EXPECT_EQ(ServerState(), u"OFFLINE"_s);
    EXPECT_EQ(m_view->StateDisplay()->State_(), u"OFFLINE"_s);
    EXPECT_EQ(TakeEvents(), (QStringList{u"ActionBegin"_s, u"Change"_s, u"ActionComplete"_s}));
    EXPECT_EQ(Enabling(), u"0111"_s);

    Click(cmdStateAdmin); // no question from OFFLINE
    EXPECT_EQ(ServerState(), u"ADMIN"_s);
    EXPECT_EQ(Enabling(), u"1011"_s);
    Click(cmdStateOnline); // Online never asks
    EXPECT_EQ(ServerState(), u"ONLINE"_s);
    // Still the one box from going offline, which proves that neither the step to ADMIN nor the
    // step to ONLINE asked anything.
    EXPECT_EQ(dialogs.calls.size(), 1u);
    // Covers two clicks, Admin and Online, because the events were last taken before both.
    EXPECT_EQ(TakeEvents(), (QStringList{u"ActionBegin"_s, u"Change"_s, u"ActionComplete"_s,
                                         u"ActionBegin"_s, u"Change"_s, u"ActionComplete"_s}));

    dialogs.Answer(vbYes);
    Click(cmdStateOffline);
    ASSERT_EQ(ServerState(), u"OFFLINE"_s);
    // Both results are thrown away on purpose. The calls empty the buffers, so the checks below
    // see only the traffic and events of the restart.
    Sent(u"db_"_s);
    TakeEvents();
    const QDateTime until(QDate(2027, 1, 2), QTime(3, 4, 5));
    // Must exist before the click, because the dialog is modal and the click does not return until
    // it has been closed. The answer for the confirmation that follows the dialog has to be queued
    // beforehand for the same reason.
    ModalHandler<frmOnlineUntil> restart([&until](frmOnlineUntil &dialog) {
        qobject_cast<platform::controls::DateInput *>(dialog.DateInput())->SetValue(until.date());
        qobject_cast<platform::controls::TimeInput *>(dialog.TimeInput())->SetValue(until.time());
        QTest::mouseClick(dialog.ButtonOK(), Qt::LeftButton);
    });
    dialogs.Answer(vbYes);
    Click(cmdStateOnlineUntil);
    EXPECT_TRUE(restart.Handled());
    // Two shutdown questions and the restart confirmation, which is therefore calls[2].
    ASSERT_EQ(dialogs.calls.size(), 3u);
    EXPECT_EQ(dialogs.calls[2].title, u"Confirm Restart Until"_s);
    EXPECT_EQ(dialogs.calls[2].buttons, vbExclamation | vbYesNo);
    EXPECT_TRUE(dialogs.calls[2].prompt.contains(u"\r\n\r\nThe data after the specified time will be lost."_s));
    const QStringList online = Sent(u"db_online"_s);
    ASSERT_EQ(online.size(), 1);
    // Date and time are sent as two zero-padded groups: 2 January 2027, 03:04:05 becomes 20270102
    // 030405.
    EXPECT_TRUE(online[0].contains(u" -u 20270102 030405"_s)) << online[0].toStdString();
    EXPECT_EQ(ServerState(), u"ONLINE"_s);
    EXPECT_EQ(TakeEvents(), (QStringList{u"ActionBegin"_s, u"Change"_s, u"ActionComplete"_s}));
}

TEST_F(StateViewTest, RestartUntilCanceledOrAnsweredNoSendsNothing)
{
    BusyWatchingDialogs dialogs(m_list.get());
    dialogs.Answer(vbYes);
    Click(cmdStateOffline);
    Sent(u"db_"_s);
    TakeEvents();
    {
        // Each handler has its own block, so it is gone before the next one is created. Escape
        // ends the command inside the dialog, before any confirmation, which is why vbNo is queued
        // only for the second attempt.
        ModalHandler<frmOnlineUntil> cancel(
            [](frmOnlineUntil &dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
        EXPECT_FALSE(m_view->Command(cmdStateOnlineUntil));
        EXPECT_TRUE(cancel.Handled());
    }
    {
        ModalHandler<frmOnlineUntil> confirm(
            [](frmOnlineUntil &dialog) { QTest::mouseClick(dialog.ButtonOK(), Qt::LeftButton); });
        dialogs.Answer(vbNo);
        EXPECT_FALSE(m_view->Command(cmdStateOnlineUntil));
        EXPECT_TRUE(confirm.Handled());
    }
    EXPECT_TRUE(Sent(u"db_online"_s).isEmpty());
    EXPECT_EQ(ServerState(), u"OFFLINE"_s);
    // Two attempts, each with its own begin and complete. Neither changed the state, so there is
    // no Change.
    EXPECT_EQ(TakeEvents(), (QStringList{u"ActionBegin"_s, u"ActionComplete"_s, u"ActionBegin"_s,
                                         u"ActionComplete"_s}));
    EXPECT_EQ(Enabling(), u"0111"_s);
}

TEST_F(StateViewTest, ServerErrorIsShownAsNumberAndText)
{
    BusyWatchingDialogs dialogs(m_list.get());
    // Makes the simulator refuse db_admin, so the command fails after the user has agreed to the
    // shutdown.
    ASSERT_TRUE(Sim().InjectFault(u"command=db_admin error=\"-24994,ERR_STATE:kernel refused\""_s))
        << Sim().Error().toStdString();
    dialogs.Answer(vbYes);
    EXPECT_FALSE(m_view->Command(cmdStateAdmin));
    // The first box is the shutdown question, answered with the queued Yes. The second is the
    // error, which finds the queue empty and takes its default button.
    ASSERT_EQ(dialogs.calls.size(), 2u);
    const MsgBoxCall &error = dialogs.calls[1];
    EXPECT_EQ(error.title, u"Error"_s);
    EXPECT_EQ(error.buttons, vbOKOnly | vbExclamation);
    const auto lastError = m_database->LastError();
    EXPECT_EQ(error.prompt, QString::number(lastError->Number()) + u' ' + lastError->Text());
    EXPECT_TRUE(error.prompt.startsWith(u"-24994 "_s)) << error.prompt.toStdString();
    EXPECT_TRUE(error.prompt.contains(u"kernel refused"_s));
    EXPECT_EQ(ServerState(), u"ONLINE"_s);
    EXPECT_EQ(TakeEvents(), (QStringList{u"ActionBegin"_s, u"ActionComplete"_s}));
    EXPECT_EQ(Enabling(), u"1100"_s); // recomputed after the failure
}

TEST_F(StateViewTest, ResetClearsTheDisplayAndDropsTheReferences)
{
    m_view->Reset();
    EXPECT_EQ(m_view->Database(), nullptr);
    EXPECT_EQ(m_view->CommandList(), nullptr);
    EXPECT_TRUE(m_view->StateDisplay()->State_().isEmpty());
    // With no database bound the command returns false before ActionBegin, so a caller must not
    // wait for ActionComplete in that case.
    EXPECT_FALSE(m_view->Command(cmdStateOffline)); // nothing bound: no events, no call
    EXPECT_TRUE(TakeEvents().isEmpty());
}

// The server gives a negative log segment size: the log threshold computes to millions.
class NegativeSegmentStateViewTest : public StateViewTest
{
protected:
    QString Attributes() const override { return u"logSegmentSize=\"-900000000\""_s; }
    ScriptedDialogs m_dialogs; // before SetUp, whose refresh shows the first box
};

TEST_F(NegativeSegmentStateViewTest, AnOutOfRangeFigureShowsTheBarsAndTheErrorBox)
{
    // The box was shown during SetUp. Binding the database, binding the list and refreshing
    // together produce just one.
    ASSERT_EQ(m_dialogs.Calls().size(), 1u);
    const MsgBoxCall &box = m_dialogs.Calls()[0];
    EXPECT_EQ(box.title, u"Internal Error"_s);
    EXPECT_EQ(box.buttons, vbOKOnly | vbExclamation);
    EXPECT_TRUE(box.prompt.endsWith(u"\r\n\r\n6: Overflow"_s)) << box.prompt.toStdString();

    // The rest of the display is complete, the log thresholds clamped to the bar's range.
    const zemstatus::Filling *filling = m_view->FillingDisplay();
    EXPECT_EQ(m_view->StateDisplay()->State_(), u"ONLINE"_s);
    EXPECT_TRUE(filling->DataInfo().startsWith(u"Total: "_s)) << filling->DataInfo().toStdString();
    EXPECT_TRUE(filling->SessionsInfo().startsWith(u"Used: "_s));
    EXPECT_GE(filling->LogPercent(), 0);
    const auto *logBar = filling->findChild<zemstatus::ProgressBar *>(u"pbrLog"_s);
    ASSERT_NE(logBar, nullptr);
    EXPECT_EQ(logBar->ColdPercent(), 100);
    EXPECT_EQ(logBar->HotPercent(), 100);

    // F5 refreshes again: another box, and the program goes on.
    m_view->setFocus();
    QTest::keyClick(m_view, Qt::Key_F5);
    // The count includes the box from SetUp, so F5 added exactly one.
    EXPECT_EQ(m_dialogs.Calls().size(), 2u);
    EXPECT_EQ(TakeEvents(), (QStringList{u"ActionBegin"_s, u"ActionComplete"_s}));
}

// A 7.3 server: the shutdown question is the three-button dialog.
class OldServerStateViewTest : public StateViewTest
{
protected:
    QString Release() const override { return u"7.3.00.25"_s; }
};

TEST_F(OldServerStateViewTest, QuickInTheShutdownDialogShutsDownImmediately)
{
    BusyWatchingDialogs dialogs(m_list.get());
    // On this release a dialog takes the place of the message box, so the choice is made by a
    // handler and dialogs.calls must stay empty.
    ModalHandler<frmShutdown> quick([](frmShutdown &dialog) {
        EXPECT_TRUE(dialog.InfoLabel()->text().contains(u"choose 'Quick'."_s));
        QTest::mouseClick(dialog.ButtonQuick(), Qt::LeftButton);
    });
    EXPECT_TRUE(m_view->Command(cmdStateOffline)) << m_database->LastError()->Text().toStdString();
    EXPECT_TRUE(quick.Handled());
    EXPECT_TRUE(dialogs.calls.empty());
    const QStringList sent = Sent(u"db_offline"_s);
    ASSERT_EQ(sent.size(), 1);
    // Quick is passed on as an option of the same db_offline command, not as a separate command.
    EXPECT_TRUE(sent[0].contains(u"-immediate"_s)) << sent[0].toStdString();
    EXPECT_EQ(ServerState(), u"OFFLINE"_s);
}

TEST_F(OldServerStateViewTest, ClosingOrCancelingTheShutdownDialogShutsNothingDown)
{
    BusyWatchingDialogs dialogs(m_list.get());
    {
        ModalHandler<frmShutdown> close([](frmShutdown &dialog) { dialog.close(); });
        EXPECT_FALSE(m_view->Command(cmdStateAdmin));
        EXPECT_TRUE(close.Handled());
    }
    {
        ModalHandler<frmShutdown> escape(
            [](frmShutdown &dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
        EXPECT_FALSE(m_view->Command(cmdStateOffline));
        EXPECT_TRUE(escape.Handled());
    }
    // Taken once and filtered below, because a second call to Sent() would find the buffer already
    // cleared.
    const QStringList sent = Sent(u"db_"_s);
    for (const QString &word : {u"db_offline"_s, u"db_cold"_s, u"db_admin"_s})
        EXPECT_TRUE(sent.filter(word).isEmpty()) << word.toStdString();
    EXPECT_EQ(ServerState(), u"ONLINE"_s);
    EXPECT_EQ(TakeEvents(), (QStringList{u"ActionBegin"_s, u"ActionComplete"_s, u"ActionBegin"_s,
                                         u"ActionComplete"_s}));
}

// A 7.1 server with the automatic log backup on: asks about it before the shutdown dialog.
class AutoLogStateViewTest : public StateViewTest
{
protected:
    QString Release() const override { return u"7.1.00.30"_s; }
    QString Attributes() const override { return u"autosave=\"ON\""_s; }
};

// The log question comes before the shutdown dialog, so no handler for frmShutdown is set up:
// after Cancel that dialog must not open, and neither autosave_off nor a shutdown may be sent.
TEST_F(AutoLogStateViewTest, CancelOfTheAutologQuestionStopsBeforeAnyCall)
{
    BusyWatchingDialogs dialogs(m_list.get());
    dialogs.Answer(vbCancel);
    EXPECT_FALSE(m_view->Command(cmdStateOffline));
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].title, u"Confirm AutoLog Off"_s);
    EXPECT_EQ(dialogs.calls[0].buttons, vbExclamation | vbOKCancel);
    EXPECT_TRUE(Sent(u"autosave_off"_s).isEmpty());
    EXPECT_EQ(ServerState(), u"ONLINE"_s);
}

TEST_F(AutoLogStateViewTest, OKSwitchesAutologOffThenAsksHowToShutDown)
{
    BusyWatchingDialogs dialogs(m_list.get());
    dialogs.Answer(vbOK);
    // Return confirms the dialog from the keyboard. The queued OK answers the log question that
    // comes first; only then does this dialog appear.
    ModalHandler<frmShutdown> wait(
        [](frmShutdown &dialog) { QTest::keyClick(&dialog, Qt::Key_Return); });
    EXPECT_TRUE(m_view->Command(cmdStateOffline)) << m_database->LastError()->Text().toStdString();
    EXPECT_TRUE(wait.Handled());
    EXPECT_EQ(Sent(u"autosave_off"_s).size(), 1);
    EXPECT_EQ(ServerState(), u"OFFLINE"_s);
}

// The in-memory type asks the plain question on any server.
class InMemoryStateViewTest : public StateViewTest
{
protected:
    QString Release() const override { return u"7.3.00.25"_s; }
    QString Attributes() const override { return u"type=\"AMB\""_s; }
};

// Uses the same 7.3 release as the old server fixture, so the type alone accounts for the plain
// question. No dialog handler is needed, and no db_ command sent may carry the immediate option.
TEST_F(InMemoryStateViewTest, ShutdownIsAPlainQuestionAndNeverQuick)
{
    BusyWatchingDialogs dialogs(m_list.get());
    dialogs.Answer(vbYes);
    EXPECT_TRUE(m_view->Command(cmdStateAdmin)) << m_database->LastError()->Text().toStdString();
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].buttons, vbQuestion | vbYesNo);
    for (const QString &line : Sent(u"db_"_s))
        EXPECT_FALSE(line.contains(u"immediate"_s)) << line.toStdString();
    EXPECT_EQ(ServerState(), u"ADMIN"_s);
}

// This instance is the master node of a hot-standby cluster.
class HotStandbyStateViewTest : public StateViewTest
{
protected:
    QString Release() const override { return u"7.6.00.12"_s; }
    QString Elements() const override
    {
        // The current address is that of node 1, which is ONLINE while node 2 is STANDBY; the test
        // expects this to make the instance the master.
        return uR"(<hotstandby official="HSVIRT" current="127.0.0.1">
        <node number="1" name="127.0.0.1" state="ONLINE"/>
        <node number="2" name="nodeB" state="STANDBY"/>
      </hotstandby>)"_s;
    }
};

TEST_F(HotStandbyStateViewTest, AllFourCommandsStayOffOnAClusterNode)
{
    // Confirms first that the cluster was recognised. The same release without these elements
    // gives "1100" when ONLINE, so the zeros below come from the cluster. The second refresh shows
    // that they are not switched on again later.
    ASSERT_EQ(m_database->HotStandby()->NodeType(0), zemobjects::zemHSNTMaster);
    EXPECT_EQ(Enabling(), u"0000"_s);
    m_view->Refresh();
    EXPECT_EQ(Enabling(), u"0000"_s);
}

} // namespace
} // namespace zemviews
