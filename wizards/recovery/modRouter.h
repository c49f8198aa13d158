#pragma once

#include "wizards/recovery/WizardData.h"

#include <QtGlobal>

// Which page follows which in the recovery wizard, as pure functions of the wizard's state.
namespace zemrecovery::modRouter {

constexpr qint32 PageCount = 17;
constexpr qint32 ProgressPage = 12;
constexpr qint32 ErrorPage = 16;
constexpr qint32 CanceledPage = 17;

// The fields of the wizard state and of the prepared plan the routing reads.
struct RouteState
{
    bool showWelcome = true;
    bool showConnect = false;
    bool showDBState = false;
    qint32 stateValue = 0; // ZEMDatabaseStateConstants
    RecoveryModeConstants mode = remNormal;
    RecoveryTypeConstants type = retLast;
    qint32 incrementalItems = 0;
    bool selectMedium = false;
    bool mediumChosen = false;
    bool logMedium = false;  // the chosen medium holds a log backup
    bool toolMedium = false; // the chosen medium's tool type is not "NONE"
    // Bit n set: page n has its page control; a route passes over a page without one.
    quint32 built = ~0u;
};

enum RouteAction {
    routeShow,
    // Opens the session; on failure the connect page (with ShowConnect set), else AfterSession.
    routeOpenSession,
    // Marks the state page as part of the route.
    routeMarkDBState,
    // Closes the session when it is open and redraws the instance line.
    routeCloseSession,
};

struct Route
{
    qint32 page = 0; // 0: no change
    RouteAction action = routeShow;
};

Route FirstRoute(const RouteState &state);
// The page after the welcome page: the connect page, or the session opens.
Route AfterWelcome(const RouteState &state);
// The page once the session opened from the welcome page.
Route AfterSession(const RouteState &state);
Route NextRoute(qint32 from, const RouteState &state);
Route BackRoute(qint32 from, const RouteState &state);

// What the User button does on a page.
struct UserStep
{
    bool handled = false;      // the page has a User action
    bool restart = false;      // RecoveryCommand becomes recCmdRestart first
    bool showProgress = false; // the progress page shows before the page's UserClick
    qint32 pageOnCancel = 0;   // the page's Cancel (or a refused medium) leads here; 0: unread
    bool runDriver = false;    // afterwards the restore-result driver chooses the page
    qint32 pageAfter = 0;      // without the driver: the page shown afterwards
};
UserStep UserRoute(qint32 from);
// User2: the page after the page's User2Click did not cancel; 0 where User2 does nothing.
qint32 User2Route(qint32 from);

enum CancelAction {
    // The progress page asks and cancels the running command; the wizard stays.
    cancelRunning,
    // The page's own CancelClick; unless it refused, the canceled page.
    cancelToCanceledPage,
    // The window closes unless a state change runs.
    cancelClose,
};
CancelAction CancelRoute(qint32 from);

} // namespace zemrecovery::modRouter
