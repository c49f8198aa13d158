/*
 * Checks the routing by calling RouteOf with hand-built wizard states and comparing both page and
 * action with the expected route. The State helper fills a RouteState from its arguments, and one
 * test walks a list of named roads covering the first page, Next, Back and the opened session. No
 * window or session is needed, because the routing depends on its arguments alone.
 */
#include "wizards/maintenance/modRouter.h"

#include "objects/session/ZEMDatabaseStateConstants.h"

#include <gtest/gtest.h>

#include <string>

namespace zemmaintenance::modRouter {
namespace {

using zemobjects::zemDBStateAdmin;
using zemobjects::zemDBStateOffline;
using zemobjects::zemDBStateOnline;

// Takes the three page flags, then the check type, then the state last read. The setting and the
// state value have the same type, so swapping them would compile without a warning and test
// another road. A row that leaves out the last two arguments stands for a state page entered from
// page 5 and for maintenance type 0.
RouteState State(bool welcome, bool connect, bool type, qint32 setting, qint32 stateValue,
                 qint32 enteredFrom = 5, qint32 maintenanceType = 0)
{
    RouteState state;
    state.showWelcome = welcome;
    state.showConnect = connect;
    state.showMaintenanceType = type;
    state.setting = setting;
    state.stateValue = stateValue;
    state.enteredFrom = enteredFrom;
    state.maintenanceType = maintenanceType;
    return state;
}

TEST(modRouterTest, EveryRoadLeadsWhereTheWizardStateSays)
{
    // The road text serves only to name the row in a failure; the other fields are the arguments
    // of RouteOf and its expected result.
    struct Case
    {
        const char *road;
        RouteEvent event;
        qint32 from;
        RouteState state;
        Route expected;
    };
    // Settings 0, 1 and 2 lead to the options pages 6, 7 and 8. Example: setting 1 with an online
    // instance fails whenInState, since that check needs the admin state, so the row with always
    // applies and gives page 3. Setting 7 has no required state and ends on page 3 in the same
    // way. The first row has both the welcome and the connect flag set, which proves that the
    // welcome page wins.
    const Case cases[] = {
        // The first page: welcome, connect, or the session opened at once.
        {"first with welcome", eventFirst, 0, State(true, true, true, 0, 0), {1, routeShow}},
        {"first to connect", eventFirst, 0, State(false, true, false, 0, 0), {2, routeShow}},
        {"first connects", eventFirst, 0, State(false, false, false, 0, 0), {0, routeOpenSession}},
        {"opened, type given", eventSessionOpened, 0, State(false, false, false, 0, 0),
         {5, routeShow}},
        {"opened, type not given", eventSessionOpened, 0, State(false, false, true, 0, 0),
         {4, routeShow}},
        // Next.
        {"welcome to connect", eventNext, 1, State(true, true, false, 0, 0), {2, routeShow}},
        {"welcome connects", eventNext, 1, State(true, false, false, 0, 0), {0, routeOpenSession}},
        {"connect to type", eventNext, 2, State(false, true, false, 0, 0),
         {4, routeInstanceCaption}},
        {"type to check type", eventNext, 4, State(false, true, true, 0, 0), {5, routeShow}},
        {"type of another kind stays", eventNext, 4, State(false, true, true, 0, 0, 5, 1),
         {0, routeShow}},
        {"online check, instance online", eventNext, 5,
         State(false, false, false, 0, zemDBStateOnline), {6, routeShow}},
        {"online check, instance admin", eventNext, 5,
         State(false, false, false, 0, zemDBStateAdmin), {3, routeShow}},
        {"admin check, instance admin", eventNext, 5,
         State(false, false, false, 1, zemDBStateAdmin), {7, routeShow}},
        {"admin check, instance online", eventNext, 5,
         State(false, false, false, 1, zemDBStateOnline), {3, routeShow}},
        {"table check, instance online", eventNext, 5,
         State(false, false, false, 2, zemDBStateOnline), {8, routeShow}},
        {"table check, instance offline", eventNext, 5,
         State(false, false, false, 2, zemDBStateOffline), {3, routeShow}},
        {"state page to online options", eventNext, 3, State(false, false, false, 0, 0),
         {6, routeShow}},
        {"state page to admin options", eventNext, 3, State(false, false, false, 1, 0),
         {7, routeShow}},
        {"state page to table options", eventNext, 3, State(false, false, false, 2, 0),
         {8, routeShow}},
        {"unknown check type stays", eventNext, 5, State(false, false, false, 7, zemDBStateOnline),
         {3, routeShow}},
        // Back.
        {"connect to welcome", eventBack, 2, State(false, true, false, 0, 0), {1, routeShow}},
        {"state page to where it was entered from", eventBack, 3,
         State(false, false, false, 0, 0, 5), {5, routeShow}},
        {"type to connect", eventBack, 4, State(false, true, true, 0, 0), {2, routeShow}},
        {"type closes the session", eventBack, 4, State(false, false, true, 0, 0),
         {1, routeCloseSession}},
        {"check type to type", eventBack, 5, State(false, false, true, 0, 0), {4, routeShow}},
        {"check type closes the session", eventBack, 5, State(false, true, false, 0, 0),
         {1, routeCloseSession}},
        {"online options", eventBack, 6, State(false, false, false, 0, 0), {5, routeShow}},
        {"admin options", eventBack, 7, State(false, false, false, 1, 0), {5, routeShow}},
        {"table options", eventBack, 8, State(false, false, false, 2, 0), {5, routeShow}},
        {"result to online options", eventBack, 10, State(false, false, false, 0, 0),
         {6, routeShow}},
        {"result to admin options", eventBack, 10, State(false, false, false, 1, 0),
         {7, routeShow}},
        {"result to table options", eventBack, 10, State(false, false, false, 2, 0),
         {8, routeShow}},
        {"progress page has no Back", eventBack, 9, State(false, false, false, 0, 0),
         {0, routeShow}},
        {"welcome page has no Back", eventBack, 1, State(true, false, false, 0, 0),
         {0, routeShow}},
    };
    // A mismatch does not end the loop, because EXPECT_EQ lets the test go on, so one run shows
    // all the roads that are wrong.
    for (const Case &entry : cases) {
        // Without the name, a failure would show two page numbers but not the row they belong to.
        SCOPED_TRACE(entry.road);
        const Route route = RouteOf(entry.event, entry.from, entry.state);
        EXPECT_EQ(route.page, entry.expected.page);
        // The page alone is not enough: page 0 is expected both for opening the session and for no
        // change, and only the action tells them apart.
        EXPECT_EQ(route.action, entry.expected.action);
    }
}

} // namespace
} // namespace zemmaintenance::modRouter
