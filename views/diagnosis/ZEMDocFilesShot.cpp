// Not part of the library: renders the session, server file and console show views with data
// from a simulator into PNGs to look at. Usage: zemdiagservershot <folder>

#include "platform/controls/ListView.h"
#include "platform/controls/RichTextBox.h"
#include "simulator/testing/SimulatorProcess.h"
#include "views/diagnosis/DiagnosisTestHost.h"
#include "views/diagnosis/ZEMDocFiles.h"
#include "views/diagnosis/ZEMDocSessions.h"
#include "views/diagnosis/ZEMDocShows.h"

#include <QApplication>
#include <QDir>
#include <QImage>

#include <cstdio>

namespace {

// The instance name has to be the one main passes to Connect, DB1 in both places; otherwise there
// is nothing to render.
const QByteArray Profile = R"(<zemsim>
  <server name="localhost" release="7.6.00.12">
    <instance name="DB1" state="ONLINE" knldiagLines="60" userRows="6">
      <operator name="dbm" password="dbm"/>
    </instance>
  </server>
</zemsim>)";

// Renders the widget through grab(), so no screen capture is involved; the image format follows
// the suffix of the name. The path goes to stdout on success and to stderr on failure.
bool Save(QWidget &widget, const QString &folder, const QString &name)
{
    const QString path = QDir(folder).filePath(name);
    if (!widget.grab().toImage().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

// Handling an event can post further ones, such as a layout request followed by a paint, so a
// single pass may leave the picture half laid out. Five rounds keep the wait bounded.
void Settle()
{
    for (int round = 0; round < 5; ++round)
        QApplication::processEvents();
}

// The list of a list-and-text view, then the text of its row through the view command.
bool SaveListAndText(zemviews::testing::DiagnosisTestHost &host, zemviews::DiagnosisView &view,
                     platform::controls::ListView &list, int row, qint32 viewKey,
                     const QString &folder, const QString &name)
{
    host.Place(view);
    host.Bind(view);
    Settle();
    bool ok = Save(host.window, folder, name + QStringLiteral("-list.png"));
    // Selecting a row in code is not a click, so ItemClick is emitted by hand as well; the view
    // command that follows then acts on this row.
    list.SetSelectedItem(&list.ListItems().Item(row));
    emit list.ItemClick(&list.ListItems().Item(row));
    host.Click(viewKey);
    Settle();
    // Save stands before "&& ok" so that the text picture is still written when the list picture
    // failed.
    ok = Save(host.window, folder, name + QStringLiteral("-text.png")) && ok;
    host.Leave(view);
    return ok;
}

} // namespace

// Returns 1 for a missing folder argument, a simulator or connection that fails, or a picture that
// could not be written. A failed picture does not stop the later ones.
int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: zemdiagservershot <folder>\n");
        return 1;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    zemsim::testing::ProcessOptions options;
    options.profileXml = Profile;
    zemsim::testing::SimulatorProcess simulator(options);
    if (!simulator.Start()) {
        std::fprintf(stderr, "%s\n", qPrintable(simulator.Error()));
        return 1;
    }
    bool ok = true;
    {
        // Locals die in reverse order: the views go first, then the host, and the block ends
        // before simulator.Stop(), while the server is still there.
        zemviews::testing::DiagnosisTestHost host;
        if (!host.Connect(simulator.Address(), QStringLiteral("DB1"))) {
            std::fprintf(stderr, "%s\n", qPrintable(host.error));
            return 1;
        }

        zemviews::ZEMDocSessions sessions;
        host.Place(sessions);
        host.Bind(sessions);
        sessions.lvwSessions()->ListItems().Item(2).SetChecked(true);
        sessions.lvwSessions()->ListItems().Item(4).SetChecked(true);
        Settle();
        ok = Save(host.window, folder, QStringLiteral("sessions.png")) && ok;
        host.Leave(sessions);
        // The views share one host window, so a finished view is hidden to keep it out of the next
        // picture.
        sessions.hide();

        zemviews::ZEMDocFiles files;
        ok = SaveListAndText(host, files, *files.lvwFiles(), 3, zemviews::cmdFilesView, folder,
                             QStringLiteral("files"))
             && ok;
        files.hide();

        zemviews::ZEMDocShows shows;
        ok = SaveListAndText(host, shows, *shows.lvwShows(), 2, zemviews::cmdShowsView, folder,
                             QStringLiteral("shows"))
             && ok;
        sessions.CleanUp();
        files.CleanUp();
        shows.CleanUp();
    }
    simulator.Stop();
    return ok ? 0 : 1;
}
