/*
 * Runs mapping character sets and their collection against a scripted server that records commands
 * and answers with prepared replies. The tests can thus compare both the results and the exact
 * command text. A reply starts with OK or ERR; a successful one goes on with END or CONTINUE and
 * then its rows, with quoted fields split by semicolons. Together the tests follow a set from
 * editing its entries through saving, dropping and refusal to reading it back from the catalog.
 */
#include "objects/configuration/MapcharSet.h"

#include "objects/configuration/ConfigurationTesting_p.h"
#include "objects/configuration/MapcharSets.h"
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

// Must stay equal to the statement built in MapcharSets::ReadSets, since prepared replies are
// matched by command text.
constexpr char16_t ListQuery[] = u"sql_execute SELECT DISTINCT MAPCHARSETNAME FROM MAPCHARSETS "
                                 u"WHERE CODE='ASCII' OR CODE='UNICODE'";

using MapcharSetTest = testing::CharSetTest<MapcharSets>;

// One set passes through several code types without its codes being entered again, which shows
// that cutting does not alter what is stored.
TEST_F(MapcharSetTest, EntryListCutsCodesOfSetsOtherThanUnicode)
{
    const auto ascii = sets.AddNewSet(u"MAPA"_s);
    ASSERT_TRUE(ascii->SetCode(2, u"41"_s, u"0041"_s));
    ASSERT_TRUE(ascii->SetCode(3, u"42"_s, u"00420043"_s));
    ASSERT_TRUE(ascii->SetCode(4, u"43"_s, u""_s)); // no map code: not used
    EXPECT_EQ(ascii->EntryList(), u" X'41' TO X'0041', X'42' TO X'0042'"_s);
    ascii->SetCodeTypeStr(u"unicode"_s);
    EXPECT_EQ(ascii->CodeType(), zemMapcharCodeTypeUNICODE);
    // The second half of "00420043" is back and the padding blanks are now visible; entry 4 is
    // still skipped.
    EXPECT_EQ(ascii->EntryList(), u" X'41  ' TO X'0041    ', X'42  ' TO X'00420043'"_s);

    ascii->SetCodeType(3); // no such code type: unchanged
    EXPECT_EQ(ascii->CodeTypeStr(), u"UNICODE"_s);
    ascii->SetCodeType(zemMapcharCodeTypeEBCDIC);
    EXPECT_EQ(ascii->CodeTypeStr(), u"EBCDIC"_s);
    // Unknown text falls back to ASCII, whereas the unknown number 3 above was ignored.
    ascii->SetCodeTypeStr(u"latin"_s);
    EXPECT_EQ(ascii->CodeType(), zemMapcharCodeTypeASCII);

    // Each call is one step past a limit: index 0 and 257, an internal code of 5 and a map code of
    // 9 characters.
    EXPECT_FALSE(ascii->SetCode(0, u"41"_s, u"41"_s));
    EXPECT_FALSE(ascii->SetCode(257, u"41"_s, u"41"_s));
    EXPECT_FALSE(ascii->SetCode(1, u"41414"_s, u"41"_s));
    EXPECT_FALSE(ascii->SetCode(1, u"41"_s, u"414141414"_s));
    EXPECT_TRUE(ascii->SetCode(256, u"FF"_s, u"00FF"_s));
    EXPECT_EQ(ascii->MaxCode(), 256);
}

