/*
 * Wraps one stream socket and, when asked, an OpenSSL session on top of it. Connect opens the
 * socket and hands it to a Channel; StartClientTls or StartServerTls then sets m_ssl and runs
 * Handshake, and from there Read and WriteAll go through the session instead of the bare
 * descriptor. Waiting is done in poll, and Connect, Handshake and WriteAll each turn their timeout
 * into one deadline that their retries share. Close releases session, client context and
 * descriptor and resets the fields, after which Read and WriteAll report a closed connection.
 */
#include "platform/zemapi/Channel.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zemapi {

namespace {

using Clock = std::chrono::steady_clock;

int RemainingMs(Clock::time_point deadline)
{
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // Clamped because poll takes a negative timeout as "wait forever": a deadline 3 ms in the past
    // must give 0, not -3. With 0 the poll still checks once whether the socket is ready.
    return left > 0 ? static_cast<int>(left) : 0;
}

std::string SslErrors()
{
    std::string text;
    // ERR_get_error removes the entry it returns, so the loop empties this thread's OpenSSL error
    // queue while joining the messages.
    while (const unsigned long code = ERR_get_error()) {
        char buffer[256];
        ERR_error_string_n(code, buffer, sizeof buffer);
        if (!text.empty())
            text += "; ";
        text += buffer;
    }
    return text.empty() ? std::string("no details") : text;
}

bool IsIpAddress(const std::string &host)
{
    in6_addr address6{};
    in_addr address4{};
    return inet_pton(AF_INET, host.c_str(), &address4) == 1
           || inet_pton(AF_INET6, host.c_str(), &address6) == 1;
}

// Keeps SIGPIPE from a write on a closed TLS socket away from the process: blocked while the
// write runs, a pending one is taken back afterwards.
class SigpipeGuard final
{
public:
    SigpipeGuard()
    {
        // A SIGPIPE that was already pending belongs to someone else. It is noted before blocking
        // so that the destructor can leave it in place.
        sigset_t pipeSet;
        sigemptyset(&pipeSet);
        sigaddset(&pipeSet, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        m_wasPending = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &pipeSet, &m_old);
    }
    ~SigpipeGuard()
    {
        if (!m_wasPending) {
            sigset_t pipeSet;
            sigemptyset(&pipeSet);
            sigaddset(&pipeSet, SIGPIPE);
            const timespec zero{0, 0};
            // The signal has to be taken back while it is still blocked; restoring the old mask
            // first would deliver it to the process. The zero timeout makes sigtimedwait return at
            // once when nothing is pending.
            while (sigtimedwait(&pipeSet, nullptr, &zero) > 0) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &m_old, nullptr);
    }
    SigpipeGuard(const SigpipeGuard &) = delete;
    SigpipeGuard &operator=(const SigpipeGuard &) = delete;

private:
    sigset_t m_old{};
    bool m_wasPending = false;
};

bool PollFor(int fd, short events, int timeoutMs)
{
    pollfd entry{fd, events, 0};
    int result;
    do {
        result = poll(&entry, 1, timeoutMs);
    } while (result < 0 && errno == EINTR);
    // A positive result also covers POLLERR and POLLHUP. Callers then repeat their operation or
    // read SO_ERROR, and learn the actual error there.
    return result > 0;
}

} // namespace

