#pragma once

#include "simulator/Fault.h"
#include "simulator/SlotStore.h"
#include "simulator/PagedList.h"

#include <any>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zemsim {

class SimInstance;
class SimServer;
struct SimOperator;

// The state of one client session: whom it belongs to and what its commands left behind
// (open sub-sessions, paged lists, scripted faults). Lives as long as the connection; read
// and changed by handlers under the model lock.
class SimSession final : public SlotStore
{
public:
    SimSession(uint64_t id, SimServer *server, std::shared_ptr<SimInstance> instance,
               std::string user, std::string instroot, bool tls);

    uint64_t Id() const { return m_id; }
    SimServer &Server() const { return *m_server; }
    // nullptr for a server-level session.
    SimInstance *Instance() const { return m_instance.get(); }
    // Name of the operator (system user on a server-level session) of the logon; "" when
    // the session was opened without a logon.
    const std::string &UserName() const { return m_user; }
    // The operator record of the logon, looked up now (nullptr when gone or none).
    SimOperator *Operator() const;
    const std::string &InstRoot() const { return m_instroot; }
    bool IsTls() const { return m_tls; }


    std::map<std::string, std::string> values;    // generic per-session store
    std::map<std::string, PagedList> pagedLists;  // see StartPagedReply
    std::vector<Fault> faults;                    // for this session's next commands

private:
    uint64_t m_id = 0;
    SimServer *m_server = nullptr; // not owned
    std::shared_ptr<SimInstance> m_instance;
    std::string m_user;
    std::string m_instroot;
    bool m_tls = false;
};

} // namespace zemsim
