#pragma once

// The settings document and its parts as automation objects, for the clients of the
// application object. Each object keeps what it stands for alive while a client holds it;
// two objects of one settings part are one object to a client.

#include "platform/com/Dispatch.h"

#include <memory>

namespace zemsettings {
class Configuration;
class Database;
class HotStandbys;
class Servers;
} // namespace zemsettings

namespace zemclient {

class Application;

// The application's document, which lives as long as the application.
platform::com::DispatchPtr DocumentObject(Application &application);
platform::com::DispatchPtr
ConfigurationObject(std::shared_ptr<zemsettings::Configuration> configuration);
platform::com::DispatchPtr ServersObject(std::shared_ptr<zemsettings::Servers> servers);
platform::com::DispatchPtr HotStandbysObject(std::shared_ptr<zemsettings::HotStandbys> hotStandbys);
// The instance entry an object of these stands for; null for any other object or none.
std::shared_ptr<zemsettings::Database> DatabaseOf(const platform::com::DispatchPtr &object);

} // namespace zemclient
