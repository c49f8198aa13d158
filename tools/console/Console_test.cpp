/*
 * Checks the console at three distances: by direct calls on Application and its main window,
 * through the automation object by member name, and over a private D-Bus session, both to an
 * object exported here and to the separately started program. The main window and its numbering
 * are shared by the whole process, so the fixture ends them after each of its tests and each one
 * counts from 1 again. Menu handlers are called directly and act on the active console, which is
 * why tests activate one first. Dialogs and message boxes get scripted answers, and their requests
 * are recorded for checking.
 */
#include "platform/com/AutomationError.h"
#include "platform/com/AutomationServer.h"
#include "platform/com/ObjectFactory.h"
#include "platform/com/testing/AutomationTesting.h"
#include "platform/controls/CommonDialog.h"
#include "platform/ipc/AutomationBus.h"
#include "platform/ipc/testing/PrivateBus.h"
#include "platform/ipc/testing/ProcessBus.h"
#include "platform/testing/TestEnvironment.h"
#include "platform/win/MsgBox.h"
#include "tools/console/Application.h"
#include "tools/console/frmChild.h"
#include "tools/console/frmMain.h"
#include "tools/console/modMain.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDBusConnection>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <memory>
#include <thread>

namespace zemconsole {
namespace {

using namespace Qt::StringLiterals;

using platform::com::testing::ErrorNumberOf;

// Every test of the program talks to the one private session bus of the process, installed
// before the first test runs.
struct SessionBus
{
    static QString Address() { return platform::ipc::testing::ProcessBus().Address(); }
};

// Fixture for the tests that run the console inside this process. Its destructor calls HideForm
// even after a failed assertion, so no window, console or number leaks into the next test.
class ConsoleTest : public ::testing::Test
{
protected:
    ~ConsoleTest() override { console.HideForm(); }

