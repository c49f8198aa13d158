/*
 * Checks the dialog value rules as plain functions, without widgets or a simulator. Most cases sit
 * in tables whose loops name the current text through SCOPED_TRACE, so a failure shows which row
 * broke.
 */
#include "client/app/DialogRules.h"

#include <gtest/gtest.h>

namespace zemclient {
namespace {

using namespace DialogRules;

// The pair 42.5 and 43.5 pins the rounding: halves to even give 42 and 44, while rounding halves
// up would give 43 for the first.
TEST(DialogRulesTest, AutoExtendPercentageIsRoundedAndBounded)
{
    const struct
    {
        const char *text;
        qint32 percentage;
    } cases[] = {{"abc", 90}, {"", 90},     {"0", 1},      {"-5", 1},   {"150", 100},
                 {"42.5", 42}, {"43.5", 44}, {"100", 100}, {" 75 ", 75}, {"1", 1}};
    for (const auto &entry : cases) {
        SCOPED_TRACE(entry.text);
        EXPECT_EQ(AutoExtendPercentage(QString::fromLatin1(entry.text)), entry.percentage);
    }
}

TEST(DialogRulesTest, IntervalShowsWholeSecondsAndStoresAtLeastTenSeconds)
{
    EXPECT_EQ(IntervalSecondsText(25500), QStringLiteral("25"));
    // A stored value below the minimum is shown as it is; typing that "9" back would store 10000.
    EXPECT_EQ(IntervalSecondsText(9999), QStringLiteral("9"));
    // The last two rows surround the 32-bit limit of 2147483647: 2147483000 still fits, 2147484000
    // does not.
    const struct
    {
        const char *text;
        std::optional<qint32> milliseconds;
    } cases[] = {{"5", 10000},      {"25", 25000},     {"25.5", 25500},      {"10", 10000},
                 {"0", 10000},      {"abc", std::nullopt}, {"", std::nullopt},
                 {"2147483", 2147483000}, {"2147484", std::nullopt}};
    for (const auto &entry : cases) {
        SCOPED_TRACE(entry.text);
        EXPECT_EQ(IntervalMilliseconds(QString::fromLatin1(entry.text)), entry.milliseconds);
    }
}

// 10.5 goes down and 11.5 goes up, each to the even neighbour.
TEST(DialogRulesTest, FontSizesRoundHalfToEvenAndABadSettingReadsAsTen)
{
    EXPECT_EQ(FontSizeFromDialog(10.5), 10);
    EXPECT_EQ(FontSizeFromDialog(11.5), 12);
    EXPECT_EQ(FontSizeFromDialog(9.4), 9);
    EXPECT_EQ(FontSizeFromSetting(QStringLiteral("abc")), 10);
    EXPECT_EQ(FontSizeFromSetting(QStringLiteral("12")), 12);
    EXPECT_EQ(QString::number(FontSizeFromDialog(10.5)), QStringLiteral("10"));
}

TEST(DialogRulesTest, DefaultLogonIsStoredOnlyWholeAndDeletedWhenBothAreCleared)
{
    // The rows with blanks show that spaces count as not given, for the user name as well as the
    // password.
    const struct
    {
        const char *user, *password;
        LogonChange change;
    } cases[] = {{"dbm", "secret", LogonChange::Store}, {"dbm", "", LogonChange::Keep},
                 {"", "secret", LogonChange::Keep},     {"dbm", "   ", LogonChange::Keep},
                 {"", "", LogonChange::Delete},         {"  ", " ", LogonChange::Delete}};
    for (const auto &entry : cases) {
        SCOPED_TRACE(std::string(entry.user) + "/" + entry.password);
        EXPECT_EQ(DefaultLogonChange(QString::fromLatin1(entry.user),
                                     QString::fromLatin1(entry.password)),
                  entry.change);
    }
}

} // namespace
} // namespace zemclient