Channel::Channel(int fd)
    : m_fd(fd)
{
    // The existing flags are read first so that adding O_NONBLOCK keeps the others.
    const int flags = fcntl(m_fd, F_GETFL, 0);
    fcntl(m_fd, F_SETFL, flags | O_NONBLOCK);
    // Turns off Nagle's algorithm, so a small write is not held back until earlier data is
    // acknowledged.
    const int one = 1;
    setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

Channel::~Channel()
{
    // Not graceful, so destruction writes nothing to the peer. After an explicit Close this call
    // finds the fields reset and releases nothing twice.
    Close(false);
}

std::unique_ptr<Channel> Channel::Connect(const std::string &host, int port, int timeoutMs,
                                          std::string &error)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *list = nullptr;
    const std::string service = std::to_string(port);
    const int status = getaddrinfo(host.c_str(), service.c_str(), &hints, &list);
    if (status != 0) {
        error = "cannot resolve host \"" + host + "\": " + gai_strerror(status);
        return nullptr;
    }
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // The check after the loop relies on error being empty unless a connect attempt failed, so
    // text left by the caller must go.
    error.clear();
    std::unique_ptr<Channel> channel;
    // Tries the resolved addresses in order until one connects. They share the deadline, so a slow
    // first address leaves less time for the next. The error kept is that of the last failed
    // connect; success is told by the returned pointer.
    for (addrinfo *entry = list; entry && !channel; entry = entry->ai_next) {
        const int fd = socket(entry->ai_family, entry->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK,
                              entry->ai_protocol);
        if (fd < 0)
            continue;
        int result = connect(fd, entry->ai_addr, entry->ai_addrlen);
        if (result < 0 && errno == EINPROGRESS) {
            if (PollFor(fd, POLLOUT, RemainingMs(deadline))) {
                // Writability means that the attempt has ended, not that it succeeded. SO_ERROR
                // holds the outcome, and it is copied to errno because the message below is built
                // from errno.
                int socketError = 0;
                socklen_t length = sizeof socketError;
                getsockopt(fd, SOL_SOCKET, SO_ERROR, &socketError, &length);
                result = socketError == 0 ? 0 : -1;
                errno = socketError;
            } else {
                errno = ETIMEDOUT;
            }
        }
        if (result == 0) {
            channel = std::make_unique<Channel>(fd);
        } else {
            error = "cannot connect to " + host + ":" + service + ": " + std::strerror(errno);
            close(fd);
        }
        if (RemainingMs(deadline) == 0 && !channel)
            break;
    }
    freeaddrinfo(list);
    // Reached with an empty error when no address got as far as connect, for example because
    // socket() failed for each of them.
    if (!channel && error.empty())
        error = "cannot connect to " + host + ":" + service;
    return channel;
}

bool Channel::TlsAvailable()
{
    if (OPENSSL_init_ssl(0, nullptr) != 1)
        return false;
    // Creates a context and throws it away, to find out whether one can be made at all.
    SSL_CTX *context = SSL_CTX_new(TLS_client_method());
    if (!context)
        return false;
    SSL_CTX_free(context);
    return true;
}

bool Channel::StartClientTls(const std::string &host, const std::string &caFile, int timeoutMs,
                             std::string &error)
{
    ERR_clear_error();
    // The context is stored in the member at once, so the early returns below need no cleanup:
    // Close frees whatever was set up. Protocol version, verification mode and trust store are set
    // before SSL_new because the session takes its settings from the context at that point.
    m_clientContext = SSL_CTX_new(TLS_client_method());
    if (!m_clientContext) {
        error = "TLS is not available: " + SslErrors();
        return false;
    }
    SSL_CTX_set_min_proto_version(m_clientContext, TLS1_2_VERSION);
    SSL_CTX_set_verify(m_clientContext, SSL_VERIFY_PEER, nullptr);
    const bool loaded =
        caFile.empty() ? SSL_CTX_set_default_verify_paths(m_clientContext) == 1
                       : SSL_CTX_load_verify_locations(m_clientContext, caFile.c_str(), nullptr) == 1;
    if (!loaded) {
        error = caFile.empty() ? "cannot load the system trust store: " + SslErrors()
                               : "cannot read the CA file \"" + caFile + "\": " + SslErrors();
        return false;
    }
    m_ssl = SSL_new(m_clientContext);
    if (!m_ssl) {
        error = "TLS is not available: " + SslErrors();
        return false;
    }
    // SSL_set_fd does not pass ownership of the descriptor to the session, which is why Close
    // closes m_fd itself.
    SSL_set_fd(m_ssl, m_fd);
    // An address is matched against the IP entries of the certificate, a name against its DNS
    // names. The server name extension is sent for names alone, since TLS does not allow literal
    // addresses in it. Both must be set before the handshake, where the certificate is checked.
    if (IsIpAddress(host)) {
        X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(m_ssl), host.c_str());
    } else {
        SSL_set_tlsext_host_name(m_ssl, host.c_str());
        SSL_set1_host(m_ssl, host.c_str());
    }
    SSL_set_connect_state(m_ssl);
    if (!Handshake(true, timeoutMs, error))
        return false;
    // With SSL_VERIFY_PEER a rejected chain already ends the handshake; this confirms the recorded
    // result before the channel is reported as usable.
    const long verify = SSL_get_verify_result(m_ssl);
    if (verify != X509_V_OK) {
        error = std::string("server certificate not accepted: ")
                + X509_verify_cert_error_string(verify);
        return false;
    }
    return true;
}

