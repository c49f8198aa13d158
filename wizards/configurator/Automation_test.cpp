// The program served for an automation client that started it by its ProgID.

#include "platform/com/AutomationError.h"
#include "platform/com/MemberTable.h"
#include "platform/com/ObjectFactory.h"
#include "platform/com/testing/AutomationTesting.h"
#include "platform/ipc/testing/ProcessBus.h"
#include "platform/testing/TestEnvironment.h"
#include "wizards/configurator/CGWConstants.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

namespace zemconfigurator {
namespace {

using namespace Qt::StringLiterals;

using platform::com::DispatchPtr;
using platform::com::ObjectOf;

// The checks form one conversation with the served program and build on each other: the task
// objects, the standby list and the session fetched early are used again further down, so a block
// cannot be moved without its setup.
TEST(ConfiguratorAutomationTest, ClientStartsTheWizardAndReachesItsWholeData)
{
    platform::com::testing::RegisteredProgram program;
    const QString progId = u"zemconfigurator.Application"_s;
    // The ProgID has to be registered before CreateObject can resolve it, hence ASSERT: without
    // the registration nothing below has a program to talk to.
    ASSERT_TRUE(program.Install(progId, u"{8B2D4E61-0F3A-4C97-B5E8-1A6C9D3F2E74}"_s,
                                platform::testing::BinDir() + u"/zemconfigurator"_s))
        << "dbus-daemon did not start or the registration failed";

    const DispatchPtr wizard = platform::com::CreateObject(progId);
    ASSERT_NE(wizard, nullptr);
    const DispatchPtr data = ObjectOf(wizard->Invoke(u"Data"_s));
    ASSERT_NE(data, nullptr);
    // These are the values a client finds before it has put anything: the log settings task, no
    // connect page and no run in progress.
    EXPECT_EQ(data->Invoke(u"ConfigType"_s).toInt(), cgwConfigTypeLogSettings);
    EXPECT_FALSE(data->Invoke(u"ShowConnect"_s).toBool());
    EXPECT_FALSE(data->Invoke(u"Running"_s).toBool());
    data->Put(u"ShowConfigType"_s, true);
    // Data is fetched a second time on purpose. A value put through the first pointer and read
    // through the second shows that both lead to the same state inside the program.
    const DispatchPtr again = ObjectOf(wizard->Invoke(u"Data"_s));
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->Invoke(u"ShowConfigType"_s).toBool());

    // The task objects: one each, whichever way a client reaches it.
    const DispatchPtr logSettings = ObjectOf(data->Invoke(u"LogSettings"_s));
    ASSERT_NE(logSettings, nullptr);
    logSettings->Put(u"Setting"_s, cgwLogSettingLogWriter);
    logSettings->Put(u"InitLogMode1"_s, true);
    // This goes the other way round, through the second Data pointer, and must still find the
    // setting and the mode put through the first.
    const DispatchPtr sameLogSettings = ObjectOf(again->Invoke(u"LogSettings"_s));
    EXPECT_EQ(sameLogSettings->Invoke(u"Setting"_s).toInt(), cgwLogSettingLogWriter);
    EXPECT_TRUE(sameLogSettings->Invoke(u"InitLogMode1"_s).toBool());
    EXPECT_FALSE(sameLogSettings->Invoke(u"CloseWizard"_s).toBool());

