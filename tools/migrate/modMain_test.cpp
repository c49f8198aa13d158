/*
 * Runs modMain::Main from start to end in a test home folder, with scripted answers in place of
 * message boxes and file dialogs. Each test queues its answers in the order the run will ask for
 * them, then checks the prompts shown and the files left behind. StartTest gives each test an
 * emptied home and a folder chooser that records its call and cancels. WatchedDialogs looks at the
 * disk at the moment a box appears.
 */
#include "tools/migrate/modMain.h"

#include "platform/controls/CommonDialog.h"
#include "platform/registry/FileHiveStore.h"
#include "platform/win/MsgBox.h"
#include "settings/Configuration.h"
#include "settings/Document.h"
#include "tools/migrate/MigrateTesting_p.h"
#include "tools/migrate/modBrowseForFolder.h"

#include <gtest/gtest.h>

#include <functional>

namespace zemmigrate {
namespace {

using namespace testing;
namespace pw = platform::win;

const QString Question = QStringLiteral(
    "Do you want to export the registry entries from the Pelox Zemwork and save it to the default "
    "configuration file of the new Zemwork?\r\n\r\nChoose 'No' if you want to save it to an other file.");

class StartTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Clears what an earlier test left in the home folder, then makes only Documents and
        // .config; the folders below .config are left for the run itself to create.
        QDir(platform::testing::TestHome()).removeRecursively();
        QDir().mkpath(Documents());
        QDir().mkpath(platform::testing::TestHome() + QStringLiteral("/.config"));
        // Records the call as "title|start" and returns nullopt, which SelectFolder treats as a
        // cancelled dialog.
        modBrowseForFolder::SetFolderChooser([this](QWidget *, const QString &title, const QString &start) {
            m_browsed << title + u'|' + start;
            return std::optional<QString>();
        });
    }
    // The chooser captures this fixture and is kept in a static, so it has to be dropped before
    // the fixture is destroyed.
    void TearDown() override { modBrowseForFolder::SetFolderChooser({}); }

    static QString Documents() { return platform::testing::TestHome() + QStringLiteral("/Documents"); }
    static QString DefaultFile()
    {
        return platform::testing::TestHome() + QStringLiteral("/.config/Quenz/ZEM/Default.zem");
    }
    static QStringList Prompts(const pw::ScriptedDialogs &dialogs)
    {
        QStringList prompts;
        for (const pw::MsgBoxCall &call : dialogs.Calls())
            prompts << call.prompt;
        return prompts;
    }

    // One "title|start" entry for each call of the folder browser; it stays empty while the
    // default folder can be used.
    QStringList m_browsed;
};

TEST_F(StartTest, CancelAtTheFirstQuestionWritesNothing)
{
    pw::ScriptedDialogs dialogs;
    dialogs.Answer(pw::vbCancel);
    modMain::Main();
    // The assertion stops the test when the count is wrong, since the next lines index Calls()[0].
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].prompt, Question);
    EXPECT_EQ(dialogs.Calls()[0].buttons, pw::vbQuestion | pw::vbYesNoCancel);
    EXPECT_EQ(dialogs.Calls()[0].title, QStringLiteral("Zemwork"));
    EXPECT_FALSE(QFile::exists(DefaultFile()));
    // A missing hive shows that the run stopped before the registry was opened, as the readers'
    // defaults would have been written into it.
    EXPECT_FALSE(QFile::exists(platform::registry::FileHiveStore::UserHivePath()));
}

