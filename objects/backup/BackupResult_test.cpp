/*
 * Checks how a reply block of name-tab-value lines turns into typed figures: codes, labels,
 * percentages, sizes in KB and dates. Nearly all cases go through Parsed, which loads text into
 * the BackupResult of a fake database, so the KB figures depend on that database's page size. The
 * last test takes the error path instead: a queued failing reply is consumed by a command, and
 * SetError then reads the code from the session.
 */
#include "objects/backup/BackupResult.h"

#include "objects/backup/Backup.h"
#include "objects/configuration/ConfigurationTesting_p.h"
#include "objects/session/Database.h"
#include "objects/session/ZEMServer.h"

#include "platform/basic/Basic.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <utility>

namespace zemobjects {
namespace {

using namespace Qt::StringLiterals;
using testing::FakeInstance;

// Sends the expected time through the OLE date and back, so that it carries the same rounding as
// dates the code under test derives from OLE values.
QDateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return platform::basic::FromOleDate(
        platform::basic::ToOleDate(QDateTime(QDate(year, month, day), QTime(hour, minute, second))));
}

class BackupResultTest : public ::testing::Test
{
protected:
    // A block on a database with 8 KB pages.
    BackupResult &Parsed(const QString &data)
    {
        // The next call reassigns result and loads other text, so a test has to finish with one
        // block before it parses another.
        result = instance.database->Backup()->BackupResult();
        result->SetData(data);
        return *result;
    }

