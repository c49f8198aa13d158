/*
 * Opens one listening socket per simulated server and runs each accepted connection on its own
 * thread. Listen has to succeed before Run, which polls the listeners together with the stop pipe
 * and passes ready ones to Accept. RequestStop makes the pipe readable, which ends the loop; Run
 * then closes the listeners and joins the workers. Listeners, ports and servers share one index,
 * and the worker list is changed only by Accept and ReapWorkers. WriteHostsFile publishes the
 * names under which clients reach the bound ports.
 */
#include "simulator/Simulator.h"

#include "platform/zemapi/Channel.h"
#include "simulator/SimConnection.h"
#include "simulator/SimText.h"
#include "simulator/commands/InstanceModel.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <set>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zemsim {

namespace {

int OpenListener(const std::string &address, int port, std::string &error)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    // With the numeric flags no name service is asked, so a host name as address fails at once
    // instead of being resolved.
    hints.ai_flags = AI_PASSIVE | AI_NUMERICHOST | AI_NUMERICSERV;
    addrinfo *list = nullptr;
    const std::string service = std::to_string(port);
    const int status = getaddrinfo(address.c_str(), service.c_str(), &hints, &list);
    if (status != 0) {
        error = "cannot listen on \"" + address + "\": " + gai_strerror(status);
        return -1;
    }
    int fd = socket(list->ai_family, list->ai_socktype | SOCK_CLOEXEC, list->ai_protocol);
    if (fd >= 0) {
        const int one = 1;
        // Lets a restarted simulator bind its port again while old connections still linger in
        // TIME_WAIT.
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        if (bind(fd, list->ai_addr, list->ai_addrlen) != 0 || listen(fd, 128) != 0) {
            // The message is built before close, which may overwrite errno.
            error = "cannot listen on " + address + ":" + service + ": " + std::strerror(errno);
            close(fd);
            fd = -1;
        }
    } else {
        error = std::string("cannot create a socket: ") + std::strerror(errno);
    }
    freeaddrinfo(list);
    return fd;
}

// Asks the socket itself, because for port 0 the system picks the number during bind. Returns 0
// when the query fails.
int BoundPort(int fd)
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        return 0;
    if (address.ss_family == AF_INET)
        return ntohs(reinterpret_cast<sockaddr_in *>(&address)->sin_port);
    return ntohs(reinterpret_cast<sockaddr_in6 *>(&address)->sin6_port);
}

} // namespace

Simulator::Simulator(std::vector<std::unique_ptr<SimServer>> servers)
    : m_servers(std::move(servers))
{
    // The non-blocking mode keeps RequestStop from hanging on a full pipe. If creation fails, both
    // ends stay -1 and Listen reports it.
    if (pipe2(m_stopPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        m_stopPipe[0] = m_stopPipe[1] = -1;
}

Simulator::~Simulator()
{
    RequestStop();
    // Connection threads use the servers, the stop pipe and the TLS context, so they have to end
    // before any of these is released.
    ReapWorkers(true);
    // Run empties this list when it ends; descriptors are left here when Run was not called or
    // Listen failed partway.
    for (const int fd : m_listeners)
        close(fd);
    for (const int fd : m_stopPipe) {
        if (fd >= 0)
            close(fd);
    }
    if (m_tlsContext)
        zemapi::Channel::FreeContext(m_tlsContext);
}

bool Simulator::Listen(const SimulatorOptions &options, std::string &error)
{
    m_options = options;
    if (m_stopPipe[0] < 0) {
        error = "cannot create the stop pipe";
        return false;
    }
    if (options.tlsCertFile.empty() != options.tlsKeyFile.empty()) {
        error = "TLS needs both a certificate and a key";
        return false;
    }
    if (!options.tlsCertFile.empty()) {
        m_tlsContext =
            zemapi::Channel::MakeServerContext(options.tlsCertFile, options.tlsKeyFile, error);
        if (!m_tlsContext)
            return false;
    }
    for (size_t i = 0; i < m_servers.size(); ++i) {
        // The first server takes its port from the options, later ones from their own setting.
        const int port = i == 0 ? options.port : m_servers[i]->port;
        const int fd = OpenListener(options.listen, port, error);
        if (fd < 0)
            return false;
        m_listeners.push_back(fd);
        m_ports.push_back(BoundPort(fd));
    }
    return true;
}

// The byte is not read back here, so the pipe stays readable and repeated calls do no harm. If the
// pipe is full, the write fails, but the stop is already signalled.
void Simulator::RequestStop()
{
    if (m_stopPipe[1] >= 0) {
        // A signal handler may interrupt code that is about to read errno, so the old value is put
        // back.
        const int saved = errno;
        [[maybe_unused]] const ssize_t written = write(m_stopPipe[1], "x", 1);
        errno = saved;
    }
}

void Simulator::Run()
{
    std::vector<pollfd> entries;
    for (const int fd : m_listeners)
        entries.push_back({fd, POLLIN, 0});
    // The stop pipe goes last, so that the index of each entry before it is also the index of its
    // listener and server.
    entries.push_back({m_stopPipe[0], POLLIN, 0});
    while (true) {
        // While backing off the listeners are not watched: their pending connections would
        // wake the loop at once. The open sessions go on on their own threads.
        int timeoutMs = -1;
        if (m_backOffMs > 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  m_acceptFrom - std::chrono::steady_clock::now())
                                  .count();
            timeoutMs = left > 0 ? static_cast<int>(left) : 0;
        }
        // A negative timeout means no pause and zero means the pause is over; both watch the
        // listeners and wait without limit. With 30 ms left, the events are 0 and poll wakes after
        // 30 ms unless a stop comes first.
        const short listenEvents = timeoutMs <= 0 ? POLLIN : 0;
        for (size_t i = 0; i + 1 < entries.size(); ++i)
            entries[i].events = listenEvents;
        const int result = poll(entries.data(), entries.size(), listenEvents ? -1 : timeoutMs);
        if (result < 0 && errno != EINTR)
            break;
        if (entries.back().revents != 0)
            break;
        for (size_t i = 0; i + 1 < entries.size(); ++i) {
            if (entries[i].revents & POLLIN)
                Accept(i);
        }
        // Finished threads are collected only when the loop wakes, so one that ends while poll
        // waits stays listed until the next event.
        ReapWorkers(false);
    }
    for (const int fd : m_listeners)
        close(fd);
    // Cleared so that the destructor does not close the same numbers again, which may by then
    // belong to other files.
    m_listeners.clear();
    ReapWorkers(true);
}

void Simulator::Accept(size_t serverIndex)
{
    const int listener = m_listeners[serverIndex];
    const int fd = m_acceptor ? m_acceptor(listener)
                              : accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
        // In these cases the connection stays pending and poll would report it again at once,
        // hence the pause. Other errors just end this attempt.
        if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
            BackOff();
        return;
    }
    // Only a successful accept resets the pause, so failures in a row keep lengthening it.
    m_backOffMs = 0;
    // The thread keeps a reference to this entry. A std::list leaves it in place while other
    // workers are added or erased.
    Worker &worker = m_workers.emplace_back();
    SimServer *server = m_servers[serverIndex].get();
    std::function<void()> body = [this, fd, server, &worker] {
        SimConnection(*this, *server, fd).Run();
        // Set last, when the connection has finished, so that the join in ReapWorkers(false) waits
        // only briefly.
        worker.done = true;
    };
    try {
        worker.thread = m_threadStarter ? m_threadStarter(std::move(body)) : std::thread(std::move(body));
    } catch (const std::exception &error) {
        // No thread, no session: the client sees its connection closed.
        std::fprintf(stderr, "zemsim: connection refused, no thread for it: %s\n", error.what());
        close(fd);
        // Accept and ReapWorkers do not run at the same time, so the last entry is still the one
        // added above.
        m_workers.pop_back();
    }
}

