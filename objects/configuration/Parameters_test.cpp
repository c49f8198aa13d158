/*
 * Runs the parameters collection against a scripted instance and compares the commands it sends,
 * in exact order, with its results, its state and the last error. A FakeInstance takes a release
 * and a table that pairs the start of a command with its reply; the tests rely on a command
 * without an entry succeeding. Sent lists what went out since the start or the last Mark, so a
 * test can show that a call sent nothing. The release matters because it decides command words and
 * quoting.
 */
#include "objects/configuration/Parameters.h"

#include "objects/configuration/ConfigurationTesting_p.h"
#include "objects/configuration/Parameter.h"
#include "objects/configuration/User.h"
#include "objects/configuration/Users.h"

#include <gtest/gtest.h>

#include <functional>

namespace zemobjects {
namespace {

using namespace Qt::StringLiterals;
using testing::Commands;
using testing::FakeInstance;

// The order of these names is also the order in which the param_getfull commands are expected.
const std::u16string TwoParameters = u"OK\nMAXUSERTASKS\tGENERAL\nCACHE_SIZE\tGENERAL\n";
// Value comes from the fourth line, here 100, and not from the 50 before it.
const std::u16string FullReply = u"OK\nint4\n50\n100\nGROUP\tGENERAL\nHELP\nh\nEXPLAIN\ne\n";
// Holds the error line, then the parameter with the kind of finding, then the user's and the
// computed value. The lower-case word and the blanks around 100 are deliberate: the tests still
// expect zemPSConstraint and a trimmed "100".
const std::u16string CheckError = u"ERR\n-24973,ERR_XPCHECK:check failed\nCACHE_SIZE\tconstraint\n"
                                  u" 100 \n200\n";

// Opening starts a session, lists the names of the selected groups and then reads each listed
// parameter with its own command.
TEST(ParametersTest, OpenParamsReadsTheGroupsOfItsSelectionOnce)
{
    // The selection is cumulative: each wider group also names the narrower ones. zemPGInfo sends
    // the same list as zemPGSupport, so INFO never appears in the command.
    const std::pair<ZEMParameterGroupsConstants, std::u16string> cases[] = {
        {zemPGGeneral, u"param_extgetall GROUP=GENERAL"},
        {zemPGExtended, u"param_extgetall GROUP=GENERAL,EXTENDED"},
        {zemPGSupport, u"param_extgetall GROUP=GENERAL,EXTENDED,SUPPORT"},
        {zemPGInfo, u"param_extgetall GROUP=GENERAL,EXTENDED,SUPPORT"},
    };
    for (const auto &[groups, selection] : cases) {
        SCOPED_TRACE(int(groups));
        FakeInstance instance(u"7.6.00.12",
                              {{u"param_extgetall", TwoParameters}, {u"param_getfull", FullReply}});
        const auto parameters = instance.database->Parameters();
        ASSERT_TRUE(parameters->OpenParams(groups)) << instance.Error();
        EXPECT_EQ(instance.Sent(),
                  (Commands{u"param_startsession", selection, u"param_getfull MAXUSERTASKS",
                            u"param_getfull CACHE_SIZE"}));
        EXPECT_EQ(parameters->Count(), 2);
        // The name was listed in upper case, so this lookup also shows that keys ignore case.
        EXPECT_EQ(parameters->Item(u"maxusertasks"_s)->Value(), u"100"_s);
        // With the session already open, a second call succeeds without a command, even though it
        // asks for another selection in three of the four cases.
        instance.Mark();
        EXPECT_TRUE(parameters->OpenParams(zemPGGeneral));
        EXPECT_TRUE(instance.Sent().empty());
    }
}

// Unlike OpenParams, RefreshParams names just the one group it is given and neither starts a
// session nor marks the collection open.
TEST(ParametersTest, RefreshParamsSelectsOneGroupWithoutTouchingTheSession)
{
    // The edge cases fix the exact text: zemPGNone leaves a trailing blank after the command, and
    // 7, which matches no group, leaves GROUP= without a name.
    const std::pair<qint32, std::u16string> cases[]
        = {{zemPGNone, u"param_extgetall "},
           {zemPGGeneral, u"param_extgetall GROUP=GENERAL"},
           {zemPGInfo, u"param_extgetall GROUP=INFO"},
           {7, u"param_extgetall GROUP="}};
    for (const auto &[groups, command] : cases) {
        SCOPED_TRACE(groups);
        FakeInstance instance(u"7.6.00.12", {{u"param_extgetall", u"OK\n"}});
        EXPECT_TRUE(instance.database->Parameters()->RefreshParams(groups));
        EXPECT_EQ(instance.Sent(), (Commands{command}));
        EXPECT_FALSE(instance.database->Parameters()->IsOpen());
    }
}

// Item by name creates a missing entry, whereas GetParameter asks the server and leaves the
// collection as it was.
TEST(ParametersTest, ItemAddsANameOnceAndGetParameterAddsNothing)
{
    FakeInstance instance(u"7.6.00.12",
                          {{u"param_getvalue X", u"OK\n42\n"},
                           {u"param_getfull X", u"OK\nint4\n1\n42\nLASTKNOWNGOOD\t41\n"}});
    const auto parameters = instance.database->Parameters();
    const auto item = parameters->Item(u"CACHE_SIZE"_s);
    EXPECT_EQ(item->Name(), u"CACHE_SIZE"_s);
    // The new entry is empty because Item does not read from the server; the command list at the
    // end has nothing for CACHE_SIZE.
    EXPECT_TRUE(item->Value().isEmpty());
    EXPECT_EQ(parameters->Count(), 1);
    // The other spelling and position 1 must both give the same object, not a second entry.
    EXPECT_EQ(parameters->Item(u"cache_size"_s), item);
    EXPECT_EQ(parameters->Item(1), item);

    QString value;
    ASSERT_TRUE(parameters->GetParameter(u"X"_s, value));
    EXPECT_EQ(value, u"42"_s);
    // The third argument switches from param_getvalue to param_getfull and returns the
    // LASTKNOWNGOOD entry, so the result is 41 although the current value in that reply is 42.
    ASSERT_TRUE(parameters->GetParameter(u"X"_s, value, true));
    EXPECT_EQ(value, u"41"_s);
    EXPECT_EQ(parameters->Count(), 1);
    EXPECT_EQ(instance.Sent(), (Commands{u"param_getvalue X", u"param_getfull X"}));
}

// Reading ends at the first parameter that fails, and what was read before it stays in the
// collection.
TEST(ParametersTest, AFailedRefreshStopsTheReading)
{
    // B has its own error reply beside the general one, so A succeeds, B fails and C must never be
    // requested.
    FakeInstance instance(u"7.6.00.12",
                          {{u"param_extgetall", u"OK\nA\tGENERAL\nB\tGENERAL\nC\tGENERAL\n"},
                           {u"param_getfull B", u"ERR\n-24996,ERR_PARAM:unknown parameter\n"},
                           {u"param_getfull", FullReply}});
    const auto parameters = instance.database->Parameters();
    EXPECT_FALSE(parameters->RefreshParams(zemPGGeneral));
    EXPECT_EQ(instance.Sent(),
              (Commands{u"param_extgetall GROUP=GENERAL", u"param_getfull A", u"param_getfull B"}));
    // B counts although its read failed, because it is added before it is refreshed; C was not
    // reached. That gives 2 of the 3 listed names.
    EXPECT_EQ(parameters->Count(), 2);
    EXPECT_EQ(parameters->Item(u"A"_s)->Value(), u"100"_s);
    EXPECT_TRUE(parameters->Item(u"B"_s)->ParamType().isEmpty());
    EXPECT_EQ(instance.database->LastError()->Number(), -24996);
}

// CheckParams sends the check and, once that passes, the commit. Either reply can carry the check
// data that fills Status, BadParam, UserValue and CompValue.
TEST(ParametersTest, ARejectedCheckOrCommitFailsWithTheCheckData)
{
    struct Case
    {
        const char *name;
        std::u16string check;
        std::u16string commit;
        Commands sent;
        ZEMParameterStatusConstants status;
        QString badParam;
    };
    // The third case has check data of the same shape but the number -24999 instead of -24973, so
    // the data must be ignored: the status stays zemPSOK and the names and values stay empty,
    // while the call still fails.
    const Case cases[] = {
        {"check rejected",
         CheckError,
         u"OK\n",
         {u"param_checkall EXTENDED"},
         zemPSConstraint,
         u"CACHE_SIZE"_s},
        {"commit rejected",
         u"OK\n",
         CheckError,
         {u"param_checkall EXTENDED", u"param_commitsession NOCLOSE"},
         zemPSConstraint,
         u"CACHE_SIZE"_s},
        {"other error",
         u"ERR\n-24999,ERR_X:broken\nCACHE_SIZE\tCONSTRAINT\n1\n2\n",
         u"OK\n",
         {u"param_checkall EXTENDED"},
         zemPSOK,
         QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeInstance instance(u"7.6.00.12",
                              {{u"param_checkall", c.check}, {u"param_commitsession", c.commit}});
        const auto parameters = instance.database->Parameters();
        EXPECT_FALSE(parameters->CheckParams());
        EXPECT_EQ(instance.Sent(), c.sent);
        EXPECT_EQ(parameters->Status(), c.status);
        EXPECT_EQ(parameters->BadParam(), c.badParam);
        // An empty badParam stands for a case without check data, where both values must be empty
        // too.
        EXPECT_EQ(parameters->UserValue(), c.badParam.isEmpty() ? QString() : u"100"_s);
        EXPECT_EQ(parameters->CompValue(), c.badParam.isEmpty() ? QString() : u"200"_s);
        EXPECT_NE(instance.database->LastError()->Number(), 0);
    }
    // Without scripted replies both commands succeed, which shows the full sequence of a passing
    // check.
    FakeInstance passing;
    EXPECT_TRUE(passing.database->Parameters()->CheckParams());
    EXPECT_EQ(passing.Sent(),
              (Commands{u"param_checkall EXTENDED", u"param_commitsession NOCLOSE"}));
}

// InitParams removes the existing file before it starts the session in which the new one is built.
TEST(ParametersTest, ANewFileReplacesTheOldOneAndIsCheckedBeforeTheSessionEnds)
{
    FakeInstance instance(
        u"7.6.00.12", {{u"param_versions", u"OK\nDB1\nDB1.01\n"}, {u"param_checkall", CheckError}});
    const auto parameters = instance.database->Parameters();
    // Starts from a different type, so that the later comparison with OLTP proves that InitParams
    // changed it.
    instance.database->SetInstanceType(zemInstanceTypeArchive);
    ASSERT_TRUE(parameters->InitParams(zemInstanceTypeOLTP)) << instance.Error();
    EXPECT_EQ(instance.database->InstanceType(), zemInstanceTypeOLTP);
    // The rejected check makes neither InitParams nor CloseParams fail; its finding remains
    // readable in BadParam after the session has ended.
    EXPECT_TRUE(parameters->CloseParams());
    EXPECT_EQ(instance.Sent(),
              (Commands{u"param_versions", u"param_rmfile", u"param_startsession",
                        u"param_init OLTP", u"param_checkall EXTENDED", u"param_abortsession"}));
    EXPECT_FALSE(parameters->IsOpen());
    EXPECT_EQ(parameters->BadParam(), u"CACHE_SIZE"_s);
}

// Two failures in a row: the version list, which does not stop the work, and the init, which does.
TEST(ParametersTest, AFailedInitKeepsTheInstanceTypeAndAFailedVersionListRemovesNothing)
{
    FakeInstance instance(u"7.6.00.12", {{u"param_versions", u"ERR\n-24996,ERR_PARAM:none\n"},
                                         {u"param_init", u"ERR\n-24996,ERR_PARAM:bad type\n"}});
    EXPECT_FALSE(instance.database->Parameters()->InitParams(zemInstanceTypeAMB));
    EXPECT_EQ(instance.database->InstanceType(), zemInstanceTypeAMB);
    // No param_rmfile appears, since a failed list names no file to remove, yet the session is
    // still started and the init sent.
    EXPECT_EQ(instance.Sent(),
              (Commands{u"param_versions", u"param_startsession", u"param_init AMB"}));
    // The last error must be that of the init, which replaces the earlier one from the version
    // list.
    EXPECT_EQ(instance.database->LastError()->Text().contains(u"bad type"_s), true);
}

// A copy is followed by the same check as CheckParams, and its outcome decides the result of the
// call.
TEST(ParametersTest, CopyParamsFailsWhenTheCopiedSetIsRejected)
{
    FakeInstance rejected(u"7.6.00.12",
                          {{u"param_versions", u"OK\n"}, {u"param_checkall", CheckError}});
    EXPECT_FALSE(rejected.database->Parameters()->CopyParams(u"SOURCE"_s));
    // The rejected check is the last command, so the copied set is not committed. The empty
    // version list again means that nothing is removed first.
    EXPECT_EQ(rejected.Sent(), (Commands{u"param_versions", u"param_startsession",
                                         u"param_copy SOURCE", u"param_checkall EXTENDED"}));
    EXPECT_EQ(rejected.database->Parameters()->Status(), zemPSConstraint);

    FakeInstance passing(u"7.6.00.12", {{u"param_versions", u"OK\n"}});
    EXPECT_TRUE(passing.database->Parameters()->CopyParams(u"SOURCE"_s));
    EXPECT_EQ(passing.Sent().back(), u"param_commitsession NOCLOSE");

    // A source name with a blank is refused before the first command, so not even param_versions
    // goes out.
    FakeInstance unsafe;
    EXPECT_FALSE(unsafe.database->Parameters()->CopyParams(u"A B"_s));
    EXPECT_TRUE(unsafe.Sent().empty());
    EXPECT_EQ(unsafe.database->LastError()->Number(), -24100);
}

// A version is found by its two-digit suffix, and version 0 by a name without one.
TEST(ParametersTest, FileVersionsMatchTwoDigits)
{
    struct Case
    {
        std::u16string reply;
        qint32 version;
        bool exists;
    };
    // Version 1 needs DB1.01: DB1.1 lacks the leading zero, and DB1.10 belongs to version 10. An
    // empty line is no file, even for version 0, and an error reply counts as not found.
    const Case cases[] = {
        {u"OK\n\nDB1.01\n", 1, true},
        {u"OK\nDB1.1\n", 1, false},
        {u"OK\nDB1.10\n", 1, false},
        {u"OK\nDB1.10\n", 10, true},
        {u"OK\n\nDB1\n", 0, true},
        {u"OK\n\n", 0, false},
        {u"ERR\n-24996,ERR_PARAM:no file\n", 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Narrow(c.reply) + " " + std::to_string(c.version));
        FakeInstance instance(u"7.6.00.12", {{u"param_versions", c.reply}});
        EXPECT_EQ(instance.database->Parameters()->FileExists(c.version), c.exists);
    }
}

TEST(ParametersTest, ChangedReadsTheLeadingNumber)
{
    // Only the digits at the start count: "3x" reads as 3 and is a change, while "abc" has none,
    // reads as 0 and is not.
    const std::pair<std::u16string, bool> cases[]
        = {{u"1", true}, {u"2", true}, {u"0", false}, {u"abc", false}, {u"3x", true}};
    for (const auto &[value, changed] : cases) {
        SCOPED_TRACE(testing::Narrow(value));
        FakeInstance instance(u"7.6.00.12",
                              {{u"param_getvalue __PARAM_CHANGED___", u"OK\n" + value + u"\n"}});
        // Starts with the opposite of the expected answer, so a call that never writes its result
        // fails the test.
        bool result = !changed;
        ASSERT_TRUE(instance.database->Parameters()->Changed(result));
        EXPECT_EQ(result, changed);
    }
}

TEST(ParametersTest, VolumeEntriesUseTheWordsAndQuotingOfTheRelease)
{
    struct Case
    {
        std::u16string release;
        QString location;
        Commands sent;
        bool added = true;
    };
    // A location with a blank cannot be sent where values go bare: the quotes would stay in it.
    const Case cases[] = {
        {u"7.4.03",
         u"/data/log"_s,
         {u"param_adddevspace 1 LOG /data/log F 2000", u"param_deldevspace 1 LOG"}},
        {u"7.4.03", u"/data/log 1"_s, {u"param_deldevspace 1 LOG"}, false},
        {u"7.6.00.00",
         u"/data/log 1"_s,
         {u"param_addvolume 1 LOG \"/data/log 1\" F 2000", u"param_delvolume 1 LOG"}},
        {u"7.4.04",
         u"/data/log"_s,
         {u"param_addvolume 1 LOG /data/log F 2000", u"param_delvolume 1 LOG"}},
        {u"7.6.00.00",
         u"/data/log"_s,
         {u"param_addvolume 1 LOG \"/data/log\" F 2000", u"param_delvolume 1 LOG"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Narrow(c.release) + " " + c.location.toStdString());
        FakeInstance instance(c.release);
        const auto parameters = instance.database->Parameters();
        EXPECT_EQ(parameters->AddVolume(1, u"LOG"_s, c.location, u"F"_s, u"2000"_s), c.added);
        if (!c.added) {
            EXPECT_EQ(instance.database->LastError()->Number(), -24100);
        }
        // Deleting carries no location, so it must work even after the add was refused; in that
        // case it is the only command sent.
        EXPECT_TRUE(parameters->DeleteVolume(1, u"LOG"_s));
        EXPECT_EQ(instance.Sent(), c.sent);
    }
    // A double quote inside the location would end the quoted value early, so it is refused before
    // anything is sent.
    FakeInstance unsafe;
    EXPECT_FALSE(
        unsafe.database->Parameters()->AddVolume(1, u"LOG"_s, u"/a\"b"_s, u"F"_s, u"2000"_s));
    EXPECT_EQ(unsafe.database->LastError()->Number(), -24100);
    EXPECT_TRUE(unsafe.Sent().empty());
}

// Sends a parameter value, a volume location and a password through the same rule, so that the
// three callers cannot drift apart.
TEST(ParametersTest, ValuesWithABlankGoOnlyToReleasesThatTakeQuotes)
{
    using Call = std::function<bool(Database &)>;
    const std::pair<Call, std::u16string> calls[] = {
        {[](Database &database) {
             return database.Parameters()->Item(u"RUNDIRECTORY"_s)->PutOnly(u"/var/my wrk"_s);
         },
         u"param_put RUNDIRECTORY \"/var/my wrk\""},
        {[](Database &database) {
             return database.Parameters()->AddVolume(1, u"LOG"_s, u"/data/log 1"_s, u"F"_s,
                                                     u"2000"_s);
         },
         u"param_addvolume 1 LOG \"/data/log 1\" F 2000"},
        {[](Database &database) {
             const auto user = database.Users()->NewUser(u"OPER"_s);
             user->SetPassword(u"two words"_s);
             return user->ChangePassword();
         },
         u"user_put OPER PASSWORD=\"two words\""},
    };
    const std::pair<std::u16string, bool> releases[] = {
        {u"7.4.04", false}, {u"7.5.00.11", false}, {u"7.5.00.12", true}, {u"7.6.00.00", true}};
    for (const auto &[release, quotes] : releases) {
        for (const auto &[call, sent] : calls) {
            SCOPED_TRACE(testing::Narrow(release) + ": " + testing::Narrow(sent));
            FakeInstance instance(release, {{u"user_get", u"OK\n"}});
            if (quotes) {
                EXPECT_TRUE(call(*instance.database)) << instance.Error();
                ASSERT_FALSE(instance.Sent().empty());
                // Only the first command is compared, so a call may send others after it.
                EXPECT_EQ(instance.Sent().front(), sent);
            } else {
                EXPECT_FALSE(call(*instance.database));
                EXPECT_EQ(instance.database->LastError()->Number(), -24100);
                // The refused quote in a location has the number -24100 as well, so the text must
                // show that the blank was the reason.
                EXPECT_TRUE(instance.Error().find("blank") != std::string::npos) << instance.Error();
                EXPECT_TRUE(instance.Sent().empty());
            }
        }
    }
}

// Ending a session can fail, and the collection must then go on treating it as open.
TEST(ParametersTest, AFailedEndKeepsTheSessionOpenAndRestoreEndsItFirst)
{
    FakeInstance instance(u"7.6.00.12", {{u"param_abortsession", u"ERR\n-24996,ERR_PARAM:no\n"}});
    const auto parameters = instance.database->Parameters();
    ASSERT_TRUE(parameters->OpenParams());
    EXPECT_FALSE(parameters->CloseParams());
    EXPECT_TRUE(parameters->IsOpen());
    instance.Mark();
    // Succeeds without param_startsession, because the failed abort left the session open.
    EXPECT_TRUE(parameters->OpenParams());
    EXPECT_TRUE(instance.Sent().empty());

    FakeInstance restoring;
    const auto held = restoring.database->Parameters();
    ASSERT_TRUE(held->OpenParams());
    held->Item(u"MAXCPU"_s);
    EXPECT_TRUE(held->FileRestore(1));
    // The open session is aborted before the restore is sent, and the MAXCPU entry made above is
    // dropped with the rest of the collection.
    EXPECT_EQ(restoring.Sent(),
              (Commands{u"param_startsession", u"param_abortsession", u"param_restore 1"}));
    EXPECT_EQ(held->Count(), 0);
    EXPECT_FALSE(held->IsOpen());
}

// After CleanUp the collection has no database to send through, so calls return false instead of
// reaching the server.
TEST(ParametersTest, ACleanedUpCollectionFailsWithoutSending)
{
    FakeInstance instance;
    const auto parameters = instance.database->Parameters();
    parameters->CleanUp();
    EXPECT_FALSE(parameters->OpenParams());
    EXPECT_FALSE(parameters->CheckParams());
    EXPECT_FALSE(parameters->FileRestore(1));
    EXPECT_TRUE(instance.Sent().empty());
}

} // namespace
} // namespace zemobjects
