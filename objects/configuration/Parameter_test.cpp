/*
 * Drives Parameter objects through a FakeInstance that answers given commands with scripted
 * replies and records what was sent. The tests follow a parameter from reading (full reply, types,
 * value set, history) to writing (options, quoting, refused texts, Save with its check and
 * commit). Most compare the resulting fields, and the writing tests also compare the exact
 * commands, so a changed blank or quote in a request makes them fail.
 */
#include "objects/configuration/Parameter.h"

#include "objects/configuration/ConfigurationTesting_p.h"
#include "objects/configuration/Parameters.h"

#include "platform/com/AutomationError.h"

#include <gtest/gtest.h>

namespace zemobjects {
namespace {

using namespace Qt::StringLiterals;
using testing::Commands;
using testing::FakeInstance;

// The lines after the error name the parameter with the kind of conflict, then the value asked for
// and the value it is compared with.
const std::u16string CheckError
    = u"ERR\n-24973,ERR_XPCHECK:check failed\nMAXUSERTASKS\tREQUEST\n70000\n32767\n";

// Gives the parameter back even when the refresh failed; a caller that cares about the outcome
// passes ok.
std::shared_ptr<Parameter> Read(FakeInstance &instance, const QString &name, bool valueOnly = false,
                                bool withHistory = false, bool *ok = nullptr)
{
    const auto parameter = instance.database->Parameters()->Item(name);
    const bool result = parameter->Refresh(valueOnly, withHistory);
    if (ok)
        *ok = result;
    return parameter;
}

TEST(ParameterTest, TheFullReplyGivesTypeValuesPropertiesAndTexts)
{
    // After OK a full reply gives the type, the default and the value, one per line, then the
    // properties and at the end the HELP and EXPLAIN texts. SHORT stops after the value, and LKG
    // has a single property.
    FakeInstance instance(
        u"7.6.00.12", {{u"param_getfull SHORT", u"OK\nint2\n1\n5\n"},
                       {u"param_getfull LKG", u"OK\nint4\n1\n5\nLASTKNOWNGOOD\t4\n"},
                       {u"param_getfull FULL",
                        u"OK\n c40 \nabc\nxyz\nCHANGE\tRUNNING\nGROUP\tNO\nOVVERRIDE\tYES\n"
                        u"DEVSPACE\tYES\nMODIFY\tyes\nDISPLAYNAME\tFull name\nACTIVEVALUE\tabd\n"
                        u"UNKNOWNWORD\tYES\nHELP\nfirst\nsecond\nEXPLAIN\nwhy\n"}});
    const auto shortOne = Read(instance, u"SHORT"_s);
    EXPECT_EQ(shortOne->Value(), u"5"_s);
    EXPECT_EQ(shortOne->LastValue(), u"5"_s);
    // Neither LASTKNOWNGOOD nor ACTIVEVALUE was sent, so both follow the value 5.
    EXPECT_EQ(shortOne->ActiveValue(), u"5"_s);
    EXPECT_TRUE(shortOne->Help().isEmpty());
    EXPECT_EQ(shortOne->MaxValue(), 32767);
    EXPECT_EQ(shortOne->Displayname(), u"SHORT"_s);
    // Without a CHANGE line the parameter counts as not changeable.
    EXPECT_EQ(shortOne->ChangeType(), zemParamChangeTypeNo);

    const auto lastKnownGood = Read(instance, u"LKG"_s);
    EXPECT_EQ(lastKnownGood->LastValue(), u"4"_s);
    // The active value falls back on the last known good 4, not on the value 5.
    EXPECT_EQ(lastKnownGood->ActiveValue(), u"4"_s);

    const auto full = Read(instance, u"FULL"_s);
    // The type line has blanks around it, which must go, or none of the type comparisons would
    // match.
    EXPECT_EQ(full->ParamType(), u"c40"_s);
    EXPECT_TRUE(full->IsStringVal());
    EXPECT_EQ(full->MaxLength(), 40);
    EXPECT_EQ(full->Default(), u"abc"_s);
    EXPECT_EQ(full->ActiveValue(), u"abd"_s);
    EXPECT_EQ(full->ChangeType(), zemParamChangeTypeRunning);
    // NO is a known word and gives no group, unlike a word that is not in the table.
    EXPECT_EQ(full->Group(), zemPGNone);
    EXPECT_TRUE(full->Override());
    EXPECT_TRUE(full->DevSpace());
    EXPECT_FALSE(full->Modifyable()); // "yes" is not "YES"
    EXPECT_EQ(full->Displayname(), u"Full name"_s);
    // The help text ends where EXPLAIN begins, and its lines are joined with CR LF.
    EXPECT_EQ(full->Help(), u"first\r\nsecond"_s);
    EXPECT_EQ(full->Explain(), u"why"_s);
}

TEST(ParameterTest, TypesAndGroupWordsMapAsTheServerSpellsThem)
{
    struct Case
    {
        std::u16string type;
        std::u16string group;
        qint32 maxLength;
        qint32 maxValue;
        ZEMParameterGroupsConstants groupValue;
    };
    // "general" and "whatever" both end as zemPGGeneral, because words that do not match exactly
    // fall back on it. The crypt row shows that a type outside the tables has neither a length nor
    // a value limit.
    const Case cases[] = {
        {u"crypt", u"SUPPORT", 0, 0, zemPGSupport},
        {u"int4", u"general", 10, 2147483647, zemPGGeneral},
        {u"c8", u"INFO", 8, 0, zemPGInfo},
        {u"c64", u"whatever", 64, 0, zemPGGeneral},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Narrow(c.type));
        // The empty line after the type is the default value; it must be there, or v would be read
        // as the default.
        FakeInstance instance(
            u"7.6.00.12",
            {{u"param_getfull P", u"OK\n" + c.type + u"\n\nv\nGROUP\t" + c.group + u"\n"}});
        const auto parameter = Read(instance, u"P"_s);
        EXPECT_EQ(parameter->MaxLength(), c.maxLength);
        EXPECT_EQ(parameter->MaxValue(), c.maxValue);
        EXPECT_EQ(parameter->Group(), c.groupValue);
        EXPECT_EQ(parameter->IsCryptVal(), c.type == u"crypt");
    }
}

TEST(ParameterTest, TheValueSetIsSplitOnceIntoUnquotedEntries)
{
    FakeInstance instance(u"7.6.00.12",
                          {{u"param_getfull P", u"OK\nc8\n\nYES\nVALUESET\t\"YES\"  \"NO\"\n"},
                           {u"param_getfull Q", u"OK\nc8\n\nA\nVALUESET\tA B C\n"}});
    // The two blanks between the entries of P would give a third, empty entry if empty pieces were
    // kept.
    const auto parameter = Read(instance, u"P"_s);
    EXPECT_TRUE(parameter->IsValueSet());
    EXPECT_EQ(parameter->ValueSetCount(), 2);
    EXPECT_EQ(parameter->ValueSetValue(0), u"YES"_s);
    EXPECT_EQ(parameter->ValueSetValue(1), u"NO"_s);
    // Positions just behind and just before the entries give an empty text and do not throw,
    // unlike those of the history.
    EXPECT_TRUE(parameter->ValueSetValue(2).isEmpty());
    EXPECT_TRUE(parameter->ValueSetValue(-1).isEmpty());
}

TEST(ParameterTest, ARefreshHandsItsValueToTheDatabaseAndAFailedOneResets)
{
    FakeInstance instance(u"7.6.00.12",
                          {{u"param_getvalue _PAGE_SIZE", u"OK\n16384\n"},
                           {u"param_getvalue RUNDIRECTORY", u"OK\n/run/db\n"},
                           {u"param_getfull INSTANCE_TYPE", u"OK\nc8\nOLTP\nARCHIVE\n"},
                           {u"param_getfull BROKEN", u"ERR\n-24996,ERR_PARAM:unknown\n"}});
    // Two of the parameters are read by value only and one in full, so both ways into the Database
    // are covered.
    Read(instance, u"_PAGE_SIZE"_s, true);
    Read(instance, u"RUNDIRECTORY"_s, true);
    Read(instance, u"INSTANCE_TYPE"_s);
    EXPECT_EQ(instance.database->PageSize(), 16384);
    EXPECT_EQ(instance.database->RunDirectory(), u"/run/db"_s);
    // ARCHIVE is the value line; OLTP above it is only the default.
    EXPECT_EQ(instance.database->InstanceType(), zemInstanceTypeArchive);

    const auto broken = instance.database->Parameters()->Item(u"BROKEN"_s);
    // Gives the failed refresh something to clear, as the object would otherwise be empty anyway.
    broken->SetValue(u"old"_s);
    EXPECT_FALSE(broken->Refresh());
    EXPECT_TRUE(broken->Value().isEmpty());
    // Reset keeps the name, so the caller can try again with the same object.
    EXPECT_EQ(broken->Name(), u"BROKEN"_s);
    EXPECT_EQ(instance.database->LastError()->Number(), -24996);
}

TEST(ParameterTest, APageSizeThatIsNoNumberKeepsTheKnownOne)
{
    FakeInstance instance(u"7.6.00.12", {{u"param_getvalue _PAGE_SIZE", u"OK\nlarge\n"}});
    // A known size is needed first, to tell one that was kept from one overwritten with 0.
    instance.database->SetPageSize(4096);
    Read(instance, u"_PAGE_SIZE"_s, true);
    EXPECT_EQ(instance.database->PageSize(), 4096);
}

TEST(ParameterTest, TheHistoryFollowsTheColumnsOfItsHeader)
{
    struct Case
    {
        const char *name;
        std::u16string release;
        std::u16string request;
        std::u16string reply;
        std::vector<QString> comments;
    };
    const Case cases[] = {
        {"with comments",
         u"7.6.00.11",
         u"param_gethistory NAME=MAXCPU FIELDS=DATE,TIME,NEWVALUE,COMMENT",
         u"OK\nDATE      TIME      NEWVALUE  COMMENT\n"
         u"20240115  00134502  4         more cpus for the batch\n"
         u"2024011x  00134502  9         skipped\n"
         u"\n"
         u"20240116  00080000  2\n",
         {u"more cpus for the batch"_s, QString()}},
        {"without comments",
         u"7.6.00.10",
         u"param_gethistory NAME=MAXCPU FIELDS=DATE,TIME,NEWVALUE",
         u"OK\nDATE      TIME      NEWVALUE  \n20240115  00134502  4\n20240116  00080000  2\n",
         {QString(), QString()}},
        {"header without trailing blanks",
         u"7.6.00.10",
         u"param_gethistory NAME=MAXCPU FIELDS=DATE,TIME,NEWVALUE",
         u"OK\nDATE      TIME      NEWVALUE\n20240115  00134502  4\n20240116  00080000  2\n",
         {QString(), QString()}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeInstance instance(c.release, {{u"param_getfull MAXCPU", u"OK\nint2\n1\n2\n"},
                                          {u"param_gethistory", c.reply}});
        bool ok = false;
        const auto parameter = Read(instance, u"MAXCPU"_s, false, true, &ok);
        ASSERT_TRUE(ok) << instance.Error();
        // The description is read before the history, each with one command.
        EXPECT_EQ(instance.Sent(), (Commands{u"param_getfull MAXCPU", c.request}));
        ASSERT_EQ(parameter->HistoryCount(), 2);
        // The hours take the first four characters of the time: 00134502 is 0013, 45 and 02, that
        // is 13:45:02.
        EXPECT_EQ(parameter->HistoryDate(0), QDateTime(QDate(2024, 1, 15), QTime(13, 45, 2)));
        EXPECT_EQ(parameter->HistoryValue(0), u"4"_s);
        EXPECT_EQ(parameter->HistoryValue(1), u"2"_s);
        EXPECT_EQ(parameter->HistoryComment(0), c.comments[0]);
        // Empty in all three cases, either because the row is too short or because there is no
        // such column.
        EXPECT_EQ(parameter->HistoryComment(1), c.comments[1]);
        // With two rows the valid positions are 0 and 1.
        EXPECT_THROW(parameter->HistoryValue(2), platform::com::AutomationError);
    }
}

TEST(ParameterTest, PutOptionsAndQuotingFollowReleaseAndState)
{
    struct Case
    {
        const char *name;
        std::u16string release;
        ZEMDatabaseStateConstants state;
        bool permanent;
        bool running;
        QString value;
        QString comment;
        std::u16string sent;
    };
    const Case cases[] = {
        {"7.6.00.12 online", u"7.6.00.12", zemDBStateOnline, true, true, u"50"_s, QString(),
         u"param_put -permanent -running MAXUSERTASKS \"50\""},
        {"7.6.00.12 running only", u"7.6.00.12", zemDBStateOnline, false, true, u"50"_s, QString(),
         u"param_put -running MAXUSERTASKS \"50\""},
        {"7.6.00.12 admin", u"7.6.00.12", zemDBStateAdmin, true, true, u"50"_s, QString(),
         u"param_put MAXUSERTASKS \"50\""},
        {"7.6.00.11", u"7.6.00.11", zemDBStateOnline, true, true, u"50"_s, QString(),
         u"param_put MAXUSERTASKS \"50\""},
        {"7.5.00.11", u"7.5.00.11", zemDBStateOnline, true, false, u"50"_s, u"more"_s,
         u"param_put MAXUSERTASKS 50 \"more\""},
        {"7.5.00.12", u"7.5.00.12", zemDBStateOnline, true, false, u"50"_s, QString(),
         u"param_put MAXUSERTASKS \"50\""},
        {"7.6.00.00", u"7.6.00.00", zemDBStateOnline, true, false, u"50"_s, QString(),
         u"param_put MAXUSERTASKS \"50\""},
        {"empty bare value", u"7.4.04", zemDBStateOnline, true, false, QString(), QString(),
         u"param_put MAXUSERTASKS "},
        {"blank in a quoted value", u"7.6.00.00", zemDBStateOnline, true, false, u"a b"_s,
         u"say \"hi\""_s, u"param_put MAXUSERTASKS \"a b\" \"say hi\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeInstance instance(c.release, {}, c.state);
        const auto parameter = instance.database->Parameters()->Item(u"MAXUSERTASKS"_s);
        // A value other than the new one shows in the running-only case that Value is left alone.
        parameter->SetValue(u"10"_s);
        ASSERT_TRUE(parameter->PutOnly(c.value, c.comment, c.permanent, c.running));
        EXPECT_EQ(instance.Sent(), (Commands{c.sent}));
        // The fields follow the flags of the call, even where the command itself carried no
        // options.
        EXPECT_EQ(parameter->Value(), c.permanent ? c.value : u"10"_s);
        EXPECT_EQ(parameter->ActiveValue(), c.running ? c.value : QString());
        EXPECT_EQ(parameter->Comment(), c.comment);
    }
}

TEST(ParameterTest, TextsThatCannotBeSentAreRefusedBeforeAnythingGoesOut)
{
    // A quote or a line break in the value, and a line break in the comment. A quote in a comment
    // is not among them, because it is dropped instead of refused.
    const std::pair<QString, QString> cases[]
        = {{u"a\"b"_s, QString()}, {u"a\nb"_s, QString()}, {u"1"_s, u"line\nbreak"_s}};
    for (const auto &[value, comment] : cases) {
        SCOPED_TRACE(value.toStdString() + "|" + comment.toStdString());
        // A new instance for each case, so that neither the sent commands nor the last error come
        // from the case before.
        FakeInstance instance;
        const auto parameter = instance.database->Parameters()->Item(u"MAXCPU"_s);
        // All three ways of writing must refuse, since each goes through the same check before its
        // first command.
        EXPECT_FALSE(parameter->PutOnly(value, comment));
        EXPECT_FALSE(parameter->PutDirect(value, comment));
        EXPECT_FALSE(parameter->Save(value, comment));
        EXPECT_TRUE(instance.Sent().empty());
        // The error comes from the library's own check, as no server has been asked.
        EXPECT_EQ(instance.database->LastError()->Number(), -24100);
    }
    FakeInstance instance;
    // Reading has its own check of the name, which goes unquoted into the command.
    EXPECT_FALSE(instance.database->Parameters()->Item(u"TWO WORDS"_s)->Refresh());
    EXPECT_TRUE(instance.Sent().empty());
    EXPECT_EQ(instance.database->LastError()->Number(), -24100);
}

TEST(ParameterTest, SaveChecksInTheParametersGroupAndPutsTheOldValueBackWhenRejected)
{
    // First half: the put is accepted but the check fails, so the old value and comment must go
    // out again.
    FakeInstance rejected(u"7.6.00.12", {{u"param_checkall", CheckError}});
    const auto parameter = rejected.database->Parameters()->Item(u"MAXUSERTASKS"_s);
    parameter->SetValue(u"100"_s);
    parameter->SetComment(u"before"_s);
    EXPECT_FALSE(parameter->Save(u"70000"_s, u"more"_s, true, false));
    // The parameter was never refreshed and has no group, so the check command ends in a blank.
    // The third command carries the texts that were held before Save.
    EXPECT_EQ(rejected.Sent(),
              (Commands{u"param_put -permanent MAXUSERTASKS \"70000\" \"more\"", u"param_checkall ",
                        u"param_put -permanent MAXUSERTASKS \"100\" \"before\""}));
    // The error of the check is still there after the put that restored the old value.
    EXPECT_EQ(rejected.database->LastError()->Number(), -24973);
    EXPECT_EQ(parameter->Value(), u"100"_s);
    EXPECT_EQ(parameter->Status(), zemPSRequest);
    // The status and details describe the rejected 70000, although Value is back at 100.
    EXPECT_EQ(parameter->CompValue(), u"32767"_s);

    // Second half: a refresh supplies the group GENERAL, to which the check is then limited.
    FakeInstance passing(u"7.6.00.12",
                         {{u"param_getfull MAXUSERTASKS", u"OK\nint4\n\n100\nGROUP\tGENERAL\n"}});
    const auto saved = passing.database->Parameters()->Item(u"MAXUSERTASKS"_s);
    ASSERT_TRUE(saved->Refresh());
    // Leaves the refresh out of the commands compared below.
    passing.Mark();
    EXPECT_TRUE(saved->Save(u"200"_s));
    // Put, check and commit in this order; the commit keeps the session open.
    EXPECT_EQ(passing.Sent(),
              (Commands{u"param_put -permanent MAXUSERTASKS \"200\"", u"param_checkall GENERAL",
                        u"param_commitsession NOCLOSE"}));
    EXPECT_EQ(saved->Value(), u"200"_s);
    EXPECT_EQ(saved->Status(), zemPSOK);
}

TEST(ParameterTest, DirectPutsGoWithoutOptions)
{
    FakeInstance instance(u"7.6.00.12");
    const auto parameter = instance.database->Parameters()->Item(u"MAXCPU"_s);
    ASSERT_TRUE(parameter->PutDirect(u"2"_s, u"two"_s));
    // The direct command has no place for options, and both texts are quoted for this release.
    EXPECT_EQ(instance.Sent(), (Commands{u"param_directput MAXCPU \"2\" \"two\""}));
    EXPECT_EQ(parameter->Value(), u"2"_s);
    EXPECT_EQ(parameter->Comment(), u"two"_s);
}

} // namespace
} // namespace zemobjects
