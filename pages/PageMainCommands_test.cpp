// The overview page's state commands driven as a user does, through its command list, with
// scripted answers to the questions; the page refills in place after every change.

#include "pages/PageMain.h"

#include "commands/CommandItem.h"
#include "commands/CommandItems.h"
#include "commands/CommandList.h"
#include "objects/configuration/HotStandby.h"
#include "objects/session/Database.h"
#include "objects/session/TraceConsole.h"
#include "pages/InfoPagesTesting_p.h"
#include "platform/com/ObjectFactory.h"
#include "platform/controls/DateInput.h"
#include "platform/controls/TimeInput.h"
#include "platform/win/MsgBox.h"
#include "views/core/ViewTesting_p.h"
#include "views/core/frmOnlineUntil.h"
#include "views/core/frmShutdown.h"

#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace zempages {
namespace {

using namespace Qt::StringLiterals;
using namespace platform::win;

// Records the commands a session sends.
class RecordingConsole final : public zemobjects::TraceConsole
{
public:
    // Hands out the same console number on every call. AddLine ignores that number, so the lines
    // of any session using this recorder end up in one list, in the order they were sent.
    int OpenConsole() override { return 1; }
    void SetTitle(int, const QString &) override {}
    void SetFilename(int, const QString &) override {}
    // Keeps the sent text but not the reply, which goes to AddResult and is dropped. Counting
    // entries in the list therefore counts commands.
    void AddLine(int, const QString &text) override { lines.append(text); }
    void AddResult(int, const QString &) override {}
    QStringList lines;
};

// Fixture for one instance on the simulator, already shown on the overview page when a test body
// starts. A test clicks a command, then checks four things: the questions asked, the commands sent
// (Sent), the page text (Shown) and the browser's signals (TakeEvents). Derived fixtures change
// the simulated server by overriding Release, Attributes or Elements.
class StateCommandsTest : public zemviews::testing::SimViewTest
{
protected:
    zemsim::testing::ProcessOptions Options() const override
    {
        zemsim::testing::ProcessOptions options;
        // The three parts are virtual calls, so a derived fixture replaces just the one it needs
        // and inherits the rest. OldServerStateCommandsTest, for example, changes release and
        // attributes but keeps the empty element list.
        options.profileXml = testing::InstanceProfile(Release(), Attributes(), Elements());
        return options;
    }
    virtual QString Release() const { return u"7.6.00.12"_s; }
    virtual QString Attributes() const { return u"state=\"ONLINE\""_s; }
    virtual QString Elements() const { return {}; }

    void SetUp() override
    {
        SimViewTest::SetUp();
        modGlobal::SetResource(&viewHost.resource);
        // The lambda holds its own share of the recorder and returns that same object for each
        // creation, so what a session writes is what Sent() reads. The registration has to come
        // before SetConsole(true) and Opened() below, or the session could not be given this
        // recorder.
        platform::com::RegisterProgID<zemobjects::TraceConsole>(
            zemobjects::TraceConsoleProgID,
            [console = m_console]() -> std::shared_ptr<zemobjects::TraceConsole> { return console; });
        browser.SetHTMLPath(folder.Path());
        browser.resize(800, 600);
        browser.show();
        database = NewDatabase(u"DB1"_s, u"dbm"_s);
        database->SetPassword(u"dbm"_s);
        database->SetConsole(true);
        Opened(database, true);
        testing::ReadOverviewObjects(*database);
        // The three signals go into one list as text, so a test can compare their order as well as
        // their number. The bool of ActionComplete is formatted as a digit: "ActionComplete:1"
        // means the state was reported as changed, "ActionComplete:0" that it was not.
        QObject::connect(&browser, &Browser::PageComplete, [this](Page *p) { events << u"PageComplete:"_s + p->Name(); });
        QObject::connect(&browser, &Browser::ActionBegin, [this] { events << u"ActionBegin"_s; });
        QObject::connect(&browser, &Browser::ActionComplete,
                         [this](bool refresh) { events << u"ActionComplete:%1"_s.arg(refresh); });
        page = browser.PageMain();
        page->Show(database);
        // Taken after the first Show, when the template is loaded. State commands refill this
        // document in place, so the pointer stays usable across them. The tests that reload the
        // template ask the browser for its document again instead.
        document = browser.WBR(zemWebBrowserMain)->Document();
        // Drops what the first Show raised, so each test starts from an empty list.
        events.clear();
    }
    void TearDown() override
    {
        // Runs the steps of SetUp backwards: the browser is cleaned up while the resource is still
        // set, and the base fixture goes last.
        browser.CleanUp();
        modGlobal::SetResource(nullptr);
        SimViewTest::TearDown();
    }

