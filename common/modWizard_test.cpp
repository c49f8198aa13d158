/*
 * Covers the wizard command lines, the program names, the splitting of arguments and real program
 * starts. The start tests copy a recorder program into a temporary tree under a wizard's name,
 * start it through the functions under test and read back the arguments and standard input it
 * received. Starting does not wait for the program, so a test waits for the record file before
 * judging the result. Scripted dialogs collect the message boxes, which lets each test assert that
 * there were none or check the one that came.
 */
#include "common/modWizard.h"

#include "common/clsHourglass.h"
#include "common/modWizard_p.h"
#include "common/StdinRecord_p.h"
#include "platform/testing/TestEnvironment.h"
#include "platform/win/MsgBox.h"
#include "platform/win/Win.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace zemcommon {
namespace {

using namespace modWizard;
using testing::ReadRecord;
using testing::Record;
using namespace Qt::StringLiterals;

TEST(modWizardTest, CommandLineHoldsOnlyThePartsThatAreSet)
{
    // The first case also shows that blanks around the user name are trimmed, and the others that
    // a missing part leaves no gap or stray option behind.
    const struct
    {
        const char *server, *database, *user, *kernel;
        bool encryption, console;
        const char *expected;
    } cases[] = {
        {"host1:7210", "DB1", "  ops  ", "FAST", false, false,
         " -n host1:7210 -d DB1 -u ops -kernel FAST"},
        {"", "", "", "", false, false, ""},
        {"", "", "", "", false, true, " -c"},
        {"host1", "", "", "", true, true, " -n host1 -e -c"},
        {"", "DB1", "ops", "", true, false, " -d DB1 -u ops -e"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(WizardCommandLine(QString::fromLatin1(c.server), QString::fromLatin1(c.database),
                                    QString::fromLatin1(c.user), QString::fromLatin1(c.kernel),
                                    c.encryption, c.console),
                  QString::fromLatin1(c.expected));
    }
}

TEST(modWizardTest, EachWizardNumberHasItsProgramFile)
{
    const char *files[] = {"zeminstaller.exe", "zembackup.exe", "zemrecovery.exe",
                           "zemconfigurator.exe", "zemmaintenance.exe"};
    for (int number = 0; number < 5; ++number)
        EXPECT_EQ(WizardExeName(number), QString::fromLatin1(files[number]));
    // The numbers just outside 0 to 4 give an empty name.
    EXPECT_EQ(WizardExeName(-1), u"");
    EXPECT_EQ(WizardExeName(5), u"");
}

TEST(modWizardTest, ArgumentsSplitAtBlanksAndDoubleQuotesGroup)
{
    // Covers quotes in the middle of an argument, an empty quoted argument, an unclosed quote and
    // input of blanks only. The shell characters in "x;rm -rf $HOME" must come out as ordinary
    // text, since no shell interprets them.
    const struct
    {
        const char *text;
        QStringList arguments;
    } cases[] = {
        {" -n host1:7210 -d DB1", {"-n", "host1:7210", "-d", "DB1"}},
        {"-f \"/tmp/my file.zem\"", {"-f", "/tmp/my file.zem"}},
        {"a\"b c\"d   e", {"ab cd", "e"}},
        {"-u \"\"", {"-u", ""}},
        {"-f \"never closed", {"-f", "never closed"}},
        {"x;rm -rf $HOME", {"x;rm", "-rf", "$HOME"}},
        {"", {}},
        {"    ", {}},
    };
    for (const auto &[text, arguments] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(SplitArguments(QString::fromLatin1(text)), arguments);
    }
}


// A temporary tree with the recorder program standing in for wizards.
class modWizardStartTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        m_recordFile = m_root.filePath(QStringLiteral("record.txt"));
        // Tells the recorder where to write, so it has to be set before a wizard is started.
        qputenv("ZEMCOMMON_RECORD_FILE", QFile::encodeName(m_recordFile));
        // The current folder and the environment belong to the whole process, so TearDown has to
        // restore them for later tests.
        m_previousFolder = QDir::currentPath();
        // A pointer left over from another test would spoil the hourglass checks.
        platform::win::SetMousePointer(platform::win::vbDefault);
    }

