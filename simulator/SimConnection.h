#pragma once

#include "platform/zemapi/Wire.h"
#include "simulator/CommandContext.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

namespace zemapi {
class Channel;
}

namespace zemsim {

class SimServer;
class SimSession;
class Simulator;

// One client connection: TLS detection, logon, then commands one at a time until release,
// a dropped connection or the simulator's stop. Runs on its own thread.
class SimConnection final : public CommandWaiter
{
public:
    SimConnection(Simulator &simulator, SimServer &server, int fd);
    ~SimConnection() override;

    void Run();
    bool WaitForCancel(int timeoutMs) override;

private:
    enum class Next { Frame, Timeout, Closed };

    bool Handshake();
    bool Logon();
    // limit: most bytes to hold for frames not yet taken; more is a malformed stream.
    Next ReadFrame(zemapi::wire::Frame &frame, int timeoutMs, size_t limit = SIZE_MAX);
    // Takes buffered frames while a command runs; false when the stream is broken.
    bool TakeFramesWhileRunning();
    void Serve();
    // False when the connection is to end.
    bool RunCommand(const zemapi::wire::Frame &frame);
    bool Send(zemapi::wire::FrameType type, uint32_t sequence, const std::string &payload);
    void SendError(int code, const std::string &message);
    void Log(const std::string &line) const;

    Simulator &m_simulator;
    SimServer &m_server;
    std::unique_ptr<zemapi::Channel> m_channel;
    zemapi::wire::FrameReader m_reader;
    std::deque<zemapi::wire::Frame> m_pending; // frames that came while a command ran
    std::unique_ptr<SimSession> m_session;
    std::chrono::steady_clock::time_point m_logonDeadline; // handshake and logon end by then
    uint32_t m_running = 0; // sequence of the running command
    bool m_canceled = false;
    bool m_closing = false; // the client released the session or the simulator stops
    bool m_stopping = false; // the simulator stops
    bool m_dropped = false; // a fault ended the connection without a reply
    bool m_peerClosed = false; // the client sends no more; what it sent is still served
    // A cut fault ends the running command's connection then.
    std::optional<std::chrono::steady_clock::time_point> m_cutAt;
};

} // namespace zemsim