    const DispatchPtr hotStandby = ObjectOf(data->Invoke(u"HotStandby"_s));
    ASSERT_NE(hotStandby, nullptr);
    hotStandby->Put(u"OfficialNode"_s, u"VIRTUAL01"_s);
    // Arguments at the end may be left out. This call gives the action and the node; the next one
    // gives all seven, with 30 as the delay.
    hotStandby->Invoke(u"AddStandby"_s, {cgwHotStandbyActionAdd, u"node02"_s});
    hotStandby->Invoke(u"AddStandby"_s, {cgwHotStandbyActionDelete, u"node03"_s, u"dbm"_s,
                                         u"secret"_s, u"/opt/zem"_s, 30, true});
    EXPECT_EQ(hotStandby->Invoke(u"StandbyCount"_s).toInt(), 2);
    // A changed delay is refused where it is given: the list does not take it.
    hotStandby->Invoke(u"AddStandby"_s,
                       {cgwHotStandbyActionChange, u"node02"_s, u""_s, u""_s, u""_s, 90});
    // The refused change raises no error to the client, as an exception here would end the test.
    // It shows in the count, which stays at 2 instead of going to 3.
    EXPECT_EQ(hotStandby->Invoke(u"StandbyCount"_s).toInt(), 2);
    // The index counts from zero, so 1 is the second entry, the deletion of node03. By value the
    // call just tells whether the entry exists.
    EXPECT_TRUE(hotStandby->Invoke(u"GetStandby"_s, {1}).toBool());
    // The action comes back in the by-reference arguments; a missing one leaves them alone.
    QVariantList action{1, 0, QString(), QString(), QString(), QString(), 0, false};
    // The first argument is the index and goes in; the seven after it are overwritten with the
    // entry, in the order AddStandby takes them.
    EXPECT_TRUE(hotStandby->InvokeByRef(u"GetStandby"_s, action).toBool());
    EXPECT_EQ(action, (QVariantList{1, cgwHotStandbyActionDelete, u"node03"_s, u"dbm"_s,
                                    u"secret"_s, u"/opt/zem"_s, 30, true}));
    // The arguments start with values the entry does not have, so that each overwrite shows. The
    // entry for node02 was added with two arguments, so x turns into an empty string, the delay
    // goes from 9 to 0 and the flag from true to false.
    QVariantList first{0, 9, u"x"_s, u"x"_s, u"x"_s, u"x"_s, 9, true};
    EXPECT_TRUE(hotStandby->InvokeByRef(u"GetStandby"_s, first).toBool());
    EXPECT_EQ(first, (QVariantList{0, cgwHotStandbyActionAdd, u"node02"_s, QString(), QString(),
                                   QString(), 0, false}));
    // With two entries the valid indexes are 0 and 1, so 2 is the first one past the end. The
    // answer is false, and 9 and "kept" must survive.
    QVariantList beyond{2, 9, u"kept"_s};
    EXPECT_FALSE(hotStandby->InvokeByRef(u"GetStandby"_s, beyond).toBool());
    EXPECT_EQ(beyond, (QVariantList{2, 9, u"kept"_s}));
    // A negative index has to be refused like one past the end, with the argument 9 left as it
    // was.
    QVariantList below{-1, 9};
    EXPECT_FALSE(hotStandby->InvokeByRef(u"GetStandby"_s, below).toBool());
    EXPECT_EQ(below, (QVariantList{-1, 9}));
    EXPECT_EQ(ObjectOf(again->Invoke(u"HotStandby"_s))->Invoke(u"OfficialNode"_s).toString(),
              u"VIRTUAL01"_s);
    hotStandby->Invoke(u"ClearStandbys"_s);
    EXPECT_EQ(hotStandby->Invoke(u"StandbyCount"_s).toInt(), 0);
    // AddStandby needs at least the action and the node. One argument is refused as a wrong count,
    // before any entry could be made of it.
    EXPECT_EQ(
        platform::com::testing::ErrorNumberOf([&] { hotStandby->Invoke(u"AddStandby"_s, {1}); }),
        platform::com::ErrWrongArgumentCount);

    const DispatchPtr sqlUser = ObjectOf(data->Invoke(u"SQLUser"_s));
    ASSERT_NE(sqlUser, nullptr);
    sqlUser->Put(u"Username"_s, u"DBADMIN"_s);
    EXPECT_EQ(ObjectOf(again->Invoke(u"SQLUser"_s))->Invoke(u"Username"_s).toString(),
              u"DBADMIN"_s);

    // The session: one object for the wizard and each task, read only but for the whole.
    const DispatchPtr session = ObjectOf(data->Invoke(u"Database"_s));
    ASSERT_NE(session, nullptr);
    EXPECT_FALSE(session->Invoke(u"Connected"_s).toBool());
    // A session that has not connected still answers: port 0 and a State object with the text
    // UNKNOWN, not an error or a null object.
    EXPECT_EQ(session->Invoke(u"Port"_s).toInt(), 0);
    const DispatchPtr state = ObjectOf(session->Invoke(u"State"_s));
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->Invoke(u"Text"_s).toString(), u"UNKNOWN"_s);
    for (const DispatchPtr &task : {logSettings, hotStandby, sqlUser}) {
        const DispatchPtr taskSession = ObjectOf(task->Invoke(u"Database"_s));
        ASSERT_NE(taskSession, nullptr);
        EXPECT_FALSE(taskSession->Invoke(u"Connected"_s).toBool());
        // Each task must accept the wizard's session when it is put back; a refusal would surface
        // as an exception and fail the test.
        task->Put(u"Database"_s, platform::com::ObjectValue(session));
    }
    // A plain number is no object, and the hot standby task below is an object of the wrong kind.
    // Both are refused with the same error number.
    EXPECT_EQ(platform::com::testing::ErrorNumberOf([&] { data->Put(u"Database"_s, 5); }),
              platform::com::ErrObjectRequired);
    EXPECT_EQ(platform::com::testing::ErrorNumberOf(
                  [&] { data->Put(u"Database"_s, platform::com::ObjectValue(hotStandby)); }),
              platform::com::ErrObjectRequired);
    // Port can be read but not put. The client sees that as a wrong argument count, not as an
    // error of its own kind.
    EXPECT_EQ(platform::com::testing::ErrorNumberOf([&] { session->Put(u"Port"_s, 1); }),
              platform::com::ErrWrongArgumentCount);
    data->Put(u"Database"_s, platform::com::ObjectValue(session));

