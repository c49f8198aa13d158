// The page flow of the recovery wizard as a table of cases: Next and Back from every page for
// each recovery type and mode, the User, User2 and Cancel buttons, and the pages not built yet.

#include "wizards/recovery/modRouter.h"

#include "objects/session/ZEMDatabaseStateConstants.h"

#include <gtest/gtest.h>

#include <functional>

namespace zemrecovery::modRouter {
namespace {

using namespace zemobjects;

// Builds the state for one case. The change gets the RouteState defaults (retLast, remNormal, no
// medium, every built bit set) with the welcome page off and the instance ADMIN, so a case names
// only what differs from that.
RouteState With(const std::function<void(RouteState &)> &change)
{
    RouteState state;
    // RouteState starts with showWelcome true, which would make the welcome page the first route
    // in each FirstRoute case.
    state.showWelcome = false;
    // With ADMIN the expected route skips the state page: Next from page 2 gives 4, while ONLINE
    // in normal mode gives 3 with routeMarkDBState.
    state.stateValue = zemDBStateAdmin;
    // Runs last, so a case can override the two values above, as the ONLINE cases and the welcome
    // case do.
    change(state);
    return state;
}

// One row of the flow table: the button, the page it is pressed on, the state, and the route
// expected back.
struct Case
{
    const char *name;
    bool next;
    qint32 from;
    RouteState state;
    // 0 means the wizard stays where it is, or, together with routeOpenSession, that the page is
    // chosen only once the session has opened.
    qint32 page;
    // Defaults to routeShow, so a row that leaves it out still checks that no session is opened or
    // closed.
    RouteAction action = routeShow;
};

TEST(modRouterTest, NextAndBackFollowTheWizardStateAndThePlan)
{
    const auto none = [](RouteState &) {};
    const auto type = [](RecoveryTypeConstants t) {
        // Captures t by value because the returned lambda is called after the outer one has
        // returned.
        return [t](RouteState &s) { s.type = t; };
    };
    // Describes a medium that is already chosen. Rows for no chosen medium use type(retMedium)
    // instead, which leaves mediumChosen false and expects page 0. From page 8 a tool leads to 9,
    // a log without tool to 10, and neither to 11.
    const auto medium = [](bool log, bool tool) {
        return [log, tool](RouteState &s) {
            s.type = retMedium;
            s.mediumChosen = true;
            s.logMedium = log;
            s.toolMedium = tool;
        };
    };
    const Case cases[] = {
        {"welcome, connect page wanted", true, 1, With([](auto &s) { s.showConnect = true; }), 2},
        {"welcome, data complete: session", true, 1, With(none), 0, routeOpenSession},
        {"connect, state page in the route", true, 2, With([](auto &s) { s.showDBState = true; }),
         3},
        {"connect, instance ADMIN", true, 2, With(none), 4},
        {"connect, instance ONLINE", true, 2,
         With([](auto &s) { s.stateValue = zemDBStateOnline; }), 3, routeMarkDBState},
        {"connect, check mode, instance ONLINE", true, 2, With([](auto &s) {
             // In normal mode this value would lead to page 3; the check mode below is what makes
             // the expected page 4.
             s.stateValue = zemDBStateOnline;
             s.mode = remCheckBackup;
         }), 4},
        {"state", true, 3, With(none), 4},
        {"type, last", true, 4, With(type(retLast)), 11},
        {"type, last with incremental steps", true, 4,
         With([](auto &s) { s.incrementalItems = 2; }), 6},
        {"type, last with several media", true, 4, With([](auto &s) { s.selectMedium = true; }), 7},
        {"type, continue", true, 4, With(type(retContinue)), 11},
        {"type, selected", true, 4, With(type(retSelect)), 5},
        {"type, medium", true, 4, With(type(retMedium)), 8},
        {"history, incremental steps", true, 5, With([](auto &s) { s.incrementalItems = 1; }), 6},
        {"history", true, 5, With(none), 11},
        {"select, several media", true, 6, With([](auto &s) { s.selectMedium = true; }), 7},
        {"select", true, 6, With(none), 11},
        {"external", true, 7, With(none), 11},
        {"medium, none chosen", true, 8, With(type(retMedium)), 0},
        {"medium, log without tool", true, 8, With(medium(true, false)), 10},
        {"medium, log with tool", true, 8, With(medium(true, true)), 9},
        {"medium, data with tool", true, 8, With(medium(false, true)), 9},
        {"medium, data without tool", true, 8, With(medium(false, false)), 11},
        {"ids, none chosen", true, 9, With(type(retMedium)), 0},
        {"ids, log with tool", true, 9, With(medium(true, true)), 11},
        {"log number", true, 10, With(none), 11},
        {"start has no Next", true, 11, With(none), 0},
        {"ready has no Next", true, 15, With(none), 0},

        {"connect", false, 2, With(none), 1},
        {"state, connect in the route", false, 3, With([](auto &s) { s.showConnect = true; }), 2},
        {"state, from the start", false, 3, With(none), 1, routeCloseSession},
        {"type, check mode keeps the session", false, 4, With([](auto &s) {
             s.mode = remCheckBackup;
             // Set so that the row proves check mode comes before the state page: the same flag in
             // normal mode leads back to 3, here to 1 with the session left open.
             s.showDBState = true;
         }), 1},
        {"type, state in the route", false, 4, With([](auto &s) { s.showDBState = true; }), 3},
        {"type, connect in the route", false, 4, With([](auto &s) { s.showConnect = true; }), 2},
        {"type, from the start", false, 4, With(none), 1, routeCloseSession},
        {"history", false, 5, With(none), 4},
        {"select, last", false, 6, With(none), 4},
        {"select, selected", false, 6, With(type(retSelect)), 5},
        {"select, medium stays", false, 6, With(type(retMedium)), 0},
        {"external, selected with incremental", false, 7, With([](auto &s) {
             s.type = retSelect;
             // One incremental step is enough to put page 6 on the way back; without it the next
             // row expects 5.
             s.incrementalItems = 1;
         }), 6},
        {"external, selected", false, 7, With(type(retSelect)), 5},
        {"external, continue", false, 7, With(type(retContinue)), 4},
        {"ids", false, 9, With(none), 8},
        {"log number, tool", false, 10, With(medium(true, true)), 9},
        {"log number, no tool", false, 10, With(medium(true, false)), 8},
        {"start, last", false, 11, With(none), 4},
        {"start, last with several media", false, 11,
         With([](auto &s) { s.selectMedium = true; }), 7},
        {"start, continue with incremental", false, 11, With([](auto &s) {
             s.type = retContinue;
             s.incrementalItems = 3;
         }), 6},
        {"start, selected", false, 11, With(type(retSelect)), 5},
        {"start, medium none chosen", false, 11, With(type(retMedium)), 0},
        {"start, log medium with tool", false, 11, With(medium(true, true)), 9},
        {"start, log medium without tool", false, 11, With(medium(true, false)), 10},
        {"start, data medium with tool", false, 11, With(medium(false, true)), 9},
        {"start, data medium", false, 11, With(medium(false, false)), 8},
        {"progress stays", false, 12, With(none), 0},
        {"canceled stays", false, 17, With(none), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The same state type serves both directions, so only the flag decides which function is
        // tested.
        const Route route = c.next ? NextRoute(c.from, c.state) : BackRoute(c.from, c.state);
        EXPECT_EQ(route.page, c.page);
        // The page alone is not enough: going back to page 1 occurs both with routeCloseSession
        // and without it.
        EXPECT_EQ(route.action, c.action);
    }
}

TEST(modRouterTest, PagesNotBuiltArePassedOver)
{
    RouteState state = With([](RouteState &s) {
        s.incrementalItems = 2;
        s.selectMedium = true;
        // Clears bits 5 to 8, giving 0xFFFFFE1F, so pages 5, 6, 7 and 8 have no page control while
        // the others keep theirs.
        s.built = ~((1u << 5) | (1u << 6) | (1u << 7) | (1u << 8));
    });
    // The two incremental steps would call for page 6 and the several media for page 7; with both
    // absent, Next runs through to 11 and Back returns to 4.
    EXPECT_EQ(NextRoute(4, state).page, 11);
    EXPECT_EQ(BackRoute(11, state).page, 4);
    state.type = retSelect;
    // Pages 5 and 8 are where these two types make their choice, so the expected result is to stay
    // on page 4 instead of running on to 11.
    EXPECT_EQ(NextRoute(4, state).page, 0);
    state.type = retMedium;
    EXPECT_EQ(NextRoute(4, state).page, 0);
}

TEST(modRouterTest, TheStartAndTheSessionLeadToTheFirstPages)
{
    EXPECT_EQ(FirstRoute(With([](auto &s) { s.showWelcome = true; })).page, 1);
    EXPECT_EQ(FirstRoute(With([](auto &s) { s.showConnect = true; })).page, 2);
    // Neither welcome nor connect is wanted, so the first step is an action and not a page.
    EXPECT_EQ(FirstRoute(With([](auto &) {})).action, routeOpenSession);
    EXPECT_EQ(AfterSession(With([](auto &) {})).page, 4);
    const Route online = AfterSession(With([](auto &s) { s.stateValue = zemDBStateOnline; }));
    EXPECT_EQ(online.page, 3);
    EXPECT_EQ(online.action, routeMarkDBState);
    // Check mode skips the state page here as it does after the connect page, this time with the
    // instance OFFLINE.
    EXPECT_EQ(AfterSession(With([](auto &s) {
                  s.stateValue = zemDBStateOffline;
                  s.mode = remCheckBackup;
              })).page,
              4);
}

TEST(modRouterTest, UserUser2AndCancelByPage)
{
    // The expected UserStep for one page, in the order of its fields.
    struct UserCase
    {
        qint32 from;
        bool handled, restart, progress;
        qint32 onCancel;
        bool driver;
        qint32 after;
    };
    // Page 15 is the one row that restarts and returns to a fixed page without the driver. Pages
    // 4, 12 and 17 have no User action and expect a default UserStep.
    const UserCase users[] = {
        {11, true, false, true, 11, true, 0}, {13, true, false, true, 13, true, 0},
        {14, true, false, true, 0, true, 0},  {15, true, true, true, 0, false, 15},
        {16, true, false, true, 0, true, 0},  {4, false, false, false, 0, false, 0},
        {12, false, false, false, 0, false, 0}, {17, false, false, false, 0, false, 0},
    };
    for (const UserCase &c : users) {
        SCOPED_TRACE(c.from);
        const UserStep step = UserRoute(c.from);
        EXPECT_EQ(step.handled, c.handled);
        EXPECT_EQ(step.restart, c.restart);
        EXPECT_EQ(step.showProgress, c.progress);
        EXPECT_EQ(step.pageOnCancel, c.onCancel);
        EXPECT_EQ(step.runDriver, c.driver);
        EXPECT_EQ(step.pageAfter, c.after);
    }
    // Pages count from 1 and PageCount is itself the last page, 17, so the loop includes it.
    for (qint32 page = 1; page <= PageCount; ++page) {
        SCOPED_TRACE(page);
        EXPECT_EQ(User2Route(page), page == 13 ? 15 : 0);
        // Page 12 cancels the running command, 13, 14 and 16 go to the canceled page, and the rest
        // close the window, including 15 and the canceled page itself.
        const CancelAction expected = page == 12                                 ? cancelRunning
                                      : page == 13 || page == 14 || page == 16 ? cancelToCanceledPage
                                                                               : cancelClose;
        EXPECT_EQ(CancelRoute(page), expected);
    }
}

} // namespace
} // namespace zemrecovery::modRouter