// Three runs share one home folder: the first creates the file, the second finds it and backs out,
// the third replaces it. Each block has its own ScriptedDialogs, so the calls of one run do not
// count in the next.
TEST_F(StartTest, YesWritesTheDefaultFileAndASecondRunAsksBeforeReplacingIt)
{
    {
        pw::ScriptedDialogs dialogs;
        dialogs.Answer(pw::vbYes);
        modMain::Main();
        // Two boxes are enough here: with no hive to load, ExportRegistry does not ask about a
        // file that holds no settings.
        EXPECT_EQ(Prompts(dialogs), (QStringList{Question, QStringLiteral("Registry entries successfully saved to ")
                                                               + DefaultFile()}));
        EXPECT_EQ(dialogs.Calls()[1].buttons, pw::vbInformation);
        zemsettings::Document document;
        EXPECT_TRUE(document.Load(DefaultFile()));
    }
    // Kept to show that the cancelled second run leaves the file byte for byte as it was.
    const QByteArray first = FileBytes(DefaultFile());
    const QString replace = DefaultFile() + QStringLiteral(
        " already exists.\r\nDo you want to replace it?\r\n\r\nChoose 'No' if you want to save it to an other file.");
    {
        // No: the save dialog opens in the file's folder and asks before overwriting; Cancel.
        pw::ScriptedDialogs dialogs;
        dialogs.Answer(pw::vbYes);
        dialogs.Answer(pw::vbNo);
        dialogs.AnswerFileCancel();
        modMain::Main();
        EXPECT_EQ(Prompts(dialogs), (QStringList{Question, replace}));
        EXPECT_EQ(dialogs.Calls()[1].buttons, pw::vbExclamation | pw::vbYesNoCancel | pw::vbDefaultButton2);
        ASSERT_EQ(dialogs.FileCalls().size(), 1u);
        const pw::FileDialogRequest &request = dialogs.FileCalls()[0];
        EXPECT_EQ(request.initDir, QFileInfo(DefaultFile()).absolutePath());
        EXPECT_EQ(request.title, QStringLiteral("Save As"));
        EXPECT_EQ(request.fileName, QStringLiteral("Default.zem"));
        EXPECT_EQ(request.filter, QStringLiteral("ZEM Config Files(*.zem)|*.zem"));
        EXPECT_EQ(request.defaultExt, QStringLiteral("zem"));
        EXPECT_EQ(request.flags, platform::controls::cdlOFNHideReadOnly | platform::controls::cdlOFNOverwritePrompt);
        EXPECT_EQ(FileBytes(DefaultFile()), first);
    }
    {
        pw::ScriptedDialogs dialogs;
        dialogs.Answer(pw::vbYes);
        dialogs.Answer(pw::vbYes);
        modMain::Main();
        // The three boxes are the first question, the question about replacing the file and the
        // success report.
        EXPECT_EQ(Prompts(dialogs).size(), 3);
        EXPECT_TRUE(Prompts(dialogs).last().startsWith(QStringLiteral("Registry entries successfully saved to ")));
    }
}

TEST_F(StartTest, NoThenCancelInTheSaveDialogWritesNothing)
{
    pw::ScriptedDialogs dialogs;
    dialogs.Answer(pw::vbNo);
    dialogs.AnswerFileCancel();
    modMain::Main();
    EXPECT_EQ(Prompts(dialogs), QStringList{Question});
    ASSERT_EQ(dialogs.FileCalls().size(), 1u);
    EXPECT_EQ(dialogs.FileCalls()[0].initDir, Documents());
    // The overwrite flag is absent because ChooseTarget asks about an existing file itself after
    // this dialog.
    EXPECT_EQ(dialogs.FileCalls()[0].flags, platform::controls::cdlOFNHideReadOnly);
    EXPECT_TRUE(QDir(Documents()).isEmpty());
    EXPECT_FALSE(QFile::exists(DefaultFile()));
    EXPECT_FALSE(QFile::exists(platform::registry::FileHiveStore::UserHivePath()));
}

TEST_F(StartTest, WhenTheDefaultFolderCannotBeMadeTheBrowserChoosesAndCancelMeansDocuments)
{
    // A plain file named Quenz takes the place of the folder, so ZEM cannot be made below it and
    // GetDefaultConfigFolder returns false.
    WriteBytes(platform::testing::TestHome() + QStringLiteral("/.config/Quenz"), "a file in the way");
    pw::ScriptedDialogs dialogs;
    dialogs.Answer(pw::vbYes);
    // OK on the error box leads to the folder browser; the fixture's chooser cancels, so the
    // target falls back to Default.zem in Documents.
    dialogs.Answer(pw::vbOK);
    modMain::Main();
    const QString folder = platform::testing::TestHome() + QStringLiteral("/.config/Quenz/ZEM");
    const QString written = Documents() + QStringLiteral("/Default.zem");
    EXPECT_EQ(Prompts(dialogs),
              (QStringList{Question,
                           folder + QStringLiteral(" can not be created!\r\n\r\nChoose an other location for the "
                                                   "default configuration file."),
                           QStringLiteral("Registry entries successfully saved to ") + written}));
    EXPECT_EQ(dialogs.Calls()[1].buttons, pw::vbExclamation | pw::vbOKCancel);
    EXPECT_EQ(m_browsed, QStringList{QStringLiteral("Select a Folder:|") + Documents()});
    EXPECT_TRUE(QFile::exists(written));
}

