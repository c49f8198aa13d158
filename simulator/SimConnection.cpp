/*
 * Serves one client from its first byte to the close: an optional TLS handshake, the logon, then
 * one command after another. While a command runs, WaitForCancel keeps reading the socket, so that
 * a cancel, a release, a lost client, a server stop or a planned cut can end it; other frames wait
 * in m_pending. It reports through m_canceled, m_closing, m_dropped and m_stopping, from which
 * RunCommand picks the answer. Sessions, faults and handlers are used under the simulator's model
 * mutex.
 */
#include "simulator/SimConnection.h"

#include "platform/zemapi/Channel.h"
#include "simulator/CommandRegistry.h"
#include "simulator/SimServer.h"
#include "simulator/SimSession.h"
#include "simulator/SimText.h"
#include "simulator/Simulator.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <poll.h>
#include <sys/socket.h>

namespace zemsim {

namespace {

using namespace zemapi::wire;
using Clock = std::chrono::steady_clock;

constexpr int SendTimeoutMs = 10000;
// A logon frame: the tag, an instance name, an installation root and "user,password".
constexpr size_t MaxLogonFrame = HeaderSize + 8192;
constexpr unsigned char TlsHandshakeRecord = 0x16;

// Rounded up: a wait never ends before its deadline, so that a loop of waits up to a moment
// does not spin through its last millisecond.
int RemainingMs(Clock::time_point deadline)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // Never negative, because poll takes a negative timeout as a wait without end.
    return left > 0 ? static_cast<int>(left) : 0;
}

// The first fault of list that matches word; consumes one of its uses.
std::optional<Fault> TakeFault(std::vector<Fault> &list, const std::string &word)
{
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (!it->Matches(word))
            continue;
        // Copied before the entry may be erased. A count of 2 serves two commands and is then
        // removed; a negative count is never lowered and stays for good.
        Fault fault = *it;
        if (it->count > 0 && --it->count == 0)
            list.erase(it);
        return fault;
    }
    return std::nullopt;
}

} // namespace

SimConnection::SimConnection(Simulator &simulator, SimServer &server, int fd)
    : m_simulator(simulator)
    , m_server(server)
    , m_channel(std::make_unique<zemapi::Channel>(fd))
{}

SimConnection::~SimConnection()
{
    // A session exists only after an accepted logon, so the counts lowered here are exactly those
    // that Logon raised. The session is destroyed under the mutex, like every other use of the
    // model.
    if (m_session) {
        std::lock_guard lock(m_simulator.ModelMutex());
        m_session.reset();
        --m_server.activeSessions;
        m_simulator.SessionEnded();
    }
}

void SimConnection::Log(const std::string &line) const
{
    if (m_simulator.Options().verbose)
        std::fprintf(stderr, "zemsim: %s\n", line.c_str());
}

void SimConnection::Run()
{
    // One deadline covers both the TLS handshake and the logon, so a slow handshake leaves less
    // time for the logon.
    m_logonDeadline = Clock::now() + std::chrono::milliseconds(m_simulator.Options().logonTimeoutMs);
    if (Handshake() && Logon())
        Serve();
    m_channel->Close(!m_dropped);
}

bool SimConnection::Handshake()
{
    // The stop descriptor is polled along with the socket, so a shutdown needn't wait for a silent
    // client. A timeout, a poll error and a stop all end the connection here.
    pollfd entries[2] = {{m_channel->Fd(), POLLIN, 0}, {m_simulator.StopFd(), POLLIN, 0}};
    if (poll(entries, 2, RemainingMs(m_logonDeadline)) <= 0 || entries[1].revents != 0)
        return false;
    unsigned char first = 0;
    // Only peeks: the byte stays in the socket for the TLS handshake or the frame reader, which
    // both need it. A client that has already closed gives 0 and is turned away.
    if (recv(m_channel->Fd(), &first, 1, MSG_PEEK) != 1)
        return false;
    if (first != TlsHandshakeRecord)
        return true;
    if (!m_simulator.TlsContext()) {
        Log("TLS client refused: no certificate configured");
        return false;
    }
    std::string error;
    if (!m_channel->StartServerTls(m_simulator.TlsContext(), RemainingMs(m_logonDeadline), error)) {
        Log("TLS handshake failed: " + error);
        return false;
    }
    return true;
}

