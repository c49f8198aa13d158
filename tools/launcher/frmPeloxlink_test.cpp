/*
 * Simulates a user's keys and mouse clicks on the launcher window and checks which commands it
 * would start. The fixture writes tool files and a machine hive into a temporary folder, and an
 * environment variable points the program search at that hive. A recording starter takes the place
 * of real program starts, so a test compares program, arguments, working directory and standard
 * input line. The connect dialog is modal, so its answer has to be queued before the key or click
 * that opens it. Whether the window is still visible afterwards shows if the launcher would have
 * ended.
 */
#include "tools/launcher/frmPeloxlink.h"

#include "tools/launcher/Common.h"
#include "tools/launcher/LauncherTesting_p.h"
#include "tools/launcher/frmConnect.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <string_view>

namespace zemlauncher {
namespace {

namespace lt = zemlauncher::testing;

// The launcher over a machine hive that registers a main program and an analyzer; starts are
// recorded, and each connect dialog is answered by the test's hand.
class frmPeloxlinkTest : public ::testing::Test
{
protected:
    // The tool files have to exist, because a registered program without a file is left out of the
    // list. The hive is read in Load() and not here, so a test can rewrite machine.reg between the
    // two.
    frmPeloxlinkTest()
    {
        const QString root = m_folder.path();
        lt::MakeToolFile(root + QStringLiteral("/main/zemclient"), QStringLiteral("7.6.0.1"));
        lt::MakeToolFile(root + QStringLiteral("/inst/bin/zemanalyzer"), QStringLiteral("7.6.0.25"));
        lt::WriteMachineHive(root + QStringLiteral("/machine.reg"), QString(), {root + QStringLiteral("/inst")},
                             {QStringLiteral("zemclient.Application=") + root + QStringLiteral("/main/zemclient")});
        qputenv("ZEM_MACHINE_HIVE", (root + QStringLiteral("/machine.reg")).toLocal8Bit());
        // Returning true counts as a successful start, which is what closes the window when a
        // route string is set.
        form.SetStarter([this](const ToolCommand &command, QString &) {
            starts.push_back(command);
            return true;
        });
    }
    // The variable belongs to the whole process and would otherwise point later tests at a folder
    // that has been deleted.
    ~frmPeloxlinkTest() override { qunsetenv("ZEM_MACHINE_HIVE"); }

