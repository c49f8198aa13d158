#pragma once

// Shared pieces of the loopback benchmarks: the simulator thread (BenchSimulator.h) and a raw
// TCP ping-pong to compare a session with.

#include "bench/BenchSimulator.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace bench {

// A peer on a plain socket answers each request of requestSize bytes with replySize bytes;
// the client polls without blocking, as the client library does.
inline void RawTcpPingPong(benchmark::State &state, size_t requestSize, size_t replySize)
{
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address);
    listen(listener, 1);
    socklen_t length = sizeof address;
    getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length);
    const int one = 1;
    std::thread peer([&] {
        const int fd = accept(listener, nullptr, nullptr);
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        std::string request(requestSize, '\0');
        const std::string reply(replySize, 'r');
        while (recv(fd, request.data(), requestSize, MSG_WAITALL) == ssize_t(requestSize))
            send(fd, reply.data(), replySize, MSG_NOSIGNAL);
        close(fd);
    });
    const int client = socket(AF_INET, SOCK_STREAM, 0);
    setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    connect(client, reinterpret_cast<sockaddr *>(&address), sizeof address);
    const std::string request(requestSize, 'q');
    std::string reply(replySize, '\0');
    for (auto _ : state) {
        send(client, request.data(), requestSize, MSG_NOSIGNAL);
        size_t got = 0;
        while (got < replySize) {
            const ssize_t part = recv(client, reply.data() + got, replySize - got, MSG_DONTWAIT);
            if (part > 0)
                got += size_t(part);
            else if (part == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
                break;
        }
        if (got != replySize) {
            state.SkipWithError("echo failed");
            break;
        }
    }
    close(client);
    peer.join();
    close(listener);
}

} // namespace bench
