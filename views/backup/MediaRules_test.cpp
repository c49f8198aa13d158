/*
 * Pins down the window-free rules of the backup views: which media a mode lists, how typed names,
 * sizes and locations are treated, and how the history columns and filters behave. The tests call
 * the rules directly with literal values and need neither a server nor a window. Most work on
 * small tables or on values at a limit, so a changed boundary shows up at once. One test changes
 * the default locale of the process and has to put it back.
 */
#include "views/backup/HistoryRules.h"
#include "views/backup/MediaRules.h"
#include "views/backup/MediumPageRules.h"

#include "objects/session/Version.h"
#include "platform/com/AutomationError.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace zemviews {
namespace {

using namespace Qt::StringLiterals;

// The table shows the numbers behind the constants: type 0 is complete data, 1 incremental, 2 log
// and 3 unknown, which is why the last column is true throughout.
TEST(MediaRulesTest, ModeListsItsBackupTypeAndTheUnknownOne)
{
    // Rows: mode 0 to 3; columns: backup type 0 to 3.
    const bool listed[4][4] = {{true, true, true, true},
                               {true, false, false, true},
                               {false, true, false, true},
                               {false, false, true, true}};
    for (int mode = 0; mode < 4; ++mode) {
        for (int type = 0; type < 4; ++type) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " type " << type);
            EXPECT_EQ(MediaRules::MediumMatchesMode(mode, type), listed[mode][type]);
        }
    }
    // A mode beyond the known ones does not fall back to listing everything.
    EXPECT_FALSE(MediaRules::MediumMatchesMode(4, 0));
}

TEST(MediaRulesTest, RenameTextIsCutToTheReleaseAndLosesItsSlashes)
{
    // zemVersion72 is the first release with the limit of 64, so one less than it is the highest
    // number that still cuts at 8. The row with 70 letters proves the upper limit.
    const struct
    {
        QString typed;
        qint32 version;
        QString expected;
    } cases[] = {
        {u"  A/B\\C  "_s, zemobjects::zemVersion76, u"A_B_C"_s},
        {u"ABCDEFGHIJ"_s, zemobjects::zemVersion72 - 1, u"ABCDEFGH"_s},
        {u"ABCDEFG IJ"_s, zemobjects::zemVersion72 - 1, u"ABCDEFG"_s}, // cut, then trimmed
        {QString(70, u'M'), zemobjects::zemVersion72, QString(64, u'M')},
        {u"ABCDEFGHIJ"_s, zemobjects::zemVersion72, u"ABCDEFGHIJ"_s},
    };
    for (const auto &entry : cases) {
        SCOPED_TRACE(entry.typed.toStdString());
        EXPECT_EQ(MediaRules::PrepareRenameText(entry.typed, entry.version), entry.expected);
    }
}

TEST(MediaRulesTest, ToolPrefixesAreReadInAnyLetterCase)
{
    EXPECT_TRUE(MediaRules::HasExternalToolPrefix(u"backup1"_s));
    EXPECT_TRUE(MediaRules::HasExternalToolPrefix(u"Adsm"_s));
    EXPECT_TRUE(MediaRules::HasExternalToolPrefix(u"nsrLOG"_s));
    EXPECT_FALSE(MediaRules::HasExternalToolPrefix(u"LOGS"_s));
    // The prefix must start at the first character; a leading blank defeats it.
    EXPECT_FALSE(MediaRules::HasExternalToolPrefix(u" BACK"_s));
    EXPECT_TRUE(MediaRules::ToolHintForName(u"bAcK_1"_s).contains(u"Stovak"));
    EXPECT_TRUE(MediaRules::ToolHintForName(u"adsm"_s).contains(u"Tivoli"));
    EXPECT_TRUE(MediaRules::ToolHintForName(u"NSR"_s).contains(u"NetWorker"));
    // Three letters of "BACK" are not enough for a hint.
    EXPECT_TRUE(MediaRules::ToolHintForName(u"BAC"_s).isEmpty());
}

