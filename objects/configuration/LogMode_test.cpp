/*
 * Tests LogMode, and the state parsing of DBAnalyzer, against servers that answer from rules and
 * queued replies. The Refresh tests set the state value directly and compare the commands or the
 * resulting fields. The change tests build a LogInstance with one log volume, queue the replies
 * for state queries and bad-volume queries in the order they will be asked, and compare the sent
 * commands after ChangeCommands has filtered out the refreshes. A reply left in the queue shows
 * that a step was skipped.
 */
#include "objects/configuration/LogMode.h"

#include "objects/configuration/ConfigurationTesting_p.h"
#include "objects/configuration/DBAnalyzer.h"
#include "objects/configuration/Parameters.h"
#include "objects/configuration/Volume.h"
#include "objects/configuration/Volumes.h"
#include "objects/session/Database.h"
#include "objects/session/DatabaseTesting_p.h"
#include "objects/session/Result.h"
#include "objects/session/State.h"

#include <gtest/gtest.h>

namespace zemobjects {
namespace {

using namespace Qt::StringLiterals;
using testing::ScriptedServer;
using Commands = std::vector<std::u16string>;

TEST(LogModeTest, ParameterNameFollowsTheRelease)
{
    // The two releases are neighbours on either side of the switch, so a comparison that is off by
    // one fails in one of them.
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"7.4.03.10", u"param_getvalue LOG_MODE"}, {u"7.4.03.11", u"param_getvalue LOG_MIRRORED"}};
    for (const auto &[release, command] : cases) {
        SCOPED_TRACE(std::string(release.begin(), release.end()));
        ScriptedServer::Options options;
        options.release = release;
        ScriptedServer server(options);
        const auto database = server.Open();
        // Offline keeps Refresh from asking for the info section or the restart version, which
        // leaves just the parameter commands in the record.
        database->State()->StateValues()->SetValue(zemDBStateOffline);
        EXPECT_TRUE(database->LogMode()->Refresh());
        EXPECT_EQ(server.Since(),
                  (Commands{u"param_startsession", u"param_getvalue __PARAM_CHANGED___", command,
                            u"param_abortsession"}));
        EXPECT_FALSE(database->LogMode()->ChangedParams()); // "0": nothing changed
        EXPECT_EQ(database->LogMode()->OverwriteMode(), zemLMLogOverwriteModeUnknown);
        // Refresh opened this session itself and so had to close it, which is the
        // param_abortsession above.
        EXPECT_FALSE(database->Parameters()->IsOpen());
    }
}

TEST(LogModeTest, ValuesOfTheParameterTheInfoSectionAndTheRestartVersion)
{
    struct Case
    {
        const char *name;
        ZEMDatabaseStateConstants state;
        std::u16string parameter;
        std::u16string reply; // info LOG or GET RESTART VERSION
        ZEMLogModeLogModeConstantsConstants logMode;
        ZEMLogModeOverwriteModeConstants overwrite;
        ZEMLogModeLogWriterConstants writer;
    };
    // DEMO alone says nothing about mirroring, so the first case expects an unknown log mode. In
    // the third, the plain SINGLE of the info section adds nothing and the mode comes from the
    // parameter. The admin case has no log mode in its reply either, and its 0 for overwriting
    // gives Normal.
    const Case cases[] = {
        {"demo", zemDBStateOffline, u"DEMO", u"", zemLMLogModeUnknown,
         zemLMLogOverwriteModeOverwrite, zemLMLogWriterUnknown},
        {"dual online", zemDBStateOnline, u"DUAL",
         u"OK\nEND\nS\nh\n-\nLog Mode = DUAL   /DEMO\nLog Writing = off\n", zemLMLogModeMirrored,
         zemLMLogOverwriteModeOverwrite, zemLMLogWriterDeactivated},
        {"single online", zemDBStateOnline, u"SINGLE",
         u"OK\nEND\nS\nh\n-\nLog Mode = SINGLE\nLog Automatic Overwrite = ON\n", zemLMLogModeSingle,
         zemLMLogOverwriteModeOverwrite, zemLMLogWriterActivated},
        {"admin", zemDBStateAdmin, u"SINGLE", u"OK\nLOG VOLUME ENABLED=1\nLOG AUTO OVERWRITE=0\n",
         zemLMLogModeSingle, zemLMLogOverwriteModeNormal, zemLMLogWriterActivated},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedServer::Options options;
        // This release is below the switch to LOG_MIRRORED, so the rule for LOG_MODE is the one
        // that answers.
        options.release = u"7.4.02";
        // The same reply stands under both commands; the state of the case decides which of them
        // is sent.
        options.rules = {{u"param_getvalue LOG_MODE", u"OK\n" + c.parameter + u"\n"},
                         {u"info LOG -d", c.reply},
                         {u"util_execute GET RESTART VERSION", c.reply}};
        ScriptedServer server(options);
        const auto database = server.Open();
        database->State()->StateValues()->SetValue(c.state);
        ASSERT_TRUE(database->LogMode()->Refresh());
        EXPECT_EQ(database->LogMode()->LogMode_(), c.logMode);
        EXPECT_EQ(database->LogMode()->OverwriteMode(), c.overwrite);
        EXPECT_EQ(database->LogMode()->LogWriter(), c.writer);
    }
}

