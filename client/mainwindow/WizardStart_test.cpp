#include "client/mainwindow/WizardStart.h"

#include "client/mainwindow/ConnectTesting_p.h"
#include "client/mainwindow/InstanceDisplay.h"
#include "client/mainwindow/modCmdSet.h"
#include "objects/session/Database.h"
#include "platform/codec/PasswordCodec.h"
#include "platform/ipc/DBusInstanceNotifier.h"
#include "platform/ipc/InstanceReceiver.h"
#include "platform/win/MsgBox.h"
#include "settings/Database.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace zemclient {
namespace {

// The table runs Arguments from a full connection down to an empty one. The user is " dbm " with
// blanks on purpose, since the vector must hold the trimmed "dbm". "no mode" passes an option name
// with an empty mode, and then neither of the two may appear.
TEST(WizardStartTest, ArgumentVectorsHoldTheSetPartsInTheirOrder)
{
    WizardStart::Connection live;
    live.server = QStringLiteral("dbhost:7210");
    live.database = QStringLiteral("PRODDB");
    live.user = QStringLiteral(" dbm ");
    live.password = QStringLiteral("pw");
    live.kernel = WizardStart::KernelWord(1);
    WizardStart::Connection everything = live;
    everything.encryption = true;
    everything.console = true;
    struct Case
    {
        // Goes into the trace, so that a failure names the case it came from.
        const char *what;
        WizardStart::Connection connection;
        QString option, mode;
        QStringList expected;
    };
    const Case cases[] = {
        {"initialize",
         live,
         QStringLiteral("createtype"),
         QStringLiteral("INIT"),
         {"-n", "dbhost:7210", "-d", "PRODDB", "-u", "dbm", "-kernel", "fast", "-createtype",
          "INIT"}},
        {"all switches",
         everything,
         QStringLiteral("configtype"),
         QStringLiteral("LOG"),
         {"-n", "dbhost:7210", "-d", "PRODDB", "-u", "dbm", "-kernel", "fast", "-e", "-c",
          "-configtype", "LOG"}},
        {"no mode",
         live,
         QStringLiteral("recoverymode"),
         QString(),
         {"-n", "dbhost:7210", "-d", "PRODDB", "-u", "dbm", "-kernel", "fast"}},
        {"no entry",
         {},
         QStringLiteral("recoverymode"),
         QStringLiteral("INIT"),
         {"-recoverymode", "INIT"}},
        {"nothing", {}, QString(), QString(), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WizardStart::Arguments(c.connection, c.option, c.mode), c.expected);
    }
    // Whether the password is sent hangs on the trimmed user: " dbm " leaves "dbm", so "pw" comes
    // back. The default connection has no user and so sends nothing.
    EXPECT_EQ(WizardStart::StandardInputLine(live), QStringLiteral("pw"));
    EXPECT_EQ(WizardStart::StandardInputLine({}), QString());
}

TEST(WizardStartTest, KernelWordsAndTheTutorialGate)
{
    // 0, 5 and -1 lie outside the four known variants and must give an empty word, which makes
    // Arguments drop -kernel altogether.
    const std::pair<qint32, const char *> words[]
        = {{0, ""}, {1, "fast"}, {2, "quick"}, {3, "slow"}, {4, "test"}, {5, ""}, {-1, ""}};
    for (const auto &[kernel, word] : words)
        EXPECT_EQ(WizardStart::KernelWord(kernel), QLatin1StringView(word)) << kernel;
    // The versions are packed one byte per part, so 0x07050013 is 7.5.0 patch 19. The gate does
    // not simply rise with the version: 0x07050013 passes while the higher 0x07060001 does not,
    // because 7.6 has its own lowest patch.
    const std::pair<qint32, bool> releases[]
        = {{0x07040410, false}, {0x07050012, false}, {0x07050013, true},
           {0x07060001, false}, {0x07060002, true},  {0x07070000, true}};
    // The mask keeps major and minor, so 0x07060002 is passed together with 0x07060000.
    for (const auto &[version, can] : releases)
        EXPECT_EQ(modCmdSet::CanLoadTutorial(version, version & 0xffff0000), can)
            << std::hex << version;
}

TEST(WizardStartTest, ConnectionComesFromTheSessionElseFromTheEntry)
{
    // The entry holds a port, an encoded password with blanks around it and the console switch.
    // ConnectionOf has to join the port to the name, and to decode the password before it trims it
    // to "stored".
    zemsettings::Database entry;
    entry.SetServerName(QStringLiteral("dbhost"));
    entry.SetPort(7210);
    entry.SetDatabaseName(QStringLiteral("HR"));
    entry.SetUsername(QStringLiteral("op"));
    platform::codec::PasswordCodec codec;
    entry.SetPassword(codec.Encode(QStringLiteral("  stored  ")));
    entry.SetKernel(3);
    entry.SetShowConsole(true);
    const WizardStart::Connection fromEntry = WizardStart::ConnectionOf(&entry, nullptr);
    EXPECT_EQ(fromEntry.server, QStringLiteral("dbhost:7210"));
    EXPECT_EQ(fromEntry.password, QStringLiteral("stored"));
    EXPECT_EQ(fromEntry.kernel, QStringLiteral("slow"));
    EXPECT_TRUE(fromEntry.console);

    // The session differs from the entry in port, password, kernel and console, so a field taken
    // from the wrong source shows up. The expected server has no ":7210" and console is false,
    // although the entry sets both: the two sources are not mixed. The session's password keeps
    // its blanks.
    zemobjects::Database live;
    live.SetServername(QStringLiteral("dbhost"));
    live.SetDatabaseName(QStringLiteral("HR"));
    live.SetUserName(QStringLiteral("op"));
    live.SetPassword(QStringLiteral(" live "));
    live.SetKernelWanted(zemobjects::ZEMDatabaseKernelConstants(2));
    const WizardStart::Connection fromSession = WizardStart::ConnectionOf(&entry, &live);
    EXPECT_EQ(fromSession.server, QStringLiteral("dbhost"));
    EXPECT_EQ(fromSession.password, QStringLiteral(" live "));
    EXPECT_EQ(fromSession.kernel, QStringLiteral("quick"));
    EXPECT_FALSE(fromSession.console);
}

// A desktop without a session bus, for the programs of this process, while it lives.
class NoSessionBus
{
public:
    // The address leads to no bus, so the connection handed over is one that never got connected.
    // Its name is needed again in the destructor.
    NoSessionBus()
    {
        const QDBusConnection none = QDBusConnection::connectToBus(
            QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("nobus"));
        platform::ipc::SetAnnouncementBus(none);
    }
    // The setting is taken back first and the named connection dropped afterwards, so the setting
    // never refers to a connection that is already gone.
    ~NoSessionBus()
    {
        platform::ipc::SetAnnouncementBus(std::nullopt);
        QDBusConnection::disconnectFromBus(QStringLiteral("nobus"));
    }
    // A copy's destructor would take the setting back while the first object still lives.
    NoSessionBus(const NoSessionBus &) = delete;
    NoSessionBus &operator=(const NoSessionBus &) = delete;
};

// A script that runs until the file go exists.
void WriteWaitingScript(const QString &program, const QString &go)
{
    // A failing ASSERT_TRUE leaves just this helper; the calling test goes on and fails at its own
    // checks.
    QFile script(program);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The path stands in double quotes so that a folder name with blanks stays one word for the
    // shell. The 20 ms sleep bounds how late the script sees the file.
    script.write("#!/bin/sh\nwhile [ ! -e \"" + QFile::encodeName(go)
                 + "\" ]; do sleep 0.02; done\n");
    // The file must be closed before the start: this writes out the buffered text, and Linux
    // refuses to execute a file that is still open for writing.
    script.close();
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Both ways of watching a started program call back once it ends, and not before.
TEST(WizardStartTest, AStartedProgramIsSeenEndingByDescriptorAndByPolling)
{
    // Both ways go through the same steps, so the polling fallback is tested even where process
    // descriptors exist.
    for (const auto watching :
         {WizardStart::ProcessWatching::Descriptor, WizardStart::ProcessWatching::Polling}) {
        SCOPED_TRACE(int(watching));
        // A fresh folder for each pass: the go file left by the first would end the second script
        // at once.
        QTemporaryDir folder;
        const QString program = folder.filePath(QStringLiteral("wizard"));
        const QString go = folder.filePath(QStringLiteral("go"));
        WriteWaitingScript(program, go);
        qint64 processId = 0;
        // A detached start gives a program that is not a child of this process, which is the
        // situation WhenProcessEnds has to deal with.
        ASSERT_TRUE(QProcess::startDetached(program, {}, folder.path(), &processId));
        QObject context;
        int ended = 0;
        // The calls are counted, not just flagged, so that a second one can be noticed below. The
        // 700 ms wait that follows spans two looks of the polling way, at 250 and 500 ms.
        ASSERT_TRUE(WizardStart::WhenProcessEnds(processId, &context, [&] { ++ended; },
                                                 watching));
        // Still running after several looks.
        EXPECT_FALSE(QTest::qWaitFor([&] { return ended > 0; }, 700));
        // Creating the empty file is the signal; the temporary QFile closes it at the end of the
        // statement.
        QFile(go).open(QIODevice::WriteOnly);
        QElapsedTimer timer;
        timer.start();
        EXPECT_TRUE(QTest::qWaitFor([&] { return ended > 0; }, 5000));
        // The script's sleep of 20 ms and one polling interval of 250 ms fit well within this
        // bound, even on a slow machine.
        EXPECT_LT(timer.elapsed(), 2000);
        // 400 ms is longer than one polling interval, so a timer that kept running would be caught
        // calling back again.
        EXPECT_FALSE(QTest::qWaitFor([&] { return ended > 1; }, 400));
    }
    QObject context;
    // An id of 0 names no process and is refused before any watch is set up.
    EXPECT_FALSE(WizardStart::WhenProcessEnds(0, &context, [] {}));
}

// Adds a program folder of its own to the window fixture, and the means to put a recording program
// there under a wizard's name.
class WizardWindowTest : public testing::WindowTest
{
protected:
    // The recorder stands in for the program beside the window's program folder.
    void Install(const QString &program)
    {
        const QString target = m_folder.filePath(program);
        ASSERT_TRUE(QFile::copy(
            platform::testing::BinDir() + QStringLiteral("/zemcommon_stdinrecorder"), target));
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_application->SetProgramFolder(m_folder.path());
        // A started program inherits this process's environment, so the variable has to be set
        // before the command that starts it.
        qputenv("ZEMCOMMON_RECORD_FILE",
                QFile::encodeName(m_folder.filePath(QStringLiteral("record"))));
    }

    // Arguments, then the standard input as the last element.
    QStringList Record()
    {
        // The record starts with a line of five characters and the number of arguments. Every
        // argument follows as a line with its length, its bytes and a line end; one more line then
        // precedes the standard input, which runs to the end.
        const QString path = m_folder.filePath(QStringLiteral("record"));
        // Without a record a single telling element comes back, so the caller's comparison fails
        // and prints it.
        if (!QTest::qWaitFor([&] { return QFile::exists(path); }, 20000))
            return {QStringLiteral("<no start>")};
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        const QByteArray data = file.readAll();
        file.close();
        // Removed so that the next call waits for the next start instead of reading this record
        // again.
        QFile::remove(path);
        QStringList parts;
        qsizetype at = data.indexOf('\n') + 1;
        // With the count 12 the first line is 7 characters long, at is 8, and mid(5, 2) cuts out
        // "12".
        const int count = data.mid(5, at - 6).toInt();
        for (int i = 0; i < count; ++i) {
            const qsizetype end = data.indexOf('\n', at);
            // The length counts bytes, so the part is cut from the raw data before it is decoded;
            // an argument may therefore hold line ends itself.
            const qsizetype length = data.mid(at, end - at).toLongLong();
            parts << QString::fromUtf8(data.mid(end + 1, length));
            at = end + 1 + length + 1;
        }
        const qsizetype end = data.indexOf('\n', at);
        parts << QString::fromUtf8(data.mid(end + 1));
        return parts;
    }

    QTemporaryDir m_folder;
};

TEST_F(WizardWindowTest, WizardsStartWithTheArgumentVectorAndThePasswordOnInput)
{
    platform::win::ScriptedDialogs dialogs;
    frmZEM *window = Open();
    ASSERT_TRUE(window);
    Install(QStringLiteral("zeminstaller"));
    ASSERT_TRUE(Connect(window, QStringLiteral("PRODDB")));
    // Set after connecting, on the live session, because that is where ConnectionOf takes the
    // kernel from when there is one.
    window->Context().LibDB()->SetKernelWanted(zemobjects::ZEMDatabaseKernelConstants(1));

    window->Command(85); // Initialize...
    // The last element is the standard input: the session's password with a line end.
    EXPECT_EQ(Record(), (QStringList{"-n", Sim().Address(), "-d", "PRODDB", "-u", "dbm", "-kernel",
                                     "fast", "-createtype", "INIT", "dbm\n"}));
    window->Command(30); // Create... names nothing of the connected instance
    // No user is passed, so nothing is written and the last element is empty.
    EXPECT_EQ(Record(), (QStringList{"-createtype", "CREATE", ""}));

    // A wizard that is not installed here says so, once.
    window->Command(35);
    // An assertion and not an expectation, since the next lines read the first call.
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].title, QStringLiteral("Zemwork"));
    EXPECT_TRUE(dialogs.Calls()[0].prompt.contains(QStringLiteral("'zembackup' is not installed")));
    // Left set, the variable would reach programs started by later tests of this process.
    qunsetenv("ZEMCOMMON_RECORD_FILE");
}

