/*
 * Pins the page rules down with fixed inputs and literal message texts. Tables of cases run the
 * size check and the release gates across their limits. The log box test is a chain of changes to
 * one LogBoxes, so each step starts from the state the step before it left and the order matters.
 * The summary test likewise reuses one input and changes it between its checks.
 */
#include "wizards/installer/modPageRules.h"

#include "platform/testing/TestEnvironment.h"
#include "wizards/installer/WizardTesting_p.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace zeminstaller::modPageRules {
namespace {

TEST(PageRulesTest, DesktopSizeIsWholeMegabytesOfAtLeastSixteen)
{
    struct Case
    {
        QString text;
        bool accepted;
        qint32 pages;
    };
    // The halves show rounding to even: 16.5 and 15.5 both become 16 MB, while 17.5 becomes 18 and
    // so 18 * 128 = 2304 pages. 15.5 passes although it is below the minimum as typed. 99999999 is
    // refused because it exceeds 16777215 MB, the most that fits a 32-bit page count.
    const Case cases[] = {{u"16"_s, true, 2048}, {u"256"_s, true, 32768}, {u"15"_s, false, 0},
                          {u"16.5"_s, true, 2048}, {u"17.5"_s, true, 2304}, {u"15.5"_s, true, 2048},
                          {u"abc"_s, false, 0},    {u""_s, false, 0},      {u"99999999"_s, false, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // An accepted size gives at least 2048 pages, so -1 still standing shows that nothing was
        // written.
        qint32 pages = -1;
        const auto refusal = CheckDesktopSize(c.text, pages);
        EXPECT_EQ(!refusal.has_value(), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(pages, c.pages);
        } else {
            EXPECT_EQ(pages, -1); // nothing written
            EXPECT_EQ(refusal->text, u"Database size defined to small.\r\n\r\n"
                                     u"The smallest possible database size is 16 MB."_s);
            EXPECT_EQ(refusal->title, u"Database size to small"_s);
        }
    }
}

TEST(PageRulesTest, SizeBoxShowsPlainMegabytesWithDecimalsOnlyWhenNeeded)
{
    EXPECT_EQ(DesktopSizeText(32768), u"256"_s);
    EXPECT_EQ(DesktopSizeText(2000), u"15.625"_s);
    EXPECT_EQ(DesktopSizeText(128 * 10000), u"10000"_s); // no digit grouping
}

TEST(PageRulesTest, AnExistingNameIsRefusedWithTheNameAsTyped)
{
    // The check gets only the result of the lookup, so the same name passes or fails by the second
    // argument alone.
    EXPECT_FALSE(CheckDesktopName(u"quenz1"_s, false));
    const auto refusal = CheckDesktopName(u"quenz1"_s, true);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->text, u"A database with the name 'quenz1' already exists."_s);
    EXPECT_EQ(refusal->title, u"Database Already Exists"_s);
}

TEST(PageRulesTest, AdvancedBoxesFollowTheRelease)
{
    struct Case
    {
        qint32 version;
        bool login;
        bool accountShown, accountEnabled, accountChecked, extensionShown;
    };
    // The rows stand on both sides of each bound: 0x0705000A and 0x0705000B for the service
    // account, 0x07060009 and 0x0706000A for the extension boxes. The last row takes the login
    // away, which leaves the account box shown but neither enabled nor ticked.
    const Case cases[] = {
        {0x07040300, true, false, false, false, false},  // 7.4.03
        {0x0705000A, true, false, false, false, false},  // 7.5.00.10
        {0x0705000B, true, true, true, true, false},     // 7.5.00.11
        {0x07060009, true, true, true, true, false},     // 7.6.00.09
        {0x0706000A, true, true, true, true, true},      // 7.6.00.10
        {0x0706000A, false, true, false, false, true},   // no server login
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::number(c.version, 16).toStdString());
        // The three settings passed in are all true, so an unticked box can only come from a gate
        // or the missing login.
        const AdvancedBoxes boxes = AdvancedGates(c.version, c.login, true, true, true);
        EXPECT_EQ(boxes.serviceAccountShown, c.accountShown);
        EXPECT_EQ(boxes.serviceAccountEnabled, c.accountEnabled);
        EXPECT_EQ(boxes.serviceAccountChecked, c.accountChecked);
        EXPECT_EQ(boxes.extensionShown, c.extensionShown);
        EXPECT_EQ(boxes.autoExtendChecked, c.extensionShown);
        EXPECT_EQ(boxes.autoUpdStatChecked, c.extensionShown);
        // The stored value follows the release and the tick, not the login: in the last row it is
        // true although the login is missing.
        EXPECT_EQ(StoredServiceAccount(c.version, true), c.accountShown);
    }
}

