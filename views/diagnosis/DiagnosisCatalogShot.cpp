// Renders the index, optimizer statistics, kernel trace and bad volume views with data from
// the simulator, and the trace level dialog. Usage: zemdiagcatalogshot <folder>

#include "commands/CommandItem.h"
#include "commands/CommandItems.h"
#include "commands/CommandList.h"
#include "platform/controls/ListView.h"
#include "platform/controls/TabStrip.h"
#include "platform/win/MsgBox.h"
#include "simulator/testing/SimulatorProcess.h"
#include "views/diagnosis/DiagnosisTestHost.h"
#include "views/diagnosis/ZEMDocBadDevSpaces.h"
#include "views/diagnosis/ZEMDocIndexes.h"
#include "views/diagnosis/ZEMDocKernelTrace.h"
#include "views/diagnosis/ZEMDocUpdateStatistics.h"
#include "views/diagnosis/frmKernelTraceLevel.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

using namespace zemviews;

// The instance name and operator must match the defaults of DiagnosisTestHost::Connect, which Shot
// relies on. The trace options and bad volumes give the kernel trace and bad volume views
// something to show.
const char *const Profile = R"(<zemsim>
  <server name="localhost" release="7.6.00.12">
    <instance name="DEMO" state="ONLINE" traceOn="LOCK,TABLE"
        badVolumes="DAT_0001:BAD,DAT_0002:BAD,DAT_0003:REINTEGRATION,LOG_0001:BAD">
      <operator name="dbm" password="dbm"/>
    </instance>
  </server>
</zemsim>)";

// Both are set in main before the first picture: Save needs the folder, and Shot needs the
// address, which is read once the simulator has started.
QString g_folder;
QString g_address;

