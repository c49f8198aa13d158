/*
 * Represents an entry of the server's file tree, reads its text and copies it to a local file.
 * Reading goes through the static reader ZEMSRVFile, which needs OpenFile first, then ReadLine or
 * ReadText until EOF_, then CloseFile; the entry itself keeps just the last line and text. Copying
 * takes another path: CopyFile builds an argument list, starts the copy program, hands it the
 * password through a pipe and waits with a time limit. Failures on both paths end in the
 * database's LastError, and an entry cut off from its parent finds no database and gives false.
 */
#include "objects/configuration/File.h"
#include "objects/configuration/File_p.h"

#include "common/modDBName.h"
#include "objects/configuration/Files.h"
#include "objects/configuration/ZEMSRVFile.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "objects/session/SessionErrors_p.h"

#include "platform/basic/Basic.h"
#include "platform/zemgetf/CopyName.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace zemobjects {

namespace basic = platform::basic;

QString detail::ProgramIn(const QString &folder, QString program)
{
    // Program names are written with the Windows ending: "zemgetf.exe" in /opt/bin is looked for
    // as /opt/bin/zemgetf.
    if (program.endsWith(u".exe", Qt::CaseInsensitive))
        program.chop(4);
    // The isFile test is needed because a directory of that name would also count as executable.
    const QFileInfo inFolder(folder + u'/' + program);
    return inFolder.isFile() && inFolder.isExecutable() ? inFolder.absoluteFilePath() : QString();
}

