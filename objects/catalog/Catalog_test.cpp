/*
 * Checks the catalog lists and the catalog changes against a scripted server: which commands are
 * sent, what text comes back and which error stays on the database. A test builds a CatalogFake
 * for a release, gives it replies either by the beginning of a command or through Queue in order,
 * calls through fake.database->Catalog() and compares Sent(). A list opens an SQL session with its
 * first info command, pages on with info_next and gives the session up when it is closed or its
 * opening is refused. The changes differ in whether they open a session, so the full command
 * sequence is compared for them.
 */
#include "objects/catalog/BadDevSpaces.h"
#include "objects/catalog/Catalog.h"
#include "objects/catalog/CatalogTesting_p.h"
#include "objects/catalog/Columns.h"
#include "objects/catalog/Indexes.h"
#include "objects/catalog/Tables.h"
#include "objects/catalog/UpdStat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace zemobjects {
namespace {

using namespace Qt::StringLiterals;
using testing::CatalogFake;
using testing::Commands;
using testing::Narrow;

// An error reply as the server words it: ERR on the first line, then the number, a comma and the
// text. The tests that use it expect -24996 from LastError()->Number().
constexpr char16_t InfoError[] = u"ERR\n-24996,ERR_PARAM:unknown info section\n";

// Covers the way from filter arguments to the condition after -w. An empty filter and a lone "*"
// or "%" add nothing, and without a condition -w is left out too. The title of the schema column
// depends on the release: "Owner" in the 7.4 and 7.5 cases, "Schema Name" in the 7.6 cases that
// filter on it.
TEST(CatalogTest, FiltersBecomeTheConditionOfTheInfoCommand)
{
    struct Case
    {
        const char16_t *release;
        std::function<bool(Catalog &)> open;
        const char16_t *command;
    };
    const Case cases[] = {
        {u"7.6.00.12",
         [](Catalog &c) {
             return c.Indexes()->OpenIndexes(u"SYS*"_s, u"*"_s, {}, false, false, false);
         },
         uR"(info INDEXES -w  "Schema Name" LIKE 'SYS%')"},
        {u"7.6.00.12",
         [](Catalog &c) {
             return c.Indexes()->OpenIndexes(u"*"_s, u"*"_s, u"*"_s, false, false, false);
         },
         u"info INDEXES"},
        {u"7.5.00.30",
         [](Catalog &c) {
             // Unused and bad are both set here; the word UNUSEDIDX shows that unused is looked at
             // before bad.
             return c.Indexes()->OpenIndexes(u"A*B"_s, u"%"_s, u"I"_s, true, false, true);
         },
         uR"(info UNUSEDIDX -w  "Owner" LIKE 'A%B' AND "Index Name" LIKE 'I')"},
        {u"7.6.00.12",
         [](Catalog &c) { return c.Indexes()->OpenIndexes({}, {}, {}, false, true, true); },
         u"info DISABLEDIDX"},
        {u"7.6.00.12",
         [](Catalog &c) { return c.Indexes()->OpenIndexes({}, u"T"_s, {}, false, false, true); },
         uR"(info BADIDX -w  "Table Name" LIKE 'T')"},
        // A quote in a filter stays inside the pattern.
        {u"7.6.00.12",
         [](Catalog &c) {
             // The four quotes of the filter are doubled, so the server reads them as characters
             // of one literal and OR does not become part of the condition.
             return c.Indexes()->OpenIndexes(u"X' OR 'A'='A"_s, {}, {}, false, false, false);
         },
         uR"(info INDEXES -w  "Schema Name" LIKE 'X'' OR ''A''=''A')"},
        {u"7.4.03.35",
         [](Catalog &c) {
             // OpenTables hands its chunk out through these references, whereas Indexes and
             // UpdStat keep theirs in the object. The case compares the command alone, so the
             // values are dropped.
             QString header, text;
             bool more = false;
             return c.Tables()->OpenTables(u"S*"_s, u"*"_s, u"T*"_s, header, text, more);
         },
         uR"(info TABLES -w  "Owner" LIKE 'S%' AND "Table Type" = 'T%')"},
        {u"7.6.00.12",
         [](Catalog &c) {
             QString header, text;
             bool more = false;
             return c.Columns()->OpenColumns({}, u"T*"_s, u"C"_s, header, text, more);
         },
         uR"(info COLUMNS -w  "Table Name" LIKE 'T%' AND "Column Name" LIKE 'C')"},
        {u"7.6.00.12", [](Catalog &c) { return c.UpdStat()->OpenUpdStat(u"*"_s, u"*"_s); },
         u"info UPDSTATW"},
        {u"7.6.00.12", [](Catalog &c) { return c.UpdStat()->OpenUpdStat(u"S"_s, {}, false); },
         uR"(info UPDSTAT -w  "Schema Name" LIKE 'S')"},
        {u"7.6.00.12",
         [](Catalog &c) {
             QString header, text;
             bool more = false;
             return c.BadDevSpaces()->OpenBadDevSpaces(header, text, more);
         },
         u"info BADDEVSPACES"},
    };
    // A new fake for each case, because the release is fixed when it is built and the sent
    // commands would otherwise add up. The list is still open when Sent() is read, which is why no
    // sql_release is expected.
    for (const Case &c : cases) {
        SCOPED_TRACE(Narrow(c.command));
        CatalogFake fake(c.release);
        ASSERT_TRUE(c.open(*fake.database->Catalog()));
        EXPECT_EQ(fake.Sent(), (Commands{u"sql_connect", c.command}));
    }
}

// Follows one list from opening to a second close. The second line of a reply decides the paging:
// CONTINUE makes Continue() true, END makes it false.
TEST(CatalogTest, ListsHandOutTheHeaderUntrimmedAndPageOnUntilTheEnd)
{
    CatalogFake fake;
    // Queued replies are used up by the info commands, not by sql_connect: the first one answers
    // the opening, the second one the fetch.
    fake.Queue(u"OK\nCONTINUE\n  Schema Name | Table Name  \n-----\nSYS | T1\nSYS | T2\n");
    fake.Queue(u"OK\nEND\n  Schema Name | Table Name  \n-----\nSYS | T3\n");
    const auto indexes = fake.database->Catalog()->Indexes();
    ASSERT_TRUE(indexes->OpenIndexes(u"SYS"_s, {}, {}, false, false, false));
    // The two blanks at either end must survive, since the title positions tell where the columns
    // of the rows begin. Trimming would shift them by two.
    EXPECT_EQ(indexes->Header(), u"  Schema Name | Table Name  "_s);
    EXPECT_EQ(indexes->Result(), u"SYS | T1\nSYS | T2\n"_s);
    EXPECT_TRUE(indexes->Continue());
    EXPECT_EQ(indexes->SchemaName(), u"SYS"_s);
    ASSERT_TRUE(indexes->FetchIndexes());
    // A fetch replaces the chunk, it does not append: T1 and T2 are gone once T3 has been read.
    EXPECT_EQ(indexes->Result(), u"SYS | T3\n"_s);
    EXPECT_FALSE(indexes->Continue());
    ASSERT_TRUE(indexes->CloseIndexes());
    EXPECT_EQ(fake.Sent().back(), u"sql_release");
    // From here on Sent() lists new commands only, so an empty list proves that the calls below
    // did not reach the server.
    fake.Mark();
    EXPECT_FALSE(indexes->FetchIndexes()); // closed: nothing is sent
    EXPECT_TRUE(indexes->CloseIndexes());
    EXPECT_TRUE(fake.Sent().empty());
}

// Replies that lack parts or carry a NUL must neither fail the opening nor lose row text. Each
// OpenIndexes call takes the next queued reply.
TEST(CatalogTest, MalformedListRepliesArePassedOnAsTheyCame)
{
    using namespace std::string_literals;
    // Long enough to show that the rows are not cut at some buffer length.
    const std::u16string huge(12000, u'x');
    CatalogFake fake;
    fake.Queue(u"OK\n");      // nothing at all
    fake.Queue(u"OK\nEND\n"); // no header
    // The s suffix is needed: it keeps the length of the literal, while a plain pointer would end
    // at the first NUL. This reply has no paging line, so the line after OK is already the header.
    fake.Queue(u"OK\nName\0hidden | X\n---\nA | B | C | D\n\0"s + huge);
    const auto indexes = fake.database->Catalog()->Indexes();
    ASSERT_TRUE(indexes->OpenIndexes({}, {}, {}, false, false, false));
    EXPECT_EQ(indexes->Header(), QString());
    EXPECT_EQ(indexes->Result(), QString());
    EXPECT_FALSE(indexes->Continue());
    ASSERT_TRUE(indexes->OpenIndexes({}, {}, {}, false, false, false));
    EXPECT_EQ(indexes->Header(), QString());
    ASSERT_TRUE(indexes->OpenIndexes({}, {}, {}, false, false, false));
    EXPECT_EQ(indexes->Header(), u"Name"_s); // cut at the NUL; no paging line is END
    EXPECT_FALSE(indexes->Continue());
    // The rows keep their NUL and everything after it, unlike the header. The comparison uses
    // std::u16string so that the expected text carries its full length.
    EXPECT_EQ(indexes->Result().toStdU16String(), u"A | B | C | D\n\0"s + huge);
}

// When the info command is refused, the session opened for it is released at once, because the
// caller has no open list to close.
TEST(CatalogTest, ARefusedListReleasesTheSessionAndReportsTheRequestsError)
{
    // The release fails too; the error of the info command is the one kept.
    CatalogFake fake(u"7.6.00.12", {{u"info", InfoError},
                                    {u"sql_release", u"ERR\n-24999,ERR_X:release failed\n"}});
    const auto updStat = fake.database->Catalog()->UpdStat();
    EXPECT_FALSE(updStat->OpenUpdStat({}, {}));
    EXPECT_EQ(fake.Sent(), (Commands{u"sql_connect", u"info UPDSTATW", u"sql_release"}));
    EXPECT_EQ(fake.database->LastError()->Number(), -24996);
    // The refused opening left no list behind, so the fetch has to fail without a command.
    fake.Mark();
    EXPECT_FALSE(updStat->FetchUpdStat()); // never opened
    EXPECT_TRUE(fake.Sent().empty());
}

// Without a session there is nothing to ask and nothing to release: sql_connect stays the only
// command, and its error is the one reported.
TEST(CatalogTest, ARefusedConnectSendsNothingFurther)
{
    CatalogFake fake(u"7.6.00.12", {{u"sql_connect", u"ERR\n-24950,ERR_X:no session\n"}});
    QString header, text;
    bool more = false;
    EXPECT_FALSE(fake.database->Catalog()->Tables()->OpenTables({}, {}, {}, header, text, more));
    EXPECT_EQ(fake.Sent(), (Commands{u"sql_connect"}));
    EXPECT_EQ(fake.database->LastError()->Number(), -24950);
}

// A refused fetch is not the end of the list. The caller's variables keep the values of the
// opening, and the session stays until the list is closed.
TEST(CatalogTest, ARefusedFetchKeepsTheLastChunkAndTheListOpen)
{
    CatalogFake fake;
    fake.Queue(u"OK\nCONTINUE\nName | Status\n---\nDAT_1 | BAD\n");
    fake.Queue(InfoError);
    const auto badVolumes = fake.database->Catalog()->BadDevSpaces();
    QString header, text;
    bool more = false;
    ASSERT_TRUE(badVolumes->OpenBadDevSpaces(header, text, more));
    // The same variables go in again, so a fetch that cleared them before it had a good reply
    // would show up in the two checks that follow.
    EXPECT_FALSE(badVolumes->FetchBadDevSpaces(header, text, more));
    EXPECT_EQ(text, u"DAT_1 | BAD\n"_s);
    EXPECT_TRUE(more);
    EXPECT_EQ(fake.database->LastError()->Number(), -24996);
    EXPECT_TRUE(badVolumes->CloseBadDevSpaces());
    EXPECT_EQ(fake.Sent().back(), u"sql_release");
}

// Guards against a server that announces more without end. A list stops with error -24100 after
// 10000 parts, or at once when a part announces more but brings no rows.
TEST(CatalogTest, AListTheServerDoesNotEndStopsWithALibraryError)
{
    using namespace std::string_literals;
    // Each list read as its view reads it: parts while the server announces more.
    struct Reader
    {
        // Evens out the two shapes of list: BadDevSpaces hands "more" out by reference, while for
        // Indexes and UpdStat it has to be read from Continue() after the call.
        const char *name;
        std::function<bool(Catalog &, bool &more)> open;
        std::function<bool(Catalog &, bool &more)> fetch;
    };
    // Captured by reference in the first reader, so they have to live as long as the readers do.
    QString header, text;
    const Reader readers[] = {
        {"bad volumes",
         [&](Catalog &catalog, bool &more) {
             return catalog.BadDevSpaces()->OpenBadDevSpaces(header, text, more);
         },
         [&](Catalog &catalog, bool &more) {
             return catalog.BadDevSpaces()->FetchBadDevSpaces(header, text, more);
         }},
        {"indexes",
         [](Catalog &catalog, bool &more) {
             const bool ok = catalog.Indexes()->OpenIndexes({}, {}, {}, true, false, false);
             more = catalog.Indexes()->Continue();
             return ok;
         },
         [](Catalog &catalog, bool &more) {
             const bool ok = catalog.Indexes()->FetchIndexes();
             more = catalog.Indexes()->Continue();
             return ok;
         }},
        {"statistics",
         [](Catalog &catalog, bool &more) {
             const bool ok = catalog.UpdStat()->OpenUpdStat({}, {});
             more = catalog.UpdStat()->Continue();
             return ok;
         },
         [](Catalog &catalog, bool &more) {
             const bool ok = catalog.UpdStat()->FetchUpdStat();
             more = catalog.UpdStat()->Continue();
             return ok;
         }},
    };
    for (const Reader &reader : readers) {
        for (const bool withRows : {true, false}) {
            SCOPED_TRACE(std::string(reader.name) + (withRows ? ", rows" : ", no rows"));
            // The key "info" matches the opening command and info_next alike, so every part gets
            // the same reply and CONTINUE never turns into END.
            CatalogFake fake(u"7.6.00.12",
                             {{u"info", u"OK\nCONTINUE\nName | Status\n---\n"s
                                            + (withRows ? u"DAT_1 | BAD\n" : u"")}});
            Catalog &catalog = *fake.database->Catalog();
            bool more = false;
            ASSERT_TRUE(reader.open(catalog, more));
            int parts = 1;
            // Testing more first keeps a fetch from being sent after the list has ended; a fetch
            // that fails ends the loop without being counted.
            while (more && reader.fetch(catalog, more))
                ++parts;
            // The opening is part 1 and 9999 info_next commands bring the rest: 1 + 9999 = 10000.
            // Without rows the opening is the only part and no info_next is sent.
            EXPECT_EQ(parts, withRows ? 10000 : 1);
            EXPECT_FALSE(more);
            EXPECT_EQ(fake.database->LastError()->Number(), -24100);
            const Commands sent = fake.Sent();
            EXPECT_EQ(std::count(sent.begin(), sent.end(), u"info_next"), withRows ? 9999 : 0);
        }
    }
}

// RecreateIndex is a command of its own and needs no session, while EnableIndex runs a statement
// between sql_connect and sql_release.
TEST(CatalogTest, IndexChangesQuoteTheNamesAndReleaseTheirSession)
{
    CatalogFake fake(u"7.5.00.30");
    const auto indexes = fake.database->Catalog()->Indexes();
    // One missing name is enough to send the command bare, which asks for all bad indexes and not
    // for index I.
    EXPECT_TRUE(indexes->RecreateIndex(u"S"_s, {}, u"I"_s));
    // A double quote within a name is doubled inside the quoted name: T"x goes out as "T""x".
    EXPECT_TRUE(indexes->RecreateIndex(u"S"_s, u"T\"x"_s, u"I"_s));
    EXPECT_TRUE(indexes->EnableIndex(u"S"_s, u"T"_s, u"I"_s, false));
    // The names kept are those of the latest call, so T has replaced T"x.
    EXPECT_EQ(indexes->TableName(), u"T"_s);
    EXPECT_EQ(
        fake.Sent(),
        (Commands{u"sql_recreateindex", uR"(sql_recreateindex "S"."T""x"."I")", u"sql_connect",
                  uR"(sql_execute ALTER INDEX "I" ON "S"."T" DISABLE)", u"sql_release"}));
}

// There are two ways to write DROP INDEX, and the second one is sent in the same session after the
// first was refused.
TEST(CatalogTest, DropIndexTriesTheSecondFormAndReportsItsError)
{
    {
        // Refuses just the form with ON; the second form gets the fake's ordinary reply, and the
        // drop as a whole succeeds.
        CatalogFake fake(u"7.6.00.12", {{u"sql_execute DROP INDEX \"I\" ON", InfoError}});
        EXPECT_TRUE(fake.database->Catalog()->Indexes()->DropIndex(u"S"_s, u"T"_s, u"I"_s));
        EXPECT_EQ(fake.Sent(),
                  (Commands{u"sql_connect", uR"(sql_execute DROP INDEX "I" ON "S"."T")",
                            uR"(sql_execute DROP INDEX "S"."T"."I")", u"sql_release"}));
    }
    // All three steps fail with different errors, which shows whose error is kept: that of the
    // second form. The number on the line after the ERR_SQL line is what SQLNumber() returns.
    CatalogFake fake(u"7.6.00.12", {{u"sql_execute DROP INDEX \"I\" ON", InfoError},
                                    {u"sql_execute DROP INDEX",
                                     u"ERR\n-24988,ERR_SQL:sql\n-4011,Unknown index\n"},
                                    {u"sql_release", u"ERR\n-24999,ERR_X:release failed\n"}});
    EXPECT_FALSE(fake.database->Catalog()->Indexes()->DropIndex(u"S"_s, u"T"_s, u"I"_s));
    EXPECT_EQ(fake.database->LastError()->SQLNumber(), -4011);
    EXPECT_EQ(fake.Sent().back(), u"sql_release");
}

// The second argument of ExecuteUpdStat becomes a second sql_updatestat command, sent once the
// first was accepted. In the last call the first command is refused, so its COLUMN part does not
// appear among the sent commands.
TEST(CatalogTest, StatisticsUpdatesStopAtTheFirstRefusal)
{
    CatalogFake fake(u"7.6.00.12", {{u"sql_updatestat \"S\"", InfoError}});
    const auto updStat = fake.database->Catalog()->UpdStat();
    EXPECT_TRUE(updStat->ExecuteUpdStat({}));
    EXPECT_TRUE(updStat->ExecuteUpdStat(u"*"_s, u"COLUMN (*) FOR \"A\".\"B\""_s));
    EXPECT_FALSE(updStat->ExecuteUpdStat(u"\"S\".\"T\""_s, u"COLUMN (*) FOR \"S\".\"T\""_s));
    EXPECT_EQ(fake.database->LastError()->Number(), -24996);
    EXPECT_EQ(fake.Sent(), (Commands{u"sql_updatestat", u"sql_updatestat *",
                                     u"sql_updatestat COLUMN (*) FOR \"A\".\"B\"",
                                     u"sql_updatestat \"S\".\"T\""}));
}

// The state kept on the client must follow the server: it changes after an accepted command and
// stays as it was after a refused one.
TEST(CatalogTest, TheAutomaticUpdateSwitchChangesTheStateOnlyWhenAccepted)
{
    CatalogFake fake;
    const auto values = fake.database->State()->StateValues();
    const auto updStat = fake.database->Catalog()->UpdStat();
    ASSERT_TRUE(updStat->SetAutoUpdStatOff());
    EXPECT_EQ(values->AutoUpdateStatistics(), zemBooleanFalse);
    // Set after the first switch was accepted, so the state already holds zemBooleanFalse and a
    // wrong change to true would be seen.
    fake.server.fake.SetReplyFor(u"auto_update_statistics on", InfoError);
    EXPECT_FALSE(updStat->SetAutoUpdStatOn());
    EXPECT_EQ(values->AutoUpdateStatistics(), zemBooleanFalse);
    EXPECT_EQ(fake.Sent(), (Commands{u"auto_update_statistics off", u"auto_update_statistics on"}));
}

// Here the session is a utility session. It must be released after a refusal as well, with the
// error of the restore command still readable afterwards.
TEST(CatalogTest, ReintegrationRunsInAUtilitySessionThatIsReleasedAgain)
{
    CatalogFake fake(u"7.6.00.12", {{u"backup_restore_devspace", InfoError}});
    EXPECT_FALSE(fake.database->Catalog()->BadDevSpaces()->ReintegrateBadDevSpace(u"DAT_0002"_s));
    EXPECT_EQ(fake.Sent(),
              (Commands{u"util_connect", u"backup_restore_devspace DAT_0002", u"util_release"}));
    EXPECT_EQ(fake.database->LastError()->Number(), -24996);
    EXPECT_FALSE(fake.database->ConnectedUtil());
}

// CleanUp cuts the link from a list to its catalog, while the test still holds the list. Calls on
// it then return false and send nothing.
TEST(CatalogTest, CleanUpEndsTheListsWhichThenFailQuietly)
{
    CatalogFake fake;
    const auto catalog = fake.database->Catalog();
    const auto indexes = catalog->Indexes();
    EXPECT_EQ(indexes->Database(), fake.database.get());
    // The catalog hands out one and the same list object, so names and chunks are shared by
    // everyone who asks for it.
    EXPECT_EQ(catalog->Indexes(), indexes);
    catalog->CleanUp();
    EXPECT_EQ(indexes->Parent(), nullptr);
    EXPECT_FALSE(indexes->OpenIndexes({}, {}, {}, false, false, false));
    EXPECT_FALSE(indexes->RecreateIndex());
    EXPECT_TRUE(fake.Sent().empty());
}

} // namespace
} // namespace zemobjects
