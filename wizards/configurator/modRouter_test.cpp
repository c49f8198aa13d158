/*
 * Checks the page routing of the wizard by plain calls: a RouteState goes in and a Route comes
 * out, with no window or session built here. Small builder functions fill a RouteState for one
 * task, and a long table runs NextRoute and BackRoute over it page by page. Three shorter tests
 * cover the start of the wizard, the way into each task and the database states a step needs. A
 * Route is judged by its page, its action and the page that the state page must lead to
 * afterwards.
 */
#include "wizards/configurator/modRouter.h"

#include "objects/session/State.h"
#include "objects/session/Version.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace zemconfigurator::modRouter {
namespace {

using namespace zemobjects;

constexpr qint32 Offline = zemDBStateOffline;
constexpr qint32 Admin = zemDBStateAdmin;
constexpr qint32 Online = zemDBStateOnline;
// In the ADMIN rows for overwriting, V73 and V7403 must lead through the state page while V7404
// must not, so the change of behaviour lies at V7404.
constexpr qint32 V73 = 0x07030014;
constexpr qint32 V7403 = zemVersion7403;
constexpr qint32 V7404 = zemVersion7404;

// Leaves configType at its default, which leads to the log task: the first-page test gets
// pgLogSetting from AfterSession without setting a type. Rows that give no version run as 7.4.04,
// so they test the setting and the state alone.
RouteState Log(CGWLogSettingConstants setting, qint32 stateValue, qint32 version = V7404)
{
    RouteState state;
    state.showWelcome = false;
    state.logSetting = setting;
    state.stateValue = stateValue;
    state.version = version;
    return state;
}

// showConfigType decides where Back leads from a task's first page: with true it is pgType, with
// false it is pgWelcome together with routeCloseSession, even though showWelcome is false here.
RouteState Typed(CGWConfigTypeConstants type, bool showConfigType = false)
{
    RouteState state;
    state.showWelcome = false;
    state.configType = type;
    state.showConfigType = showConfigType;
    return state;
}

// pageTarget serves both directions. On pgDBState, Next with pgLogWriter gives pgLogWriter and
// Back with pgLogSetting gives pgLogSetting; Back from pgStart reads the same field.
RouteState WithTarget(qint32 target)
{
    RouteState state;
    state.pageTarget = target;
    return state;
}

// Builds on Typed, so the type page is off and the version keeps its default; the hot standby rows
// differ by the choice and the state.
RouteState HotStandby(CGWHotStandbySettingConstants setting, qint32 stateValue)
{
    RouteState state = Typed(cgwConfigTypeHotStandby);
    state.hotStandbySetting = setting;
    state.stateValue = stateValue;
    return state;
}

// Parts of expected that a row leaves out take the defaults of Route, and they are compared too:
// {pgType} also demands the default action and no target. An empty {} is expected where the router
// names no page to go to.
struct Case
{
    std::string name;
    bool next; // false: Back
    qint32 from;
    RouteState state;
    Route expected;
};

TEST(modRouterTest, NextAndBackFromEveryPageFollowTheTaskTheChoiceAndTheState)
{
    RouteState welcome;
    // Differs from welcome by showConnect alone, so each pair of rows shows what that one flag
    // changes.
    RouteState connectMissing;
    connectMissing.showConnect = true;
    // The third part of a Route is the page to reach once the state is right. For example,
    // overwriting in ADMIN on 7.4.03 needs ONLINE, so the expected route is pgDBState with
    // routeStateTarget and pgLogOverwrite as the target. On 7.4.04 ADMIN is enough and the route
    // is pgLogOverwrite at once. For the log writer it is the other way round from ONLINE: ADMIN
    // goes straight on and ONLINE takes the detour.
    const std::vector<Case> cases = {
        // The start and the session.
        {"welcome, connection complete", true, pgWelcome, welcome, {0, routeOpenSession}},
        {"welcome, connection missing", true, pgWelcome, connectMissing, {pgConnect}},
        {"connect: always the type page",
         true,
         pgConnect,
         Typed(cgwConfigTypeLogSettings),
         {pgType}},
        {"back from connect", false, pgConnect, welcome, {pgWelcome}},
        {"type page to the log task",
         true,
         pgType,
         Typed(cgwConfigTypeLogSettings),
         {pgLogSetting}},
        {"back from type with connect page", false, pgType, connectMissing, {pgConnect}},
        {"back from type without connect page",
         false,
         pgType,
         welcome,
         {pgWelcome, routeCloseSession}},
        // Log settings.
        {"log mode needs no state",
         true,
         pgLogSetting,
         Log(cgwLogSettingLogMode, Offline),
         {pgLogMode1}},
        {"overwrite ONLINE",
         true,
         pgLogSetting,
         Log(cgwLogSettingLogOverwrite, Online, V73),
         {pgLogOverwrite}},
        {"overwrite ADMIN 7.4.04",
         true,
         pgLogSetting,
         Log(cgwLogSettingLogOverwrite, Admin),
         {pgLogOverwrite}},
        {"overwrite ADMIN 7.4.03",
         true,
         pgLogSetting,
         Log(cgwLogSettingLogOverwrite, Admin, V7403),
         {pgDBState, routeStateTarget, pgLogOverwrite}},
        {"overwrite ADMIN 7.3",
         true,
         pgLogSetting,
         Log(cgwLogSettingLogOverwrite, Admin, V73),
         {pgDBState, routeStateTarget, pgLogOverwrite}},
        {"overwrite OFFLINE",
         true,
         pgLogSetting,
         Log(cgwLogSettingLogOverwrite, Offline),
         {pgDBState, routeStateTarget, pgLogOverwrite}},
        {"log writer ADMIN", true, pgLogSetting, Log(cgwLogSettingLogWriter, Admin), {pgLogWriter}},
        {"log writer ONLINE",
         true,
         pgLogSetting,
         Log(cgwLogSettingLogWriter, Online),
         {pgDBState, routeStateTarget, pgLogWriter}},
        {"log writer OFFLINE",
         true,
         pgLogSetting,
         Log(cgwLogSettingLogWriter, Offline),
         {pgDBState, routeStateTarget, pgLogWriter}},
        {"log mode 1 to 2", true, pgLogMode1, welcome, {pgLogMode2}},
        {"log mode 2 starts", true, pgLogMode2, welcome, {}},
        {"overwrite page starts", true, pgLogOverwrite, welcome, {}},
        {"log writer page starts", true, pgLogWriter, welcome, {}},
        {"state page hands on its next page",
         true,
         pgDBState,
         WithTarget(pgLogWriter),
         {pgLogWriter}},
        {"state page hands back its page",
         false,
         pgDBState,
         WithTarget(pgLogSetting),
         {pgLogSetting}},
        {"back from log mode 1", false, pgLogMode1, welcome, {pgLogSetting}},
        {"back from log mode 2", false, pgLogMode2, welcome, {pgLogMode1}},
        {"back from overwrite", false, pgLogOverwrite, welcome, {pgLogSetting}},
        {"back from log writer", false, pgLogWriter, welcome, {pgLogSetting}},
        {"back from the log task, type page shown",
         false,
         pgLogSetting,
         Typed(cgwConfigTypeLogSettings, true),
         {pgType}},
        {"back from the log task, no type page",
         false,
         pgLogSetting,
         Typed(cgwConfigTypeLogSettings),
         {pgWelcome, routeCloseSession}},
        // The running and finish pages.
        {"running page stays", true, pgState, welcome, {}},
        {"running page has no back", false, pgState, welcome, {}},
        {"finish page has no next", true, pgFinish, welcome, {}},
        {"back from finish, type page shown",
         false,
         pgFinish,
         Typed(cgwConfigTypeLogSettings, true),
         {pgType}},
        {"back from finish to the log task",
         false,
         pgFinish,
         Typed(cgwConfigTypeLogSettings),
         {pgLogSetting}},
        // The other tasks' pages, as the router leads through them.
        {"hot standby choice 1",
         true,
         pgHotStandbySetting,
         HotStandby(cgwHotStandbySetting1, Online),
         {pgHotStandby1}},
        {"hot standby choice 2",
         true,
         pgHotStandbySetting,
         HotStandby(cgwHotStandbySetting2, Offline),
         {pgHotStandby2}},
        {"type page to the hot standby task",
         true,
         pgType,
         Typed(cgwConfigTypeHotStandby, true),
         {pgHotStandbySetting}},
        {"back from finish to the hot standby task",
         false,
         pgFinish,
         HotStandby(cgwHotStandbySetting2, Online),
         {pgHotStandbySetting}},
        {"back from the hot standby choice, type page shown",
         false,
         pgHotStandbySetting,
         Typed(cgwConfigTypeHotStandby, true),
         {pgType}},
        {"hot standby choice 3",
         true,
         pgHotStandbySetting,
         HotStandby(cgwHotStandbySetting3, Online),
         {pgHotStandby3}},
        {"enable hot standby OFFLINE",
         true,
         pgHotStandby1,
         HotStandby(cgwHotStandbySetting1, Offline),
         {pgStart}},
        {"enable hot standby ONLINE",
         true,
         pgHotStandby1,
         HotStandby(cgwHotStandbySetting1, Online),
         {pgDBState, routeStateTarget, pgStart}},
        {"add standby ONLINE",
         true,
         pgHotStandby2,
         HotStandby(cgwHotStandbySetting2, Online),
         {pgStart}},
        {"add standby ADMIN",
         true,
         pgHotStandby2,
         HotStandby(cgwHotStandbySetting2, Admin),
         {pgDBState, routeStateTarget, pgStart}},
        {"standby states",
         true,
         pgHotStandby3,
         HotStandby(cgwHotStandbySetting3, Admin),
         {pgStart}},
        {"back from standby pages", false, pgHotStandby2, welcome, {pgHotStandbySetting}},
        {"back from start page", false, pgStart, WithTarget(pgDBState), {pgDBState}},
        {"SQL logon to users", true, pgSQLUserConnect, welcome, {pgSQLUser}},
        {"back from users", false, pgSQLUser, welcome, {pgSQLUserConnect}},
        {"back from operators, type page",
         false,
         pgZEMUser,
         Typed(cgwConfigTypeZEMUSer, true),
         {pgType}},
        {"users page stays", true, pgSQLUser, welcome, {}},
        {"operators page stays", true, pgZEMUser, Typed(cgwConfigTypeZEMUSer), {}},
        {"back from operators, no type page",
         false,
         pgZEMUser,
         Typed(cgwConfigTypeZEMUSer),
         {pgWelcome, routeCloseSession}},
    };
    // The EXPECT checks do not end the loop, so one run reports all the rows that fail, each under
    // its own name.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Route route = c.next ? NextRoute(c.from, c.state) : BackRoute(c.from, c.state);
        // The three parts are compared one by one, so that a failure says whether the page, the
        // action or the target is wrong.
        EXPECT_EQ(route.page, c.expected.page);
        EXPECT_EQ(route.action, c.expected.action);
        EXPECT_EQ(route.stateTarget, c.expected.stateTarget);
    }
}

