/*
 * Implements the zapi calls: UTF-16 arguments become UTF-8 frames sent over a Channel, and replies
 * come back as UTF-16. Connect parses the address, opens the channel, runs the logon and files the
 * Session in SessionTable, whose handle the later calls look up. A command passes through
 * zapiCmdRequest, then zapiReplyAvailable, which lets Pump collect what has arrived, then
 * zapiReplyReceive, which hands out the stored text. Sequence numbers tie replies to commands, so
 * answers to canceled or replaced commands are skipped. A session that fails is marked lost but
 * keeps its handle until zapiRelease.
 */
#include "platform/zemapi/zemapi.h"

#include "platform/zemapi/Channel.h"
#include "platform/zemapi/Wire.h"
#include "platform/zemapi/ZemApiTable.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>

namespace {

using zemapi::Channel;
using namespace zemapi::wire;
using Clock = std::chrono::steady_clock;

constexpr int DefaultTimeoutMs = 10000;
constexpr int ReleaseTimeoutMs = 1000;
// Bounds for the packet size that the server names in its logon reply; Connect refuses the session
// when the value lies outside them.
constexpr int32_t MinPacketSize = 256;
constexpr int32_t MaxPacketSize = 4 * 1024 * 1024;
constexpr std::string_view UriScheme = "zems://";

// Reads the environment on each call, so a changed value counts from the next call on. strtol
// gives 0 for text without a leading number, which falls back to the default like a negative value
// or one of an hour or more: "3000" gives 3000, "abc" and "3600000" give 10000.
int TimeoutMs()
{
    const char *text = std::getenv("ZEM_TIMEOUT_MS");
    const long value = text ? std::strtol(text, nullptr, 10) : 0;
    return value > 0 && value < 3600000 ? static_cast<int>(value) : DefaultTimeoutMs;
}

// Follows the same pattern as TimeoutMs: "8000" gives 8000, while "70000" or "abc" gives
// ZAPI_DEFAULT_PORT. An address or a ZEM_HOSTS entry that names a port takes precedence over this
// value.
int DefaultPort()
{
    const char *text = std::getenv("ZEM_DEFAULT_PORT");
    const long value = text ? std::strtol(text, nullptr, 10) : 0;
    return value > 0 && value <= 65535 ? static_cast<int>(value) : ZAPI_DEFAULT_PORT;
}

// Host names and URI schemes fold by ASCII: the C locale's tolower leaves "I" as it is in
// Turkish, whose lower case of it is a dotless i.
char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// A name of the file that ZEM_HOSTS names ("name address port" lines, "#" comments), looked up
// without regard to case: the address to connect to, and the port for an address that gives
// none. Names the file does not hold go to the system resolver.
struct HostEntry
{
    std::string address;
    int port = 0;
};

// Opens the file anew for each lookup, so an edit counts from the next connect on. The first
// matching line wins, and a file that cannot be opened acts like one without entries.
std::optional<HostEntry> LookUpHost(const std::string &name)
{
    const char *path = std::getenv("ZEM_HOSTS");
    if (!path || !*path || name.empty())
        return std::nullopt;
    std::ifstream file(path);
    std::string line;
    const auto lower = [](std::string text) {
        std::transform(text.begin(), text.end(), text.begin(), AsciiLower);
        return text;
    };
    const std::string wanted = lower(name);
    while (std::getline(file, line)) {
        // Without a '#', find gives npos and substr keeps the whole line. A blank or comment-only
        // line leaves no fields, so the extraction below fails and the line is passed over, as is
        // one without a numeric port.
        std::istringstream fields(line.substr(0, line.find('#')));
        std::string entryName, address;
        long port = 0;
        if (!(fields >> entryName >> address >> port) || port < 1 || port > 65535)
            continue;
        if (lower(entryName) == wanted)
            return HostEntry{address, static_cast<int>(port)};
    }
    return std::nullopt;
}

std::string CaFile()
{
    const char *text = std::getenv("ZEM_CA_FILE");
    return text ? std::string(text) : std::string();
}

void WriteMessage(char16_t *errbuf, std::string_view message)
{
    if (!errbuf)
        return;
    std::u16string text;
    // A message that is no valid UTF-8, which can happen with text taken from the server, is
    // replaced so that the caller still gets something readable.
    if (!Utf8ToUtf16(message, text))
        text = u"(message not readable)";
    // One character is kept back for the NUL: a message of 2000 characters is cut to 1023, and the
    // NUL goes to errbuf[1023].
    const size_t count = std::min<size_t>(text.size(), ZAPI_ERRBUF_CHARS - 1);
    std::copy_n(text.begin(), count, errbuf);
    errbuf[count] = u'\0';
}

int32_t Fail(char16_t *errbuf, int32_t code, std::string_view message)
{
    WriteMessage(errbuf, message);
    return code;
}

// Writing the empty message clears what an earlier failure left in a buffer that the caller uses
// again.
int32_t Succeed(char16_t *errbuf)
{
    WriteMessage(errbuf, {});
    return ZAPI_OK;
}

// Reads a null pointer as empty text, so the conversions that use it need no null check of their
// own.
std::u16string_view TextOf(const char16_t *text)
{
    return text ? std::u16string_view(text) : std::u16string_view();
}

std::string Trimmed(std::string text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    // The loop below indexes text by the prefix's length, so a shorter text has to be turned away
    // first.
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (AsciiLower(text[i]) != AsciiLower(prefix[i]))
            return false;
    }
    return true;
}

