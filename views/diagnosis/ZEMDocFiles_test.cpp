/*
 * Drives the file view against a simulated server by what a user does: row clicks, menu commands
 * and key codes emitted on the list or the text box. Prepare sends the copies to a temporary
 * folder and swaps the editor starter for one that records its arguments, so no editor runs. Each
 * test binds the view first, which fills the list, and then checks rows, captions, scripted
 * dialogs and files on disk. Steps inside a test build on each other: the open folder, the
 * selected row and an injected fault carry over to the next step.
 */
#include "views/diagnosis/ZEMDocFiles.h"

#include "objects/configuration/File.h"
#include "platform/controls/ListView.h"
#include "platform/controls/RichTextBox.h"
#include "platform/win/MsgBox.h"
#include "views/diagnosis/ServerViewTesting_p.h"
#include "views/diagnosis/TextSearch.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSignalSpy>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

namespace zemviews {
namespace {

using namespace Qt::StringLiterals;

// The second line holds the mark that Alt+F3 looks for. The whole text is about a hundred bytes,
// which is why its size column shows "KB" without digits.
const QString KnldiagText = u"2024-01-15 08:30:15 kernel started\n"
                            u"2024-01-15 08:30:16 current write position\n"
                            u"2024-01-15 08:30:17 end\n"_s;

class ZEMDocFilesTest : public testing::ServerViewTest<ZEMDocFiles>
{
protected:
    // The profile has one file of each kind the view treats differently (text, binary, unknown
    // type) and folders nested three deep. KNLDIAG's filename is a path with slashes, so copy
    // names have something to replace; the inner folders have no description, so their names must
    // serve as row texts. The %1 takes KnldiagText.
    ZEMDocFilesTest()
        : ServerViewTest(uR"(<zemsim>
  <server name="localhost" release="7.6.00.12">
    <instance name="DB1" state="ONLINE">
      <operator name="dbm" password="dbm"/>
      <files>
        <file name="KNLDIAG" description="Database Messages" filename="/wrk/DB1/knldiag">%1</file>
        <file name="KNLDUMP" type="BINARY" description="Kernel Dump" filename="knldump">ABC</file>
        <file name="MISC" type="UNKNOWN" description="Other" filename="misc">other text</file>
        <folder name="DIAGHISTORY" description="Diagnosis History">
          <folder name="20240110_120000" date="20240110" time="120000">
            <file name="KNLDIAG" description="Database Messages">old messages</file>
            <folder name="DEEP"><file name="X">x</file></folder>
          </folder>
        </folder>
      </files>
    </instance>
  </server>
</zemsim>)"_s.arg(KnldiagText)
                             .toUtf8())
    {}
    // The locale is set before the base SetUp so that whatever that builds already formats dates
    // and numbers in US English.
    void SetUp() override
    {
        m_locale = QLocale();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        ServerViewTest::SetUp();
    }
    void Prepare() override
    {
        ASSERT_TRUE(m_folder.isValid());
        // The editor's copies get a folder of their own below m_folder, apart from the documents
        // path; QTemporaryDir removes both with the fixture.
        view.SetTemporaryFolder(m_folder.filePath(u"tmp"_s));
        QDir().mkpath(m_folder.filePath(u"tmp"_s));
        view.SetMyDocumentPath(m_folder.path());
        // Records the program followed by its arguments as one list and reports success, so the
        // view goes on as if an editor had opened.
        view.SetProgramStarter([this](const QString &program, const QStringList &arguments) {
            started << (QStringList{program} + arguments);
            platform::shell::StartResult result;
            result.started = true;
            return result;
        });
    }
    void TearDown() override
    {
        ServerViewTest::TearDown();
        QLocale::setDefault(m_locale);
    }
    QStringList Texts() const { return testing::ColumnTexts(*view.lvwFiles()); }
    // Clicks the row of that text as the user does.
    void ClickRow(const QString &text)
    {
        auto &items = view.lvwFiles()->ListItems();
        // Rows count from 1 up to and including Count().
        for (int row = 1; row <= items.Count(); ++row) {
            if (items.Item(row).Text() == text) {
                testing::ClickItem(*view.lvwFiles(), items.Item(row));
                return;
            }
        }
        // This failure does not end the test: the steps after it run on with whichever row was
        // selected before.
        ADD_FAILURE() << "no row " << text.toStdString();
    }
    QString Path(const QString &name) const { return m_folder.filePath(name); }
    // The server part of the copy names: the simulator's address without its port.
    QString Server() const { return host.database->Servername2(); }

