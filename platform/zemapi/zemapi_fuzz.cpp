// Fuzz target for the client's logon and reply handling: a server on loopback answers the
// logon and the commands with the input bytes (frames or not), then ends its side. The client
// logs on, sends a few commands and reads their replies through small and fitting buffers.

#include "platform/zemapi/zemapi.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int PeerTimeoutMs = 5000;

int g_listener = -1;
std::u16string g_address;

bool Listen()
{
    g_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (g_listener < 0 || bind(g_listener, reinterpret_cast<sockaddr *>(&address), length) != 0
        || listen(g_listener, 16) != 0
        || getsockname(g_listener, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        return false;
    const std::string text = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    g_address.assign(text.begin(), text.end());
    return true;
}

bool Readable(int fd, int timeoutMs)
{
    pollfd entry = {fd, POLLIN, 0};
    return poll(&entry, 1, timeoutMs) > 0;
}

// The server side of one input: sends the bytes, ends its half and reads until the client
// has gone.
void Serve(const uint8_t *data, size_t size)
{
    if (!Readable(g_listener, PeerTimeoutMs))
        return;
    const int fd = accept4(g_listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0)
        return;
    for (size_t sent = 0; sent < size;) {
        const ssize_t written = send(fd, data + sent, size - sent, MSG_NOSIGNAL);
        if (written <= 0)
            break;
        sent += size_t(written);
    }
    shutdown(fd, SHUT_WR);
    char buffer[4096];
    while (Readable(fd, PeerTimeoutMs) && recv(fd, buffer, sizeof buffer, 0) > 0) {
    }
    close(fd);
}

// Waits for the reply of the command sent last; the code of zapiReplyAvailable.
int32_t Wait(int32_t handle, char16_t *errbuf)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(PeerTimeoutMs);
    while (true) {
        const int32_t result = zapiReplyAvailable(handle, errbuf);
        if (result != ZAPI_NOT_YET || Clock::now() > deadline)
            return result;
        std::this_thread::yield();
    }
}

void UseSession(int32_t handle, char16_t *errbuf)
{
    static const std::u16string commands[] = {u"db_state", u"info state", u"file_getnext KNLDIAG 12",
                                              u"db_enum"};
    for (size_t i = 0; i < std::size(commands); ++i) {
        const std::u16string &command = commands[i];
        if (zapiCmdRequest(handle, command.data(), int32_t(command.size()), errbuf) != ZAPI_OK)
            break;
        if (i == 2) {
            zapiCmdCancel(handle);
            continue;
        }
        if (Wait(handle, errbuf) != ZAPI_OK)
            break;
        char16_t small[4];
        int32_t length = int32_t(std::size(small));
        if (zapiReplyReceive(handle, small, &length, errbuf) == ZAPI_BUFFER_TOO_SMALL) {
            std::u16string reply(size_t(length), u' ');
            zapiReplyReceive(handle, reply.data(), &length, errbuf);
        }
    }
    int32_t packetSize = 0, sent = 0, received = 0;
    zapiPacketstats(handle, &packetSize, &sent, &received);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    setenv("ZEM_TIMEOUT_MS", "3000", 1);
    if (!Listen())
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::thread peer(Serve, data, size);
    char16_t errbuf[ZAPI_ERRBUF_CHARS] = {};
    int32_t handle = 0;
    if (zapiConnectZEMUsr(g_address.c_str(), u"DEMO", u"/opt/zem", u"dbm,dbm", &handle, errbuf)
        == ZAPI_OK) {
        UseSession(handle, errbuf);
        zapiRelease(&handle);
    }
    peer.join();
    return 0;
}
