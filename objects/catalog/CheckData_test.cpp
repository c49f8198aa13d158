/*
 * Checks the wording of the consistency checks for many releases, and what is kept of the server's
 * reply. The first two tests build a fake for each release and look at the command sent or at
 * ExtendedPossible. The last one follows a single CheckData through a success, a refusal and
 * CleanUp.
 */
#include "objects/catalog/CatalogTesting_p.h"
#include "objects/catalog/CheckData.h"
#include "objects/session/Result.h"

#include <gtest/gtest.h>

#include <functional>

namespace zemobjects {
namespace {

using namespace Qt::StringLiterals;
using testing::CatalogFake;
using testing::Commands;
using testing::Narrow;

TEST(CheckDataTest, TheStatementFollowsReleasePatchAndOptions)
{
    struct Case
    {
        const char16_t *release;
        std::function<bool(CheckData &)> check;
        const char16_t *command;
    };
    const Case cases[] = {
        {u"7.4.02.05", [](CheckData &c) { return c.CheckDataAdmin(false); },
         u"util_execute VERIFY WITH UPDATE"},
        {u"7.4.02.00", [](CheckData &c) { return c.CheckDataAdmin(true); }, u"util_execute VERIFY"},
        {u"7.4.03.31", [](CheckData &c) { return c.CheckDataAdmin(true); },
         u"util_execute CHECK DATA WITH UPDATE"},
        {u"7.4.03.32", [](CheckData &c) { return c.CheckDataAdmin(true); },
         u"util_execute CHECK DATA EXTENDED WITH UPDATE"},
        {u"7.4.02.50", [](CheckData &c) { return c.CheckDataOnline(true, true); },
         u"util_execute VERIFY EXTENDED EXCEPT INDEX"},
        {u"7.2.05.99", [](CheckData &c) { return c.CheckDataOnline(true, true); },
         u"util_execute VERIFY EXCEPT INDEX"},
        {u"7.5.00.07", [](CheckData &c) { return c.CheckDataOnline(true, false); },
         u"db_execute CHECK DATA"},
        {u"7.6.00.00", [](CheckData &c) { return c.CheckDataOnline(true, false); },
         u"db_execute CHECK DATA EXTENDED"},
        {u"7.6.00.12", [](CheckData &c) { return c.CheckDataTable(u"S.T"_s, true, true, true); },
         u"db_execute CHECK TABLE S.T CATALOG"},
        {u"7.5.00.15", [](CheckData &c) { return c.CheckDataTable(u"T"_s, true, true, false); },
         u"db_execute CHECK TABLE T WITH SHARE LOCK EXTENDED"},
        {u"7.5.00.16", [](CheckData &c) { return c.CheckDataTable(u"T"_s, true, true, false); },
         u"db_execute CHECK TABLE T EXTENDED WITH LONG CHECK"},
        {u"7.5.01.00", [](CheckData &c) { return c.CheckDataTable(u"T"_s, false, true, false); },
         u"db_execute CHECK TABLE T WITH LONG CHECK"},
        {u"7.4.03.34", [](CheckData &c) { return c.CheckDataTable(u"T"_s, true, false, false); },
         u"sql_execute CHECK TABLE T EXTENDED"},
        {u"7.4.03.35", [](CheckData &c) { return c.CheckDataTable(u"T"_s, false, true, false); },
         u"sql_execute CHECK TABLE T WITH LONG CHECK"},
        {u"7.3.00.51", [](CheckData &c) { return c.CheckDataTable(u"T"_s, true, true, false); },
         u"sql_execute CHECK TABLE T EXTENDED WITH LONG CHECK"},
        {u"7.2.05.99", [](CheckData &c) { return c.CheckDataTable(u"T"_s, true, true, false); },
         u"sql_execute CHECK TABLE T"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(Narrow(c.command));
        CatalogFake fake(c.release);
        ASSERT_TRUE(c.check(*fake.database->CheckData()));
        // Exactly one command: the check adds no connect and no release around its statement.
        EXPECT_EQ(fake.Sent(), Commands{c.command});
    }
}

TEST(CheckDataTest, ExtendedIsPossibleFromThePatchOfEachRelease)
{
    const std::pair<const char16_t *, bool> cases[] = {
        {u"7.2.05.99", false}, {u"7.3.00.46", false}, {u"7.3.00.47", true}, {u"7.4.03.31", false},
        {u"7.4.03.32", true},  {u"7.5.00.07", false}, {u"7.5.00.08", true}, {u"7.6.00.00", true},
    };
    for (const auto &[release, possible] : cases) {
        SCOPED_TRACE(Narrow(release));
        CatalogFake fake(release);
        EXPECT_EQ(fake.database->CheckData()->ExtendedPossible(), possible);
    }
}

TEST(CheckDataTest, TheResultHoldsTheReplyOfTheLastCheck)
{
    CatalogFake fake(u"7.6.00.12");
    fake.Queue(u"OK\nEND\nCheck completed\nErrors found: 0\n");
    fake.Queue(u"ERR\n-24951,ERR_DBSTATE:instance is ONLINE\n");
    const auto check = fake.database->CheckData();
    ASSERT_TRUE(check->CheckDataOnline(false, false));
    // Fetched once and used for both checks, because the second check refills this same object.
    const auto result = check->Result();
    EXPECT_EQ(result->GetLine(), u"Check completed"_s);
    EXPECT_EQ(result->GetLine(), u"Errors found: 0"_s);
    EXPECT_FALSE(check->CheckDataAdmin(false));
    EXPECT_EQ(fake.database->LastError()->Number(), -24951);
    // Reading starts over with the new reply. After an error the ERR line itself is part of the
    // text, while a good reply began behind OK and END.
    EXPECT_EQ(result->GetLine(), u"ERR"_s);
    // Without the database the calls return false instead of reaching for a version.
    check->CleanUp();
    EXPECT_FALSE(check->CheckDataOnline(false, false));
    EXPECT_FALSE(check->ExtendedPossible());
}

} // namespace
} // namespace zemobjects
