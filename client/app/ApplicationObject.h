#pragma once

#include "platform/com/Dispatch.h"

namespace zemclient {

class Application;

inline const QString ApplicationProgID = QStringLiteral("zemclient.Application");

// The members of the program's Application object for automation clients, by name, in the
// order of its interface. The settings objects (Document, Configuration, Servers,
// HotStandbys) and DatabaseConnect, which takes one, cannot be handed to another program:
// they fail with "Object doesn't support this property or method". The application is not
// owned and must outlive the object.
platform::com::DispatchPtr ApplicationObject(Application &application);

} // namespace zemclient
