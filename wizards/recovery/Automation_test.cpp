// The program served for an automation client that started it by its ProgID.

#include "platform/com/MemberTable.h"
#include "platform/com/ObjectFactory.h"
#include "platform/com/testing/AutomationTesting.h"
#include "platform/testing/TestEnvironment.h"
#include "wizards/recovery/WizardData.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace zemrecovery {
namespace {

using namespace Qt::StringLiterals;

using platform::com::DispatchPtr;
using platform::com::ObjectOf;
using platform::com::testing::ErrorNumberOf;

// Drives the program as a client would: create it by its ProgID, read the starting values, write
// new ones, read them back, then try the object members and the medium check.
TEST(RecoveryAutomationTest, ClientStartsTheWizardAndReachesItsWholeData)
{
    platform::com::testing::RegisteredProgram program;
    const QString progId = u"zemrecovery.Application"_s;
    // An assertion and not an expectation, since no object can be created without the
    // registration.
    ASSERT_TRUE(program.Install(progId, u"{5E2B8D14-9C6A-4F37-A1D0-7B3E6C9F2A85}"_s,
                                platform::testing::BinDir() + u"/zemrecovery"_s))
        << "dbus-daemon did not start or the registration failed";

    const DispatchPtr wizard = platform::com::CreateObject(progId);
    ASSERT_NE(wizard, nullptr);
    const DispatchPtr data = ObjectOf(wizard->Invoke(u"Data"_s));
    ASSERT_NE(data, nullptr);
    // The starting values are read before anything is written, so that the later 42 and
    // remCheckBackup are known to come from the client.
    EXPECT_EQ(data->Invoke(u"FirstLogNum"_s).toInt(), 1);
    EXPECT_EQ(data->Invoke(u"RecoveryMode"_s).toInt(), int(remNormal));
    data->Put(u"RecoveryMode"_s, int(remCheckBackup));
    data->Put(u"RecoveryType"_s, int(retMedium));
    data->Put(u"RecoveryTypeText"_s, u"Medium"_s);
    data->Put(u"UseUntilDate"_s, true);
    // The odd seconds would reveal a date that is cut to the minute on its way to the program or
    // back.
    const QDateTime until(QDate(2026, 12, 18), QTime(23, 30, 15));
    data->Put(u"UntilDate"_s, until);
    data->Put(u"FirstLogNum"_s, 42);
    data->Put(u"NextHistory"_s, true);
    data->Put(u"RecoveryCommand"_s, int(recCmdIgnore));
    // Data is asked for a second time on purpose. The values written through the first reference
    // must appear through this one, which shows that both lead to one state and not to separate
    // copies.
    const DispatchPtr again = ObjectOf(wizard->Invoke(u"Data"_s));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Invoke(u"RecoveryMode"_s).toInt(), int(remCheckBackup));
    EXPECT_EQ(again->Invoke(u"RecoveryType"_s).toInt(), int(retMedium));
    EXPECT_EQ(again->Invoke(u"RecoveryTypeText"_s).toString(), u"Medium"_s);
    EXPECT_TRUE(again->Invoke(u"UseUntilDate"_s).toBool());
    EXPECT_EQ(again->Invoke(u"UntilDate"_s).toDateTime(), until);
    EXPECT_EQ(again->Invoke(u"FirstLogNum"_s).toInt(), 42);
    EXPECT_TRUE(again->Invoke(u"NextHistory"_s).toBool());
    EXPECT_EQ(again->Invoke(u"RecoveryCommand"_s).toInt(), int(recCmdIgnore));

    // The session, and no history entry or medium before a page chose one.
    const DispatchPtr session = ObjectOf(data->Invoke(u"Database"_s));
    ASSERT_NE(session, nullptr);
    // The session object is there before any connection is made, so a client can ask it for its
    // state at once.
    EXPECT_FALSE(session->Invoke(u"Connected"_s).toBool());
    EXPECT_EQ(ObjectOf(data->Invoke(u"HistoryItem"_s)), nullptr);
    EXPECT_EQ(ObjectOf(data->Invoke(u"Medium"_s)), nullptr);
    for (const QString &object : {u"HistoryItem"_s, u"Medium"_s}) {
        // The session is a valid object but neither a history entry nor a medium, so it tests the
        // check of the object's kind and not the one for a missing object.
        EXPECT_EQ(ErrorNumberOf([&] { data->Put(object, platform::com::ObjectValue(session)); }),
                  platform::com::ErrObjectRequired);
        // Null has to pass without an error, as it is the way to clear the member.
        data->Put(object, platform::com::ObjectValue(nullptr));
    }

    // Without a restore step the check approves no medium and says so.
    EXPECT_FALSE(data->Invoke(u"CheckMediumCancel"_s).toBool());
    // The order matters: the flag is read as false first, this call sets it, and the next line
    // sees it as true through the other reference.
    EXPECT_FALSE(data->Invoke(u"CheckActRestoreItem"_s).toBool());
    EXPECT_TRUE(again->Invoke(u"CheckMediumCancel"_s).toBool());
    // Comes last because the calls above need the program running.
    program.End();
}

} // namespace
} // namespace zemrecovery
