// Not part of the program: renders the start-up dialogs (connect, instance selection filled
// from a simulator, splash, about box, usage, the two error dialogs, help) to PNGs in a folder to look at.
// Usage: zemclientshot <folder>   (QT_SCALE_FACTOR=2 for the scale 2 shots)

#include "client/app/Application.h"
#include "client/app/HelpWindow.h"
#include "client/app/frmAbout.h"
#include "client/app/frmCmdLineOpt.h"
#include "client/app/frmCommError.h"
#include "client/app/frmConnect.h"
#include "client/app/frmDBSelection.h"
#include "client/app/frmError.h"
#include "simulator/testing/SimulatorProcess.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>

#include <cstdio>

namespace {

// Four instances give the selection shot releases and states that differ. PRODDB names no release
// of its own and takes the server's 7.6.00.12. LEGACY stays out of the picture, because the
// selection lists releases above 7.0.
const char Profile[] = R"(<zemsim>
  <server name="localhost" release="7.6.00.12" instroot="/opt/zem/7.6.00">
    <instance name="PRODDB" state="ONLINE"><operator name="dbm" password="dbm"/></instance>
    <instance name="LEGACY" release="7.0.01.05" instroot="/opt/zem/7.0.01" state="OFFLINE"><operator name="dbm" password="dbm"/></instance>
    <instance name="SALES" release="7.4.03.30" instroot="/opt/zem/7.4.03" state="ADMIN" kernels="FAST,SLOW"><operator name="dbm" password="dbm"/></instance>
    <instance name="WAREHOUSE" release="7.5.00.18" instroot="/opt/zem/7.5.00" state="ONLINE"><operator name="dbm" password="dbm"/></instance>
  </server>
</zemsim>)";

// Takes one picture of a widget that its caller has already filled. A picture that cannot be
// written is reported on stderr and returned as false, so that main can go on with the next one.
bool Save(QWidget &widget, const QString &folder, const QString &name)
{
    widget.show();
    // A dialog shrinks or grows to what its contents ask for; another kind of widget keeps the
    // size its caller gave it.
    if (qobject_cast<QDialog *>(&widget))
        widget.adjustSize();
    // The dialogs are shown without exec() and main runs no event loop, so the pending show,
    // resize and layout events are delivered here before the grab.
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

int main(int argc, char **argv)
{
    // Comes before the arguments are read: it takes the options Qt knows out of argc and argv,
    // which leaves the folder as argv[1].
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: zemclientshot <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    // Gathered with &=, which does not short-circuit: after one failed shot the others are still
    // taken, and the exit code is 1 at the end.
    bool ok = true;

    zemclient::frmConnect connect;
    connect.Prepare(QStringLiteral("dbhost.example.net"), 7210, QStringLiteral("PRODDB"),
                    QStringLiteral("dbm"), QStringLiteral("secret"), true, true, false, false,
                    false, false, false, true);
    ok &= Save(connect, folder, QStringLiteral("connect.png"));
    zemclient::frmConnect locked;
    locked.Prepare(QStringLiteral("dbhost.example.net"), 7210, QStringLiteral("PRODDB"),
                   QStringLiteral("dbm"), QString(), false, false, true, true, false, false, false,
                   false);
    ok &= Save(locked, folder, QStringLiteral("connect-locked.png"));

    zemsim::testing::ProcessOptions options;
    options.profileXml = QByteArray(Profile);
    zemsim::testing::SimulatorProcess sim(options);
    // The selection dialog is the one that gets its contents from a running server. If the
    // simulator does not start, this shot is missing and the rest follow.
    if (sim.Start()) {
        zemclient::frmDBSelection selection;
        if (selection.Fill(sim.Address()))
            ok &= Save(selection, folder, QStringLiteral("selection.png"));
        else
            ok = false;
        sim.Stop();
    } else {
        std::fprintf(stderr, "simulator: %s\n", qPrintable(sim.Error()));
        ok = false;
    }

    zemclient::frmAbout splash;
    splash.SetSplash(true);
    ok &= Save(splash, folder, QStringLiteral("splash.png"));
    zemclient::frmAbout about;
    ok &= Save(about, folder, QStringLiteral("about.png"));

    // Supplies the command line that the usage dialog points to. It is declared before the dialog
    // and therefore destroyed after it.
    zemclient::Application app;
    zemclient::frmCmdLineOpt usage;
    usage.SetCmdLine(&app.CmdLine());
    ok &= Save(usage, folder, QStringLiteral("usage.png"));

    zemclient::frmCommError broken;
    broken.Prepare(QStringLiteral("dbprod01:7210:PRODDB"), QStringLiteral("dbprod01:7210"),
                   QStringLiteral("PRODDB"));
    ok &= Save(broken, folder, QStringLiteral("commerror.png"));
    zemclient::frmError details;
    ok &= Save(details, folder, QStringLiteral("error.png"));

    zemclient::HelpWindow help;
    help.SetFolder(QCoreApplication::applicationDirPath() + QStringLiteral("/help"));
    help.ShowPage(QStringLiteral("start/connect.htm"));
    help.resize(560, 360);
    ok &= Save(help, folder, QStringLiteral("help.png"));
    return ok ? 0 : 1;
}
