#pragma once

#include "platform/com/Dispatch.h"

namespace zemclient {

class Application;

inline const QString ApplicationProgID = QStringLiteral("zemclient.Application");
// The class and its dispatch interface "_Application", as the machine hive registers them.
inline const QString ApplicationClassID = QStringLiteral("{50D3BA11-32DC-4872-8942-08393504C431}");
inline const QString ApplicationInterfaceID
    = QStringLiteral("{ACB695C0-2C71-46C1-9F33-11A17E07CD84}");

// The members of the program's Application object for automation clients, by name, in the
// order of its interface; the settings objects are objects of their own (SettingsObjects.h).
// The application is not owned and must outlive the object.
platform::com::DispatchPtr ApplicationObject(Application &application);

} // namespace zemclient
