// The program's option table with "recoverymode", the mode and confirmation flag of each of
// its values, the texts by recovery type, the check mode's own strings and the transferred
// line.

#include "wizards/recovery/modMain.h"

#include "common/clsCmdLine.h"
#include "common/clsCmdLineOpt.h"

#include <gtest/gtest.h>

namespace zemrecovery::modMain {
namespace {

// Pins the option's place in the table as well as its value: nine options in all, with
// recoverymode at index 5.
TEST(RecoveryModMainTest, TheOptionTableHasTheStandardOptionsWithRecoveryMode)
{
    // INITNOMSG is not among the values the option's hint lists, yet it must come through the
    // parser unchanged, since ApplyRecoveryMode accepts it.
    Entry().InitCommandLine(QStringLiteral("-d DB1 -recoverymode INITNOMSG -w"));
    const zemcommon::clsCmdLine &cmdLine = Entry().CmdLine();
    ASSERT_EQ(cmdLine.Count(), 9);
    ASSERT_TRUE(cmdLine.Item(5));
    EXPECT_EQ(cmdLine.Item(5)->Name(), u"recoverymode");
    const auto mode = cmdLine.Item(QStringLiteral("recoverymode"));
    ASSERT_TRUE(mode);
    EXPECT_TRUE(mode->InCmdLine());
    EXPECT_EQ(mode->Value(), u"INITNOMSG");
    EXPECT_EQ(Entry().WizardNumber(), 2);
}

// Covers the rules of ApplyRecoveryMode: lower case counts as upper case, an unknown value means
// normal mode, and the value is ignored when given is false.
TEST(RecoveryModMainTest, EachValueOfRecoveryModeSetsTheModeAndWhetherToConfirm)
{
    const struct
    {
        bool given;
        const char *value;
        RecoveryModeConstants mode;
        bool noInitializeMsg;
    } cases[] = {
        {false, "", remNormal, true},        {true, "INIT", remInitialize, false},
        {true, "init", remInitialize, false}, {true, "INITNOMSG", remInitialize, true},
        {true, "CHECK", remCheckBackup, true}, {true, "check", remCheckBackup, true},
        {true, "OTHER", remNormal, true},    {false, "INIT", remNormal, true},
    };
    for (const auto &entry : cases) {
        SCOPED_TRACE(entry.value);
        WizardData data;
        // Starts with the opposite of the expected flag, so a case where the function failed to
        // write it would not pass.
        data.NoInitializeMsg = !entry.noInitializeMsg;
        ApplyRecoveryMode(data, entry.given, QString::fromLatin1(entry.value));
        EXPECT_EQ(data.RecoveryMode, entry.mode);
        EXPECT_EQ(data.NoInitializeMsg, entry.noInitializeMsg);
    }
}

TEST(RecoveryModMainTest, TextsByTypeAndModeAndTheItemPrefixForSeveralItems)
{
    EXPECT_FALSE(GetRecoveryTypeText(retLast).isEmpty());
    EXPECT_FALSE(GetRecoveryTypeText(retContinue).isEmpty());
    // One past each end of the range must give an empty text, not a neighbouring string of the
    // table.
    EXPECT_TRUE(GetRecoveryTypeText(retContinue + 1).isEmpty());
    EXPECT_TRUE(GetRecoveryTypeText(-1).isEmpty());

    WizardData data;
    // Holds only while a fresh WizardData is not in check mode.
    EXPECT_EQ(ModeString(data, 2200), u"Type of Recovery");
    data.RecoveryMode = remCheckBackup;
    // The table has a 2210, so check mode must not fall back to the recovery text.
    EXPECT_NE(ModeString(data, 2200), u"Type of Recovery");
    EXPECT_FALSE(ModeString(data, 2200).isEmpty());

    data.ItemCount = 1;
    EXPECT_FALSE(TransferredText(data, 1, 8192, 100).startsWith(u"Item"));
    EXPECT_TRUE(TransferredText(data, 1, 8192, 100).endsWith(u"100 Pages transferred."))
        << TransferredText(data, 1, 8192, 100).toStdString();
    // The item count alone decides on the prefix; the index only fills it in.
    data.ItemCount = 3;
    EXPECT_TRUE(TransferredText(data, 2, 8192, 100).startsWith(u"Item 2 of 3: "));
}

} // namespace
} // namespace zemrecovery::modMain