namespace {

constexpr char16_t CopyProgram[] = u"zemgetf.exe";
constexpr int DefaultCopyTimeoutMs = 300000;

// How long a copy may take before the copy program is stopped: ZEM_COPY_TIMEOUT_MS, else
// five minutes.
int CopyTimeoutMs()
{
    // An unset or non-numeric value such as "5s" leaves numeric false. Zero and negative numbers
    // also give the default, so the limit can be changed but not switched off.
    bool numeric = false;
    const int value = qEnvironmentVariableIntValue("ZEM_COPY_TIMEOUT_MS", &numeric);
    return numeric && value > 0 ? value : DefaultCopyTimeoutMs;
}

// The folder of the running program, which the suite's own programs share.
QString ProgramsFolder()
{
    // Qt knows the program's folder when an application object exists. A host without one falls
    // back to the /proc link of the running process.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}

QString ResolveProgram(const QString &program)
{
    return detail::ProgramIn(ProgramsFolder(), program);
}

// Waits up to timeoutMs for the child to end; true with its status when it has.
bool WaitForChild(pid_t pid, int timeoutMs, int &status)
{
    QDeadlineTimer deadline(timeoutMs);
    // The descriptor becomes readable when the child ends, so poll wakes at once. Where the kernel
    // lacks the call it is negative, and the loop sleeps 5 ms between checks instead.
    const int pidFd = int(::syscall(SYS_pidfd_open, pid, 0));
    for (;;) {
        // The child is checked before the deadline, so one that has just ended in time is not
        // reported as late.
        const pid_t waited = waitpid(pid, &status, WNOHANG);
        if (waited == pid || (waited < 0 && errno != EINTR))
            break;
        // On this path the child is still running and not reaped; the caller has to do both, stop
        // it and collect it.
        if (deadline.hasExpired()) {
            if (pidFd >= 0)
                ::close(pidFd);
            return false;
        }
        const int remaining = int(std::min<qint64>(deadline.remainingTime(), 100));
        if (pidFd >= 0) {
            pollfd entry{pidFd, POLLIN, 0};
            ::poll(&entry, 1, remaining);
        } else {
            const timespec pause{0, 5'000'000};
            nanosleep(&pause, nullptr);
        }
    }
    if (pidFd >= 0)
        ::close(pidFd);
    return true;
}

// Writes the line to the pipe; a child that closed its input must not end this program.
void WriteLine(int fd, const QByteArray &line)
{
    sigset_t pipeSignal;
    sigset_t previous;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    // Writing to a pipe without a reader raises SIGPIPE, which by default ends the process.
    // Blocked for this thread, it lets write fail with EPIPE instead.
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    qsizetype written = 0;
    bool brokenPipe = false;
    while (written < line.size()) {
        // A write may take fewer bytes than offered, so the next one goes on from the count
        // already written.
        const ssize_t count = ::write(fd, line.constData() + written, size_t(line.size() - written));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0) {
            brokenPipe = errno == EPIPE;
            break;
        }
        written += count;
    }
    // The blocked signal is still pending and would strike as soon as the old mask returns, so it
    // is taken off first, without waiting. If the caller had SIGPIPE blocked already, it is left
    // pending, as restoring the mask will not deliver it.
    if (brokenPipe && !sigismember(&previous, SIGPIPE)) {
        const timespec noWait{};
        sigtimedwait(&pipeSignal, nullptr, &noWait);
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

// Starts the program with the line on its standard input and waits for its end, at most
// timeoutMs: then it is stopped and timedOut set. 0, or the system error number of a failed
// start.
int RunWithInput(const QStringList &arguments, const QString &inputLine, int timeoutMs,
                 int &exitCode, bool &timedOut, qint64 &processId)
{
    processId = 0;
    exitCode = 0;
    timedOut = false;
    const QString resolved = ResolveProgram(arguments.first());
    if (resolved.isEmpty())
        return ENOENT;
    const QByteArray program = QFile::encodeName(resolved);
    // The full path replaces the bare program name, and posix_spawn, unlike posix_spawnp, does not
    // search PATH.
    std::vector<QByteArray> encoded{program};
    for (qsizetype i = 1; i < arguments.size(); ++i)
        encoded.push_back(arguments.at(i).toLocal8Bit());
    std::vector<char *> argv;
    // argv points into the buffers of encoded, hence the loop by reference; encoded must stay
    // unchanged until the program has been started.
    for (QByteArray &argument : encoded)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    int input[2];
    // Close-on-exec keeps both pipe ends out of the child, apart from the copy made as its
    // standard input. A child that inherited the write end would not see the end of its input.
    if (::pipe2(input, O_CLOEXEC) != 0)
        return errno;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    pid_t pid = 0;
    const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    // The parent's read end is closed by now, so a child that has gone away makes the write fail
    // rather than block. Closing the write end afterwards gives the child its end of input.
    if (error == 0)
        WriteLine(input[1], inputLine.toLocal8Bit() + '\n');
    ::close(input[1]);
    if (error != 0)
        return error;
    processId = pid;
    int status = 0;
    if (!WaitForChild(pid, timeoutMs, status)) {
        timedOut = true;
        ::kill(pid, SIGKILL);
        // SIGKILL does not remove the process entry; this wait collects it so that no zombie
        // remains.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        // The result stays 0 because the start succeeded; callers must look at timedOut before the
        // exit code.
        exitCode = -1;
        return 0;
    }
    // A child ended by a signal has no exit code and gets -1, which CopyFile treats as a failed
    // copy.
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return 0;
}

// One read of the open server file into text; at its end the session's error instead.
bool ReadOpenFile(zemobjects::Database *database, QString &text,
                  bool (*read)(zemobjects::Database &, QString &))
{
    if (!database)
        return false;
    // ReadLine and ReadText empty their field beforehand, so a false result leaves no earlier text
    // behind.
    if (ZEMSRVFile::AtEnd()) {
        detail::CopySessionError(*database);
        return false;
    }
    read(*database, text);
    return true;
}

} // namespace

File::~File()
{
    // Others may still hold the child collection through its shared pointer, and its plain pointer
    // back to this entry would dangle.
    if (m_files)
        m_files->CleanUp();
}

zemobjects::Database *File::Database() const
{
    return m_parent ? m_parent->Database() : nullptr;
}

qint32 File::Level() const
{
    return m_parent ? m_parent->Level() : 0;
}

QString File::FullName() const
{
    // The name is built by recursion through the owning entries: "DIAGHISTORY" on level 0,
    // "DIAGHISTORY#/OLD" on level 1 with the prefix "/", and "DIAGHISTORY#/OLD/KNLDIAG" on level
    // 2.
    const zemobjects::File *owner = m_parent ? m_parent->Parent() : nullptr;
    switch (Level()) {
    case 0:
        return m_name;
    case 1:
        return (owner ? owner->FullName() : QString()) + u'#' + m_prefix + m_name;
    default:
        return (owner ? owner->FullName() : QString()) + u'/' + m_name;
    }
}

QString File::FileTypeString() const
{
    switch (m_fileType) {
    case zemFTAscii:
        return QStringLiteral("ASCII");
    case zemFTBinary:
        return QStringLiteral("BINARY");
    case zemFTFolder:
        return QStringLiteral("FOLDER");
    default:
        return QStringLiteral("UNKNOWN");
    }
}

void File::SetTypeText(const QString &typeText)
{
    // Blanks around the word and its case do not matter. A word outside the list, such as "TEXT",
    // keeps the present type, which is zemFTAscii in a new entry.
    const QString type = basic::Trim(typeText).toUpper();
    if (type == u"ASCII")
        m_fileType = zemFTAscii;
    else if (type == u"BINARY")
        m_fileType = zemFTBinary;
    else if (type == u"FOLDER" || type == u"DIRECTORY")
        m_fileType = zemFTFolder;
    else if (type == u"UNKNOWN")
        m_fileType = zemFTUnknown;
}

std::shared_ptr<zemobjects::Files> File::Files()
{
    if (!m_files) {
        m_files = std::make_shared<zemobjects::Files>();
        m_files->SetParent(this);
        // The level is worked out once, at the first call, so the parent must be set before that.
        m_files->SetLevel(Level() + 1);
    }
    return m_files;
}

bool File::OpenFile(bool bFolder)
{
    Q_UNUSED(bFolder);
    zemobjects::Database *database = Database();
    if (!database)
        return false;
    if (!ZEMSRVFile::OpenFirst(*database, FullName())) {
        detail::CopySessionError(*database);
        return false;
    }
    return true;
}

bool File::ReadLine()
{
    m_line.clear();
    return ReadOpenFile(Database(), m_line, ZEMSRVFile::ReadLine);
}

bool File::ReadText()
{
    m_text.clear();
    return ReadOpenFile(Database(), m_text, ZEMSRVFile::ReadRest);
}

bool File::CloseFile()
{
    m_text.clear();
    zemobjects::Database *database = Database();
    if (!database)
        return false;
    if (!ZEMSRVFile::CloseFile(*database)) {
        detail::CopySessionError(*database);
        return false;
    }
    return true;
}

bool File::EOF_() const
{
    // The answer concerns the file the reader has open, which need not be this entry's.
    return ZEMSRVFile::AtEnd();
}

QVariant File::CopyFile(const QString &Destination)
{
    zemobjects::Database *database = Database();
    if (!database)
        return false;
    // The password goes to the program's standard input, never into its arguments; the
    // arguments go as a vector, so names with blanks or quotes stay whole.
    QStringList arguments{QString::fromUtf16(CopyProgram), QStringLiteral("-q")};
    // This text is for the error messages alone; the program is started from arguments. It shows
    // the user as "*" and leaves the password out.
    QString shown = QString::fromUtf16(CopyProgram) + QStringLiteral(" -q ");
    const QString server = database->Servername2();
    if (!server.isEmpty()) {
        const QString serverPort = zemcommon::modDBName::MakeServerNameByPort(server, database->Port());
        arguments << QStringLiteral("-n") << serverPort;
        shown += QStringLiteral(" -n ") + serverPort;
    }
    arguments << QStringLiteral("-d") << database->DatabaseName() << QStringLiteral("-u")
              << database->UserName() << QStringLiteral("-k") << FullName() << QStringLiteral("-f")
              << Destination;
    shown += QStringLiteral(" -d ") + database->DatabaseName() + QStringLiteral(" -u *")
             + QStringLiteral(" -k ") + FullName() + QStringLiteral(" -f \"") + Destination + u'"';
    int exitCode = 0;
    bool timedOut = false;
    qint64 processId = 0;
    const int timeoutMs = CopyTimeoutMs();
    const int error
        = RunWithInput(arguments, database->Password(), timeoutMs, exitCode, timedOut, processId);
    if (error != 0) {
        // The number in brackets is the system error of the start, for example ENOENT when the
        // program is not in its folder.
        database->LastError()->SetLibraryError(
            QStringLiteral("Can not execute '%1' (%2)").arg(shown).arg(error));
        return false;
    }
    if (timedOut) {
        // The stopped program could not clear away its temporary copy, whose name depends on its
        // process number.
        QFile::remove(platform::zemgetf::TemporaryCopyName(Destination, processId));
        database->LastError()->SetLibraryError(
            QStringLiteral("'%1' did not end within %2 ms and was stopped; the file was not copied")
                .arg(shown)
                .arg(timeoutMs));
        return false;
    }
    // A copy that did not succeed must not pass for one: the destination may hold an old copy.
    if (exitCode != 0) {
        database->LastError()->SetLibraryError(
            QStringLiteral("'%1' could not copy the file (exit code %2)").arg(shown).arg(exitCode));
        return false;
    }
    return true;
}

void File::CleanUp()
{
    // An entry may outlive its collection in a caller's shared pointer; without a parent,
    // Database() gives null and opening, reading and copying give false.
    m_parent = nullptr;
    if (m_files)
        m_files->CleanUp();
}

} // namespace zemobjects
