#pragma once

#include <QtGlobal>

// Which page follows which in the maintenance wizard: one table of cases over every road, read
// as a pure function of the wizard's state.
namespace zemmaintenance::modRouter {

constexpr qint32 PageCount = 10;

// The fields of the wizard state the routing reads.
struct RouteState
{
    bool showWelcome = false;
    bool showConnect = false;
    bool showMaintenanceType = false;
    qint32 maintenanceType = 0; // KTXMaintenanceTypeConstants
    qint32 setting = 0;         // KTXCheckDataConstants
    qint32 stateValue = 0;      // ZEMDatabaseStateConstants, as read last
    qint32 enteredFrom = 0;     // the page the operational-state page was entered from
};

// What is asked for: the first page, the page after Next or Back, or the page after the
// session was opened automatically.
enum RouteEvent { eventFirst, eventNext, eventBack, eventSessionOpened };

// What the window does before it shows the page of a route.
enum RouteAction {
    routeShow,
    // Opens the session; on failure the connect page (with ShowConnect set), else the route
    // of eventSessionOpened.
    routeOpenSession,
    // Sets the window caption to the instance and the wizard's name.
    routeInstanceCaption,
    // Closes the session when connected and redraws the instance line.
    routeCloseSession,
};

struct Route
{
    qint32 page = 0; // 0: no change
    RouteAction action = routeShow;
};

Route RouteOf(RouteEvent event, qint32 from, const RouteState &state);
// The options page of a check type (6, 7, 8); 0 for any other value.
qint32 OptionsPage(qint32 setting);
// The operational state a check type needs (ZEMDatabaseStateConstants); 0 for any other value.
qint32 RequiredState(qint32 setting);

} // namespace zemmaintenance::modRouter
