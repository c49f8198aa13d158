// Fuzz target for zemsim's connection handling: the input is what a client sends on a fresh
// connection to the demo server (TLS detection, logon, commands, cancels, release). It is
// played as a client plays a session: frame by frame, each logon and command waiting for its
// answer before the next goes out, a cancel right behind its command while that runs; the
// simulator's own test words (sim_*), which sleep on purpose, are left out. Bytes
// that make no whole frame go out as they are at the end; then the sending side is closed and
// the rest of what the simulator sends is read until it ends the connection.

#include "platform/zemapi/Wire.h"
#include "simulator/SimConnection.h"
#include "simulator/SimFuzzing_p.h"
#include "simulator/Simulator.h"

#include <openssl/crypto.h>

#include <cerrno>
#include <cstddef>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

namespace wire = zemapi::wire;

constexpr int PeerTimeoutMs = 5000;

// The client's side of the connection: what it sends, and the frames it receives.
class Client
{
public:
    explicit Client(int fd) : m_fd(fd) {}

    // Sends the bytes while reading what comes; false once the simulator has gone.
    bool Send(const char *data, size_t size)
    {
        size_t sent = 0;
        while (sent < size) {
            pollfd entry = {m_fd, short(POLLIN | POLLOUT), 0};
            if (poll(&entry, 1, PeerTimeoutMs) <= 0)
                return false;
            if ((entry.revents & (POLLIN | POLLHUP | POLLERR)) && !Receive())
                return false;
            if (entry.revents & POLLOUT) {
                const ssize_t written
                    = send(m_fd, data + sent, size - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
                if (written < 0)
                    return false;
                sent += size_t(written);
            }
        }
        return true;
    }
    // Reads until an answer to a logon or command has come; false once the simulator has gone
    // or answered with an error frame, after which it ends the session.
    bool AwaitAnswer()
    {
        for (;;) {
            wire::Frame frame;
            std::string error;
            const auto status = m_frames.Next(frame, error);
            if (status == wire::FrameReader::Malformed)
                return false;
            if (status == wire::FrameReader::Ready) {
                if (frame.type == wire::FrameType::Error)
                    return false;
                if (frame.type == wire::FrameType::Reply || frame.type == wire::FrameType::LogonReply)
                    return true;
                continue;
            }
            pollfd entry = {m_fd, POLLIN, 0};
            if (poll(&entry, 1, PeerTimeoutMs) <= 0 || !Receive())
                return false;
        }
    }
    // Closes the sending side and reads until the simulator has ended the connection.
    void Finish()
    {
        shutdown(m_fd, SHUT_WR);
        for (;;) {
            pollfd entry = {m_fd, POLLIN, 0};
            if (poll(&entry, 1, PeerTimeoutMs) <= 0 || !Receive())
                return;
        }
    }

private:
    bool Receive()
    {
        char buffer[65536];
        const ssize_t n = recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0)
            m_frames.Append(buffer, size_t(n));
        return n > 0 || (n < 0 && (errno == EAGAIN || errno == EINTR));
    }

    int m_fd;
    wire::FrameReader m_frames;
};

void Play(int fd, const uint8_t *data, size_t size)
{
    const char *bytes = reinterpret_cast<const char *>(data);
    wire::FrameReader input;
    input.Append(bytes, size);
    std::vector<wire::Frame> frames;
    wire::Frame frame;
    std::string error;
    while (input.Next(frame, error) == wire::FrameReader::Ready)
        frames.push_back(std::move(frame));
    Client client(fd);
    size_t offset = 0;
    bool open = true;
    for (size_t at = 0; open && at < frames.size(); ++at) {
        size_t length = wire::HeaderSize + frames[at].payload.size();
        const wire::FrameType type = frames[at].type;
        if (type == wire::FrameType::Command && zemsim::fuzzing::IsTestWord(frames[at].payload)) {
            offset += length;
            continue;
        }
        // A cancel right behind a command goes out with it, to reach the command while it runs.
        if (type == wire::FrameType::Command && at + 1 < frames.size()
            && frames[at + 1].type == wire::FrameType::Cancel)
            length += wire::HeaderSize + frames[++at].payload.size();
        const bool answered = type == wire::FrameType::Logon || type == wire::FrameType::Command;
        open = client.Send(bytes + offset, length) && (!answered || client.AwaitAnswer());
        offset += length;
    }
    if (open && offset < size)
        client.Send(bytes + offset, size - offset);
    client.Finish();
}

// The simulator's side of every input runs on one thread for the whole run: starting a thread
// for each input would cost more than most inputs.
class ServerThread
{
public:
    ServerThread() : m_thread([this] { Loop(); }) {}
    ~ServerThread()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }
    ServerThread(const ServerThread &) = delete;
    ServerThread &operator=(const ServerThread &) = delete;

    void Start(std::function<void()> job)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_job = std::move(job);
        }
        m_changed.notify_all();
    }
    void Wait()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return !m_job; });
    }

private:
    void Loop()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [this] { return m_stop || m_job; });
            if (!m_job)
                return;
            lock.unlock();
            m_job();
            // What the TLS library keeps for the thread goes with each input, as it went with
            // a thread of its own; held until the end, its cleanup at exit would lose it.
            OPENSSL_thread_stop();
            lock.lock();
            m_job = nullptr;
            m_changed.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::function<void()> m_job; // the input's connection; empty once it has ended
    bool m_stop = false;
    std::thread m_thread;
};

zemsim::fuzzing::DemoFixture *g_demo = nullptr;
ServerThread *g_serverThread = nullptr;

// Copies of the demo servers, as loaded, for a simulator of one input; their instances are the
// fixture's own, which the next input puts back.
std::vector<std::unique_ptr<zemsim::SimServer>> DemoServerCopies()
{
    std::vector<std::unique_ptr<zemsim::SimServer>> copies;
    for (const auto &server : g_demo->Servers()) {
        copies.push_back(std::make_unique<zemsim::SimServer>(*server));
        for (const auto &instance : copies.back()->instances)
            instance->server = copies.back().get();
    }
    return copies;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    zemsim::fuzzing::CheckRegistry();
    // Instances that db_create makes are copied from one set up before.
    zemsim::CommandRegistry::Global().SetInstanceTemplates(true);
    static zemsim::fuzzing::DemoFixture demo;
    g_demo = &demo;
    static ServerThread serverThread;
    g_serverThread = &serverThread;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    {
        zemsim::Simulator simulator(DemoServerCopies());
        int fds[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
            return 0;
        g_serverThread->Start([&simulator, fd = fds[0]] {
            zemsim::SimConnection connection(simulator, simulator.Server(0), fd);
            connection.Run();
        });
        Play(fds[1], data, size);
        close(fds[1]);
        g_serverThread->Wait();
    }
    g_demo->PutBack();
    return 0;
}
