/*
 * Exercises the small helper modules of the session layer: quotes, server dates, instance names,
 * the computer's name, outside programs and release checks. Most tests run a table of inputs or
 * direct calls with fixed results. The local database test needs a scripted server and the real
 * name of this computer, and the process tests start real programs. Those that need only an owner
 * for the error or a version use a TestDatabase.
 */
#include "objects/configuration/HotStandby.h"
#include "objects/session/Database.h"
#include "objects/session/DatabaseTesting_p.h"
#include "objects/session/GLB.h"
#include "objects/session/LastError.h"
#include "objects/session/modCheckCommands.h"
#include "objects/session/modDateTime.h"
#include "objects/session/modDBName.h"
#include "objects/session/modKernel32.h"
#include "objects/session/Process.h"
#include "objects/session/SessionTesting_p.h"

#include "platform/basic/Basic.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/utsname.h>

namespace zemobjects {
namespace {

using namespace Qt::StringLiterals;
using zemobjects::testing::TestDatabase;

TEST(ModulesTest, StripQuotesRemovesOnlyAnEnclosingPair)
{
    // A quote at one end alone stays, and so do inner quotes and single quotes. A text that is
    // just one quote character becomes empty.
    const std::pair<QString, QString> cases[] = {
        {u"\"abc\""_s, u"abc"_s},   {u"\"abc"_s, u"\"abc"_s}, {u"abc\""_s, u"abc\""_s},
        {u"\"\""_s, u""_s},         {u"\"a\"b\""_s, u"a\"b"_s}, {u"'a'"_s, u"'a'"_s},
        {u"\""_s, u""_s},           {u""_s, u""_s}};
    for (const auto &[text, expected] : cases) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(GLB::StripQuotes(text), expected);
    }
}

TEST(ModulesTest, ServerDatesAndTimes)
{
    // Day 0 of an OLE date is 30 December 1899. The parsers return it for text they can not read,
    // so it serves as the empty date below.
    const QDateTime empty = platform::basic::FromOleDate(0);
    EXPECT_EQ(empty.date(), QDate(1899, 12, 30));
    EXPECT_EQ(modDateTime::ParseDate(u"20070315"_s).date(), QDate(2007, 3, 15));
    EXPECT_EQ(modDateTime::ParseDate(u"20070315"_s).time(), QTime(0, 0));
    // Values out of range roll over instead of failing: month 13 of 2007 is January 2008, and day
    // 0 of March is the last day of February.
    EXPECT_EQ(modDateTime::ParseDate(u"20071301"_s).date(), QDate(2008, 1, 1));
    EXPECT_EQ(modDateTime::ParseDate(u"20070300"_s).date(), QDate(2007, 2, 28));
    EXPECT_EQ(modDateTime::ParseDate(u"070315"_s), empty);
    EXPECT_EQ(modDateTime::ParseDate(QString()), empty);

    // The first two characters are skipped, so hours, minutes and seconds are 13, 45 and 02. With
    // 99 in front the time is the same, but six digits alone are too short.
    const QDateTime time = modDateTime::ParseTime(u"00134502"_s);
    EXPECT_EQ(time.time(), QTime(13, 45, 2));
    EXPECT_EQ(time.date(), QDate(1899, 12, 30));
    EXPECT_EQ(modDateTime::ParseTime(u"99134502"_s).time(), QTime(13, 45, 2));
    EXPECT_EQ(modDateTime::ParseTime(u"134502"_s), empty);
}

TEST(ModulesTest, InstanceNames)
{
    // An empty server name adds no colon.
    EXPECT_EQ(modDBName::BuildName2(QString(), u"DB1"_s), u"DB1"_s);
    EXPECT_EQ(modDBName::BuildName2(u"<Local>"_s, u"DB1"_s), u"<Local>:DB1"_s);
    // The server part ends at the first colon, and a name without a colon is all server part. A
    // leading colon leaves it empty.
    EXPECT_EQ(modDBName::GetServerPart(u"host:7210:DB1"_s), u"host"_s);
    EXPECT_EQ(modDBName::GetServerPart(u"host"_s), u"host"_s);
    EXPECT_EQ(modDBName::GetServerPart(u":DB1"_s), QString());
}

TEST(ModulesTest, ALocalDatabaseKnowsThisComputerByTheSystemsName)
{
    // The expected name comes straight from the system, so the test holds on any computer whose
    // name is not empty.
    utsname system{};
    ASSERT_EQ(uname(&system), 0);
    const QString nodeName = QString::fromLocal8Bit(system.nodename);
    ASSERT_FALSE(nodeName.isEmpty());
    EXPECT_EQ(modKernel32::ComputerName(), nodeName);

    // The cluster names this computer as its official node: a local database is that node.
    testing::ScriptedServer::Options options;
    // The node is given in upper case while ComputerName keeps the system's spelling, so the match
    // must not depend on case.
    options.hotStandbyNodes = u"OFFICIAL_NODE\t" + nodeName.toUpper().toStdU16String()
                              + u"\nCURRENT_NODE\tother\nHS_NODE_001\tother\n";
    testing::ScriptedServer server(options);
    // No server name is set, which is what makes this database local.
    const auto local = std::make_shared<Database>();
    local->SetName(u"DB1"_s);
    local->SetUserName(u"dbm,dbm"_s);
    ASSERT_TRUE(local->OpenSession()) << local->LastError()->Text().toStdString();
    EXPECT_EQ(local->ComputerName(), nodeName);
    EXPECT_EQ(local->HotStandby()->NodeType(0), zemHSNTOfficial);
    local->CleanUp();
}

TEST(ModulesTest, ProcessRunsProgramsFromArgumentVectors)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // A shell would split this name at the blanks and the semicolon. It has to arrive as one
    // argument and become one file.
    const QString marker = folder.filePath(u"ran; rm -rf x"_s);
    TestDatabase database;
    // An argument with shell characters reaches the program unchanged.
    EXPECT_TRUE(Process::Command(&database, {u"touch.exe"_s, marker}, 0, false));
    EXPECT_TRUE(QFile::exists(marker));
    // Runs at idle priority, which must work without special rights.
    EXPECT_TRUE(Process::Command(&database, {u"true"_s}, 0, true));
    EXPECT_EQ(database.LastError()->Number(), 0);
    // The exit code is not examined.
    EXPECT_TRUE(Process::Command(&database, {u"false"_s}, 0, false));
}

