// Fuzz target for zemsim's connection handling: the input is what a client sends on a fresh
// connection to the demo server (TLS detection, logon, commands, cancels, release). The
// replies are read and dropped until the simulator ends the connection.

#include "simulator/SimFuzzing_p.h"
#include "simulator/SimConnection.h"
#include "simulator/Simulator.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int PeerTimeoutMs = 5000;

// Writes the bytes and then reads until the other side has gone, reading while it writes so
// that neither side waits for the other.
void Talk(int fd, const uint8_t *data, size_t size)
{
    char buffer[65536];
    size_t sent = 0;
    bool open = true;
    while (open) {
        pollfd entry = {fd, short(POLLIN | (sent < size ? POLLOUT : 0)), 0};
        if (poll(&entry, 1, PeerTimeoutMs) <= 0)
            return;
        if (entry.revents & (POLLIN | POLLHUP | POLLERR))
            open = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT) > 0;
        if (sent < size && (entry.revents & POLLOUT)) {
            const ssize_t written = send(fd, data + sent, size - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (written < 0)
                sent = size;
            else
                sent += size_t(written);
            if (sent == size)
                shutdown(fd, SHUT_WR);
        }
        if (size == 0 && sent == 0) {
            shutdown(fd, SHUT_WR);
            sent = 1; // nothing to send
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    zemsim::fuzzing::CheckRegistry();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    auto servers = zemsim::fuzzing::DemoServers();
    zemsim::Simulator simulator(std::move(servers));
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
        return 0;
    std::thread server([&simulator, fd = fds[0]] {
        zemsim::SimConnection connection(simulator, simulator.Server(0), fd);
        connection.Run();
    });
    Talk(fds[1], data, size);
    close(fds[1]);
    server.join();
    return 0;
}
