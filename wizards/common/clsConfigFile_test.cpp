/*
 * Checks the settings files through the real file system. Each test gets its own temporary program
 * folder, while the user's folder comes from XDG_CONFIG_HOME, which no test here sets, so files
 * written there can be met by a later test. The scripted dialogs record the message boxes, which
 * lets a test count and read the reported errors. Covered are the first start, the precedence of
 * the file beside the program, good and broken contents, and the lookup order of Default.zem.
 */
#include "wizards/common/clsConfigFile.h"

#include "platform/win/MsgBox.h"
#include "wizards/common/clsSettings.h"
#include "wizards/common/modDefaultConfig.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace zemwizcommon {
namespace {

QString ConfigFolder()
{
    return qEnvironmentVariable("XDG_CONFIG_HOME") + u"/plx/ZEM"_s;
}

// Missing parent folders are created. A failed ASSERT_TRUE leaves only this helper, so the calling
// test runs on.
void WriteFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// A file that cannot be opened reads as empty, so a missing file shows up as a failed content
// check in the test.
QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class clsConfigFileTest : public ::testing::Test
{
protected:
    QTemporaryDir programFolder;
    platform::win::ScriptedDialogs dialogs;
};

TEST_F(clsConfigFileTest, FirstStartWritesTheDefaultsIntoTheUsersFolder)
{
    clsConfigFile file(programFolder.path());
    clsSettings settings(u"zeminstaller"_s);
    // The program folder is empty and no name is given, so Load first has the defaults saved in
    // the user's folder and then reads them back.
    ASSERT_TRUE(file.Load(settings));
    const QString path = ConfigFolder() + u"/zeminstaller.cfg"_s;
    EXPECT_EQ(settings.Filename(), path);
    EXPECT_TRUE(settings.ShowWelcome());
    const QByteArray content = ReadFile(path);
    EXPECT_TRUE(content.startsWith("<?xml version='1.0'?>")) << content.constData();
    EXPECT_TRUE(content.contains("<ZEM ConfigID=\"1\">"));
    EXPECT_TRUE(content.contains("<ShowWelcome>1</ShowWelcome>"));
    EXPECT_TRUE(dialogs.Calls().empty());

    // The name is the stem of the file, so a second wizard gets a file of its own, here with the
    // default False written as 0.
    clsSettings maintenance(u"zemmaintenance"_s, false);
    ASSERT_TRUE(file.Load(maintenance));
    EXPECT_TRUE(ReadFile(ConfigFolder() + u"/zemmaintenance.cfg"_s)
                    .contains("<ShowWelcome>0</ShowWelcome>"));

    // settings still holds the path found by Load, so Save without a name overwrites that same
    // file.
    settings.SetShowWelcome(false);
    ASSERT_TRUE(file.Save(settings));
    clsSettings again(u"zeminstaller"_s);
    ASSERT_TRUE(file.Load(again));
    EXPECT_FALSE(again.ShowWelcome());
}

TEST_F(clsConfigFileTest, FileBesideTheProgramWins)
{
    // Another test may have left this file. It must be gone for the last check to prove that Load
    // creates nothing here when the file beside the program exists.
    QFile::remove(ConfigFolder() + u"/zeminstaller.cfg"_s);
    const QString beside = programFolder.filePath(u"zeminstaller.cfg"_s);
    WriteFile(beside, "<?xml version='1.0'?><ZEM ConfigID=\"1\"><Settings><ShowWelcome>0"
                      "</ShowWelcome></Settings></ZEM>");
    clsConfigFile file(programFolder.path());
    clsSettings settings(u"zeminstaller"_s);
    ASSERT_TRUE(file.Load(settings));
    EXPECT_EQ(settings.Filename(), beside);
    EXPECT_FALSE(settings.ShowWelcome());
    EXPECT_FALSE(QFileInfo::exists(ConfigFolder() + u"/zeminstaller.cfg"_s));
}

TEST_F(clsConfigFileTest, ValuesAndBrokenFilesAsTheyAreRead)
{
    // The number 7 counts as true because it is not 0, and the later of two ShowWelcome elements
    // wins. An element in other letter case, or none at all, keeps the constructor's true.
    const struct
    {
        const char *settings;
        bool loads;
        // For the row that fails to load this is the default, since an unreadable value is not
        // stored.
        bool showWelcome;
    } cases[] = {
        {"<Settings><ShowWelcome>0</ShowWelcome></Settings>", true, false},
        {"<Settings><ShowWelcome>1</ShowWelcome></Settings>", true, true},
        {"<Settings><ShowWelcome>7</ShowWelcome></Settings>", true, true},
        {"<Settings><ShowWelcome>False</ShowWelcome></Settings>", true, false},
        {"<Settings><ShowWelcome>0</ShowWelcome><ShowWelcome>1</ShowWelcome></Settings>", true, true},
        {"<Settings><showwelcome>0</showwelcome></Settings>", true, true},
        {"", true, true},
        {"<Settings/>", true, true},
        {"<Settings><ShowWelcome>maybe</ShowWelcome></Settings>", false, true},
    };
    const QString path = programFolder.filePath(u"x.cfg"_s);
    clsConfigFile file(programFolder.path());
    for (const auto &entry : cases) {
        SCOPED_TRACE(entry.settings);
        WriteFile(path, QByteArray("<?xml version='1.0'?><ZEM ConfigID=\"1\">") + entry.settings
                            + "</ZEM>");
        clsSettings settings(u"zeminstaller"_s);
        EXPECT_EQ(file.Load(settings, path), entry.loads);
        EXPECT_EQ(settings.ShowWelcome(), entry.showWelcome);
    }
    // Of the nine rows only "maybe" fails, hence one box. Its source is clsSettings because the
    // settings object filled the error.
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls().front().title, u"Zemwork"_s);
    EXPECT_EQ(dialogs.Calls().front().prompt, u"13 Type mismatch (clsSettings)"_s);