struct Address
{
    std::string host;
    int port = 0; // 0: none given
    bool tls = false;
    std::string instance; // from the URI path
};

// An empty host passes: Connect turns it into localhost, and zapiBuildZEMURIWinAPI refuses it
// itself. ':' is allowed because v6 addresses contain it, but '%' is not, so "fe80::1%eth0" is
// refused.
bool ValidHost(const std::string &host)
{
    return host.find_first_of(" \t\r\n/?#@%[]\\") == std::string::npos;
}

// Undoes PercentEncode. A '%' without two hex digits after it is kept as it stands instead of
// being an error: "A%2FB" becomes "A/B", while "50%" stays "50%".
std::string PercentDecode(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1]))
            && std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out.push_back(static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16)));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

std::string PercentEncode(std::string_view text)
{
    static const char Hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        // The ctype functions need a value in the range of unsigned char; a plain char holding a
        // UTF-8 byte above 0x7F could be negative.
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~') {
            out.push_back(c);
        } else {
            out.push_back('%');
            // The high four bits come first: '/' is 0x2F and becomes "%2F". Text outside ASCII is
            // encoded byte by byte.
            out.push_back(Hex[byte >> 4]);
            out.push_back(Hex[byte & 0xF]);
        }
    }
    return out;
}

// "host", "host:port", "[v6]:port", "v6" or "zems://host[:port][/instance]".
std::optional<Address> ParseAddress(std::string text, std::string &error)
{
    Address address;
    text = Trimmed(std::move(text));
    if (StartsWithNoCase(text, "<Local>"))
        text.erase(0, 7);
    if (StartsWithNoCase(text, UriScheme)) {
        // The scheme alone decides on TLS; the other address forms leave tls false and so give a
        // plain session.
        address.tls = true;
        text.erase(0, UriScheme.size());
        const size_t slash = text.find('/');
        if (slash != std::string::npos) {
            address.instance = PercentDecode(text.substr(slash + 1));
            text.erase(slash);
        }
    }
    std::string portText;
    bool portGiven = false;
    if (!text.empty() && text.front() == '[') {
        const size_t close = text.find(']');
        if (close == std::string::npos) {
            error = "invalid address \"" + text + "\"";
            return std::nullopt;
        }
        // For "[::1]:7575" close is 4, so the host is "::1" and rest is ":7575". An empty rest
        // means that no port was given, and anything else has to start with ':'.
        address.host = text.substr(1, close - 1);
        const std::string rest = text.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') {
                error = "invalid address \"" + text + "\"";
                return std::nullopt;
            }
            portText = rest.substr(1);
            portGiven = true;
        }
    } else if (std::count(text.begin(), text.end(), ':') == 1) {
        const size_t colon = text.find(':');
        address.host = text.substr(0, colon);
        portText = text.substr(colon + 1);
        portGiven = true;
    } else {
        // Reached with no colon or with at least two. In the second case the text is taken whole
        // as a v6 address, since its last group could not be told from a port; a port after a v6
        // address needs the brackets.
        address.host = text;
    }
    if (portGiven) {
        // At most five digits reach stoi, so it can neither throw nor overflow: "99999" gets that
        // far and fails the range check. "db:" has an empty port text and is an error, not a
        // request for the default port.
        const bool digits = !portText.empty() && portText.size() <= 5
                            && std::all_of(portText.begin(), portText.end(),
                                           [](char c) { return c >= '0' && c <= '9'; });
        const int port = digits ? std::stoi(portText) : 0;
        if (port < 1 || port > 65535) {
            error = "invalid port \"" + portText + "\" in address \"" + text + "\"";
            return std::nullopt;
        }
        address.port = port;
    }
    if (!ValidHost(address.host)) {
        error = "invalid host name \"" + address.host + "\"";
        return std::nullopt;
    }
    return address;
}