void Simulator::BackOff()
{
    constexpr int FirstMs = 50;
    constexpr int LongestMs = 1000;
    const int saved = errno;
    // Successive failures pause for 50, 100, 200, 400, 800 and then 1000 ms, since 1600 is cut to
    // the limit.
    m_backOffMs = m_backOffMs == 0 ? FirstMs : std::min(2 * m_backOffMs, LongestMs);
    m_acceptFrom = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_backOffMs);
    if (m_options.verbose)
        std::fprintf(stderr, "zemsim: cannot accept (%s), pausing %d ms\n", std::strerror(saved),
                     m_backOffMs);
}

// With all set, this blocks until each connection has ended; otherwise it joins only those marked
// done. A joinable std::thread must be joined before its entry is erased, or its destructor
// terminates the program.
void Simulator::ReapWorkers(bool all)
{
    for (auto it = m_workers.begin(); it != m_workers.end();) {
        if (all || it->done) {
            if (it->thread.joinable())
                it->thread.join();
            it = m_workers.erase(it);
        } else {
            ++it;
        }
    }
}

bool Simulator::WriteHostsFile()
{
    if (m_options.hostsFile.empty())
        return true;
    std::string content;
    std::set<std::string> named;
    const auto add = [&](const std::string &name, size_t server) {
        // Before Listen there are no ports and nothing is added. Names are compared in upper case,
        // so "Alpha" and "ALPHA" count as one and the first keeps its spelling.
        if (name.empty() || server >= m_ports.size() || !named.insert(ToUpper(name)).second)
            return;
        content += name + ' ' + m_options.listen + ' ' + std::to_string(m_ports[server]) + '\n';
    };
    // Server names go in before the cluster names, so a server keeps its name even if a cluster of
    // an earlier server uses the same one.
    for (size_t server = 0; server < m_servers.size(); ++server)
        add(m_servers[server]->name, server);
    for (size_t server = 0; server < m_servers.size(); ++server) {
        for (const auto &instance : m_servers[server]->instances) {
            const model::HotStandby &cluster = model::HotStandbyOf(*instance);
            if (cluster.enabled)
                add(cluster.official, server);
        }
    }
    if (content == m_hostsWritten)
        return true;
    // The text goes to a neighbouring file that then replaces the real one by rename, so a client
    // reading meanwhile sees the old or the new content, not a half-written file.
    const std::string temporary = m_options.hostsFile + ".tmp";
    {
        std::ofstream file(temporary, std::ios::trunc);
        file << content;
        // A failed open or write also shows up here, before the old file is touched.
        if (!file.flush())
            return false;
    }
    if (std::rename(temporary.c_str(), m_options.hostsFile.c_str()) != 0)
        return false;
    // Remembered only after the rename, so a failed attempt is repeated on the next call.
    m_hostsWritten = content;
    return true;
}

} // namespace zemsim