// Returns the next whole frame, reading as much as that takes. A negative timeout waits without
// limit, and limit bounds the bytes that may pile up without making a frame.
SimConnection::Next SimConnection::ReadFrame(Frame &frame, int timeoutMs, size_t limit)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    char buffer[65536];
    std::string error;
    while (true) {
        // Asked before anything else, since earlier reads may have left complete frames in the
        // buffer. They are handed out even after the client has closed its side.
        const auto status = m_reader.Next(frame, error);
        if (status == FrameReader::Ready)
            return Next::Frame;
        if (status == FrameReader::Malformed) {
            Log("malformed frame: " + error);
            SendError(-100, "malformed frame: " + error);
            return Next::Closed;
        }
        if (m_reader.Buffered() >= limit) {
            Log("frame too long before logon");
            SendError(-100, "the logon is too long");
            return Next::Closed;
        }
        if (m_peerClosed)
            return Next::Closed;
        bool stop = false;
        const int wait = timeoutMs < 0 ? -1 : RemainingMs(deadline);
        if (!m_channel->WaitReadable(wait, m_simulator.StopFd(), &stop)) {
            if (stop) {
                SendError(-8, "the server is shutting down");
                return Next::Closed;
            }
            // A wait may end early without data, so only the clock decides on a timeout; otherwise
            // the loop waits again for the rest.
            if (timeoutMs >= 0 && RemainingMs(deadline) == 0)
                return Next::Timeout;
            continue;
        }
        while (true) {
            if (m_reader.Buffered() >= limit)
                break; // the frame reader decides first
            // Never reads past the limit: with a limit of 9000 and 8800 bytes buffered, at most
            // 200 more are taken.
            const size_t room = std::min(sizeof buffer, limit - m_reader.Buffered());
            const auto result = m_channel->Read(buffer, room, error);
            if (result.status == zemapi::Channel::ReadStatus::Closed) {
                // Frames that came before the end are still served.
                m_peerClosed = true;
                break;
            }
            if (result.status == zemapi::Channel::ReadStatus::WouldBlock)
                break;
            m_reader.Append(buffer, result.size);
        }
    }
}

bool SimConnection::Logon()
{
    Frame frame;
    const Next next = ReadFrame(frame, RemainingMs(m_logonDeadline), MaxLogonFrame + 1);
    if (next == Next::Timeout)
        Log("no logon in time");
    if (next != Next::Frame)
        return false;
    const auto fields = SplitFields(frame.payload);
    if (frame.type != FrameType::Logon || fields.size() != 4 || fields[0] != ProtocolTag) {
        SendError(-100, "the session must begin with a logon");
        return false;
    }
    std::u16string check;
    for (const auto &field : fields) {
        // The converted text isn't used; the conversion only checks that each field is valid
        // UTF-8.
        if (!Utf8ToUtf16(field, check)) {
            SendError(-12, "the logon is no valid UTF-8 text");
            return false;
        }
    }
    SimServer::LogonResult result;
    {
        // Held from the check to the counting, so that the instance and user found by the server
        // cannot change before the session refers to them.
        std::lock_guard lock(m_simulator.ModelMutex());
        result = m_server.Logon(fields[1], fields[3]);
        if (result.code == 0) {
            m_session = std::make_unique<SimSession>(m_simulator.NextSessionId(), &m_server,
                                                     result.instance, result.user, fields[2],
                                                     m_channel->IsTls());
            ++m_server.activeSessions;
            m_simulator.SessionStarted();
        }
    }
    const std::string reply = JoinFields(
        {std::to_string(result.code), std::to_string(m_server.packetSize), result.message});
    // Of the last field, only the text up to the first comma is logged, which leaves out the
    // password: "dbm,secret" appears as "dbm".
    Log("logon " + (fields[1].empty() ? std::string("(server)") : fields[1]) + " user \""
        + fields[3].substr(0, fields[3].find(',')) + "\": "
        + (result.code == 0 ? std::string("accepted") : result.message));
    // A refused client still gets the reply with the code and message; the false result then ends
    // the connection.
    return Send(FrameType::LogonReply, 0, reply) && result.code == 0;
}