    // In turn: a root that is never closed, a root of another name, a missing ConfigID and one
    // that is not a number.
    for (const char *broken : {"<ZEM ConfigID=\"1\">", "<Other ConfigID=\"1\"/>", "<ZEM/>",
                               "<ZEM ConfigID=\"one\"/>"}) {
        SCOPED_TRACE(broken);
        WriteFile(path, broken);
        clsSettings settings(u"zeminstaller"_s);
        EXPECT_FALSE(file.Load(settings, path));
        EXPECT_TRUE(settings.ShowWelcome());
    }
    // One box from the table and four from the broken roots.
    EXPECT_EQ(dialogs.Calls().size(), 5u);
    // The broken file is replaced by a well-formed one when the wizard ends.
    clsSettings settings(u"zeminstaller"_s);
    settings.SetFilename(path);
    EXPECT_TRUE(file.Save(settings));
    EXPECT_TRUE(file.Load(settings));
}

// Files are added from the lowest priority upwards, so each new one must win over those already
// there. Without a file the lookup gives an empty name.
TEST_F(clsConfigFileTest, SuiteSettingsDocumentIsLookedUpInOrder)
{
    EXPECT_TRUE(modDefaultConfig::FindDefaultConfigFile(programFolder.path()).isEmpty());
    EXPECT_EQ(modDefaultConfig::GetPreferredUnit(), 0);
    const QString appData = qEnvironmentVariable("XDG_CONFIG_HOME");
    WriteFile(appData + u"/Quenz/ZEM/Default.zem"_s, "<x/>");
    EXPECT_EQ(modDefaultConfig::FindDefaultConfigFile(programFolder.path()),
              appData + u"/Quenz/ZEM/Default.zem"_s);
    WriteFile(appData + u"/plx/ZEM/Default.zem"_s, "<x/>");
    EXPECT_EQ(modDefaultConfig::FindDefaultConfigFile(programFolder.path()),
              appData + u"/plx/ZEM/Default.zem"_s);
    WriteFile(programFolder.filePath(u"Default.zem"_s), "<x/>");
    EXPECT_EQ(modDefaultConfig::FindDefaultConfigFile(programFolder.path()),
              programFolder.filePath(u"Default.zem"_s));
}

} // namespace
} // namespace zemwizcommon
