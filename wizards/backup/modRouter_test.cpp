// The page flow of the backup wizard as a table of cases, and the page a save's result leads to.

#include "wizards/backup/modRouter.h"

#include "objects/backup/AutoLog.h"
#include "objects/backup/BackupConstants.h"
#include "objects/session/ZEMDatabaseStateConstants.h"

#include <gtest/gtest.h>

#include <functional>

namespace zembackup::modRouter {
namespace {

using namespace zemobjects;

// Builds the state for a case from a common base: no welcome page, instance ONLINE, and the
// header's defaults for the rest. The change runs last, so it can override the base values as
// well, as the OFFLINE and STANDBY cases do.
RouteState With(const std::function<void(RouteState &)> &change)
{
    RouteState state;
    state.showWelcome = false;
    state.stateValue = zemDBStateOnline;
    change(state);
    return state;
}

// One step through the wizard: the direction and the page it starts from, the state at that time,
// and the page and action expected.
struct Case
{
    const char *name;
    bool next;
    qint32 from;
    RouteState state;
    qint32 page;
    RouteAction action;
};

// Checks both directions in one table, with the Next cases first and the Back cases after them.
// Pages without a way on or back are listed too and expect page 0 with routeShow, the value of an
// empty Route.
TEST(modRouterTest, NextAndBackFollowTheWizardState)
{
    // Leaves the base state of With as it is, for cases where no flag matters.
    const auto none = [](RouteState &) {};
    const Case cases[] = {
        {"welcome, connect page wanted", true, 1, With([](auto &s) { s.showConnect = true; }), 2,
         routeShow},
        {"welcome, data complete: session", true, 1, With(none), 0, routeOpenSession},
        {"connect, state page in the route", true, 2, With([](auto &s) { s.showDBState = true; }),
         3, routeShow},
        {"connect, instance ADMIN", true, 2,
         With([](auto &s) { s.stateValue = zemDBStateAdmin; }), 4, routeShow},
        {"connect, instance OFFLINE", true, 2,
         With([](auto &s) { s.stateValue = zemDBStateOffline; }), 3, routeMarkDBState},
        {"connect, instance STANDBY", true, 2,
         With([](auto &s) { s.stateValue = zemDBStateStandby; }), 3, routeMarkDBState},
        {"state page", true, 3, With(none), 4, routeShow},
        {"type, purpose page", true, 4, With([](auto &s) { s.backupForPage = true; }), 5,
         routeShow},
        {"type, automatic log on", true, 4,
         With([](auto &s) {
             // Both fields are needed: autoLog says the user chose automatic log backup,
             // autoLogState that it is already on. Only together do they lead from page 4 straight
             // to 13.
             s.autoLog = true;
             s.autoLogState = zemAutoLogOn;
         }),
         13, routeAutoLogMedium},
        {"type, automatic log off", true, 4,
         With([](auto &s) {
             // With the log backup off a medium has to be chosen first, so the route goes through
             // page 6. The "unknown" case below sets no autoLogState and relies on the header's
             // default not being the "on" value.
             s.autoLog = true;
             s.autoLogState = zemAutoLogOff;
         }),
         6, routeShow},
        {"type, automatic log unknown", true, 4, With([](auto &s) { s.autoLog = true; }), 6,
         routeShow},
        {"type, a save", true, 4, With(none), 6, routeShow},
        {"purpose", true, 5, With(none), 6, routeShow},
        {"medium, automatic log", true, 6, With([](auto &s) { s.autoLog = true; }), 13,
         routeShow},
        {"medium, a save", true, 6, With(none), 7, routeShow},
        {"start page has no Next", true, 7, With(none), 0, routeShow},
        {"automatic log page has no Next", true, 13, With(none), 0, routeShow},

        {"connect", false, 2, With(none), 1, routeShow},
        {"state, connect page in the route", false, 3,
         With([](auto &s) { s.showConnect = true; }), 2, routeShow},
        {"state, without connect page", false, 3, With(none), 1, routeCloseSession},
        {"type, state page in the route", false, 4,
         With([](auto &s) {
             // Both pages are in the route here, which shows that Back from the type page prefers
             // the state page to the connect page.
             s.showDBState = true;
             s.showConnect = true;
         }),
         3, routeShow},
        {"type, connect page in the route", false, 4, With([](auto &s) { s.showConnect = true; }),
         2, routeShow},
        {"type, straight from the start", false, 4, With(none), 1, routeCloseSession},
        {"purpose", false, 5, With(none), 4, routeShow},
        {"medium, purpose page in the route", false, 6,
         With([](auto &s) { s.backupForPage = true; }), 5, routeShow},
        {"medium", false, 6, With(none), 4, routeShow},
        {"start", false, 7, With(none), 6, routeShow},
        {"result", false, 9, With(none), 4, routeReset},
        {"canceled", false, 12, With(none), 4, routeReset},
        {"error after a start", false, 11,
         With([](auto &s) { s.backupCommand = bacCmdStart; }), 6, routeShow},
        {"error after a replace", false, 11,
         With([](auto &s) { s.backupCommand = bacCmdReplace; }), 10, routeShow},
        {"error after an ignore", false, 11,
         With([](auto &s) { s.backupCommand = bacCmdIgnore; }), 10, routeShow},
        {"error without a command", false, 11, With(none), 0, routeShow},
        {"automatic log page, log backup off", false, 13,
         With([](auto &s) { s.autoLogState = zemAutoLogOff; }), 6, routeShow},
        {"automatic log page, log backup on", false, 13,
         With([](auto &s) { s.autoLogState = zemAutoLogOn; }), 4, routeShow},
        {"progress page has no Back", false, 8, With(none), 0, routeShow},
        {"replace page has no Back", false, 10, With(none), 0, routeShow},
    };
    for (const Case &entry : cases) {
        // Names the direction and the case in a failure message, since all cases share the same
        // two checks.
        SCOPED_TRACE(std::string(entry.next ? "next from " : "back from ") + entry.name);
        const Route route = entry.next ? NextRoute(entry.from, entry.state)
                                       : BackRoute(entry.from, entry.state);
        // EXPECT rather than ASSERT lets the loop go on, so one run reports all the cases that
        // differ.
        EXPECT_EQ(route.page, entry.page);
        // The page alone would not do: page 0 stands both for opening a session and for no change,
        // and only the action tells them apart.
        EXPECT_EQ(route.action, entry.action);
    }
}

// Covers the two entry points that do not depend on a current page: the start of the wizard and
// the moment after a session was opened.
TEST(modRouterTest, TheFirstPageAndThePageAfterTheSession)
{
    // A default state has showWelcome set, so the welcome page comes first. The next two lines use
    // With, which clears it, so that first the connect page and then the session decides.
    EXPECT_EQ(FirstRoute(RouteState{}).page, 1);
    EXPECT_EQ(FirstRoute(With([](auto &s) { s.showConnect = true; })).page, 2);
    EXPECT_EQ(FirstRoute(With([](auto &) {})).action, routeOpenSession);
    // Once part of the route, the state page stays in it whatever the state.
    EXPECT_EQ(AfterSession(With([](auto &s) { s.showDBState = true; })).page, 3);
    // The base state is ONLINE and has no state page, so the route goes directly to the type page.
    EXPECT_EQ(AfterSession(With([](auto &) {})).page, 4);
    // An unknown state counts as not running, just like OFFLINE, and brings in the state page.
    EXPECT_EQ(AfterSession(With([](auto &s) { s.stateValue = zemDBStateUnknown; })).action,
              routeMarkDBState);
}

// Checks that the result type decides first and that the cancel flag matters only for results that
// are neither OK nor a request for the next volume.
TEST(modRouterTest, AResultLeadsToTheResultReplaceCanceledOrErrorPage)
{
    EXPECT_EQ(ResultPage(zemBackupResultTypeOK, false), 9);
    // A cancel that came too late to stop the backup does not hide its success.
    EXPECT_EQ(ResultPage(zemBackupResultTypeOK, true), 9);
    EXPECT_EQ(ResultPage(zemBackupResultTypeNextVolume, false), 10);
    // This line and the next differ only in the cancel flag, which separates page 12 from page 11.
    EXPECT_EQ(ResultPage(zemBackupResultTypeError, true), 12);
    EXPECT_EQ(ResultPage(zemBackupResultTypeError, false), 11);
    // I/O errors and skipped backups have no page of their own and end on the error page.
    EXPECT_EQ(ResultPage(zemBackupResultTypeIOError, false), 11);
    EXPECT_EQ(ResultPage(zemBackupResultTypeSkipped, false), 11);
}

} // namespace
} // namespace zembackup::modRouter