    // As the host's menu does with a click on the page's entry.
    void Click(qint32 key)
    {
        // Takes the route of a user's click, through the command list. Tests call page->Command()
        // directly for keys a user could not click at that moment: the separator, or a command
        // that is switched off.
        zemcommands::CommandList *list = page->Commandlist();
        list->EventItemClick(list->CommandItems()->Item(key).get());
    }
    // Offline, Admin, Online, Restart Until: "1" on, "0" off.
    QString Enabling() const
    {
        QString flags;
        // The order of the keys fixes the meaning of each digit. "1100" is an online instance,
        // where Offline and Admin are on and both restarts are off; "0111" is an offline one. The
        // separator key is left out.
        for (qint32 key : {PageMain::cmdOffline, PageMain::cmdAdmin, PageMain::cmdOnline, PageMain::cmdOnlineUntil})
            flags += page->Commandlist()->CommandItems()->Item(key)->Enabled() ? u'1' : u'0';
        return flags;
    }
    QString Shown(const QString &id) const { return document->Item(id).InnerText(); }
    // The commands sent since the last call that start with the word.
    QStringList Sent(const QString &word)
    {
        QStringList matching;
        for (const QString &line : m_console->lines) {
            if (line.startsWith(word))
                matching << line;
        }
        // Clears the whole record, including lines that did not match. A bare Sent() call thus
        // serves as a reset before the step under test, and a second call for another word finds
        // nothing from before the first.
        m_console->lines.clear();
        return matching;
    }
    // Returns the events so far and leaves the list empty, so the next comparison covers just the
    // steps after this call.
    QStringList TakeEvents() { return std::exchange(events, {}); }