    FakeInstance instance;
    std::shared_ptr<BackupResult> result;
};

TEST_F(BackupResultTest, ReadsTheKeysExactlyAndTrimsKeyAndValue)
{
    // The block mixes line forms on purpose: blanks and a carriage return around values, extra
    // fields after the second tab, a name without a tab, and a line whose name is empty so that
    // Server is only its value. The _s literal keeps its full length, so the NUL really reaches
    // the parser.
    const BackupResult &block = Parsed(u"Returncode\t-8020\n"
                                       u"  Location \t /dev/tape1 \tignored\tmore\r\n"
                                       u"\n"
                                       u"pages left\t7\n"
                                       u"Label\tpag_000000001\n"
                                       u"Label\tLOG_000000012\n"
                                       u"Is Consistent\ttrue\n"
                                       u"Errortext\n"
                                       u"Medianame\tDATA\0trailing\n"
                                       u"\tServer\tnot a key\n"_s);
    EXPECT_EQ(block.ReturnCode(), -8020);
    EXPECT_EQ(block.ResultType(), zemBackupResultTypeNextVolume);
    EXPECT_EQ(block.Location(), u"/dev/tape1"_s);
    EXPECT_EQ(block.LeftPages(), 0); // the key's case differs
    EXPECT_EQ(block.Label(), u"LOG_000000012"_s); // a later line wins
    // The number is the digits behind the prefix, LOG_000000012 giving 12, and the prefix alone
    // decides the backup type below.
    EXPECT_EQ(block.LabelNum(), 12);
    EXPECT_EQ(block.BackupType(), zemBackupTypeLog);
    EXPECT_TRUE(block.IsConsistent());
    EXPECT_EQ(block.MediaName(), u"DATA"_s); // cut at the NUL
    EXPECT_TRUE(block.Servername().isEmpty());
}

TEST_F(BackupResultTest, EmptyAndOddValuesReadAsTheirDefaults)
{
    const BackupResult &empty = Parsed(QString());
    EXPECT_EQ(empty.ReturnCode(), 0);
    EXPECT_EQ(empty.ResultType(), zemBackupResultTypeOK);
    EXPECT_FALSE(empty.DBStamp1Date().isValid());
    // DateVal falls back to OLE day zero, 1899-12-30, whereas a missing stamp date is an invalid
    // QDateTime.
    EXPECT_EQ(empty.DateVal(), platform::basic::FromOleDate(0));

    const BackupResult &odd = Parsed(u"Returncode\tabc\nIs Consistent\tYES\n"
                                     u"Page Count\t99999999999\nLabel\tAUT_1\n"_s);
    // Text that is no number reads as 0, and 0 in turn classifies as OK.
    EXPECT_EQ(odd.ReturnCode(), 0);
    EXPECT_EQ(odd.ResultType(), zemBackupResultTypeOK);
    EXPECT_FALSE(odd.IsConsistent());
    EXPECT_EQ(odd.PageCount(), 0); // beyond 32 bits
    EXPECT_EQ(odd.BackupType(), zemBackupTypeComplete);
    // The prefix is matched without regard to case, unlike the names of the lines.
    EXPECT_EQ(Parsed(u"Label\tpag_000000001"_s).BackupType(), zemBackupTypeIncremental);
    EXPECT_EQ(Parsed(u"Returncode\t-1\n"_s).ResultType(), zemBackupResultTypeError);
}

TEST_F(BackupResultTest, PercentFollowsPagesLeftElsePageCount)
{
    // The total is transferred plus left, 50 / (50 + 150) = 25, or the page count when left reads
    // as 0, as it does for the text x. Without a total the answer is 0, and 125 percent is capped
    // at 100. Exact halves go to the even number: 12.5 gives 12 and 37.5 gives 38. The two
    // billions add up to more than 32 bits hold.
    const std::pair<QString, int> cases[] = {
        {u"Pages Transferred\t50\nPages Left\t150\n"_s, 25},
        {u"Pages Transferred\t50\nPage Count\t200\n"_s, 25},
        {u"Pages Transferred\t50\n"_s, 0},
        {u"Pages Transferred\t250\nPage Count\t200\n"_s, 100},
        {u"Pages Transferred\t1\nPages Left\t7\n"_s, 12},
        {u"Pages Transferred\t3\nPages Left\t5\n"_s, 38},
        {u"Pages Transferred\t2000000000\nPages Left\t2000000000\n"_s, 50},
        {u"Pages Transferred\t5\nPages Left\tx\nPage Count\t10\n"_s, 50},
    };
    for (const auto &[data, percent] : cases) {
        SCOPED_TRACE(data.toStdString());
        EXPECT_EQ(Parsed(data).Percent(), percent);
    }
}

TEST_F(BackupResultTest, KBFiguresUseWholeKBPagesAndHoldFourTerabytes)
{
    const BackupResult &small = Parsed(u"Pages Transferred\t100\n"_s);
    EXPECT_EQ(small.TransferredKB(), 800);
    // 4 TB of 8 KB pages: the KB figures pass 32 bits.
    const BackupResult &large = Parsed(u"Pages Transferred\t536870912\nPages Left\t536870912\n"
                                       u"Page Count\t536870912\n"_s);
    // 536870912 pages of 8 KB are 4294967296 KB, one more than an unsigned 32-bit number holds.
    EXPECT_EQ(large.TransferredKB(), 4294967296LL);
    EXPECT_EQ(large.LeftKB(), 4294967296LL);
    // The maximum is the page count, not the 8 TB that transferred and left make together; Percent
    // still uses that sum and so gives 50.
    EXPECT_EQ(large.MaxKB(), 4294967296LL);
    EXPECT_EQ(large.PageCountKB(), 4294967296LL);
    EXPECT_EQ(large.Percent(), 50);

    // A page of 1000 bytes holds no whole KB, so every KB figure becomes 0 instead of a fraction.
    instance.database->SetPageSize(1000);
    EXPECT_EQ(Parsed(u"Pages Transferred\t100\n"_s).TransferredKB(), 0);
    // After CleanUp the block has no database to ask for a page size and must still answer.
    result->CleanUp();
    EXPECT_EQ(result->TransferredKB(), 0);
    EXPECT_EQ(result->Database(), nullptr);
}

TEST_F(BackupResultTest, DatesCombineDateAndTimeTexts)
{
    // Times have eight digits with two leading zeros: 00134500 is 13:45:00.
    const BackupResult &block = Parsed(u"Date\t20240131\nTime\t00134500\n"
                                       u"DB Stamp 1 Time\t00101010\n"
                                       u"DB Stamp 2 Date\t20231224\n"_s);
    EXPECT_EQ(block.DateVal(), At(2024, 1, 31, 13, 45));
    // A stamp without its date stays at day zero even though its time was read, while DateVal
    // further down does add a lone time to day zero.
    EXPECT_EQ(block.DBStamp1(), platform::basic::FromOleDate(0));
    EXPECT_EQ(block.DBStamp1Time().toDateTime(), At(1899, 12, 30, 10, 10, 10));
    EXPECT_FALSE(block.DBStamp1Date().isValid());
    EXPECT_EQ(block.DBStamp2(), At(2023, 12, 24));
    EXPECT_EQ(Parsed(u"Time\t00060000\n"_s).DateVal(), At(1899, 12, 30, 6));
    // Numbers too large for a date give no value rather than a failure.
    EXPECT_FALSE(Parsed(u"DB Stamp 1 Date\t9E99\n"_s).DBStamp1Date().isValid());
}

TEST_F(BackupResultTest, SetErrorKeepsOnlyTheSessionsCode)
{
    instance.server.fake.QueueReply(
        u"ERR\n-24988,ERR_SQL:sql error\n-7075,MESSAGE NOT AVAILABLE\n");
    // A label and a return code of 0 are loaded first, so that anything SetError left behind would
    // show.
    Parsed(u"Label\tDAT_000000001\nReturncode\t0\n"_s);
    // The command has to fail before SetError is called, because the code is taken from the
    // session's last reply.
    ASSERT_FALSE(instance.database->Command(u"backup_save \"DATA\" DATA RECOVERY"_s));
    result->SetError(*instance.database->GetZEMServer());
    EXPECT_EQ(result->ResultType(), zemBackupResultTypeSkipped);
    EXPECT_TRUE(result->Label().isEmpty());

    instance.server.fake.QueueReply(u"ERR\n-24920,ERR_BACKUP:failed\n");
    ASSERT_FALSE(instance.database->Command(u"backup_save \"DATA\" DATA RECOVERY"_s));
    result->SetError(*instance.database->GetZEMServer());
    EXPECT_EQ(result->ReturnCode(), -24920);
}

} // namespace
} // namespace zemobjects
