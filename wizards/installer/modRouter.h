#pragma once

// Which page of the installation wizard follows on Next and on Back, as a function of the
// engine's fields alone. Page numbers are those of the window's page table (1 welcome ...
// 24 finish); 0 means "stay on the current page".

#include <QtGlobal>

namespace zeminstaller::modRouter {

// Engine and template fields the routing reads, taken after the current page's Next or Back.
struct RouteState
{
    qint32 installType = 0; // 0 create, 1 initialise
    qint32 configType = 0;  // 0 desktop, 1 custom, 2 template
    bool showConnect = false;
    bool databaseExists = false;
    bool databaseReinstall = false;
    bool installUnattended = false;
    qint32 serverOS = 0;     // 1 Windows
    qint32 stateValue = 0;   // the instance's state; 2 OFFLINE
    qint32 paramInitMode = 0; // 1 INIT, 2 COPY, 3 RESTORE, 4 CURRENT
    qint32 installMode = 0;   // 1 create and start, 2 create for recovery
};

// What the window does before it shows the page of a route.
enum RouteAction {
    routeShow,                // show the page
    routeConnectForInitialize, // connect; the page only when that succeeded, else stay
    routeDisconnect,          // close the instance session, then show the page
    routeRollback,            // undo the run; the page only when that succeeded, else stay
};

struct Route
{
    qint32 page = 0;
    RouteAction action = routeShow;
    bool operator==(const Route &other) const = default;
};

constexpr qint32 PageCount = 24;

Route NextRoute(qint32 current, const RouteState &state);
Route BackRoute(qint32 current, const RouteState &state);
// The page the window opens on: welcome when wanted, else the first page of the road.
Route FirstRoute(bool showWelcome, const RouteState &state);

} // namespace zeminstaller::modRouter
