/*
 * Drives the refresh table through real Database objects talking to a scripted server, with a
 * settable tick count in place of the system clock and a recorder in place of the notifier. Most
 * cases register a database, move the tick, call the timer procedure directly and then compare the
 * commands sent, signals or announcements. The last case lets the window timer fire by itself. The
 * table outlives a single test on its thread, so the fixture cleans up each database it has kept.
 */
#include "objects/session/modAutorefresh.h"

#include "objects/session/Database.h"
#include "objects/session/DatabaseTesting_p.h"
#include "objects/session/State.h"

#include "platform/ipc/testing/RecordingInstanceNotifier.h"
#include "platform/win/Win.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <algorithm>

namespace zemobjects {
namespace {

using namespace Qt::StringLiterals;
using platform::ipc::testing::Announcement;
using platform::ipc::testing::RecordingInstanceNotifier;
using testing::ScriptedServer;

class AutorefreshTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // From here on the tick count follows the member, so a test moves time by assigning to it.
        platform::win::SetTickSource([this] { return tick; });
        announcements = RecordingInstanceNotifier::InstallFactory();
        // A notifier kept from before would go on being used and bypass the recording factory just
        // installed.
        modAutorefresh::DropNotifier();
    }
    void TearDown() override
    {
        // Clearing the vector alone would not do, because a table entry also holds its database;
        // CleanUp takes that entry out.
        for (const auto &database : databases)
            database->CleanUp();
        databases.clear();
        // The installed source captures this fixture and must not outlive it.
        platform::win::SetTickSource(nullptr);
        platform::ipc::SetInstanceNotifierFactory({});
        modAutorefresh::DropNotifier();
    }

    std::shared_ptr<Database> Opened(ScriptedServer &server, const QString &name = u"host:DB1"_s)
    {
        auto database = server.Open();
        database->SetName(name);
        databases.push_back(database);
        return database;
    }

    // Counts only what Since returns, so a test calls Mark first to leave out the commands sent
    // while opening.
    int StateCommands(const ScriptedServer &server) const
    {
        const auto sent = server.Since();
        return int(std::count_if(sent.begin(), sent.end(), [](const std::u16string &command) {
            return command.starts_with(u"db_state");
        }));
    }

    // A database registered at this tick with an interval of 10,000 falls due at 11,000.
    uint32_t tick = 1000;
    std::shared_ptr<std::vector<Announcement>> announcements;
    std::vector<std::shared_ptr<Database>> databases;
};

TEST_F(AutorefreshTest, IntervalsBelowTenSecondsAreRaised)
{
    const std::pair<qint32, qint32> cases[]
        = {{1, 10000}, {9999, 10000}, {10000, 10000}, {60000, 60000}, {0, 0}, {-5, -5}};
    auto database = std::make_shared<Database>();
    databases.push_back(database);
    database->SetName(u"host:DB1"_s);
    // The same object is registered again each time, so the timer must also stop when 60,000 is
    // followed by 0.
    for (const auto &[interval, stored] : cases) {
        SCOPED_TRACE(interval);
        database->SetAutorefresh(interval);
        EXPECT_EQ(database->Autorefresh(), stored);
        EXPECT_EQ(modAutorefresh::TimerId() != 0, stored > 0);
    }
}

TEST_F(AutorefreshTest, TimerRunsWhileAnyEntryIsSwitchedOn)
{
    Database first; // not held by a shared_ptr: entered without being owned
    first.SetName(u"host:A"_s);
    // Later counts are compared with this starting value instead of assuming an empty table.
    const int entries = modAutorefresh::EntryCount();
    first.SetAutorefresh(0); // an entry, switched off
    EXPECT_EQ(modAutorefresh::EntryCount(), entries + 1);
    EXPECT_EQ(modAutorefresh::TimerId(), 0u);
    {
        Database second;
        second.SetName(u"host:B"_s);
        second.SetAutorefresh(20000);
        EXPECT_NE(modAutorefresh::TimerId(), 0u);
        first.SetAutorefresh(15000);
        // The second entry is off now, but the first with 15,000 still needs the timer.
        second.SetAutorefresh(0);
        EXPECT_NE(modAutorefresh::TimerId(), 0u);
    } // the second goes away and takes its entry along
    EXPECT_EQ(modAutorefresh::EntryCount(), entries + 1);
    first.SetAutorefresh(0);
    EXPECT_EQ(modAutorefresh::TimerId(), 0u);
}

TEST_F(AutorefreshTest, DueEntriesAreRefreshedAndAnnounced)
{
    ScriptedServer server;
    const auto database = Opened(server, u"host:7210:DB1"_s);
    database->SetAutorefresh(10000);
    server.Mark();
    // Registered at 1,000: 10,999 is 9,999 ms later and too early, 11,000 is due and becomes the
    // new starting point, 16,000 is only 5,000 further on, and 21,000 is due again.
    const std::pair<uint32_t, int> ticks[] = {{10999, 0}, {11000, 1}, {16000, 1}, {21000, 2}};
    for (const auto &[now, refreshes] : ticks) {
        SCOPED_TRACE(now);
        tick = now;
        modAutorefresh::TimerProc();
        EXPECT_EQ(StateCommands(server), refreshes);
    }
    EXPECT_EQ(*announcements,
              (std::vector<Announcement>{{u"DBRefreshed"_s, {u"host:7210:DB1"_s}},
                                         {u"DBRefreshed"_s, {u"host:7210:DB1"_s}}}));
}