TEST(ModulesTest, ProcessFailureNamesTheDisplayTextOrTheProgramOnly)
{
    TestDatabase database;
    // The last argument stands for a user with a password, which must not get into an error text.
    const QStringList commandLine{u"no-such-zemgetf.exe"_s, u"-u"_s, u"op,secret"_s};
    EXPECT_FALSE(Process::Command(&database, commandLine, 0, false, u"zemgetf -u *"_s));
    EXPECT_EQ(database.LastError()->Number(), -24100);
    EXPECT_EQ(database.LastError()->Value(), u"ERR_ZEMLIB"_s);
    // The 2 is ENOENT, the system's error number for a file that does not exist.
    EXPECT_EQ(database.LastError()->Text(), u"Can not execute 'zemgetf -u *' (2)"_s);

    EXPECT_FALSE(Process::Command(&database, commandLine, 0, false));
    EXPECT_EQ(database.LastError()->Text(), u"Can not execute 'no-such-zemgetf.exe' (2)"_s);
    EXPECT_FALSE(database.LastError()->Text().contains(u"secret"_s));

    // An empty command line fails like a missing program. Without a database there is nowhere to
    // put the error, so the call just returns false.
    EXPECT_FALSE(Process::Command(&database, {}, 0, false));
    EXPECT_FALSE(Process::Command(nullptr, commandLine, 0, false));
}

TEST(ModulesTest, ReleaseGatesNeedBothNumbersAndOnlineForParamPutOptions)
{
    struct Case
    {
        const char *version;
        ZEMDatabaseStateConstants state;
        bool v760011, online760012, autoExtend;
    };
    const Case cases[] = {
        {"7.6.00.15", zemDBStateAdmin, true, false, true},
        {"7.6.00.15", zemDBStateOnline, true, true, true},
        {"7.6.00.12", zemDBStateOnline, true, true, true},
        {"7.6.00.11", zemDBStateOnline, true, false, true},
        {"7.6.00.10", zemDBStateOnline, false, false, true},
        {"7.6.00.09", zemDBStateOnline, false, false, false},
        {"7.7.00.00", zemDBStateOnline, true, true, true},
        {"8.0", zemDBStateOnline, true, true, true},
        {"7.5.00.40", zemDBStateOnline, false, false, false},
        {"", zemDBStateOnline, false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.version);
        TestDatabase database;
        database.version = std::make_shared<Version>();
        database.version->SetText(QString::fromUtf8(c.version));
        database.state = c.state;
        EXPECT_EQ(modCheckCommands::IsVersion760011(&database), c.v760011);
        EXPECT_EQ(modCheckCommands::IsOnlineVersion760012(&database), c.online760012);
        EXPECT_EQ(modCheckCommands::HasAutoExtend(&database), c.autoExtend);
        EXPECT_EQ(modCheckCommands::HasAutoUpdateStatistics(&database), c.autoExtend);
        EXPECT_EQ(modCheckCommands::HasAutoExtendVersion(database.version.get()), c.autoExtend);
    }
    // A database without a version and a null pointer both count as too old.
    TestDatabase noVersion;
    EXPECT_FALSE(modCheckCommands::HasAutoExtend(&noVersion));
    EXPECT_FALSE(modCheckCommands::IsVersion760011(nullptr));
    EXPECT_FALSE(modCheckCommands::IsOnlineVersion760012(nullptr));
    EXPECT_FALSE(modCheckCommands::HasAutoUpdateStatistics(nullptr));
    EXPECT_FALSE(modCheckCommands::HasAutoUpdateStatisticsVersion(nullptr));
}

} // namespace
} // namespace zemobjects
