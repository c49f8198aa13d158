// The texts the pages share: the string table with its arguments, the settings summary and the
// transferred size.

#include "wizards/backup/modMain.h"

#include "objects/backup/Backup.h"
#include "objects/backup/Media.h"
#include "objects/backup/Medium.h"
#include "objects/session/Database.h"
#include "platform/controls/RichTextBox.h"
#include "platform/testing/TestEnvironment.h"
#include "wizards/backup/WizardData.h"
#include "wizards/backup/modResource.h"
#include "wizards/common/clsRichText.h"
#include "wizards/common/modDefaultConfig.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace zembackup {
namespace {

// Covers how arguments fill the %s placeholders of the string table, including empty arguments,
// texts without a placeholder and an unknown number.
TEST(modResourceTest, ArgumentsGoIntoThePlaceholdersInTurn)
{
    const QString text = modResource::LoadResString(2502);
    // An assertion, since the cases below reuse this text as an expected value.
    ASSERT_EQ(text, u"You have completed the steps required to perform a %s backup."_s);
    struct Case
    {
        int id;
        QString first;
        QString second;
        QString expected;
    };
    // An empty first argument leaves the placeholder in place, and the second one does not move up
    // into it. Text 2702 has no placeholder and ignores both arguments, and the unknown number
    // 9999 gives an empty text.
    const Case cases[] = {
        {2502, u"Log"_s, u"Log"_s, u"You have completed the steps required to perform a Log backup."_s},
        {2502, QString(), u"Log"_s, text},
        {2802, u"Complete Data"_s, QString(),
         u"Tape is full. Replace tape or specify another location to continue Complete Data "
         u"backup."_s},
        // The second argument looks only in the table's text, never in the first argument.
        {2601, u"50%s"_s, u"X"_s, u"50%s backup in progress."_s},
        {2702, u"Log"_s, u"Log"_s, u"Automatic log backup is activated."_s},
        {9999, u"Log"_s, QString(), QString()},
    };
    for (const Case &entry : cases) {
        // Names the string number in a failure message, as the cases share one check.
        SCOPED_TRACE(entry.id);
        EXPECT_EQ(modResource::LoadResStringArgs(entry.id, entry.first, entry.second),
                  entry.expected);
    }
    EXPECT_EQ(modResource::LoadResStringArg(3001, u"Incremental Data"_s),
              u"Incremental Data backup was canceled."_s);
    EXPECT_EQ(modResource::SubstituteArg(u"no placeholder"_s, u"x"_s), u"no placeholder"_s);
}

TEST(modMainTest, ThePurposeTextsAndNothingForAnyOtherPurpose)
{
    EXPECT_EQ(modMain::BackupForText(0), u"Recovery (without checkpoint)"_s);
    EXPECT_EQ(modMain::BackupForText(1), u"Migration (with checkpoint)"_s);
    // Both sides of the valid range 0 to 1 give an empty text.
    EXPECT_TRUE(modMain::BackupForText(2).isEmpty());
    EXPECT_TRUE(modMain::BackupForText(-1).isEmpty());
}

// Builds a medium of three parts in which only the first and third have a size and only the third
// is overwritten, so each combination shows up in the summary on its own line.
TEST(modMainTest, TheSummaryListsEachPartOfAParallelMediumWithSizeAndOverwrite)
{
    WizardData data;
    const auto database = data.Database();
    database->SetServername(u"dbhost"_s);
    database->SetDatabaseName(u"prod"_s);
    database->SetRunDirectory(u"C:\\zem\\wrk\\PROD"_s);
    data.BackupTypeText = u"Complete Data"_s;
    // Set before the sizes are given in pages, because the expected KB figures depend on it.
    database->SetPageSize(8192);
    const auto medium = database->Backup()->Media()->Add(u"PAR"_s);
    ASSERT_TRUE(medium);
    for (int index = 0; index < 3; ++index) {
        medium->SetSubName(QString::number(index + 1), index);
        medium->SetLocation(u"D:\\bak\\p%1"_s.arg(index + 1), index);
    }
    // 1000 pages of 8192 bytes are 8000 KB. The second part gets neither size nor overwrite, so
    // its line must end right after the path.
    medium->SetSizePages(1000, 0);
    medium->SetOverwrite(zemobjects::zemOverwriteYes, 2);
    medium->SetSizePages(2000, 2);
    data.Medium = medium;

    platform::controls::RichTextBox box;
    zemwizcommon::clsRichText builder;
    builder.SetControl(&box);
    modMain::AddBackupSummary(builder, data);
    const QString rtf = builder.Rtf();
    // The overwrite mark's \cf1 points at this entry, so the colour table must hold red as its
    // first colour.
    EXPECT_TRUE(rtf.contains(u"{\\colortbl;\\red255\\green0\\blue0;}"_s)) << rtf.toStdString();
    // Each backslash of the path appears doubled in the RTF, as otherwise it would start a control
    // word.
    EXPECT_TRUE(rtf.contains(u"\\b Rundirectory:\\b0\\tab C:\\\\zem\\\\wrk\\\\PROD\\par "_s));
    // BackupForPage has not been set yet, so the purpose line must be missing.
    EXPECT_FALSE(rtf.contains(u"Backup For:"_s));
    EXPECT_TRUE(rtf.contains(u"\\b Backup Device:\\b0\\tab PAR\\par "_s));
    EXPECT_TRUE(rtf.contains(u"\\b Device Type:\\b0\\tab FILE\\par "_s));
    const qint64 kb1 = medium->SizeKB(0);
    const qint64 kb3 = medium->SizeKB(2);
    EXPECT_EQ(kb1, 8000);
    EXPECT_TRUE(rtf.contains(u"\\b Device/File #1:\\b0\\tab D:\\\\bak\\\\p1 (%1KB)\\par "_s.arg(kb1)));
    EXPECT_TRUE(rtf.contains(u"\\b Device/File #2:\\b0\\tab D:\\\\bak\\\\p2\\par "_s));
    EXPECT_TRUE(rtf.contains(
        u"\\b Device/File #3:\\b0\\tab D:\\\\bak\\\\p3 (%1KB)\\cf1  OVERWRITE\\cf0\\par "_s.arg(kb3)));
    // Proves that the mark is not repeated for the parts that are not overwritten.
    EXPECT_EQ(rtf.count(u"OVERWRITE"_s), 1);

    // Second round with the purpose page in use. The builder is cleared and given its box again,
    // so the text of the first round cannot satisfy the check.
    data.BackupForPage = true;
    data.BackupForText = modMain::BackupForText(1);
    builder.Clear();
    builder.SetControl(&box);
    modMain::AddBackupSummary(builder, data);
    EXPECT_TRUE(builder.Rtf().contains(u"\\b Backup For:\\b0\\tab Migration (with checkpoint)"_s));
}

TEST(modMainTest, TheTransferredSizeInThePreferredUnitAndInPages)
{
    // Lives until the end of the test, so the grouping commas expected below do not depend on the
    // computer's locale.
    const platform::testing::FigureLocale figures; // figures spelled as the C locale formats them
    // Puts the preferred unit back to its default, whatever was set before.
    zemwizcommon::modDefaultConfig::ResetDefaultConfig(); // KB
    EXPECT_EQ(modMain::TransferredText(8192, 1000), u"8,000 KB | 1,000 Pages transferred."_s);
    // Zero pages still give both figures instead of an empty text.
    EXPECT_EQ(modMain::TransferredText(8192, 0), u"0 KB | 0 Pages transferred."_s);
}

} // namespace
} // namespace zembackup
