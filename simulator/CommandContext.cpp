/*
 * Splits a command text into a lower-case word and its arguments, then serves the handler that
 * runs it. The cancel flag is shared by Sleep, Canceled and Dispatch and never goes back to false:
 * once a cancel is seen, later calls report it without asking the waiter.
 */
#include "simulator/CommandContext.h"

#include "simulator/CommandRegistry.h"
#include "simulator/SimServer.h"
#include "simulator/SimSession.h"
#include "simulator/SimText.h"

#include <chrono>
#include <thread>

namespace zemsim {

CommandContext::CommandContext(SimSession &session, std::string text, int node,
                               CommandWaiter *waiter, std::unique_lock<std::mutex> *modelLock)
    : m_session(session)
    , m_text(std::move(text))
    , m_node(node)
    , m_waiter(waiter)
    , m_modelLock(modelLock)
{
    const size_t start = m_text.find_first_not_of(' ');
    auto [word, arguments] =
        SplitWord(start == std::string::npos ? std::string_view() : std::string_view(m_text).substr(start));
    m_word = ToLower(Trim(word));
    m_arguments = std::move(arguments);
}

std::vector<std::string> CommandContext::SplitArguments() const
{
    return zemsim::SplitArguments(m_arguments);
}

SimServer &CommandContext::Server() const
{
    return m_session.Server();
}

SimInstance *CommandContext::Instance() const
{
    return m_session.Instance();
}

size_t CommandContext::PacketSize() const
{
    return static_cast<size_t>(m_session.Server().packetSize);
}

bool CommandContext::Sleep(int ms)
{
    if (m_canceled)
        return false;
    // Only a lock that is held is released, and it is taken again before the return, also after a
    // cancel, so the handler continues under the lock it had.
    const bool locked = m_modelLock && m_modelLock->owns_lock();
    if (locked)
        m_modelLock->unlock();
    if (m_waiter)
        m_canceled = m_waiter->WaitForCancel(ms);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    if (locked)
        m_modelLock->lock();
    return !m_canceled;
}

bool CommandContext::Canceled()
{
    if (!m_canceled && m_waiter)
        m_canceled = m_waiter->WaitForCancel(0);
    return m_canceled;
}

Reply CommandContext::Dispatch(const std::string &text, int node)
{
    CommandContext inner(m_session, text, node, m_waiter, m_modelLock);
    Reply reply = CommandRegistry::Global().Dispatch(inner);
    // The inner context dies here, so a cancel its handler noticed is carried over; otherwise the
    // outer handler would go on working.
    m_canceled = m_canceled || inner.m_canceled;
    return reply;
}

} // namespace zemsim