TEST(MediumPageRulesTest, OkNeedsANameAndALocationOrOneCompleteRow)
{
    // Three rows with neither name nor location, as a parallel medium has before anything is
    // typed.
    const QStringList none(3);
    EXPECT_FALSE(MediumPageRules::IsInputComplete(u"   "_s, false, u"/b"_s, {}, {}));
    EXPECT_FALSE(MediumPageRules::IsInputComplete(u"M"_s, false, u"  "_s, {}, {}));
    EXPECT_TRUE(MediumPageRules::IsInputComplete(u" M "_s, false, u"/b"_s, {}, {}));
    // For a parallel medium the single location does not count, so a filled one cannot make up for
    // empty rows.
    EXPECT_FALSE(MediumPageRules::IsInputComplete(u"M"_s, true, u"/ignored"_s, none, none));
    // Name and location must stand in the same row: here the first row has only a name and the
    // second only a location. In the next case the second row has both, and that one row is
    // enough.
    EXPECT_FALSE(MediumPageRules::IsInputComplete(u"M"_s, true, {}, {u"P01"_s, {}, {}},
                                                  {{}, u"/b"_s, {}}));
    EXPECT_TRUE(MediumPageRules::IsInputComplete(u"M"_s, true, {}, {{}, u"P02"_s, {}},
                                                 {{}, u"/b"_s, {}}));
    // A complete row does not replace the name of the medium itself.
    EXPECT_FALSE(MediumPageRules::IsInputComplete({}, true, {}, {u"P01"_s}, {u"/b"_s}));
}

TEST(MediumPageRulesTest, EqualLocationsIgnoreCaseAndBlanks)
{
    // The pair holds indexes from 0. " /A " equals "/a" once blanks and case are ignored, and the
    // empty entry between them is passed over.
    EXPECT_EQ(MediumPageRules::FirstEqualLocations({u"/a"_s, {}, u" /A "_s}),
              (std::pair<int, int>{0, 2}));
    // Two empty locations are not taken as equal.
    EXPECT_EQ(MediumPageRules::FirstEqualLocations({{}, {}, u"/a"_s, u"/b"_s}), std::nullopt);
    // Two pairs match here, 0 with 3 and 1 with 2. The one with the lowest first index wins,
    // although the other is complete earlier in the list.
    EXPECT_EQ(MediumPageRules::FirstEqualLocations({u"/a"_s, u"/b"_s, u"/B"_s, u"/a"_s}),
              (std::pair<int, int>{0, 3}));
}

TEST(MediumPageRulesTest, SizesConvertWithThePageSizeAndRoundHalvesToEven)
{
    // A default-constructed QLocale is the current default, kept here to be restored at the end.
    // The expected texts need English number formats, such as the comma in "1,024".
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Unit 0 is kilobytes: 100 * 1024 / 8192 = 12.5, and the half goes to the even 12. With pages
    // of 16384 bytes, 104 gives 6.5 and so 6, while 104 with 8192 is exactly 13.
    EXPECT_EQ(MediumPageRules::SizeTextToPages(u"100"_s, 0, 8192), 12);
    EXPECT_EQ(MediumPageRules::SizeTextToPages(u"104"_s, 0, 8192), 13);
    EXPECT_EQ(MediumPageRules::SizeTextToPages(u"104"_s, 0, 16384), 6);
    // Unit 1 is megabytes: 2 * 1048576 / 8192 = 256. Unit 3 is pages, taken over unchanged.
    EXPECT_EQ(MediumPageRules::SizeTextToPages(u"2"_s, 1, 8192), 256);
    EXPECT_EQ(MediumPageRules::SizeTextToPages(u"77"_s, 3, 8192), 77);
    EXPECT_EQ(MediumPageRules::SizeTextToPages(u""_s, 0, 8192), 0);
    EXPECT_EQ(MediumPageRules::SizeTextToPages(u"abc"_s, 0, 8192), 0);
    EXPECT_EQ(MediumPageRules::PagesToSizeText(2560, 0, 8192), u"20480"_s);
    // 100 * 8192 / 1048576 = 0.78125, given without rounding.
    EXPECT_EQ(MediumPageRules::PagesToSizeText(100, 1, 8192), u"0.78125"_s);
    EXPECT_EQ(MediumPageRules::PagesToSizeText(200000, 0, 8192), u"1600000"_s);
    EXPECT_EQ(MediumPageRules::PagesToSizeText(0, 0, 8192), QString());
    // The same size in all four units: 1024 kilobytes are 1 megabyte, about 0.001 gigabytes (shown
    // as 0.00) and 128 pages of 8192 bytes.
    EXPECT_EQ(MediumPageRules::SizeDisplay(u"1024"_s, 0, 8192),
              (QStringList{u"1,024"_s, u"1.00"_s, u"0.00"_s, u"128"_s}));
    QLocale::setDefault(previous);
}