// One state is changed step by step, so the order of the lines matters: the welcome page comes
// before the connect page, and that one before opening the session.
TEST(modRouterTest, TheFirstPageFollowsTheWelcomeTheConnectionAndTheTask)
{
    RouteState state;
    EXPECT_EQ(FirstRoute(state), (Route{pgWelcome}));
    state.showWelcome = false;
    state.showConnect = true;
    EXPECT_EQ(FirstRoute(state), (Route{pgConnect}));
    state.showConnect = false;
    // With neither page wanted there is no page to show yet, hence page 0 and the action to open
    // the session. AfterSession then names the first real page.
    EXPECT_EQ(FirstRoute(state), (Route{0, routeOpenSession}));
    EXPECT_EQ(AfterSession(state), (Route{pgLogSetting}));
    // The type page goes before the task's own first page: the same state gave pgLogSetting one
    // step earlier.
    state.showConfigType = true;
    EXPECT_EQ(AfterSession(state), (Route{pgType}));
}

// A task can be entered in two ways, directly after the session or by Next on the type page, and
// both must end on the same first page. A new task needs a row here.
TEST(modRouterTest, EveryTaskLeadsFromTheStartAndTheTypePageToItsFirstPage)
{
    const std::pair<CGWConfigTypeConstants, qint32> tasks[] = {
        {cgwConfigTypeLogSettings, pgLogSetting},
        {cgwConfigTypeHotStandby, pgHotStandbySetting},
        // "-configtype SQLUSER" goes to the administrator logon, then to the users page.
        {cgwConfigTypeSQLUser, pgSQLUserConnect},
        {cgwConfigTypeZEMUSer, pgZEMUser},
    };
    for (const auto &[type, first] : tasks) {
        // The cast puts the task's number into the failure message.
        SCOPED_TRACE(int(type));
        EXPECT_TRUE(TaskAvailable(type));
        EXPECT_EQ(AfterSession(Typed(type)), (Route{first}));
        EXPECT_EQ(NextRoute(pgType, Typed(type)), (Route{first}));
    }
}

