/*
 * Decides which wizard page follows, as functions of the current page and a RouteState; nothing is
 * stored or shown here. A Route pairs a page number with an action for the caller, and page 0
 * names no page. FirstRoute opens the sequence, NextRoute and BackRoute move through it, and
 * AfterSession picks the page when the session was opened without the connect page. The back rules
 * retrace the forward ones over the optional pages, so a change to one side has to be checked
 * against the other.
 */
#include "wizards/recovery/modRouter.h"

#include "objects/session/ZEMDatabaseStateConstants.h"

namespace zemrecovery::modRouter {

namespace {

// The numbers are also bit positions in the built mask of RouteState, so whoever fills the mask
// must use the same numbering.
constexpr qint32 Welcome = 1;
constexpr qint32 Connect = 2;
constexpr qint32 DBState = 3;
constexpr qint32 Type = 4;
constexpr qint32 History = 5;
constexpr qint32 Select = 6;
constexpr qint32 External = 7;
constexpr qint32 Media = 8;
constexpr qint32 ExternalIDs = 9;
constexpr qint32 LogNum = 10;
constexpr qint32 Start = 11;
constexpr qint32 Continue = 13;
constexpr qint32 Replace = 14;
constexpr qint32 Ready = 15;
constexpr qint32 Error = 16;

bool Built(const RouteState &state, qint32 page)
{
    // With bits 5 and 6 set (96), page 6 gives 96 >> 6 = 1, so it is built; page 7 gives 0.
    return (state.built >> page) & 1u;
}

Route Show(qint32 page)
{
    return {page, routeShow};
}

// The selection page when the plan has incremental steps, the external media page when a
// step offers several media, else the start page; pages not built are passed over.
qint32 AfterPlan(const RouteState &state)
{
    if (state.incrementalItems > 0 && Built(state, Select))
        return Select;
    if (state.selectMedium && Built(state, External))
        return External;
    return Start;
}

// Back over the plan pages towards the page before them.
qint32 BeforePlanEnd(const RouteState &state, qint32 before)
{
    // Tested in the reverse order of AfterPlan, since External comes after Select on the way
    // forward.
    if (state.selectMedium && Built(state, External))
        return External;
    if (state.incrementalItems > 0 && Built(state, Select))
        return Select;
    return before;
}

Route FromConnect(const RouteState &state)
{
    if (state.showDBState)
        return Show(DBState);
    // A backup check goes on whatever the database state is; a recovery in any state but admin is
    // sent to the state page with the mark action.
    if (state.mode == remCheckBackup)
        return Show(Type);
    if (state.stateValue != zemobjects::zemDBStateAdmin)
        return {DBState, routeMarkDBState};
    return Show(Type);
}

Route FromMedium(const RouteState &state, bool onIDsPage)
{
    if (!state.mediumChosen)
        return Show(0);
    // onIDsPage keeps the IDs page from leading to itself. A tool medium does not get the log
    // number page: with both flags set and the pages built, the way is Media, ExternalIDs, Start.
    if (!onIDsPage && state.toolMedium && Built(state, ExternalIDs))
        return Show(ExternalIDs);
    if (state.logMedium && !state.toolMedium && Built(state, LogNum))
        return Show(LogNum);
    return Show(Start);
}

qint32 TypePageTarget(const RouteState &state)
{
    switch (state.type) {
    case retSelect:
        return Built(state, History) ? History : 0;
    case retMedium:
        return Built(state, Media) ? Media : 0;
    // The other types have no choice page of their own and go straight to the plan pages.
    default:
        return AfterPlan(state);
    }
}

} // namespace

Route FirstRoute(const RouteState &state)
{
    return state.showWelcome ? Show(Welcome) : AfterWelcome(state);
}

Route AfterWelcome(const RouteState &state)
{
    // Without a connect page there is no page to name yet: the session has to be opened first, and
    // its state then decides in AfterSession.
    return state.showConnect ? Show(Connect) : Route{0, routeOpenSession};
}

Route AfterSession(const RouteState &state)
{
    if (state.mode == remCheckBackup || state.stateValue == zemobjects::zemDBStateAdmin)
        return Show(Type);
    return {DBState, routeMarkDBState};
}

Route NextRoute(qint32 from, const RouteState &state)
{
    switch (from) {
    case Welcome:
        return AfterWelcome(state);
    case Connect:
        return FromConnect(state);
    case DBState:
        return Show(Type);
    case Type:
        return Show(TypePageTarget(state));
    case History:
        return Show(AfterPlan(state));
    case Select:
        // AfterPlan would answer Select again here, so only the pages behind it are considered.
        return Show(state.selectMedium && Built(state, External) ? External : Start);
    case External:
        return Show(Start);
    case Media:
        return FromMedium(state, false);
    case ExternalIDs:
        return FromMedium(state, true);
    case LogNum:
        return Show(Start);
    default:
        return Show(0);
    }
}

Route BackRoute(qint32 from, const RouteState &state)
{
    // For the cases without a connect page: closes the session that was opened on leaving the
    // welcome page.
    const auto toWelcome = [] { return Route{Welcome, routeCloseSession}; };
    switch (from) {
    case Connect:
        return Show(Welcome);
    case DBState:
        return state.showConnect ? Show(Connect) : toWelcome();
    case Type:
        if (state.mode == remCheckBackup)
            return Show(Welcome);
        if (state.showDBState)
            return Show(DBState);
        if (state.showConnect)
            return Show(Connect);
        return toWelcome();
    case History:
    case Media:
        return Show(Type);
    case Select:
        if (state.type == retMedium)
            return Show(0);
        return Show(state.type == retSelect ? History : Type);
    case External:
        if (state.type == retMedium)
            return Show(0);
        if (state.incrementalItems > 0 && Built(state, Select))
            return Show(Select);
        return Show(state.type == retSelect ? History : Type);
    case ExternalIDs:
        return Show(Media);
    case LogNum:
        return Show(state.toolMedium && Built(state, ExternalIDs) ? ExternalIDs : Media);
    case Start:
        // Retraces the way by type. For a medium that is the log number page, else the IDs page,
        // else Media; for the other types the plan pages, else History or Type.
        switch (state.type) {
        case retSelect:
            return Show(BeforePlanEnd(state, History));
        case retMedium:
            if (!state.mediumChosen)
                return Show(0);
            if (state.logMedium && !state.toolMedium && Built(state, LogNum))
                return Show(LogNum);
            if (state.toolMedium && Built(state, ExternalIDs))
                return Show(ExternalIDs);
            return Show(Media);
        default:
            return Show(BeforePlanEnd(state, Type));
        }
    default:
        return Show(0);
    }
}

UserStep UserRoute(qint32 from)
{
    // The values below are set by position, so reordering the fields of UserStep would change
    // their meaning. Start and Continue pass on their own number; only Ready fills the last field
    // with a page.
    UserStep step;
    switch (from) {
    case Start:
    case Continue:
        step = {true, false, true, from, true, 0};
        break;
    case Replace:
    case Error:
        step = {true, false, true, 0, true, 0};
        break;
    case Ready:
        step = {true, true, true, 0, false, Ready};
        break;
    default:
        break;
    }
    return step;
}

qint32 User2Route(qint32 from)
{
    // Only the Continue page has this second way out, which goes directly to Ready.
    return from == Continue ? Ready : 0;
}

CancelAction CancelRoute(qint32 from)
{
    // The progress page stops running work, while the pages that can follow a started run lead to
    // the canceled page; elsewhere there is nothing to stop and the wizard closes.
    switch (from) {
    case ProgressPage:
        return cancelRunning;
    case Continue:
    case Replace:
    case Error:
        return cancelToCanceledPage;
    default:
        return cancelClose;
    }
}

} // namespace zemrecovery::modRouter