TEST_F(MapcharSetTest, SaveCreatesThenAltersAndDeleteDropsAndRemoves)
{
    const auto set = sets.AddNewSet(u"MAPA"_s);
    ASSERT_TRUE(set->SetCode(1, u"41"_s, u"0041"_s));
    ASSERT_TRUE(set->Save());
    EXPECT_TRUE(set->OnServer());
    // Nothing was changed in between, yet the second Save still sends an ALTER with all used
    // entries.
    ASSERT_TRUE(set->Save());
    ASSERT_TRUE(set->Delete());
    EXPECT_EQ(sets.Count(), 0);
    // The local shared pointer keeps the set alive after its removal, so its cleared parent can be
    // checked.
    EXPECT_EQ(set->Parent(), nullptr);
    // Each statement runs in its own pair of util_connect and util_release.
    EXPECT_EQ(server.Since(),
              (Commands{u"util_connect", u"util_execute CREATE MAPCHAR SET MAPA AS ASCII WITH  "
                                         u"X'41' TO X'0041'",
                        u"util_release", u"util_connect",
                        u"util_execute ALTER MAPCHAR SET MAPA AS ASCII WITH  X'41' TO X'0041'",
                        u"util_release", u"util_connect", u"util_execute DROP MAPCHAR SET MAPA",
                        u"util_release"}));

    // An empty set, and a drop the server refuses: the set stays in the collection.
    server.fake.SetReplyFor(u"util_execute DROP", u"ERR\n-24988,ERR_SQL:SQL error\n-4024,Unknown name\n");
    const auto fresh = sets.AddNewSet(u"NEVER"_s);
    server.Mark();
    // Delete does not look at OnServer, so even a set never saved sends its DROP.
    EXPECT_FALSE(fresh->Delete());
    EXPECT_EQ(sets.Count(), 1);
    EXPECT_EQ(database->LastError()->SQLNumber(), -4024);
    ASSERT_TRUE(fresh->Save());
    // The refused drop accounts for commands 0 to 2 and the connect of Save is 3. With no used
    // entry the statement ends after WITH.
    EXPECT_EQ(server.Since().at(4), u"util_execute CREATE MAPCHAR SET NEVER AS ASCII WITH ");
}

TEST_F(MapcharSetTest, NamesAndCodesThatCannotBeSentAreRefused)
{
    // Two unusable names with a good code, then a good name with two bad codes. The codes have
    // four characters, so the cut for ASCII does not remove the offending one.
    const std::pair<const char16_t *, const char16_t *> cases[] = {
        {u"MAP'A", u"0041"}, {u"MAP A", u"0041"}, {u"MAPA", u"00'1"}, {u"MAPA", u"0x41"}};
    for (const auto &[name, mapCode] : cases) {
        SCOPED_TRACE(QString::fromUtf16(name).toStdString());
        // A new collection per case keeps the two sets named MAPA apart.
        MapcharSets own;
        own.SetParent(database.get());
        const auto set = own.AddNewSet(QString::fromUtf16(name));
        // Accepted, because SetCode checks lengths and not digits; the refusal has to come from
        // Save.
        ASSERT_TRUE(set->SetCode(1, u"41"_s, QString::fromUtf16(mapCode)));
        server.Mark();
        EXPECT_FALSE(set->Save());
        EXPECT_FALSE(set->OnServer());
        EXPECT_EQ(database->LastError()->Number(), LibraryErrorNumber);
        // The check runs before connecting, so not even util_connect is sent.
        EXPECT_TRUE(server.Since().empty());
    }
}