// The context remains the caller's and is not stored in m_clientContext, so Close does not release
// the caller's reference. SSL_new takes a reference of its own, and one context can serve several
// channels.
bool Channel::StartServerTls(ssl_ctx_st *context, int timeoutMs, std::string &error)
{
    ERR_clear_error();
    m_ssl = SSL_new(context);
    if (!m_ssl) {
        error = "TLS is not available: " + SslErrors();
        return false;
    }
    SSL_set_fd(m_ssl, m_fd);
    SSL_set_accept_state(m_ssl);
    return Handshake(false, timeoutMs, error);
}

// Needs m_ssl with its descriptor already set. On a non-blocking socket one call seldom completes
// the handshake, so the same call is repeated each time poll reports the direction OpenSSL asked
// for.
bool Channel::Handshake(bool client, int timeoutMs, std::string &error)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (true) {
        const int result = client ? SSL_connect(m_ssl) : SSL_accept(m_ssl);
        if (result == 1)
            return true;
        const int reason = SSL_get_error(m_ssl, result);
        short events = 0;
        if (reason == SSL_ERROR_WANT_READ)
            events = POLLIN;
        else if (reason == SSL_ERROR_WANT_WRITE)
            events = POLLOUT;
        // Neither direction is wanted, so the handshake has failed for good. On the client the
        // verification result is looked at first, because it names the certificate problem where
        // the generic TLS error would be less clear.
        if (events == 0) {
            const long verify = SSL_get_verify_result(m_ssl);
            if (client && verify != X509_V_OK)
                error = std::string("server certificate not accepted: ")
                        + X509_verify_cert_error_string(verify);
            else if (reason == SSL_ERROR_SYSCALL || reason == SSL_ERROR_ZERO_RETURN)
                error = "TLS handshake failed: the peer closed the connection";
            else
                error = "TLS handshake failed: " + SslErrors();
            return false;
        }
        if (!PollFor(m_fd, events, RemainingMs(deadline))) {
            error = "TLS handshake timed out";
            return false;
        }
    }
}

ssl_ctx_st *Channel::MakeServerContext(const std::string &certFile, const std::string &keyFile,
                                       std::string &error)
{
    ERR_clear_error();
    SSL_CTX *context = SSL_CTX_new(TLS_server_method());
    if (!context) {
        error = "TLS is not available: " + SslErrors();
        return nullptr;
    }
    SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION);
    // The failing steps share the single SSL_CTX_free after the chain. On success the context goes
    // to the caller, who releases it with FreeContext.
    if (SSL_CTX_use_certificate_chain_file(context, certFile.c_str()) != 1) {
        error = "cannot read the certificate \"" + certFile + "\": " + SslErrors();
    } else if (SSL_CTX_use_PrivateKey_file(context, keyFile.c_str(), SSL_FILETYPE_PEM) != 1) {
        error = "cannot read the key \"" + keyFile + "\": " + SslErrors();
    } else if (SSL_CTX_check_private_key(context) != 1) {
        error = "the key does not match the certificate: " + SslErrors();
    } else {
        return context;
    }
    SSL_CTX_free(context);
    return nullptr;
}

void Channel::FreeContext(ssl_ctx_st *context)
{
    SSL_CTX_free(context);
}

bool Channel::HasPending() const
{
    return m_ssl && SSL_pending(m_ssl) > 0;
}

Channel::ReadResult Channel::Read(char *buffer, size_t size, std::string &error)
{
    // Closed is a status and does not release anything; the caller still has to call Close. The
    // size must be above zero, because recv returns 0 for an empty buffer too and that is taken as
    // the end of the stream.
    if (m_fd < 0) {
        error = "the connection is closed";
        return {ReadStatus::Closed, 0};
    }
    if (m_ssl) {
        // SSL_get_error also looks at this thread's error queue, so an old entry left there could
        // turn a plain "try again" into a fatal error.
        ERR_clear_error();
        size_t got = 0;
        const int result = SSL_read_ex(m_ssl, buffer, size, &got);
        if (result == 1)
            return {ReadStatus::Data, got};
        const int reason = SSL_get_error(m_ssl, result);
        // TLS can need to write in order to read, so both directions count as "no data yet".
        if (reason == SSL_ERROR_WANT_READ || reason == SSL_ERROR_WANT_WRITE)
            return {ReadStatus::WouldBlock, 0};
        error = reason == SSL_ERROR_ZERO_RETURN || reason == SSL_ERROR_SYSCALL
                    ? "the peer closed the connection"
                    : "TLS error: " + SslErrors();
        return {ReadStatus::Closed, 0};
    }
    while (true) {
        const ssize_t got = recv(m_fd, buffer, size, 0);
        if (got > 0)
            return {ReadStatus::Data, static_cast<size_t>(got)};
        if (got == 0) {
            error = "the peer closed the connection";
            return {ReadStatus::Closed, 0};
        }
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return {ReadStatus::WouldBlock, 0};
        error = std::string("receive failed: ") + std::strerror(errno);
        return {ReadStatus::Closed, 0};
    }
}

