/*
 * Pins the page order of NextRoute, BackRoute and FirstRoute without any window. Whole roads are
 * walked in both directions against written page lists, single steps are checked where the action
 * matters, and the remaining tests cover choices without a route and the opening page. The states
 * start from Custom or the plain defaults and are then changed field by field, so a case differs
 * from its base just in the fields set beside it.
 */
#include "wizards/installer/modRouter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zeminstaller::modRouter {
namespace {

using Pages = std::vector<qint32>;

// Presses Next (or Back) from a page until the router says stay; actions are taken as done.
Pages Walk(qint32 start, const RouteState &state, bool forward)
{
    // The start page is part of the result, so a page that stays at once gives a list of one.
    Pages pages{start};
    // The bound ends a walk whose routes lead in a circle: after 24 steps it returns 25 pages and
    // fails the comparison instead of hanging.
    for (int step = 0; step < PageCount; ++step) {
        const Route route = forward ? NextRoute(pages.back(), state) : BackRoute(pages.back(), state);
        if (route.page == 0)
            break;
        pages.push_back(route.page);
    }
    return pages;
}

// Joins the pages for a failure message, for example "1 2 7 " with a blank after each number.
std::string Text(const Pages &pages)
{
    std::string text;
    for (const qint32 page : pages)
        text += std::to_string(page) + ' ';
    return text;
}

// A create run with configuration type 1. The default parameter mode 1 leads through page 14 and
// the default install mode 1 through page 21.
RouteState Custom(qint32 paramInitMode = 1, qint32 installMode = 1)
{
    RouteState state;
    state.configType = 1;
    state.paramInitMode = paramInitMode;
    state.installMode = installMode;
    return state;
}

TEST(modRouterTest, EveryRoadGoesForwardAndBackThroughItsPages)
{
    struct Road
    {
        const char *name;
        RouteState state;
        Pages next; // from the first page to the last one Next reaches
        Pages back; // from that last page back to where Back stops
    };
    // The defaults are enough here, since configuration type 0 already selects the desktop road.
    RouteState desktop;
    RouteState windows = Custom();
    windows.serverOS = 1;
    RouteState templ = Custom();
    templ.configType = 2;
    RouteState existing = templ; // a template naming an instance that is running
    existing.databaseExists = true;
    // Next forks on databaseExists at 7 and 11, Back on databaseReinstall at 13, so a road over an
    // existing instance needs both flags.
    existing.databaseReinstall = true;
    existing.stateValue = 5;
    RouteState existingOffline = existing;
    existingOffline.stateValue = 2;
    // Parameter mode 4 sends 13 straight to 17, so pages 14 to 16 are missing from the initialise
    // lists.
    RouteState init = Custom(4, 1);
    init.installType = 1;
    init.showConnect = true;
    init.databaseExists = true;
    init.databaseReinstall = true;
    init.stateValue = 5;
    RouteState initOffline = init;
    initOffline.stateValue = 2;

    // Back is not always the reverse of Next: for the existing running instance Next visits 8, 11,
    // 12 and 13, while Back goes from 13 directly to 8.
    const Road roads[] = {
        {"desktop", desktop, {1, 2, 3, 4, 22}, {22, 4, 3, 2, 1}},
        {"custom, install mode 1", Custom(), {1, 2, 7, 9, 11, 13, 14, 17, 18, 20, 21, 22},
         {22, 21, 20, 18, 17, 14, 13, 11, 9, 7, 2, 1}},
        {"custom on a Windows server", windows, {1, 2, 7, 9, 10, 11, 13, 14, 17, 18, 20, 21, 22},
         {22, 21, 20, 18, 17, 14, 13, 11, 10, 9, 7, 2, 1}},
        {"custom, install mode 2", Custom(1, 2), {1, 2, 7, 9, 11, 13, 14, 17, 18, 20, 22},
         {22, 20, 18, 17, 14, 13, 11, 9, 7, 2, 1}},
        {"custom, install mode 0", Custom(1, 0), {1, 2, 7, 9, 11, 13, 14, 17, 18, 20, 22},
         {22, 20, 18, 17, 14, 13, 11, 9, 7, 2, 1}},
        {"custom, parameters copied", Custom(2), {1, 2, 7, 9, 11, 13, 15, 17, 18, 20, 21, 22},
         {22, 21, 20, 18, 17, 15, 13, 11, 9, 7, 2, 1}},
        {"custom, restore mode", Custom(3), {1, 2, 7, 9, 11, 13, 16, 17, 18, 20, 21, 22},
         {22, 21, 20, 18, 17, 16, 13, 11, 9, 7, 2, 1}},
        {"custom, current parameters", Custom(4), {1, 2, 7, 9, 11, 13, 17, 18, 20, 21, 22},
         {22, 21, 20, 18, 17, 13, 11, 9, 7, 2, 1}},
        {"my templates", templ, {1, 2, 6, 7, 9, 11, 13, 14, 17, 18, 20, 21, 22},
         {22, 21, 20, 18, 17, 14, 13, 11, 9, 7, 6, 2, 1}},
        {"my templates, existing running instance", existing,
         {1, 2, 6, 7, 8, 11, 12, 13, 14, 17, 18, 20, 21, 22},
         {22, 21, 20, 18, 17, 14, 13, 8, 7, 6, 2, 1}},
        {"my templates, existing offline instance", existingOffline,
         {1, 2, 6, 7, 8, 11, 13, 14, 17, 18, 20, 21, 22},
         {22, 21, 20, 18, 17, 14, 13, 8, 7, 6, 2, 1}},
        {"initialise through the connect page", init, {1, 5, 8, 12, 13, 17, 18, 20, 21, 22},
         {22, 21, 20, 18, 17, 13, 8, 5, 1}},
        {"initialise an offline instance", initOffline, {1, 5, 8, 13, 17, 18, 20, 21, 22},
         {22, 21, 20, 18, 17, 13, 8, 5, 1}},
    };
    for (const Road &road : roads) {
        SCOPED_TRACE(road.name);
        const Pages next = Walk(road.next.front(), road.state, true);
        EXPECT_EQ(next, road.next) << Text(next);
        // Starts on the page where the walk forward ended, as each road's back list begins with
        // the last entry of its next list.
        const Pages back = Walk(road.back.front(), road.state, false);
        EXPECT_EQ(back, road.back) << Text(back);
    }
}

TEST(modRouterTest, RoutesThatActBeforeTheyShowAPage)
{
    RouteState initDirect = Custom(4);
    initDirect.installType = 1; // connection data complete: no connect page
    // Leaving page 22 backwards has to undo the run before page 6 shows; from page 23 the same
    // state leads to 6 with no action.
    RouteState unattended = Custom();
    unattended.configType = 2;
    unattended.installUnattended = true;
    RouteState createReinstall = Custom();
    createReinstall.databaseReinstall = true;
    struct Case
    {
        const char *name;
        bool next;
        qint32 current;
        RouteState state;
        Route expected;
    };
    // Walk looks at pages alone, so these steps compare the action as well; an expected route
    // written without one means routeShow.
    const Case cases[] = {
        {"welcome, initialise", true, 1, initDirect, {8, routeConnectForInitialize}},
        {"configuration type, initialise", true, 2, initDirect, {8, routeConnectForInitialize}},
        {"initialise page back", false, 8, initDirect, {1, routeDisconnect}},
        {"parameter init back, initialise", false, 13, initDirect, {8, routeDisconnect}},
        {"parameter init back, create", false, 13, Custom(), {11, routeDisconnect}},
        {"parameter init back, create over an instance", false, 13, createReinstall,
         {8, routeDisconnect}},
        {"state page back, create over an instance", false, 12, createReinstall, {8}},
        {"state page back, create", false, 12, Custom(), {11}},
        {"summary back, unattended", false, 22, unattended, {6, routeRollback}},
        {"progress back, unattended", false, 23, unattended, {6}},
        {"progress back", false, 23, Custom(), {22}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Route route = c.next ? NextRoute(c.current, c.state) : BackRoute(c.current, c.state);
        EXPECT_EQ(route.page, c.expected.page);
        EXPECT_EQ(route.action, c.expected.action);
    }
}

TEST(modRouterTest, UnknownChoicesAndTheEndPagesStay)
{
    // The values lie one past the highest with a route: installation types end at 1, configuration
    // types at 2.
    RouteState otherInstall;
    otherInstall.installType = 2;
    RouteState otherConfig;
    otherConfig.configType = 3;
    // Mode 0 matches no parameter page, which blocks Next on 13 as well as Back on 17.
    RouteState noParamMode = Custom(0);
    EXPECT_EQ(NextRoute(1, otherInstall).page, 0);
    EXPECT_EQ(NextRoute(2, otherConfig).page, 0);
    EXPECT_EQ(NextRoute(13, noParamMode).page, 0);
    EXPECT_EQ(BackRoute(17, noParamMode).page, 0);
    // Page 19 has no case in either switch. Pages 22 and 23 stop Next but have a way back, so the
    // list for Back leaves them out.
    for (const qint32 page : {19, 22, 23, 24}) {
        SCOPED_TRACE(page);
        EXPECT_EQ(NextRoute(page, Custom()).page, 0);
    }
    for (const qint32 page : {1, 19, 24}) {
        SCOPED_TRACE(page);
        EXPECT_EQ(BackRoute(page, Custom()).page, 0);
    }
}

TEST(modRouterTest, TheWindowOpensOnWelcomeOrTheFirstPageOfTheRoad)
{
    RouteState init;
    init.installType = 1;
    RouteState initConnect = init;
    initConnect.showConnect = true;
    // The welcome page wins even over an initialisation that would otherwise connect at once.
    EXPECT_EQ(FirstRoute(true, init), (Route{1}));
    EXPECT_EQ(FirstRoute(false, RouteState{}), (Route{2}));
    EXPECT_EQ(FirstRoute(false, initConnect), (Route{5}));
    // Route's equality includes the action, so a bare page 8 would not match. The outer
    // parentheses keep the comma inside one macro argument.
    EXPECT_EQ(FirstRoute(false, init), (Route{8, routeConnectForInitialize}));
}

} // namespace
} // namespace zeminstaller::modRouter
