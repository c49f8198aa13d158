#pragma once

#include "wizards/backup/WizardData.h"

#include <QtGlobal>

// Which page follows which in the backup wizard, as pure functions of the wizard's state.
namespace zembackup::modRouter {

constexpr qint32 PageCount = 13;

// The fields of the wizard state the routing reads.
struct RouteState
{
    bool showWelcome = true;
    bool showConnect = false;
    bool showDBState = false;
    qint32 stateValue = 0;  // ZEMDatabaseStateConstants
    bool backupForPage = false;
    bool autoLog = false;
    qint32 autoLogState = 2; // ZEMAutoLogStateConstants
    BackupCommandConstants backupCommand = bacCmdNone;
};

// What the window does before it shows the page of a route.
enum RouteAction {
    routeShow,
    // Opens the session; on failure the connect page (with ShowConnect set), else AfterSession.
    routeOpenSession,
    // Marks the state page as part of the route.
    routeMarkDBState,
    // Takes the medium of the running automatic log backup.
    routeAutoLogMedium,
    // Closes the session and redraws the instance line.
    routeCloseSession,
    // Clears the choices of the backup action.
    routeReset,
};

struct Route
{
    qint32 page = 0; // 0: no change
    RouteAction action = routeShow;
};

Route FirstRoute(const RouteState &state);
// The page after a session was opened (from the welcome or the connect page).
Route AfterSession(const RouteState &state);
Route NextRoute(qint32 from, const RouteState &state);
Route BackRoute(qint32 from, const RouteState &state);
// The page after a save, replace or ignore command: the result, replace, canceled or error page.
qint32 ResultPage(qint32 resultType, bool canceled);

} // namespace zembackup::modRouter