    QList<QStringList> started;

private:
    QLocale m_locale;
    QTemporaryDir m_folder;
};

TEST_F(ZEMDocFilesTest, TheTopLevelListsFoldersFirstWithDescriptionsAndSortKeys)
{
    host.Bind(view);
    // Folders come before files, each shown by its description. The profile does not declare
    // "Database Analyzer".
    EXPECT_EQ(Texts(), (QStringList{u"Diagnosis History"_s, u"Database Analyzer"_s, u"Database Messages"_s,
                                    u"Kernel Dump"_s, u"Other"_s}));
    const auto &items = view.lvwFiles()->ListItems();
    const auto &folder = items.Item(1);
    // The row key is "K" followed by the item's name.
    EXPECT_EQ(folder.Key(), u"KDIAGHISTORY"_s);
    EXPECT_EQ(folder.SubItems(1), u"FOLDER"_s);
    // A folder has a single blank as its size text and its size key, where a small file has "KB"
    // and zeros; the blank decides its place when sorting by size below.
    EXPECT_EQ(folder.SubItems(2), u" "_s);
    EXPECT_EQ(folder.SubItems(4), u"DIAGHISTORY"_s);
    EXPECT_EQ(folder.SubItems(5), u" "_s);
    EXPECT_EQ(items.Item(2).SubItems(4), u"ANALYZER"_s); // the server's own folder
    const auto &knldiag = items.Item(3);
    EXPECT_EQ(knldiag.SubItems(1), u"ASCII"_s);
    EXPECT_EQ(knldiag.SubItems(2), u"KB"_s); // under half a kilobyte
    EXPECT_EQ(knldiag.SubItems(3), u"1/15/24 8:30:15 AM"_s);
    EXPECT_EQ(knldiag.SubItems(6), u"20240115083015"_s);
    EXPECT_EQ(items.Item(4).SubItems(1), u"BINARY"_s);
    EXPECT_EQ(items.Item(5).SubItems(1), QString()); // UNKNOWN shows no type
    // Headers count the row text as column 1, so headers 6 and 7 belong to SubItems(5) and
    // SubItems(6), the sort keys. Zero width hides them from the user while they stay available
    // for sorting.
    EXPECT_EQ(view.lvwFiles()->ColumnHeaders().Item(6).Width(), 0);
    EXPECT_EQ(view.lvwFiles()->ColumnHeaders().Item(7).Width(), 0);

    // Row 1 is selected after the fill: a folder opens but cannot be got.
    EXPECT_TRUE(host.ItemEnabled(cmdFilesView));
    EXPECT_FALSE(host.ItemEnabled(cmdFilesGet));
    EXPECT_FALSE(host.ItemEnabled(cmdFilesCloseFolder));
    ClickRow(u"Kernel Dump"_s);
    EXPECT_FALSE(host.ItemEnabled(cmdFilesView));
    EXPECT_FALSE(host.ItemEnabled(cmdFilesViewWithNotepad));
    EXPECT_TRUE(host.ItemEnabled(cmdFilesGet));
    EXPECT_TRUE(Visible(cmdFilesView));
    EXPECT_FALSE(Visible(cmdFilesBack));

    // "Size" sorts by its hidden key: the folders' blank comes first.
    auto &size = view.lvwFiles()->ColumnHeaders().Item(3);
    // A click on "Size" sorts by the hidden key in SubItems(5). A blank precedes any digit in text
    // order, so folders lead when ascending; the second click on the same column reverses the
    // order and puts them last.
    emit view.lvwFiles()->ColumnClick(&size);
    EXPECT_EQ(view.lvwFiles()->SortKey(), 5);
    EXPECT_EQ(items.Item(1).SubItems(1), u"FOLDER"_s);
    emit view.lvwFiles()->ColumnClick(&size);
    EXPECT_EQ(view.lvwFiles()->SortOrder(), platform::controls::lvwDescending);
    EXPECT_NE(items.Item(1).SubItems(1), u"FOLDER"_s);
    EXPECT_EQ(items.Item(items.Count()).SubItems(1), u"FOLDER"_s);
}

TEST_F(ZEMDocFilesTest, FoldersAreEnteredAndLeftWithoutReadingAgain)
{
    host.Bind(view);
    // The first view command enters the clicked folder. The second needs no click, because filling
    // the list selects row 1, here 20240110_120000.
    ClickRow(u"Diagnosis History"_s);
    host.Click(cmdFilesView);
    EXPECT_EQ(view.FolderDepth(), 1);
    EXPECT_EQ(Texts(), QStringList{u"20240110_120000"_s});
    // Without a description the name is already the row text, so the name column stays empty
    // instead of repeating it.
    EXPECT_EQ(view.lvwFiles()->ListItems().Item(1).SubItems(4), QString());
    EXPECT_TRUE(host.ItemEnabled(cmdFilesCloseFolder));
    host.Click(cmdFilesView);
    EXPECT_EQ(Texts(), (QStringList{u"DEEP"_s, u"KNLDIAG"_s}));
    ClickRow(u"DEEP"_s);
    host.Click(cmdFilesView);
    EXPECT_EQ(view.FolderDepth(), 3);
    EXPECT_EQ(Texts(), QStringList{u"X"_s});

    // Up from depth 3 lands in the folder of depth 2, with what was read there before.
    ASSERT_TRUE(Sim().InjectFault(u"command=file_getfirst error=\"-24994,ERR_PARAM:no reads\" count=always"_s));
    int escape = 27;
    emit view.lvwFiles()->KeyDown(escape, 0);
    EXPECT_EQ(view.FolderDepth(), 2);
    EXPECT_EQ(Texts(), (QStringList{u"DEEP"_s, u"KNLDIAG"_s}));
    // Two closes lead from depth 2 to the top level, where the command is disabled again.
    host.Click(cmdFilesCloseFolder);
    host.Click(cmdFilesCloseFolder);
    EXPECT_EQ(view.FolderDepth(), 0);
    EXPECT_EQ(Texts().first(), u"Diagnosis History"_s);
    EXPECT_FALSE(host.ItemEnabled(cmdFilesCloseFolder));

    // A folder that cannot be read leaves the list as it was and says why.
    platform::win::ScriptedDialogs dialogs;
    // Going down reads from the server even for a folder visited before, so the fault that did not
    // matter on the way up now shows. The depth must stay 0: a folder counts as entered once its
    // read has succeeded.
    ClickRow(u"Diagnosis History"_s);
    host.Click(cmdFilesView);
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_TRUE(dialogs.Calls()[0].prompt.startsWith(u"-24994 "_s));
    EXPECT_TRUE(dialogs.Calls()[0].prompt.contains(u"no reads"_s));
    EXPECT_EQ(view.FolderDepth(), 0);
    EXPECT_EQ(Texts().first(), u"Diagnosis History"_s);
}

TEST_F(ZEMDocFilesTest, AFileIsViewedSearchedSavedAndLeft)
{
    host.Bind(view);
    // Attached after Bind, so the count covers just opening the file and closing it.
    QSignalSpy captions(&view, &ZEMDocFiles::CaptionChanged);
    ClickRow(u"Database Messages"_s);
    // Enter on the list does the same as the view command: the text box replaces the list on the
    // same area and the menu switches to the text commands.
    int enter = 13;
    emit view.lvwFiles()->KeyDown(enter, 0);
    ASSERT_EQ(captions.count(), 1);
    EXPECT_EQ(captions.at(0).at(0).toString(), u"Check - Diagnosis Files - Database Messages"_s);
    EXPECT_TRUE(view.txtFile()->isVisibleTo(&view));
    EXPECT_FALSE(view.lvwFiles()->isVisibleTo(&view));
    EXPECT_EQ(view.txtFile()->Text(), KnldiagText);
    EXPECT_TRUE(Visible(cmdFilesFindWritePosition));
    EXPECT_FALSE(Visible(cmdFilesView));

    // Alt+F3 finds the write position; a text without it puts the caret at the end.
    int f3 = 114;
    int alt = 4;
    emit view.txtFile()->KeyDown(f3, alt);
    EXPECT_EQ(view.txtFile()->SelText(), u"current write position"_s);
    // The jump goes through the normal search state, so the mark also becomes the current search
    // text.
    EXPECT_EQ(view.Search().SearchText(), u"current write position"_s);
    view.txtFile()->SetSelStart(0);
    // F5 reads again and puts the caret at the top.
    int f5 = 116;
    int none = 0;
    // The caret is moved off the top first; otherwise position 0 after F5 would prove nothing.
    view.txtFile()->SetSelStart(10);
    emit view.txtFile()->KeyDown(f5, none);
    EXPECT_EQ(view.txtFile()->Text(), KnldiagText);
    EXPECT_EQ(view.txtFile()->SelStart(), 0);

    platform::win::ScriptedDialogs dialogs;
    // Answers are used in the order given: the first save is cancelled, the second gets the path.
    dialogs.AnswerFileCancel();
    dialogs.AnswerFile(Path(u"saved.txt"_s));
    host.Click(cmdFilesSaveAs); // cancelled: nothing written
    EXPECT_FALSE(QFile::exists(Path(u"saved.txt"_s)));
    host.Click(cmdFilesSaveAs);
    ASSERT_EQ(dialogs.FileCalls().size(), 2u);
    const auto &request = dialogs.FileCalls()[1];
    EXPECT_EQ(request.title, u"Save \"Check - Diagnosis Files\""_s);
    // The suggested name for a saved text is made from the item's name, KNLDIAG, with ".txt"
    // added. Copies made from the server file use its filename instead, as the tests below show.
    EXPECT_EQ(request.fileName, Server() + u"_DB1_KNLDIAG.txt"_s);
    EXPECT_EQ(request.initDir, view.MyDocumentPath());
    EXPECT_EQ(request.filter, u"Text Files(*.txt)|*.txt|All Files|*.*"_s);
    EXPECT_EQ(request.flags, 6);
    QFile saved(Path(u"saved.txt"_s));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(saved.readAll()), KnldiagText);