// The result of RequiredStates is a sum of bits: 1 for OFFLINE, 2 for ADMIN and 4 for ONLINE, with
// 0 for a step that needs no particular state. It tells what the step needs and not whether the
// present state fits: the log writer row is ONLINE and still gives 2.
TEST(modRouterTest, TheStatesEachStepNeeds)
{
    struct StateCase
    {
        std::string name;
        RouteState state;
        qint32 required;
    };
    // The numbers agree with the routes above. Overwriting from 7.4.04 gives 6 = 2 + 4, ADMIN or
    // ONLINE, and before that 4, ONLINE alone. Enabling hot standby gives 1, so OFFLINE goes
    // straight to pgStart and ONLINE goes through the state page.
    const std::vector<StateCase> cases = {
        {"log mode", Log(cgwLogSettingLogMode, Online), 0},
        {"overwrite from 7.4.04", Log(cgwLogSettingLogOverwrite, Online, V7404), 6},
        {"overwrite 7.4.03", Log(cgwLogSettingLogOverwrite, Online, V7403), 4},
        {"overwrite 7.3", Log(cgwLogSettingLogOverwrite, Online, V73), 4},
        {"log writer", Log(cgwLogSettingLogWriter, Online), 2},
        {"enable hot standby", HotStandby(cgwHotStandbySetting1, Online), 1},
        {"add standby", HotStandby(cgwHotStandbySetting2, Online), 4},
        {"standby states", HotStandby(cgwHotStandbySetting3, Online), 0},
        {"users", Typed(cgwConfigTypeSQLUser), 0},
        {"operators", Typed(cgwConfigTypeZEMUSer), 0},
    };
    for (const StateCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RequiredStates(c.state), c.required);
    }
}

} // namespace
} // namespace zemconfigurator::modRouter
