/*
 * Maps a page number and the wizard's state to the next page and to what the window does before
 * showing it. The functions keep no state, so the caller passes the current values each time. Page
 * 0 with routeShow means stay; page 0 with routeOpenSession leaves the page open until the session
 * attempt has ended and AfterSession is asked.
 */
#include "wizards/backup/modRouter.h"

#include "objects/backup/AutoLog.h"
#include "objects/backup/BackupConstants.h"
#include "objects/session/ZEMDatabaseStateConstants.h"

namespace zembackup::modRouter {

namespace {

bool Running(qint32 stateValue)
{
    return stateValue == zemobjects::zemDBStateAdmin || stateValue == zemobjects::zemDBStateOnline;
}

// Without the connect page the way back ends at the welcome page, and the session is closed
// because Next from there opens one again.
Route BackToStart(const RouteState &state)
{
    if (state.showConnect)
        return {2, routeShow};
    return {1, routeCloseSession};
}

} // namespace

Route FirstRoute(const RouteState &state)
{
    if (state.showWelcome)
        return {1, routeShow};
    if (state.showConnect)
        return {2, routeShow};
    return {0, routeOpenSession};
}

Route AfterSession(const RouteState &state)
{
    if (state.showDBState)
        return {3, routeShow};
    if (Running(state.stateValue))
        return {4, routeShow};
    // An instance that is neither ADMIN nor ONLINE brings in the state page even though it was not
    // asked for.
    return {3, routeMarkDBState};
}

Route NextRoute(qint32 from, const RouteState &state)
{
    switch (from) {
    case 1:
        return state.showConnect ? Route{2, routeShow} : Route{0, routeOpenSession};
    case 2:
        return AfterSession(state);
    case 3:
        return {4, routeShow};
    case 4:
        if (state.backupForPage)
            return {5, routeShow};
        // Only reached without the purpose page, which comes first. A running automatic log backup
        // already has a medium, so the medium page 6 is skipped.
        if (state.autoLog && state.autoLogState == zemobjects::zemAutoLogOn)
            return {13, routeAutoLogMedium};
        return {6, routeShow};
    case 5:
        return {6, routeShow};
    case 6:
        return {state.autoLog ? 13 : 7, routeShow};
    default:
        return {};
    }
}

Route BackRoute(qint32 from, const RouteState &state)
{
    switch (from) {
    case 2:
        return {1, routeShow};
    case 3:
        return BackToStart(state);
    case 4:
        return state.showDBState ? Route{3, routeShow} : BackToStart(state);
    case 5:
        return {4, routeShow};
    case 6:
        return {state.backupForPage ? 5 : 4, routeShow};
    case 7:
        return {6, routeShow};
    case 9:
    case 12:
        // The choices are cleared so that the next action starts afresh on the type page.
        return {4, routeReset};
    case 11:
        switch (state.backupCommand) {
        case bacCmdStart:
            return {6, routeShow};
        case bacCmdReplace:
        case bacCmdIgnore:
            return {10, routeShow};
        default:
            return {};
        }
    case 13:
        return {state.autoLogState == zemobjects::zemAutoLogOff ? 6 : 4, routeShow};
    default:
        return {};
    }
}

qint32 ResultPage(qint32 resultType, bool canceled)
{
    // Success is tested before the cancel flag, so a backup that finished despite a cancel still
    // shows page 9.
    if (resultType == zemobjects::zemBackupResultTypeOK)
        return 9;
    if (resultType == zemobjects::zemBackupResultTypeNextVolume)
        return 10;
    return canceled ? 12 : 11;
}

} // namespace zembackup::modRouter