    // Waits until the window is exposed, because the row rectangles and visibility checks need a
    // window that is laid out and shown.
    void Load()
    {
        form.Load(m_folder.path());
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    // The point is in viewport coordinates, so the mouse event has to be sent to viewport() and
    // not to the tree itself.
    QPoint RowCentre(int row)
    {
        return form.lvwPrograms->visualItemRect(form.lvwPrograms->topLevelItem(row)).center();
    }
    // Answers the next connect dialog: act on it, then OK (or Cancel). Each dialog answered
    // counts in dialogsAnswered; a start that opens none leaves the count as it was.
    void WhenDialog(std::function<void(frmConnect &)> act, bool ok = true)
    {
        // A zero timer fires as soon as an event loop runs, and the next loop to run is the
        // dialog's own, inside the start that the test triggers. The references a test captures
        // are therefore still alive when act runs.
        QTimer::singleShot(0, &form, [this, act, ok] {
            auto *dialog = qobject_cast<frmConnect *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            ++dialogsAnswered;
            act(*dialog);
            (ok ? dialog->cmdOK : dialog->cmdCancel)->click();
        });
    }
    // Starts the row of the list with Enter, with the key and route string of the command line.
    void StartWith(const char *commandLine, int row)
    {
        // The text goes through the same parser that main uses. The window is shown again because
        // an earlier case with a route string has closed it, and the row is made current because
        // Enter starts the current row.
        const Common::LauncherCommandLine read = Common::ReadCommandLine(QString::fromLatin1(commandLine));
        form.SetVARNKey(read.key);
        form.SetVARNRouterString(read.routeString);
        form.show();
        form.lvwPrograms->setCurrentItem(form.lvwPrograms->topLevelItem(row));
        QTest::keyClick(form.lvwPrograms, Qt::Key_Return);
    }

    // Declared before the form, so the folder is there before the form is built and is removed
    // only after the form is gone.
    QTemporaryDir m_folder;
    frmPeloxlink form;
    std::vector<ToolCommand> starts;
    int dialogsAnswered = 0;
};

TEST_F(frmPeloxlinkTest, TheListShowsTheMainProgramAndNothingStartsBeforeARowIsPicked)
{
    Load();
    ASSERT_EQ(form.lvwPrograms->topLevelItemCount(), 2);
    const QTreeWidgetItem *main = form.lvwPrograms->topLevelItem(0);
    EXPECT_EQ(main->text(0), QStringLiteral("Zemwork Quenz"));
    EXPECT_EQ(main->text(1), QStringLiteral("7.6.0.1"));
    EXPECT_EQ(main->text(3), m_folder.path() + QStringLiteral("/main"));
    EXPECT_EQ(form.lvwPrograms->topLevelItem(1)->text(0), QStringLiteral("DB Analyzer"));

    // Loading leaves no row current, so Enter has nothing to start. The double click lands 5
    // pixels above the lower edge of the viewport, under the two rows, and hits no item either.
    QTest::keyClick(form.lvwPrograms, Qt::Key_Return);
    const QPoint below(10, form.lvwPrograms->viewport()->height() - 5);
    QTest::mouseDClick(form.lvwPrograms->viewport(), Qt::LeftButton, {}, below);
    EXPECT_TRUE(starts.empty());
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.lblNotes->isVisible());
}

// A registered tool that the list leaves out is named below it, with the reason.
TEST_F(frmPeloxlinkTest, ARegisteredProgramThatIsGoneIsNamedBelowTheList)
{
    const QString gone = m_folder.path() + QStringLiteral("/gone/zemclient");
    // Replaces the hive of the constructor before Load() reads it. The list of installation
    // folders is empty as well, so the analyzer disappears too and the count falls to 0.
    ASSERT_TRUE(lt::WriteMachineHive(m_folder.path() + QStringLiteral("/machine.reg"), QString(),
                                     {}, {QStringLiteral("zemclient.Application=") + gone}));
    Load();
    EXPECT_EQ(form.lvwPrograms->topLevelItemCount(), 0);
    EXPECT_TRUE(form.lblNotes->isVisible());
    EXPECT_EQ(
        form.lblNotes->text(),
        QStringLiteral(
            "Zemwork Quenz: %1 is registered for zemclient.Application, but there is no such file.")
            .arg(gone));
}

TEST_F(frmPeloxlinkTest, ADoubleClickAsksForTheConnectionAndStartsTheMainProgram)
{
    Load();
    WhenDialog([](frmConnect &dialog) {
        dialog.txtServer->setText(QStringLiteral("127.0.0.1:7210"));
        dialog.txtDatabase->setText(QStringLiteral("DEMO"));
        dialog.txtUser->setText(QStringLiteral("dbm"));
        dialog.txtPassword->setText(QStringLiteral("dbm"));
    });
    QTest::mouseClick(form.lvwPrograms->viewport(), Qt::LeftButton, {}, RowCentre(0));
    QTest::mouseDClick(form.lvwPrograms->viewport(), Qt::LeftButton, {}, RowCentre(0));
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].program, m_folder.path() + QStringLiteral("/main/zemclient"));
    // The password is absent from the arguments and goes to the program's standard input. User and
    // password are both "dbm" here, yet the arguments hold it once, after -u.
    EXPECT_EQ(starts[0].arguments, (QStringList{"-n", "127.0.0.1:7210", "-d", "DEMO", "-u", "dbm"}));
    EXPECT_EQ(starts[0].stdinLine, QStringLiteral("dbm"));
    EXPECT_TRUE(form.isVisible()); // without a route string it stays open
}