TEST_F(MapcharSetTest, ReQueryNumbersEntriesAcrossPartsAndReportsFailures)
{
    server.fake.SetReplyFor(ListQuery, u"OK\nEND\n'MAPA'\n'MAPB'\n");
    server.fake.SetReplyFor(u"sql_execute SELECT DISTINCT CODE FROM MAPCHARSETS WHERE "
                            u"MAPCHARSETNAME = UPPER('MAPA')",
                            u"OK\nEND\n'unicode'\n");
    // CONTINUE announces a further reply. This part holds 200 rows, '0000' to '00C7'.
    std::u16string first = u"OK\nCONTINUE\n";
    for (int i = 0; i < 200; ++i)
        first += u"'00" + QString::number(i, 16).rightJustified(2, u'0').toUpper().toStdU16String()
                 + u"';'0041'\n";
    server.fake.SetReplyFor(u"sql_execute SELECT HEX(INTERN), HEX(MAP_CODE) FROM MAPCHARSETS WHERE "
                            u"MAPCHARSETNAME = UPPER('MAPA')",
                            first);
    std::u16string second = u"OK\nEND\n";
    // Rows '00C8' to '00FF' need no padding, as these numbers already have two digits.
    for (int i = 200; i < 256; ++i)
        second += u"'00" + QString::number(i, 16).toUpper().toStdU16String() + u"';'0042'\n";
    // Answers the request for the rest of the rows.
    server.fake.QueueReply(second);
    // The second set cannot be read: it is kept, with the error text of the session.
    server.fake.SetReplyFor(u"sql_execute SELECT DISTINCT CODE FROM MAPCHARSETS WHERE "
                            u"MAPCHARSETNAME = UPPER('MAPB')",
                            u"ERR\n-24988,ERR_SQL:SQL error\n-4004,Unknown table\ndetail\n");

    QString error = u"untouched"_s;
    // One unreadable set makes the whole call fail, although both sets are kept.
    EXPECT_FALSE(sets.ReQuery(error));
    ASSERT_EQ(sets.Count(), 2);
    // Names are found regardless of case.
    const auto mapa = sets.Item(u"mapa"_s);
    EXPECT_EQ(mapa->CodeType(), zemMapcharCodeTypeUNICODE);
    QString intern, mapCode;
    // Entry 256 comes from the second reply, so numbering does not restart there. Entry 200 is the
    // last row of the first reply: 199 is C7.
    ASSERT_TRUE(mapa->GetCode(256, intern, mapCode));
    EXPECT_EQ(intern + mapCode, u"00FF0042"_s);
    ASSERT_TRUE(mapa->GetCode(200, intern, mapCode));
    EXPECT_EQ(intern + mapCode, u"00C70041"_s);
    EXPECT_TRUE(mapa->OnServer());
    EXPECT_FALSE(sets.Item(2)->OnServer());
    EXPECT_TRUE(error.contains(u"Unknown table"_s)) << error.toStdString();
    // For a single set, the text after the line break leaves out the first two lines of the reply.
    EXPECT_TRUE(error.endsWith(u"\r\n-4004,Unknown table\ndetail\n"_s)) << error.toStdString();
    EXPECT_TRUE(sets.Exists(u"MAPB"_s));
    EXPECT_TRUE(sets.Exists(2));
    EXPECT_FALSE(sets.Exists(3));
    EXPECT_FALSE(sets.Exists(u"MAPC"_s));
    // Remove throws for a missing name, where Exists just returns false.
    EXPECT_THROW(sets.Remove(u"MAPC"_s), platform::com::AutomationError);
}

TEST_F(MapcharSetTest, AnEmptyCatalogGivesAnEmptyListAndAFailedListGivesTheReply)
{
    server.fake.SetReplyFor(ListQuery, NoRow);
    QString error = u"untouched"_s;
    // A result without rows counts as success and leaves the error text alone.
    EXPECT_TRUE(sets.ReQuery(error));
    EXPECT_EQ(sets.Count(), 0);
    EXPECT_EQ(error, u"untouched"_s);

    testing::ScriptedServer other;
    const auto otherDatabase = other.Open();
    MapcharSets otherSets;
    otherSets.SetParent(otherDatabase.get());
    other.fake.SetReplyFor(ListQuery, u"ERR\n-24988,ERR_SQL:SQL error\n-8888,broken\n");
    EXPECT_FALSE(otherSets.ReQuery(error));
    // A failed list query reports the whole reply, starting with its ERR line, unlike the failure
    // of a single set.
    EXPECT_TRUE(error.contains(u"\r\nERR\n-24988"_s)) << error.toStdString();
    EXPECT_EQ(otherDatabase->LastError()->SQLNumber(), -8888);
}

} // namespace
} // namespace zemobjects