    testing::TemplateFolder folder;
    Browser browser;
    std::shared_ptr<zemobjects::Database> database;
    PageMain *page = nullptr;
    platform::html::HtmlDocument *document = nullptr;
    QStringList events;
    std::shared_ptr<RecordingConsole> m_console = std::make_shared<RecordingConsole>();
};

// Walks one instance through ONLINE, OFFLINE, ADMIN, ONLINE, OFFLINE and back to ONLINE. The calls
// in dialogs add up over the whole test, so the indexes and sizes below count from its beginning.
TEST_F(StateCommandsTest, OfflineAdminOnlineAndRestartUntilRefillThePageInPlace)
{
    const QString name = database->Name();
    ASSERT_EQ(Shown(u"txtState"_s), u"ONLINE"_s);
    EXPECT_EQ(Enabling(), u"1100"_s);
    ScriptedDialogs dialogs;

    // No keeps the instance online and sends nothing.
    dialogs.Answer(vbNo);
    // Throws away what opening the database recorded, so the empty list expected below speaks for
    // the click alone.
    Sent(u"db_"_s);
    Click(PageMain::cmdOffline);
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].title, u"Confirm Database Shut Down"_s);
    EXPECT_EQ(dialogs.Calls()[0].prompt,
              u"Are you sure you want to shut down the database instance '"_s + name + u"'?"_s);
    EXPECT_EQ(dialogs.Calls()[0].buttons, vbYesNo | vbQuestion);
    EXPECT_EQ(Sent(u"db_"_s), QStringList());
    EXPECT_EQ(Shown(u"txtState"_s), u"ONLINE"_s);
    EXPECT_EQ(Enabling(), u"1100"_s);
    // A declined command is still bracketed by both signals; just the flag tells the host that
    // nothing changed.
    EXPECT_EQ(TakeEvents(), (QStringList{u"ActionBegin"_s, u"ActionComplete:0"_s}));

    // Yes shuts it down; the same document shows the new state.
    dialogs.Answer(vbYes);
    Click(PageMain::cmdOffline);
    // The same pointer shows that the template was not loaded again. The event list below agrees,
    // since it has no PageComplete between begin and complete.
    EXPECT_EQ(browser.WBR(zemWebBrowserMain)->Document(), document);
    EXPECT_EQ(Sent(u"db_offline"_s).size(), 1);
    EXPECT_EQ(Shown(u"txtState"_s), u"OFFLINE"_s);
    EXPECT_EQ(document->Item(u"imgOffline"_s).StyleVisibility(), u"visible"_s);
    EXPECT_EQ(Shown(u"Datapct"_s), u" "_s);
    EXPECT_EQ(Enabling(), u"0111"_s);
    EXPECT_EQ(TakeEvents(), (QStringList{u"ActionBegin"_s, u"ActionComplete:1"_s}));

    // Admin from OFFLINE and Online ask nothing.
    Click(PageMain::cmdAdmin);
    EXPECT_EQ(Sent(u"db_admin"_s).size(), 1);
    EXPECT_EQ(Shown(u"txtState"_s), u"ADMIN"_s);
    EXPECT_EQ(Enabling(), u"1011"_s);
    Click(PageMain::cmdOnline);
    EXPECT_EQ(Shown(u"txtState"_s), u"ONLINE"_s);
    EXPECT_EQ(Enabling(), u"1100"_s);
    // Still the two questions from the Offline clicks, which proves that neither Admin from
    // OFFLINE nor Online opened a box.
    EXPECT_EQ(dialogs.Calls().size(), 2u);
    TakeEvents();

    // Restart Until: the date dialog, then the question with the chosen moment.
    dialogs.Answer(vbYes);
    Click(PageMain::cmdOffline);
    ASSERT_EQ(Shown(u"txtState"_s), u"OFFLINE"_s);
    Sent(u"db_"_s);
    const QDateTime until(QDate(2027, 1, 2), QTime(3, 4, 5));
    // Has to exist before the click, because the modal dialog opens and closes inside it. The
    // lambda fills in date and time, then presses OK, which lets Click() return.
    zemviews::testing::ModalHandler<zemviews::frmOnlineUntil> restart([&until](zemviews::frmOnlineUntil &dialog) {
        qobject_cast<platform::controls::DateInput *>(dialog.DateInput())->SetValue(until.date());
        qobject_cast<platform::controls::TimeInput *>(dialog.TimeInput())->SetValue(until.time());
        QTest::mouseClick(dialog.ButtonOK(), Qt::LeftButton);
    });
    dialogs.Answer(vbYes);
    Click(PageMain::cmdOnlineUntil);
    EXPECT_TRUE(restart.Handled());
    // The four boxes are the refused Offline, the accepted one, the second accepted one and the
    // restart question. The date dialog is a form of its own and does not count here.
    ASSERT_EQ(dialogs.Calls().size(), 4u);
    EXPECT_EQ(dialogs.Calls()[3].title, u"Confirm Restart Until"_s);
    EXPECT_EQ(dialogs.Calls()[3].buttons, vbYesNo | vbExclamation);
    // Only the text around the moment is compared. The date itself is checked in the command that
    // was sent.
    EXPECT_TRUE(dialogs.Calls()[3].prompt.startsWith(
        u"Are you sure you want to restart the database instance '"_s + name + u"' until "_s));
    EXPECT_TRUE(dialogs.Calls()[3].prompt.endsWith(u"?\r\n\r\nData after the specified time will be lost."_s));
    const QStringList online = Sent(u"db_online"_s);
    ASSERT_EQ(online.size(), 1);
    // 2 January 2027 is passed as year, month and day digits without separators.
    EXPECT_TRUE(online[0].contains(u"20270102"_s)) << online[0].toStdString();
    EXPECT_EQ(Shown(u"txtState"_s), u"ONLINE"_s);
    // Events were last taken after Online, so the first pair belongs to the second Offline and the
    // other to Restart Until. Both report a change.
    EXPECT_EQ(TakeEvents(), (QStringList{u"ActionBegin"_s, u"ActionComplete:1"_s, u"ActionBegin"_s,
                                         u"ActionComplete:1"_s}));
}