bool Save(const QImage &image, const QString &name)
{
    const QString path = QDir(g_folder).filePath(name);
    // Qt picks the image format from the name's extension, here .png. The folder must exist
    // already, as saving does not create it.
    if (image.save(path))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

// Binds the view, lets prepare fill it and saves the window.
bool Shot(DiagnosisView &view, const QString &name, const std::function<void()> &prepare)
{
    // Each picture gets its own host and session, so nothing set up for one view carries over to
    // the next. If the connection fails, the view has not been placed yet and there is nothing to
    // undo.
    testing::DiagnosisTestHost host;
    if (!host.Connect(g_address)) {
        std::fprintf(stderr, "connect: %s\n", qPrintable(host.error));
        return false;
    }
    host.window.resize(900, 440);
    host.Place(view);
    host.Bind(view);
    // Runs after Bind because Bind's Refresh would otherwise come after the changes made here.
    // Pending events are then handled so that the grabbed window shows their result.
    prepare();
    QApplication::processEvents();
    const bool saved = Save(host.window.grab().toImage(), name);
    // Closes in the same order as the test teardown: the view first loses its command list and is
    // reset, then cleans up, all while the host still exists.
    host.Leave(view);
    view.CleanUp();
    view.setParent(nullptr); // the caller owns the view, not the host's window
    return saved;
}

bool IndexShot()
{
    ZEMDocIndexes view;
    return Shot(view, QStringLiteral("indexes.png"), [&view] {
        // The pattern must be in the field before the search command runs. Marking row 2
        // afterwards needs a result of at least two rows.
        view.txtSchema()->setText(QStringLiteral("SYSDBA"));
        view.CommandList()->EventItemClick(
            view.CommandList()->CommandItems()->Item(ZEMDocIndexes::cmdSearch).get());
        view.lvwIndexes()->ListItems().Item(2).SetChecked(true);
    });
}

bool StatisticsShot()
{
    ZEMDocUpdateStatistics view;
    return Shot(view, QStringLiteral("updstat.png"), [&view] {
        // The host is local to Shot and out of reach here, so commands are sent through the view's
        // own command list.
        const auto click = [&view](qint32 key) {
            view.CommandList()->EventItemClick(view.CommandList()->CommandItems()->Item(key).get());
        };
        view.chkTables()->setChecked(true);
        click(ZEMDocUpdateStatistics::cmdSearch);
        platform::controls::ListView *tables = view.lvwUpdStat();
        // The click goes to the viewport, where item views receive mouse input and whose
        // coordinates visualItemRect uses. It makes row 1 current before the command that shows
        // the columns runs.
        QTest::mouseClick(tables->viewport(), Qt::LeftButton, {},
                          tables->visualItemRect(&tables->ListItems().Item(1)).center());
        click(ZEMDocUpdateStatistics::cmdShowColumns);
        tables->ListItems().Item(1).SetChecked(true);
        view.lvwColumns()->ListItems().Item(2).SetChecked(false);
    });
}

bool TraceShots()
{
    ZEMDocKernelTrace view;
    bool saved = Shot(view, QStringLiteral("kerneltrace.png"), [&view] {
        view.lvwOptions()->ListItems().Item(QStringLiteral("INDEX")).SetChecked(true);
        view.lvwOptions()->ListItems().Item(QStringLiteral("OPTIMIZER")).SetChecked(true);
    });
    ZEMDocKernelTrace advanced;
    // The call stands to the left of && so that this picture is still made when an earlier one
    // failed; with saved first it would be skipped. The third picture follows the same pattern.
    saved = Shot(advanced, QStringLiteral("kerneltrace_advanced.png"),
                 [&advanced] {
                     // The grab shows just the selected tab, so page 2 has to be brought forward
                     // for its settings to appear in the picture.
                     advanced.tabKernelTrace()->SetSelectedItem(
                         &advanced.tabKernelTrace()->Tabs().Item(2));
                     advanced.optSession(2)->setChecked(true);
                     advanced.txtSession()->setText(QStringLiteral("1A2B"));
                     advanced.optStopOnError(1)->setChecked(true);
                     advanced.txtError()->setText(QStringLiteral("-903"));
                 })
            && saved;
    ZEMDocKernelTrace file;
    saved = Shot(file, QStringLiteral("kerneltrace_file.png"),
                 [&file] {
                     file.tabKernelTrace()->SetSelectedItem(&file.tabKernelTrace()->Tabs().Item(3));
                     file.lvwProtOpt()->ListItems().Item(1).SetChecked(true);
                 })
            && saved;
    return saved;
}

bool LevelShot()
{
    QWidget owner;
    owner.resize(600, 400);
    owner.show();
    bool saved = false;
    // TraceLevel below blocks while its dialog is open, so the work is queued beforehand and runs
    // inside the dialog's own event loop. Capturing saved by reference works because this function
    // is still waiting there.
    QTimer::singleShot(50, &owner, [&saved] {
        auto *form = qobject_cast<frmKernelTraceLevel *>(QApplication::activeModalWidget());
        if (!form)
            return;
        form->optLevel(6)->setChecked(true);
        QApplication::processEvents();
        saved = Save(form->grab().toImage(), QStringLiteral("tracelevel.png"));
        // Closing the dialog lets the TraceLevel call return; the picture has to be taken before
        // that.
        form->reject();
    });
    QString level;
    frmKernelTraceLevel::TraceLevel(
        QStringLiteral("Please specify for the Options INDEX OPTIMIZER JOIN a trace level."), level,
        &owner);
    return saved;
}

bool BadVolumeShot()
{
    ZEMDocBadDevSpaces view;
    return Shot(view, QStringLiteral("baddevspaces.png"), [&view] {
        // Marking row 4 depends on the four bad volumes named in Profile; shortening that list
        // means changing these rows too.
        view.lvwBadDevSpaces()->ListItems().Item(1).SetChecked(true);
        view.lvwBadDevSpaces()->ListItems().Item(4).SetChecked(true);
    });
}

} // namespace

int main(int argc, char **argv)
{
    // Qt chooses its platform plugin while QApplication is constructed, so this has to come first.
    // The offscreen plugin needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    g_folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    zemsim::testing::ProcessOptions options;
    options.profileXml = Profile;
    zemsim::testing::SimulatorProcess simulator(options);
    if (!simulator.Start()) {
        std::fprintf(stderr, "simulator: %s\n", qPrintable(simulator.Error()));
        return 1;
    }
    g_address = simulator.Address();
    // Set up before the first picture, so that message boxes raised along the way are recorded and
    // can be printed at the end.
    platform::win::ScriptedDialogs boxes;
    // The chain stops at the first function that fails, so later pictures are then not made.
    const bool done
        = IndexShot() && StatisticsShot() && TraceShots() && LevelShot() && BadVolumeShot();
    // Recorded boxes are printed as a hint only; the exit code depends on the pictures alone.
    for (const platform::win::MsgBoxCall &call : boxes.Calls())
        std::fprintf(stderr, "message box: %s\n", qPrintable(call.prompt));
    simulator.Stop();
    return done ? 0 : 1;
}