TEST(LogModeTest, AnOpenParameterSessionIsUsedAndLeftOpen)
{
    ScriptedServer server;
    const auto database = server.Open();
    ASSERT_TRUE(database->Parameters()->OpenParams());
    // The mark follows OpenParams, so a param_startsession in the record could come from Refresh
    // alone.
    server.Mark();
    database->State()->StateValues()->SetValue(zemDBStateOffline);
    EXPECT_TRUE(database->LogMode()->Refresh());
    EXPECT_EQ(server.Since(),
              (Commands{u"param_getvalue __PARAM_CHANGED___", u"param_getvalue LOG_MIRRORED"}));
    EXPECT_TRUE(database->Parameters()->IsOpen());
}

TEST(DBAnalyzerTest, StateRepliesGiveStateSettingsAndErrors)
{
    Result reply;
    // The error text runs over two lines of the reply, and the second has no key of its own. The
    // parser has to add it to the first, joined by a carriage return and line feed.
    reply.SetData(u"INFO 13 running\nINTERVAL = 60\nRECONNECT = yes\n"
                  u"STARTED = 2007-03-15 13:45:02\nERROR: first\nsecond\n"_s);
    DBAnalyzer analyzer;
    analyzer.ParseState(reply);
    EXPECT_EQ(analyzer.State(), zemDBAnalyzerStateRunning);
    EXPECT_EQ(analyzer.Interval(), 60);
    EXPECT_TRUE(analyzer.Reconnect());
    EXPECT_EQ(analyzer.Started(), QDateTime(QDate(2007, 3, 15), QTime(13, 45, 2)));
    EXPECT_EQ(analyzer.Error(), u"first\r\nsecond"_s);
}

// Commands of the log mode change: the parameter file, the state changes and the utility
// session, without the state refreshes in between (which read the log mode parameters in a
// parameter session of their own).
Commands ChangeCommands(const Commands &sent)
{
    Commands out;
    for (size_t index = 0; index < sent.size(); ++index) {
        const std::u16string &command = sent[index];
        // The start of a session counts as part of a refresh just when the query for changed
        // parameters follows at once. The session of PutLogMirrored goes on with param_put and is
        // kept.
        if (command == u"param_startsession" && index + 1 < sent.size()
            && sent[index + 1] == u"param_getvalue __PARAM_CHANGED___") {
            // The inner loop stops on the param_abortsession and the step of the outer loop passes
            // it. If no abort follows, both loops end at the end of the list.
            while (index < sent.size() && sent[index] != u"param_abortsession")
                ++index;
            continue;
        }
        // Reads in a session that was open before have no start to recognise them by. They must be
        // dropped here, since the prefix "param_" below would let them through.
        if (command.rfind(u"param_getvalue", 0) == 0)
            continue;
        // Utility statements are kept just for the listed beginnings, so GET RESTART VERSION falls
        // out, as does db_state.
        for (const char16_t *prefix :
             {u"param_", u"db_offline", u"db_admin", u"db_cold", u"db_restart", u"util_connect",
              u"util_release", u"util_execute GET BAD", u"util_execute RESTORE",
              u"util_execute SET", u"backup_"}) {
            if (command.rfind(prefix, 0) == 0) {
                out.push_back(command);
                break;
            }
        }
    }
    return out;
}