TEST_F(StateCommandsTest, RestartUntilCanceledInTheDialogOrAnsweredNoSendsNothing)
{
    ScriptedDialogs dialogs;
    dialogs.Answer(vbYes);
    Click(PageMain::cmdOffline);
    ASSERT_EQ(Shown(u"txtState"_s), u"OFFLINE"_s);
    Sent(u"db_"_s);
    TakeEvents();
    {
        // Escape closes the dialog, and no answer is scripted for a question after it. The block
        // ends this handler's life before the next one is set up for the same dialog type.
        zemviews::testing::ModalHandler<zemviews::frmOnlineUntil> cancel(
            [](zemviews::frmOnlineUntil &dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
        Click(PageMain::cmdOnlineUntil);
        EXPECT_TRUE(cancel.Handled());
    }
    {
        zemviews::testing::ModalHandler<zemviews::frmOnlineUntil> confirm(
            [](zemviews::frmOnlineUntil &dialog) { QTest::mouseClick(dialog.ButtonOK(), Qt::LeftButton); });
        // Here the dialog is accepted with its preset moment, so the refusal has to come from the
        // question that follows.
        dialogs.Answer(vbNo);
        Click(PageMain::cmdOnlineUntil);
        EXPECT_TRUE(confirm.Handled());
    }
    // The record was last cleared before both attempts, so this one check covers the two ways of
    // backing out.
    EXPECT_EQ(Sent(u"db_"_s), QStringList());
    EXPECT_EQ(Shown(u"txtState"_s), u"OFFLINE"_s);
    EXPECT_EQ(Enabling(), u"0111"_s);
    EXPECT_EQ(TakeEvents(), (QStringList{u"ActionBegin"_s, u"ActionComplete:0"_s, u"ActionBegin"_s,
                                         u"ActionComplete:0"_s}));
}

// Automatic log backup on a server before 7.2 that refuses to switch it off.
class OldServerStateCommandsTest : public StateCommandsTest
{
protected:
    QString Release() const override { return u"7.1.04.07"_s; }
    QString Attributes() const override { return u"state=\"ONLINE\" autosave=\"ON\""_s; }
};

TEST_F(OldServerStateCommandsTest, AFailedAutoLogOffIsShownAndNothingIsShutDown)
{
    // Makes the simulator answer autosave_off with error -24900. Without this the log backup would
    // be switched off and the shutdown would go on to its own question.
    ASSERT_TRUE(database->Command(u"sim_fault scope=instance command=autosave_off error=-24900,ERR_AUTOSAVE:refused"_s));
    ScriptedDialogs dialogs;
    dialogs.Answer(vbOK);
    Sent(u"db_"_s);
    Click(PageMain::cmdOffline);
    // The confirmation and the error box, and no third call: the shutdown question is not reached
    // once switching off the log backup has failed.
    ASSERT_EQ(dialogs.Calls().size(), 2u);
    EXPECT_EQ(dialogs.Calls()[0].title, u"Confirm Automatic Log Backup Off"_s);
    EXPECT_EQ(dialogs.Calls()[1].title, u"Error"_s);
    EXPECT_TRUE(dialogs.Calls()[1].prompt.startsWith(u"-24900 "_s)) << dialogs.Calls()[1].prompt.toStdString();
    EXPECT_EQ(Sent(u"db_"_s), QStringList());
    EXPECT_EQ(Shown(u"txtState"_s), u"ONLINE"_s);
    EXPECT_EQ(Enabling(), u"1100"_s);
    EXPECT_EQ(TakeEvents(), (QStringList{u"ActionBegin"_s, u"ActionComplete:0"_s}));
}

TEST_F(StateCommandsTest, TheSeparatorKeyRefillsAndReportsAChangeWithoutSendingAnything)
{
    Sent(u"db_"_s);
    // The separator has no action of its own, yet the page refills and reports a change for it, so
    // ActionComplete:1 does not prove that a command was sent.
    page->Command(PageMain::cmdOnlineUntilSep);
    EXPECT_EQ(Sent(u"db_"_s), QStringList());
    EXPECT_EQ(TakeEvents(), (QStringList{u"ActionBegin"_s, u"ActionComplete:1"_s}));
    // Offline while OFFLINE sends nothing and reports no change.
    ScriptedDialogs dialogs;
    dialogs.Answer(vbYes);
    Click(PageMain::cmdOffline);
    TakeEvents();
    Sent(u"db_"_s);
    // Called directly because Offline is switched off in this state. The page itself must notice
    // that the instance is not in a state to shut down, send nothing and report 0.
    page->Command(PageMain::cmdOffline);
    EXPECT_EQ(Sent(u"db_"_s), QStringList());
    EXPECT_EQ(TakeEvents(), (QStringList{u"ActionBegin"_s, u"ActionComplete:0"_s}));
}

TEST_F(StateCommandsTest, AreaLinksRaiseTheHostsCommandAndF5Reloads)
{
    QStringList commands;
    QObject::connect(&browser, &Browser::Command, [&](qint32 command) { commands << QString::number(command); });
    // A link as the area-full warning writes it, and one in capitals that is no command link.
    document->Item(u"txtTopWarningInfo"_s)
        .SetInnerHTML(uR"(<a href="" id="guicmd00065">Volumes</a> <a href="" id="GUICMD00035">Backup</a>)"_s);
    // The number is read from the digits of the id, without its leading zeros: "guicmd00065"
    // raises command 65. The prefix is compared with case, so the link in capitals raises nothing.
    document->Item(u"guicmd00065"_s).Click();
    document->Item(u"GUICMD00035"_s).Click();
    EXPECT_EQ(commands, QStringList{u"65"_s});

    // The reload finishes later, in the event loop, so the spy is set up before the key press and
    // waited on. A reload also differs from a refill in its events: PageComplete comes between
    // begin and complete, and the flag is 0.
    QSignalSpy complete(&browser, &Browser::ActionComplete);
    QTest::keyClick(browser.WBR(zemWebBrowserMain), Qt::Key_F5);
    ASSERT_TRUE(complete.wait(5000));
    EXPECT_EQ(TakeEvents(), (QStringList{u"ActionBegin"_s, u"PageComplete:Main"_s, u"ActionComplete:0"_s}));
    EXPECT_EQ(browser.WBR(zemWebBrowserMain)->Document()->Item(u"txtState"_s).InnerText(), u"ONLINE"_s);
    EXPECT_EQ(Enabling(), u"1100"_s);
}

TEST_F(StateCommandsTest, AMissingElementEndsTheFillWithTheInternalErrorBox)
{
    QFile file(folder.FilePath(u"Main.htm"_s));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(file.readAll());
    file.close();
    // Renames the id in this test's template on disk, so the element cannot be found when the hot
    // standby part is filled. The page already loaded is not affected until it is refreshed.
    text.replace(u"id=\"tabHotStandby\""_s, u"id=\"tabGone\""_s);
    // Truncating matters because the new text is shorter than the old one; otherwise the end of
    // the old template would remain behind it.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
    file.close();
    ScriptedDialogs dialogs;
    page->Command(PageMain::cmdRefresh);
    // The spy may be created after the command, since the load completes in the event loop and not
    // within Command().
    QSignalSpy complete(&browser, &Browser::ActionComplete);
    ASSERT_TRUE(complete.wait(5000));
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].title, u"Internal Error"_s);
    EXPECT_TRUE(dialogs.Calls()[0].prompt.startsWith(u"Internal Error on page 'Main'\r\n\r\n91: "_s))
        << dialogs.Calls()[0].prompt.toStdString();
    // The content stays hidden when the fill fails, so no half-filled page is seen. Both closing
    // signals still arrive, as the next check shows, and the host is not left waiting.
    EXPECT_EQ(browser.WBR(zemWebBrowserMain)->Document()->Item(u"divFrmCnt"_s).StyleDisplay(), u"none"_s);
    EXPECT_EQ(TakeEvents(), (QStringList{u"ActionBegin"_s, u"PageComplete:Main"_s, u"ActionComplete:0"_s}));
}