    void TearDown() override
    {
        // Runs before the members are destroyed, so the temporary tree is no longer the current
        // folder when QTemporaryDir removes it.
        QDir::setCurrent(m_previousFolder);
        qunsetenv("ZEMCOMMON_RECORD_FILE");
    }

    // Makes a folder below the root, optionally holding the recorder as the given program.
    QString Folder(const QString &relativePath, const QString &program = QString())
    {
        const QString folder = m_root.filePath(relativePath);
        EXPECT_TRUE(QDir().mkpath(folder));
        if (!program.isEmpty()) {
            const QString recorder
                = platform::testing::BinDir() + QStringLiteral("/zemcommon_stdinrecorder");
            const QString target = folder + u'/' + program;
            // QFile::copy does not overwrite, so one test cannot place the same program in the
            // same folder twice.
            EXPECT_TRUE(QFile::copy(recorder, target)) << recorder.toStdString();
            // The owner's right to execute is set explicitly, since the copy has to be started as
            // a program.
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        return folder;
    }

    // Gives the recorder up to 20 seconds; an empty result means that no record appeared, which
    // the tests treat as a failure.
    std::optional<Record> WaitForRecord()
    {
        if (!QTest::qWaitFor([this] { return QFileInfo::exists(m_recordFile); }, 20000))
            return std::nullopt;
        return ReadRecord(m_recordFile);
    }

    // The wait cursor is hidden and its count back at 0.
    static void ExpectHourglassBalanced()
    {
        EXPECT_EQ(platform::win::MousePointer(), platform::win::vbDefault);
        // One more Show and Hide has to end at the default pointer again, as it would from a count
        // of 0.
        Hourglass().Show();
        Hourglass().Hide();
        EXPECT_EQ(platform::win::MousePointer(), platform::win::vbDefault);
    }

    QTemporaryDir m_root;
    QString m_recordFile;
    QString m_previousFolder;
};

TEST_F(modWizardStartTest, PasswordGoesOnStandardInputOnly)
{
    platform::win::ScriptedDialogs dialogs;
    // The file carries no ".exe", because the suffix is removed from the wizard's name before the
    // search.
    const QString folder = Folder(QStringLiteral("bin"), QStringLiteral("zemrecovery"));
    const QString arguments
        = WizardCommandLine(QStringLiteral("host1:7210"), QStringLiteral("DB1"),
                            QStringLiteral("ops"), QString(), true, false)
          + QStringLiteral(" -recoverymode INIT");
    // Number 2 is the recovery wizard. The blank in the password shows that it is passed on whole
    // and not split like the arguments.
    StartWizardIn(folder, 2, arguments, QStringLiteral("se cret"));

    const std::optional<Record> record = WaitForRecord();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->arguments, (QStringList{"-n", "host1:7210", "-d", "DB1", "-u", "ops", "-e",
                                              "-recoverymode", "INIT"}));
    // The password arrives as one line, ended by a single newline.
    EXPECT_EQ(record->input, QByteArray("se cret\n"));
    EXPECT_TRUE(dialogs.Calls().empty());
    ExpectHourglassBalanced();
}

TEST_F(modWizardStartTest, WithoutPasswordTheInputIsEmptyAndClosed)
{
    platform::win::ScriptedDialogs dialogs;
    const QString folder = Folder(QStringLiteral("bin"), QStringLiteral("zembackup"));
    StartWizardIn(folder, 1, QStringLiteral(" -d DB1"), QString());

    const std::optional<Record> record = WaitForRecord();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->arguments, (QStringList{"-d", "DB1"}));
    // Without a password not even an empty line is sent: the input is zero bytes, not "\n".
    EXPECT_EQ(record->input, QByteArray());
    EXPECT_TRUE(dialogs.Calls().empty());
    ExpectHourglassBalanced();
}

