/*
 * Checks how Version splits its text, takes the patch level from the build and packs the numbers.
 * A table covers the ordinary and the odd inputs, further tests cover limits and repeated setting,
 * and the last one ties the release constants to the texts they stand for.
 */
#include "objects/session/Version.h"

#include <gtest/gtest.h>

namespace zemobjects {
namespace {

using namespace Qt::StringLiterals;

// One input pair with the expected text, parts and number. A part given as text was split from the
// version or the build; a part given as the number 0 was missing.
struct VersionCase
{
    const char *text;
    const char *build;
    const char *shown;
    QVariant major, minor, revision, patch;
    qint32 number;
};

TEST(VersionTest, SplitsTextAndBuildIntoPartsAndNumbers)
{
    // The rows cover a patch from the text, from the build, and from the text although a build is
    // there. In the "BETA 12" row the head "BET" is not numeric, so the patch stays 0. "000" is
    // numeric but not above 0, with the same result. The "x" row shows that a part which is no
    // number counts as 0 but is still shown.
    const VersionCase cases[] = {
        {"7.6.00.12", "", "7.6.00.12", "7", "6", "00", "12", 117833740},
        {"7.6.00", "012-123-456", "7.6.00.12", "7", "6", "00", "12", 117833740},
        {"7.6.00.03", "012-123-456", "7.6.00.03", "7", "6", "00", "03", 117833731},
        {"7.4.3", "BETA 12", "7.4.03.00", "7", "4", "3", 0, 117703424},
        {"7", "", "7.0.00.00", "7", 0, 0, 0, 117440512},
        {"", "012", "0.0.00.00", 0, 0, 0, 0, 0},
        {"  7.5.00.19  ", "", "7.5.00.19", "7", "5", "00", "19", zemVersion750019},
        {"7.6.00", "000", "7.6.00.00", "7", "6", "00", 0, zemVersion76},
        {"7.x.01.02", "", "7.x.01.02", "7", "x", "01", "02", (7 << 24) + (1 << 8) + 2},
    };
    for (const VersionCase &c : cases) {
        // Names the failing row, since all rows share the same expectations.
        SCOPED_TRACE(std::string(c.text) + " / " + c.build);
        Version version;
        version.SetVersionBuild(QString::fromUtf8(c.text), QString::fromUtf8(c.build));
        EXPECT_EQ(version.Text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(version.Major(), c.major);
        EXPECT_EQ(version.Minor(), c.minor);
        EXPECT_EQ(version.Revision(), c.revision);
        EXPECT_EQ(version.Patch(), c.patch);
        EXPECT_EQ(version.Number(), c.number);
    }
}

TEST(VersionTest, PartsOutOfRangeAreLimited)
{
    Version version;
    version.SetText(u"200.1.300.-4"_s);
    // 200 is cut to 127, 300 to 255, and -4 is raised to 0.
    EXPECT_EQ(version.Number(), (127 << 24) + (1 << 16) + (255 << 8));
    EXPECT_EQ(version.NumberMain(), (127 << 24) + (1 << 16));
    EXPECT_EQ(version.NumberRevision(), (127 << 24) + (1 << 16) + (255 << 8));
    // The text shows the parts as given, not as limited; -4 is padded to two digits behind its
    // sign.
    EXPECT_EQ(version.Text(), u"200.1.300.-04"_s);
}

TEST(VersionTest, NewTextRecomputesEverythingAndKeepsTheBuild)
{
    Version version;
    // A fresh object must already read as version zero, before a setter has run.
    EXPECT_EQ(version.Text(), u"0.0.00.00"_s);
    EXPECT_EQ(version.Number(), 0);
    version.SetVersionBuild(u"7.6.00"_s, u" 012 "_s);
    EXPECT_EQ(version.Build(), u"012"_s);
    version.SetText(u"7.4.04"_s);
    EXPECT_EQ(version.Build(), u"012"_s);
    // The kept build "012" supplies the patch: 117703680 + 12 = 117703692.
    EXPECT_EQ(version.Number(), zemVersion7404 + 12);
    version.SetText(QString());
    EXPECT_EQ(version.Number(), 0);
    EXPECT_EQ(version.NumberMain(), 0);
    // The patch is 0 although the build is still "012", because an empty text leaves the build
    // unread.
    EXPECT_EQ(version.Patch(), QVariant(0));
}

// Guards the hand-written constants: a wrong digit in one of them would make a comparison pick the
// wrong release.
TEST(VersionTest, ReleaseConstantsAreTheNumbersOfTheirReleases)
{
    const std::pair<const char *, qint32> releases[] = {
        {"7.1", zemVersion71},           {"7.2", zemVersion72},
        {"7.2.03", zemVersion7203},      {"7.2.04", zemVersion7204},
        {"7.2.05", zemVersion7205},      {"7.3", zemversion73},
        {"7.4", zemversion74},           {"7.4.01", zemVersion7401},
        {"7.4.02", zemversion7402},      {"7.4.03", zemVersion7403},
        {"7.4.03.10", zemVersion740310}, {"7.4.04", zemVersion7404},
        {"7.5", zemVersion75},           {"7.5.00.11", zemVersion750011},
        {"7.5.00.19", zemVersion750019}, {"7.5.01", zemVersion7501},
        {"7.6", zemVersion76},           {"7.6.00.02", zemVersion760002},
        {"7.6.00.03", zemVersion760003}, {"7.7", zemVersion77},
        {"8.0", zemVersion80},
    };
    for (const auto &[text, constant] : releases) {
        SCOPED_TRACE(text);
        Version version;
        version.SetText(QString::fromUtf8(text));
        EXPECT_EQ(version.Number(), constant);
    }
}

} // namespace
} // namespace zemobjects