    int escape = 27;
    // Escape in the text box closes the file and not a folder; the caption loses the file's name
    // and the list is back.
    emit view.txtFile()->KeyDown(escape, none);
    ASSERT_EQ(captions.count(), 2);
    EXPECT_EQ(captions.at(1).at(0).toString(), u"Check - Diagnosis Files"_s);
    EXPECT_TRUE(view.lvwFiles()->isVisibleTo(&view));
    EXPECT_EQ(view.OpenFile(), nullptr);
    EXPECT_TRUE(Visible(cmdFilesView));
    EXPECT_FALSE(Visible(cmdFilesBack));

    // A text without the mark: the caret goes to the end.
    ClickRow(u"Other"_s);
    host.Click(cmdFilesView);
    ASSERT_EQ(view.txtFile()->Text(), u"other text"_s);
    emit view.txtFile()->KeyDown(f3, alt);
    EXPECT_EQ(view.txtFile()->SelStart(), view.txtFile()->TextLength());
    EXPECT_EQ(view.txtFile()->SelLength(), 0);
}

TEST_F(ZEMDocFilesTest, ABinaryFileIsCopiedThroughTheCopyProgramOnDoubleClick)
{
    host.Bind(view);
    platform::win::ScriptedDialogs dialogs;
    // The answer has to be scripted before the double click, because the file dialog opens while
    // that event is being handled.
    dialogs.AnswerFile(Path(u"dump.bin"_s));
    auto *list = view.lvwFiles();
    // Row 4 is the kernel dump. visualItemRect gives viewport coordinates, so the mouse events go
    // to the viewport and not to the list itself.
    const QPoint centre = list->visualItemRect(&list->ListItems().Item(4)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
    // A click followed by a double click must lead to one copy, not two.
    ASSERT_EQ(dialogs.FileCalls().size(), 1u);
    EXPECT_EQ(dialogs.FileCalls()[0].title, u"Copy File \"KNLDUMP\""_s);
    // The title shows the item's name, the suggested file name comes from its filename attribute,
    // "knldump", and no ending is added.
    EXPECT_EQ(dialogs.FileCalls()[0].fileName, Server() + u"_DB1_knldump"_s);
    EXPECT_EQ(dialogs.FileCalls()[0].filter, u"All Files|*.*"_s);
    QFile copy(Path(u"dump.bin"_s));
    // On failure the number of message boxes is printed, which tells a copy that reported an error
    // from one that silently wrote nothing.
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly)) << dialogs.Calls().size();
    EXPECT_EQ(copy.readAll(), "ABC");
    EXPECT_TRUE(dialogs.Calls().empty());
    EXPECT_EQ(view.OpenFile(), nullptr); // a binary file is not shown
}