// Types the analyzer's fields as a user does: select the old text, then type the new.
void Type(QWidget *field, const QString &text)
{
    // Real key events run the field's own handling of typed input, which setting the text would
    // bypass. An empty text types nothing after the Backspace, so the field ends up empty.
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

TEST_F(frmPeloxlinkTest, TheAnalyzerStartsWithTheFieldsAsTypedAndAnEmptiedFieldPassesNothing)
{
    Load();
    const QString temp = QDir::tempPath();
    const struct
    {
        // A null pointer leaves a field at its preset, while an empty string empties it. A null
        // server also leaves the user alone, so KORVAL comes from the preset. Interval 60 and
        // number 10 become "-t 60,10"; without an interval the number is dropped and no -t is
        // passed.
        const char *name;
        const char *commandLine;
        const char *server, *interval, *number, *outDir, *level;
        QStringList arguments;
    } cases[] = {
        {"every field typed", "", "srv1", "60", "10", "/out", "2",
         {"-n", "srv1", "-d", "DB1", "-u", "dbm,pw", "-t", "60,10", "-o", "/out", "-c", "2"}},
        {"a number without an interval", "", "srv1", "", "7", "/out", "2",
         {"-n", "srv1", "-d", "DB1", "-u", "dbm,pw", "-o", "/out", "-c", "2"}},
        {"the presets of a route string", "-K abc def ghi", nullptr, nullptr, nullptr, nullptr, nullptr,
         {"-n", "def ghi", "-d", "DB1", "-u", "KORVAL,pw", "-t", "5", "-o", temp, "-c", "1"}},
        {"the preset interval emptied", "-K abc def ghi", nullptr, "", "7", nullptr, nullptr,
         {"-n", "def ghi", "-d", "DB1", "-u", "KORVAL,pw", "-o", temp, "-c", "1"}},
        {"a 0 typed over the preset interval", "/H/r1/H/s1", nullptr, "0", "", nullptr, nullptr,
         {"-n", "/H/r1/H/s1", "-d", "DB1", "-u", "KORVAL,pw", "-o", temp, "-c", "1"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        starts.clear();
        QString intervalShown;
        WhenDialog([&](frmConnect &dialog) {
            if (c.server) {
                Type(dialog.txtServer, QString::fromLatin1(c.server));
                Type(dialog.txtUser, QStringLiteral("dbm"));
            }
            Type(dialog.txtDatabase, QStringLiteral("DB1"));
            Type(dialog.txtPassword, QStringLiteral("pw"));
            if (c.interval)
                Type(dialog.txt3Interval, QString::fromLatin1(c.interval));
            if (c.number)
                Type(dialog.txt3Number, QString::fromLatin1(c.number));
            // In each case that types an interval, the number field is typed into afterwards, so
            // the focus has left the interval by the time its text is read. A typed 0 then shows
            // as an empty field.
            intervalShown = dialog.txt3Interval->property("text").toString();
            if (c.outDir)
                Type(dialog.txt3OutDir, QString::fromLatin1(c.outDir));
            if (c.level)
                dialog.cmb3OutLevel->setCurrentIndex(QString::fromLatin1(c.level).toInt());
        });
        StartWith(c.commandLine, 1);
        ASSERT_EQ(starts.size(), 1u);
        EXPECT_EQ(starts[0].arguments, c.arguments);
        // The string_view makes this a comparison of characters; two plain char pointers would be
        // compared by address.
        if (c.interval) {
            EXPECT_EQ(intervalShown, c.interval == std::string_view("0") ? QString() : QString::fromLatin1(c.interval));
        }
        // With a route string the launcher ends after the start.
        EXPECT_EQ(form.isVisible(), *c.commandLine == 0);
    }
}

TEST_F(frmPeloxlinkTest, TheRouterTestGetsKeyAndRouteStringAsGivenAndTheLauncherStaysOpen)
{
    Load();
    // ShowRows puts this row in directly, without a hive or a jar file on disk. The jar is passed
    // by its bare name, which works because the command's working directory is the jar's folder.
    std::vector<ProgramRow> rows{ProgramRow{toolRouterTest, QStringLiteral("Test Router"), QStringLiteral("?"),
                                            QString(), m_folder.path() + QStringLiteral("/relaycheck"),
                                            m_folder.path() + QStringLiteral("/relaycheck/relaycheck.jar")}};
    form.ShowRows(QString(), rows);
    const struct
    {
        // The first word after -K or -k is the key, and the rest stays one argument even with a
        // blank in it, as "def ghi" shows. With "-K abc" nothing is left for a route string, so
        // the whole text is passed on as one argument.
        const char *commandLine;
        QStringList arguments;
    } cases[] = {
        {"-K K1 /H/r1/H/s1", {"-jar", "relaycheck.jar", "K1", "/H/r1/H/s1"}},
        {"-k abc def ghi", {"-jar", "relaycheck.jar", "abc", "def ghi"}},
        {"/H/r1/H/s1", {"-jar", "relaycheck.jar", "/H/r1/H/s1"}},
        {"-K abc", {"-jar", "relaycheck.jar", "-K abc"}},
        {"", {"-jar", "relaycheck.jar"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.commandLine);
        starts.clear();
        StartWith(c.commandLine, 0);
        ASSERT_EQ(starts.size(), 1u);
        EXPECT_EQ(starts[0].program, QStringLiteral("java"));
        EXPECT_EQ(starts[0].arguments, c.arguments);
        EXPECT_EQ(starts[0].workingDirectory, m_folder.path() + QStringLiteral("/relaycheck"));
        EXPECT_TRUE(form.isVisible());
    }
    EXPECT_EQ(dialogsAnswered, 0);
}

TEST_F(frmPeloxlinkTest, ACancelInTheConnectDialogWithARouteStringStartsNothingAndEndsTheLauncher)
{
    form.SetVARNRouterString(QStringLiteral("/H/r1"));
    Load();
    QString server;
    // The server field is read before Cancel is clicked, which shows that the route string was
    // filled in as the server.
    WhenDialog([&](frmConnect &dialog) { server = dialog.txtServer->text(); }, false);
    form.lvwPrograms->setCurrentItem(form.lvwPrograms->topLevelItem(0));
    QTest::keyClick(form.lvwPrograms, Qt::Key_Return);
    EXPECT_EQ(dialogsAnswered, 1);
    EXPECT_EQ(server, QStringLiteral("/H/r1"));
    EXPECT_TRUE(starts.empty());
    EXPECT_FALSE(form.isVisible());
}

TEST_F(frmPeloxlinkTest, EscapeInTheListEndsTheLauncher)
{
    Load();
    // No row is current and no route string is set, so Escape closes the window on its own
    // account.
    QTest::keyClick(form.lvwPrograms, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(starts.empty());
}

} // namespace
} // namespace zemlauncher