    data->Put(u"Running"_s, true);
    EXPECT_TRUE(again->Invoke(u"Running"_s).toBool());
    data->Put(u"Running"_s, false);

    // The dispatch by the chosen task, for the types that need no server.
    data->Put(u"ConfigType"_s, cgwConfigTypeHotStandby);
    // The same call gives different answers by ConfigType: the hot standby task answers true here,
    // the database user task false below.
    EXPECT_TRUE(data->Invoke(u"Question"_s).toBool());
    data->Put(u"ConfigType"_s, cgwConfigTypeSQLUser);
    EXPECT_FALSE(data->Invoke(u"Question"_s).toBool());
    // For the database user task Run answers false, and Running must be false afterwards.
    EXPECT_FALSE(data->Invoke(u"Run"_s).toBool());
    EXPECT_FALSE(data->Invoke(u"Running"_s).toBool());
    EXPECT_FALSE(data->Invoke(u"CloseWizard"_s).toBool());
    program.End();
}

// Without a window a box would wait for a user the client cannot see: the calls that show one
// answer at once, a question with its default button and an error as the call's error.
TEST(ConfiguratorAutomationTest, WithoutAWindowTheCallsThatShowABoxAnswerAtOnce)
{
    platform::com::testing::RegisteredProgram program;
    const QString progId = u"zemconfigurator.Application"_s;
    ASSERT_TRUE(program.Install(progId, u"{8B2D4E61-0F3A-4C97-B5E8-1A6C9D3F2E74}"_s,
                                platform::testing::BinDir() + u"/zemconfigurator"_s))
        << "dbus-daemon did not start or the registration failed";
    const DispatchPtr wizard = platform::com::CreateObject(progId);
    ASSERT_NE(wizard, nullptr);
    const DispatchPtr data = ObjectOf(wizard->Invoke(u"Data"_s));
    ASSERT_NE(data, nullptr);
    const DispatchPtr logSettings = ObjectOf(data->Invoke(u"LogSettings"_s));
    ASSERT_NE(logSettings, nullptr);

    QElapsedTimer clock;
    // The clock covers all three calls that would show a box, so a single one left waiting for a
    // user breaks the limit checked below.
    clock.start();
    EXPECT_TRUE(data->Invoke(u"Cancel"_s).toBool()); // "Confirm Cancel": Yes
    logSettings->Put(u"Setting"_s, cgwLogSettingLogMode);
    EXPECT_TRUE(logSettings->Invoke(u"Question"_s).toBool()); // "Set the Log Mode": Yes
    // Without a session the run fails with the session's error instead of its box.
    data->Put(u"ConfigType"_s, cgwConfigTypeHotStandby);
    // Zero stands for no error caught: if Run returned normally, the check for a number other than
    // 0 would fail.
    int number = 0;
    QString text;
    try {
        data->Invoke(u"Run"_s);
    } catch (const platform::com::AutomationError &error) {
        number = error.Number();
        text = error.Description();
    }
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_NE(number, 0);
    // 462 is not zero either, so it would pass the check above, although it means that the program
    // gave no answer at all.
    EXPECT_NE(number, 462) << "the call was not answered";
    // The description has to start with the error's own number and a blank, followed by the text.
    EXPECT_TRUE(text.startsWith(QString::number(number) + u' ')) << text.toStdString();
    // A run that ended in an error must not leave the wizard marked as running.
    EXPECT_FALSE(data->Invoke(u"Running"_s).toBool());
    program.End();
}

} // namespace
} // namespace zemconfigurator