TEST_F(ZEMDocFilesTest, ViewWithNotepadOpensACopyInTheTemporaryFolder)
{
    host.Bind(view);
    ClickRow(u"Other"_s); // type 3: enabled, does nothing
    EXPECT_TRUE(host.ItemEnabled(cmdFilesViewWithNotepad));
    host.Click(cmdFilesViewWithNotepad);
    EXPECT_TRUE(started.isEmpty());

    ClickRow(u"Database Messages"_s);
    host.Click(cmdFilesViewWithNotepad);
    // The filename "/wrk/DB1/knldiag" becomes "_wrk_DB1_knldiag". Its leading "_" follows the
    // separator after DB1, hence the double underscore.
    const QString copy = Path(u"tmp/"_s + Server() + u"_DB1__wrk_DB1_knldiag"_s);
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started[0], (QStringList{u"xdg-open"_s, copy}));
    QFile copied(copy);
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(copied.readAll()), KnldiagText);

    // An editor that cannot be started is reported, the copy stays.
    platform::win::ScriptedDialogs dialogs;
    // This starter leaves "started" at its default and sets an error text, which has to reach the
    // user in the message box.
    view.SetProgramStarter([](const QString &, const QStringList &) {
        platform::shell::StartResult result;
        result.errorText = u"No such file or directory"_s;
        return result;
    });
    host.Click(cmdFilesViewWithNotepad);
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].title, u"Error"_s);
    EXPECT_TRUE(dialogs.Calls()[0].prompt.contains(u"No such file or directory"_s));
    EXPECT_TRUE(QFile::exists(copy));

    // A copy that fails shows the error and starts no editor.
    view.SetProgramStarter([this](const QString &program, const QStringList &arguments) {
        started << (QStringList{program} + arguments);
        return platform::shell::StartResult{true, 0, {}, 1};
    });
    // The wrong password makes the copy fail. The message quotes the command line, and the two
    // checks on it make sure that "*" stands where the password was.
    host.database->SetPassword(u"wrong"_s);
    host.Click(cmdFilesViewWithNotepad);
    EXPECT_EQ(started.size(), 1);
    ASSERT_EQ(dialogs.Calls().size(), 2u);
    EXPECT_TRUE(dialogs.Calls()[1].prompt.contains(u"-u *"_s));
    EXPECT_FALSE(dialogs.Calls()[1].prompt.contains(u"wrong"_s));
}