// One open session. Calls on it are serialised by its mutex.
struct Session
{
    // Taken only after the table's lock has been given back, so a slow send on one session does
    // not hold up calls on others.
    std::mutex mutex;
    std::unique_ptr<Channel> channel;
    // Keeps bytes between calls: a frame that arrived in part, or data that came in together with
    // the logon reply.
    FrameReader reader;
    // As named by the server at logon. It is only reported by zapiPacketstats; Pump does not check
    // replies against it.
    int32_t packetSize = 0;
    // Skips 0 when it wraps around, because 0 in outstanding means that no command waits.
    uint32_t nextSequence = 1;
    uint32_t outstanding = 0; // sequence of the command that waits for its reply; 0 = none
    // Filled by Pump and emptied by zapiReplyReceive, a new command or a dropping cancel. It
    // survives the loss of the session, so a reply that came in before the connection ended can
    // still be fetched.
    std::optional<std::u16string> reply;
    bool lost = false;
    std::string lostMessage;
    int32_t commandsSent = 0;
    int32_t repliesReceived = 0;

    // Ends the session for further commands but leaves it in the table, so later calls report
    // lostMessage instead of an invalid handle. A stored reply is left alone. The code is returned
    // so that callers can write "return Lose(...)"; a null errbuf only skips the message.
    int32_t Lose(char16_t *errbuf, int32_t code, std::string message)
    {
        lost = true;
        lostMessage = message;
        outstanding = 0;
        if (channel)
            channel->Close(false);
        return Fail(errbuf, code, message);
    }
};

class SessionTable final
{
public:
    static SessionTable &Instance()
    {
        static SessionTable table;
        return table;
    }
    int32_t Add(std::shared_ptr<Session> session)
    {
        std::lock_guard lock(m_mutex);
        do {
            // Handles run from 1 to 0x7FFFFFF0 and then start again at 1, so 0 and negative values
            // are not given out. After a wrap the loop steps over handles that are still in use.
            m_next = m_next >= 0x7FFFFFF0 ? 1 : m_next + 1;
        } while (m_sessions.count(m_next) != 0);
        m_sessions.emplace(m_next, std::move(session));
        return m_next;
    }
    // Returns a shared owner, so the Session stays alive for a running call even when zapiRelease
    // removes it from the table meanwhile.
    std::shared_ptr<Session> Find(int32_t handle)
    {
        std::lock_guard lock(m_mutex);
        const auto found = m_sessions.find(handle);
        return found == m_sessions.end() ? nullptr : found->second;
    }
    // Looks up and removes under one lock, so of two concurrent releases of the same handle only
    // one gets the session.
    std::shared_ptr<Session> Take(int32_t handle)
    {
        std::lock_guard lock(m_mutex);
        const auto found = m_sessions.find(handle);
        if (found == m_sessions.end())
            return nullptr;
        // The pointer is moved out before erase destroys the map node that holds it.
        auto session = std::move(found->second);
        m_sessions.erase(found);
        return session;
    }

private:
    std::mutex m_mutex;
    std::map<int32_t, std::shared_ptr<Session>> m_sessions;
    int32_t m_next = 0;
};

