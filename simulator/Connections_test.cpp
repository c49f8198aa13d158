/*
 * Tests how the simulator treats connections at their edges: no thread or descriptor left, clients
 * that never log on, an oversized logon, and a client that stops sending early. The first tests
 * run the simulator inside the test process, where its thread starter and acceptor can be replaced
 * to fail on demand. The others start it as a process and talk to it over a plain socket, so that
 * they can send partial or oversized frames. Several tests end with a normal session or a regular
 * stop, to show that the simulator survived.
 */
#include "simulator/Simulator.h"

#include "platform/zemapi/Wire.h"
#include "simulator/Profile.h"
#include "simulator/testing/SimulatorProcess.h"
#include "simulator/testing/ZemApiClient.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace zemsim {
namespace {

using Client = testing::ZemApiClient;
using Clock = std::chrono::steady_clock;
namespace wire = zemapi::wire;

// The demo servers, served on a thread of the test so that tests can replace how connections
// are accepted and their threads started.
class InProcessSimulator
{
public:
    // The order matters: the port is bound first, then the replacements are set, and only then
    // does the thread start to serve, so no connection is accepted without them. If loading or
    // listening fails, no thread starts and Error() tells why.
    explicit InProcessSimulator(ThreadStarter starter = {}, Acceptor acceptor = {})
    {
        // Applies to the whole test process: writing to a connection the peer has closed would
        // otherwise end it.
        std::signal(SIGPIPE, SIG_IGN);
        std::string error;
        m_simulator = std::make_unique<Simulator>(
            Profile::Load(Profile::DemoText(), "demo.xml", error));
        SimulatorOptions options;
        // Port 0 lets the system choose a free port, which Address() reads back.
        options.port = 0;
        m_listening = m_simulator->ServerCount() > 0 && m_simulator->Listen(options, error);
        m_error = error;
        m_simulator->SetThreadStarter(std::move(starter));
        m_simulator->SetAcceptor(std::move(acceptor));
        if (m_listening)
            m_runner = std::thread([this] { m_simulator->Run(); });
    }
    // The thread uses the simulator, so it is stopped and joined before the members are destroyed;
    // destroying a joinable thread would also terminate the process.
    ~InProcessSimulator()
    {
        m_simulator->RequestStop();
        if (m_runner.joinable())
            m_runner.join();
    }

