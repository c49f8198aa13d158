// The helper processes of a test end with it, also when it is killed and runs no destructor.

#include "simulator/testing/SimulatorProcess.h"

#include "platform/ipc/testing/PrivateBus.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <cstdio>

#include <sys/types.h>

namespace zemsim::testing {
namespace {

// Whether a process runs: it exists and is no zombie waiting for a parent to reap it.
bool Runs(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const qsizetype state = line.lastIndexOf(')') + 2;
    return state > 1 && state < line.size() && line[state] != 'Z';
}

TEST(SimulatorProcessTest, AKilledTestLeavesNeitherItsSimulatorNorItsBusRunning)
{
    QProcess test;
    test.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    test.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--gtest_also_run_disabled_tests"),
                QStringLiteral("--gtest_filter=SimulatorProcessTest.DISABLED_HoldsASimulatorAndABus")});
    ASSERT_TRUE(test.waitForStarted(10000));
    qint64 simulator = 0;
    qint64 bus = 0;
    QDeadlineTimer deadline(60000);
    while ((simulator == 0 || bus == 0) && !deadline.hasExpired()
           && test.state() == QProcess::Running) {
        if (!test.canReadLine()) {
            test.waitForReadyRead(100);
            continue;
        }
        const QList<QByteArray> words = test.readLine().trimmed().split(' ');
        if (words.size() == 2 && words[0] == "simulator")
            simulator = words[1].toLongLong();
        else if (words.size() == 2 && words[0] == "bus")
            bus = words[1].toLongLong();
    }
    ASSERT_NE(simulator, 0) << "the test did not start its simulator";
    ASSERT_NE(bus, 0) << "the test did not start its bus";
    ASSERT_TRUE(Runs(simulator));
    ASSERT_TRUE(Runs(bus));

    ::kill(pid_t(test.processId()), SIGKILL);
    ASSERT_TRUE(test.waitForFinished(10000));
    QDeadlineTimer gone(10000);
    while ((Runs(simulator) || Runs(bus)) && !gone.hasExpired())
        QThread::msleep(20); // polls a condition with a deadline
    EXPECT_FALSE(Runs(simulator)) << "the simulator outlived its test";
    EXPECT_FALSE(Runs(bus)) << "the bus outlived its test";
    for (const qint64 pid : {simulator, bus}) {
        if (Runs(pid))
            ::kill(pid_t(pid), SIGKILL);
    }
}

// Started by the test above: a test with a simulator and a bus that waits to be killed.
TEST(SimulatorProcessTest, DISABLED_HoldsASimulatorAndABus)
{
    SimulatorProcess simulator;
    ASSERT_TRUE(simulator.Start()) << simulator.Error().toStdString();
    platform::ipc::testing::PrivateBus bus;
    ASSERT_FALSE(bus.Address().isEmpty());
    std::printf("simulator %lld\nbus %lld\n", simulator.ProcessId(), bus.ProcessId());
    std::fflush(stdout);
    // Until the parent kills this process, or closes its input.
    while (std::getchar() != EOF) {
    }
}

} // namespace
} // namespace zemsim::testing
