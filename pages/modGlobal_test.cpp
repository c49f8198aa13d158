/*
 * Checks the modGlobal helpers that work on plain values: the flag words, the row colours, the
 * warning decision and the error text. The functions that need a database, a frame or a message
 * box are not exercised here.
 */
#include "pages/modGlobal.h"

#include <gtest/gtest.h>

namespace zempages::modGlobal {
namespace {

TEST(modGlobalTest, WordsLookAtTheLow16BitsAndTheThreeStates)
{
    EXPECT_EQ(OnOffText(1), QStringLiteral("On"));
    // Only a bit above the low 16 is set, so the value counts as zero although it is not 0 as a
    // qint32.
    EXPECT_EQ(OnOffText(0x10000), QStringLiteral("Off"));
    EXPECT_EQ(YesNoText(-1), QStringLiteral("Yes"));
    EXPECT_EQ(YesNoText(0x20000), QStringLiteral("No"));
    EXPECT_EQ(UnknownOffOnText(0), QStringLiteral("Unknown"));
    EXPECT_EQ(UnknownOffOnText(1), QStringLiteral("Off"));
    EXPECT_EQ(UnknownOffOnText(2), QStringLiteral("On"));
    EXPECT_EQ(UnknownOffOnText(3), QString());
}

TEST(modGlobalTest, HistoryRowsAreColouredByOutcomeAndKind)
{
    struct Case
    {
        qint32 returnCode, actionType, backupType;
        const char *colour;
    };
    // The first two rows have kinds with a colour of their own and show that a return code other
    // than 0 wins, negative or positive. The last three lie outside the known kinds or the colour
    // table and must give an empty string.
    const Case cases[] = {{-8020, 1, 2, "#FB9191"}, {1, 2, 0, "#FB9191"}, {0, 3, 0, "#FBA643"},
                          {0, 1, 0, "#90AEEE"},     {0, 1, 1, "#AEC4F2"}, {0, 1, 2, "#CCDAF6"},
                          {0, 2, 0, "#FFFB8C"},     {0, 2, 1, "#FFFDBF"}, {0, 2, 2, "#FFFFDD"},
                          {0, 4, 0, ""},            {0, 0, 0, ""},        {0, 1, 7, ""}};
    for (const Case &c : cases) {
        // Names the failing combination, which the shared EXPECT_EQ line alone would not show.
        SCOPED_TRACE(testing::Message() << c.returnCode << '/' << c.actionType << '/' << c.backupType);
        EXPECT_EQ(HistoryRowColor(c.returnCode, c.actionType, c.backupType), QString::fromLatin1(c.colour));
    }
}

TEST(modGlobalTest, TheAreaFullWarningNeedsARunningInstanceAndPrefersTheDataArea)
{
    // Both areas are full here, so the text shows which one takes precedence. The states 5, 3 and
    // 4 used in this test count as running, 2 does not.
    const AreaFullWarning both = AreaFullWarningFor(5, true, true, true);
    EXPECT_EQ(both.text, QStringLiteral("Data Area Full"));
    EXPECT_EQ(both.info, QStringLiteral("To extend the data area add a data volume. (Instance->Configuration->"
                                        "<a href=\"\" class=\"zemLnkFunction\" id=\"guicmd00065\">Volumes</a>)"));
    const AreaFullWarning log = AreaFullWarningFor(3, true, false, true);
    EXPECT_EQ(log.text, QStringLiteral("Log Area Full"));
    EXPECT_TRUE(log.info.endsWith(QStringLiteral("id=\"guicmd00035\">Backup Wizard</a>)")));
    EXPECT_FALSE(log.hide);
    // Offline, or not full: the strip goes; full without either flag: nothing changes.
    EXPECT_TRUE(AreaFullWarningFor(2, true, true, false).hide);
    // State 4 is a running one, so it is the missing full flag that hides the strip.
    EXPECT_TRUE(AreaFullWarningFor(4, false, false, false).hide);
    const AreaFullWarning neither = AreaFullWarningFor(4, true, false, false);
    EXPECT_FALSE(neither.hide);
    EXPECT_TRUE(neither.text.isEmpty());
}

TEST(modGlobalTest, TheInternalErrorNamesThePageAndTheError)
{
    EXPECT_EQ(InternalErrorText(QStringLiteral("Main"), 91, QStringLiteral("Object variable not set")),
              QStringLiteral("Internal Error on page 'Main'\r\n\r\n91: Object variable not set"));
}

} // namespace
} // namespace zempages::modGlobal
