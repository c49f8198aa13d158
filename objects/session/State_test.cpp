/*
 * Runs State::Refresh against a scripted server and checks the commands sent, the values stored
 * and the events raised. Most tests build a server for one release, open a database on it, queue
 * or script the replies and then compare server.Since() with the expected commands. Replies are
 * queued after Open, so the first one queued answers the first command of the test. The last two
 * tests need no server: they set values on a plain Database and check what State derives from
 * them.
 */
#include "objects/session/State.h"

#include "objects/backup/AutoLog.h"
#include "objects/session/Database.h"
#include "objects/session/DatabaseTesting_p.h"
#include "objects/session/LastError.h"
#include "objects/session/Server.h"
#include "objects/session/Version.h"
#include "objects/session/ZEMInfo.h"

#include <gtest/gtest.h>

namespace zemobjects {
namespace {

using namespace Qt::StringLiterals;
using testing::ScriptedServer;
using Commands = std::vector<std::u16string>;

// Counts the StateRefreshed events of a database.
struct RefreshCounter
{
    // The connection keeps the address of this counter, so the object must not be moved or copied
    // while the database can still raise the event.
    explicit RefreshCounter(Database &database)
    {
        QObject::connect(&database, &Database::StateRefreshed, &database, [this] { ++count; });
    }
    int count = 0;
};

// With withStateRule set, the tests queue no state reply of their own and the server answers as an
// online instance; without it each test queues the reply to its state command.
ScriptedServer::Options Release(std::u16string release, bool withStateRule = false)
{
    ScriptedServer::Options options;
    options.release = std::move(release);
    options.withStateRule = withStateRule;
    return options;
}

TEST(StateTest, ReadsTheStateWordOfEveryRelease)
{
    // The pairs show that case is ignored, that the older words COLD and WARM mean admin and
    // online, and that both a wrong heading ("STATUS") and an unknown word ("RUNNING") give the
    // unknown state.
    const std::pair<std::u16string, ZEMDatabaseStateConstants> cases[] = {
        {u"State\nonline", zemDBStateOnline},
        {u"STATE\nCOLD", zemDBStateAdmin},
        {u"STATE\nWARM", zemDBStateOnline},
        {u"STATE\nSTANDBY", zemDBStateStandby},
        {u"STATE\nSTOPPED INCORRECTLY", zemDBStateStoppedIncorrectly},
        {u"STATUS\nONLINE", zemDBStateUnknown},
        {u"STATE\nRUNNING", zemDBStateUnknown},
    };
    for (const auto &[reply, value] : cases) {
        SCOPED_TRACE(std::string(reply.begin(), reply.end()));
        // A new server for each case keeps a queued reply or a stored state from reaching the next
        // one.
        ScriptedServer server(Release(u"7.5.00"));
        const auto database = server.Open();
        server.fake.QueueReply(u"OK\n" + reply + u"\n");
        // The short form, Refresh(false), sends the state command alone. It returns true even for
        // an unreadable word, since the command itself succeeded.
        EXPECT_TRUE(database->State()->Refresh(false));
        EXPECT_EQ(database->State()->Value(), value);
        EXPECT_EQ(server.Since(), (Commands{u"db_state"}));
    }
    // A database that was never refreshed starts as unknown.
    Database database;
    EXPECT_EQ(database.State()->Text(), u"UNKNOWN"_s);
}

TEST(StateTest, UnknownReplyStillSendsTheSwitchesButNotTheOnlineBlock)
{
    ScriptedServer server(Release(u"7.6.00.12"));
    const auto database = server.Open();
    // The heading is not "STATE", so the word ONLINE below it must not be believed.
    server.fake.QueueReply(u"OK\nHELLO\nONLINE\nX=NO\nY=NO\n");
    EXPECT_TRUE(database->State()->Refresh());
    EXPECT_EQ(database->State()->Text(), u"UNKNOWN"_s);
    // Neither db_speed nor sql_connect may appear, as those belong to a recognised state; the two
    // switches are asked in any state that is not full.
    EXPECT_EQ(server.Since(),
              (Commands{u"db_state -v", u"auto_extend show", u"auto_update_statistics show"}));
}

TEST(StateTest, FullInstanceOf76ReportsItsFlagsAndStopsThere)
{
    ScriptedServer server(Release(u"7.6.00.03"));
    const auto database = server.Open();
    RefreshCounter events(*database);
    server.fake.QueueReply(u"OK\nSTATE\nONLINE\nLOG FULL=YES\nDATA FULL=NO\n");
    const auto state = database->State();
    EXPECT_TRUE(state->Refresh());
    EXPECT_TRUE(state->LogFull());
    EXPECT_FALSE(state->DatabaseFull());
    EXPECT_TRUE(state->IsFull());
    // One flag is enough to end the full refresh after its first command: no kernel, no SQL
    // session and no switches follow.
    EXPECT_EQ(server.Since(), (Commands{u"db_state -v"}));
    // Ending early still raises the event, once.
    EXPECT_EQ(events.count, 1);

    // Lower-case "no" must clear the log flag set by the first reply.
    server.fake.QueueReply(u"OK\nSTATE\nONLINE\nLOG FULL=no\nDATA FULL=no\n");
    EXPECT_TRUE(state->Refresh(false)); // the flags are read anew
    EXPECT_FALSE(state->IsFull());
}

TEST(StateTest, OlderServersKeepTheFullFlagsInTheirFigures)
{
    // One release below the change, where the flags belong to StateValues.
    ScriptedServer server(Release(u"7.6.00.02"));
    const auto database = server.Open();
    server.fake.QueueReply(u"OK\nSTATE\nADMIN\n");
    const auto state = database->State();
    // Set by hand so that the refresh below would show if the short state reply wrongly cleared
    // it.
    state->SetDatabaseFull(true);
    EXPECT_TRUE(state->StateValues()->DatabaseFull());
    EXPECT_TRUE(state->Refresh(false));
    EXPECT_EQ(server.Since(), (Commands{u"db_state"}));
    EXPECT_TRUE(state->DatabaseFull()); // not reset by the state word
}

TEST(StateTest, AreaFullRepliesMarkTheStateOfTheSessionsDatabase)
{
    // Clear and Drop serve here just to send a command that fails; the error number in the reply
    // is what marks the state: -24798 the data area, -24882 the log.
    ScriptedServer server(Release(u"7.6.00.12"));
    const auto database = server.Open();
    server.fake.QueueReply(u"ERR\n-24798,ERR_DBFULL:data area full\n");
    EXPECT_FALSE(database->Clear());
    EXPECT_TRUE(database->State()->DatabaseFull());
    EXPECT_FALSE(database->State()->LogFull());
    server.fake.QueueReply(u"ERR\n-24882,ERR_LOGFULL:log area full\n");
    EXPECT_FALSE(database->Drop());
    EXPECT_TRUE(database->State()->LogFull());

    // The same reply on a server's session marks no database.
    database->State()->SetDatabaseFull(false);
    // The server object gets a session of its own, while the same fake answers both sessions.
    Server host;
    host.SetName(u"host"_s);
    ASSERT_TRUE(host.OpenSession());
    // If both shared one session, the check below that the database stays unmarked would prove
    // nothing.
    ASSERT_NE(host.GetZEMServer(), database->GetZEMServer());
    server.fake.QueueReply(u"ERR\n-24798,ERR_DBFULL:data area full\n");
    EXPECT_FALSE(host.Command(u"db_enum"_s));
    // Makes sure the error really reached the server's session; otherwise the unmarked database
    // could simply mean that no such reply came.
    EXPECT_EQ(host.GetZEMServer()->ReturnCode(), -24798);
    EXPECT_FALSE(database->State()->DatabaseFull());
    // The log flag from the earlier reply is still there, so the host's failure neither sets nor
    // clears flags of this database.
    EXPECT_TRUE(database->State()->LogFull());
}

TEST(StateTest, FailedStateCommandKeepsTheFiguresAndStillRaisesTheEvent)
{
    ScriptedServer server(Release(u"7.6.00.12"));
    const auto database = server.Open();
    RefreshCounter events(*database);
    const auto state = database->State();
    // These presets differ from what a failed refresh should leave: the state and InfoAvailable
    // must be reset, while the 123 pages must survive as the last known figure.
    state->StateValues()->SetDataPages(123);
    state->StateValues()->SetValue(zemDBStateOnline);
    state->StateValues()->SetInfoAvailable(true);
    server.fake.QueueReply(u"ERR\n-24994,ERR_RTE:no kernel\n");
    EXPECT_FALSE(state->Refresh());
    EXPECT_EQ(state->Value(), zemDBStateUnknown);
    EXPECT_FALSE(state->InfoAvailable());
    EXPECT_EQ(state->DataPages(), 123);
    EXPECT_EQ(database->LastError()->Number(), -24994);
    // Listeners are told of a failed refresh too, as the state has changed to unknown.
    EXPECT_EQ(events.count, 1);
}

TEST(StateTest, FullRefreshOfAnOnlineInstanceReadsEveryFigureInOrder)
{
    // The server's own script answers the whole sequence, so no reply is queued.
    ScriptedServer server(Release(u"7.6.00.12", true));
    const auto database = server.Open();
    RefreshCounter events(*database);
    const auto state = database->State();
    ASSERT_TRUE(state->Refresh()) << database->LastError()->Text().toStdString();
    // Fixes the order as well as the text. The kernel comes before the SQL session, the auto log
    // needs no command because the info lines already give it, and the switches follow after
    // sql_release. The param_ commands and "info LOG -d" stand between the two info reads because
    // the log mode is refreshed there. The statements for AMB instances are absent.
    EXPECT_EQ(server.Since(),
              (Commands{
                  u"db_state -v",
                  u"db_speed",
                  u"sql_connect",
                  u"info STATE -d",
                  u"param_startsession",
                  u"param_getvalue __PARAM_CHANGED___",
                  u"param_getvalue LOG_MIRRORED",
                  u"info LOG -d",
                  u"param_abortsession",
                  u"info BADDEVSPACES -d",
                  u"sql_execute SELECT \"DATE\",\"TIME\" FROM SYSDD.SERVERDB_STATS",
                  u"sql_execute SELECT NUMERIC_VALUE FROM SYSDD.CONFIGURATION WHERE "
                  u"UPPER(DESCRIPTION) = 'DATACACHE SIZE'",
                  u"sql_execute SELECT VALUE FROM SYSDD.SERVER_DB_STATE WHERE "
                  u"UPPER(DESCRIPTION) = 'DIAGNOSE ANALYZE'",
                  u"sql_execute SELECT PARAMETERNAME,VALUE FROM SYSINFO.ACTIVECONFIGURATION WHERE "
                  u"PARAMETERNAME = 'LOG_SEGMENT_SIZE' OR PARAMETERNAME = 'MAXUSERTASKS'",
                  u"sql_execute SELECT DEVICESTATE FROM SYSINFO.LOGINFORMATION",
                  u"dban_state",
                  u"db_connect",
                  u"db_execute SELECT ID,CREATEDATE,USEDSIZE FROM SYSINFO.SNAPSHOTS",
                  u"db_release",
                  u"sql_release",
                  u"auto_extend show",
                  u"auto_update_statistics show",
              }));
    EXPECT_TRUE(state->InfoAvailable());
    // One event for the whole sequence, not one for each command.
    EXPECT_EQ(events.count, 1);
    EXPECT_EQ(database->Kernel(), zemKernelSlow);
    EXPECT_EQ(state->DataPages(), 1000);
    EXPECT_EQ(state->DataPercent(), 40);
    EXPECT_EQ(state->PermDataPercent(), 120); // not capped
    EXPECT_EQ(state->TempDataPercent(), 0);   // "abc"
    EXPECT_EQ(state->LogPages(), 300);
    EXPECT_EQ(state->Sessions(), 4);
    EXPECT_EQ(state->DataCacheHitRate(), 99);
    EXPECT_EQ(state->DataMaxPages(), 2500);
    EXPECT_EQ(state->LogMaxPages(), 3000);
    EXPECT_EQ(state->SessionsMax(), 50);
    EXPECT_TRUE(state->StateValues()->DatabaseFull()); // "yes"
    EXPECT_TRUE(state->ConnectPossible());
    EXPECT_TRUE(state->CommandMonitoring()); // "On"
    EXPECT_FALSE(state->DatabaseMonitoring());
    EXPECT_TRUE(state->KernelTrace());
    EXPECT_TRUE(state->AutoLog());
    // Copied over from the info lines by RefreshOnlineFigures, as the command list above shows no
    // separate query.
    EXPECT_EQ(database->AutoLog()->State(), zemAutoLogOn);
    EXPECT_EQ(state->BadIndexes(), 2);
    EXPECT_EQ(state->BadDevSpaces(), 2); // "BAD" and " BAD ", not "bad"
    EXPECT_EQ(state->ReintegrationDevspaces(), 1);
    // Joined from the separate DATE and TIME fields of one row.
    EXPECT_EQ(state->StartOn(), QDateTime(QDate(2007, 3, 15), QTime(13, 45, 2)));
    EXPECT_EQ(state->DataCacheSize(), 10000); // 80000 KB in pages of 8 KB
    EXPECT_EQ(state->LogSegmentSize(), 1000);
    EXPECT_EQ(state->MaxUserTasks(), 100);
    EXPECT_TRUE(state->ResourceMonitor());
    EXPECT_TRUE(state->HistoryLost().toBool());
    EXPECT_EQ(state->AutoExtend(), zemBooleanTrue);
    EXPECT_EQ(state->AutoExtendValue(), 80);
    EXPECT_EQ(state->AutoUpdateStatistics(), zemBooleanTrue);
}

TEST(StateTest, OlderReleasesReadTheirOwnTablesAndCommands)
{
    // 7.4.01 lies below several of the version limits, so one refresh passes through most of the
    // older branches.
    ScriptedServer server(Release(u"7.4.01", true));
    const auto database = server.Open();
    ASSERT_TRUE(database->State()->Refresh()) << database->LastError()->Text().toStdString();
    const Commands sent = server.Since();
    // Looks for single commands without regard to their position; the order is covered by the test
    // before.
    const auto has = [&sent](const std::u16string &command) {
        return std::find(sent.begin(), sent.end(), command) != sent.end();
    };
    EXPECT_TRUE(has(u"db_state"));
    EXPECT_TRUE(has(u"param_getvalue DATA_CACHE"));
    EXPECT_TRUE(has(u"param_getvalue LOG_MODE"));
    EXPECT_TRUE(has(u"sql_execute SELECT DESCRIPTION,VALUE FROM SYSDD.XPARAMETERS WHERE "
                    u"DESCRIPTION = 'LOG_SEGMENT_SIZE' OR DESCRIPTION = 'MAXUSERTASKS'"));
    EXPECT_TRUE(has(u"sql_execute SELECT VALUE FROM SYSDD.INTERNAL_STATE WHERE COMPONENT = "
                    u"'log info' AND DESCRIPTION = 'device state'"));
    EXPECT_FALSE(has(u"auto_extend show"));
    EXPECT_EQ(sent.back(), u"sql_release"); // no snapshot below 7.5
    // Taken from the DATA_CACHE parameter as it stands, without the conversion from kilobytes that
    // newer releases need.
    EXPECT_EQ(database->State()->DataCacheSize(), 1250);
    EXPECT_TRUE(database->State()->HistoryLost().toBool());
}

TEST(StateTest, SnapshotFailureEndsTheBlockButTheAnalyzerDoesNot)
{
    ScriptedServer::Options options = Release(u"7.6.00.12", true);
    // The analyzer is refused as well, to show that the sequence goes on to the snapshots after
    // it.
    options.analyzerReply = u"ERR\n-24977,ERR_COMMAND:unknown\n";
    // The SQL error stands in a second line below the session's own error, and LastError has to
    // give its number as SQLNumber.
    options.snapshotReply = u"ERR\n-24988,ERR_SQL:sql\n-4004,Unknown table name\n";
    ScriptedServer server(options);
    const auto database = server.Open();
    const auto state = database->State();
    EXPECT_FALSE(state->Refresh());
    EXPECT_FALSE(state->InfoAvailable());
    EXPECT_EQ(state->DataPages(), 1000); // read before the snapshot, kept
    // sql_release and the switches are sent after the failure, so this also shows that they do not
    // replace the error that explains it.
    EXPECT_EQ(database->LastError()->SQLNumber(), -4004);
    // A failed block of figures does not keep the switches from being asked.
    EXPECT_EQ(server.Since().back(), u"auto_update_statistics show");
}

TEST(StateTest, InfoLinesAreReadByPositionWithTheirRules)
{
    ScriptedServer::Options options = Release(u"7.6.00.12", true);
    // Turns off the server's own answer to "info STATE" so that the reply built below is used.
    options.withInfoStateRule = false;
    ScriptedServer server(options);
    std::u16string reply = u"OK\nEND\nSS\nh\n-\n";
    for (int line = 1; line <= 14; ++line)
        reply += line == 7 ? u"Data (%) = 120\n" : line == 13 ? u"7\n" : u"x = 1\n";
    server.fake.SetReplyFor(u"info STATE -d", reply); // lines 15 to 30 missing
    const auto database = server.Open();
    const auto state = database->State();
    ASSERT_TRUE(state->Refresh());
    EXPECT_EQ(state->DataPercent(), 100);
    EXPECT_EQ(state->Sessions(), 7); // a line without "=" is its own value
    EXPECT_EQ(state->DataMaxPages(), 0);
    EXPECT_FALSE(state->ConnectPossible());
}

TEST(StateTest, SwitchRepliesGiveTheirThreeValues)
{
    struct Case
    {
        std::u16string extend, statistics;
        ZEMBooleanConstants extendValue;
        qint32 percent;
        ZEMBooleanConstants statisticsValue;
    };
    // The second case shows the difference between the switches: "on" turns auto extend on, with 0
    // for the missing percentage, but leaves the statistics switch unknown because that reply is
    // compared exactly.
    const Case cases[] = {
        {u"ON 80", u"ON", zemBooleanTrue, 80, zemBooleanTrue},
        {u"on", u"on", zemBooleanTrue, 0, zemBooleanUnknown},
        {u"OFF", u"OFF", zemBooleanFalse, 0, zemBooleanFalse},
        {u"UNKNOWN", u"", zemBooleanUnknown, 0, zemBooleanUnknown},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.extend.begin(), c.extend.end()));
        ScriptedServer::Options options = Release(u"7.6.00.12");
        options.autoExtend = c.extend;
        options.autoUpdateStatistics = c.statistics;
        ScriptedServer server(options);
        const auto database = server.Open();
        // An offline instance skips the kernel and the online figures, so the switches are the
        // next commands sent.
        server.fake.QueueReply(u"OK\nSTATE\nOFFLINE\nA=NO\nB=NO\n");
        ASSERT_TRUE(database->State()->Refresh());
        EXPECT_EQ(database->State()->AutoExtend(), c.extendValue);
        EXPECT_EQ(database->State()->AutoExtendValue(), c.percent);
        EXPECT_EQ(database->State()->AutoUpdateStatistics(), c.statisticsValue);
    }
}

