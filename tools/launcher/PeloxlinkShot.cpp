// Not part of the program: renders the launcher's window with a landscape of tools and its
// connect dialog with each option panel to PNGs in a folder to look at.
// Usage: peloxlinkshot <folder>   (QT_SCALE_FACTOR=2 for the scale 2 shots)

#include "platform/shell/Shell.h"
#include "tools/launcher/LauncherTesting_p.h"
#include "tools/launcher/ProgramSearch.h"
#include "tools/launcher/frmConnect.h"
#include "tools/launcher/frmPeloxlink.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <cstdio>

namespace {

namespace lt = zemlauncher::testing;

// Shows the widget, grabs it and hides it again, so one picture is finished before the next window
// appears. A file that cannot be written is reported on standard error and gives false.
bool Save(QWidget &widget, const QString &folder, const QString &name)
{
    widget.show();
    // Lets the pending show and layout events run, so the grab has the final sizes.
    QApplication::processEvents();
    const QString path = QDir(folder).filePath(name);
    if (!widget.grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    widget.hide();
    return true;
}

} // namespace

// Returns 2 without a folder argument, 1 when a picture could not be written and 0 when all were
// saved.
int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: peloxlinkshot <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    // Holds the made-up tools and the hive, and is removed with its content when main returns.
    QTemporaryDir landscape;
    const QString root = landscape.path();
    // The main program's row needs a real zemclient beside this program; the other registered
    // tools are made below.
    const QString bin = platform::shell::ProgramFolder();
    // Two analyzers in different folders give two rows, the product folder's before the
    // installation's.
    lt::MakeToolFile(root + QStringLiteral("/opt/pelox/programs/bin/zemanalyzer"), QStringLiteral("7.6.0.25"));
    lt::MakeToolFile(root + QStringLiteral("/opt/pelox/db/7.4.03/bin/zemanalyzer"), QStringLiteral("7.4.3.32"));
    lt::MakeToolFile(root + QStringLiteral("/opt/querdesk/querdesk"), QStringLiteral("7.3.0.40"));
    lt::WriteMachineHive(root + QStringLiteral("/machine.reg"), root + QStringLiteral("/opt/pelox/programs"),
                         {root + QStringLiteral("/opt/pelox/db/7.4.03")},
                         {QStringLiteral("zemclient.Application=") + bin + QStringLiteral("/zemclient"),
                          QStringLiteral("Querdesk.Querdesk73=") + root + QStringLiteral("/opt/querdesk/querdesk"),
                          // uninstalled by hand: named below the list
                          QStringLiteral("Querdesk.QUERDK=/opt/querdesk-7.2/querdesk")});
    // Has to be set before Load, which reads the hive.
    qputenv("ZEM_MACHINE_HIVE", (root + QStringLiteral("/machine.reg")).toLocal8Bit());

    bool ok = true;
    zemlauncher::frmPeloxlink form;
    form.Load(bin);
    form.lvwPrograms->setCurrentItem(form.lvwPrograms->topLevelItem(0));
    // Save stands on the right of the assignment, so it runs even after an earlier failure and one
    // bad file does not cost the remaining pictures.
    ok &= Save(form, folder, QStringLiteral("peloxlink.png"));

    // One entry for each picture: the type that selects the option panel, the file to write and
    // the label for the dialog's header.
    const struct
    {
        int type;
        const char *file;
        const char *label;
    } panels[] = {{zemlauncher::toolZemwork, "connect-main.png", "Zemwork Quenz"},
                  {zemlauncher::toolQuerdesk, "connect-sql.png", "Querdesk"},
                  {zemlauncher::toolAnalyzer, "connect-analyzer.png", "DB Analyzer"},
                  {zemlauncher::toolXProbe, "connect-probe.png", "Check Routing (x_probe)"},
                  {zemlauncher::toolCommandLine, "connect-cli.png", "ZEM Command Line"}};
    for (const auto &panel : panels) {
        // A new dialog for each panel, so the analyzer's values cannot show up in the pictures
        // after it.
        zemlauncher::frmConnect dialog;
        // The picture is asked for at 32 with the dialog's pixel ratio, so it stays sharp in the
        // scale 2 shots.
        dialog.SetHeader(zemlauncher::frmPeloxlink::ToolPicture(panel.type, 32, dialog.devicePixelRatioF()),
                         QString::fromLatin1(panel.label), QStringLiteral("7.6.0.25"), QStringLiteral("17/12/2026"),
                         root + QStringLiteral("/opt/pelox/programs/bin"));
        // A reference into the dialog: what is written here is the dialog's own data, and it is
        // filled before Prepare so that the controls can take it over.
        zemlauncher::ConnectData &data = dialog.Data();
        data.ApplicationType = panel.type;
        data.Server = QStringLiteral("dbhost.example.net:7210");
        data.Database = QStringLiteral("PRODDB");
        data.User = QStringLiteral("dbm");
        // Sample values for the fields that belong to the analyzer alone.
        if (panel.type == zemlauncher::toolAnalyzer) {
            data.DBAInterval = QStringLiteral("3725");
            data.DBANumber = QStringLiteral("10");
            data.DBAOutDir = QStringLiteral("/var/tmp/analyzer");
            data.DBAOutLevel = QStringLiteral("2");
        }
        dialog.Prepare();
        ok &= Save(dialog, folder, QString::fromLatin1(panel.file));
    }
    return ok ? 0 : 1;
}
