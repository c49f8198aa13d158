#include "platform/shell/Shell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform::shell {

namespace {

// Messages on the report pipe: the middle process sends the program's process id, the
// program's process sends the errno of a failed chdir or exec.
enum ReportTag : int { ReportPid = 1, ReportErrno = 2 };
struct Report
{
    int tag;
    int value;
};

StartResult Failure(int errorNumber, const QString &text)
{
    StartResult result;
    result.errorNumber = errorNumber;
    result.errorText = text;
    return result;
}

QString ErrnoText(int errorNumber)
{
    return QString::fromLocal8Bit(std::strerror(errorNumber));
}

// Only async-signal-safe calls from here on: the caller may have other threads.
[[noreturn]] void ReportAndExit(int fd, int tag, int value)
{
    const Report report{tag, value};
    [[maybe_unused]] const ssize_t written = write(fd, &report, sizeof report);
    _exit(127);
}

[[noreturn]] void ExecProgram(int stdinFd, int reportFd, const char *path, char *const argv[],
                              const char *folder)
{
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    signal(SIGPIPE, SIG_DFL);
    if (stdinFd == STDIN_FILENO ? fcntl(stdinFd, F_SETFD, 0) != 0 : dup2(stdinFd, STDIN_FILENO) < 0)
        ReportAndExit(reportFd, ReportErrno, errno);
    if (folder && chdir(folder) != 0)
        ReportAndExit(reportFd, ReportErrno, errno);
    execv(path, argv);
    ReportAndExit(reportFd, ReportErrno, errno);
}

// Puts the whole line into the pipe before the program starts, so that a program that
// never reads its input cannot make us wait.
bool FillPipe(int fd, QByteArray &data)
{
    if (data.isEmpty())
        return true;
    if (fcntl(fd, F_GETPIPE_SZ) < data.size())
        fcntl(fd, F_SETPIPE_SZ, static_cast<int>(data.size()));
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t written
            = write(fd, data.constData() + done, static_cast<size_t>(data.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            break;
        done += written;
    }
    data.fill('\0'); // the line may be a password
    return done == data.size();
}

void CloseBoth(int fds[2])
{
    close(fds[0]);
    close(fds[1]);
}

QString ResolveProgram(const QString &name)
{
    if (name.contains(u'/'))
        return QFileInfo(name).absoluteFilePath();
    return QStandardPaths::findExecutable(name);
}

} // namespace

StartResult StartProgram(const QString &program, const QStringList &arguments,
                         const QString &stdinLine, const QString &workingDirectory)
{
    QString name = program;
    if (name.size() > 4 && name.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive))
        name.chop(4);
    if (name.isEmpty())
        return Failure(EINVAL, QStringLiteral("No program was given."));
    // A NUL would cut an argument short without a word.
    const auto hasNul = [](const QString &text) { return text.contains(QChar(u'\0')); };
    if (hasNul(name) || hasNul(workingDirectory)
        || std::any_of(arguments.begin(), arguments.end(), hasNul))
        return Failure(EINVAL,
                       QStringLiteral("An argument for \"%1\" holds a NUL character.").arg(name));
    const QString path = ResolveProgram(name);
    const QFileInfo file(path);
    if (path.isEmpty() || !file.exists())
        return Failure(ENOENT, QStringLiteral("The program \"%1\" was not found.").arg(name));
    if (!file.isFile() || !file.isExecutable())
        return Failure(EACCES, QStringLiteral("The file \"%1\" is not a program.").arg(path));
    if (!workingDirectory.isEmpty() && !QFileInfo(workingDirectory).isDir())
        return Failure(ENOENT,
                       QStringLiteral("The folder \"%1\" does not exist.").arg(workingDirectory));

    // Everything the children need is prepared here: they must not allocate.
    const QByteArray pathBytes = QFile::encodeName(path);
    const QByteArray folderBytes = QFile::encodeName(workingDirectory);
    std::vector<QByteArray> argumentBytes{pathBytes};
    for (const QString &argument : arguments)
        argumentBytes.push_back(QFile::encodeName(argument));
    std::vector<char *> argv;
    for (QByteArray &bytes : argumentBytes)
        argv.push_back(bytes.data());
    argv.push_back(nullptr);
    QByteArray input = stdinLine.isEmpty() ? QByteArray() : stdinLine.toUtf8() + '\n';

    int stdinPipe[2];
    int reportPipe[2];
    if (pipe2(stdinPipe, O_CLOEXEC) != 0) {
        const int error = errno;
        return Failure(error, QStringLiteral("No pipe for \"%1\": %2").arg(name, ErrnoText(error)));
    }
    if (pipe2(reportPipe, O_CLOEXEC) != 0) {
        const int error = errno;
        CloseBoth(stdinPipe);
        return Failure(error, QStringLiteral("No pipe for \"%1\": %2").arg(name, ErrnoText(error)));
    }
    const bool filled = FillPipe(stdinPipe[1], input);
    close(stdinPipe[1]); // the program reads the line, then the end of its input
    if (!filled) {
        close(stdinPipe[0]);
        CloseBoth(reportPipe);
        return Failure(E2BIG, QStringLiteral("The input line for \"%1\" is too long.").arg(name));
    }

    // Two forks: the middle process ends at once and is reaped here, so the program itself
    // belongs to init and never stays behind as a zombie of ours.
    const pid_t middle = fork();
    if (middle == 0) {
        const pid_t child = fork();
        if (child == 0)
            ExecProgram(stdinPipe[0], reportPipe[1], pathBytes.constData(), argv.data(),
                        folderBytes.isEmpty() ? nullptr : folderBytes.constData());
        if (child < 0)
            ReportAndExit(reportPipe[1], ReportErrno, errno);
        ReportAndExit(reportPipe[1], ReportPid, child);
    }
    const int forkError = errno;
    close(stdinPipe[0]);
    close(reportPipe[1]);
    if (middle < 0) {
        close(reportPipe[0]);
        return Failure(
            forkError,
            QStringLiteral("\"%1\" could not be started: %2").arg(name, ErrnoText(forkError)));
    }
    while (waitpid(middle, nullptr, 0) < 0 && errno == EINTR) {
    }

    StartResult result;
    int childError = 0;
    Report report{};
    for (;;) {
        const ssize_t got = read(reportPipe[0], &report, sizeof report);
        if (got < 0 && errno == EINTR)
            continue;
        if (got != static_cast<ssize_t>(sizeof report))
            break;
        if (report.tag == ReportPid)
            result.processId = report.value;
        else if (report.tag == ReportErrno)
            childError = report.value;
    }
    close(reportPipe[0]);
    if (childError != 0 || result.processId == 0) {
        const int error = childError != 0 ? childError : ECHILD;
        return Failure(
            error, QStringLiteral("\"%1\" could not be started: %2").arg(name, ErrnoText(error)));
    }
    result.started = true;
    return result;
}

} // namespace platform::shell