int32_t InvalidSession(char16_t *errbuf)
{
    return Fail(errbuf, ZAPI_INVALID_SESSION, "invalid session handle");
}

int32_t Released(Session &session, char16_t *errbuf)
{
    return Fail(errbuf, ZAPI_SESSION_RELEASED,
                "the session has ended: " + session.lostMessage);
}

// Reads what has arrived and handles complete frames. Returns 0, or a failure code (the
// message is then in errbuf and the session is lost when the code says so).
int32_t Pump(Session &session, char16_t *errbuf)
{
    char buffer[65536];
    std::string error;
    bool closed = false;
    std::string closeReason;
    while (true) {
        // Reads until the channel has nothing more. A closed stream is only noted here, because
        // complete frames may still sit in the reader.
        const auto result = session.channel->Read(buffer, sizeof buffer, error);
        if (result.status == Channel::ReadStatus::WouldBlock)
            break;
        if (result.status == Channel::ReadStatus::Closed) {
            closed = true;
            closeReason = error;
            break;
        }
        session.reader.Append(buffer, result.size);
        // Limits how much a fast sender can pile up in one call; what is left in the channel is
        // read by a later call.
        if (session.reader.Buffered() > 2 * (MaxPayload + HeaderSize))
            break;
    }
    // Frames that arrived before the end of the stream still count.
    Frame frame;
    while (true) {
        const auto status = session.reader.Next(frame, error);
        if (status == FrameReader::Incomplete)
            break;
        // After a malformed frame the start of the next one is unknown, so the session cannot go
        // on.
        if (status == FrameReader::Malformed)
            return session.Lose(errbuf, ZAPI_COMMON_ERROR, "malformed reply from the server: " + error);
        if (frame.type == FrameType::Error) {
            const auto fields = SplitFields(frame.payload);
            return session.Lose(errbuf, ZAPI_SESSION_RELEASED,
                                "the server ended the session: "
                                    + (fields.size() > 1 ? fields[1] : std::string("no reason given")));
        }
        if (frame.type != FrameType::Reply)
            return session.Lose(errbuf, ZAPI_COMMON_ERROR, "unexpected frame from the server");
        // The test for 0 is needed on its own: without it a reply with sequence 0 would match the
        // "none" value. After a cancel of command 5 and a new command 6, a late reply 5 is skipped
        // here and 6 is taken.
        if (session.outstanding == 0 || frame.sequence != session.outstanding)
            continue; // reply of a dropped or canceled command
        // Cleared before the conversion, so a reply that is no valid UTF-8 counts as answered: the
        // session stays usable, and the next poll gives ZAPI_NO_MORE_DATA instead of waiting on.
        session.outstanding = 0;
        std::u16string text;
        if (!Utf8ToUtf16(frame.payload, text))
            return Fail(errbuf, ZAPI_UCS2_CONVERSION_ERROR, "the reply is no valid UTF-8 text");
        session.reply = std::move(text);
        ++session.repliesReceived;
    }
    if (closed) {
        const std::string message = "connection lost: " + closeReason;
        // With a stored reply the loss is recorded but this call still succeeds; the failure shows
        // up once the reply has been fetched.
        if (!session.reply)
            return session.Lose(errbuf, ZAPI_SESSION_RELEASED, message);
        session.Lose(nullptr, ZAPI_SESSION_RELEASED, message); // the reply is still handed out
    }
    return ZAPI_OK;
}

// Writes one frame. The caller holds the session's mutex, except in Connect, where no other thread
// can know the session yet.
bool Send(Session &session, FrameType type, uint32_t sequence, std::string_view payload,
          int timeoutMs, std::string &error)
{
    return session.channel->WriteAll(EncodeFrame(type, sequence, payload), timeoutMs, error);
}

