/*
 * Checks how a backup history is requested, paged, cut into entries, cached and searched, against
 * a fake server with scripted replies. Tests build lines with HistoryLine and MediumLine, wrap
 * them with ListReply and queue them in the order in which the client will ask; one reply too many
 * or too few would give later commands the wrong answer. Mark starts a new record of commands, so
 * that Sent shows what the step under test sent. The fixtures differ in the release, which decides
 * the commands and the medium columns.
 */
#include "objects/backup/History.h"

#include "objects/backup/Backup.h"
#include "objects/backup/BackupManager.h"
#include "objects/backup/HistoryItem.h"
#include "objects/backup/HistoryItems.h"
#include "objects/backup/HistoryMedia.h"
#include "objects/backup/HistoryTesting_p.h"
#include "objects/backup/Medium.h"
#include "objects/backup/ZEMSRVHistory.h"
#include "objects/configuration/ConfigurationTesting_p.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"

#include "platform/com/AutomationError.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <algorithm>

namespace zemobjects {
namespace {

using namespace Qt::StringLiterals;
using namespace std::string_literals;
using testing::Commands;
using testing::FakeInstance;
using testing::HistoryLine;
using testing::ListReply;
using testing::MediumLine;
using testing::Row;

QDateTime At(int year, int month, int day, int hour, int minute, int second)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

class HistoryTest : public ::testing::Test
{
protected:
    explicit HistoryTest(const std::u16string &release = u"7.6.00.12") : instance(release) {}

    // A whole read of the lines in mode; the history of the database's Backup.
    std::shared_ptr<History> Read(const std::vector<std::u16string> &lines,
                                  qint32 mode = zemHFView)
    {
        // Backup hands out the same History each time, so a second Read in a test replaces the
        // entries of the first but can still use its column layout.
        const auto history = instance.database->Backup()->History();
        // A forced read asks for no date, so three replies are enough: for open, list and close.
        instance.server.fake.QueueReply(u"OK\n");
        instance.server.fake.QueueReply(ListReply(lines));
        instance.server.fake.QueueReply(u"OK\n");
        EXPECT_TRUE(history->Refresh(mode, true)) << instance.Error();
        return history;
    }
    std::shared_ptr<HistoryItem> Entry(const std::shared_ptr<History> &history, qint32 position)
    {
        return history->HistoryItems()->Item(position);
    }

