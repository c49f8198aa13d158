/*
 * Tests external ids on two levels: the parsing of single lines, and the whole exchange that
 * Backup::GetExternalIDs holds with a fake server. The exchange tests queue replies in the order
 * in which the commands will use them, then compare the commands sent and the list left in Backup.
 * The last tests cover the counter behind the keys.
 */
#include "objects/backup/ExternalIDs.h"

#include "objects/backup/Backup.h"
#include "objects/backup/Media.h"
#include "objects/configuration/ConfigurationTesting_p.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"

#include <gtest/gtest.h>

#include <thread>

namespace zemobjects {
namespace {

using namespace Qt::StringLiterals;
using testing::Commands;
using testing::FakeInstance;

TEST(ExternalIDTest, ParsesStateIdLabelAndStamp)
{
    ExternalID first;
    // Set beforehand to show that parsing clears the user's choice.
    first.SetSelected(true);
    first.ParseLine(u"AVAILABLE| ID1 |DAT_1|S1|extra"_s);
    EXPECT_EQ(first.State(), zemEBIDAvailable);
    EXPECT_EQ(first.StateText(), u"Available"_s);
    EXPECT_EQ(first.Text(), u"ID1"_s);
    EXPECT_EQ(first.Action(), u"DAT_1"_s);
    EXPECT_EQ(first.BackupType(), zemBackupTypeComplete);
    EXPECT_EQ(first.BackupTypeText(), u"DATA"_s);
    EXPECT_EQ(first.Stamp(), u"S1"_s);
    EXPECT_FALSE(first.Selected());

    ExternalID second;
    // Lower-case state and label are recognised too, and the missing fourth field gives an empty
    // stamp.
    second.ParseLine(u"unknown|ID2|log_7"_s);
    EXPECT_EQ(second.State(), zemEBIDUnknown);
    EXPECT_EQ(second.BackupType(), zemBackupTypeLog);
    EXPECT_TRUE(second.Stamp().isEmpty());

    ExternalID bare;
    bare.ParseLine(u"UNAVAILABLE"_s);
    EXPECT_EQ(bare.State(), zemEBIDUnavailable);
    EXPECT_TRUE(bare.Text().isEmpty());
    EXPECT_EQ(bare.BackupType(), zemBackupTypeUnknown);

    ExternalID odd;
    odd.ParseLine(u"AV"_s);
    EXPECT_EQ(odd.State(), zemEBIDNone);
    EXPECT_EQ(odd.StateText(), u"None"_s);

    ExternalID huge;
    // The literal keeps its embedded null character, so the id must come through with all four
    // characters. The 100000 separators that follow only add empty fields.
    huge.ParseLine(u"AVAIL|ID\0X|"_s + QString(100000, u'|'));
    EXPECT_EQ(huge.State(), zemEBIDAvailable);
    EXPECT_EQ(huge.Text(), u"ID\0X"_s);
    EXPECT_TRUE(huge.Action().isEmpty());
}

// Each test gets its own fake instance and the Backup of its database; instance is declared first
// because backup is initialised from it.
class ExternalIDsTest : public ::testing::Test
{
protected:
    FakeInstance instance;
    std::shared_ptr<Backup> backup = instance.database->Backup();
};

TEST_F(ExternalIDsTest, ReadsEveryPageAndForgetsTheList)
{
    auto &fake = instance.server.fake;
    fake.QueueReply(u"OK\n");
    // CONTINUE makes the reader ask for another page with listnext, and END on the next page stops
    // it. Entries count with or without the leading "E:".
    fake.QueueReply(u"OK\nCONTINUE\nE:AVAILABLE|ID1|DAT_1|S1\nUNAVAILABLE|ID2|PAG_2|S2\n");
    fake.QueueReply(u"OK\nEND\nE:AVAILABLE|ID3|LOG_3|S3\n");
    fake.QueueReply(u"OK\n");
    ASSERT_TRUE(backup->GetExternalIDs(u"BACK1"_s, u"DB1"_s, u"host"_s)) << instance.Error();
    EXPECT_EQ(instance.Sent(),
              (Commands{u"backup_ext_ids_get BACK1 DB1 host", u"backup_ext_ids_list",
                        u"backup_ext_ids_listnext", u"backup_ext_ids_forget"}));
    const auto ids = backup->ExternalIDs();
    ASSERT_EQ(ids->Count(), 3);
    EXPECT_EQ(ids->Item(1)->State(), zemEBIDAvailable);
    EXPECT_EQ(ids->Item(3)->Text(), u"ID3"_s);
    EXPECT_EQ(ids->Item(3)->Index(), 3);
    // An entry can be found by its key as well as by its position. Removing the first entry moves
    // the others up, so ID2 goes from position 2 to 1 and its Index follows.
    EXPECT_EQ(ids->Item(ids->Item(2)->Key())->Text(), u"ID2"_s);
    ids->Remove(1);
    EXPECT_EQ(ids->Item(1)->Text(), u"ID2"_s);
    EXPECT_EQ(ids->Item(1)->Index(), 1);
}

TEST_F(ExternalIDsTest, AnEndFirstPageSendsNoListNextAndTheServerNeedsADatabase)
{
    auto &fake = instance.server.fake;
    fake.QueueReply(u"OK\n");
    // END stands before the entries, yet the lines after it are still read: ID1, an empty line and
    // ID2.
    fake.QueueReply(u"OK\nEND\nAVAILABLE|ID1|DAT_1|S1\n\nAVAILABLE|ID2|DAT_2|S2\n");
    ASSERT_TRUE(backup->GetExternalIDs(u"BACK1"_s, QString(), u"host"_s));
    // Without a database name the host is dropped from the command too, as it would otherwise take
    // the database's place.
    EXPECT_EQ(instance.Sent(), (Commands{u"backup_ext_ids_get BACK1", u"backup_ext_ids_list",
                                         u"backup_ext_ids_forget"}));
    EXPECT_EQ(backup->ExternalIDs()->Count(), 3); // the empty line is an entry too
}

TEST_F(ExternalIDsTest, AFailedListKeepsWhatWasReadAndItsErrorAfterTheForget)
{
    auto &fake = instance.server.fake;
    fake.QueueReply(u"OK\n");
    fake.QueueReply(u"OK\nCONTINUE\nAVAILABLE|ID1|DAT_1|S1\n");
    // The second page fails after one entry was read. The forget command is still sent, and its
    // own failure must not replace the first error, -24920.
    fake.QueueReply(u"ERR\n-24920,ERR_TOOL:tool failed\n");
    fake.QueueReply(u"ERR\n-24921,ERR_FORGET:forget failed\n");
    EXPECT_FALSE(backup->GetExternalIDs(u"BACK1"_s, u"DB1"_s));
    EXPECT_EQ(instance.database->LastError()->Number(), -24920);
    EXPECT_EQ(backup->ExternalIDs()->Count(), 1);
    EXPECT_EQ(instance.Sent().back(), u"backup_ext_ids_forget");

    // When the get command itself fails, neither list nor forget follows, and the entry kept from
    // the previous call is gone.
    fake.QueueReply(u"ERR\n-24922,ERR_GET:no tool\n");
    instance.Mark();
    EXPECT_FALSE(backup->GetExternalIDs(u"BACK1"_s));
    EXPECT_EQ(instance.Sent(), (Commands{u"backup_ext_ids_get BACK1"}));
    EXPECT_EQ(backup->ExternalIDs()->Count(), 0);

    // A quote in the database name is refused before any command is sent, so no reply is queued
    // for this call.
    instance.Mark();
    EXPECT_FALSE(backup->GetExternalIDs(u"BACK1"_s, u"DB\"1"_s));
    EXPECT_TRUE(instance.Sent().empty());
    EXPECT_NE(instance.Error().find("database name"), std::string::npos);

    // A blank would make the database or the server two words of the command.
    for (const auto &[database, server] : {std::pair{u"DB 1"_s, QString()}, {u"DB1"_s, u"my host"_s}}) {
        instance.Mark();
        EXPECT_FALSE(backup->GetExternalIDs(u"BACK1"_s, database, server));
        EXPECT_TRUE(instance.Sent().empty());
    }
}

TEST_F(ExternalIDsTest, KeysOfIdsAndMediaComeFromOneCounter)
{
    ExternalID id;
    const auto medium = backup->Media()->Add(u"M"_s);
    ExternalID next;
    // mid(1) skips the key's leading letter to compare the numbers. The medium created between the
    // two ids takes the number between theirs.
    EXPECT_EQ(medium->Key().mid(1).toLongLong(), id.Key().mid(1).toLongLong() + 1);
    EXPECT_EQ(next.Key().mid(1).toLongLong(), medium->Key().mid(1).toLongLong() + 1);
}

TEST(ExternalIDKeyTest, EveryThreadCountsItsOwnKeys)
{
    ExternalID here;
    QString first;
    QString second;
    // A new thread starts counting at 1 however many keys this thread has used. For this thread
    // only the difference is checked, because earlier tests may have advanced its counter.
    std::thread([&] {
        first = ExternalID().Key();
        second = ExternalID().Key();
    }).join();
    EXPECT_EQ(first, u"K1"_s);
    EXPECT_EQ(second, u"K2"_s);
    // The two keys drawn on the other thread leave no gap here.
    EXPECT_EQ(ExternalID().Key().mid(1).toLongLong(), here.Key().mid(1).toLongLong() + 1);
}

} // namespace
} // namespace zemobjects