int32_t Connect(const char16_t *address, const char16_t *instance, const char16_t *instroot,
                const char16_t *logon, int32_t *handle, char16_t *errbuf)
{
    if (!handle)
        return Fail(errbuf, ZAPI_COMMON_ERROR, "no handle given");
    *handle = 0;
    std::string addressText, instanceText, instrootText, logonText;
    if (!Utf16ToUtf8(TextOf(address), addressText) || !Utf16ToUtf8(TextOf(instance), instanceText)
        || !Utf16ToUtf8(TextOf(instroot), instrootText) || !Utf16ToUtf8(TextOf(logon), logonText))
        return Fail(errbuf, ZAPI_UCS2_CONVERSION_ERROR, "an argument is no valid UTF-16 text");
    std::string error;
    const auto parsed = ParseAddress(addressText, error);
    if (!parsed)
        return Fail(errbuf, ZAPI_COMMON_ERROR, error);
    // The host as given is kept apart from connectTo: a ZEM_HOSTS entry changes where the
    // connection goes, while the TLS handshake below still gets the original name.
    const std::string host = parsed->host.empty() ? std::string("localhost") : parsed->host;
    int port = parsed->port > 0 ? parsed->port : DefaultPort();
    std::string connectTo = host;
    if (const auto entry = LookUpHost(host)) {
        connectTo = entry->address;
        // A port in the address wins over the one of the entry, and the entry's port wins over
        // DefaultPort().
        if (parsed->port <= 0)
            port = entry->port;
    }
    // An instance passed as an argument takes precedence over the one in the URI path.
    if (instanceText.empty())
        instanceText = parsed->instance;
    const int timeoutMs = TimeoutMs();

    // The session enters the table only after a complete logon, so each failure return below
    // simply drops it together with its channel.
    auto session = std::make_shared<Session>();
    session->channel = Channel::Connect(connectTo, port, timeoutMs, error);
    if (!session->channel)
        return Fail(errbuf, ZAPI_COMMUNICATION_ERROR, error);
    if (parsed->tls && !session->channel->StartClientTls(host, CaFile(), timeoutMs, error))
        return Fail(errbuf, ZAPI_COMMUNICATION_ERROR, error);

    const std::string payload =
        JoinFields({std::string(ProtocolTag), instanceText, instrootText, logonText});
    if (!Send(*session, FrameType::Logon, 0, payload, timeoutMs, error))
        return Fail(errbuf, ZAPI_COMMUNICATION_ERROR, "logon failed: " + error);

    // One deadline covers the whole wait for the logon reply, so a server that sends it in small
    // pieces cannot stretch the wait. Connecting, the TLS handshake and the send before it are
    // each given the full timeout.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    Frame frame;
    char buffer[4096];
    while (true) {
        const auto status = session->reader.Next(frame, error);
        if (status == FrameReader::Ready)
            break;
        if (status == FrameReader::Malformed)
            return Fail(errbuf, ZAPI_COMMUNICATION_ERROR, "malformed logon reply: " + error);
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0 || !session->channel->WaitReadable(static_cast<int>(left)))
            return Fail(errbuf, ZAPI_COMMUNICATION_ERROR, "the server did not answer the logon");
        const auto result = session->channel->Read(buffer, sizeof buffer, error);
        if (result.status == Channel::ReadStatus::Closed)
            return Fail(errbuf, ZAPI_COMMUNICATION_ERROR, "logon failed: " + error);
        session->reader.Append(buffer, result.size);
    }
    const auto fields = SplitFields(frame.payload);
    // The reply's fields are the result code, the packet size and a message. The size check comes
    // first because all three are indexed below.
    if (frame.type == FrameType::Error || frame.type != FrameType::LogonReply || fields.size() < 3)
        return Fail(errbuf, ZAPI_COMMUNICATION_ERROR,
                    frame.type == FrameType::Error && fields.size() > 1
                        ? "the server refused the session: " + fields[1]
                        : std::string("malformed logon reply"));
    char *end = nullptr;
    const long code = std::strtol(fields[0].c_str(), &end, 10);
    // Refuses an empty field, where strtol does not move end, and trailing text such as "0x".
    if (end == fields[0].c_str() || *end != '\0')
        return Fail(errbuf, ZAPI_COMMUNICATION_ERROR, "malformed logon reply");
    // A negative code that fits int32_t goes to the caller unchanged, with the server's message; a
    // positive or too small one becomes ZAPI_COMMON_ERROR, so a refusal cannot be taken for
    // success.
    if (code != 0)
        return Fail(errbuf, code < INT32_MIN || code > -1 ? ZAPI_COMMON_ERROR : int32_t(code), fields[2]);
    const long packetSize = std::strtol(fields[1].c_str(), &end, 10);
    // An empty field needs no test of its own here: strtol gives 0, which is below MinPacketSize.
    if (*end != '\0' || packetSize < MinPacketSize || packetSize > MaxPacketSize)
        return Fail(errbuf, ZAPI_COMMUNICATION_ERROR, "malformed logon reply: bad packet size");
    session->packetSize = static_cast<int32_t>(packetSize);
    *handle = SessionTable::Instance().Add(std::move(session));
    return Succeed(errbuf);
}

