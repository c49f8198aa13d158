/*
 * Checks the static conversions of Backup between server words and numeric constants, one test for
 * each direction. They need no server or session, since each call depends on its arguments alone.
 */
#include "objects/backup/Backup.h"

#include <gtest/gtest.h>

namespace zemobjects {
namespace {

using namespace Qt::StringLiterals;

TEST(BackupTest, WordsReadTrimmedInAnyCaseAndUnknownWordsGiveZero)
{
    struct Case
    {
        QString text;
        int value;
    };
    // The padded lower-case word still gives 1. The last two rows give 0: VFTTAPEREW is no device
    // word while the second argument is left out, and neither is empty text.
    const Case devices[] = {{u" tape "_s, 1}, {u"NOREWIND"_s, 4}, {u"VFTTAPEREW"_s, 0}, {u""_s, 0}};
    for (const Case &entry : devices) {
        SCOPED_TRACE(entry.text.toStdString());
        EXPECT_EQ(Backup::DeviceTypeConstant(entry.text), entry.value);
    }
    // With true as second argument another set of words applies, so TAPE, which gave 1 above, now
    // falls back to zemDTFile.
    EXPECT_EQ(Backup::DeviceTypeConstant(u"vfttaperew"_s, true), zemDTTape);
    EXPECT_EQ(Backup::DeviceTypeConstant(u"TAPE"_s, true), zemDTFile);
    EXPECT_EQ(Backup::DeviceTypeConstant(u"VFTTAPENOREW"_s, true), zemDTNoRewind);
    EXPECT_EQ(Backup::BackupTypeConstant(u"auto"_s), zemBackupTypeLog);
    EXPECT_EQ(Backup::BackupTypeConstant(u"pages"_s), zemBackupTypeIncremental);
    EXPECT_EQ(Backup::BackupTypeConstant(u"UNKNOWN"_s), zemBackupTypeUnknown);
    // A single letter does not stand for YES, so it falls back to the value for no.
    EXPECT_EQ(Backup::OverwriteConstant(u"Y"_s), zemOverwriteNo);
    EXPECT_EQ(Backup::AutoLoaderConstant(u"yes"_s), zemAutoLoaderYes);
    EXPECT_EQ(Backup::BackupForConstant(u"migration"_s), zemSaveForMigration);
    EXPECT_EQ(Backup::BackupActionKindConstant(u" "_s), zemBAKUnknown);
    EXPECT_EQ(Backup::BackupActionKindConstant(u"r"_s), zemBAKReplace);
    EXPECT_TRUE(Backup::AutoLogValue(u" auto "_s));
    EXPECT_FALSE(Backup::AutoLogValue(u"LOG"_s));
}

TEST(BackupTest, ValuesGiveTheServerWordsAndOutsideTheTableNothing)
{
    EXPECT_EQ(Backup::DeviceTypeText(zemDTNoRewind), u"NOREWIND"_s);
    EXPECT_EQ(Backup::BackupTypeText(zemBackupTypeIncremental), u"PAGES"_s);
    EXPECT_EQ(Backup::BackupTypeText(5), QString());
    EXPECT_EQ(Backup::BackupTypeText(-1), QString());
    EXPECT_EQ(Backup::OverwriteText(1), u"YES"_s);
    EXPECT_EQ(Backup::AutoLoaderText(2), QString());
    EXPECT_EQ(Backup::BackupForText(0), u"RECOVERY"_s);
    // Value 0 has a blank as its text, unlike the empty string for values outside a table.
    EXPECT_EQ(Backup::BackupActionKindString(0), u" "_s);
    EXPECT_EQ(Backup::BackupActionKindString(2), u"M"_s);
    EXPECT_EQ(Backup::AutoLogText(true), u"AUTO"_s);
    EXPECT_EQ(Backup::AutoLogText(false), QString());
}

} // namespace
} // namespace zemobjects
