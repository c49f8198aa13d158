/*
 * Decides the wizard's page order as pure functions: the current page and a RouteState go in, a
 * Route with page and action comes out, and nothing is remembered between calls. The ways forward
 * and back are separate switches, so a page added to a road needs its case in both. Roads fork on
 * create or initialise, on the configuration type and on the instance's state, and an unknown page
 * or choice yields page 0.
 */
#include "wizards/installer/modRouter.h"

namespace zeminstaller::modRouter {

namespace {

constexpr qint32 Stay = 0;
constexpr qint32 StateOffline = 2;
constexpr qint32 OSWindows = 1;

bool Initialising(const RouteState &state)
{
    return state.installType == 1;
}

// Where an initialisation goes from the welcome or configuration type page.
Route InitialiseStart(const RouteState &state)
{
    // With only a page given, the action keeps its default, routeShow.
    if (state.showConnect)
        return {5};
    return {8, routeConnectForInitialize};
}

Route CreateOrInitialiseStart(const RouteState &state)
{
    return Initialising(state) ? Route{1} : Route{2};
}

// Pages 12 and 13 share this way back, so leaving 13 skips 12; the caller's action tells whether
// the session is closed on the way.
Route BackFromState(const RouteState &state, RouteAction action)
{
    if (Initialising(state))
        return {8, action};
    return {state.databaseReinstall ? 8 : 11, action};
}

} // namespace

Route NextRoute(qint32 current, const RouteState &state)
{
    switch (current) {
    case 1:
        if (state.installType == 0)
            return {2};
        if (state.installType == 1)
            return InitialiseStart(state);
        return {Stay};
    case 2:
        if (state.configType == 0)
            return {3};
        // Must come before the initialise test, otherwise an unknown type would start an
        // initialisation instead of staying.
        if (state.configType != 1 && state.configType != 2)
            return {Stay};
        if (Initialising(state))
            return InitialiseStart(state);
        return {state.configType == 1 ? 7 : 6};
    case 3:
        return {4};
    case 4:
        return {22};
    case 5:
        return {8};
    case 6:
        return {7};
    case 7:
        return {state.databaseExists ? 8 : 9};
    case 8:
        if (Initialising(state))
            return {state.stateValue == StateOffline ? 13 : 12};
        return {11};
    case 9:
        return {state.serverOS == OSWindows ? 10 : 11};
    case 10:
        return {11};
    case 11:
        // An existing instance in state 5 goes to 12, one in state 2 straight to 13; a new
        // instance goes to 13 whatever the state says.
        return {state.databaseExists && state.stateValue != StateOffline ? 12 : 13};
    case 12:
        return {13};
    case 13:
        switch (state.paramInitMode) {
        case 1:
            return {14};
        case 2:
            return {15};
        case 3:
            return {16};
        case 4:
            return {17};
        default:
            return {Stay};
        }
    case 14:
    case 15:
    case 16:
        return {17};
    case 17:
        return {18};
    case 18:
        return {20};
    case 20:
        // Install modes 0 and 2 skip page 21, and Back from 22 makes the same choice.
        return {state.installMode == 1 ? 21 : 22};
    case 21:
        return {22};
    default:
        return {Stay};
    }
}

Route BackRoute(qint32 current, const RouteState &state)
{
    switch (current) {
    case 2:
        return {1};
    case 3:
        return {2};
    case 4:
        return {3};
    case 5:
    case 6:
        return CreateOrInitialiseStart(state);
    case 7:
        if (state.configType == 2)
            return {6};
        return CreateOrInitialiseStart(state);
    case 8:
        if (!Initialising(state))
            return {7};
        if (state.showConnect)
            return {5};
        // Without the connect page, Next connected on its way to 8, so going back closes that
        // session.
        return {1, routeDisconnect};
    case 9:
        return {7};
    case 10:
        return {9};
    case 11:
        if (state.databaseReinstall)
            return {8};
        return {state.serverOS == OSWindows ? 10 : 9};
    case 12:
        return BackFromState(state, routeShow);
    case 13:
        return BackFromState(state, routeDisconnect);
    case 14:
    case 15:
    case 16:
        return {13};
    case 17:
        // Mirrors the fork at 13; mode 4 has no page of its own, so Back returns to 13 itself.
        switch (state.paramInitMode) {
        case 1:
            return {14};
        case 2:
            return {15};
        case 3:
            return {16};
        case 4:
            return {13};
        default:
            return {Stay};
        }
    case 18:
        return {17};
    case 20:
        return {18};
    case 21:
        return {20};
    case 22:
        // Tested first because the desktop road reaches 22 from 4, whatever the unattended flag
        // and the install mode hold.
        if (state.configType == 0)
            return {4};
        if (state.installUnattended)
            return {6, routeRollback};
        return {state.installMode == 1 ? 21 : 20};
    case 23:
        return {state.installUnattended ? 6 : 22};
    default:
        return {Stay};
    }
}

Route FirstRoute(bool showWelcome, const RouteState &state)
{
    if (showWelcome)
        return {1};
    if (Initialising(state))
        return InitialiseStart(state);
    return {2};
}

} // namespace zeminstaller::modRouter
