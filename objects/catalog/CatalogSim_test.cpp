// The catalog objects end to end: through the real client library against zemsim.

#include "objects/catalog/BadDevSpaces.h"
#include "objects/catalog/Catalog.h"
#include "objects/catalog/CheckData.h"
#include "objects/catalog/Indexes.h"
#include "objects/catalog/SQL.h"
#include "objects/catalog/SQLTable.h"
#include "objects/catalog/Snapshot.h"
#include "objects/catalog/SysInfo.h"
#include "objects/catalog/SysInfos.h"
#include "objects/catalog/UpdStat.h"
#include "objects/configuration/ConfigurationSimTesting_p.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "objects/session/Result.h"
#include "objects/session/State.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QStringList>

namespace zemobjects {
namespace {

using namespace Qt::StringLiterals;
using testing::Error;

// Runs the catalog objects against a simulated instance DB1, once for each release the suite is
// instantiated with. Options writes the server profile from the test parameter, Open gives a test
// its database, and the assertions compare what the objects return with the contents the simulator
// starts with. Several tests change the instance and then read it again, so the order of their
// steps matters. From75 selects the expectations where sessions or statements differ between the
// releases.
class CatalogSimTest : public testing::SimDatabasesTest,
                       public ::testing::WithParamInterface<const char *>
{
protected:
    zemsim::testing::ProcessOptions Options() const override
    {
        zemsim::testing::ProcessOptions options;
        // The 40 rows and the small packet size belong to ReadsATableInChunksToItsEnd, which
        // expects exactly 40 rows in more than two chunks. DAT_0002 is the volume the
        // reintegration test names. Change them together with those tests.
        options.profileXml = uR"(<zemsim>
  <server name="localhost" release="%1" packetSize="512">
    <instance name="DB1" state="ONLINE" customerRows="40" badVolumes="DAT_0002:BAD">
      <operator name="dbm" password="dbm"/>
    </instance>
  </server>
</zemsim>)"_s.arg(QString::fromLatin1(GetParam()))
                                 .toUtf8();
        return options;
    }
    std::shared_ptr<Database> Open() { return Opened(NewDatabase(u"DB1"_s, u"dbm,dbm"_s), true); }
    bool From75() const { return QString::fromLatin1(GetParam()) >= u"7.5"_s; }