// Without announcements (no session bus) the window says so, and a wizard that takes the
// instance offline shows in the list as soon as the wizard ends, without F5.
TEST_F(WizardWindowTest, UnheardWizardRefreshesItsInstanceWhenItEnds)
{
    platform::win::ScriptedDialogs dialogs;
    // Has to exist before the window opens, as the window starts to listen while it opens.
    const NoSessionBus noBus;
    frmZEM *window = Open();
    ASSERT_TRUE(window);
    ASSERT_TRUE(window->Announcements());
    EXPECT_FALSE(window->Announcements()->Listening());
    EXPECT_EQ(window->StatusText(),
              QStringLiteral("The wizards' announcements cannot be received: there is no session "
                             "bus. An instance is refreshed when a wizard started here ends."));
    // The stand-in wizard runs until the test lets it end.
    const QString program = m_folder.filePath(QStringLiteral("zembackup"));
    const QString go = m_folder.filePath(QStringLiteral("go"));
    WriteWaitingScript(program, go);
    m_application->SetProgramFolder(m_folder.path());

    ASSERT_TRUE(Connect(window, QStringLiteral("PRODDB")));
    window->Command(35); // Backup...
    // No message box means the start went through.
    ASSERT_TRUE(dialogs.Calls().empty());
    // The instance goes offline behind the window's back, and the check after it shows "Online"
    // still in the list. The later change to "Offline" can then be put down to the wizard's end.
    const auto reply = Sim().RunCommand(QStringLiteral("db_offline"), QStringLiteral("PRODDB"),
                                        QStringLiteral("dbm,dbm"));
    ASSERT_TRUE(reply && reply->startsWith(u"OK")) << (reply ? reply->toStdString() : "");
    EXPECT_TRUE(Cell(window, QStringLiteral("PRODDB"), InstanceDisplay::ColState)
                    .startsWith(u"Online"));
    QFile(go).open(QIODevice::WriteOnly);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return Cell(window, QStringLiteral("PRODDB"), InstanceDisplay::ColState)
                .startsWith(u"Offline");
        },
        10000))
        << Cell(window, QStringLiteral("PRODDB"), InstanceDisplay::ColState).toStdString();
}