// A 7.3 server asks with the three-button dialog; Quick shuts down at once.
class Release73StateCommandsTest : public StateCommandsTest
{
protected:
    QString Release() const override { return u"7.3.00.25"_s; }
};

TEST_F(Release73StateCommandsTest, QuickInTheShutdownDialogGoesToAdminAtOnce)
{
    ScriptedDialogs dialogs;
    Sent(u"db_"_s);
    zemviews::testing::ModalHandler<zemviews::frmShutdown> quick(
        [](zemviews::frmShutdown &dialog) { QTest::mouseClick(dialog.ButtonQuick(), Qt::LeftButton); });
    Click(PageMain::cmdAdmin);
    EXPECT_TRUE(quick.Handled());
    // The whole question is put by the shutdown form, so no message box may appear beside it.
    EXPECT_TRUE(dialogs.Calls().empty());
    const QStringList sent = Sent(u"db_"_s);
    ASSERT_FALSE(sent.isEmpty());
    // The sent lines are joined because the check is about the option being present, not about
    // which of the commands carries it.
    EXPECT_TRUE(sent.join(u' ').contains(u"-immediate"_s)) << sent.join(u' ').toStdString();
    EXPECT_EQ(Shown(u"txtState"_s), u"ADMIN"_s);
}

// The page of one node's own object of a cluster offers no state command.
class ClusterStateCommandsTest : public StateCommandsTest
{
protected:
    QString Elements() const override
    {
        // The official name equals the address the fixture connects to, so the database counts as
        // reached through the virtual server name and keeps its commands.
        return uR"(<hotstandby official="127.0.0.1" current="nodeA">
        <node number="1" name="nodeA" state="ONLINE"/>
        <node number="2" name="nodeB" state="STANDBY"/>
      </hotstandby>)"_s;
    }
};

TEST_F(ClusterStateCommandsTest, ANodesOwnObjectHasAllFourCommandsOff)
{
    EXPECT_EQ(Enabling(), u"1100"_s); // through the virtual server name
    const auto node = database->HotStandby()->NodeDatabase(1);
    ASSERT_NE(node, nullptr);
    // Shows another database object while the template is loaded, so this is a refill, and it has
    // to set the command states again for the node.
    page->Show(node);
    EXPECT_EQ(Enabling(), u"0000"_s);
}

} // namespace
} // namespace zempages