// An instance of the release with one log volume (mirrored on the server when asked) whose
// mirror location is set; db_state and GET BAD LOG VOLUME take the queued replies.
struct LogInstance
{
    LogInstance(const std::u16string &release, bool mirrorDefined, testing::Rules extra = {})
        : instance(release, Rules(release, mirrorDefined, std::move(extra)), zemDBStateOnline,
                   false)
    {
        // The mirror is described on the volume by hand, so adding it has a location and a type to
        // send. The mark after that hides the commands used to read the volume.
        const auto volumes = instance.database->Volumes();
        if (!volumes->Add(1, zemVolumeClassLog, mirrorDefined))
            ADD_FAILURE() << instance.Error();
        const auto log = volumes->Item(u"LOG001"_s);
        log->SetMirroredLocation(u"/mlog1"_s);
        log->SetMirroredDeviceType(zemVolumeTypeFile);
        instance.Mark();
    }

    static testing::Rules Rules(const std::u16string &release, bool mirrorDefined,
                                testing::Rules extra)
    {
        const std::u16string word
            = release >= u"7.4.04" ? u"param_getvolume" : u"param_getdevspace";
        // The rules of the test go in front, and the volume rules stand before the general
        // "param_" one, so that a particular reply is not hidden by the plain OK.
        testing::Rules rules = std::move(extra);
        // Empty lines in the MLOG reply describe a volume without a mirror.
        rules.insert(rules.end(),
                     {{word + u" 1 LOG", u"OK\n/log1\nF\n1000\n"},
                      {word + u" 1 MLOG", mirrorDefined ? u"OK\n/mlog1\nF\n1000\n" : u"OK\n\n\n\n"},
                      {u"param_", u"OK\n"},
                      {u"db_offline", u"OK\n"},
                      {u"db_admin", u"OK\n"},
                      {u"db_cold", u"OK\n"},
                      {u"db_restart", u"OK\n"},
                      {u"util_connect", u"OK\n"},
                      {u"util_release", u"OK\n"},
                      {u"util_execute RESTORE", u"OK\n"},
                      {u"util_execute GET RESTART VERSION", u"OK\n"},
                      {u"backup_restore_devspace", u"OK\n"}});
        return rules;
    }
    void Queue(const std::vector<std::u16string> &replies)
    {
        // The replies are used up in the order of the queue, so a state and a bad-volume reply
        // that change places would answer the wrong question.
        for (const std::u16string &reply : replies)
            instance.server.fake.QueueReply(reply);
    }

    testing::FakeInstance instance;
};

std::u16string State(const std::u16string &state)
{
    return u"OK\nSTATE\n" + state + u"\nLOG FULL=NO\nDATA FULL=NO\n";
}

// The 100 in the second line is the SQL number that RestoreBadLogVolumes takes as its normal end.
const std::u16string NoBadVolume = u"ERR\n-24988,ERR_SQL:sql\n100,Row not found\n";

