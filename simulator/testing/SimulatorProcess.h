#pragma once

// Runs the zemsim program for a test: on an ephemeral port of 127.0.0.1, with a given
// profile, until Stop() or the end of the object.
//
//     zemsim::testing::SimulatorProcess sim;            // the demo profile
//     ASSERT_TRUE(sim.Start()) << sim.Error().toStdString();
//     server.OpenSession(sim.Address(), "DEMO", "dbm", "dbm");
//     ...
//     EXPECT_TRUE(sim.Stop());                          // ended cleanly
//
// The program is $ZEMSIM_PROGRAM, else "zemsim" beside the test executable, else in
// $ZEM_BIN_DIR. Its standard error goes to the test's standard error. The program ends with the
// test process, also when that is killed; start it from the test's main thread, whose end the
// program takes for the end of the process. Not thread-safe; use it from the thread that
// created it.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <vector>

namespace zemsim::testing {

struct ProcessOptions
{
    QString profileFile;      // empty: the built-in demo profile
    QByteArray profileXml;    // profile text; written to a temporary file, wins over profileFile
    QString tlsCertFile;      // both set: the simulator serves TLS as well
    QString tlsKeyFile;
    QStringList extraArguments;
    int startTimeoutMs = 20000;
};

class SimulatorProcess final
{
public:
    SimulatorProcess();
    explicit SimulatorProcess(ProcessOptions options);
    ~SimulatorProcess();
    SimulatorProcess(const SimulatorProcess &) = delete;
    SimulatorProcess &operator=(const SimulatorProcess &) = delete;

    // Starts the program and waits until every server listens; false and Error() otherwise.
    bool Start();
    // SIGTERM, then waits; true when the program ended by itself with exit code 0.
    bool Stop();
    // Ends the program at once (SIGKILL), e.g. to simulate a crashed server.
    void Kill();
    bool IsRunning() const;
    // The program's process id, 0 when it does not run.
    qint64 ProcessId() const;

    // Port and "127.0.0.1:<port>" of the nth server of the profile (0 = the first).
    quint16 Port(int server = 0) const;
    QString Address(int server = 0) const;
    QString Error() const { return m_error; }

    // Sends one command on a session of its own (server-level when instance is empty; logon
    // "user,password" or none) and returns the whole reply text, or nullopt and Error().
    std::optional<QString> RunCommand(const QString &command, const QString &instance = {},
                                      const QString &logon = {});
    // Injects a fault for the next matching command of any session of the first server:
    // options as for "sim_fault", e.g. "command=db_state delay=500", "error=\"-24988,ERR_SQL:x\"
    // extra=\"100,no row\"", "drop", "count=always".
    bool InjectFault(const QString &options);
    // The same for every session of one instance only, set through a session of that instance
    // with the logon "user,password"; "clear" removes the instance's faults.
    bool InjectInstanceFault(const QString &instance, const QString &logon, const QString &options);

    static QString ProgramPath();
    // A profile of simulator/profiles by file name (from the build's bin/profiles folder).
    static QString ProfilePath(const QString &fileName);

private:
    ProcessOptions m_options;
    std::unique_ptr<QProcess> m_process;
    std::unique_ptr<QTemporaryDir> m_directory;
    std::vector<quint16> m_ports;
    QString m_error;
};

} // namespace zemsim::testing
