// The recovery wizard's window restoring the last backup, a complete data backup and 19 log
// backups (20 steps of 250 ms each on the simulated server; Start, then Continue), with the
// progress page shown, while a 10 ms timer ticks in the same event loop: the longest gap
// between two ticks (the window must never freeze; the goal is no gap over 50 ms), the whole
// restore's time, the number of rows the list shows restored and the ticks that came while the
// progress page was shown.

#include "bench/BenchSimulator.h"
#include "bench/TickGap.h"
#include "controls/pagehost/Framework.h"
#include "platform/controls/ListView.h"
#include "wizards/common/clsSettings.h"
#include "wizards/recovery/Application.h"
#include "wizards/recovery/ctlWPGRecoveryItems.h"
#include "wizards/recovery/ctlWPGRecoveryType.h"
#include "wizards/recovery/frmMain.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

// Used both to build the profile and to check the list, which must end with LogBackups + 1 rows:
// the 19 log backups and the complete data backup.
constexpr int LogBackups = 19;
// Goes into the profile as backupMs. With 20 steps of 250 ms, a whole restore waits at least 5 s
// on the server.
constexpr int StepMs = 250;
constexpr int TickMs = 10;

// Builds the media and the history in one loop, because each history entry has to repeat the name,
// location and label of its medium. The data backup takes label number, key and file 1 by hand.
std::string ProfileText()
{
    std::string media = "<medium name=\"DATA1\" location=\"/backup/data1\">"
                        "<label file=\"1\" label=\"DAT_000000001\" pages=\"4000\"/></medium>";
    std::string history = "<entry key=\"7F0000000001\" label=\"DAT_000000001\" action=\"SAVE COLD\""
                          " stamp1=\"2024-01-30 00:00:00\" page=\"1000\" medium=\"DATA1\" size=\"4000\">"
                          "<medium name=\"DATA1\" location=\"/backup/data1\"/></entry>";
    for (int log = 1; log <= LogBackups; ++log) {
        char label[16];
        // Number 1 belongs to the data backup, so log 1 is LOG_000000002 and log 19 is
        // LOG_000000020.
        std::snprintf(label, sizeof label, "LOG_%09d", log + 1);
        char stamp[24];
        // The log's number is its hour, 01:00 to 19:00, so the stamps rise in restore order. More
        // than 23 logs would give hours that do not exist.
        std::snprintf(stamp, sizeof stamp, "2024-01-30 %02d:00:00", log);
        const std::string name = "LOG" + std::to_string(log);
        const std::string location = "/backup/log" + std::to_string(log);
        media += "<medium name=\"" + name + "\" location=\"" + location + "\" type=\"LOG\">"
                 + "<label file=\"1\" label=\"" + label + "\" pages=\"200\"/></medium>";
        char key[16];
        std::snprintf(key, sizeof key, "7F%010d", log + 1);
        // The page ranges join without a hole: log 1 runs from 1000, the page of the data backup,
        // to 1200, and log 19 from 4600 to 4800.
        history += std::string("<entry key=\"") + key + "\" label=\"" + label
                   + "\" action=\"SAVE WARM\" stamp1=\"" + stamp + "\" page=\""
                   + std::to_string(1000 + 200 * (log - 1)) + "\" topage=\""
                   + std::to_string(1000 + 200 * log) + "\" medium=\"" + name
                   + "\" size=\"200\"><medium name=\"" + name + "\" location=\"" + location
                   + "\"/></entry>";
    }
    return "<zemsim><server name=\"localhost\" release=\"7.6.00.12\">"
           "<instance name=\"DB1\" state=\"ADMIN\" restartable=\"NO\" restartFirstLogPage=\"none\""
           " restartUsedLogPage=\"0\" backupMs=\""
           + std::to_string(StepMs) + "\"><operator name=\"dbm\" password=\"dbm\"/>" + media
           + "<history date=\"20240201120000\">" + history + "</history></instance></server></zemsim>";
}

// Presses a wizard button as a user could. False means that it is missing, hidden or disabled;
// true only says that it was pressed, so callers also check the page reached.
bool Click(zempagehost::Framework *frame, int button)
{
    QPushButton *push = frame->Button(button);
    if (!push || push->isHidden() || !push->isEnabled())
        return false;
    // The slots run before click() returns, so the caller can look at the selected page straight
    // away.
    push->click();
    return true;
}

void BM_RestoreWithProgress(benchmark::State &state)
{
    bench::SimulatorThread simulator(ProfileText());
    qint64 longestGap = 0;
    qint64 restoreMs = 0;
    int restored = 0;
    int progressTicks = 0;
    for (auto _ : state) {
        zemrecovery::Application recovery;
        // The command line names the user but no password; this reader supplies the one the
        // profile gives its operator.
        recovery.SetStandardInputReader([] { return std::optional<QString>(QStringLiteral("dbm")); });
        recovery.Settings()->SetShowWelcome(false);
        recovery.SetCommandLine(QStringLiteral("-n %1 -d DB1 -u dbm").arg(simulator.Address()));
        recovery.ShowForm();
        zemrecovery::frmMain *form = recovery.Form();
        zempagehost::Framework *frame = recovery.Framework();
        if (!form || !frame || frame->SelectedPage() != 4) {
            // SkipWithError does not leave the loop by itself, hence the break.
            state.SkipWithError("the wizard did not reach the recovery type");
            break;
        }
        form->pgcRecoveryType->optType[0]->click();
        if (!Click(frame, zempagehost::wbtNext) || frame->SelectedPage() != 11) {
            state.SkipWithError("the wizard did not reach the backups to restore");
            break;
        }
        // Counts the ticks that arrive while page 12 is selected, which shows that the event loop
        // kept running during the restore.
        bench::TickGap ticks(TickMs, [&] { progressTicks += frame->SelectedPage() == 12 ? 1 : 0; });
        ticks.Start();
        // Start restores the complete data backup, Continue the log backups; the window shows
        // the progress page until the server restored them.
        const bool started = Click(frame, zempagehost::wbtUser) && frame->SelectedPage() == 13
                             && Click(frame, zempagehost::wbtUser) && frame->SelectedPage() == 15;
        restoreMs = ticks.Stop();
        longestGap = std::max(longestGap, ticks.LongestMs());
        auto &rows = form->pgcRecoveryItems->lvwItems->ListItems();
        // The list counts its rows from 1.
        for (int row = 1; row <= rows.Count(); ++row)
            restored += rows.Item(row).SubItems(4) == u"Restored" ? 1 : 0;
        if (!started || rows.Count() != LogBackups + 1) {
            state.SkipWithError("the restore did not run");
            break;
        }
        Click(frame, zempagehost::wbtCancel);
    }
    state.counters["longest_gap_ms"] = double(longestGap);
    state.counters["restore_ms"] = double(restoreMs);
    state.counters["rows_restored"] = restored;
    state.counters["progress_page_ticks"] = progressTicks;
    std::printf("longest gap between two ticks: %lld ms, restore: %lld ms, rows restored: %d, "
                "ticks with the progress page shown: %d\n",
                static_cast<long long>(longestGap), static_cast<long long>(restoreMs), restored,
                progressTicks);
}
// Real time, because the restore mostly waits for the server and CPU time would miss that.
BENCHMARK(BM_RestoreWithProgress)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // An empty home keeps the user's own settings out of the run. It is declared before the
    // application, so it is removed after it.
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toLocal8Bit());
    // Set before QApplication, which picks its platform when constructed; a platform chosen by the
    // caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
