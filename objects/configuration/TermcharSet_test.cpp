/*
 * Checks, against a scripted server, which commands a TermcharSet and its collection send and what
 * they keep from the replies. Saving shows as util_connect, util_execute and util_release, so
 * at(1) is the statement when one Save was recorded; reading goes through sql_execute and
 * sql_release. Replies set with SetReplyFor belong to commands that start with their text, and
 * queued ones go in order to the follow-up reads of a reply marked CONTINUE.
 */
#include "objects/configuration/TermcharSet.h"

#include "objects/configuration/ConfigurationTesting_p.h"
#include "objects/configuration/TermcharSets.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "objects/session/ZEMServerConstants.h"

#include "platform/com/AutomationError.h"

#include <gtest/gtest.h>

namespace zemobjects {
namespace {

using namespace Qt::StringLiterals;
using Commands = std::vector<std::u16string>;
using testing::NoRow;

constexpr char16_t ListQuery[] = u"sql_execute SELECT DISTINCT ASCII(TERMCHARSETNAME) FROM "
                                 u"TERMCHARSETS";

class TermcharSetTest : public testing::CharSetTest<TermcharSets>
{
protected:
    // A set named GERMAN: one code row, then its entries.
    void ScriptSet(const std::u16string &name, const std::u16string &codeRow,
                   const std::u16string &entries)
    {
        // The name goes into the literal as given, so a quote in it must come already doubled, as
        // in O''NEIL.
        const std::u16string where = u" FROM TERMCHARSETS WHERE TERMCHARSETNAME = UPPER('" + name
                                     + u"')";
        server.fake.SetReplyFor(u"sql_execute SELECT DISTINCT UPPER(ASCII(CODE)), "
                                u"UPPER(ASCII(STATE))" + where,
                                u"OK\nEND\n" + codeRow + u"\n");
        // The entries reply is passed whole, status lines included, so that a test can split it
        // over parts; the code row above gets its OK and END added.
        server.fake.SetReplyFor(u"sql_execute SELECT HEX(INTERN), HEX(EXTERN), ASCII(COMMENT)"
                                    + where,
                                entries);
    }
};

TEST_F(TermcharSetTest, SaveCreatesAltersAndDropsWithTheEntryList)
{
    const auto set = sets.AddNewSet(u"GERMAN"_s);
    set->SetEnabled(true);
    ASSERT_TRUE(set->SetCode(3, u"A"_s, u"c1"_s, u"A"_s)); // filled to "A "
    ASSERT_TRUE(set->SetCode(5, u""_s, u"C2"_s, u"42"_s));
    ASSERT_TRUE(set->SetCode(7, u"x"_s, u""_s, u"43"_s)); // no extern code: not used
    ASSERT_TRUE(set->Save());
    EXPECT_TRUE(set->OnServer());
    // From here on the set is on the server, so the next Save sends ALTER; being disabled, it
    // loses the word ENABLE.
    set->SetEnabled(false);
    set->SetCodeType(zemTermcharCodeTypeEBCDIC);
    ASSERT_TRUE(set->Save());
    set->SetToDelete(true);
    ASSERT_TRUE(set->Save());
    EXPECT_FALSE(set->OnServer());
    // The double blanks around WITH come from the pieces: ENABLE ends with one, WITH starts and
    // ends with one, and each entry starts with one.
    EXPECT_EQ(server.Since(),
              (Commands{u"util_connect",
                        u"util_execute CREATE TERMCHAR SET GERMAN AS ASCII ENABLE  WITH  X'A ' TO "
                        u"X'C1' FOR 'A', X'42' TO X'C2'",
                        u"util_release", u"util_connect",
                        u"util_execute ALTER TERMCHAR SET GERMAN AS EBCDIC WITH  X'A ' TO X'C1' FOR "
                        u"'A', X'42' TO X'C2'",
                        u"util_release", u"util_connect", u"util_execute DROP TERMCHAR SET GERMAN",
                        u"util_release"}));

    // Dropped and still marked: nothing is sent and the last error stays as it was.
    database->LastError()->SetNumber(7);
    server.Mark();
    EXPECT_FALSE(set->Save());
    EXPECT_TRUE(server.Since().empty());
    EXPECT_EQ(database->LastError()->Number(), 7);
    // Save drops the set on the server only; the object stays in its collection.
    EXPECT_EQ(sets.Count(), 1);
}

TEST_F(TermcharSetTest, ASetWithoutEntriesEndsWithWith)
{
    ASSERT_TRUE(sets.AddNewSet(u"EMPTY"_s)->Save());
    // The statement keeps its closing blank, since the entry list is empty.
    EXPECT_EQ(server.Since().at(1), u"util_execute CREATE TERMCHAR SET EMPTY AS ASCII WITH ");
}

TEST_F(TermcharSetTest, CodesAndPropertiesKeepTheirLimits)
{
    // No parent and so no Database: the limits are kept by the object alone.
    TermcharSet set;
    EXPECT_FALSE(set.SetCode(0, u""_s, u"41"_s, u"41"_s));
    EXPECT_FALSE(set.SetCode(129, u""_s, u"41"_s, u"41"_s));
    EXPECT_FALSE(set.SetCode(1, u"123456789"_s, u"41"_s, u"41"_s));
    EXPECT_FALSE(set.SetCode(1, u""_s, u"411"_s, u"41"_s));
    EXPECT_FALSE(set.SetCode(1, u""_s, u"41"_s, u"411"_s));
    // The upper limits themselves are allowed: index 128 and a comment of 8. The code "4" is
    // padded to "4 " and comes back trimmed.
    ASSERT_TRUE(set.SetCode(128, u"12345678"_s, u"C1"_s, u"4"_s));
    QString comment, external, intern;
    EXPECT_FALSE(set.GetCode(0, comment, external, intern));
    ASSERT_TRUE(set.GetCode(128, comment, external, intern));
    EXPECT_EQ(comment, u"12345678"_s);
    EXPECT_EQ(external, u"C1"_s);
    EXPECT_EQ(intern, u"4"_s);
    ASSERT_TRUE(set.GetCode(1, comment, external, intern));
    // An entry never set reads as empty, not as its two fill blanks.
    EXPECT_EQ(intern, u""_s);

    set.SetCodeTypeStr(u"ebcdic"_s);
    EXPECT_EQ(set.CodeTypeStr(), u"EBCDIC"_s);
    EXPECT_EQ(set.CodeType(), zemTermcharCodeTypeEBCDIC);
    set.SetCodeTypeStr(u"UTF8"_s);
    EXPECT_EQ(set.CodeTypeStr(), u"ASCII"_s);
    EXPECT_EQ(set.MaxCode(), 128);
    EXPECT_FALSE(set.Enabled());
    EXPECT_FALSE(set.Refresh()); // no parent: nothing to read from
}

TEST_F(TermcharSetTest, InputThatCannotBeSentIsRefusedBeforeAnythingIsSent)
{
    struct Case
    {
        const char16_t *name;
        const char16_t *intern;
        const char16_t *comment;
    };
    // Four names that are no simple identifier, two codes that are not hexadecimal, one of them
    // with a leading blank, and a comment with a line break. A blank behind the digit would pass,
    // as X'A ' shows in the first test.
    const Case cases[] = {
        {u"GER MAN", u"41", u""},
        {u"X;DROP", u"41", u""},
        {u"1ABC", u"41", u""},
        {u"", u"41", u""},
        {u"GERMAN", u"4'", u""},
        {u"GERMAN", u" 4", u""},
        {u"GERMAN", u"41", u"a\nb"},
    };
    for (const Case &entry : cases) {
        SCOPED_TRACE(QString::fromUtf16(entry.name).toStdString());
        // A collection for each case, because GERMAN occurs three times and a name in use would
        // throw.
        TermcharSets own;
        own.SetParent(database.get());
        const auto set = own.AddNewSet(QString::fromUtf16(entry.name));
        // Must succeed: SetCode judges index and length, not the content.
        ASSERT_TRUE(set->SetCode(1, QString::fromUtf16(entry.comment), u"C1"_s,
                                 QString::fromUtf16(entry.intern)));
        server.Mark();
        EXPECT_FALSE(set->Save());
        EXPECT_EQ(database->LastError()->Number(), LibraryErrorNumber);
        EXPECT_FALSE(set->OnServer());
        const Commands sent = server.Since();
        // Only statements are ruled out; a connect would not fail the test.
        EXPECT_TRUE(std::none_of(sent.begin(), sent.end(), [](const std::u16string &command) {
            return command.starts_with(u"util_execute");
        }));
    }

    // A single quote in a comment is doubled inside its literal.
    const auto set = sets.AddNewSet(u"QUOTES"_s);
    ASSERT_TRUE(set->SetCode(1, u"it's"_s, u"C1"_s, u"41"_s));
    server.Mark();
    ASSERT_TRUE(set->Save());
    EXPECT_EQ(server.Since().at(1),
              u"util_execute CREATE TERMCHAR SET QUOTES AS ASCII WITH  X'41' TO X'C1' FOR 'it''s'");
}

TEST_F(TermcharSetTest, RefreshReadsSetsAndEntriesOverSeveralParts)
{
    // The list comes in two parts; the parts are joined with a line end of their own.
    server.fake.SetReplyFor(ListQuery, u"OK\nCONTINUE\n'GERMAN'\n");
    // Goes to the list, which is read to its end first; the reply queued below is then taken by
    // the entries of GERMAN.
    server.fake.QueueReply(u"OK\nEND\n'O'NEIL'\n");
    ScriptSet(u"GERMAN", u"'EBCDIC';'ENABLED'",
              u"OK\nCONTINUE\n'41';'C1';'A'\n'42';'C2';(null)\n");
    server.fake.QueueReply(u"OK\nEND\n'43';'C3';'third'\n"); // sql_fetch of the entries
    // The catalog sends O'NEIL with a plain quote; the lookup must carry it doubled.
    ScriptSet(u"O''NEIL", u"'ASCII';'DISABLED'", u"OK\nEND\n'61';'81';''\n");

    ASSERT_TRUE(sets.Refresh()) << database->LastError()->Text().toStdString();
    ASSERT_EQ(sets.Count(), 2);
    // Keys ignore case, so the lower-case name finds GERMAN, and adding "German" below throws.
    const auto german = sets.Item(u"german"_s);
    EXPECT_EQ(german->CodeType(), zemTermcharCodeTypeEBCDIC);
    EXPECT_TRUE(german->Enabled());
    EXPECT_TRUE(german->OnServer());
    QString comment, external, intern;
    ASSERT_TRUE(german->GetCode(3, comment, external, intern));
    // The first row of the second part is entry 3: the numbering runs on over the parts.
    EXPECT_EQ(intern + external + comment, u"43C3third"_s);
    ASSERT_TRUE(german->GetCode(2, comment, external, intern));
    EXPECT_EQ(comment, u""_s); // a missing comment is no comment, not the text "(null)"
    EXPECT_EQ(sets.Item(2)->Name(), u"O'NEIL"_s);
    EXPECT_FALSE(sets.Item(2)->Enabled());
    EXPECT_THROW(sets.Item(3), platform::com::AutomationError);
    EXPECT_THROW(sets.AddNewSet(u"German"_s), platform::com::AutomationError);
    EXPECT_EQ(sets.Count(), 2);
    const Commands sent = server.Since();
    // One release for the list of names and one for each of the two sets.
    EXPECT_EQ(std::count(sent.begin(), sent.end(), u"sql_release"), 3);
}

TEST_F(TermcharSetTest, AnEmptyCatalogIsNoFailureButAnUnreadableSetIs)
{
    server.fake.SetReplyFor(ListQuery, NoRow);
    EXPECT_TRUE(sets.Refresh());
    EXPECT_EQ(sets.Count(), 0);
    EXPECT_EQ(database->LastError()->Number(), 0);

    // Entries answered with "no row": the set is kept, reading stops after it.
    testing::ScriptedServer other;
    const auto otherDatabase = other.Open();
    TermcharSets otherSets;
    otherSets.SetParent(otherDatabase.get());
    other.fake.SetReplyFor(ListQuery, u"OK\nEND\n'FIRST'\n'SECOND'\n");
    // Fits the code and state query of either set but not the list query, which goes on with ASCII
    // after DISTINCT.
    other.fake.SetReplyFor(u"sql_execute SELECT DISTINCT UPPER", u"OK\nEND\n'ASCII';'ENABLED'\n");
    other.fake.SetReplyFor(u"sql_execute SELECT HEX", NoRow);
    EXPECT_FALSE(otherSets.Refresh());
    ASSERT_EQ(otherSets.Count(), 1);
    EXPECT_FALSE(otherSets.Item(1)->OnServer());
    EXPECT_EQ(otherDatabase->LastError()->SQLNumber(), 100);
    EXPECT_EQ(other.Since().back(), u"sql_release");
}

TEST_F(TermcharSetTest, AFailedStatementKeepsTheServerErrorAndReleasesTheSession)
{
    // The first line under ERR fills Number, the second SQLNumber.
    server.fake.SetReplyFor(u"util_execute CREATE",
                            u"ERR\n-24988,ERR_SQL:SQL error\n-6000,Duplicate name\n");
    const auto set = sets.AddNewSet(u"GERMAN"_s);
    EXPECT_FALSE(set->Save());
    EXPECT_FALSE(set->OnServer());
    EXPECT_EQ(database->LastError()->Number(), zemServerErrorSQL);
    EXPECT_EQ(database->LastError()->SQLNumber(), -6000);
    EXPECT_EQ(server.Since().back(), u"util_release");
}

} // namespace
} // namespace zemobjects
