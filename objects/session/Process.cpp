/*
 * Starts a program from a list of arguments and blocks until it ends. Command checks the list,
 * lets Spawn resolve the program and build the argument array, then waits for the process.
 * Failures to start or to wait become a library error of the given database.
 */
#include "objects/session/Process.h"

#include "objects/session/CommandOwner.h"
#include "objects/session/LastError.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char **environ;

namespace zemobjects::Process {

namespace {

void Fail(CommandOwner *database, const QString &text)
{
    if (database)
        database->LastError()->SetLibraryError(text);
}

// The executable for a program name of the callers ("zemgetf.exe" is "zemgetf" here).
QString ResolveProgram(QString program)
{
    // Callers may pass names with ".exe"; the ending is cut off in any case of letters.
    if (program.endsWith(u".exe", Qt::CaseInsensitive))
        program.chop(4);
    // A name with a slash is already a path. Without an application object its folder can not be
    // asked for, so the name is left to the PATH.
    if (program.contains(u'/') || !QCoreApplication::instance())
        return program;
    const QFileInfo beside(QCoreApplication::applicationDirPath() + u'/' + program);
    return beside.isFile() && beside.isExecutable() ? beside.filePath() : program;
}

// Starts the program; 0 and the process id, or the error number.
int Spawn(const QStringList &commandLine, bool idle, pid_t &pid)
{
    const QString program = ResolveProgram(commandLine.first());
    std::vector<QByteArray> arguments;
    arguments.reserve(size_t(commandLine.size()));
    arguments.push_back(QFile::encodeName(program));
    for (qsizetype i = 1; i < commandLine.size(); ++i)
        arguments.push_back(commandLine.at(i).toLocal8Bit());
    // These pointers lead into the byte arrays above, which must stay unchanged and alive until
    // the spawn call returns.
    std::vector<char *> argv;
    for (QByteArray &argument : arguments)
        argv.push_back(argument.data());
    // The array must end with a null pointer, as the called program gets no count.
    argv.push_back(nullptr);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    short flags = POSIX_SPAWN_SETPGROUP;
    // Group 0 makes the child the leader of its own process group, so a Ctrl+C in the terminal
    // does not reach it along with this program.
    posix_spawnattr_setpgroup(&attributes, 0);
    if (idle) {
        // SCHED_IDLE accepts only priority 0, which the empty braces set.
        sched_param parameter{};
        posix_spawnattr_setschedpolicy(&attributes, SCHED_IDLE);
        posix_spawnattr_setschedparam(&attributes, &parameter);
        flags |= POSIX_SPAWN_SETSCHEDULER;
    }
    posix_spawnattr_setflags(&attributes, flags);
    // Both calls return the error number instead of setting errno. Only posix_spawnp searches the
    // PATH.
    const int error = program.contains(u'/')
                          ? posix_spawn(&pid, argv[0], nullptr, &attributes, argv.data(), environ)
                          : posix_spawnp(&pid, argv[0], nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    return error;
}

} // namespace

bool Command(CommandOwner *database, const QStringList &commandLine, qint32 showWindow, bool idle,
             const QString &displayText)
{
    Q_UNUSED(showWindow);
    pid_t pid = 0;
    // Spawn reads the first entry without a check, so an empty list or name must stop here.
    const int error = commandLine.isEmpty() || commandLine.first().isEmpty()
                          ? ENOENT
                          : Spawn(commandLine, idle, pid);
    if (error != 0) {
        const QString shown = !displayText.isEmpty() ? displayText
                                                     : commandLine.value(0);
        Fail(database, QStringLiteral("Can not execute '%1' (%2)").arg(shown).arg(error));
        return false;
    }
    int status = 0;
    pid_t waited = -1;
    // A signal can interrupt the wait while the child still runs, so EINTR starts it again.
    do {
        waited = waitpid(pid, &status, 0);
    } while (waited < 0 && errno == EINTR);
    if (waited != pid) {
        Fail(database, QStringLiteral("Process.Command(): Error from function WaitForSingleObject()"));
        return false;
    }
    return true;
}

} // namespace zemobjects::Process