// The stop request of both cancel calls: dropping the reply, or keeping the wait for it (the
// server then answers with the command's own reply or with that of a canceled command).
int32_t SendCancel(int32_t handle, bool keepReply)
{
    const auto session = SessionTable::Instance().Find(handle);
    if (!session)
        return ZAPI_INVALID_SESSION;
    std::lock_guard lock(session->mutex);
    if (session->lost)
        return ZAPI_SESSION_RELEASED;
    // The reply is already there, so there is nothing to stop; returning before the reset below
    // keeps it for zapiReplyReceive.
    if (keepReply && session->reply)
        return ZAPI_OK;
    session->reply.reset();
    if (session->outstanding == 0)
        return ZAPI_OK;
    std::string error;
    const uint32_t sequence = session->outstanding;
    // With outstanding at 0, Pump skips the late answer and zapiReplyAvailable gives
    // ZAPI_NO_MORE_DATA. The sequence was copied before, since the cancel frame has to name the
    // command.
    if (!keepReply)
        session->outstanding = 0;
    if (!Send(*session, FrameType::Cancel, sequence, {}, TimeoutMs(), error))
        return session->Lose(nullptr, ZAPI_SESSION_RELEASED, "connection lost: " + error);
    return ZAPI_OK;
}

} // namespace

