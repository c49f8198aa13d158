/*
 * Checks Media, Medium and HistoryMedia against a fake server that answers from a queue of
 * replies. The fixture opens the collection of one fake instance, so repeated opens in a test
 * reload the same Media object. Replies have to be queued in the order in which OpenMedia sends
 * its commands. Tests that care about the traffic compare Sent() with the expected commands, after
 * Mark() where earlier ones must not count.
 */
#include "objects/backup/Media.h"

#include "objects/backup/Backup.h"
#include "objects/backup/HistoryMedia.h"
#include "objects/configuration/ConfigurationTesting_p.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"

#include "platform/com/AutomationError.h"

#include <gtest/gtest.h>

namespace zemobjects {
namespace {

using namespace Qt::StringLiterals;
using testing::Commands;
using testing::FakeInstance;
using namespace std::string_literals;

// Has to match the command text in ReadToolTypes character for character, since Sent() is compared
// with it.
constexpr char16_t Explain[] = u"explain medium_put \"<tool_type>\" -nolinewrap";

class MediaTest : public ::testing::Test
{
protected:
    explicit MediaTest(const std::u16string &release = u"7.6.00.12")
        : instance(release), from7501(release >= u"7.5.01")
    {}
    // The collection after OpenMedia(true) on these replies (the explain reply from 7.5.01).
    std::shared_ptr<Media> Opened(const std::u16string &getall,
                                  const std::u16string &explain = u"OK\n<tool_type>:\n",
                                  bool expected = true)
    {
        // From 7.5.01 the explain command goes out first and takes the first reply; below that a
        // queued explain reply would be taken for the media list.
        if (from7501)
            instance.server.fake.QueueReply(explain);
        instance.server.fake.QueueReply(getall);
        const auto media = instance.database->Backup()->Media();
        // A non-fatal check, so the collection is returned even when the open is expected to fail.
        EXPECT_EQ(media->OpenMedia(true), expected) << instance.Error();
        return media;
    }
    std::shared_ptr<Media> OpenedLines(const std::u16string &lines)
    {
        return Opened(u"OK\n" + lines);
    }