TEST(MediumPageRulesTest, BlockSizesAndUnsendableTexts)
{
    // The number at the start of the text counts; zero and an empty text both give 8.
    EXPECT_EQ(MediumPageRules::DefaultBlockSize(u"16 pages"_s), 16);
    EXPECT_EQ(MediumPageRules::DefaultBlockSize(u"0"_s), 8);
    EXPECT_EQ(MediumPageRules::DefaultBlockSize({}), 8);
    // With the flag false the text does not matter, and a blank text gives 0 even with the flag
    // true.
    EXPECT_EQ(MediumPageRules::BlockSizeFromPage(false, u"32"_s), 0);
    EXPECT_EQ(MediumPageRules::BlockSizeFromPage(true, u" "_s), 0);
    EXPECT_EQ(MediumPageRules::BlockSizeFromPage(true, u" 32 "_s), 32);
    EXPECT_TRUE(MediumPageRules::UnsendableReason(u"location"_s, u"/a b"_s).isEmpty());
    // A double quote or a line break makes a text unsendable, and the reason names the field; an
    // empty reason means the text can be sent.
    EXPECT_TRUE(MediumPageRules::UnsendableReason(u"location"_s, u"/a\"b"_s).contains(u"location"));
    EXPECT_FALSE(MediumPageRules::UnsendableReason(u"OS command"_s, u"mt\nrm"_s).isEmpty());
}

TEST(HistoryRulesTest, DefaultColumnsAndTheirLimits)
{
    HistoryColumnSet columns;
    // Eleven of the 16 positions are shown by default, in display order; the hidden End would
    // stand between "Beginning" and "Result".
    EXPECT_EQ(columns.ShownCaptions(),
              (QStringList{u"Label"_s, u"Action"_s, u"Beginning"_s, u"Result"_s, u"Media Name"_s,
                           u"Log Required"_s, u"Size (Pages)"_s, u"Volumes"_s,
                           u"Next Log Page"_s, u"From Page"_s, u"To Page"_s}));
    // 17 and 0 lie just outside the range at either end.
    EXPECT_THROW(columns.SetOrder(17, 1), platform::com::AutomationError);
    EXPECT_THROW((void)columns.Visible(0), platform::com::AutomationError);
    columns.Clear();
    EXPECT_TRUE(columns.ShownColumns().isEmpty());
    columns.SetOrder(1, 13);
    columns.SetVisible(1, true);
    EXPECT_EQ(columns.ShownCaptions(), QStringList{u"Media Name"_s});
}

TEST(HistoryRulesTest, ChooserKeepsTheFirstPositionShown)
{
    HistoryColumnSet columns;
    QList<bool> checks;
    for (int position = 1; position <= 16; ++position)
        checks.append(columns.Visible(position));
    // Marks equal to the current visibility count as no change.
    EXPECT_FALSE(columns.ApplyChecks(checks));
    checks[0] = false;
    // The mark differs, so the call reports a change, yet position 1 stays shown.
    EXPECT_TRUE(columns.ApplyChecks(checks));
    EXPECT_TRUE(columns.Visible(1));
    // Index 15 is position 16, the hidden SysKey. The mark at index 0 is still false and alone
    // makes the call return true, so it is the caption check that proves the new column.
    checks[15] = true;
    EXPECT_TRUE(columns.ApplyChecks(checks));
    EXPECT_EQ(columns.ShownCaptions().last(), u"SysKey"_s);
}

TEST(HistoryRulesTest, FiltersAndTheHistoryLostStart)
{
    const QDateTime day = QDateTime(QDate(2024, 1, 30), QTime(12, 0));
    HistoryFilter all;
    EXPECT_TRUE(all.Passes(2, 2, -903, day));
    // Saves only, complete data only, successful only, and nothing after day. Each rejected call
    // below breaks just one of these four conditions.
    HistoryFilter saves{1, 1, 1, true, day};
    EXPECT_TRUE(saves.Passes(1, 0, 0, day));
    EXPECT_FALSE(saves.Passes(2, 0, 0, day));
    EXPECT_FALSE(saves.Passes(1, 1, 0, day));
    EXPECT_FALSE(saves.Passes(1, 0, -903, day));
    EXPECT_FALSE(saves.Passes(1, 0, 0, day.addSecs(1)));
    // An invalid stamp passes even with a date limit set.
    EXPECT_TRUE(saves.Passes(1, 0, 0, QDateTime()));
    // The unknown filter value 3 rejects the entry although all other filters are open.
    EXPECT_FALSE((HistoryFilter{3, 0, 0, false, {}}).Passes(1, 0, 0, day));
    EXPECT_TRUE((HistoryFilter{2, 0, 0, false, {}}).Passes(2, 2, 0, day));

    EXPECT_EQ(FirstListedPosition({1, 3, 1, 1}, false), 1);
    // Action type 3 is the history-lost mark. The last one counts, at position 4, so listing
    // starts at 5; a mark at the very end gives 4 for three entries, one past the last. Without a
    // mark the list starts at 1.
    EXPECT_EQ(FirstListedPosition({1, 3, 1, 3, 2}, true), 5);
    EXPECT_EQ(FirstListedPosition({1, 2, 3}, true), 4);
    EXPECT_EQ(FirstListedPosition({1, 2}, true), 1);
}

} // namespace
} // namespace zemviews