TEST(LogModeChangeTest, MirroringTakesTheStepsOfItsRelease)
{
    struct Case
    {
        const char *name;
        std::u16string release;
        bool value;
        bool restart;
        std::vector<std::u16string> queue;
        Commands sent;
    };
    const Case cases[] = {
        {"7.4.03.05 on without restart",
         u"7.4.03.05",
         true,
         false,
         {State(u"OFFLINE"), State(u"ADMIN"), NoBadVolume},
         {u"param_adddevspace 1 MLOG /mlog1 F 1000", u"param_startsession",
          u"param_put LOG_MIRRORED YES", u"param_checkall", u"param_commitsession", u"db_offline",
          u"db_admin -f", u"util_connect", u"util_execute GET BAD LOG VOLUME", u"util_release"}},
        {"7.6 on with restart",
         u"7.6.00.12",
         true,
         true,
         {State(u"OFFLINE"), State(u"ADMIN"), u"OK\nVOLUME=/log1\n", NoBadVolume, State(u"ONLINE")},
         {u"param_addvolume 1 MLOG /mlog1 F 1000", u"param_startsession",
          u"param_put LOG_MIRRORED YES", u"param_checkall", u"param_commitsession", u"db_offline",
          u"db_admin -f", u"util_connect", u"util_execute GET BAD LOG VOLUME",
          u"util_execute RESTORE LOG VOLUME '/log1'", u"util_execute GET BAD LOG VOLUME",
          u"util_release", u"db_restart -f"}},
        {"7.3 on with restart",
         u"7.3.00",
         true,
         true,
         {State(u"ONLINE"), State(u"ONLINE")},
         {u"param_adddevspace 1 MLOG /mlog1 F 1000", u"param_startsession",
          u"param_put LOG_MODE DUAL", u"param_checkall", u"param_commitsession", u"db_restart -f",
          u"util_connect", u"backup_restore_devspace /mlog1", u"util_release"}},
        {"7.6 off without restart",
         u"7.6.00.12",
         false,
         false,
         {},
         {u"param_delvolume 1 MLOG", u"param_startsession", u"param_put LOG_MIRRORED NO",
          u"param_checkall", u"param_commitsession"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The mirror exists beforehand exactly when the case removes it; otherwise the volume
        // would be passed over and no volume command sent.
        LogInstance log(c.release, !c.value);
        log.Queue(c.queue);
        const auto logMode = log.instance.database->LogMode();
        EXPECT_TRUE(logMode->SetMirrored(c.value, c.restart)) << log.instance.Error();
        EXPECT_EQ(ChangeCommands(log.instance.Sent()), c.sent);
        EXPECT_EQ(logMode->LogMode_(), c.value ? zemLMLogModeMirrored : zemLMLogModeSingle);
        EXPECT_FALSE(log.instance.database->State()->NoRestartInfo());
        // An empty queue proves that as many state and bad-volume queries were made as the case
        // foresees.
        EXPECT_FALSE(log.instance.server.fake.HasPendingAnswers());
    }
}

TEST(LogModeChangeTest, ARejectedLogModeEndsItsSessionAndRestoresTheFile)
{
    // The rule rejects the parameter itself, after the volume command and the start of the session
    // have succeeded.
    LogInstance log(u"7.6.00.12", false,
                    {{u"param_put LOG_MIRRORED",
                      u"ERR\n-24973,ERR_XPCHECK:check\nLOG_MIRRORED\tCONSTRAINT\nYES\nNO\n"}});
    ASSERT_TRUE(log.instance.database->Parameters()->OpenParams());
    log.instance.Mark();
    const auto logMode = log.instance.database->LogMode();
    EXPECT_FALSE(logMode->SetMirrored(true, false));
    // The first abort ends the session of PutLogMirrored. The second comes from FileRestore, which
    // gives up the session opened above before it restores the file.
    EXPECT_EQ(ChangeCommands(log.instance.Sent()),
              (Commands{u"param_addvolume 1 MLOG /mlog1 F 1000", u"param_startsession",
                        u"param_put LOG_MIRRORED YES", u"param_abortsession", u"param_abortsession",
                        u"param_restore 1"}));
    // The number is that of the rejected param_put; it has outlived both aborts and the restore.
    EXPECT_EQ(log.instance.database->LastError()->Number(), -24973);
    EXPECT_EQ(logMode->LogMode_(), zemLMLogModeUnknown);
    EXPECT_FALSE(log.instance.database->State()->NoRestartInfo());
}

TEST(LogModeChangeTest, TheRestoreOfBadLogVolumesEndsWhenNoNewVolumeIsNamed)
{
    struct Case
    {
        const char *name;
        std::vector<std::u16string> badVolumes;
        bool result;
        size_t restores;
    };
    // In the third case /a and /b are restored and the second /a ends the loop, which makes two
    // restores and a success. The last case fails because -903 is not the no-row code.
    const Case cases[] = {
        {"the same volume again", {u"OK\nVOLUME=/log1\n", u"OK\nVOLUME=/log1\n"}, true, 1},
        {"no volume", {u"OK\nVOLUME=\n"}, true, 0},
        {"an earlier volume again",
         {u"OK\nVOLUME=/a\n", u"OK\nVOLUME=/b\n", u"OK\nVOLUME=/a\n"},
         true,
         2},
        {"an SQL error", {u"ERR\n-24988,ERR_SQL:sql\n-903,Host file I/O error\n"}, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LogInstance log(u"7.6.00.12", false);
        // Switching on from 7.4 goes offline and then to admin, so these two state replies must
        // come before the bad volumes.
        std::vector<std::u16string> queue = {State(u"OFFLINE"), State(u"ADMIN")};
        queue.insert(queue.end(), c.badVolumes.begin(), c.badVolumes.end());
        log.Queue(queue);
        EXPECT_EQ(log.instance.database->LogMode()->SetMirrored(true, false), c.result);
        const Commands sent = ChangeCommands(log.instance.Sent());
        EXPECT_EQ(size_t(std::count_if(sent.begin(), sent.end(),
                                       [](const auto &command) {
                                           return command.rfind(u"util_execute RESTORE", 0) == 0;
                                       })),
                  c.restores);
        // Without a restart nothing follows the release, and the session is closed after the SQL
        // error too.
        EXPECT_EQ(sent.back(), u"util_release");
        EXPECT_FALSE(log.instance.server.fake.HasPendingAnswers());
    }
}

TEST(LogModeChangeTest, ReintegrationBelow74FailsWithoutTheUtilitySession)
{
    LogInstance log(u"7.3.00", false, {{u"util_connect", u"ERR\n-24952,ERR_USRFAIL:no utility\n"}});
    // One state reply is enough: below 7.4 the requested restart is the single state change before
    // the utility session.
    log.Queue({State(u"ONLINE")});
    EXPECT_FALSE(log.instance.database->LogMode()->SetMirrored(true, true));
    // No util_release may follow, because the session was never opened. The error of the connect
    // must then reach the caller.
    EXPECT_EQ(ChangeCommands(log.instance.Sent()).back(), u"util_connect");
    EXPECT_EQ(log.instance.database->LastError()->Number(), -24952);
}

TEST(LogModeChangeTest, OverwriteAndWriterStatementsFollowTheRelease)
{
    struct Case
    {
        const char *name;
        std::u16string release;
        bool overwrite; // else the log writer
        bool value;
        bool restart;
        Commands sent;
    };
    // Switching overwriting off on 7.3 has no statement, so the restart is all that is sent. For
    // the writer, 7.4.02 still says DEVSPACE and 7.4.03 is the first release to say WRITER.
    const Case cases[] = {
        {"overwrite off 7.3", u"7.3.00", true, false, true, {u"db_restart -f"}},
        {"overwrite on 7.3", u"7.3.00", true, true, false, {u"util_connect", u"util_execute SET LOG MODE DEMO", u"util_release"}},
        {"overwrite on 7.4",
         u"7.4.00",
         true,
         true,
         false,
         {u"util_connect", u"util_execute SET LOG AUTO OVERWRITE ON", u"util_release"}},
        {"writer off 7.4.02",
         u"7.4.02",
         false,
         false,
         false,
         {u"util_connect", u"util_execute SET LOG DEVSPACE OFF", u"util_release"}},
        {"writer on 7.4.03",
         u"7.4.03",
         false,
         true,
         true,
         {u"util_connect", u"util_execute SET LOG WRITER ON", u"util_release", u"db_restart -f"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testing::FakeInstance instance(c.release);
        const auto logMode = instance.database->LogMode();
        EXPECT_TRUE(c.overwrite ? logMode->SetAutoOverwrite(c.value, c.restart)
                                : logMode->SetLogWriter(c.value, c.restart))
            << instance.Error();
        EXPECT_EQ(ChangeCommands(instance.Sent()), c.sent);
        if (c.overwrite)
            EXPECT_EQ(logMode->OverwriteMode(),
                      c.value ? zemLMLogOverwriteModeOverwrite : zemLMLogOverwriteModeNormal);
        else
            EXPECT_EQ(logMode->LogWriter(),
                      c.value ? zemLMLogWriterActivated : zemLMLogWriterDeactivated);
        // Neither setter writes the log mode, so it is still unread.
        EXPECT_EQ(logMode->LogMode_(), zemLMLogModeUnknown);
    }
}

} // namespace
} // namespace zemobjects