    // Every row of an index list, read to its end.
    static QString AllIndexes(Indexes &indexes, const QString &schema, const QString &index,
                              bool unused = false, bool disabled = false, bool bad = false)
    {
        // A failed open returns its error text in place of rows, so a comparison with an empty
        // string fails and shows the reason.
        if (!indexes.OpenIndexes(schema, u"*"_s, index, unused, disabled, bad))
            return u"failed: "_s + indexes.Database()->LastError()->Text();
        // OpenIndexes already delivers the first part of the list, so it is taken before any
        // fetch; Continue then tells whether more is waiting.
        QString rows = indexes.Result();
        while (indexes.Continue() && indexes.FetchIndexes())
            rows += indexes.Result();
        indexes.CloseIndexes();
        return rows;
    }
};

// Reads the whole table through the three nested steps a caller needs: fields of a row, rows of a
// chunk, chunks of the table. Afterwards the same object is opened again, for a condition without
// matches and for a name that does not exist.
TEST_P(CatalogSimTest, ReadsATableInChunksToItsEnd)
{
    const auto database = Open();
    const auto table = database->SQL()->SQLTable();
    ASSERT_TRUE(table->OpenTable(u"SYSDBA"_s, u"CUSTOMER"_s)) << Error(database);
    ASSERT_EQ(table->ColumnCount(), 4);
    EXPECT_EQ(table->ColumnName(1), u"NAME"_s);
    QList<QStringList> rows;
    // Starts at 1 because OpenTable has already read the first chunk.
    int chunks = 1;
    for (;;) {
        while (table->GetRow()) {
            QStringList fields;
            QString field;
            for (qint32 i = 0; i < table->ColumnCount() && table->GetField(field); ++i)
                fields.append(field);
            rows.append(fields);
        }
        // GetRow returning false means just that the chunk is used up; EndOfData tells whether the
        // table is too. Without this check ReadMore would be asked for data past the end.
        if (table->EndOfData())
            break;
        ASSERT_TRUE(table->ReadMore()) << Error(database);
        ++chunks;
    }
    EXPECT_GT(chunks, 2);
    ASSERT_EQ(rows.size(), 40);
    EXPECT_EQ(table->Rows(), 40);
    // A semicolon or a quote inside a value must not split or end the field, and a missing value
    // arrives as the text (null).
    EXPECT_EQ(rows[0], (QStringList{u"1"_s, u"Miller; Smith"_s, u"Hamburg"_s, u"regular"_s}));
    EXPECT_EQ(rows[1], (QStringList{u"2"_s, u"O'Neil"_s, u"Munich"_s, u"(null)"_s}));
    EXPECT_EQ(rows[39][0], u"40"_s);
    EXPECT_TRUE(table->CloseTable()) << Error(database);

    ASSERT_TRUE(table->OpenTable(u"SYSDBA"_s, u"CUSTOMER"_s, u"WHERE CNO > 100"_s));
    // A condition that matches nothing is a successful open, told apart from a failure by
    // NoResult.
    EXPECT_TRUE(table->NoResult());
    // The quote must reach the server as part of the name: the expected number is the one the
    // other tests get for the absent table NONE.
    EXPECT_FALSE(table->OpenTable(u"SYSDBA"_s, u"NO\"SUCH"_s, u" "_s));
    EXPECT_EQ(database->LastError()->SQLNumber(), -4004);
}

// Each change is proved by reading the matching list again: a dropped index leaves the full list,
// an enabled one the disabled list, a recreated one the bad list.
TEST_P(CatalogSimTest, ListsIndexesWithFiltersAndChangesThem)
{
    const auto database = Open();
    const auto indexes = database->Catalog()->Indexes();
    ASSERT_TRUE(indexes->OpenIndexes(u"SYSDBA"_s, u"*"_s, u"CUSTOMER*"_s, false, false, false))
        << Error(database);
    EXPECT_TRUE(indexes->Header().startsWith(
        QString::fromLatin1(GetParam()) >= u"7.6"_s ? u"Schema Name"_s : u"Owner"_s));
    EXPECT_TRUE(indexes->Result().contains(u"CUSTOMER_CITY"_s));
    EXPECT_FALSE(indexes->Result().contains(u"ORDERS"_s));
    ASSERT_TRUE(indexes->CloseIndexes());
    // A filter with a quote is a pattern like any other.
    EXPECT_EQ(AllIndexes(*indexes, u"O'*"_s, u"*"_s), QString());

    ASSERT_TRUE(indexes->DropIndex(u"SYSDBA"_s, u"CUSTOMER"_s, u"CUSTOMER_CITY"_s))
        << Error(database);
    EXPECT_FALSE(AllIndexes(*indexes, u"*"_s, u"*"_s).contains(u"CUSTOMER_CITY"_s));
    EXPECT_FALSE(indexes->DropIndex(u"SYSDBA"_s, u"CUSTOMER"_s, u"CUSTOMER_CITY"_s));
    // The drop above failed, and its SQL session must be released all the same.
    EXPECT_FALSE(database->ConnectedSQL());

    EXPECT_TRUE(AllIndexes(*indexes, u"*"_s, u"*"_s, false, true).contains(u"ORDERS_DATE"_s));
    ASSERT_TRUE(indexes->EnableIndex(u"SYSDBA"_s, u"ORDERS"_s, u"ORDERS_DATE"_s, true))
        << Error(database);
    EXPECT_EQ(AllIndexes(*indexes, u"*"_s, u"*"_s, false, true), QString());

    EXPECT_TRUE(
        AllIndexes(*indexes, u"*"_s, u"*"_s, false, false, true).contains(u"ORDERS_CUSTOMER"_s));
    // Called without names, it repairs whatever is bad, so the list of bad indexes must be empty
    // afterwards.
    ASSERT_TRUE(indexes->RecreateIndex()) << Error(database);
    EXPECT_EQ(AllIndexes(*indexes, u"*"_s, u"*"_s, false, false, true), QString());
    EXPECT_TRUE(AllIndexes(*indexes, u"SYS*"_s, u"*"_s, true).contains(u"COLUMNS_TABLE"_s));

    // Lists belong to the SQL session.
    EXPECT_FALSE(database->Command(u"info INDEXES"_s));
}

// The list holds tables whose statistics are due: CUSTOMER is in it before the update and gone
// after it. The second argument is a further specification for the same table.
TEST_P(CatalogSimTest, UpdatesStatisticsOfOneTable)
{
    const auto database = Open();
    const auto updStat = database->Catalog()->UpdStat();
    ASSERT_TRUE(updStat->OpenUpdStat(u"*"_s, u"*"_s)) << Error(database);
    EXPECT_TRUE(updStat->Result().contains(u"CUSTOMER"_s));
    ASSERT_TRUE(updStat->CloseUpdStat());
    ASSERT_TRUE(updStat->ExecuteUpdStat(u"\"SYSDBA\".\"CUSTOMER\" ESTIMATE SAMPLE 20 PERCENT"_s,
                                        u"COLUMN (*) FOR \"SYSDBA\".\"CUSTOMER\""_s))
        << Error(database);
    ASSERT_TRUE(updStat->OpenUpdStat(u"*"_s, u"*"_s));
    EXPECT_FALSE(updStat->Result().contains(u"CUSTOMER"_s));
    ASSERT_TRUE(updStat->CloseUpdStat());
    EXPECT_FALSE(updStat->ExecuteUpdStat(u"\"SYSDBA\".\"NONE\""_s));
    EXPECT_EQ(database->LastError()->SQLNumber(), -4004);
}

// Covers a view with one row and a view with none. Column numbers start at 0, and the names, types
// and comments are there before the first GetRow.
TEST_P(CatalogSimTest, ReadsTheSystemViews)
{
    const auto database = Open();
    const auto views = database->SysInfos();
    ASSERT_TRUE(views->Refresh()) << Error(database);
    EXPECT_GT(views->Count(), 4);
    EXPECT_EQ(views->ItemByName(u"HOTSTANDBYGROUP"_s)->Comment(), u"(null)"_s);
    const auto instance = views->ItemByName(u"INSTANCE"_s);
    ASSERT_TRUE(instance->OpenSysInfo()) << Error(database);
    EXPECT_TRUE(instance->SingleRow());
    ASSERT_EQ(instance->ColumnCount(), 4);
    EXPECT_EQ(instance->ColumnComment(0), u"Name of the instance"_s);
    EXPECT_EQ(instance->ColumnType(0), cotCharacter);
    EXPECT_EQ(instance->ColumnType(3), cotNumber);
    ASSERT_TRUE(instance->GetRow());
    QString field;
    ASSERT_TRUE(instance->GetField(field));
    EXPECT_EQ(field, u"DB1"_s);
    EXPECT_TRUE(instance->CloseSysInfo());

    const auto empty = views->ItemByName(u"HOTSTANDBYGROUP"_s);
    ASSERT_TRUE(empty->OpenSysInfo()) << Error(database);
    // An empty view still opens and knows its two columns, so these cannot depend on a row having
    // been read.
    EXPECT_TRUE(empty->NoResult());
    EXPECT_EQ(empty->ColumnCount(), 2);
    EXPECT_TRUE(empty->CloseSysInfo());
}

// Walks through the life of the one snapshot an instance can hold: found at the start, dropped,
// created again, restored. Refresh follows each change before Exists is read, since the test takes
// the new state from the server.
TEST_P(CatalogSimTest, CreatesAndDropsTheSnapshot)
{
    const auto database = Open();
    const auto snapshot = database->Snapshot();
    ASSERT_TRUE(database->DBConnect()) << Error(database);
    if (!From75()) {
        // On the older release Refresh still succeeds and reports that there is no snapshot;
        // creating one is what fails.
        ASSERT_TRUE(snapshot->Refresh());
        EXPECT_FALSE(snapshot->Exists());
        EXPECT_FALSE(snapshot->Create()); // no such statement before 7.5
        return;
    }
    ASSERT_TRUE(snapshot->Refresh()) << Error(database);
    ASSERT_TRUE(snapshot->Exists());
    EXPECT_EQ(snapshot->Created(), QDateTime(QDate(2024, 1, 12), QTime(8, 30)));
    EXPECT_EQ(snapshot->UsedSize(), 2048);
    EXPECT_FALSE(snapshot->Create()); // one snapshot only
    ASSERT_TRUE(snapshot->Drop()) << Error(database);
    ASSERT_TRUE(snapshot->Refresh()) << Error(database);
    EXPECT_FALSE(snapshot->Exists());
    // With the snapshot dropped there is nothing to go back to, so Restore has to fail here and
    // succeed after Create.
    EXPECT_FALSE(snapshot->Restore());
    // The lower bound lies a second back and is cut to whole seconds below, so a creation time
    // without milliseconds still passes: a start at 10:00:05.700 gives 10:00:04.000.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    ASSERT_TRUE(snapshot->Create()) << Error(database);
    ASSERT_TRUE(snapshot->Refresh()) << Error(database);
    EXPECT_TRUE(snapshot->Exists());
    EXPECT_GE(snapshot->Created(), before.addMSecs(-before.time().msec()));
    EXPECT_TRUE(snapshot->Restore()) << Error(database);
    EXPECT_TRUE(database->DBRelease());
}

// Runs the online and table checks first, then moves the instance to the admin state, where the
// admin check works and the online one is refused.
TEST_P(CatalogSimTest, RunsEachCheckInTheStateItNeeds)
{
    const auto database = Open();
    const auto check = database->CheckData();
    // Whole-database checks run in the utility session below 7.5, else in the database session.
    const auto connectWhole
        = [&] { return From75() ? database->DBConnect() : database->UtilConnect(); };
    ASSERT_TRUE(connectWhole()) << Error(database);
    ASSERT_TRUE(check->CheckDataOnline(true, true)) << Error(database);
    QStringList lines;
    while (!check->Result()->EndOfData())
        lines.append(check->Result()->GetLine());
    EXPECT_TRUE(lines.contains(u"Errors found: 0"_s)) << lines.join(u'\n').toStdString();
    EXPECT_FALSE(check->CheckDataAdmin(false)); // the instance is online
    EXPECT_EQ(database->LastError()->Value(), u"ERR_DBSTATE"_s);

    // Table checks run in the SQL session, which is opened beside the whole-database session and
    // released before the state changes.
    ASSERT_TRUE(database->SQLConnect());
    ASSERT_TRUE(check->CheckDataTable(u"SYSDBA.CUSTOMER"_s, true, true, false)) << Error(database);
    ASSERT_TRUE(check->CheckDataTable(u"\"SYSDD\".\"TABLES\""_s, false, false, true))
        << Error(database);
    EXPECT_FALSE(check->CheckDataTable(u"SYSDBA.NONE"_s, false, false, false));
    EXPECT_EQ(database->LastError()->SQLNumber(), -4004);
    ASSERT_TRUE(database->SQLRelease());

    ASSERT_TRUE(database->AdminDB()) << Error(database);
    ASSERT_TRUE(connectWhole()) << Error(database);
    ASSERT_TRUE(check->CheckDataAdmin(true)) << Error(database);
    EXPECT_FALSE(check->CheckDataOnline(false, true)); // the index check needs ONLINE
    // A word of another release is refused.
    Result result;
    // From 7.5 the refused text is the word used up to 7.4.2. For 7.4.03 it is the word order:
    // AdminCheckStatement puts EXTENDED before WITH UPDATE.
    EXPECT_FALSE(From75() ? database->DBExecute(u"VERIFY"_s, &result)
                          : database->UtilExecute(u"CHECK DATA WITH UPDATE EXTENDED"_s, &result));
}

// No session is opened here because ReintegrateBadDevSpace connects its own. The volume stays in
// the list afterwards with a new state, while a name the instance does not have is refused.
TEST_P(CatalogSimTest, ReintegratesABadVolume)
{
    const auto database = Open();
    const auto badVolumes = database->Catalog()->BadDevSpaces();
    ASSERT_TRUE(badVolumes->ReintegrateBadDevSpace(u"DAT_0002"_s)) << Error(database);
    EXPECT_FALSE(badVolumes->ReintegrateBadDevSpace(u"DAT_0009"_s));
    QString header, text;
    bool more = false;
    ASSERT_TRUE(badVolumes->OpenBadDevSpaces(header, text, more)) << Error(database);
    EXPECT_TRUE(text.contains(u"REINTEGRATION"_s)) << text.toStdString();
    EXPECT_TRUE(badVolumes->CloseBadDevSpaces());
}

INSTANTIATE_TEST_SUITE_P(Releases, CatalogSimTest, ::testing::Values("7.4.03.35", "7.6.00.12"));

} // namespace
} // namespace zemobjects
