/*
 * Keeps what a session was opened with and looks its operator up by name on each call, so the
 * session stores no pointer that a changed operator list would invalidate.
 */
#include "simulator/SimSession.h"

#include "simulator/SimInstance.h"
#include "simulator/SimServer.h"

namespace zemsim {

SimSession::SimSession(uint64_t id, SimServer *server, std::shared_ptr<SimInstance> instance,
                       std::string user, std::string instroot, bool tls)
    : m_id(id)
    , m_server(server)
    , m_instance(std::move(instance))
    , m_user(std::move(user))
    , m_instroot(std::move(instroot))
    , m_tls(tls)
{}

SimOperator *SimSession::Operator() const
{
    if (m_user.empty())
        return nullptr;
    // The shared instance pointer keeps this lookup working after the server has dropped the
    // instance.
    return m_instance ? m_instance->FindOperator(m_user) : m_server->FindSystemUser(m_user);
}

} // namespace zemsim