TEST_F(modWizardStartTest, MissingProgramIsLookedForBelowTheProgramFolderNotTheCurrentOne)
{
    platform::win::ScriptedDialogs dialogs;
    // This folder holds no program; three levels above it is the temporary root, whose "bin" has
    // the maintenance wizard.
    const QString programFolder = Folder(QStringLiteral("build/x/y"));
    Folder(QStringLiteral("bin"), QStringLiteral("zemmaintenance"));
    // Seen from this current folder, the same three levels up lead to "elsewhere/bin", so a search
    // relative to it would end in a different place.
    ASSERT_TRUE(QDir::setCurrent(Folder(QStringLiteral("elsewhere/a/b"))));
    // The arguments go in as a finished list here, without passing through SplitArguments.
    EXPECT_TRUE(StartWizardProgram(programFolder, 4, {u"-maintenancetype"_s, u"CHECKDATA"_s},
                                   u"pw"_s));

    const std::optional<Record> record = WaitForRecord();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->arguments, (QStringList{"-maintenancetype", "CHECKDATA"}));
    EXPECT_EQ(record->input, QByteArray("pw\n"));
    EXPECT_TRUE(dialogs.Calls().empty());

    // A program that only the current folder's "bin" three levels up holds is not started.
    QFile::remove(m_recordFile);
    Folder(QStringLiteral("elsewhere/bin"), QStringLiteral("zembackup"));
    // The root's "bin" holds only zemmaintenance, so wizard 1 is found neither in the program
    // folder nor by the fallback.
    EXPECT_FALSE(StartWizardProgram(programFolder, 1, {}, QString()));
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].prompt,
              u"The program 'zembackup' is not installed in '%1'."_s.arg(programFolder));
    // The first record was removed above, so a file here could only come from a second start.
    EXPECT_FALSE(QFileInfo::exists(m_recordFile));
}

TEST_F(modWizardStartTest, FailedStartEndsInAWarningBox)
{
    const QString emptyFolder = Folder(QStringLiteral("programs"));
    Folder(QStringLiteral("bin"));
    // 0 and 3 are real wizards without a file in this folder, while 9 and -1 have no program name
    // at all; both kinds end in the same message.
    for (int number : {0, 3, 9, -1}) {
        SCOPED_TRACE(number);
        // A new recorder of dialogs for each pass, so the expected count is one every time.
        platform::win::ScriptedDialogs dialogs;
        EXPECT_FALSE(StartWizardIn(emptyFolder, number, u" -d DB1"_s, u"secret"_s));
        ASSERT_EQ(dialogs.Calls().size(), 1u);
        const platform::win::MsgBoxCall &box = dialogs.Calls().front();
        EXPECT_EQ(box.title, u"Zemwork");
        EXPECT_EQ(box.buttons, platform::win::vbExclamation);
        EXPECT_TRUE(box.prompt.contains(u"is not installed in"_s)) << box.prompt.toStdString();
        // The password must not show up in what the user sees.
        EXPECT_FALSE(box.prompt.contains(u"secret"));
        ExpectHourglassBalanced();
    }
    // A program file that cannot run: the reason with its number.
    const QString folder = Folder(QStringLiteral("broken"));
    // The file exists, so it passes the lookup and fails only when it is started; that leads to
    // the other message, the one with an error number.
    QFile file(folder + u"/zembackup"_s);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a program");
    file.close();
    platform::win::ScriptedDialogs dialogs;
    EXPECT_FALSE(StartWizardIn(folder, 1, u" -d DB1"_s, u"secret"_s));
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    // Expects an optional minus sign, digits, a colon and a blank, then a reason that is not
    // empty, as in "5: text".
    EXPECT_TRUE(QRegularExpression(u"^-?\\d+: \\S.*$"_s).match(dialogs.Calls()[0].prompt).hasMatch())
        << dialogs.Calls()[0].prompt.toStdString();
    // The wait cursor has to be released on the path of a failed start as well.
    ExpectHourglassBalanced();
    EXPECT_FALSE(QFileInfo::exists(m_recordFile));
}

} // namespace
} // namespace zemcommon
