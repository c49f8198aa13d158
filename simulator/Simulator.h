#pragma once

#include "simulator/SimServer.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct ssl_ctx_st;

namespace zemsim {

struct SimulatorOptions
{
    std::string listen = "127.0.0.1"; // numeric address to listen on
    int port = 7575;                  // of the first server; 0: any free port
    std::string tlsCertFile;          // both given: TLS is served on the same ports as well
    std::string tlsKeyFile;
    bool verbose = false;             // log sessions and commands to stderr
    int logonTimeoutMs = 10000;       // a connection that has not logged on by then is closed
    // When set: the names that reach each server ("name address port" lines, for ZEM_HOSTS
    // of the clients), kept up to date as virtual server names change.
    std::string hostsFile;
};

// Starts the thread of one connection; throws std::system_error when it cannot (tests inject
// failures).
using ThreadStarter = std::function<std::thread(std::function<void()>)>;
// Accepts one connection on a listening socket: the descriptor, or -1 with errno.
using Acceptor = std::function<int(int listener)>;

// The simulated administration servers: one listening port per server, one thread per
// session. All model data (servers, instances, sessions) is guarded by one model mutex that
// every handler holds while it runs.
class Simulator final
{
public:
    explicit Simulator(std::vector<std::unique_ptr<SimServer>> servers);
    ~Simulator();
    Simulator(const Simulator &) = delete;
    Simulator &operator=(const Simulator &) = delete;

    // Opens the listening sockets (and the TLS context); false and error on failure.
    bool Listen(const SimulatorOptions &options, std::string &error);
    // Bound port of each server, in profile order.
    const std::vector<int> &Ports() const { return m_ports; }
    // Serves until RequestStop, then ends every session and returns.
    void Run();
    // Any thread, also a signal handler.
    void RequestStop();
    // Replace how connection threads are started and connections accepted; before Run only.
    void SetThreadStarter(ThreadStarter starter) { m_threadStarter = std::move(starter); }
    void SetAcceptor(Acceptor acceptor) { m_acceptor = std::move(acceptor); }

    std::mutex &ModelMutex() { return m_modelMutex; }
    size_t ServerCount() const { return m_servers.size(); }
    SimServer &Server(size_t index) { return *m_servers[index]; }
    int ActiveSessions() const { return m_activeSessions.load(); }
    ssl_ctx_st *TlsContext() const { return m_tlsContext; }
    int StopFd() const { return m_stopPipe[0]; }
    const SimulatorOptions &Options() const { return m_options; }
    uint64_t NextSessionId() { return ++m_lastSessionId; }
    void SessionStarted() { ++m_activeSessions; }
    void SessionEnded() { --m_activeSessions; }
    // Writes the hosts file of the options when its content changed: every server's name and
    // the virtual server name of each enabled hot standby cluster, at the server's address and
    // port (the first server that gives a name keeps it). Holds the model mutex or runs before
    // Run; false when the file cannot be written.
    bool WriteHostsFile();

private:
    struct Worker
    {
        std::thread thread;
        std::atomic<bool> done{false};
    };

    void Accept(size_t serverIndex);
    // Stops accepting for a while after the system ran out of descriptors or memory.
    void BackOff();
    void ReapWorkers(bool all);

    std::vector<std::unique_ptr<SimServer>> m_servers;
    SimulatorOptions m_options;
    std::vector<int> m_listeners;
    std::vector<int> m_ports;
    int m_stopPipe[2] = {-1, -1};
    ssl_ctx_st *m_tlsContext = nullptr;
    std::mutex m_modelMutex;
    std::list<Worker> m_workers;
    std::atomic<int> m_activeSessions{0};
    std::atomic<uint64_t> m_lastSessionId{0};
    ThreadStarter m_threadStarter;
    Acceptor m_acceptor;
    int m_backOffMs = 0;                                // 0: accepting
    std::chrono::steady_clock::time_point m_acceptFrom; // when accepting starts again
    std::string m_hostsWritten;                         // the hosts file's content
};

} // namespace zemsim
