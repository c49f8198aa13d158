#pragma once

#include "wizards/configurator/CGWConstants.h"

#include <QtGlobal>

// Which page follows which in the configuration wizard, as pure functions of the wizard's
// state.
namespace zemconfigurator::modRouter {

enum PageNumbers : qint32 {
    pgWelcome = 1,
    pgConnect = 2,
    pgDBState = 3,
    pgType = 4,
    pgLogSetting = 5,
    pgLogMode1 = 6,
    pgLogMode2 = 7,
    pgLogOverwrite = 8,
    pgLogWriter = 9,
    pgHotStandbySetting = 10,
    pgHotStandby1 = 11,
    pgHotStandby2 = 12,
    pgHotStandby3 = 13,
    pgSQLUserConnect = 14,
    pgSQLUser = 15,
    pgZEMUser = 16,
    pgStart = 17,
    pgState = 18,
    pgFinish = 19,
};
constexpr qint32 PageCount = 19;

// The tasks of the type page's options, from the top.
constexpr CGWConfigTypeConstants TypePageOrder[] = {cgwConfigTypeLogSettings, cgwConfigTypeSQLUser,
                                                    cgwConfigTypeZEMUSer, cgwConfigTypeHotStandby};

// The fields of the wizard state the routing reads.
struct RouteState
{
    bool showWelcome = true;
    bool showConnect = false;
    bool showConfigType = false;
    CGWConfigTypeConstants configType = cgwConfigTypeLogSettings;
    CGWLogSettingConstants logSetting = cgwLogSettingLogMode;
    CGWHotStandbySettingConstants hotStandbySetting = cgwHotStandbySetting1;
    qint32 stateValue = 0; // ZEMDatabaseStateConstants
    qint32 version = 0;    // Version.Number
    // The page that the state page or the start page hands back on Next or Back.
    qint32 pageTarget = 0;
};

// What the window does before it shows the page of a route.
enum RouteAction {
    routeShow,
    // Opens the session; on failure the connect page (with ShowConnect set), else AfterSession.
    routeOpenSession,
    // Closes an open session and redraws the instance line.
    routeCloseSession,
    // Keeps stateTarget as the page that follows the state page.
    routeStateTarget,
};

struct Route
{
    qint32 page = 0; // 0: no change
    RouteAction action = routeShow;
    qint32 stateTarget = 0;
    friend bool operator==(const Route &, const Route &) = default;
};

// Whether the task's pages are part of the program; a task that is not shows the type page
// in its place, where it cannot be chosen.
bool TaskAvailable(CGWConfigTypeConstants configType);
// The first page of the task.
qint32 TaskFirstPage(CGWConfigTypeConstants configType);
Route FirstRoute(const RouteState &state);
// The page after a session was opened from the welcome page or at the start.
Route AfterSession(const RouteState &state);
Route NextRoute(qint32 from, const RouteState &state);
Route BackRoute(qint32 from, const RouteState &state);
// The operational states the page after the state page needs: 1 OFFLINE, 2 ADMIN, 4 ONLINE.
qint32 RequiredStates(const RouteState &state);

} // namespace zemconfigurator::modRouter