    // Outlives the test body, so entries and histories held there can still reach their database.
    FakeInstance instance;
};

class History71Test : public HistoryTest
{
protected:
    History71Test() : HistoryTest(u"7.1.00.20") {}
};

TEST_F(HistoryTest, DateAndPageColumnsShowAsTheServerWroteThemOrAsNoValue)
{
    struct Case
    {
        std::u16string stamp;
        QString dateText;
        std::u16string page;
        QString pageText;
    };
    // Day zero of an Automation date, the text shown for a stamp that is no valid date.
    const QString zero = u"1899-12-30 00:00:00"_s;
    // The bad stamps are a 29 February outside a leap year, hour 24, year 99, a month of one digit
    // and an empty field. Pages pass through a number, so 00120 shows as 120 and -5 stays, while
    // 12a and an empty field give an empty text, not 0.
    const Case cases[] = {
        {u"2024-02-29 23:59:59", u"2024-02-29 23:59:59"_s, u"00120", u"120"_s},
        {u"2023-02-29 10:00:00", zero, u"123456789", u"123456789"_s},
        {u"2024-01-30 24:00:00", zero, u"1234567890", u"1234567890"_s},
        {u"0099-01-30 10:00:00", zero, u"-5", u"-5"_s},
        {u"2024-1-30 10:00:00", zero, u"12a", QString()},
        {u"", zero, u"", QString()},
    };
    std::vector<std::u16string> lines;
    for (const Case &c : cases) {
        Row row;
        // Both stamps are set because the default of stamp2 copies stamp1 when the Row is built; a
        // later change of stamp1 alone would leave stamp2 at the old time.
        row.stamp1 = row.stamp2 = c.stamp;
        row.page = c.page;
        lines.push_back(HistoryLine(row));
    }
    const auto history = Read(lines);
    ASSERT_EQ(history->HistoryItems()->Count(), qint32(std::size(cases)));
    for (qint32 position = 1; position <= qint32(std::size(cases)); ++position) {
        const Case &c = cases[position - 1];
        SCOPED_TRACE(position);
        const auto entry = Entry(history, position);
        EXPECT_EQ(entry->Text(zemBHCStartDate), c.dateText);
        EXPECT_EQ(entry->Text(zemBHCStopDate), c.dateText);
        EXPECT_EQ(entry->Text(zemBHCLogPage), c.pageText);
    }
}

TEST_F(HistoryTest, EntriesCutTheirFieldsFromTheLine)
{
    Row failed;
    failed.key = u"7F0000000002";
    failed.label = u"PAG_000000002";
    failed.page = u"170";
    failed.returnCode = u"-903";
    failed.returnText = u"Host file I/O error";
    // Differs from failed in its key and its empty code. ReturnCode then gives 0, yet Result is
    // still an error, with empty brackets, so success cannot be read from ReturnCode alone.
    Row noCode = failed;
    noCode.key = u"7F0000000003";
    noCode.returnCode = u"";
    Row log;
    log.key = u"7F0000000004";
    log.label = u"LOG_000000003";
    log.page = u"121";
    log.toPage = u"180";
    log.stamp2 = u"2024-01-30 11:00:00";
    // With no label there is no prefix to choose the backup type by; the entry counts as a
    // complete backup, and the action BACKUP as a save.
    Row lost;
    lost.key = u"7F0000000005";
    lost.label = u"";
    lost.action = u"BACKUP";
    lost.stamp1 = u"-";
    lost.stamp2 = u"";
    Row data;
    data.page = u"100";
    data.label = u"DAT_000000012";
    data.key = u"7F0000000007";
    const auto history = Read({HistoryLine(Row{}), HistoryLine(failed), HistoryLine(noCode),
                               HistoryLine(log), HistoryLine(lost), HistoryLine(Row{}),
                               HistoryLine(data)});
    ASSERT_EQ(history->HistoryItems()->Count(), 7);

    const auto ok = Entry(history, 1);
    EXPECT_EQ(ok->Result(), u"OK"_s);
    EXPECT_EQ(ok->ReturnCode(), 0);
    EXPECT_EQ(ok->StartDate(), At(2024, 1, 30, 10, 0, 0));
    EXPECT_EQ(ok->Text(zemBHCStartDate), u"2024-01-30 10:00:00"_s);
    EXPECT_EQ(Entry(history, 2)->Result(), u"Error: Host file I/O error(-903)"_s);
    EXPECT_EQ(Entry(history, 2)->ReturnCode(), -903);
    EXPECT_EQ(Entry(history, 2)->BackupType(), zemBackupTypeIncremental);
    EXPECT_EQ(Entry(history, 3)->ReturnCode(), 0);
    EXPECT_EQ(Entry(history, 3)->Result(), u"Error: Host file I/O error()"_s);

    // The same columns mean different things by type. A log save reads its stamps as first and
    // last commit and its pages as a range, and gives empty strings for LastSavePoint and LogPage;
    // the data save further down has a LogPage and an empty FromPage.
    const auto logEntry = Entry(history, 4);
    EXPECT_EQ(logEntry->BackupType(), zemBackupTypeLog);
    EXPECT_EQ(logEntry->LastSavePoint(), QVariant(QString()));
    EXPECT_EQ(logEntry->LogPage(), QVariant(QString()));
    EXPECT_EQ(logEntry->FromPage(), QVariant(121));
    EXPECT_EQ(logEntry->ToPage(), QVariant(180));
    EXPECT_EQ(logEntry->FirstCommit(), QVariant(At(2024, 1, 30, 10, 0, 0)));
    EXPECT_EQ(logEntry->LastCommit(), QVariant(At(2024, 1, 30, 11, 0, 0)));
    EXPECT_EQ(logEntry->Text(zemBHCLastSavePoint), QString());
    EXPECT_EQ(logEntry->Text(zemBHCToPage), u"180"_s);

    const auto lostEntry = Entry(history, 5);
    EXPECT_EQ(lostEntry->BackupType(), zemBackupTypeComplete);
    EXPECT_EQ(lostEntry->ActionType(), zemBASave);
    EXPECT_EQ(lostEntry->Text(zemBHCLastSavePoint), u"1899-12-30 00:00:00"_s);
    EXPECT_EQ(lostEntry->Text(17), QString());

    const auto dataEntry = Entry(history, 7);
    // The key is K, the line number in five digits, the key column with its padding to 16
    // characters, and the label: K, 00007, 7F0000000007 with four blanks, DAT_000000012.
    EXPECT_EQ(dataEntry->Key(), u"K000077F0000000007    DAT_000000012"_s);
    EXPECT_EQ(dataEntry->LabelNum(), 12);
    EXPECT_EQ(dataEntry->LogPage(), QVariant(100));
    EXPECT_EQ(dataEntry->FromPage(), QVariant(QString()));
    EXPECT_EQ(dataEntry->Index(), 7);
    EXPECT_EQ(history->HistoryItems()->Item(dataEntry->Key()), dataEntry);
    EXPECT_EQ(dataEntry->Database(), instance.database.get());
}

TEST_F(HistoryTest, MediumAndIdLinesFillTheEntrysMedia)
{
    Row log;
    log.label = u"LOG_000000003";
    Row log2 = log;
    log2.key = u"7F0000000002";
    // Medium and id lines belong to the history line before them. The line named ignored follows a
    // kind M line and becomes the second member of PAR, its own name unused. The three ids after
    // it meet two members, so the third has no effect. For REPL the first id goes to the medium
    // and the second to its replacement.
    const auto history = Read(
        {HistoryLine(log), MediumLine(u"LOG1", u"S", u"C:\\save\\log.012"),
         HistoryLine(log2), MediumLine(u"LOG1", u"M", u"C:\\save\\log.abc"),
         HistoryLine(Row{}), MediumLine(u"DATA1", u"S", u"C:\\save\\data.012"),
         HistoryLine(Row{.key = u"7F0000000009"}), MediumLine(u"PAR", u"M", u"/p1", u"VFTPIPE", u"BACK"),
         MediumLine(u"ignored", u"M", u"/p2"), u"E:AVAI|12345 |", u"E:avail|x", u"E:NONE",
         MediumLine(u"REPL", u"S", u"/s1"), MediumLine(u"REPL", u"R", u"/r1"), u"E:NONE|S1|",
         u"E:UNAV|R1|"},
        zemHFViewExt);
    ASSERT_EQ(history->HistoryItems()->Count(), 4);
    const auto first = Entry(history, 1)->HistoryMedia()->Item(1);
    EXPECT_EQ(first->Location(0), u"C:\\save\\log"_s);
    EXPECT_EQ(first->FileNumber(), 12);
    EXPECT_TRUE(first->FromHistory());
    EXPECT_EQ(first->BackupType(0), zemBackupTypeLog);
    // Only a numeric ending is split off, so log.abc stays whole with file number 0. The data save
    // below keeps data.012 whole as well, since the split is made for log saves alone.
    const auto second = Entry(history, 2)->HistoryMedia()->Item(1);
    EXPECT_EQ(second->Location(0), u"C:\\save\\log.abc"_s);
    EXPECT_FALSE(second->IsParallel()); // a log medium is always single
    EXPECT_EQ(second->FileNumber(), 0);
    const auto data = Entry(history, 3)->HistoryMedia()->Item(1);
    EXPECT_EQ(data->Location(0), u"C:\\save\\data.012"_s);
    EXPECT_EQ(data->FileNumber(), 0);

    const auto media = Entry(history, 4)->HistoryMedia();
    ASSERT_EQ(media->Count(), 2);
    const auto parallel = media->Item(1);
    EXPECT_EQ(parallel->Name(), u"PAR"_s);
    ASSERT_EQ(parallel->ParallelCount(), 2);
    EXPECT_EQ(parallel->SubName(1), u"P02"_s);
    EXPECT_EQ(parallel->Location(1), u"/p2"_s);
    EXPECT_EQ(parallel->DeviceType(0), zemDTPipe);
    EXPECT_EQ(parallel->ToolType(0), u"BACK"_s);
    EXPECT_EQ(parallel->ExtIDState(0), zemExtIDStateAvailable);
    EXPECT_EQ(parallel->ExtID(0), u"12345"_s);
    // The line avail|x gives a state, in lower case and shortened, but no id, as x has no closing
    // bar.
    EXPECT_EQ(parallel->ExtIDState(1), zemExtIDStateAvailable);
    EXPECT_EQ(parallel->ExtID(1), QString());
    EXPECT_EQ(media->Item(2)->ExtID(0), u"S1"_s);
    EXPECT_EQ(media->Item(2)->ReplaceLocation(0), u"/r1"_s);
    EXPECT_EQ(media->Item(2)->ReplaceExtID(0), u"R1"_s);
    EXPECT_EQ(media->Item(2)->ReplaceExtIDState(0), zemExtIDStateUnavailable);
}

TEST_F(History71Test, BelowRelease72TheSixthMediumColumnIsTheLocation)
{
    // The sixth column holds the kind from 7.2 on and the location before that. Read by the newer
    // layout, this line would take /dev/tape0 for a kind and have no location.
    const auto history =
        Read({HistoryLine(Row{}), u"M:DATA1|VFTTAPEREW||100|16|/dev/tape0  |"}, zemHFView);
    const auto medium = Entry(history, 1)->HistoryMedia()->Item(1);
    EXPECT_EQ(medium->Location(0), u"/dev/tape0"_s);
    EXPECT_EQ(medium->DeviceType(0), zemDTTape);
    EXPECT_EQ(medium->Blocksize(0), 16);
    EXPECT_EQ(medium->ToolType(0), u"NONE"_s); // no tool type column: the name decides
    EXPECT_EQ(instance.Sent().front(), u"backup_history_open");
}

TEST_F(HistoryTest, EachHistoryKeepsTheLayoutOfItsOwnRead)
{
    Row row;
    row.page = u"100";
    const auto older = Read({HistoryLine(row)});
    const auto olderEntry = Entry(older, 1);
    // A second History on the same Backup, since another Read would replace the entries that
    // olderEntry came from.
    const auto planner = std::make_shared<History>();
    planner->SetParent(instance.database->Backup().get());
    instance.server.fake.QueueReply(u"OK\n");
    instance.server.fake.QueueReply(ListReply({HistoryLine(row, true)}));
    ASSERT_TRUE(planner->Refresh(zemHFRestore, true));
    EXPECT_EQ(Entry(planner, 1)->LogPage(), QVariant(100));
    // The planner's columns are two characters wider. Entries cut their fields by the layout of
    // their own history; with a shared one this older entry would now be cut at the wrong places.
    // The two blanks at the end of the planner's label show that Label is not trimmed.
    EXPECT_EQ(olderEntry->LogPage(), QVariant(100));
    EXPECT_EQ(olderEntry->Label(), u"DAT_000000001"_s);
    EXPECT_EQ(Entry(planner, 1)->Label(), u"DAT_000000001  "_s);
    planner->CleanUp();
}

TEST_F(HistoryTest, AShortFirstLineKeepsTheRestOfTheLayoutAndAMalformedReplyDoesNotFail)
{
    Row row;
    row.page = u"abc";
    // This read leaves a layout of all 15 columns. The next one starts with a line of three
    // fields, which resets the first three and keeps the others, so MediaName is still found.
    Read({HistoryLine(row)});
    const QString longLine = QString(3000, u'x');
    // The zero character is added as a string of its own, because a literal converted from a
    // pointer would end there. The label read from this line stops at that character, as LOG_0.
    const std::u16string withNul =
        u"7F0000000003    |LOG_0" + std::u16string(1, u'\0') + u"|SAVE|garbage";
    const auto history = Read({u"7F0000000001    |DAT_000000001|SAVE", HistoryLine(row),
                               u"short", u"", withNul, longLine.toStdU16String(), u"M:|", u"E:",
                               u"M:x|y"});
    // The six entries are the first six lines, the empty one included. The medium and id lines
    // after them fall to the sixth, the long line, which gets two media from M:| and M:x|y.
    ASSERT_EQ(history->HistoryItems()->Count(), 6);
    const auto full = Entry(history, 2);
    EXPECT_EQ(full->Action(), u"SAVE"_s); // the width of the first line
    EXPECT_EQ(full->MediaName(), u"DATA1"_s); // column 11 as laid out by the earlier read
    EXPECT_EQ(full->LogPage(), QVariant(QString()));
    EXPECT_EQ(Entry(history, 1)->ReturnCode(), 0);
    EXPECT_EQ(Entry(history, 3)->SysKey(), u"short"_s);
    EXPECT_EQ(Entry(history, 3)->Label(), QString());
    EXPECT_EQ(Entry(history, 5)->Label(), u"LOG_0"_s);
    EXPECT_EQ(Entry(history, 5)->BackupType(), zemBackupTypeLog);
    EXPECT_EQ(Entry(history, 6)->SizePages(), 0);
    EXPECT_EQ(Entry(history, 6)->HistoryMedia()->Count(), 2);
}

TEST(HistoryCommandsTest, TheCommandsFollowTheModeAndTheRelease)
{
    struct Case
    {
        const char16_t *release;
        qint32 mode;
        bool chunked;
        Commands sent;
    };
    const Case cases[] = {
        {u"7.4.03.35", zemHFViewExt, true,
         {u"backup_history_open -e", u"backup_history_list -m -e -I"}},
        {u"7.4.03.29", zemHFView, true, {u"backup_history_open", u"backup_history_list"}},
        {u"7.6.00.12", zemHFRestoreInit, false,
         {u"backup_history_date", u"backup_history_open", u"backup_history_list -a SAVE -l DAT",
          u"backup_history_close"}},
        {u"7.6.00.12", zemHFView, false,
         {u"backup_history_date", u"backup_history_open", u"backup_history_list -m -e",
          u"backup_history_close"}},
        {u"7.2.02.10", zemHFRestore, false,
         {u"backup_history_date", u"backup_history_open", u"backup_history_list -m",
          u"backup_history_close"}},
        {u"7.3.00.43", zemHFBackup, true,
         {u"backup_history_open", u"backup_history_list -a SAVE -I"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Narrow(c.release));
        FakeInstance server(c.release);
        const auto history = server.database->Backup()->History();
        server.Mark();
        if (c.chunked) {
            ASSERT_TRUE(history->OpenHistory(c.mode));
            // Queued after OpenHistory, which would otherwise take this reply as its own.
            server.server.fake.QueueReply(ListReply({HistoryLine(Row{})}));
            ASSERT_TRUE(history->ReadHistory());
        } else {
            // Only the date needs a scripted reply; the open, list and close after it get by on
            // the fake's default answer.
            server.server.fake.QueueReply(u"OK\n20240101000000\n");
            ASSERT_TRUE(history->Refresh(c.mode));
        }
        EXPECT_EQ(server.Sent(), c.sent);
    }
}

class History73Test : public HistoryTest
{
protected:
    History73Test() : HistoryTest(u"7.3.00.10") {}
};

TEST_F(History73Test, AChunkedReadWithoutInvertedListingReadsAllAndEndsNewestFirst)
{
    FakeInstance &server = instance;
    const auto history = server.database->Backup()->History();
    EXPECT_TRUE(history->EOF_());
    ASSERT_TRUE(history->OpenHistory(zemHFView));
    // This release lists oldest first, so one call has to fetch every reply before it can turn the
    // order round. Index follows the new order while LineNum keeps the server's: NEW is at
    // position 1 with line number 2.
    server.server.fake.QueueReply(ListReply({HistoryLine(Row{.key = u"OLD"})}, true));
    server.server.fake.QueueReply(ListReply({HistoryLine(Row{.key = u"NEW"})}));
    server.Mark();
    ASSERT_TRUE(history->ReadHistory());
    EXPECT_EQ(server.Sent(), (Commands{u"backup_history_list", u"backup_history_listnext"}));
    const auto items = history->HistoryItems();
    ASSERT_EQ(items->Count(), 2);
    EXPECT_EQ(items->Item(1)->SysKey().trimmed(), u"NEW"_s);
    EXPECT_EQ(items->Item(1)->Index(), 1);
    EXPECT_EQ(items->Item(1)->LineNum(), 2);
    EXPECT_TRUE(history->EOF_());
    // A planted error shows that a read past the end fails quietly: it sends nothing and leaves
    // the last error as it was.
    server.database->LastError()->SetLibraryError(u"kept"_s);
    server.Mark();
    EXPECT_FALSE(history->ReadHistory());
    EXPECT_TRUE(server.Sent().empty());
    EXPECT_EQ(server.database->LastError()->Text(), u"kept"_s);
}

TEST_F(HistoryTest, AChunkedReadWithInvertedListingReadsOneReplyPerCall)
{
    const auto history = instance.database->Backup()->History();
    ASSERT_TRUE(history->OpenHistory(zemHFView));
    instance.server.fake.QueueReply(ListReply({HistoryLine(Row{.key = u"NEW"})}, true));
    instance.server.fake.QueueReply(
        u"ERR\n-24994,ERR_PARAM:listing lost\n");
    ASSERT_TRUE(history->ReadHistory());
    // The reply announced more, so the listing stays open for the next call. When that call fails,
    // the listing ends, but the entry read before stays.
    EXPECT_FALSE(history->EOF_());
    EXPECT_EQ(history->HistoryItems()->Item(1)->Index(), 1);
    instance.Mark();
    EXPECT_FALSE(history->ReadHistory());
    EXPECT_EQ(instance.Sent(), Commands{u"backup_history_listnext"});
    EXPECT_EQ(instance.database->LastError()->Number(), -24994);
    EXPECT_TRUE(history->EOF_());
    EXPECT_EQ(history->HistoryItems()->Count(), 1);
}

// A list reply that announces more for ever, with a line or without any.
std::u16string EndlessReply(bool withLines)
{
    return withLines ? ListReply({HistoryLine(Row{})}, true) : u"OK\nCONTINUE\n"s;
}

size_t ListCommands(const Commands &sent)
{
    // The prefix also matches backup_history_listnext, so the count covers every reply asked for.
    return size_t(std::count_if(sent.begin(), sent.end(), [](const std::u16string &command) {
        return command.starts_with(u"backup_history_list");
    }));
}

TEST(EndlessHistoryTest, AReadOfAServerThatNeverEndsStopsWithALibraryError)
{
    // A whole read, a chunked one of a release that lists oldest first only, and one newest
    // first (a reply per call).
    struct Case
    {
        const char *name;
        std::u16string release;
        bool chunked;
    };
    const Case cases[] = {{"whole", u"7.6.00.12", false},
                          {"chunked", u"7.3.00.10", true},
                          {"newest first", u"7.6.00.12", true}};
    for (const Case &c : cases) {
        for (const bool withLines : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (withLines ? ", lines" : ", no lines"));
            FakeInstance instance(c.release);
            // Serves listnext as well as list, so the paging never ends by itself.
            instance.server.fake.SetReplyFor(u"backup_history_list", EndlessReply(withLines));
            const auto history = instance.database->Backup()->History();
            if (c.chunked) {
                ASSERT_TRUE(history->OpenHistory(zemHFView));
                const bool newestFirst = history->InvertedPossible();
                EXPECT_EQ(newestFirst, c.release == u"7.6.00.12");
                instance.Mark();
                // Newest first, every call reads one reply while the paging goes on.
                int reads = 0;
                while (history->ReadHistory()) {
                    ++reads;
                    if (!newestFirst || history->EOF_())
                        break;
                }
                // Newest first, 10000 calls succeed with one command each before the limit ends
                // the listing. Oldest first, a single call runs into the limit and fails, which
                // counts as 0 reads. A reply that announces more but brings no line fails the
                // first call in both orders.
                EXPECT_EQ(reads, newestFirst && withLines ? 10000 : 0);
                EXPECT_TRUE(history->EOF_());
            } else {
                instance.Mark();
                EXPECT_FALSE(history->Refresh(zemHFView, true));
                // The whole read closes the history on the server even when it fails.
                EXPECT_EQ(instance.Sent().back(), u"backup_history_close");
            }
            EXPECT_EQ(instance.database->LastError()->Number(), -24100);
            // The limit is 10000 list commands; a reply without lines is refused at once, after
            // one.
            EXPECT_EQ(ListCommands(instance.Sent()), withLines ? 10000u : 1u);
        }
    }
}

TEST_F(HistoryTest, RefreshReadsOnceWhileTheServersDateStaysAndNoHistoryIsEmpty)
{
    const auto history = instance.database->Backup()->History();
    const std::u16string date = u"OK\n20040312153010\n";
    // The first Refresh uses up four replies: date, open, list and close. The second gets the same
    // date and keeps its entries without opening the history.
    instance.server.fake.QueueReply(date);
    instance.server.fake.QueueReply(u"OK\n");
    instance.server.fake.QueueReply(ListReply({HistoryLine(Row{})}));
    instance.server.fake.QueueReply(u"OK\n");
    instance.server.fake.QueueReply(date);
    instance.Mark();
    ASSERT_TRUE(history->Refresh());
    ASSERT_TRUE(history->Refresh());
    EXPECT_EQ(instance.Sent(), (Commands{u"backup_history_date", u"backup_history_open",
                                          u"backup_history_list -m -e", u"backup_history_close",
                                          u"backup_history_date"}));
    EXPECT_EQ(history->HistoryItems()->Count(), 1);

    instance.server.fake.QueueReply(u"ERR\n-24982,ERR_NOHISTORY:no backup history\n");
    ASSERT_TRUE(history->Refresh(zemHFView, true)); // forced: caches nothing
    EXPECT_EQ(history->HistoryItems()->Count(), 0);
    // The date is the one seen before. That the history is opened all the same proves that the
    // forced read dropped the remembered date; otherwise the empty list would pass for current.
    // After the no-history error neither a list nor a close is sent.
    instance.server.fake.QueueReply(date);
    instance.server.fake.QueueReply(u"ERR\n-24982,ERR_NOHISTORY:no backup history\n");
    instance.Mark();
    ASSERT_TRUE(history->Refresh());
    EXPECT_EQ(instance.Sent(), (Commands{u"backup_history_date", u"backup_history_open"}));
}

TEST(HistoryColumnsTest, ColumnsBeyondSixteenBitPositionsAreCut)
{
    // The first field ends at 40000, past the 32767 that a signed 16-bit position can hold, and
    // the second starts at 40001. The closing bar does not begin a third field.
    const QString line = QString(40000, u'a') + u"|bc|";
    HistoryLineLayout layout;
    layout.Set(line);
    EXPECT_EQ(layout.Field(line, 1).size(), 40000);
    EXPECT_EQ(layout.Field(line, 2), u"bc");
    EXPECT_TRUE(layout.Field(line, 3).isEmpty());
    EXPECT_TRUE(HistoryLineLayout().Field(line, 1).isEmpty()); // no layout yet
}

TEST_F(HistoryTest, AKeyThatWouldBreakTheCommandIsNotSent)
{
    Row quoted;
    // The key goes into the list command as an argument, where a quotation mark would upset the
    // quoting. Refresh fails with a library error before anything is sent.
    quoted.key = u"7F\"00001";
    const auto history = Read({HistoryLine(quoted)});
    instance.Mark();
    EXPECT_FALSE(Entry(history, 1)->Refresh());
    EXPECT_TRUE(instance.Sent().empty());
    EXPECT_EQ(instance.database->LastError()->Number(), -24100);
}

TEST_F(HistoryTest, TheDateReplyGivesDateAndTime)
{
    instance.server.fake.QueueReply(u"OK\n20040312153010\n");
    QDateTime date;
    // The digits are year, month, day, hour, minute and second without separators: 20040312153010
    // is 2004-03-12 15:30:10.
    ASSERT_TRUE(ZEMSRVHistory::GetHistoryDate(*instance.database, date));
    EXPECT_EQ(date, At(2004, 3, 12, 15, 30, 10));
}

TEST_F(HistoryTest, TheRestoreModeDropsRestoresOfLogsWithTheirLines)
{
    Row restoreLog{.key = u"2", .label = u"LOG_000000004", .action = u"RESTORE"};
    Row restoreData{.key = u"3", .label = u"DAT_000000001", .action = u"RESTORE"};
    // The medium and id lines after the dropped restore must go with it. If just its history line
    // were skipped, they would land on the first entry, whose media are therefore checked to be
    // empty. The restore of a data save stays.
    const auto history = Read({HistoryLine(Row{}), HistoryLine(restoreLog),
                               MediumLine(u"LOG1", u"S", u"/log"), u"E:AVAILABLE|L|",
                               HistoryLine(restoreData)},
                              zemHFRestore);
    ASSERT_EQ(history->HistoryItems()->Count(), 2);
    EXPECT_EQ(Entry(history, 1)->HistoryMedia()->Count(), 0);
    EXPECT_EQ(Entry(history, 2)->ActionType(), zemBARestore);
}

TEST_F(HistoryTest, AnEntryIsReadAgainWithItsMedia)
{
    const auto history = Read({HistoryLine(Row{}), MediumLine(u"OLD", u"S", u"/old")});
    const auto entry = Entry(history, 1);
    Row changed;
    changed.returnCode = u"-903";
    // One reply is enough, because an entry is read again by a list command without open and
    // close. The key is sent with its padding, hence five blanks before -l: four of the column and
    // one separator.
    instance.server.fake.QueueReply(
        ListReply({HistoryLine(changed), MediumLine(u"NEW", u"S", u"/new"), u"E:UNKNOWN|id7|"}));
    instance.Mark();
    ASSERT_TRUE(entry->Refresh(true, true));
    EXPECT_EQ(instance.Sent(),
              Commands{u"backup_history_list -m -e -k 7F0000000001     -l DAT_000000001"});
    EXPECT_EQ(entry->ReturnCode(), -903);
    // One medium, not two: the new list replaces OLD and does not add to it.
    ASSERT_EQ(entry->HistoryMedia()->Count(), 1);
    EXPECT_EQ(entry->HistoryMedia()->Item(1)->Name(), u"NEW"_s);
    EXPECT_EQ(entry->HistoryMedia()->Item(1)->ExtIDState(0), zemExtIDStateUnknown);
}

TEST_F(HistoryTest, LastSaveDataStopsAtALostHistoryOnlyWhenAsked)
{
    Row log{.key = u"3", .label = u"LOG_000000002"};
    Row lost{.key = u"2", .label = u"", .action = u"HISTLOST"};
    Row newer{.key = u"4", .stamp1 = u"2024-02-01 00:00:00"};
    const auto history = Read({HistoryLine(Row{}), HistoryLine(lost), HistoryLine(log)});
    // The search runs from the newest entry: it passes the log save and meets HISTLOST. Asked to
    // stop there it finds nothing; otherwise it goes on to the data save at position 1.
    EXPECT_EQ(history->LastSaveData(true), nullptr);
    EXPECT_EQ(history->LastSaveData(false), Entry(history, 1));
    const auto dated = Read({HistoryLine(Row{}), HistoryLine(newer)});
    // The date is an upper limit that includes its own moment. The newer save, of 2024-02-01
    // 00:00:00, is too late for 31 January but is found when the limit equals its stamp.
    EXPECT_EQ(dated->LastSaveData(false, true, At(2024, 1, 31, 0, 0, 0)), Entry(dated, 1));
    EXPECT_EQ(dated->LastSaveData(false, true, At(2024, 2, 1, 0, 0, 0)), Entry(dated, 2));
    // The key must have the full 16 characters of its column; the bare 4 finds nothing.
    EXPECT_EQ(dated->ItemBySysKeyAndLabel(u"4               "_s, u"DAT_000000001"_s),
              Entry(dated, 2));
    EXPECT_EQ(dated->ItemBySysKeyAndLabel(u"4"_s, u"DAT_000000001"_s), nullptr);
}

TEST_F(HistoryTest, TheBackupManagerFindsTheLastSavesNewestFirst)
{
    const auto manager = instance.database->Backup()->BackupManager();
    EXPECT_EQ(manager->LastSaveData(), nullptr);
    EXPECT_EQ(manager->LastIncremental(), nullptr);
    const auto read = [&](const std::vector<Row> &oldestFirst) {
        std::vector<std::u16string> lines;
        for (const Row &row : oldestFirst)
            lines.push_back(HistoryLine(row));
        instance.server.fake.QueueReply(u"OK\n");
        instance.server.fake.QueueReply(ListReply(lines));
        EXPECT_TRUE(manager->BackupHistory()->Refresh(zemHFBackup, true));
    };
    const Row incremental{.key = u"2", .label = u"PAG_000000002"};
    read({Row{.key = u"1", .label = u"PAG_000000001"}, Row{}, incremental,
          Row{.key = u"3", .label = u"LOG_000000003"}});
    EXPECT_EQ(manager->LastIncremental()->LineNum(), 3);
    EXPECT_EQ(manager->LastLog()->LineNum(), 4);
    EXPECT_EQ(manager->LastSaveData()->LineNum(), 2);
    read({Row{.key = u"1", .label = u"PAG_000000001"}, Row{},
          Row{.key = u"3", .label = u"LOG_000000003"}});
    // The one incremental is older than the data save, so it belongs to an earlier backup and does
    // not count.
    EXPECT_EQ(manager->LastIncremental(), nullptr);
    read({Row{}, incremental, Row{.key = u"5", .label = u"PAG_000000003", .returnCode = u"-903"}});
    EXPECT_EQ(manager->LastIncremental()->LineNum(), 2);
    read({Row{}, incremental, Row{.key = u"3", .label = u"LOG_000000003"},
          Row{.key = u"6", .label = u"", .action = u"HISTLOST"}});
    // A lost history newer than all saves hides them, since none of them can be relied on beyond
    // the gap.
    EXPECT_EQ(manager->LastSaveData(), nullptr);
    EXPECT_EQ(manager->LastIncremental(), nullptr);
    EXPECT_EQ(manager->LastLog(), nullptr);
}

// A long history cleared is empty at once; its entries are freed from the event loop a slice
// at a time, so that the window does not stop while they go, and all of them in the end.
TEST(HistoryItemsTest, ALongHistoryClearedIsEmptyAtOnceAndFreedASliceAtATime)
{
    HistoryItems items;
    // Weak pointers show which entries still exist without keeping them alive.
    std::vector<std::weak_ptr<HistoryItem>> entries;
    for (qint32 line = 1; line <= 20000; ++line) {
        auto item = std::make_shared<HistoryItem>();
        // The line number makes the keys differ; these entries have no text of their own.
        item->SetLineNum(line);
        items.AddItem(item);
        entries.push_back(item);
    }
    const QString key = entries.back().lock()->Key();
    const auto alive = [&] {
        return std::count_if(entries.begin(), entries.end(),
                             [](const std::weak_ptr<HistoryItem> &entry) { return !entry.expired(); });
    };

    items.Clear();
    EXPECT_EQ(items.Count(), 0);
    EXPECT_THROW(items.Item(key), platform::com::AutomationError);
    // Clear has emptied the list, but no entry is freed before the event loop runs.
    EXPECT_EQ(alive(), 20000);
    int turns = 0;
    // The limit of 1000 turns makes the test fail instead of hanging if the entries are never
    // freed.
    while (alive() > 0 && turns < 1000) {
        QCoreApplication::processEvents();
        ++turns;
    }
    EXPECT_EQ(alive(), 0);
    // With four turns a slice would average 5000 entries, too long a stop for the window.
    EXPECT_GE(turns, 5) << "freed in too few turns of the event loop";

    // The keys are free again at once.
    auto again = std::make_shared<HistoryItem>();
    // The same line number and no text give the same key as the last old entry, so the lookup must
    // find the new object.
    again->SetLineNum(20000);
    items.AddItem(again);
    EXPECT_EQ(items.Item(key), again);
}

} // namespace
} // namespace zemobjects