// Sends the whole of data or fails. After a failure or timeout part of it may already be sent, so
// repeating the call with the same data could duplicate bytes in the stream.
bool Channel::WriteAll(std::string_view data, int timeoutMs, std::string &error)
{
    if (m_fd < 0) {
        error = "the connection is closed";
        return false;
    }
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    size_t done = 0;
    while (done < data.size()) {
        short waitFor = POLLOUT;
        if (m_ssl) {
            // OpenSSL writes to the socket without MSG_NOSIGNAL, so the signal is blocked around
            // the call. The guard's scope ends before the poll below, which therefore runs with
            // the old mask.
            SigpipeGuard guard;
            ERR_clear_error();
            size_t written = 0;
            const int result =
                SSL_write_ex(m_ssl, data.data() + done, data.size() - done, &written);
            if (result == 1) {
                done += written;
                continue;
            }
            const int reason = SSL_get_error(m_ssl, result);
            // The session must receive something before it can go on. Waiting for POLLOUT here
            // would return at once and spin. As done is unchanged, the retry passes the same
            // pointer and length, which OpenSSL requires.
            if (reason == SSL_ERROR_WANT_READ) {
                waitFor = POLLIN;
            } else if (reason != SSL_ERROR_WANT_WRITE) {
                error = reason == SSL_ERROR_SYSCALL ? "the peer closed the connection"
                                                    : "TLS error: " + SslErrors();
                return false;
            }
        } else {
            const ssize_t written =
                send(m_fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
            if (written > 0) {
                done += static_cast<size_t>(written);
                continue;
            }
            if (written < 0 && errno == EINTR)
                continue;
            if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
                error = errno == EPIPE || errno == ECONNRESET
                            ? std::string("the peer closed the connection")
                            : std::string("send failed: ") + std::strerror(errno);
                return false;
            }
        }
        if (!PollFor(m_fd, waitFor, RemainingMs(deadline))) {
            error = "sending timed out";
            return false;
        }
    }
    return true;
}

bool Channel::WaitReadable(int timeoutMs, int wakeFd, bool *woken) const
{
    if (woken)
        *woken = false;
    // Decrypted bytes held by OpenSSL no longer show on the socket, so polling first could wait
    // although data is ready. On this path wakeFd is not looked at and woken stays false.
    if (HasPending())
        return true;
    pollfd entries[2] = {{m_fd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
    const nfds_t count = wakeFd >= 0 ? 2 : 1;
    int result;
    do {
        result = poll(entries, count, timeoutMs);
    } while (result < 0 && errno == EINTR);
    if (result <= 0)
        return false;
    if (count == 2 && (entries[1].revents & POLLIN) && woken)
        *woken = true;
    // Any event counts, including a hangup or error, so that the caller goes on to Read and gets
    // the reason. A wake-up alone gives false with woken set; both can be true at once. The wake
    // descriptor is not drained here.
    return entries[0].revents != 0;
}

void Channel::Close(bool graceful)
{
    if (m_ssl) {
        // Must come before the descriptor is closed, since SSL_shutdown writes to it. It is called
        // once and does not wait for the peer's own close notification.
        if (graceful && m_fd >= 0) {
            SigpipeGuard guard;
            SSL_shutdown(m_ssl);
        }
        SSL_free(m_ssl);
        m_ssl = nullptr;
    }
    if (m_clientContext) {
        SSL_CTX_free(m_clientContext);
        m_clientContext = nullptr;
    }
    if (m_fd >= 0) {
        close(m_fd);
        m_fd = -1;
    }
    // The queue belongs to the thread, not to this channel, so leftovers could mislead the next
    // TLS call made for another one.
    ERR_clear_error();
}

} // namespace zemapi