// Passes every box to the script, after telling watch of it.
class WatchedDialogs final : public pw::DialogService
{
public:
    WatchedDialogs(pw::ScriptedDialogs &script, std::function<void(const QString &)> watch)
        : m_script(script)
        , m_watch(std::move(watch))
    {
        pw::SetDialogService(this);
    }
    // Hands the service back to the script, which must therefore outlive this object. Declaring
    // the script first ensures that, as locals are destroyed in reverse order.
    ~WatchedDialogs() override { pw::SetDialogService(&m_script); }
    int MsgBox(const QString &prompt, int buttons, const QString &title) override
    {
        // The watcher runs before the script answers, so it sees the disk as it is while the box
        // is up.
        m_watch(prompt);
        return m_script.MsgBox(prompt, buttons, title);
    }
    bool FileDialog(pw::FileDialogRequest &request) override { return m_script.FileDialog(request); }

private:
    pw::ScriptedDialogs &m_script;
    std::function<void(const QString &)> m_watch;
};

// The success box comes once the document is on disk; the rest of the run (the readers'
// defaults written back into the user's hive when the registry ends) follows it.
TEST_F(StartTest, TheSuccessBoxComesOnceTheDocumentIsSavedBeforeTheHiveIsWrittenBack)
{
    const QString hive = platform::registry::FileHiveStore::UserHivePath();
    // The hive holds one instance, Databases\Dev, with nothing but a Name, so the saved document
    // must count exactly one database.
    WriteBytes(hive, (QStringLiteral("REGEDIT4\r\n\r\n[") + Branch(QStringLiteral("Databases\\Dev"))
                      + QStringLiteral("]\r\n\"Name\"=\"DEV\"\r\n"))
                         .toUtf8());
    pw::ScriptedDialogs dialogs;
    dialogs.Answer(pw::vbYes);
    QStringList seen; // at each box: whether the document loads, whether the hive holds the default
    WatchedDialogs watched(dialogs, [&](const QString &) {
        zemsettings::Document document;
        // Interval is not in the hive written above, so finding it means that the defaults have
        // been written back.
        seen << QStringLiteral("document %1, hive %2")
                    .arg(QFile::exists(DefaultFile()) && document.Load(DefaultFile())
                                 && document.Configuration()->CountDatabase() == 1
                             ? "saved"
                             : "missing",
                         FileBytes(hive).contains("\"Interval\"") ? "written back" : "as it was");
    });
    modMain::Main();
    EXPECT_EQ(Prompts(dialogs),
              (QStringList{Question, QStringLiteral("Registry entries successfully saved to ") + DefaultFile()}));
    // One entry for each box: at the question nothing is saved, and at the report the document is
    // complete while the hive is still unchanged.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("document missing, hive as it was"),
                                 QStringLiteral("document saved, hive as it was")}));
    // The hexadecimal dword 0000ea60 is 60000. It appears only now that Main has returned and its
    // registry object is gone.
    EXPECT_TRUE(FileBytes(hive).contains("\"Interval\"=dword:0000ea60"));
}

TEST_F(StartTest, AFailedSaveShowsTheLibrarysMessageAndNoSuccess)
{
    pw::ScriptedDialogs dialogs;
    dialogs.Answer(pw::vbNo);
    // The parent folders do not exist, so FileExists is false, no question about replacing comes
    // up, and the save is the step that fails.
    const QString target = Documents() + QStringLiteral("/missing/folder/Old.zem");
    dialogs.AnswerFile(target);
    modMain::Main();
    const QStringList prompts = Prompts(dialogs);
    ASSERT_EQ(prompts.size(), 2);
    EXPECT_TRUE(prompts[1].contains(QStringLiteral("cannot be written"))) << prompts[1].toStdString();
    EXPECT_FALSE(prompts.join(u'\n').contains(QStringLiteral("successfully")));
    EXPECT_FALSE(QFile::exists(target));
}

} // namespace
} // namespace zemmigrate