    // Needs a main window: call OpenConsole or ShowForm first, and don't use it after HideForm,
    // when MainWindow() is null.
    frmMain &Window() { return *Application::MainWindow(); }
    // Gives null for a console that was closed and throws the range error for a number outside the
    // table.
    frmChild *Console(qint16 n) { return Window().Console(n); }
    // Closes a console as the user does with its close box.
    void CloseByHand(qint16 n)
    {
        // A console deletes itself on close, but only through a deferred delete event. Sending
        // that event at once runs the destructor, which empties the console's slot in the table
        // before the test goes on.
        Console(n)->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void Activate(qint16 n) { Window().Area()->setActiveSubWindow(Console(n)); }

    Application console;
    // Answers are queued before the call that opens a dialog. FileCalls() records the file dialogs
    // and Calls() the message boxes.
    platform::win::ScriptedDialogs dialogs;
};

TEST_F(ConsoleTest, NumbersAreNeverHandedOutTwiceUntilHideForm)
{
    EXPECT_EQ(console.OpenConsole(), 1);
    EXPECT_EQ(console.OpenConsole(), 2);
    EXPECT_TRUE(Window().isVisible());
    CloseByHand(1);
    // Number 1 is free again, yet the next console gets 3: a client still holding 1 must not write
    // into somebody else's console.
    EXPECT_EQ(console.OpenConsole(), 3);
    EXPECT_EQ(Window().Area()->subWindowList().size(), 2);

    // Exit unloads every console but keeps the numbering.
    Window().mnuFileExit_Click();
    // Exit only hides the window object, so its counter stays at 3 and the next console is 4.
    EXPECT_FALSE(Window().isVisible());
    EXPECT_EQ(Window().Area()->subWindowList().size(), 0);
    EXPECT_EQ(console.OpenConsole(), 4);
    EXPECT_TRUE(Window().isVisible());

    // HideForm ends the window object together with its counter, so a new window starts at 1.
    console.HideForm();
    EXPECT_EQ(Application::MainWindow(), nullptr);
    EXPECT_EQ(console.OpenConsole(), 1);
}

TEST_F(ConsoleTest, CallsForClosedOrUnknownConsolesDoNothingOrFailWithARangeError)
{
    // No main window object: an error, and no window is made.
    EXPECT_EQ(ErrorNumberOf([&] { console.AddLine(1, u"x"_s); }), platform::com::ErrObjectNotSet);
    EXPECT_EQ(Application::MainWindow(), nullptr);
    // A main window without any console yet: every number is outside the table.
    console.ShowForm();
    EXPECT_EQ(ErrorNumberOf([&] { console.AddLine(0, u"x"_s); }),
              platform::com::ErrSubscriptOutOfRange);

    ASSERT_EQ(console.OpenConsole(), 1);
    ASSERT_EQ(console.OpenConsole(), 2);
    console.AddLine(2, u"kept"_s);
    CloseByHand(1);
    // The slot of a closed console is empty but still inside the table, so the call is dropped
    // without an error.
    EXPECT_EQ(ErrorNumberOf([&] { console.AddLine(1, u"lost"_s); }), 0);
    EXPECT_EQ(ErrorNumberOf([&] { console.SetTitle(3, u"lost"_s); }), 0); // inside the bound 3
    EXPECT_EQ(ErrorNumberOf([&] { console.AddLine(0, u"lost"_s); }), 0);
    // The table grows in steps of three: the first console sets the bound to 3, so 0 to 3 are
    // accepted although only two consoles were opened.
    EXPECT_EQ(Window().UpperBound(), 3);
    EXPECT_EQ(ErrorNumberOf([&] { console.AddLine(4, u"x"_s); }),
              platform::com::ErrSubscriptOutOfRange);
    EXPECT_EQ(ErrorNumberOf([&] { console.AddLine(-1, u"x"_s); }),
              platform::com::ErrSubscriptOutOfRange);
    EXPECT_EQ(Console(2)->Text(), u"kept\r\n"_s);

    // These are consoles 3 and 4. The fourth passes the bound 3 and moves it to 6.
    console.OpenConsole();
    console.OpenConsole();
    EXPECT_EQ(Window().UpperBound(), 6);
}

TEST_F(ConsoleTest, AppendsKeepLineEndsAndALongTextIsCutToItsLast55000Characters)
{
    const qint16 n = console.OpenConsole();
    // AddResult makes CR LF of each LF, AddLine adds the line end after "two", and the last call
    // turns "a\r\nb" into "a\r\r\nb". The box shows every one of these as a single break.
    console.AddResult(n, u"one\ntwo"_s);
    console.AddLine(n, QString());
    console.AddResult(n, u"a\r\nb"_s);
    EXPECT_EQ(Console(n)->Text(), u"one\r\ntwo\r\na\r\r\nb"_s);
    EXPECT_EQ(Console(n)->txtConsole()->toPlainText(), u"one\ntwo\na\nb"_s);

    QString start;
    // The repeating alphabet makes a cut at a slightly wrong place show up as different letters,
    // not just as a different length.
    for (int index = 0; index < 64990; ++index)
        start += QChar(u'a' + index % 26);
    Console(n)->SetText(start);
    const QString added = u"0123456789ABCDEFGHIJ"_s;
    // 64990 + 20 = 65010 characters exceed the limit of 65000, so the append drops the first 10010
    // and keeps the last 55000.
    console.AddText(n, added);
    const QString text = Console(n)->Text();
    EXPECT_EQ(text.size(), ConsoleTextKept);
    EXPECT_EQ(text, QString(start + added).right(ConsoleTextKept));
    // Each write leaves the caret at the end with nothing selected, so the newest text stays in
    // view.
    const QTextCursor caret = Console(n)->txtConsole()->textCursor();
    EXPECT_FALSE(caret.hasSelection());
    EXPECT_TRUE(caret.atEnd());
}

TEST_F(ConsoleTest, SaveAsProposesTheConsolesFileNameAndWritesItsTextWithALineEnd)
{
    QTemporaryDir folder(platform::testing::TestHome() + u"/saved-XXXXXX"_s);
    console.SetMyDocumentPath(folder.path());
    const qint16 unnamed = console.OpenConsole();
    console.AddLine(unnamed, u"unnamed"_s);
    Activate(unnamed);
    // Without a file name the proposal is the bare extension. Cancelling ends Save As right after
    // the dialog.
    dialogs.AnswerFileCancel();
    Window().mnuFileSaveAs_Click();
    ASSERT_EQ(dialogs.FileCalls().size(), 1u);
    EXPECT_EQ(dialogs.FileCalls()[0].fileName, u".txt"_s);

    const qint16 n = console.OpenConsole();
    console.SetFilename(n, u"LOCAL_DB1"_s);
    console.AddLine(n, u"OpenSession ,DB1,"_s);
    console.AddText(n, u"OK"_s);
    Activate(n);
    const QString path = folder.filePath(u"LOCAL_DB1.txt"_s);
    dialogs.AnswerFile(path);
    Window().mnuFileSaveAs_Click();
    ASSERT_EQ(dialogs.FileCalls().size(), 2u);
    const platform::win::FileDialogRequest &request = dialogs.FileCalls()[1];
    EXPECT_EQ(request.title, u"Save As"_s);
    EXPECT_EQ(request.fileName, u"LOCAL_DB1.txt"_s);
    EXPECT_EQ(request.initDir, folder.path());
    EXPECT_EQ(request.filter, u"Text Files(*.txt)|*.txt|All Files|*.*"_s);
    EXPECT_EQ(request.filterIndex, 1);
    EXPECT_EQ(request.flags,
              platform::controls::cdlOFNOverwritePrompt | platform::controls::cdlOFNHideReadOnly);
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The second line was added without a line end; the final CR LF comes from Save As.
    EXPECT_EQ(saved.readAll(), QByteArray("OpenSession ,DB1,\r\nOK\r\n"));
    // A successful save shows no message box.
    EXPECT_TRUE(dialogs.Calls().empty());

    // A file that cannot be written is reported, not dropped.
    dialogs.AnswerFile(folder.filePath(u"missing/folder/trace.txt"_s));
    Window().mnuFileSaveAs_Click();
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_TRUE(dialogs.Calls()[0].prompt.contains(u"missing/folder/trace.txt"_s));
    EXPECT_FALSE(QFile::exists(folder.filePath(u"missing/folder/trace.txt"_s)));
}

// Save As offers the document folder while it is there and the user's own; a folder that is
// gone, or a temporary one outside the home (a demo's, removed at its end), gives way to the
// user's documents folder.
TEST_F(ConsoleTest, SaveAsOffersTheDocumentsFolderWhenTheDocumentFolderIsGoneOrTemporary)
{
    const QString documents = platform::testing::TestHome() + u"/Documents"_s;
    ASSERT_TRUE(QDir().mkpath(documents));
    // This folder lies below the test's home and stands for one of the user's own.
    QTemporaryDir own(platform::testing::TestHome() + u"/own-XXXXXX"_s);
    QTemporaryDir temporary(QDir::tempPath() + u"/zemdemo-XXXXXX"_s);
    // Guards the premise of the second case: a folder below the home would not count as temporary.
    ASSERT_FALSE(temporary.path().startsWith(platform::testing::TestHome()));
    const std::pair<const char *, std::pair<QString, QString>> cases[] = {
        {"the user's own folder", {own.path(), own.path()}},
        {"a temporary folder", {temporary.path(), documents}},
        {"a folder that is gone", {own.path() + u"/gone"_s, documents}},
        {"none set", {QString(), documents}},
    };
    const qint16 n = console.OpenConsole();
    Activate(n);
    // The document path is read anew for each Save As, so one console serves all the cases; every
    // dialog is cancelled and only its initial folder matters.
    for (const auto &[name, paths] : cases) {
        SCOPED_TRACE(name);
        console.SetMyDocumentPath(paths.first);
        dialogs.AnswerFileCancel();
        Window().mnuFileSaveAs_Click();
        ASSERT_FALSE(dialogs.FileCalls().empty());
        EXPECT_EQ(dialogs.FileCalls().back().initDir, paths.second);
    }
    EXPECT_EQ(dialogs.FileCalls().size(), std::size(cases));
}

TEST_F(ConsoleTest, EditMenuFollowsTheActiveConsoleItsSelectionAndTheClipboard)
{
    console.ShowForm();
    frmMain &window = Window();
    // Refreshes the entries as opening the Edit menu does and returns them in the order Cut, Copy,
    // Paste, Delete, Select All, Clear.
    const auto states = [&window] {
        window.mnuEdit_Click();
        return std::vector<bool>{window.mnuEditCut->isEnabled(),      window.mnuEditCopy->isEnabled(),
                                 window.mnuEditPaste->isEnabled(),    window.mnuEditDelete->isEnabled(),
                                 window.mnuEditSelectAll->isEnabled(), window.mnuEditClear->isEnabled()};
    };
    QGuiApplication::clipboard()->setText(u"pasted"_s);
    // The clipboard holds text, but without an active console even Paste is off.
    EXPECT_EQ(states(), std::vector<bool>(6, false));
    window.mnuFile_Click();
    EXPECT_FALSE(window.mnuFileSaveAs->isEnabled());
    // A disabled entry must not answer its shortcut either, so no file dialog may come up.
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(dialogs.FileCalls().empty());

    const qint16 n = console.OpenConsole();
    Activate(n);
    // An empty console can take a paste and be cleared; the other entries need text or a
    // selection.
    EXPECT_EQ(states(), (std::vector<bool>{false, false, true, false, false, true}));
    QGuiApplication::clipboard()->clear();
    EXPECT_EQ(states(), (std::vector<bool>{false, false, false, false, false, true}));
    console.AddLine(n, u"GET STATE"_s);
    // Text alone enables Select All, while Cut, Copy and Delete wait for a selection.
    EXPECT_EQ(states(), (std::vector<bool>{false, false, false, false, true, true}));

    window.mnuEditSelectAll_Click();
    EXPECT_EQ(states(), (std::vector<bool>{true, true, false, true, true, true}));
    window.mnuEditCopy_Click();
    // The copy is taken from the text box, so the stored CR LF arrives on the clipboard as a plain
    // line break.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"GET STATE\n"_s);
    window.mnuEditDelete_Click();
    // Deleting in the box counts as an edit, which carries over to the console's stored text.
    EXPECT_EQ(Console(n)->Text(), QString());
    // The menu's Delete asks for an undoable change, unlike the default of clsEditTextBox::Delete.
    EXPECT_TRUE(Console(n)->Edit()->CanUndo());
    console.AddText(n, u"x"_s);
    window.mnuEditClear_Click();
    EXPECT_EQ(Console(n)->Text(), QString());
}

TEST_F(ConsoleTest, WindowMenuTilesListsAndKeepsTheWindowOnTopInPlace)
{
    for (int index = 0; index < 3; ++index)
        console.OpenConsole();
    frmMain &window = Window();
    window.resize(900, 600);
    console.SetTitle(2, u"<Local>:DB2 (2A)"_s);
    Activate(2);

    window.Tile(Qt::Vertical); // Tile Horizontally: one below the other, each the full width
    const int width = window.Area()->viewport()->width();
    // Carries the end of one row to the start of the next, so a gap or an overlap of a single
    // pixel fails.
    int top = 0;
    for (qint16 n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(Console(n)->geometry().left(), 0);
        EXPECT_EQ(Console(n)->geometry().width(), width);
        EXPECT_EQ(Console(n)->geometry().top(), top);
        top = Console(n)->geometry().bottom() + 1;
    }
    window.Tile(Qt::Horizontal); // Tile Vertically: side by side
    EXPECT_EQ(Console(1)->geometry().top(), Console(3)->geometry().top());
    EXPECT_LT(Console(1)->geometry().left(), Console(3)->geometry().left());

    window.mnuWindowList_Click();
    QStringList listed;
    QString checked;
    // The list menu is found by its title among the window's menus, and its entries exist only
    // once the click handler has filled it.
    for (QMenu *menu : window.findChildren<QMenu *>()) {
        if (menu->title() != u"Window &List"_s)
            continue;
        for (QAction *entry : menu->actions()) {
            listed << entry->text();
            if (entry->isChecked())
                checked = entry->text();
        }
    }
    // Entries come in the order the consoles were opened, and a console without a title of its own
    // appears under the default caption.
    EXPECT_EQ(listed, (QStringList{u"Console"_s, u"<Local>:DB2 (2A)"_s, u"Console"_s}));
    EXPECT_EQ(checked, u"<Local>:DB2 (2A)"_s);

    const QRect place = window.geometry();
    // setChecked() doesn't emit triggered(), so the handler is called by hand.
    window.mnuWindowOnTop->setChecked(true);
    window.mnuWindowOnTop_Click();
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Changing a window flag hides the window in Qt; the handler has to bring back both its place
    // and its visibility.
    EXPECT_EQ(window.geometry(), place);
    EXPECT_TRUE(window.isVisible());
}

// A session's caption names the program it belongs to: the suite's programs name their
// sessions alike ("server:port:database (1)" in each process), so the console adds the
// caller's program and process. A call from within the console itself keeps the caption.
TEST_F(ConsoleTest, ACaptionSetByAClientNamesTheClientsProgramAndProcess)
{
    ASSERT_FALSE(SessionBus::Address().isEmpty()) << "dbus-daemon did not start";
    platform::com::AutomationServer server(SessionBus::Address());
    ASSERT_TRUE(server.Export(u"zemconsole.CaptionTest"_s, Application::AutomationObject()));
    const qint16 n = console.OpenConsole();
    const QString title = u"127.0.0.1:39465:ERP (1)"_s;
    // Both flags are shared with the client thread. failed starts as true, so only an answered
    // call can clear it.
    std::atomic<bool> answered = false;
    std::atomic<bool> failed = true;
    // The call waits for its reply, and the reply comes from the object exported by this thread.
    // The client therefore needs a thread of its own while this one keeps handling events.
    std::thread client([&] {
        {
            const QDBusConnection bus
                = QDBusConnection::connectToBus(SessionBus::Address(), u"caption-client"_s);
            platform::ipc::BusProxy proxy(
                bus, platform::ipc::AutomationServiceName(u"zemconsole.CaptionTest"_s),
                QString::fromLatin1(platform::ipc::AutomationPath));
            failed = proxy.Call({false, u"SetTitle"_s, {n, title}}).failed;
        }
        // The connection and the proxy have gone out of scope by now, so the named connection can
        // be closed.
        QDBusConnection::disconnectFromBus(u"caption-client"_s);
        answered = true;
    });
    // Handles events until the client is done, or for ten seconds at most.
    QDeadlineTimer deadline(10000);
    while (!answered && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    client.join();
    ASSERT_FALSE(failed);
    // The client is a thread of this process, so the program name and process number expected are
    // the test's own.
    EXPECT_EQ(Console(n)->windowTitle(),
              u"%1 - %2, process %3"_s
                  .arg(title, QFileInfo(QCoreApplication::applicationFilePath()).fileName())
                  .arg(QCoreApplication::applicationPid()));
    // The same title set by a direct call has no client behind it and stays as it is.
    console.SetTitle(n, title);
    EXPECT_EQ(Console(n)->windowTitle(), title);
}

TEST_F(ConsoleTest, ConsolesOpenLargeEnoughToReadEachOffsetFromTheOneBefore)
{
    const qint16 first = console.OpenConsole();
    const qint16 second = console.OpenConsole();
    // Consoles get their size and place when first shown, so their geometry is read only after the
    // window is up.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window()));
    const QRect workspace = Window().Area()->viewport()->rect();
    const QRect one = Console(first)->geometry();
    const QRect two = Console(second)->geometry();
    EXPECT_GE(one.width(), workspace.width() * 3 / 4);
    EXPECT_GE(one.height(), workspace.height() * 3 / 4);
    // Later consoles are moved, not shrunk.
    EXPECT_EQ(two.size(), one.size());
    EXPECT_TRUE(workspace.contains(one)) << one.x() << "," << one.y() << " " << one.width() << "x" << one.height();
    EXPECT_TRUE(workspace.contains(two)) << two.x() << "," << two.y() << " " << two.width() << "x" << two.height();
    EXPECT_GT(two.top(), one.top()); // the title bar of the one before stays in sight
    EXPECT_GT(two.left(), one.left());
}

TEST_F(ConsoleTest, TwoClientsShareOneMainWindowAndOneNumbering)
{
    // Two automation objects stand for two clients; the path set through the first is read back
    // through the second, and the numbering runs on across both.
    const platform::com::DispatchPtr first = Application::AutomationObject();
    const platform::com::DispatchPtr second = Application::AutomationObject();
    first->Put(u"MyDocumentPath"_s, u"/home/op/Documents/plx/ZEM"_s);
    EXPECT_EQ(first->Invoke(u"OpenConsole"_s).toInt(), 1);
    // Member names are found whatever their case.
    EXPECT_EQ(second->Invoke(u"opencONSOLE"_s).toInt(), 2);
    EXPECT_EQ(second->Invoke(u"MyDocumentPath"_s).toString(), u"/home/op/Documents/plx/ZEM"_s);
    second->Invoke(u"SetTitle"_s, {2, u"<Local>:DB1 (1F)"_s});
    EXPECT_EQ(Window().Area()->subWindowList().size(), 2);
    EXPECT_EQ(Console(2)->windowTitle(), u"<Local>:DB1 (1F)"_s);
    // With two consoles the bound is 3, so 9 lies outside the table and the error passes through
    // Invoke with its number.
    EXPECT_EQ(ErrorNumberOf([&] { first->Invoke(u"AddLine"_s, {9, u"x"_s}); }),
              platform::com::ErrSubscriptOutOfRange);
}

TEST(ConsoleStartTest, StartedByHandItOpensItsEmptyWindow)
{
    // No fixture cleans up here; End() below has to remove the window itself, which the last check
    // confirms.
    ASSERT_TRUE(modMain::Main(false));
    const frmMain *window = Application::MainWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), u"Console"_s);
    EXPECT_TRUE(window->Area()->subWindowList().isEmpty());
    modMain::End();
    EXPECT_EQ(Application::MainWindow(), nullptr);
}

// The program itself, started by CreateObject from its class registration.
TEST(ConsoleProgramTest, CreateObjectStartsTheRegisteredConsoleOnceForEveryClient)
{
    ASSERT_FALSE(SessionBus::Address().isEmpty()) << "dbus-daemon did not start";
    // CreateObject finds the program to start through this registration; an unregistered name
    // yields null instead of an object.
    ASSERT_TRUE(platform::com::testing::RegisterTestProgram(
        modMain::ProgID, u"{6A3E2C71-0C9B-4E4B-9F40-5C1E0D2B7A21}"_s,
        platform::testing::BinDir() + u"/zemconsole"_s));
    EXPECT_EQ(platform::com::CreateObject(u"zemconsole.Unregistered"_s), nullptr);
    const platform::com::DispatchPtr first = platform::com::CreateObject(modMain::ProgID);
    ASSERT_NE(first, nullptr);
    // The process that owns the name on the bus is the started program. It is compared again after
    // the second client has done its work.
    const uint pid = platform::ipc::testing::PrivateBus::OwnerPid(modMain::ProgID);
    EXPECT_NE(pid, 0u);
    const platform::com::DispatchPtr second = platform::com::CreateObject(modMain::ProgID);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->Invoke(u"OpenConsole"_s).toInt(), 1);
    // The second object continues the first one's numbering, so both talk to the same main window.
    EXPECT_EQ(second->Invoke(u"OpenConsole"_s).toInt(), 2);
    EXPECT_EQ(platform::ipc::testing::PrivateBus::OwnerPid(modMain::ProgID), pid);
    // The range error keeps its number on the way back from the other process.
    EXPECT_EQ(ErrorNumberOf([&] { first->Invoke(u"AddLine"_s, {7, u"x"_s}); }),
              platform::com::ErrSubscriptOutOfRange);
    platform::ipc::testing::PrivateBus::EndAutomationPrograms();
}

} // namespace
} // namespace zemconsole
