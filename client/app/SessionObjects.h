#pragma once

// The object library's objects that the settings entries hold while the program runs, as
// automation objects: a connected instance, a server and what they give (version, state,
// last error, hot standby, instance list).

#include "platform/com/Dispatch.h"

#include <memory>

namespace zemobjects {
class Database;
class Server;
class Version;
} // namespace zemobjects

namespace zemclient {

platform::com::DispatchPtr ConnectedObject(std::shared_ptr<zemobjects::Database> database);
platform::com::DispatchPtr ServerSessionObject(std::shared_ptr<zemobjects::Server> server);
platform::com::DispatchPtr VersionObject(std::shared_ptr<zemobjects::Version> version);

} // namespace zemclient
