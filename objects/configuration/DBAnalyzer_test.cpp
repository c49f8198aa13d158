/*
 * Drives the analyzer object of an opened database against a scripted server that answers by
 * command and records what was sent. A test sets its replies, opens the database, calls a method,
 * then checks the recorded commands and the values parsed from the reply. Protocol sets take a
 * longer path: a paged file listing is fetched part by part, joined, and turned into dates. Where
 * a call is refused or skipped, the record of sent commands must stay empty, because the return
 * value alone would not show it.
 */
#include "objects/configuration/DBAnalyzer.h"

#include "objects/session/Database.h"
#include "objects/session/DatabaseTesting_p.h"
#include "objects/session/LastError.h"
#include "objects/session/State.h"

#include "platform/basic/Basic.h"

#include <gtest/gtest.h>

namespace zemobjects {
namespace {

using namespace Qt::StringLiterals;
using Commands = std::vector<std::u16string>;

// Builds one listing line of seven tab-separated columns. The fourth column is fixed at 20240101
// while the last one varies, so a parser that took the date from the wrong column would fail the
// checks below; the time comes from the fifth column.
std::u16string Entry(const std::u16string &name, const std::u16string &type,
                     const std::u16string &time, const std::u16string &date)
{
    return name + u"\t" + type + u"\t0\t20240101\t" + time + u"\tdesc\t" + date + u"\n";
}

TEST(DBAnalyzerTest, OldServersHaveNoAnalyzerAndGetNoCommand)
{
    testing::ScriptedServer server([] {
        testing::ScriptedServer::Options options;
        // The release lies below 7.4, so the calls below must give true and leave the state
        // unknown without sending anything.
        options.release = u"7.3.00.40";
        return options;
    }());
    const auto database = server.Open();
    const auto analyzer = database->DBAnalyzer();
    EXPECT_TRUE(analyzer->Refresh());
    EXPECT_TRUE(analyzer->StartIt(60, 10));
    EXPECT_TRUE(analyzer->StopIt());
    EXPECT_TRUE(analyzer->Delete(u"20240101"_s));
    EXPECT_TRUE(analyzer->RefreshProtSets());
    EXPECT_EQ(analyzer->State(), zemDBAnalyzerStateUnknown);
    EXPECT_TRUE(server.Since().empty());
}

TEST(DBAnalyzerTest, StartAndStopSendTheirSwitchesAndReadTheReply)
{
    // The columns are interval, number, configuration file, reconnect, delete and the expected
    // command. A number without an interval adds no switch, as the second row shows, while 60 and
    // 10 together become "-t 60,10". The file name is quoted because it contains a blank.
    const std::tuple<qint32, qint32, QString, bool, bool, std::u16string> cases[] = {
        {0, 0, {}, false, false, u"dban_start"},
        {0, 10, {}, false, false, u"dban_start"},
        {60, 0, {}, false, true, u"dban_start -t 60 -i"},
        {60, 10, u"my config.cfg"_s, true, true,
         u"dban_start -t 60,10 -f \"my config.cfg\" -reconnect -i"},
    };
    for (const auto &[interval, number, config, reconnect, remove, command] : cases) {
        SCOPED_TRACE(std::string(command.begin(), command.end()));
        testing::ScriptedServer server;
        // This one reply serves the four rows, with or without switches after dban_start.
        server.fake.SetReplyFor(u"dban_start",
                                u"OK\nINFO 13 Analyzer started\nINTERVAL = 60\nReconnect = yes\n"
                                u"STARTED = 2024-02-03 04:05:06\nCONFIGFILE = a b.cfg\n");
        const auto database = server.Open();
        const auto analyzer = database->DBAnalyzer();
        ASSERT_TRUE(analyzer->StartIt(interval, number, config, reconnect, remove));
        EXPECT_EQ(server.Since(), (Commands{command}));
        EXPECT_EQ(analyzer->State(), zemDBAnalyzerStateRunning);
        EXPECT_EQ(analyzer->Info(), u"INFO 13 Analyzer started"_s);
        // The 60 comes from the reply, not from the argument: the first two rows pass 0 and still
        // expect 60. Reconnect works the same way, being true from "yes" even where the row passed
        // false.
        EXPECT_EQ(analyzer->Interval(), 60);
        EXPECT_TRUE(analyzer->Reconnect());
        EXPECT_EQ(analyzer->ConfigFile(), u"a b.cfg"_s);
        EXPECT_EQ(analyzer->Started(), QDateTime(QDate(2024, 2, 3), QTime(4, 5, 6)));
        ASSERT_TRUE(analyzer->StopIt());
        EXPECT_EQ(analyzer->State(), zemDBAnalyzerStateStopped);
        // The interval that the start reply set must not outlive the stop.
        EXPECT_EQ(analyzer->Interval(), 0);
        EXPECT_EQ(server.Since().back(), u"dban_stop");
    }

    testing::ScriptedServer server;
    const auto database = server.Open();
    // Inside the quoted -f argument this quote would end the name early and turn the rest into a
    // -i switch. The name is therefore refused with the library's error number before a command
    // goes out.
    EXPECT_FALSE(database->DBAnalyzer()->StartIt(0, 0, u"evil\" -i"_s));
    EXPECT_EQ(database->LastError()->Number(), -24100);
    EXPECT_TRUE(server.Since().empty());
}

TEST(DBAnalyzerTest, AnErrorLineTakesEveryLineAfterIt)
{
    testing::ScriptedServer server([] {
        testing::ScriptedServer::Options options;
        // This failing reply is what Refresh gets further down; dban_start has its own successful
        // reply.
        options.analyzerReply = u"ERR\n-24999,ERR_DBAN:failed\n";
        return options;
    }());
    // Once the ERROR line is met, the lines after it are error text. "INTERVAL = 5" thus leaves
    // the interval at 0 and "INFO 13 late" leaves the state as INFO 20 set it. The text begins
    // after the colon, is trimmed, and has its lines joined by CR LF with none at the end.
    server.fake.SetReplyFor(u"dban_start", u"OK\nINFO 20 stopped\nERROR -7: cannot connect \n"
                                           u"INTERVAL = 5\nINFO 13 late\r\n");
    const auto database = server.Open();
    const auto analyzer = database->DBAnalyzer();
    ASSERT_TRUE(analyzer->StartIt());
    EXPECT_EQ(analyzer->Error(), u"cannot connect\r\nINTERVAL = 5\r\nINFO 13 late"_s);
    EXPECT_EQ(analyzer->State(), zemDBAnalyzerStateStopped);
    EXPECT_EQ(analyzer->Interval(), 0);

    // The same failing reply is asked for twice, so the flag alone decides between true and false.
    EXPECT_TRUE(analyzer->Refresh(true));
    EXPECT_FALSE(analyzer->Refresh(false));
    EXPECT_EQ(database->LastError()->Number(), -24999);
}

TEST(DBAnalyzerTest, ProtocolSetsAreTheDirectoriesOfEveryPart)
{
    testing::ScriptedServer server;
    // The 5 on the second line is the handle that the following file_getnext must send back, and
    // CONTINUE says that more parts follow. The line "header" names no entry.
    std::u16string first = u"OK\n5\nCONTINUE\n                 100                  10\nheader\n";
    for (int day = 1; day <= 4; ++day)
        first += Entry(u"set" + QString::number(day).toStdU16String(), day == 2 ? u"directory" : u"DIRECTORY",
                       u"083015", u"2024010" + QString::number(day).toStdU16String());
    // Two entries that must not count: a plain file, and a directory whose last column is eight
    // characters long but not a date in YYYYMMDD form.
    first += Entry(u"note", u"ASCII", u"000000", u"20240105");
    first += Entry(u"odd", u"DIRECTORY", u"000000", u"2024-1-6");
    server.fake.SetReplyFor(u"file_getfirst ANALYZER", first);
    std::u16string second = u"OK\n5\nEND\n                 100                  10\nheader\n";
    // Three entries share the name "set" and must still give three dates, so sets are not merged
    // by name.
    for (int day = 5; day <= 7; ++day)
        second += Entry(u"set", u"DIRECTORY", u"235959", u"2024020" + QString::number(day).toStdU16String());
    server.fake.SetReplyFor(u"file_getnext ANALYZER 5", second);
    const auto database = server.Open();
    const auto analyzer = database->DBAnalyzer();
    ASSERT_TRUE(analyzer->Delete(u"20231231"_s));
    // Delete lists the sets again by itself. The second part says END, so no file_close follows.
    EXPECT_EQ(server.Since(), (Commands{u"dban_delete 20231231", u"file_getfirst ANALYZER",
                                        u"file_getnext ANALYZER 5"}));
    // Four directories from the first part and three from the second; type "directory" in lower
    // case counts too.
    ASSERT_EQ(analyzer->ProtocolSetCount(), 7);
    EXPECT_EQ(analyzer->ProtocolSet(1), QDateTime(QDate(2024, 1, 1), QTime(8, 30, 15)));
    EXPECT_EQ(analyzer->ProtocolSet(7), QDateTime(QDate(2024, 2, 7), QTime(23, 59, 59)));
    // Positions run from 1 to 7, so 0 and 8 are the nearest ones outside the list.
    EXPECT_EQ(analyzer->ProtocolSet(0), platform::basic::FromOleDate(0));
    EXPECT_EQ(analyzer->ProtocolSet(8), platform::basic::FromOleDate(0));

    // A failed first listing leaves an empty list and the last error as it was.
    testing::ScriptedServer failing;
    failing.fake.SetReplyFor(u"file_getfirst ANALYZER", u"ERR\n-24994,ERR_FILE:no folder\n");
    const auto other = failing.Open();
    // The 11 is a marker: if the failed listing wrote its own -24994 over it, the last check would
    // notice.
    other->LastError()->SetNumber(11);
    EXPECT_FALSE(other->DBAnalyzer()->RefreshProtSets());
    EXPECT_EQ(other->DBAnalyzer()->ProtocolSetCount(), 0);
    EXPECT_EQ(other->LastError()->Number(), 11);
}

TEST(DBAnalyzerTest, ProtocolSetsAreReadWhereverThePartsCutTheListing)
{
    std::u16string listing = u"Name\tType\tSize\tDate\tTime\tDescription\tFile\n";
    for (int day = 1; day <= 4; ++day) {
        const std::u16string date = u"2024030" + QString::number(day).toStdU16String();
        // Day 1 gets the time 102031 and day 4 gets 102034, which is where the 30 + day in the
        // check comes from.
        listing += Entry(date, u"DIRECTORY", u"10203" + QString::number(day).toStdU16String(), date);
    }
    const std::u16string head = u"\n                 100                  10\n";
    // The cut runs from 0 to the full length, so it falls inside names, dates and tabs, on line
    // ends, and leaves the first or the second part empty at the two extremes. Parsing the parts
    // singly would lose an entry that was cut in two; joining them first gives four sets at each
    // position.
    for (size_t cut = 0; cut <= listing.size(); ++cut) {
        SCOPED_TRACE(cut);
        testing::ScriptedServer server;
        server.fake.SetReplyFor(u"file_getfirst ANALYZER",
                                u"OK\n5\nCONTINUE" + head + listing.substr(0, cut));
        server.fake.SetReplyFor(u"file_getnext ANALYZER 5", u"OK\n5\nEND" + head + listing.substr(cut));
        const auto database = server.Open();
        const auto analyzer = database->DBAnalyzer();
        ASSERT_TRUE(analyzer->RefreshProtSets());
        ASSERT_EQ(analyzer->ProtocolSetCount(), 4);
        for (int day = 1; day <= 4; ++day)
            EXPECT_EQ(analyzer->ProtocolSet(day), QDateTime(QDate(2024, 3, day), QTime(10, 20, 30 + day)));
    }
}

TEST(DBAnalyzerTest, ADateThatIsNotOneWordIsRefusedBeforeSending)
{
    // A line break would put a second line into the command, a blank would add a switch, and an
    // empty date would leave the command without its argument.
    for (const QString &date : {u"20240101\nfile_getlist"_s, u"20240101 -all"_s, u""_s}) {
        SCOPED_TRACE(date.toStdString());
        testing::ScriptedServer server;
        const auto database = server.Open();
        EXPECT_FALSE(database->DBAnalyzer()->Delete(date));
        EXPECT_EQ(database->LastError()->Number(), -24100);
        EXPECT_TRUE(server.Since().empty());
    }
}

TEST(DBAnalyzerTest, AFullDataAreaAsksNothing)
{
    testing::ScriptedServer server;
    const auto database = server.Open();
    // The release is not what holds the command back here, since the default server does answer
    // analyzer commands in the tests above; the full data area is.
    database->State()->SetDatabaseFull(true);
    EXPECT_TRUE(database->DBAnalyzer()->Refresh());
    EXPECT_EQ(database->DBAnalyzer()->State(), zemDBAnalyzerStateUnknown);
    EXPECT_TRUE(server.Since().empty());
}

} // namespace
} // namespace zemobjects