TEST(StateTest, FillingLevelsFollowTheInstancesOwnFigures)
{
    struct Case
    {
        ZEMDatabaseStateConstants value;
        qint32 logMaxPages, logSegmentSize, maxUserTasks;
        // In groups of three: data, log, sessions, each rising from the lowest level to the
        // highest.
        std::array<qint32, 9> levels;
        // The log segment size after the call, since GetFillingLevels can fill it in.
        qint32 segmentAfter;
    };
    // The first log level is 100 less the share of one segment: 250 of 1000 pages gives 75, and
    // steps of a third of the rest give 83 and 91. The session levels fit 3 free tasks below 50
    // (46 of 49 is 94) and 10 from 50 on (40 of 50 is 80, then 87 and 94). Without usable
    // maximums, or when not online, the levels are 85, 90 and 95.
    const Case cases[] = {
        {zemDBStateOnline, 3000, 0, 20, {85, 95, 98, 67, 78, 89, 85, 90, 95}, 1000},
        {zemDBStateOnline, 1000, 250, 49, {85, 95, 98, 75, 83, 91, 94, 96, 98}, 250},
        {zemDBStateOnline, 0, 0, 50, {85, 95, 98, 85, 90, 95, 80, 87, 94}, 0},
        {zemDBStateOnline, 0, 0, 100, {85, 95, 98, 85, 90, 95, 90, 93, 96}, 0},
        {zemDBStateOnline, -5, 0, 0, {85, 95, 98, 85, 90, 95, 85, 90, 95}, -2},
        {zemDBStateOnline,
         2147483647,
         0,
         2147483647,
         {85, 95, 98, 67, 78, 89, 100, 100, 100},
         715827882},
        {zemDBStateAdmin, 3000, 0, 20, {85, 95, 98, 85, 90, 95, 85, 90, 95}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.logMaxPages) + "/" + std::to_string(c.maxUserTasks));
        Database database;
        const auto values = database.State()->StateValues();
        values->SetValue(c.value);
        values->SetLogMaxPages(c.logMaxPages);
        values->SetLogSegmentSize(c.logSegmentSize);
        values->SetMaxUserTasks(c.maxUserTasks);
        std::array<qint32, 9> levels{};
        database.State()->GetFillingLevels(levels[0], levels[1], levels[2], levels[3], levels[4],
                                           levels[5], levels[6], levels[7], levels[8]);
        EXPECT_EQ(levels, c.levels);
        // A size of 0 is replaced by a third of the log maximum, rounded: 3000 gives 1000 and -5
        // gives -2. A size already set, such as 250, is kept, and an admin instance keeps its 0.
        EXPECT_EQ(values->LogSegmentSize(), c.segmentAfter);
    }
}

TEST(StateTest, DataCacheHitRateIsGoodEnoughByMainVersion)
{
    // 99 is enough for 7.2.05 but not for 7.4.03, which passes with 100; 7.1.00 already passes
    // with 98.
    const std::tuple<QString, qint32, bool> cases[] = {{u"7.2.05"_s, 99, true},
                                                       {u"7.4.03"_s, 99, false},
                                                       {u"7.4.03"_s, 100, true},
                                                       {u"7.1.00"_s, 98, true},
                                                       {u""_s, 99, false}};
    for (const auto &[version, rate, ok] : cases) {
        SCOPED_TRACE(version.toStdString());
        Database database;
        // The version text is set directly on the object, so no session has to be opened to choose
        // the rule.
        database.ZEMInfo()->Version()->SetText(version);
        database.State()->StateValues()->SetDataCacheHitRate(rate);
        EXPECT_EQ(database.State()->DataCacheHitRateOK(), ok);
    }
}

} // namespace
} // namespace zemobjects
