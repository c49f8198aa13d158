#pragma once

// The automation side of a program: the option its start gets when a client's CreateObject
// started it, and the export of its object on the session bus under the name of its ProgID.

#include "platform/com/Dispatch.h"

#include <QStringList>

#include <functional>
#include <memory>

namespace platform::ipc {
class BusExport;
}

namespace platform::com {

// Given to a program that CreateObject starts for an automation client.
inline constexpr char AutomationStartOption[] = "-automation";

// Removes the option from the arguments; true when it was there.
bool TakeAutomationStart(QStringList &arguments);

// Exports one object for as long as it lives, and each object one of its members returns while
// a client holds it (objects of one Identity are one object to the client). Calls arrive on
// the GUI thread, one at a time.
class AutomationServer final
{
public:
    // An empty bus address: the session bus.
    explicit AutomationServer(const QString &busAddress = QString());
    ~AutomationServer();
    AutomationServer(const AutomationServer &) = delete;
    AutomationServer &operator=(const AutomationServer &) = delete;

    // False when there is no session bus or another process serves the ProgID.
    bool Export(const QString &progId, DispatchPtr object);
    // Clients that called the object and are still there.
    int ClientCount() const;
    // Called when the last client left.
    void SetClientsGone(std::function<void()> handler);
    // Ends the event loop once no client is left and windowOpen() is false: checked when the
    // last client leaves and on each QuitIfUnused (call it when a window closes).
    void QuitWhenUnused(std::function<bool()> windowOpen);
    void QuitIfUnused();

private:
    std::unique_ptr<platform::ipc::BusExport> m_export;
    std::function<bool()> m_windowOpen;
};

} // namespace platform::com
