#include "wizards/configurator/modRouter.h"

#include "objects/session/Version.h"
#include "wizards/common/RequiredStateRule.h"

namespace zemconfigurator::modRouter {

namespace {

using zemwizcommon::RequiredAdmin;
using zemwizcommon::RequiredOffline;
using zemwizcommon::RequiredOnline;
using zemwizcommon::RequiredStateRule;

// The page when the instance is in a state it needs, else the state page before it.
Route Needing(qint32 page, const RouteState &state, CGWConfigTypeConstants configType)
{
    RouteState target = state;
    target.configType = configType;
    if (RequiredStateRule::StateBit(state.stateValue) & RequiredStates(target))
        return {page};
    return {pgDBState, routeStateTarget, page};
}

Route TaskFirst(const RouteState &state)
{
    return {TaskFirstPage(state.configType)};
}

// Back to the start: the session closes and the welcome page shows, also when it was not
// shown at the start.
Route ToStart()
{
    return {pgWelcome, routeCloseSession};
}

} // namespace

bool TaskAvailable(CGWConfigTypeConstants configType)
{
    return configType == cgwConfigTypeLogSettings || configType == cgwConfigTypeHotStandby
           || configType == cgwConfigTypeSQLUser || configType == cgwConfigTypeZEMUSer;
}

qint32 TaskFirstPage(CGWConfigTypeConstants configType)
{
    if (!TaskAvailable(configType))
        return pgType;
    switch (configType) {
    case cgwConfigTypeLogSettings:
        return pgLogSetting;
    case cgwConfigTypeHotStandby:
        return pgHotStandbySetting;
    case cgwConfigTypeSQLUser:
        return pgSQLUserConnect;
    case cgwConfigTypeZEMUSer:
        return pgZEMUser;
    }
    return pgType;
}

Route FirstRoute(const RouteState &state)
{
    if (state.showWelcome)
        return {pgWelcome};
    if (state.showConnect)
        return {pgConnect};
    return {0, routeOpenSession};
}

Route AfterSession(const RouteState &state)
{
    return state.showConfigType ? Route{pgType} : TaskFirst(state);
}

qint32 RequiredStates(const RouteState &state)
{
    if (state.configType == cgwConfigTypeLogSettings) {
        switch (state.logSetting) {
        case cgwLogSettingLogOverwrite:
            return state.version >= zemobjects::zemVersion7404 ? RequiredAdmin | RequiredOnline
                                                               : RequiredOnline;
        case cgwLogSettingLogWriter:
            return RequiredAdmin;
        case cgwLogSettingLogMode:
            return 0;
        }
    } else if (state.configType == cgwConfigTypeHotStandby) {
        switch (state.hotStandbySetting) {
        case cgwHotStandbySetting1:
            return RequiredOffline;
        case cgwHotStandbySetting2:
            return RequiredOnline;
        case cgwHotStandbySetting3:
            return 0;
        }
    }
    return 0;
}

Route NextRoute(qint32 from, const RouteState &state)
{
    switch (from) {
    case pgWelcome:
        return state.showConnect ? Route{pgConnect} : Route{0, routeOpenSession};
    case pgConnect:
        return {pgType};
    case pgDBState:
    case pgStart:
        return {state.pageTarget};
    case pgType:
        return TaskFirst(state);
    case pgLogSetting:
        switch (state.logSetting) {
        case cgwLogSettingLogMode:
            return {pgLogMode1};
        case cgwLogSettingLogOverwrite:
            return Needing(pgLogOverwrite, state, cgwConfigTypeLogSettings);
        case cgwLogSettingLogWriter:
            return Needing(pgLogWriter, state, cgwConfigTypeLogSettings);
        }
        return {};
    case pgLogMode1:
        return {pgLogMode2};
    case pgHotStandbySetting:
        return {pgHotStandby1 + qint32(state.hotStandbySetting)};
    case pgHotStandby1:
    case pgHotStandby2:
        return Needing(pgStart, state, cgwConfigTypeHotStandby);
    case pgHotStandby3:
        return {pgStart};
    case pgSQLUserConnect:
        return {pgSQLUser};
    default:
        return {};
    }
}

Route BackRoute(qint32 from, const RouteState &state)
{
    switch (from) {
    case pgConnect:
        return {pgWelcome};
    case pgDBState:
    case pgStart:
        return {state.pageTarget};
    case pgType:
        return state.showConnect ? Route{pgConnect} : ToStart();
    case pgLogSetting:
    case pgHotStandbySetting:
    case pgSQLUserConnect:
    case pgZEMUser:
        return state.showConfigType ? Route{pgType} : ToStart();
    case pgLogMode1:
    case pgLogOverwrite:
    case pgLogWriter:
        return {pgLogSetting};
    case pgLogMode2:
        return {pgLogMode1};
    case pgHotStandby1:
    case pgHotStandby2:
    case pgHotStandby3:
        return {pgHotStandbySetting};
    case pgSQLUser:
        return {pgSQLUserConnect};
    case pgFinish:
        return state.showConfigType ? Route{pgType} : TaskFirst(state);
    default:
        return {};
    }
}

} // namespace zemconfigurator::modRouter
