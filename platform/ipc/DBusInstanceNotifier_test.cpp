/*
 * Runs the notifier against a real dbus-daemon private to the test process. The notifier under
 * test uses the default session-bus connection, while a second, named connection owns the service
 * name and records what arrives. Both ends live in one process, so the tests pump the event loop
 * until the calls come in. Each D-Bus test gives the name back at its end, because the test for
 * lost announcements needs it unowned at its start. The factory test swaps in a recorder and needs
 * no receiver.
 */
#include "platform/ipc/DBusInstanceNotifier.h"

#include "platform/ipc/testing/PrivateBus.h"
#include "platform/ipc/testing/ProcessBus.h"
#include "platform/ipc/testing/RecordingInstanceNotifier.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QDeadlineTimer>
#include <QStringList>

#include <utility>
#include <vector>

namespace platform::ipc {
namespace {

using testing::PrivateBus;

// Stands in for the main program's receiver: records each call it gets.
class Receiver final : public QDBusVirtualObject
{
public:
    QString introspect(const QString &) const override { return {}; }
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &) override
    {
        // False leaves the message to QtDBus, so calls on other interfaces stay out of the record.
        if (message.interface() != QLatin1String(ReceiverInterface))
            return false;
        testing::Announcement got{message.member(), {}};
        // Flattens each argument to text, so the wizard number 3 is recorded as "3" and one string
        // list fits all six announcements.
        for (const QVariant &argument : message.arguments())
            got.arguments << argument.toString();
        calls.push_back(got);
        return true;
    }
    std::vector<testing::Announcement> calls;
};

// Pumps this thread's events until the condition holds or 10 seconds have passed. The condition is
// tested once more at the end, so a call that arrives in the last round still counts.
bool WaitFor(const std::function<bool()> &condition)
{
    QDeadlineTimer deadline(10000);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

class DBusInstanceNotifierTest : public ::testing::Test
{
protected:
    // The default constructor must find the private bus through the environment.
    static void SetUpTestSuite() { s_bus = &testing::ProcessBus(); }
    static void TearDownTestSuite()
    {
        // Closes only the named connection that the tests share; the daemon belongs to the whole
        // process and outlives the suite.
        QDBusConnection::disconnectFromBus(QStringLiteral("receiver"));
        s_bus = nullptr;
    }
    // Borrowed from ProcessBus, so it is cleared but not deleted here.
    static const PrivateBus *s_bus;
};
const PrivateBus *DBusInstanceNotifierTest::s_bus = nullptr;

TEST_F(DBusInstanceNotifierTest, ReceiverGetsEveryAnnouncementInOrder)
{
    ASSERT_FALSE(s_bus->Address().isEmpty()) << "dbus-daemon did not start";
    // A connection of its own, apart from the notifier's, so the calls pass through the daemon as
    // they would between two programs.
    QDBusConnection receiverBus
        = QDBusConnection::connectToBus(s_bus->Address(), QStringLiteral("receiver"));
    ASSERT_TRUE(receiverBus.isConnected());
    Receiver receiver;
    ASSERT_TRUE(receiverBus.registerVirtualObject(QLatin1String(ReceiverPath), &receiver));
    ASSERT_TRUE(receiverBus.registerService(QLatin1String(ReceiverService)));

    DBusInstanceNotifier notifier;
    // Sent only after the name is owned, since an earlier call would be lost. The arguments differ
    // from call to call, so a mixed-up member or argument order shows in the comparison.
    notifier.AnnounceInstalled(u"host:7210:DB1"_qs, u"dbm"_qs, u"secret"_qs);
    notifier.AnnounceRefresh(u"host:DB1"_qs);
    notifier.AnnounceRegister(u"HS:DB1"_qs, u"dbm"_qs, u"pw"_qs);
    notifier.AnnouncePasswordChanged(u"host:DB1"_qs, u"dbm"_qs, u"new"_qs);
    notifier.AnnounceRefreshed(u"<Local>:DEMO"_qs);
    notifier.AnnounceWizardClose(3);

    // Waiting for "at least 6" lets an unexpected seventh call end the wait and fail the
    // comparison below, rather than run into the deadline.
    ASSERT_TRUE(WaitFor([&] { return receiver.calls.size() >= 6; }));
    const std::vector<testing::Announcement> expected{
        {u"DBInstalled"_qs, {u"host:7210:DB1"_qs, u"dbm"_qs, u"secret"_qs}},
        {u"DBRefresh"_qs, {u"host:DB1"_qs}},
        {u"DBRegister"_qs, {u"HS:DB1"_qs, u"dbm"_qs, u"pw"_qs}},
        {u"DBPwdChanged"_qs, {u"host:DB1"_qs, u"dbm"_qs, u"new"_qs}},
        {u"DBRefreshed"_qs, {u"<Local>:DEMO"_qs}},
        {u"WizardClose"_qs, {u"3"_qs}},
    };
    EXPECT_EQ(receiver.calls, expected);

    receiverBus.unregisterService(QLatin1String(ReceiverService));
    // The receiver is a local object, so its path is withdrawn before it is destroyed.
    receiverBus.unregisterObject(QLatin1String(ReceiverPath));
}

TEST_F(DBusInstanceNotifierTest, AnnouncementWithoutReceiverIsLostNotQueued)
{
    ASSERT_FALSE(s_bus->Address().isEmpty()) << "dbus-daemon did not start";
    DBusInstanceNotifier notifier;
    notifier.AnnounceRefreshed(u"lost:DB1"_qs); // nobody owns the name yet
    // A round trip on the same connection: the bus has handled the call above by now.
    EXPECT_FALSE(QDBusConnection::sessionBus().interface()->isServiceRegistered(
        QLatin1String(ReceiverService)));

    // No socket exists at this address, which gives a connection object that is not connected and
    // leaves the default session bus untouched.
    QDBusConnection none
        = QDBusConnection::connectToBus(u"unix:path=/nonexistent/bus"_qs, u"nobus"_qs);
    EXPECT_FALSE(none.isConnected());
    DBusInstanceNotifier withoutBus(none);
    EXPECT_FALSE(withoutBus.CanSend());
    // No bus at all: the calls return without effect, and the program says so once, without
    // what was announced.
    // The program's handler (a wizard's box) hears it once too.
    QStringList told;
    SetNoBusHandler([&told](const QString &problem) { told << problem; });
    ::testing::internal::CaptureStderr();
    // Two failures in a row make one report: the first sets the said-once flag, the second returns
    // at it.
    withoutBus.AnnounceWizardClose(0);
    withoutBus.AnnouncePasswordChanged(u"lost:DB1"_qs, u"dbm"_qs, u"secret"_qs);
    const QString said = QString::fromStdString(::testing::internal::GetCapturedStderr());
    // The handler refers to the local list, so it must be gone before the list is.
    SetNoBusHandler({});
    // Once per program: a repeated run of the test in the same process has had its line.
    static bool firstRun = true;
    const bool first = std::exchange(firstRun, false);
    EXPECT_EQ(said.count(QLatin1StringView(NoBusProblem)), first ? 1 : 0) << said.toStdString();
    EXPECT_FALSE(said.contains(u"secret"));
    EXPECT_EQ(told, first ? QStringList{QLatin1StringView(NoBusProblem)} : QStringList{});
    // Frees the connection name; connectToBus would otherwise return the same dead connection for
    // it again.
    QDBusConnection::disconnectFromBus(u"nobus"_qs);

    // If the previous test ran, this returns the connection it opened under that name; if not, it
    // opens a new one.
    QDBusConnection receiverBus
        = QDBusConnection::connectToBus(s_bus->Address(), QStringLiteral("receiver"));
    Receiver receiver;
    ASSERT_TRUE(receiverBus.registerVirtualObject(QLatin1String(ReceiverPath), &receiver));
    ASSERT_TRUE(receiverBus.registerService(QLatin1String(ReceiverService)));
    notifier.AnnounceRefreshed(u"seen:DB1"_qs);
    ASSERT_TRUE(WaitFor([&] { return !receiver.calls.empty(); }));
    // Exactly one entry: "lost:DB1" was sent earlier on the same connection, so had the bus kept
    // it, it would stand before "seen:DB1".
    EXPECT_EQ(receiver.calls,
              (std::vector<testing::Announcement>{{u"DBRefreshed"_qs, {u"seen:DB1"_qs}}}));
    receiverBus.unregisterService(QLatin1String(ReceiverService));
    receiverBus.unregisterObject(QLatin1String(ReceiverPath));
}

TEST(InstanceNotifierFactoryTest, InstalledFactoryReplacesTheBusAndCanBeRemoved)
{
    int created = 0;
    // The factory keeps the address of the local counter and adds one for each notifier it makes.
    auto log = testing::RecordingInstanceNotifier::InstallFactory(&created);
    auto notifier = CreateInstanceNotifier();
    ASSERT_TRUE(notifier);
    notifier->AnnounceRefreshed(u"DB1"_qs);
    EXPECT_EQ(created, 1);
    ASSERT_EQ(log->size(), 1u);
    EXPECT_EQ(log->front(), (testing::Announcement{u"DBRefreshed"_qs, {u"DB1"_qs}}));

    // Must happen before the counter goes out of scope, and keeps the recorder from leaking into
    // later tests.
    SetInstanceNotifierFactory({});
    auto real = CreateInstanceNotifier();
    EXPECT_NE(dynamic_cast<DBusInstanceNotifier *>(real.get()), nullptr);
    // Still 1: the second notifier did not come from the removed factory.
    EXPECT_EQ(created, 1);
}

} // namespace
} // namespace platform::ipc