// The row selected before a wizard stays selected, current and in sight while the wizard has
// the focus and after it ends, whether its end is heard or only seen.
TEST_F(WizardWindowTest, TheSelectedRowStaysSelectedWhileAndAfterAWizardRuns)
{
    platform::win::ScriptedDialogs dialogs;
    const NoSessionBus noBus;
    frmZEM *window = Open();
    ASSERT_TRUE(window);
    window->show();
    window->activateWindow();
    // Focus and the look of a selection depend on which window is active, so the test waits for a
    // known state first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    const QString program = m_folder.filePath(QStringLiteral("zembackup"));
    const QString go = m_folder.filePath(QStringLiteral("go"));
    WriteWaitingScript(program, go);
    m_application->SetProgramFolder(m_folder.path());
    ASSERT_TRUE(Connect(window, QStringLiteral("PRODDB")));
    platform::controls::ListView *list = window->DatabaseList();
    // The pointer is kept for the whole test: a refresh must update this very row, not replace it.
    platform::controls::ListItem *row = Row(window, QStringLiteral("PRODDB"));
    ASSERT_EQ(list->SelectedItem(), row);

    // The row as the user sees it: most of its pixels in a colour apart from the list's ground.
    const auto rowStandsOut = [&] {
        // Samples one line of pixels through the middle of the row. In a row 300 pixels wide more
        // than 150 must differ from the list's ground, which text alone would hardly reach but a
        // selection bar does. An empty image, as for a row out of sight, fails.
        const QRect rect = list->visualItemRect(row);
        const QImage image = list->viewport()->grab(rect).toImage();
        const QRgb ground = list->palette().color(QPalette::Base).rgb();
        int apart = 0;
        for (int x = 0; x < image.width(); ++x)
            apart += image.pixel(x, image.height() / 2) != ground;
        return image.width() > 0 && apart > image.width() / 2;
    };
    // The selection is held in several places, the list, the row and the window's context, and
    // commands act on the context, so all of them must agree.
    const auto kept = [&] {
        return list->SelectedItem() == row && list->currentItem() == row && row->isSelected()
            && window->Context().XmlDB() == Entry(QStringLiteral("PRODDB"));
    };
    // Checked once before the wizard runs, so that a later failure points to the change of focus.
    EXPECT_TRUE(rowStandsOut());

    window->Command(35); // Backup...
    ASSERT_TRUE(dialogs.Calls().empty());
    // The wizard's window takes the focus.
    QWidget wizard;
    wizard.resize(200, 100);
    wizard.show();
    wizard.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&wizard));
    EXPECT_FALSE(window->isActiveWindow());
    EXPECT_TRUE(kept());
    // Rests on SetHideSelection(false), which BuildControls sets for the list.
    EXPECT_TRUE(rowStandsOut());

    // It ends unheard: the instance is refreshed, the row stays.
    const auto reply = Sim().RunCommand(QStringLiteral("db_offline"), QStringLiteral("PRODDB"),
                                        QStringLiteral("dbm,dbm"));
    ASSERT_TRUE(reply && reply->startsWith(u"OK"));
    wizard.close();
    QFile(go).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return Cell(window, QStringLiteral("PRODDB"), InstanceDisplay::ColState)
                .startsWith(u"Offline");
        },
        10000));
    EXPECT_TRUE(kept());
    EXPECT_TRUE(rowStandsOut());

    // Heard: the refresh and the close announced as a wizard announces them.
    window->Announcements()->DBRefresh(Name(QStringLiteral("PRODDB")));
    // Nothing was started for this part; the two announcements are raised directly, and
    // processEvents lets queued work run before the checks.
    window->Announcements()->WizardClose(1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(kept());
    EXPECT_TRUE(rowStandsOut());
}

} // namespace
} // namespace zemclient