TEST_F(AutorefreshTest, BusySessionsAndTicksDuringAPassAreSkipped)
{
    ScriptedServer server;
    const auto database = Opened(server);
    database->SetAutorefresh(10000);
    // 29,000 ms after registration the database is long due, so only the busy check can hold it
    // back.
    tick = 30000;
    int nestedTicks = 0;
    server.fake.OnReplyAvailable([&](int call) {
        // Acts on the first call only, which puts one nested tick into each wait that reports it.
        if (call == 1) {
            ++nestedTicks;
            modAutorefresh::TimerProc(); // arrives while a command of the database waits
        }
    });
    server.Mark();
    QString value;
    database->GetDefault(u"X"_s, value); // busy: the nested tick skips the database
    EXPECT_EQ(StateCommands(server), 0);
    // These nested ticks arrive inside a pass and return at once because one is already running,
    // so a single state command goes out.
    modAutorefresh::TimerProc(); // the refresh's own commands receive nested ticks too
    EXPECT_EQ(StateCommands(server), 1);
    // Proves that the hook really fired; without nested ticks the other expectations would hold
    // trivially.
    EXPECT_GT(nestedTicks, 2);
    EXPECT_EQ(announcements->size(), 1u);
}

TEST_F(AutorefreshTest, SecondObjectOfTheSameNameTakesOverTheEntry)
{
    ScriptedServer server;
    const auto first = Opened(server);
    // Both objects get the default name host:DB1 and therefore compete for one entry.
    const auto second = Opened(server);
    int firstEvents = 0;
    int secondEvents = 0;
    QObject::connect(first.get(), &Database::StateRefreshed, [&] { ++firstEvents; });
    QObject::connect(second.get(), &Database::StateRefreshed, [&] { ++secondEvents; });
    const int entries = modAutorefresh::EntryCount();
    first->SetAutorefresh(10000);
    second->SetAutorefresh(10000);
    EXPECT_EQ(modAutorefresh::EntryCount(), entries + 1);
    tick += 10000;
    modAutorefresh::TimerProc();
    // The first object is still alive, yet it is no longer in the table and gets no refresh.
    EXPECT_EQ(firstEvents, 0);
    EXPECT_EQ(secondEvents, 1);
}

TEST_F(AutorefreshTest, CleanedUpDatabaseLeavesTheTable)
{
    ScriptedServer server;
    const auto database = Opened(server);
    const int entries = modAutorefresh::EntryCount();
    database->SetAutorefresh(10000);
    EXPECT_EQ(modAutorefresh::EntryCount(), entries + 1);
    database->CleanUp();
    EXPECT_EQ(modAutorefresh::EntryCount(), entries);
    EXPECT_EQ(modAutorefresh::TimerId(), 0u);
    EXPECT_EQ(database->Autorefresh(), 0);
    server.Mark();
    // Twice the interval has passed, so an entry left behind would be due and would send commands.
    tick += 20000;
    modAutorefresh::TimerProc();
    EXPECT_TRUE(server.Since().empty());
    EXPECT_TRUE(announcements->empty());
}

TEST_F(AutorefreshTest, TickCountStaysWithinThePositiveRange)
{
    // Values up to 0x7FFFFFFF pass unchanged. 0xFFFFFFFF is -1 as a signed value and gives
    // 2,147,483,647 - 1; both 0x80000000 and 0x80000001 end at 0.
    const std::pair<uint32_t, qint32> cases[] = {{5, 5},
                                                 {0x7FFFFFFF, 2147483647},
                                                 {0xFFFFFFFF, 2147483646},
                                                 {0x80000000, 0},
                                                 {0x80000001, 0}};
    for (const auto &[raw, expected] : cases) {
        SCOPED_TRACE(raw);
        tick = raw;
        EXPECT_EQ(modAutorefresh::TickCount(), expected);
    }
}

TEST_F(AutorefreshTest, TheWindowTimerDrivesTheRefresh)
{
    ScriptedServer server;
    const auto database = Opened(server);
    // Set before registering, so that the entry starts at 0 and tick 10,000 is exactly due.
    tick = 0;
    database->SetAutorefresh(10000);
    ASSERT_NE(modAutorefresh::TimerId(), 0u);
    tick = 10000;
    // The period is ten seconds; shorten the running timer instead of waiting for it.
    ASSERT_TRUE(platform::win::SetTimerInterval(modAutorefresh::TimerId(), 10));
    QSignalSpy refreshed(database.get(), &Database::StateRefreshed);
    // Runs the event loop for up to five seconds, which is what lets the timer message arrive.
    EXPECT_TRUE(refreshed.wait(5000));
    EXPECT_FALSE(announcements->empty());
}

} // namespace
} // namespace zemobjects
