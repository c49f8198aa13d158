/*
 * Decides which page follows which by reading a fixed table from top to bottom. RouteOf compares
 * the event, the page left and a condition with each row, and the first match gives the target and
 * the action. Target then turns the symbolic targets into page numbers, by OptionsPage or by the
 * remembered page. No state is kept between calls, so equal arguments give equal routes.
 */
#include "wizards/maintenance/modRouter.h"

#include "objects/session/ZEMDatabaseStateConstants.h"
#include "wizards/maintenance/MaintenanceConstants.h"

namespace zemmaintenance::modRouter {

namespace {

enum Condition {
    always,
    whenWelcome,
    whenConnect,
    whenType,
    whenCheckData,  // maintenance type 0
    whenInState,    // the state last read is the one the check type needs
};

// Targets beside page numbers.
constexpr qint32 Options = -1; // the options page of the chosen check type
// Negative, so that it cannot collide with a page number or with 0, which means no change.
constexpr qint32 Entered = -2; // the page the operational-state page was entered from

// One row of the table. For the same event and page, a row with a narrower condition must stand
// before the one with always. If the two rows for Next from page 5 were swapped, the state page
// would come up even when the instance is already in the needed state.
struct Case
{
    RouteEvent event;
    qint32 from; // 0: any page (the first page)
    Condition when;
    qint32 to;
    RouteAction action;
};

// The first case that matches decides; no case: no change.
constexpr Case Cases[] = {
    {eventFirst, 0, whenWelcome, 1, routeShow},
    {eventFirst, 0, whenConnect, 2, routeShow},
    {eventFirst, 0, always, 0, routeOpenSession},
    {eventSessionOpened, 0, whenType, 4, routeShow},
    {eventSessionOpened, 0, always, 5, routeShow},

    {eventNext, 1, whenConnect, 2, routeShow},
    {eventNext, 1, always, 0, routeOpenSession},
    {eventNext, 2, always, 4, routeInstanceCaption},
    {eventNext, 3, always, Options, routeShow},
    {eventNext, 4, whenCheckData, 5, routeShow},
    {eventNext, 5, whenInState, Options, routeShow},
    {eventNext, 5, always, 3, routeShow},

    {eventBack, 2, always, 1, routeShow},
    {eventBack, 3, always, Entered, routeShow},
    {eventBack, 4, whenConnect, 2, routeShow},
    {eventBack, 4, always, 1, routeCloseSession},
    {eventBack, 5, whenType, 4, routeShow},
    {eventBack, 5, always, 1, routeCloseSession},
    {eventBack, 6, always, 5, routeShow},
    {eventBack, 7, always, 5, routeShow},
    {eventBack, 8, always, 5, routeShow},
    {eventBack, 10, always, Options, routeShow},
};

bool Holds(Condition condition, const RouteState &state)
{
    switch (condition) {
    case always:
        return true;
    case whenWelcome:
        return state.showWelcome;
    case whenConnect:
        return state.showConnect;
    case whenType:
        return state.showMaintenanceType;
    case whenCheckData:
        return state.maintenanceType == ktxMaintenanceTypeCheckData;
    case whenInState:
        // The test against 0 keeps an unknown check type from matching a state value that is still
        // 0. Setting 7 with state 0 is therefore not in state, and Next from page 5 goes to page
        // 3.
        return RequiredState(state.setting) != 0 && state.stateValue == RequiredState(state.setting);
    }
    return false;
}

// An unknown check type makes Options 0, which the caller sees as no change.
qint32 Target(qint32 to, const RouteState &state)
{
    switch (to) {
    case Options:
        return OptionsPage(state.setting);
    case Entered:
        return state.enteredFrom;
    default:
        return to;
    }
}

} // namespace

qint32 OptionsPage(qint32 setting)
{
    switch (setting) {
    case ktxCheckDataOnline:
        return 6;
    case ktxCheckDataAdmin:
        return 7;
    case ktxCheckDataTable:
        return 8;
    default:
        return 0;
    }
}

// Has to know the same settings as OptionsPage. A setting with a state here but no page there
// would pass whenInState and then lead to page 0.
qint32 RequiredState(qint32 setting)
{
    switch (setting) {
    case ktxCheckDataOnline:
    case ktxCheckDataTable:
        return zemobjects::zemDBStateOnline;
    case ktxCheckDataAdmin:
        return zemobjects::zemDBStateAdmin;
    default:
        return 0;
    }
}

// The caller must look at the action as well as the page: page 0 with routeOpenSession still asks
// for work, page 0 with routeShow does not.
Route RouteOf(RouteEvent event, qint32 from, const RouteState &state)
{
    // These two events do not start from a page, so the from argument is ignored for them.
    const bool anyPage = event == eventFirst || event == eventSessionOpened;
    for (const Case &entry : Cases) {
        if (entry.event == event && (anyPage || entry.from == from) && Holds(entry.when, state))
            return {Target(entry.to, state), entry.action};
    }
    // Reached when no row fits, for example Back from page 1 or Next from page 4 with another
    // maintenance type.
    return {};
}

} // namespace zemmaintenance::modRouter
