/*
 * Starts real programs and checks what reaches them and what is reported back. For successful
 * starts a recorder program writes down its parent, folder, arguments and input, and the fixture
 * waits for that file and parses it. For failed starts the tests look at the error number and
 * text, and make sure that the line meant for standard input does not appear in the message.
 * Several tests also check that no child process is left behind.
 */
#include "platform/shell/Shell.h"

#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <optional>

#include <sys/wait.h>
#include <unistd.h>

namespace platform::shell {
namespace {

// An upper limit only: the waits return as soon as their condition holds.
constexpr int WaitMs = 10'000;

// What the recorder program saw.
struct Record
{
    qint64 parentId = 0;
    QString folder;
    QStringList arguments;
    QByteArray input;
};

// Splits the recorder's "<tag> <length> <bytes>\n" fields by length and not by line, so values may
// hold spaces and line ends. For "arg 2 -u\n" the spaces are at 3 and 5, the value starts at 6
// with 2 bytes, and the next field begins at 5 + 1 + 2 + 1 = 9. A field without both spaces gives
// nullopt.
std::optional<Record> ParseRecord(const QByteArray &data)
{
    Record record;
    qsizetype pos = 0;
    while (pos < data.size()) {
        const qsizetype tagEnd = data.indexOf(' ', pos);
        const qsizetype lengthEnd = data.indexOf(' ', tagEnd + 1);
        if (tagEnd < 0 || lengthEnd < 0)
            return std::nullopt;
        const QByteArray tag = data.mid(pos, tagEnd - pos);
        const qsizetype length = data.mid(tagEnd + 1, lengthEnd - tagEnd - 1).toLongLong();
        const QByteArray value = data.mid(lengthEnd + 1, length);
        pos = lengthEnd + 1 + length + 1;
        if (tag == "ppid")
            record.parentId = value.toLongLong();
        else if (tag == "cwd")
            record.folder = QFile::decodeName(value);
        else if (tag == "arg")
            record.arguments.append(QFile::decodeName(value));
        else if (tag == "stdin")
            record.input = value;
    }
    return record;
}

// True when this process has no child left, running or ended; reaps nothing.
bool HasNoChildren()
{
    siginfo_t info{};
    // WNOWAIT leaves an ended child in place, so looking does not hide a zombie from a later
    // check. Only ECHILD means no children; a result of 0 means that some exist.
    return waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) < 0 && errno == ECHILD;
}

// Each test gets a new fixture object and so its own folder, which holds no record from an earlier
// test.
class StartProgramTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }
    static QString Recorder() { return platform::testing::BinDir() + "/shell_stdin_recorder"; }
    QString Output() const { return m_folder.filePath("record"); }

    // Starts the recorder and waits for its record, which it writes once its input ended.
    std::optional<Record> Run(const QString &program, const QStringList &arguments,
                              const QString &line, const QString &folder = QString())
    {
        // The output path goes first because the recorder takes it as its target; it does not show
        // up among the recorded arguments.
        const StartResult result
            = StartProgram(program, QStringList{Output()} + arguments, line, folder);
        EXPECT_TRUE(result.started) << result.errorText.toStdString();
        EXPECT_GT(result.processId, 0);
        // qWaitFor keeps the event loop running meanwhile. The recorder renames its finished file
        // into place, so a file under this name is already complete.
        if (!result.started
            || !QTest::qWaitFor([this] { return QFileInfo::exists(Output()); }, WaitMs))
            return std::nullopt;
        QFile file(Output());
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return ParseRecord(file.readAll());
    }

    QTemporaryDir m_folder;
};

TEST_F(StartProgramTest, TheLineArrivesOnStandardInputFollowedByItsEnd)
{
    const std::optional<Record> record = Run(Recorder(), {"-u", "ops"}, "s3cret pass");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->input, "s3cret pass\n");
    EXPECT_EQ(record->arguments, QStringList({"-u", "ops"}));
}

TEST_F(StartProgramTest, AnEmptyLineGivesAnEmptyClosedInput)
{
    const std::optional<Record> record = Run(Recorder(), {}, QString());
    ASSERT_TRUE(record);
    // That a record exists at all shows that the input was closed, since the recorder reads to the
    // end before writing.
    EXPECT_EQ(record->input, "");
}