    bool Listening() const { return m_listening; }
    const std::string &Error() const { return m_error; }
    QString Address() const
    {
        return QStringLiteral("127.0.0.1:%1").arg(m_simulator->Ports().front());
    }

private:
    std::unique_ptr<Simulator> m_simulator;
    std::thread m_runner;
    bool m_listening = false;
    std::string m_error;
};

TEST(ConnectionsTest, AConnectionWithoutAThreadIsRefusedAndTheNextIsServed)
{
    // Declared before the simulator, so it outlives the thread that uses it.
    std::atomic<int> failures{1};
    InProcessSimulator sim([&failures](std::function<void()> body) {
        // fetch_sub returns the old value: the first connection gets 1 and throws, the second gets
        // 0 and has its thread started.
        if (failures.fetch_sub(1) > 0)
            throw std::system_error(EAGAIN, std::generic_category(), "no thread");
        return std::thread(std::move(body));
    });
    ASSERT_TRUE(sim.Listening()) << sim.Error();
    Client refused(sim.Address(), QStringLiteral("DEMO"), QStringLiteral("dbm,dbm"));
    EXPECT_NE(refused.code, 0);
    Client served(sim.Address(), QStringLiteral("DEMO"), QStringLiteral("dbm,dbm"));
    ASSERT_EQ(served.code, 0) << served.Message().toStdString();
    EXPECT_EQ(served.Run(QStringLiteral("sim_echo still here")), QStringLiteral("OK\nstill here"));
}

TEST(ConnectionsTest, OutOfDescriptorsTheListenerBacksOffAndOpenSessionsGoOn)
{
    constexpr int Failures = 3;
    std::atomic<int> failing{0};
    std::mutex mutex;
    std::vector<Clock::time_point> failedAt;
    // Fails as accept does when the process has no descriptors left, until the count is used up,
    // and accepts normally after that.
    InProcessSimulator sim({}, [&](int listener) {
        if (failing.load() > 0) {
            --failing;
            std::lock_guard lock(mutex);
            failedAt.push_back(Clock::now());
            errno = EMFILE;
            return -1;
        }
        return accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    });
    ASSERT_TRUE(sim.Listening()) << sim.Error();
    Client open(sim.Address(), QStringLiteral("DEMO"), QStringLiteral("dbm,dbm"));
    ASSERT_EQ(open.code, 0) << open.Message().toStdString();

    // Set only now, so that the open session was accepted without a failure.
    failing = Failures;
    int32_t laterCode = -1;
    std::thread later([&] {
        Client client(sim.Address(), QStringLiteral("DEMO"), QStringLiteral("dbm,dbm"));
        laterCode = client.code;
    });
    const QDeadlineTimer deadline(10000);
    // Waits for the first failure, so that the open session is used after the listener ran into
    // trouble. The deadline keeps a listener that never tries from hanging the test.
    while (failing.load() == Failures && !deadline.hasExpired())
        std::this_thread::yield();
    EXPECT_EQ(open.Run(QStringLiteral("sim_echo served")), QStringLiteral("OK\nserved"));
    // After the join, laterCode can be read without a lock.
    later.join();
    EXPECT_EQ(laterCode, 0); // accepted once descriptors are back

    std::lock_guard lock(mutex);
    ASSERT_EQ(failedAt.size(), size_t(Failures)); // no spinning on the listener
    // Three failures leave two gaps. Only a lower bound is checked, so a slow machine does not
    // fail the test, while a listener that retries at once does.
    for (size_t i = 1; i < failedAt.size(); ++i)
        EXPECT_GE(failedAt[i] - failedAt[i - 1], std::chrono::milliseconds(40)) << i;
}

// A plain TCP connection to a simulator, for clients that never log on.
class RawConnection
{
public:
    explicit RawConnection(quint16 port)
    {
        m_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (m_fd >= 0
            && connect(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
            close(m_fd);
            m_fd = -1;
        }
    }
    ~RawConnection()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    bool Connected() const { return m_fd >= 0; }
    // Closes one direction only: the peer sees the end of the input, but its replies can still be
    // read.
    void CloseSending() { shutdown(m_fd, SHUT_WR); }
    // Sends as much of data as the peer takes; false when it closed the connection first.
    bool Send(const std::string &data)
    {
        size_t sent = 0;
        // send may take only part of the data, so the rest is offered again. MSG_NOSIGNAL makes a
        // closed connection an error result instead of a signal.
        while (sent < data.size()) {
            const ssize_t n = send(m_fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            sent += size_t(n);
        }
        return true;
    }
    // Everything the peer sends until it closes the connection; false when it is still open
    // after timeoutMs.
    bool ReadUntilClosed(int timeoutMs, std::string &received)
    {
        // The deadline covers the whole call, so a peer that keeps sending cannot extend it.
        const QDeadlineTimer deadline(timeoutMs);
        char buffer[4096];
        while (!deadline.hasExpired()) {
            pollfd entry{m_fd, POLLIN, 0};
            if (poll(&entry, 1, int(deadline.remainingTime())) <= 0)
                continue;
            const ssize_t n = recv(m_fd, buffer, sizeof buffer, 0);
            // A reset counts as closed just like an orderly end; what arrived before stays in
            // received.
            if (n <= 0)
                return true;
            received.append(buffer, size_t(n));
        }
        return false;
    }

private:
    int m_fd = -1;
};

TEST(ConnectionsTest, ConnectionsThatDoNotLogOnInTimeAreClosed)
{
    testing::ProcessOptions options;
    options.extraArguments = {QStringLiteral("--logon-timeout"), QStringLiteral("200")};
    testing::SimulatorProcess sim(options);
    ASSERT_TRUE(sim.Start()) << sim.Error().toStdString();
    // Five bytes begin a logon frame without completing it, so the second client shows that a
    // started logon doesn't lift the time limit. The first client sends nothing at all.
    const std::string header = wire::EncodeFrame(wire::FrameType::Logon, 0, "ZEM1").substr(0, 5);
    for (const std::string &sent : {std::string(), header}) {
        SCOPED_TRACE(sent.size());
        RawConnection connection(sim.Port());
        ASSERT_TRUE(connection.Connected());
        ASSERT_TRUE(connection.Send(sent));
        std::string received;
        EXPECT_TRUE(connection.ReadUntilClosed(5000, received)); // the default would be 10 s
    }
    // A client that logs on promptly is still served under the short limit.
    Client client(sim.Address(), QStringLiteral("DEMO"), QStringLiteral("dbm,dbm"));
    EXPECT_EQ(client.code, 0) << client.Message().toStdString();
    EXPECT_TRUE(sim.Stop());
}

TEST(ConnectionsTest, ALogonLongerThanALogonNeedsIsRefusedBeforeItArrives)
{
    testing::SimulatorProcess sim;
    ASSERT_TRUE(sim.Start()) << sim.Error().toStdString();
    RawConnection connection(sim.Port());
    ASSERT_TRUE(connection.Connected());
    // The payload is over 1 MiB, of which at most 64 KiB are sent, so a simulator that waited for
    // the whole frame would not answer.
    const std::string huge = wire::JoinFields({"ZEM1", "DEMO", "", "dbm," + std::string(1 << 20, 'x')});
    const std::string frame = wire::EncodeFrame(wire::FrameType::Logon, 0, huge);
    // The result is ignored on purpose: the simulator may close the connection before it has taken
    // everything.
    connection.Send(frame.substr(0, 64 * 1024)); // the rest never needs to come
    std::string received;
    ASSERT_TRUE(connection.ReadUntilClosed(5000, received));
    wire::FrameReader reader;
    reader.Append(received.data(), received.size());
    wire::Frame reply;
    std::string error;
    ASSERT_EQ(reader.Next(reply, error), wire::FrameReader::Ready) << error;
    EXPECT_EQ(reply.type, wire::FrameType::Error);
    const auto fields = wire::SplitFields(reply.payload);
    ASSERT_FALSE(fields.empty());
    EXPECT_EQ(fields[0], "-100");
    EXPECT_TRUE(sim.Stop());
}

TEST(ConnectionsTest, WhatAClientSentBeforeItStoppedSendingIsServed)
{
    testing::SimulatorProcess sim;
    ASSERT_TRUE(sim.Start()) << sim.Error().toStdString();
    RawConnection connection(sim.Port());
    ASSERT_TRUE(connection.Connected());
    // The whole session in one go, then the sending side closed.
    const std::string session
        = wire::EncodeFrame(wire::FrameType::Logon, 0, wire::JoinFields({"ZEM1", "DEMO", "", "dbm,dbm"}))
          + wire::EncodeFrame(wire::FrameType::Command, 1, "db_state")
          + wire::EncodeFrame(wire::FrameType::Command, 2, "no_such_command");
    // The commands are sent without waiting for the logon reply, so they may already be queued
    // when the input ends.
    ASSERT_TRUE(connection.Send(session));
    connection.CloseSending();
    std::string received;
    ASSERT_TRUE(connection.ReadUntilClosed(5000, received));
    wire::FrameReader reader;
    reader.Append(received.data(), received.size());
    std::vector<wire::Frame> frames;
    wire::Frame frame;
    std::string error;
    while (reader.Next(frame, error) == wire::FrameReader::Ready)
        frames.push_back(frame);
    // One reply per frame, in the order sent. The unknown command comes last and gets an error
    // reply of its own, with its sequence number, rather than a dropped connection.
    ASSERT_EQ(frames.size(), 3u) << received;
    EXPECT_EQ(frames[0].type, wire::FrameType::LogonReply);
    EXPECT_EQ(wire::SplitFields(frames[0].payload).front(), "0");
    EXPECT_EQ(frames[1].type, wire::FrameType::Reply);
    EXPECT_EQ(frames[1].sequence, 1u);
    EXPECT_EQ(frames[1].payload.substr(0, 3), "OK\n");
    EXPECT_EQ(frames[2].sequence, 2u);
    EXPECT_EQ(frames[2].payload.substr(0, 4), "ERR\n");
    EXPECT_TRUE(sim.Stop());
}

} // namespace
} // namespace zemsim
