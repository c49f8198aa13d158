#pragma once

// A connected stream socket, plain or TLS (OpenSSL), in non-blocking mode, shared by zemapi
// and the simulator. Reads never block; writes and handshakes wait at most their timeout.
// Writing never raises SIGPIPE. One thread at a time per channel.

#include <memory>
#include <string>
#include <string_view>

struct ssl_st;
struct ssl_ctx_st;

namespace zemapi {

class Channel final
{
public:
    enum class ReadStatus { Data, WouldBlock, Closed };
    struct ReadResult
    {
        ReadStatus status = ReadStatus::WouldBlock;
        size_t size = 0;
    };

    // Takes ownership of fd (made non-blocking here).
    explicit Channel(int fd);
    ~Channel();
    Channel(const Channel &) = delete;
    Channel &operator=(const Channel &) = delete;

    // TCP connect to host:port within timeoutMs. nullptr and error on failure.
    static std::unique_ptr<Channel> Connect(const std::string &host, int port, int timeoutMs,
                                            std::string &error);
    // Client TLS handshake that verifies the peer against caFile (empty: the system trust
    // store) and host (a name or an IP address).
    bool StartClientTls(const std::string &host, const std::string &caFile, int timeoutMs,
                        std::string &error);
    // Server TLS handshake with a context made by MakeServerContext.
    bool StartServerTls(ssl_ctx_st *context, int timeoutMs, std::string &error);
    static ssl_ctx_st *MakeServerContext(const std::string &certFile, const std::string &keyFile,
                                         std::string &error);
    static void FreeContext(ssl_ctx_st *context);
    static bool TlsAvailable();

    int Fd() const { return m_fd; }
    bool IsTls() const { return m_ssl != nullptr; }
    // Bytes already decrypted and waiting in the TLS layer.
    bool HasPending() const;
    ReadResult Read(char *buffer, size_t size, std::string &error);
    bool WriteAll(std::string_view data, int timeoutMs, std::string &error);
    // True when data can be read (or is pending) within timeoutMs; wakeFd, when >= 0, ends the
    // wait early (its readability is reported through *woken).
    bool WaitReadable(int timeoutMs, int wakeFd = -1, bool *woken = nullptr) const;
    // Ends the connection; graceful sends the TLS close notification first.
    void Close(bool graceful = true);

private:
    bool Handshake(bool client, int timeoutMs, std::string &error);

    int m_fd = -1;
    ssl_st *m_ssl = nullptr;
    ssl_ctx_st *m_clientContext = nullptr; // owned, client side only
};

} // namespace zemapi