    FakeInstance instance;
    bool from7501;
};

// Runs the fixture below 7.5.01, so from7501 is false and Opened queues the media list alone.
class Media74Test : public MediaTest
{
protected:
    Media74Test() : MediaTest(u"7.4.03.10") {}
};

// The first and third lines share group G, compared without case, although X stands between them.
// The group keeps the position and the spelling of its first line, so G is item 1 and X is item 2.
TEST_F(MediaTest, MembersOfAGroupJoinOneMediumWhereverTheyStand)
{
    const auto media = OpenedLines(u"G\\M1\t/b/g1\tTAPE\tDATA\t100\t16\tYES\tYES\tcmd\t"
                              u"20240131120000\t20240201080910\t old \ttsm\n"
                              u"X\t/b/x\tFILE\tauto\t0\t8\tNO\tNO\n"
                              u"g\\M2\t/b/g2\tPIPE\tPAGES\n");
    ASSERT_EQ(media->Count(), 2);
    const auto group = media->Item(1);
    EXPECT_EQ(group->Name(), u"G"_s);
    EXPECT_TRUE(group->IsParallel());
    ASSERT_EQ(group->ParallelCount(), 2);
    EXPECT_EQ(group->SubName(0), u"M1"_s);
    EXPECT_EQ(group->SubName(1), u"M2"_s);
    EXPECT_EQ(group->DeviceType(0), zemDTTape);
    EXPECT_EQ(group->SizePages(0), 100);
    EXPECT_EQ(group->Blocksize(0), 16);
    EXPECT_EQ(group->Overwrite(0), zemOverwriteYes);
    EXPECT_EQ(group->OSCommand(0), u"cmd"_s);
    EXPECT_EQ(group->Modified(0).date(), QDate(2024, 2, 1));
    EXPECT_EQ(group->Modified(0).time(), QTime(8, 9, 10));
    // The thirteenth field, "tsm", supplies the tool type and comes back in upper case.
    EXPECT_EQ(group->ToolType(0), u"TSM"_s);
    EXPECT_EQ(group->Location(1), u"/b/g2"_s);
    EXPECT_EQ(group->BackupType(1), zemBackupTypeIncremental);
    EXPECT_FALSE(group->OldDefinition()); // the last member line decides
    EXPECT_TRUE(group->Exists(1));
    // The listing's type "auto" sets two things at once, the log backup type and the AutoLog flag,
    // which is what ItemAutoLog searches for.
    const auto single = media->Item(2);
    EXPECT_FALSE(single->IsParallel());
    EXPECT_EQ(single->BackupType(0), zemBackupTypeLog);
    EXPECT_TRUE(single->AutoLog());
    EXPECT_EQ(media->ItemAutoLog(), single);
    EXPECT_EQ(instance.Sent(), (Commands{Explain, u"backup_media_getall"}));
}

// A/B has no backslash and splits at the slash, while C\D/E splits at the backslash and keeps the
// slash in its sub name. The two DATA lines have no sub name, so they stay two media with keys of
// their own instead of joining.
TEST_F(MediaTest, NamesSplitAtTheFirstBackslashElseTheFirstSlash)
{
    const auto media = OpenedLines(u"A/B\t/a\n"
                              u"C\\D/E\t/c\n"
                              u"DATA\t/d\n"
                              u"DATA\t/d2\n");
    ASSERT_EQ(media->Count(), 4);
    EXPECT_EQ(media->Item(1)->SubName(0), u"B"_s);
    EXPECT_EQ(media->Item(2)->Name(), u"C"_s);
    EXPECT_EQ(media->Item(2)->SubName(0), u"D/E"_s);
    EXPECT_EQ(media->Item(3)->Location(0), u"/d"_s);
    EXPECT_EQ(media->Item(4)->Location(0), u"/d2"_s);
    EXPECT_NE(media->Item(3)->Key(), media->Item(4)->Key());
}

TEST_F(MediaTest, NoDefinitionsIsAnEmptyCollectionAndOtherErrorsFail)
{
    // OLD is there so that the count of 0 proves that the open emptied the collection.
    instance.database->Backup()->Media()->Add(u"OLD"_s);
    const auto media = Opened(u"ERR\n-24986,ERR_NOMEDIA:no media\n"s);
    EXPECT_EQ(media->Count(), 0);

    Opened(u"ERR\n-24920,ERR_X:broken\n"s, u"OK\n"s, false);
    EXPECT_EQ(instance.database->LastError()->Number(), -24920);

    // Only the explain reply is queued here: when the tool types cannot be read, OpenMedia has to
    // stop before it asks for the media, yet still drop KEPT.
    media->Add(u"KEPT"_s);
    instance.Mark();
    instance.server.fake.QueueReply(u"ERR\n-24977,ERR_COMMAND:unknown\n");
    EXPECT_FALSE(media->OpenMedia(true));
    EXPECT_EQ(media->Count(), 0);
    EXPECT_EQ(instance.database->LastError()->Number(), -24977);
    EXPECT_EQ(instance.Sent(), (Commands{Explain}));
}

TEST_F(MediaTest, OpenMediaReadsOnlyWhenAskedOrEmptyAndListsTheToolTypes)
{
    const auto media
        = Opened(u"OK\nX\t/x\n"s, u"OK\n<tool_type> the tool:\nNONE   no tool\nBACK external tool\nTSM\n\n"s);
    // Three tools and the empty line after them make four entries. Index 3 is therefore valid with
    // an empty key, whereas index 4 is outside the list and gives an invalid QVariant.
    ASSERT_EQ(media->ToolTypeCount(), 4);
    EXPECT_EQ(media->ToolTypeKey(0).toString(), u"NONE"_s);
    EXPECT_EQ(media->ToolTypeDescription(0).toString(), u"no tool"_s);
    EXPECT_EQ(media->ToolTypeDescription(1).toString(), u"external tool"_s);
    EXPECT_EQ(media->ToolTypeKey(2).toString(), u"TSM"_s);
    EXPECT_TRUE(media->ToolTypeDescription(2).toString().isEmpty());
    EXPECT_TRUE(media->ToolTypeKey(3).toString().isEmpty());
    EXPECT_FALSE(media->ToolTypeKey(4).isValid());
    instance.Mark();
    // The collection holds X, so without Always nothing is sent.
    EXPECT_TRUE(media->OpenMedia(false));
    EXPECT_TRUE(instance.Sent().empty());

    // Reloads the collection that media points to; a reply with just a heading must replace the
    // four old tool types by none.
    Opened(u"OK\nX\t/x\n"s, u"OK\nonly a heading\n"s);
    EXPECT_EQ(media->ToolTypeCount(), 0);
    EXPECT_EQ(media->Count(), 1);
}

// The NSR in the thirteenth field is ignored on this release. The stored tool type stays empty,
// and Medium::ToolType derives TSM from the ADSM prefix of the name.
TEST_F(Media74Test, NoToolTypesAndNoThirteenthFieldBelowTheToolRelease)
{
    const auto media = OpenedLines(u"ADSM1\t/a\tFILE\tDATA\t0\t8\tNO\tNO\t\t\t\t\tNSR\n");
    EXPECT_EQ(instance.Sent(), (Commands{u"backup_media_getall"}));
    EXPECT_EQ(media->ToolTypeCount(), 0);
    EXPECT_EQ(media->Item(1)->ToolType(), u"TSM"_s);
}

TEST_F(MediaTest, MalformedLinesNeverFailTheRead)
{
    const std::u16string huge(6000, u'x');
    // The s suffix applies to the whole joined literal, so the NUL in N\0UL does not end the text.
    // The empty first line counts as a medium too, which makes five.
    const auto media = OpenedLines(u"\n" + huge + u"\t" + huge + u"\n"
                              u"N\0UL\t/loc\tTAPE\n"
                              u"SHORT\n"
                              u"BAD\t/b\tWORM\tHUGE\t99999999999\tx\tmaybe\tYES\t\t2024\t20241399250000\n"s);
    ASSERT_EQ(media->Count(), 5);
    EXPECT_TRUE(media->Item(1)->Name().isEmpty());
    EXPECT_EQ(media->Item(2)->Location(0).size(), 6000);
    EXPECT_EQ(media->Item(3)->Name(), u"N\0UL"_s); // fields keep a NUL as it stands
    EXPECT_EQ(media->Item(3)->DeviceType(0), zemDTTape);
    EXPECT_EQ(media->Item(4)->Blocksize(0), 0);
    // Unreadable fields fall back one by one: WORM to file, HUGE to complete, 99999999999, too big
    // for 32 bits, to 0 and "maybe" to no. The valid YES after them is still read.
    const auto bad = media->Item(5);
    EXPECT_EQ(bad->DeviceType(0), zemDTFile);
    EXPECT_EQ(bad->BackupType(0), zemBackupTypeComplete);
    EXPECT_EQ(bad->SizePages(0), 0);
    EXPECT_EQ(bad->Overwrite(0), zemOverwriteNo);
    EXPECT_EQ(bad->AutoLoader(0), zemAutoLoaderYes);
    EXPECT_TRUE(bad->Created(0).isValid());
}

TEST_F(MediaTest, LookupsAddAndRemoveKeepPositionsAndKeys)
{
    const auto media = instance.database->Backup()->Media();
    const auto first = media->Add(u"DATA"_s);
    const auto second = media->Add(u"PAR"_s);
    second->SetSubName(u"M1"_s);
    const auto third = media->Add(u"DATA"_s);
    EXPECT_NE(first->Key(), third->Key());
    // The lookup trims the name, ignores case and returns the first of the two DATA media.
    EXPECT_EQ(media->ItemByName(u" data "_s), first);
    // PAR became parallel through its sub name. Without the flag the lookup finds single media,
    // with it parallel ones, so each name is found one way only.
    EXPECT_EQ(media->ItemByName(u"par"_s), nullptr);
    EXPECT_EQ(media->ItemByName(u"par"_s, true), second);
    EXPECT_EQ(media->ItemByName(u"data"_s, true), nullptr);
    // Positions close up after a removal, moving the third medium to 2, while its key still finds
    // it.
    media->Remove(2);
    EXPECT_EQ(second->Parent(), nullptr);
    EXPECT_EQ(third->Index(), 2);
    EXPECT_EQ(media->Item(2), third);
    EXPECT_EQ(media->Item(third->Key()), third);
    EXPECT_FALSE(media->Exists(u"K0"_s));
    EXPECT_THROW(media->Item(3), platform::com::AutomationError);

    // Once cleaned up, the media have no database, so a forced open fails.
    instance.database->CleanUpObjects();
    EXPECT_EQ(first->Database(), nullptr);
    EXPECT_EQ(media->Count(), 0);
    EXPECT_FALSE(media->OpenMedia(true));
}

// ItemByName trims the name it is given, but Find does not: the location with a trailing blank
// misses. Find also needs the backup type to match, so LOG is found as a log medium and not as a
// complete one.
TEST(HistoryMediaTest, FindComparesWithoutCaseButUntrimmed)
{
    HistoryMedia media;
    const auto data = media.Add(u"DATA"_s);
    data->SetLocation(u"/b/data"_s);
    const auto log = media.Add(u"LOG"_s);
    log->SetBackupType(zemBackupTypeLog);
    media.Add(u"THIRD"_s);
    EXPECT_EQ(media.ItemByName(u"  data "_s), data);
    EXPECT_EQ(media.ItemByName(u"data"_s, true), nullptr);
    EXPECT_EQ(media.Find(u"data"_s, u"/B/DATA"_s, zemDTFile, zemBackupTypeComplete), data);
    EXPECT_EQ(media.Find(u"DATA"_s, u"/b/data "_s, zemDTFile, zemBackupTypeComplete), nullptr);
    EXPECT_EQ(media.Find(u"LOG"_s, QString(), zemDTFile, zemBackupTypeComplete), nullptr);
    EXPECT_EQ(media.Find(u"LOG"_s, QString(), zemDTFile, zemBackupTypeLog), log);
    media.Remove(2);
    EXPECT_EQ(media.Count(), 2);
    EXPECT_EQ(media.Item(2)->Index(), 2);
    EXPECT_FALSE(media.Exists(u"nokey"_s));
    EXPECT_EQ(data->Database(), nullptr);
}

} // namespace
} // namespace zemobjects