TEST_F(StartProgramTest, ArgumentsArriveUnchangedWithoutAShell)
{
    // A shell would split, expand or interpret most of these; the empty argument must also survive
    // as an argument of its own.
    const QStringList arguments = {"-n",    "host 1", "say \"hi\"", "it's", "",
                                   "$HOME", "a;b|c",  "*",          "-f",   "C:\\My Files\\z.xml"};
    const std::optional<Record> record = Run(Recorder(), arguments, "x");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->arguments, arguments);
}

TEST_F(StartProgramTest, ATrailingExeIsDroppedAndNamesAreFoundOnThePath)
{
    const QByteArray savedPath = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(platform::testing::BinDir()) + ":" + savedPath);
    // The bare name can be found only through PATH, and the upper-case ".EXE" shows that the
    // extension is matched without regard to case.
    const std::optional<Record> record
        = Run("shell_stdin_recorder.EXE", {}, "line", m_folder.path());
    // Put back before the first ASSERT, which would leave the test on failure and keep the changed
    // PATH for later ones.
    qputenv("PATH", savedPath);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->input, "line\n");
    // Both sides are resolved, because the recorder reports its folder from getcwd, which has no
    // symbolic links in it.
    EXPECT_EQ(QFileInfo(record->folder).canonicalFilePath(),
              QFileInfo(m_folder.path()).canonicalFilePath());
}

TEST_F(StartProgramTest, TheProgramIsNoChildOfOursAndLeavesNoZombie)
{
    const std::optional<Record> record = Run(Recorder(), {}, "line");
    ASSERT_TRUE(record);
    EXPECT_NE(record->parentId, getpid());
    // Waits, because a process used for the start may end slightly later than the record appears.
    EXPECT_TRUE(QTest::qWaitFor(HasNoChildren, WaitMs));
}

TEST_F(StartProgramTest, FailuresAreReportedWithoutTheLine)
{
    // A newly created file has no execute permission, which is what leads to EACCES below.
    const QString notProgram = m_folder.filePath("notes.txt");
    QFile notes(notProgram);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.close();
    const struct
    {
        QString program;
        QString folder;
        int errorNumber;
    } cases[] = {
        {"/nonexistent/zemnothing.exe", {}, ENOENT},
        {"zem-no-such-program", {}, ENOENT},
        {"", {}, EINVAL},
        {Recorder() + QChar(u'\0') + "x", {}, EINVAL},
        {notProgram, {}, EACCES},
        {Recorder(), m_folder.filePath("missing"), ENOENT},
    };
    for (const auto &[program, folder, errorNumber] : cases) {
        SCOPED_TRACE(program.toStdString());
        // The output path is passed along so that a recorder started by mistake would leave a
        // record, which is looked for after the loop.
        const StartResult result = StartProgram(program, {Output()}, "s3cret", folder);
        EXPECT_FALSE(result.started);
        EXPECT_EQ(result.errorNumber, errorNumber);
        EXPECT_FALSE(result.errorText.isEmpty());
        EXPECT_FALSE(result.errorText.contains("s3cret"));
        EXPECT_EQ(result.processId, 0);
    }
    EXPECT_FALSE(QFileInfo::exists(Output()));
    // Checked without waiting: these failures must leave no child even at the moment the call
    // returns.
    EXPECT_TRUE(HasNoChildren());
}

TEST_F(StartProgramTest, AFailedExecIsReportedByTheStartedProcess)
{
    // Executable but no program the system can run.
    const QString broken = m_folder.filePath("broken");
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The literal is split because "E" is a hexadecimal digit and would otherwise be taken into
    // the \x escape.
    file.write("\x7f"
               "ELF garbage");
    // Closed before the start, since Linux refuses to execute a file that is still open for
    // writing.
    file.close();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const StartResult result = StartProgram(broken, {}, "s3cret");
    EXPECT_FALSE(result.started);
    // The file exists and may be executed, so the error can come only from the exec call itself
    // and has to travel back to the caller.
    EXPECT_EQ(result.errorNumber, ENOEXEC);
    EXPECT_TRUE(result.errorText.contains("broken"));
    EXPECT_FALSE(result.errorText.contains("s3cret"));
    // Here a process may really have been started, so its end is waited for.
    EXPECT_TRUE(QTest::qWaitFor(HasNoChildren, WaitMs));
}

} // namespace
} // namespace platform::shell
