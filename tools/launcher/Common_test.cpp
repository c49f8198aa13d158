/*
 * Checks how the launcher's command line splits into key and route string, and how arguments are
 * joined into such a line.
 */
#include "tools/launcher/Common.h"

#include <gtest/gtest.h>

namespace zemlauncher {
namespace {

TEST(CommonTest, TheCommandLineGivesTheKeyAfterMinusKAndTheRouteString)
{
    // In "-Kxyz rest" the x is skipped as the separator and the key runs from index 3 up to the
    // blank at 5, giving "yz". "-K abc" has no blank from index 3 on, so the whole text stays the
    // route.
    const struct
    {
        const char *line;
        const char *key;
        const char *route;
    } cases[] = {
        {"-K abc /H/router1/H/server1", "abc", "/H/router1/H/server1"},
        {"-k abc def ghi", "abc", "def ghi"},
        {"-K abc", "", "-K abc"},
        {"-Kxyz rest", "yz", "rest"},
        {"", "", ""},
        {"   /H/r1/H/s1  ", "", "/H/r1/H/s1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        const Common::LauncherCommandLine read = Common::ReadCommandLine(QString::fromLatin1(c.line));
        EXPECT_EQ(read.key, QString::fromLatin1(c.key));
        EXPECT_EQ(read.routeString, QString::fromLatin1(c.route));
    }
    EXPECT_EQ(Common::CommandLineText({QStringLiteral("-K"), QStringLiteral("abc"), QStringLiteral("r")}),
              QStringLiteral("-K abc r"));
}

} // namespace
} // namespace zemlauncher