extern "C" {

int32_t zapiConnectZEM(const char16_t *address, const char16_t *instance, const char16_t *instroot,
                       int32_t *handle, char16_t *errbuf)
{
    return Connect(address, instance, instroot, u"", handle, errbuf);
}

int32_t zapiConnectZEMUsr(const char16_t *address, const char16_t *instance,
                          const char16_t *instroot, const char16_t *logon, int32_t *handle,
                          char16_t *errbuf)
{
    return Connect(address, instance, instroot, logon, handle, errbuf);
}

int32_t zapiBuildZEMURIWinAPI(const char16_t *server, const char16_t *instance, int32_t mode,
                              char16_t *buffer, char16_t *errbuf)
{
    // A result above 0 is a length and one below 0 a failure code. A caller can ask with mode 0
    // first, allocate that many characters and repeat the call with mode 1.
    if (mode != 0 && mode != 1)
        return Fail(errbuf, ZAPI_COMMON_ERROR, "invalid mode");
    if (mode == 1 && !buffer)
        return Fail(errbuf, ZAPI_COMMON_ERROR, "no buffer given");
    std::string serverText, instanceText, error;
    if (!Utf16ToUtf8(TextOf(server), serverText) || !Utf16ToUtf8(TextOf(instance), instanceText))
        return Fail(errbuf, ZAPI_UCS2_CONVERSION_ERROR, "an argument is no valid UTF-16 text");
    serverText = Trimmed(serverText);
    if (StartsWithNoCase(serverText, UriScheme))
        return Fail(errbuf, ZAPI_COULD_NOT_BUILD_URI, "the server name is already a URI");
    const auto parsed = ParseAddress(serverText, error);
    if (!parsed)
        return Fail(errbuf, ZAPI_COULD_NOT_BUILD_URI, "could not build URI: " + error);
    if (parsed->host.empty())
        return Fail(errbuf, ZAPI_COULD_NOT_BUILD_URI, "could not build URI: no server name");
    std::string uri(UriScheme);
    uri += parsed->host.find(':') != std::string::npos ? "[" + parsed->host + "]" : parsed->host;
    if (parsed->port > 0)
        uri += ":" + std::to_string(parsed->port);
    uri += "/" + PercentEncode(instanceText);
    // The URI is ASCII, so its UTF-16 length is its byte length.
    if (mode == 1)
        std::copy(uri.begin(), uri.end(), buffer);
    WriteMessage(errbuf, {});
    return static_cast<int32_t>(uri.size());
}

int32_t zapiEncryptionMethodSSLAvailable(char16_t *errbuf)
{
    if (!Channel::TlsAvailable()) {
        WriteMessage(errbuf, "TLS is not available");
        return 0;
    }
    WriteMessage(errbuf, {});
    return 1;
}

int32_t zapiPacketstats(int32_t handle, int32_t *packetSize, int32_t *reserved1,
                        int32_t *reserved2)
{
    const auto session = SessionTable::Instance().Find(handle);
    if (!session)
        return ZAPI_INVALID_SESSION;
    std::lock_guard lock(session->mutex);
    if (packetSize)
        *packetSize = session->packetSize;
    if (reserved1)
        *reserved1 = session->commandsSent;
    if (reserved2)
        *reserved2 = session->repliesReceived;
    return ZAPI_OK;
}

int32_t zapiCmdRequest(int32_t handle, const char16_t *command, int32_t length, char16_t *errbuf)
{
    const auto session = SessionTable::Instance().Find(handle);
    if (!session)
        return InvalidSession(errbuf);
    std::lock_guard lock(session->mutex);
    if (session->lost)
        return Released(*session, errbuf);
    if (!command || length < 0)
        return Fail(errbuf, ZAPI_COMMON_ERROR, "invalid command argument");
    std::string text;
    // The length decides where the command ends, not a NUL, so the caller's text need not be
    // terminated.
    if (!Utf16ToUtf8(std::u16string_view(command, static_cast<size_t>(length)), text))
        return Fail(errbuf, ZAPI_UCS2_CONVERSION_ERROR, "the command is no valid UTF-16 text");
    if (text.size() > MaxPayload)
        return Fail(errbuf, ZAPI_COMMON_ERROR, "the command is too long");
    const int timeoutMs = TimeoutMs();
    std::string error;
    // The server is asked to stop the command that still runs before the next one is sent. Its
    // reply may come all the same and then fails the sequence check in Pump.
    if (session->outstanding != 0
        && !Send(*session, FrameType::Cancel, session->outstanding, {}, timeoutMs, error))
        return session->Lose(errbuf, ZAPI_SESSION_RELEASED, "connection lost: " + error);
    session->reply.reset();
    const uint32_t sequence = session->nextSequence++;
    // After sequence 0xFFFFFFFF the increment gives 0, which is reserved for "none", so numbering
    // goes on at 1.
    if (session->nextSequence == 0)
        session->nextSequence = 1;
    // A failed send may have left part of a frame on the stream, so the session is lost with
    // either code. The choice between them depends on the words "timed out" in the channel's error
    // text, which have to stay in step with this test.
    if (!Send(*session, FrameType::Command, sequence, text, timeoutMs, error))
        return session->Lose(errbuf,
                             error.find("timed out") != std::string::npos
                                 ? ZAPI_COMMUNICATION_ERROR
                                 : ZAPI_SESSION_RELEASED,
                             "sending the command failed: " + error);
    session->outstanding = sequence;
    ++session->commandsSent;
    return Succeed(errbuf);
}

int32_t zapiReplyAvailable(int32_t handle, char16_t *errbuf)
{
    const auto session = SessionTable::Instance().Find(handle);
    if (!session)
        return InvalidSession(errbuf);
    std::lock_guard lock(session->mutex);
    // The reply is looked for before the loss, so that one which arrived just before the
    // connection ended is still announced. zapiReplyReceive keeps the same order.
    if (session->reply)
        return Succeed(errbuf);
    if (session->lost)
        return Released(*session, errbuf);
    if (session->outstanding == 0)
        return Fail(errbuf, ZAPI_NO_MORE_DATA, "no command waits for a reply");
    // Pump has no path that returns -4, which would read as ZAPI_NOT_YET here; a new failure code
    // in Pump has to keep clear of that value.
    const int32_t result = Pump(*session, errbuf);
    if (result != ZAPI_OK)
        return result;
    if (session->reply)
        return Succeed(errbuf);
    WriteMessage(errbuf, {});
    return ZAPI_NOT_YET;
}

int32_t zapiReplyWaitHandle(int32_t handle)
{
    const auto session = SessionTable::Instance().Find(handle);
    if (!session)
        return -1;
    std::lock_guard lock(session->mutex);
    // Also gives -1 when a reply is stored or the channel holds pending data: the descriptor might
    // then stay quiet although there is something to fetch, so the caller should poll at once
    // instead of sleeping.
    if (session->lost || session->reply || !session->channel || session->channel->HasPending())
        return -1;
    return session->channel->Fd();
}

int32_t zapiReplyReceive(int32_t handle, char16_t *buffer, int32_t *length, char16_t *errbuf)
{
    const auto session = SessionTable::Instance().Find(handle);
    if (!session)
        return InvalidSession(errbuf);
    std::lock_guard lock(session->mutex);
    if (!length)
        return Fail(errbuf, ZAPI_COMMON_ERROR, "no length given");
    if (!session->reply) {
        if (session->lost)
            return Released(*session, errbuf);
        return Fail(errbuf, ZAPI_NO_MORE_DATA, "no reply is ready");
    }
    const std::u16string &reply = *session->reply;
    // A null buffer takes this path too, which lets a caller ask for the size. With a reply of 10
    // characters and *length 4, the call returns ZAPI_BUFFER_TOO_SMALL, sets *length to 10 and
    // keeps the reply for a second try. An exact fit is enough, as no NUL is written.
    if (!buffer || *length < 0 || reply.size() > static_cast<size_t>(*length)) {
        const int32_t given = *length;
        *length = static_cast<int32_t>(reply.size());
        return Fail(errbuf, ZAPI_BUFFER_TOO_SMALL,
                    "the reply of " + std::to_string(reply.size())
                        + " characters does not fit into the buffer of " + std::to_string(given));
    }
    std::copy(reply.begin(), reply.end(), buffer);
    *length = static_cast<int32_t>(reply.size());
    session->reply.reset();
    return Succeed(errbuf);
}

int32_t zapiCmdCancel(int32_t handle)
{
    return SendCancel(handle, false);
}

int32_t zapiCmdCancelKeepReply(int32_t handle)
{
    return SendCancel(handle, true);
}

int32_t zapiRelease(int32_t *handle)
{
    if (!handle)
        return ZAPI_INVALID_SESSION;
    // Removing the handle first makes new calls fail with ZAPI_INVALID_SESSION; the lock below
    // then waits for a call that already runs on this session.
    const auto session = SessionTable::Instance().Take(*handle);
    if (!session)
        return ZAPI_INVALID_SESSION;
    *handle = 0;
    std::lock_guard lock(session->mutex);
    if (!session->lost && session->channel) {
        std::string error;
        // The result is not looked at, as the session ends either way; the short timeout keeps a
        // server that no longer reads from delaying the release for long.
        Send(*session, FrameType::Release, 0, {}, ReleaseTimeoutMs, error);
        session->channel->Close(true);
    }
    return ZAPI_OK;
}

} // extern "C"

namespace zemapi {

const ZemApiTable &RealZemApi()
{
    // The entries are matched by position, so their order has to follow the members of
    // ZemApiTable. The table is built once, on the first call, and the reference stays valid
    // afterwards.
    static const ZemApiTable table = {
        &zapiConnectZEM,     &zapiConnectZEMUsr,  &zapiBuildZEMURIWinAPI,
        &zapiEncryptionMethodSSLAvailable, &zapiPacketstats, &zapiCmdRequest,
        &zapiReplyAvailable, &zapiReplyReceive,   &zapiCmdCancel,
        &zapiRelease,        &zapiReplyWaitHandle, &zapiCmdCancelKeepReply,
    };
    return table;
}

} // namespace zemapi
