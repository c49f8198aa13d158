/*
 * Runs the simulator as a child process and talks to it by two roads: its standard output tells
 * which ports it listens on, and zemapi sessions carry commands to it. Start() builds the
 * arguments, launches the program and reads its output up to the ready line. The ports found there
 * feed Port() and Address(), and RunCommand() connects to the first of them. The fault calls are
 * RunCommand() with a fixed prefix and a check of the reply. m_process stays set from the launch
 * until Stop(), Kill() or a failed start, while the ports stay until the next Start().
 */
#include "simulator/testing/SimulatorProcess.h"

#include "platform/zemapi/zemapi.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <thread>

#include <sys/prctl.h>
#include <unistd.h>

namespace zemsim::testing {

namespace {

// Limit of each single wait in Stop() and Kill(). A program that ignores SIGTERM can hold Stop()
// for this time twice, before the SIGKILL and after it.
constexpr int StopTimeoutMs = 10000;
constexpr int CommandTimeoutMs = 30000;

QString ExecutableDirectory()
{
    // applicationDirPath() needs an application object. Without one the kernel's link to the
    // running executable gives the same folder.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}

QString MessageOf(const char16_t *errbuf)
{
    return QString::fromUtf16(errbuf);
}

} // namespace

SimulatorProcess::SimulatorProcess()
    : SimulatorProcess(ProcessOptions{})
{}

SimulatorProcess::SimulatorProcess(ProcessOptions options)
    : m_options(std::move(options))
{}

SimulatorProcess::~SimulatorProcess()
{
    Stop();
}

QString SimulatorProcess::ProgramPath()
{
    const QString fromEnvironment = qEnvironmentVariable("ZEMSIM_PROGRAM");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    const QString beside = ExecutableDirectory() + QStringLiteral("/zemsim");
    if (QFileInfo(beside).isExecutable())
        return beside;
    const QString binDir = qEnvironmentVariable("ZEM_BIN_DIR");
    if (!binDir.isEmpty() && QFileInfo(binDir + QStringLiteral("/zemsim")).isExecutable())
        return binDir + QStringLiteral("/zemsim");
    // Nothing executable was found. The path beside the test is returned all the same, so that
    // Start() has a place to name in its error.
    return beside;
}

QString SimulatorProcess::ProfilePath(const QString &fileName)
{
    // The profiles folder is looked up next to the program that will run, so ZEMSIM_PROGRAM moves
    // both together.
    return QFileInfo(ProgramPath()).absolutePath() + QStringLiteral("/profiles/") + fileName;
}

bool SimulatorProcess::Start()
{
    // A second Start() is a restart: the earlier program must be gone before its ports and error
    // are forgotten.
    Stop();
    m_error.clear();
    m_ports.clear();
    const QString program = ProgramPath();
    if (!QFileInfo(program).isExecutable()) {
        m_error = QStringLiteral("zemsim not found at %1").arg(program);
        return false;
    }
    QStringList arguments = {QStringLiteral("--listen"), QStringLiteral("127.0.0.1"),
                             QStringLiteral("--port"), QStringLiteral("0")};
    QString profile = m_options.profileFile;
    if (!m_options.profileXml.isEmpty()) {
        // Held by a member, because the folder is deleted with its object and the program has to
        // find the profile after this block ends.
        m_directory = std::make_unique<QTemporaryDir>();
        profile = m_directory->filePath(QStringLiteral("profile.xml"));
        QFile file(profile);
        // A short write counts as a failure too. The file closes at the end of this block, before
        // the program is launched to read it.
        if (!m_directory->isValid() || !file.open(QIODevice::WriteOnly)
            || file.write(m_options.profileXml) != m_options.profileXml.size()) {
            m_error = QStringLiteral("cannot write the profile %1").arg(profile);
            return false;
        }
    }
    if (!profile.isEmpty())
        arguments << QStringLiteral("--profile") << profile;
    if (!m_options.tlsCertFile.isEmpty() || !m_options.tlsKeyFile.isEmpty())
        arguments << QStringLiteral("--tls-cert") << m_options.tlsCertFile
                  << QStringLiteral("--tls-key") << m_options.tlsKeyFile;
    arguments << m_options.extraArguments;

    m_process = std::make_unique<QProcess>();
    // Only standard error is forwarded. Standard output stays in the pipe, where the loop below
    // looks for the ports.
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A test that crashes or is killed runs no destructor: the kernel ends the program then.
    const pid_t parent = ::getpid();
    m_process->setChildProcessModifier([parent] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The death signal is sent only for a parent that dies after prctl(). If the parent died
        // between the fork and that call, the child already has another parent and must leave by
        // itself.
        if (::getppid() != parent)
            ::_exit(127);
    });
    m_process->start(program, arguments);
    // One deadline covers both the launch and the wait for the ready line, so time spent on the
    // first is taken from the second.
    QDeadlineTimer deadline(m_options.startTimeoutMs);
    if (!m_process->waitForStarted(static_cast<int>(deadline.remainingTime()))) {
        m_error = QStringLiteral("zemsim did not start: %1").arg(m_process->errorString());
        m_process.reset();
        return false;
    }
    static const QRegularExpression listening(QStringLiteral("listening on .*:(\\d+)\\s*$"));
    QByteArray output;
    while (true) {
        while (m_process->canReadLine()) {
            const QString line = QString::fromUtf8(m_process->readLine()).trimmed();
            output += line.toUtf8() + '\n';
            const auto match = listening.match(line);
            if (match.hasMatch())
                m_ports.push_back(static_cast<quint16>(match.captured(1).toUInt()));
            // The ready line counts only after at least one port was read, so a successful Start()
            // always leaves a first server to connect to.
            if (line == QStringLiteral("zemsim: ready") && !m_ports.empty())
                return true;
        }
        // Checked after the complete lines are used up. readAll() adds what is left, such as a
        // last line without a line break, so the error shows the whole output.
        if (m_process->state() != QProcess::Running) {
            m_error = QStringLiteral("zemsim ended before it listened (exit code %1): %2")
                          .arg(m_process->exitCode())
                          .arg(QString::fromUtf8(output + m_process->readAll()));
            m_process.reset();
            return false;
        }
        if (deadline.hasExpired()) {
            m_error = QStringLiteral("zemsim did not report that it listens");
            Kill();
            return false;
        }
        // At least 1 ms, in case the deadline runs out after the check above; the next round then
        // reports it.
        m_process->waitForReadyRead(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
    }
}

bool SimulatorProcess::Stop()
{
    if (!m_process)
        return false;
    // Stays false when the program had already ended before this call, whatever its exit code, and
    // when it had to be killed.
    bool clean = false;
    if (m_process->state() != QProcess::NotRunning) {
        m_process->terminate();
        if (m_process->waitForFinished(StopTimeoutMs)) {
            clean = m_process->exitStatus() == QProcess::NormalExit && m_process->exitCode() == 0;
        } else {
            m_process->kill();
            m_process->waitForFinished(StopTimeoutMs);
        }
    }
    m_process.reset();
    return clean;
}

void SimulatorProcess::Kill()
{
    if (!m_process)
        return;
    m_process->kill();
    m_process->waitForFinished(StopTimeoutMs);
    m_process.reset();
}

bool SimulatorProcess::IsRunning() const
{
    // A program that is still starting does not count as running.
    return m_process && m_process->state() == QProcess::Running;
}

qint64 SimulatorProcess::ProcessId() const
{
    return IsRunning() ? m_process->processId() : 0;
}

quint16 SimulatorProcess::Port(int server) const
{
    return server >= 0 && static_cast<size_t>(server) < m_ports.size() ? m_ports[server] : 0;
}

QString SimulatorProcess::Address(int server) const
{
    return QStringLiteral("127.0.0.1:%1").arg(Port(server));
}

std::optional<QString> SimulatorProcess::RunCommand(const QString &command, const QString &instance,
                                                    const QString &logon)
{
    char16_t errbuf[ZAPI_ERRBUF_CHARS] = {};
    int32_t handle = 0;
    const QString address = Address();
    const auto *addressText = reinterpret_cast<const char16_t *>(address.utf16());
    const auto *instanceText = reinterpret_cast<const char16_t *>(instance.utf16());
    const int32_t connected =
        logon.isEmpty()
            ? zapiConnectZEM(addressText, instanceText, u"", &handle, errbuf)
            : zapiConnectZEMUsr(addressText, instanceText, u"",
                                reinterpret_cast<const char16_t *>(logon.utf16()), &handle, errbuf);
    if (connected != 0) {
        m_error = QStringLiteral("connect failed (%1): %2").arg(connected).arg(MessageOf(errbuf));
        return std::nullopt;
    }
    std::optional<QString> reply;
    int32_t packetSize = 0;
    // The session's packet size serves below as the size of the reply buffer.
    zapiPacketstats(handle, &packetSize, nullptr, nullptr);
    int32_t result = zapiCmdRequest(handle, reinterpret_cast<const char16_t *>(command.utf16()),
                                    static_cast<int32_t>(command.size()), errbuf);
    const QDeadlineTimer deadline(CommandTimeoutMs);
    // When the request itself failed, the wait and the receive are both skipped, and its code and
    // message reach m_error below.
    if (result == 0) {
        // ZAPI_NOT_YET is the only result that keeps polling; 0 means a reply is there, and
        // another value ends the loop as an error.
        while ((result = zapiReplyAvailable(handle, errbuf)) == ZAPI_NOT_YET) {
            if (deadline.hasExpired()) {
                m_error = QStringLiteral("no reply to \"%1\" in time").arg(command);
                zapiRelease(&handle);
                return std::nullopt;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    if (result == 0) {
        std::u16string buffer(static_cast<size_t>(packetSize), u' ');
        // Goes in as the room in the buffer and comes back as the length of the reply, which is
        // why the text is cut to it.
        int32_t length = packetSize;
        result = zapiReplyReceive(handle, buffer.data(), &length, errbuf);
        if (result == 0)
            reply = QString::fromUtf16(buffer.data(), length);
    }
    if (!reply)
        m_error = QStringLiteral("command failed (%1): %2").arg(result).arg(MessageOf(errbuf));
    zapiRelease(&handle);
    return reply;
}

bool SimulatorProcess::InjectFault(const QString &options)
{
    // InjectFault("drop") sends "sim_fault scope=server drop". A reply that does not start with
    // "OK" is a refusal and becomes the error text.
    const auto reply = RunCommand(QStringLiteral("sim_fault scope=server ") + options);
    if (reply && !reply->startsWith(QStringLiteral("OK"))) {
        m_error = *reply;
        return false;
    }
    return reply.has_value();
}

bool SimulatorProcess::InjectInstanceFault(const QString &instance, const QString &logon,
                                           const QString &options)
{
    // The session is opened on the instance itself, unlike the server-level one of InjectFault().
    const auto reply
        = RunCommand(QStringLiteral("sim_fault scope=instance ") + options, instance, logon);
    if (reply && !reply->startsWith(QStringLiteral("OK"))) {
        m_error = *reply;
        return false;
    }
    return reply.has_value();
}

} // namespace zemsim::testing
