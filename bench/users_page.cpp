// The configuration wizard's database users page with 10,000 users (USERS_PAGE_COUNT for
// another number), served by the simulator in this process: the list the logon page reads, then
// the page shown until every row is listed and the columns are sized, while a 1 ms timer
// measures the longest gap of the event loop. Beside it, in the same loop and in turn, a bare
// QTreeWidget given the same work: the same rows built with their texts and icon and added in
// one call, then the columns sized to their contents, as Qt fills a list in one go (its whole
// time is one gap). Offscreen platform.

#include "assets/Resource.h"
#include "assets/ResourceConstants.h"
#include "bench/BenchSimulator.h"
#include "bench/TickGap.h"
#include "objects/catalog/SQLUser.h"
#include "objects/catalog/SQLUsers.h"
#include "objects/session/Database.h"
#include "platform/controls/ListView.h"
#include "views/core/DateTimeText.h"
#include "wizards/configurator/SQLUser.h"
#include "wizards/configurator/WizardData.h"
#include "wizards/configurator/pages/ctlWPGSQLUser.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

namespace {

// Unset, zero, negative or non-numeric text all give 10000, since the conversion yields 0 for text
// that is no number; USERS_PAGE_COUNT=500 gives 500.
int Count()
{
    const int count = qEnvironmentVariableIntValue("USERS_PAGE_COUNT");
    return count > 0 ? count : 10000;
}

// MONA (DBA) owns the users, of every class and connect mode, and a few groups with members.
std::string ProfileText()
{
    // The server and instance names here, and the dbm and MONA logins, must match what both
    // benchmarks set on their database objects, or the session or the read of the users fails.
    std::string text = "<zemsim><server name=\"localhost\" release=\"7.6.00.12\">"
                       "<instance name=\"USERS\" state=\"ONLINE\" sysdba=\"DBA\" "
                       "sysdbaPassword=\"dba\"><operator name=\"dbm\" password=\"dbm\"/>"
                       "<sqluser name=\"MONA\" password=\"mona\" mode=\"DBA\"/>";
    const char *const modes[] = {"STANDARD", "RESOURCE", "DBA"};
    const char *const connects[] = {"SINGLE", "MULTIPLE", "DISABLED"};
    char line[192];
    for (int group = 1; group <= 20; ++group) {
        std::snprintf(line, sizeof line,
                      "<sqluser group=\"GROUP%02d\" mode=\"RESOURCE\" owner=\"MONA\"/>", group);
        text += line;
        for (int member = 1; member <= 5; ++member) {
            std::snprintf(line, sizeof line,
                          "<sqluser name=\"MEMBER%02d%d\" password=\"pw\" group=\"GROUP%02d\" "
                          "mode=\"RESOURCE\" owner=\"MONA\"/>",
                          group, member, group);
            text += line;
        }
    }
    // The users follow the 20 groups and their 100 members. Class and connect mode share the index
    // n % 3, so they vary together in three pairs: n = 1 gives RESOURCE with MULTIPLE, n = 2 DBA
    // with DISABLED, n = 3 STANDARD with SINGLE.
    for (int n = 1; n <= Count(); ++n) {
        std::snprintf(line, sizeof line,
                      "<sqluser name=\"BENCHUSER%05d\" password=\"pw\" mode=\"%s\" "
                      "connect=\"%s\" owner=\"MONA\"/>",
                      n, modes[n % 3], connects[n % 3]);
        text += line;
    }
    return text + "</instance></server></zemsim>";
}

// Built on the first call and kept until the process ends, so the profile text is made once and
// every round of both benchmarks talks to the same simulator.
bench::SimulatorThread &Simulator()
{
    static bench::SimulatorThread simulator(ProfileText());
    return simulator;
}

// One set of results per list, in milliseconds. The two gap fields keep the worst value of all
// rounds, while the other fields hold the last round only. The bare list fills in just fillMs,
// fillGapMs and rows.
struct Figures
{
    double readMs = 0, readGapMs = 0; // the logon page's read
    double fillMs = 0, fillGapMs = 0; // the page until it is complete
    double firstRowsMs = 0;           // the page until its first rows show
    int rows = 0;
};
// Keeps the figures beyond the single benchmark runs, so that GapReporter can print them at the
// end. References into a std::map stay valid when another key is added, so a benchmark may hold on
// to its entry.
std::map<std::string, Figures> &Results()
{
    static std::map<std::string, Figures> results;
    return results;
}

// Session, page and window are set up before the loop and stay out of the measured time. Each pass
// then times two phases one after the other, first the read of the users, then the filling of the
// page.
void BM_UsersPage(benchmark::State &state)
{
    zemconfigurator::WizardData data;
    const auto database = data.Database();
    database->SetServername(Simulator().Address());
    database->SetDatabaseName(QStringLiteral("USERS"));
    database->SetUserName(QStringLiteral("dbm"));
    database->SetPassword(QStringLiteral("dbm"));
    if (!database->OpenSession(true)) {
        state.SkipWithError("cannot open the session");
        return;
    }
    // The logon that the wizard data carries to the page; it is the same MONA account that the
    // loop below uses for its own read.
    data.SQLUser()->Username = QStringLiteral("MONA");
    data.SQLUser()->Password = QStringLiteral("mona");
    zemassets::Resource resource;
    zemconfigurator::ctlWPGSQLUser page(nullptr, &data, &resource);
    page.resize(900, 600);
    page.show();
    Figures &figures = Results()["page"];
    for (auto _ : state) {
        const auto users = database->SQLUsers();
        bench::TickGap reading(1);
        reading.Start();
        QElapsedTimer clock;
        clock.start();
        // The check runs first and a failure skips the read. SkipWithError does not leave the
        // function by itself, hence the return after it.
        if (!users->CheckSQLUser(QStringLiteral("MONA"), QStringLiteral("mona"))
            || !users->OpenSQLUsers(QStringLiteral("MONA"), QStringLiteral("mona"))) {
            state.SkipWithError("cannot read the users");
            return;
        }
        // Taken before the timer is stopped, so that stopping it does not count as reading time.
        figures.readMs = double(clock.elapsed());
        reading.Stop();
        figures.readGapMs = std::max(figures.readGapMs, double(reading.LongestMs()));

        bench::TickGap filling(1);
        filling.Start();
        clock.restart();
        bool cancel = false;
        // The clock starts just before this call, so the work that ShowPage does itself is part of
        // both the first-rows time and the fill time.
        page.ShowPage(cancel);
        QApplication::processEvents();
        figures.firstRowsMs = double(clock.elapsed());
        // The page fills itself while events are processed, so the loop has to keep running them
        // until Filling() turns false. The 20 ms limit only bounds one call; it does not interrupt
        // a handler, so a long step of the page still shows as a gap.
        while (page.Filling())
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        figures.fillMs = double(clock.elapsed());
        filling.Stop();
        figures.fillGapMs = std::max(figures.fillGapMs, double(filling.LongestMs()));
        figures.rows = page.lvwSQLUser->ListItems().Count();
        // Manual time is expected in seconds: 300 ms of reading and 200 ms of filling are reported
        // as 0.5.
        state.SetIterationTime((figures.readMs + figures.fillMs) / 1e3);
        bool back = false;
        page.BackClick(back);
    }
    // The worse of the two phases counts, over the rounds run so far, because the gap fields only
    // ever grow.
    state.counters["longest_gap_ms"] = std::max(figures.readGapMs, figures.fillGapMs);
    state.counters["rows"] = figures.rows;
    database->CleanUp();
}

// The same rows as the page lists them, in a bare QTreeWidget filled the usual way.
void BM_BareList(benchmark::State &state)
{
    zemobjects::Database database;
    database.SetServername(Simulator().Address());
    database.SetDatabaseName(QStringLiteral("USERS"));
    database.SetUserName(QStringLiteral("dbm"));
    database.SetPassword(QStringLiteral("dbm"));
    if (!database.OpenSession(true)) {
        state.SkipWithError("cannot open the session");
        return;
    }
    const auto users = database.SQLUsers();
    if (!users->CheckSQLUser(QStringLiteral("MONA"), QStringLiteral("mona"))
        || !users->OpenSQLUsers(QStringLiteral("MONA"), QStringLiteral("mona"))) {
        state.SkipWithError("cannot read the users");
        return;
    }
    zemassets::Resource resource;
    const QIcon userIcon = resource.Image16(zemassets::zemResImg16UserBlue);
    QTreeWidget list;
    list.setColumnCount(5);
    list.setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Type"), QStringLiteral("Class"),
                          QStringLiteral("Connection Mode"), QStringLiteral("Modified")});
    list.resize(900, 600);
    list.show();
    Figures &figures = Results()["bare"];
    for (auto _ : state) {
        // Emptying the list and handling the events that follow happen before the clock starts, so
        // the removal of old rows does not count.
        list.clear();
        QApplication::processEvents();
        bench::TickGap filling(1);
        filling.Start();
        QElapsedTimer clock;
        clock.start();
        QList<QTreeWidgetItem *> rows;
        // Count() includes the groups and the entries skipped below, so this is an upper bound
        // that avoids growing the list while it is filled.
        rows.reserve(users->Count());
        // The collection is counted from 1, so the last valid index is Count() itself.
        for (qint32 index = 1; index <= users->Count(); ++index) {
            const auto entry = users->Item(index);
            // Groups and other entries that are not users are left out, as are users whose mode is
            // 1, so the list ends up with fewer rows than Count().
            if (entry->ItemType() != zemobjects::zemSQLUserItemTypeUser || entry->UserMode() == 1)
                continue;
            // The rows have no parent yet; the tree takes ownership of them in addTopLevelItems. A
            // connect mode of 1 is shown as an empty cell.
            auto *row = new QTreeWidgetItem(
                {entry->UserName(), QStringLiteral("User"), entry->UserModeString(),
                 entry->UserConnect() == 1 ? QString() : entry->UserConnectString(true),
                 zemviews::DateTimeText(entry->AlterDate())});
            row->setIcon(0, userIcon);
            rows.append(row);
        }
        list.addTopLevelItems(rows);
        // Sizing has to follow the adding, because the widths are computed from the contents of
        // the rows.
        for (int column = 0; column < list.columnCount(); ++column)
            list.resizeColumnToContents(column);
        // Handles the pending layout and paint work inside the measured time, and lets the gap
        // timer tick once more before it is stopped.
        QApplication::processEvents();
        figures.fillMs = double(clock.elapsed());
        filling.Stop();
        figures.fillGapMs = std::max(figures.fillGapMs, double(filling.LongestMs()));
        figures.rows = list.topLevelItemCount();
        state.SetIterationTime(figures.fillMs / 1e3);
    }
    state.counters["longest_gap_ms"] = figures.fillGapMs;
    state.counters["rows"] = figures.rows;
    database.CleanUp();
}

// Prints the usual console table and, after it, the figures that both benchmarks left in
// Results().
class GapReporter final : public benchmark::ConsoleReporter
{
public:
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        // A benchmark that was filtered out on the command line has no entry yet; the lookup then
        // creates one and its line prints zeros.
        const Figures &page = Results()["page"];
        const Figures &bare = Results()["bare"];
        std::printf("users page, %d users: read %.0f ms (longest gap %.0f ms), listed %d rows in "
                    "%.0f ms, first rows after %.0f ms, longest gap %.0f ms (goal: under 50 ms)\n",
                    Count(), page.readMs, page.readGapMs, page.rows, page.fillMs,
                    page.firstRowsMs, page.fillGapMs);
        std::printf("bare QTreeWidget, same rows: filled %d rows in %.0f ms, longest gap %.0f ms\n",
                    bare.rows, bare.fillMs, bare.fillGapMs);
    }
};

} // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform when the QApplication is constructed, so the variable must be set
    // before that. A value given from outside is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    // In turn, so that both meet the same machine.
    for (int round = 0; round < 3; ++round) {
        benchmark::RegisterBenchmark("BM_UsersPage", BM_UsersPage)
            ->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_BareList", BM_BareList)
            ->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
    }
    GapReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