void SimConnection::Serve()
{
    Frame frame;
    while (!m_closing) {
        // Frames that came in during the previous command go first, which keeps the order in which
        // the client sent them.
        if (!m_pending.empty()) {
            frame = std::move(m_pending.front());
            m_pending.pop_front();
        } else if (ReadFrame(frame, -1) != Next::Frame) {
            return;
        }
        switch (frame.type) {
        case FrameType::Command:
            if (!RunCommand(frame))
                return;
            break;
        case FrameType::Cancel:
            break; // its command has already been answered
        case FrameType::Release:
            m_closing = true;
            return;
        default:
            SendError(-100, "unexpected frame");
            return;
        }
    }
}

// Sorts the frames that arrive during a command. Returns false for a malformed one, on which the
// caller closes the connection.
bool SimConnection::TakeFramesWhileRunning()
{
    Frame frame;
    std::string error;
    while (true) {
        const auto status = m_reader.Next(frame, error);
        if (status == FrameReader::Incomplete)
            return true;
        if (status == FrameReader::Malformed)
            return false;
        if (frame.type == FrameType::Cancel) {
            // Only a cancel with the sequence of the running command counts: while 8 runs, one for
            // 7 is dropped.
            if (frame.sequence == m_running)
                m_canceled = true;
        } else if (frame.type == FrameType::Release) {
            m_closing = m_canceled = true;
        } else {
            m_pending.push_back(std::move(frame));
        }
    }
}

// Waits up to timeoutMs on behalf of the running command. True means that the command has to end,
// false that the time has passed undisturbed.
bool SimConnection::WaitForCancel(int timeoutMs)
{
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // A cut that is due sooner shortens the wait: with 5000 ms asked for and a cut in 200 ms, it
    // ends after 200 ms and returns true.
    if (m_cutAt && *m_cutAt < deadline)
        deadline = *m_cutAt;
    char buffer[65536];
    std::string error;
    while (true) {
        // Looks at frames already buffered before waiting, as the socket would not become readable
        // for them again.
        if (!TakeFramesWhileRunning())
            m_closing = m_canceled = true;
        if (m_canceled)
            return true;
        if (m_cutAt && Clock::now() >= *m_cutAt) {
            // The command meets the end of its connection as it meets a client gone away.
            m_dropped = m_closing = m_canceled = true;
            return true;
        }
        bool stop = false;
        const bool readable = m_channel->WaitReadable(RemainingMs(deadline), m_simulator.StopFd(), &stop);
        if (stop) {
            // m_stopping makes RunCommand tell the client about the shutdown before the connection
            // ends.
            m_closing = m_canceled = m_stopping = true;
            return true;
        }
        if (!readable) {
            // A cut that has come ends the command in this wait, before it takes another step.
            if (RemainingMs(deadline) == 0 && !(m_cutAt && Clock::now() >= *m_cutAt))
                return false;
            continue;
        }
        while (true) {
            const auto result = m_channel->Read(buffer, sizeof buffer, error);
            if (result.status == zemapi::Channel::ReadStatus::Closed) {
                // Unlike in ReadFrame, the end of the stream counts at once, since nobody is left
                // to read the reply.
                m_closing = m_canceled = true;
                return true;
            }
            if (result.status == zemapi::Channel::ReadStatus::WouldBlock)
                break;
            m_reader.Append(buffer, result.size);
        }
    }
}

