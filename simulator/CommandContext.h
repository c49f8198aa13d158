#pragma once

#include "simulator/Reply.h"

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace zemsim {

class SimInstance;
class SimServer;
class SimSession;

// Lets a running command notice a cancel; the connection implements it.
class CommandWaiter
{
public:
    virtual ~CommandWaiter() = default;
    // Waits up to timeoutMs; true as soon as the command is canceled or the session ends.
    virtual bool WaitForCancel(int timeoutMs) = 0;
};

// What a handler gets for one command. The handler runs on the session's connection thread
// with the model lock held, so it may read and change every SimServer/SimInstance/SimSession
// freely; Sleep releases the lock while it waits, so the model may change across a Sleep.
class CommandContext final
{
public:
    // waiter and modelLock may be null (then Sleep just waits and nothing is unlocked).
    CommandContext(SimSession &session, std::string text, int node = 0,
                   CommandWaiter *waiter = nullptr, std::unique_lock<std::mutex> *modelLock = nullptr);

    const std::string &Text() const { return m_text; }
    // Command word in lower case.
    const std::string &Word() const { return m_word; }
    // Text behind the first blank, as sent.
    const std::string &Arguments() const { return m_arguments; }
    // Arguments split at blanks, "double quoted" parts kept together.
    std::vector<std::string> SplitArguments() const;

    SimSession &Session() const { return m_session; }
    SimServer &Server() const;
    // nullptr on a server-level session.
    SimInstance *Instance() const;
    // Hot-standby node the command is meant for (0: the session's own instance).
    int Node() const { return m_node; }
    // Largest reply in UTF-16 units; longer lists must be paged (PagedList.h).
    size_t PacketSize() const;

    // Waits ms milliseconds; false when the command was canceled meanwhile (then answer
    // at once: the reply is dropped anyway).
    bool Sleep(int ms);
    // True when a cancel has arrived; does not wait.
    bool Canceled();
    // Runs the handler of another command text on the same session (e.g. an unwrapped
    // command); unknown words give the -24977 reply.
    Reply Dispatch(const std::string &text, int node = 0);

private:
    SimSession &m_session;
    std::string m_text;
    std::string m_word;
    std::string m_arguments;
    int m_node = 0;
    CommandWaiter *m_waiter = nullptr;             // not owned
    std::unique_lock<std::mutex> *m_modelLock = nullptr; // not owned
    bool m_canceled = false;
};

} // namespace zemsim
