#include "objects/configuration/LogMode.h"

#include "objects/configuration/DBAnalyzer.h"
#include "objects/configuration/Parameters.h"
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
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"7.4.03.10", u"param_getvalue LOG_MODE"}, {u"7.4.03.11", u"param_getvalue LOG_MIRRORED"}};
    for (const auto &[release, command] : cases) {
        SCOPED_TRACE(std::string(release.begin(), release.end()));
        ScriptedServer::Options options;
        options.release = release;
        ScriptedServer server(options);
        const auto database = server.Open();
        database->State()->StateValues()->SetValue(zemDBStateOffline);
        EXPECT_TRUE(database->LogMode()->Refresh());
        EXPECT_EQ(server.Since(),
                  (Commands{u"param_startsession", u"param_getvalue __PARAM_CHANGED___", command,
                            u"param_abortsession"}));
        EXPECT_TRUE(database->LogMode()->ChangedParams()); // "0"
        EXPECT_EQ(database->LogMode()->OverwriteMode(), zemLMLogOverwriteModeUnknown);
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
        options.release = u"7.4.02";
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

} // namespace
} // namespace zemobjects