TEST(PageRulesTest, LogOverwriteAndAutomaticLogBackupExcludeEachOther)
{
    // Both asked for: the automatic log backup wins.
    LogBoxes boxes = InitialLogBoxes(true, true);
    // The overwrite rule first disables the automatic box; ticking that box then unticks
    // overwrite, whose rule enables the automatic box and the media again.
    EXPECT_TRUE(boxes.autoLogChecked);
    EXPECT_TRUE(boxes.autoLogEnabled);
    EXPECT_FALSE(boxes.overwriteChecked);
    EXPECT_FALSE(boxes.overwriteEnabled);
    EXPECT_TRUE(boxes.mediaEnabled);

    // Switching the backup off frees the overwrite box but turns the media off, though neither box
    // is ticked now.
    SetAutoLogBackup(boxes, false);
    EXPECT_TRUE(boxes.overwriteEnabled);
    EXPECT_FALSE(boxes.mediaEnabled);

    SetLogOverwrite(boxes, true);
    EXPECT_FALSE(boxes.autoLogChecked);
    EXPECT_FALSE(boxes.autoLogEnabled);
    EXPECT_FALSE(boxes.mediaEnabled);

    // This way back to two unticked boxes turns the media on, unlike the one through
    // SetAutoLogBackup above.
    SetLogOverwrite(boxes, false);
    EXPECT_TRUE(boxes.autoLogEnabled);
    EXPECT_FALSE(boxes.autoLogChecked);
    EXPECT_TRUE(boxes.mediaEnabled);

    // Both setters return at once for false, so these are the defaults of LogBoxes.
    const LogBoxes neither = InitialLogBoxes(false, false);
    EXPECT_TRUE(neither.overwriteEnabled && neither.autoLogEnabled && neither.mediaEnabled);
    EXPECT_FALSE(neither.overwriteChecked || neither.autoLogChecked);

    EXPECT_TRUE(SettingsNextEnabled(false, QString(), QString()));
    EXPECT_FALSE(SettingsNextEnabled(true, u"DATA"_s, QString()));
    EXPECT_TRUE(SettingsNextEnabled(true, u"DATA"_s, u"LOG"_s));
}

TEST(PageRulesTest, SummaryListsUsersVolumesAndSwitchesInOrder)
{
    const platform::testing::FigureLocale figures; // figures spelled as the C locale formats them
    SummaryInput input;
    input.databaseName = u"QUENZ1"_s;
    input.operatorName = u"ZEM"_s;
    input.administrator = u"DBADMIN"_s;
    input.loadTutorial = true;
    // Slots: data, log, data, log.
    input.volumes = {{true, u"/srv/QUENZ1/data/DISKD0001"_s, 32768},
                     {false, u"/srv/QUENZ1/log/DISKL001"_s, 6400},
                     {true, u"/srv/QUENZ1/data/DISKD0002"_s, 1280000},
                     {false, u"/srv/QUENZ1/log/DISKL002"_s, 6400}};
    input.autostartService = true;
    input.autoVolumeExtension = true;
    // The volumes come out grouped by kind and counted afresh for each, not in slot order. Sizes
    // are pages / 128: 6400 gives 50 and 1280000 gives 10,000.
    EXPECT_EQ(SummaryLines(input),
              (QStringList{u"Database name: QUENZ1"_s,
                           u"Zemwork operator: ZEM (password of the authorization page)"_s,
                           u"Database system administrator: DBADMIN"_s,
                           u"Tutorial user: MONA (password VUQ)"_s,
                           u"Data volume #1: /srv/QUENZ1/data/DISKD0001 (256 MB)"_s,
                           u"Data volume #2: /srv/QUENZ1/data/DISKD0002 (10,000 MB)"_s,
                           u"Log volume #1: /srv/QUENZ1/log/DISKL001 (50 MB)"_s,
                           u"Log volume #2: /srv/QUENZ1/log/DISKL002 (50 MB)"_s,
                           u"Automatic start on system reboot: ON"_s,
                           u"Automatic extension of data area: ON"_s,
                           u"Automatic statistics update: OFF"_s,
                           u"Overwrite mode for the log area: OFF"_s,
                           u"Automatic log backup: OFF"_s}));

    // Fields not set again keep their values from above, among them the names and the automatic
    // start.
    input.loadTutorial = false;
    input.volumes.clear();
    input.autoLogBackup = true;
    input.dataMediumLocation = u"/backup/data"_s;
    input.dataMediumName = u"DATA"_s;
    input.logMediumLocation = u"/backup/log"_s;
    input.logMediumName = u"LOG"_s;
    input.operatorHasAdministratorPassword = true;
    QStringList lines = SummaryLines(input);
    EXPECT_EQ(lines[1], u"Zemwork operator: ZEM (password of the database system administrator)"_s);
    // Without tutorial and volumes the switches directly follow the three fixed lines, so index 3
    // is the first switch.
    EXPECT_EQ(lines.mid(3, 1), QStringList{u"Automatic start on system reboot: ON"_s});
    // The media lines come last, and only with automatic log backup on.
    EXPECT_EQ(lines.mid(lines.size() - 3),
              (QStringList{u"Automatic log backup: ON"_s,
                           u"Initial complete data backup: /backup/data (DATA)"_s,
                           u"Log backup: /backup/log (LOG)"_s}));

    // Media whose location is not known are named alone, never as "()".
    input.dataMediumLocation.clear();
    input.logMediumLocation.clear();
    lines = SummaryLines(input);
    EXPECT_EQ(lines.mid(lines.size() - 2), (QStringList{u"Initial complete data backup: DATA"_s,
                                                        u"Log backup: LOG"_s}));
}

TEST(PageRulesTest, InitializeTextNamesTheTemplateOnlyWhenCreating)
{
    // The same name serves both calls, so the two texts differ only in the note on the template.
    const QString creating = ReinstallText(u"<Local>:QUENZ1"_s, true);
    const QString initializing = ReinstallText(u"<Local>:QUENZ1"_s, false);
    EXPECT_TRUE(creating.startsWith(u"<img 1><xm 12><ym 4><li><b>The database instance "
                                    u"'<Local>:QUENZ1' already exists.</b>"_s));
    EXPECT_TRUE(creating.contains(u"installation template will not be used"_s));
    EXPECT_FALSE(initializing.contains(u"installation template"_s));
    EXPECT_TRUE(initializing.endsWith(u"select the checkbox below and choose 'Next'."_s));
    EXPECT_EQ(ReinstallCaption(u"h:DB"_s), u"&Initialize the database instance 'h:DB'"_s);
}

} // namespace
} // namespace zeminstaller::modPageRules