TEST_F(ZEMDocFilesTest, ResetWhileAFileIsOpenReturnsToTheTopLevelSilently)
{
    host.Bind(view);
    ClickRow(u"Diagnosis History"_s);
    // The two view commands go down to depth 2, the second through the preselected row, so that
    // Reset has both folders and an open file to drop.
    host.Click(cmdFilesView);
    host.Click(cmdFilesView);
    ClickRow(u"KNLDIAG"_s);
    QSignalSpy captions(&view, &ZEMDocFiles::CaptionChanged);
    host.Click(cmdFilesView);
    EXPECT_EQ(captions.at(0).at(0).toString(), u"Check - Diagnosis Files - KNLDIAG"_s);
    EXPECT_EQ(view.txtFile()->Text(), u"old messages"_s);
    host.Leave(view);
    // The one caption is that of opening the file. Leaving the view closes the file without
    // announcing the plain caption, unlike Escape.
    EXPECT_EQ(captions.count(), 1);
    EXPECT_EQ(view.FolderDepth(), 0);
    EXPECT_EQ(view.OpenFile(), nullptr);
    EXPECT_TRUE(view.lvwFiles()->isVisibleTo(&view));
    EXPECT_EQ(view.txtFile()->Text(), QString());
    // A second Bind on the same view must start at the top level again, with no trace of the
    // folders entered before.
    host.Bind(view);
    EXPECT_EQ(Texts().first(), u"Diagnosis History"_s);
}

} // namespace
} // namespace zemviews