// Runs one command together with the fault planned for it, if there is one, and sends the reply.
// False ends the connection.
bool SimConnection::RunCommand(const Frame &frame)
{
    m_running = frame.sequence;
    m_canceled = false;
    Reply reply;
    std::u16string check;
    if (!Utf8ToUtf16(frame.payload, check)) {
        reply = Reply::Error(ErrCommand, "ERR_COMMAND", "the command is no valid UTF-8 text");
    } else {
        std::unique_lock lock(m_simulator.ModelMutex());
        CommandContext context(*m_session, frame.payload, 0, this, &lock);
        // Faults are looked up from the narrowest place to the widest: session, instance, server.
        // The first match wins and only its count goes down.
        std::optional<Fault> fault = TakeFault(m_session->faults, context.Word());
        if (!fault && m_session->Instance())
            fault = TakeFault(m_session->Instance()->faults, context.Word());
        if (!fault)
            fault = TakeFault(m_server.faults, context.Word());
        // The cut is timed from here, before the delay: with a cut of 300 ms and a delay of 100
        // ms, the handler has 200 ms left.
        if (fault && fault->cutMs >= 0)
            m_cutAt = Clock::now() + std::chrono::milliseconds(fault->cutMs);
        if (fault && fault->delayMs > 0)
            context.Sleep(fault->delayMs);
        // The order of the branches matters. A drop wins over a cancel, and a cancel during the
        // delay keeps the handler from running at all. With dropAfter the handler does run, so its
        // changes to the model stay and only the reply is lost.
        if (fault && fault->drop && !fault->dropAfter) {
            reply = Reply::Drop();
        } else if (m_canceled) {
            reply = Reply::Error(ErrCanceled, "ERR_CANCELED", "command canceled");
        } else if (fault && fault->reply) {
            reply = Reply::Raw(*fault->reply);
        } else {
            reply = CommandRegistry::Global().Dispatch(context);
            // A changed virtual server name reaches the clients' name look-ups.
            m_simulator.WriteHostsFile();
            if (fault && fault->dropAfter)
                reply = Reply::Drop();
        }
        // A command that ends before its cut loses its reply all the same.
        if (m_cutAt)
            reply = Reply::Drop();
        // Cleared for the next command, which would otherwise be cut by an old deadline.
        m_cutAt.reset();
        // A cancel that came while the handler ran replaces its reply, but a drop stays a drop.
        if (m_canceled && !reply.drop)
            reply = Reply::Error(ErrCanceled, "ERR_CANCELED", "command canceled");
    }
    m_running = 0;
    Log("command " + SplitWord(frame.payload).first + (m_canceled ? " (canceled)" : "")
        + (reply.drop ? " (connection dropped)" : ""));
    if (reply.drop) {
        m_dropped = true;
        return false;
    }
    if (m_stopping)
        SendError(-8, "the server is shutting down");
    if (m_closing)
        return false;
    // Compared in UTF-16 units, not in UTF-8 bytes. An oversized reply is only reported on stderr
    // and still sent.
    const size_t length = Utf16Length(reply.text);
    if (length > static_cast<size_t>(m_server.packetSize))
        std::fprintf(stderr, "zemsim: the reply to \"%s\" has %zu characters, more than the packet size %d\n",
                     SplitWord(frame.payload).first.c_str(), length, m_server.packetSize);
    return Send(FrameType::Reply, frame.sequence, reply.text);
}

bool SimConnection::Send(FrameType type, uint32_t sequence, const std::string &payload)
{
    std::string error;
    // A payload too long for a frame is answered with an error frame, and the false result makes
    // the callers end the connection.
    if (payload.size() > MaxPayload) {
        SendError(-100, "reply too long");
        return false;
    }
    if (!m_channel->WriteAll(EncodeFrame(type, sequence, payload), SendTimeoutMs, error)) {
        Log("send failed: " + error);
        return false;
    }
    return true;
}

void SimConnection::SendError(int code, const std::string &message)
{
    // The result of the write is ignored and its timeout is short, because each caller ends the
    // connection right after.
    std::string error;
    m_channel->WriteAll(EncodeFrame(FrameType::Error, 0, JoinFields({std::to_string(code), message})),
                        1000, error);
}

} // namespace zemsim
