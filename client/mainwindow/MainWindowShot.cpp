// Not part of the program: opens the main window on a landscape of folders, servers and
// instances (two of them on a simulator, one connected) and renders it at 1280x800 and
// 800x600, with the overview of a connected instance and with a view, to PNGs in a folder.
// Usage: zemmainwindowshot <folder>   (QT_SCALE_FACTOR=2 for the scale 2 shots)

#include "client/mainwindow/MainWindowTesting_p.h"
#include "platform/controls/ListView.h"
#include "platform/testing/TestEnvironment.h"
#include "simulator/testing/SimulatorProcess.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <cstdio>

namespace {

const char Profile[] = R"(<zemsim>
  <server name="localhost" release="7.6.00.12" instroot="/opt/zem/7.6.00">
    <instance name="PRODDB" state="ONLINE"><operator name="dbm" password="dbm"/></instance>
    <instance name="LEGACY" release="7.0.01.05" instroot="/opt/zem/7.0.01" state="OFFLINE"><operator name="dbm" password="dbm"/></instance>
  </server>
</zemsim>)";

bool Save(QWidget *window, const QString &folder, const QString &name)
{
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents();
        QTest::qWait(10);
    }
    const QString path = QDir(folder).filePath(name);
    if (!window->grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: zemmainwindowshot <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toLocal8Bit());

    zemsim::testing::ProcessOptions options;
    options.profileXml = Profile;
    zemsim::testing::SimulatorProcess sim(options);
    if (!sim.Start()) {
        std::fprintf(stderr, "simulator: %s\n", qPrintable(sim.Error()));
        return 1;
    }
    const QString file = home.path() + QStringLiteral("/Landscape.zem");
    if (!zemclient::testing::WriteLandscape(file, zemclient::testing::DefaultLandscape(sim.Address())))
        return 1;
    zemclient::Application application;
    zemclient::frmZEM *window = zemclient::testing::StartMainWindow(application, file);
    if (!window)
        return 1;
    window->showNormal();
    window->resize(1280, 800);
    bool ok = Save(window, folder, QStringLiteral("mainwindow-start-1280.png"));
    // The Production folder with its instances, the simulator's instance connected.
    QTreeWidget *tree = window->Tree();
    QTreeWidgetItem *production = tree->topLevelItem(0)->child(0);
    tree->setCurrentItem(production);
    window->NodeClick(production);
    auto &items = window->DatabaseList()->ListItems();
    platform::controls::ListItem *prod = items.Find(QStringLiteral("DB") + sim.Address() + QStringLiteral(":PRODDB"));
    if (prod) {
        window->DatabaseList()->setFocus();
        window->FocusSetType(3);
        window->DatabaseList()->setCurrentItem(prod);
        window->DatabaseListItemClick(prod);
        window->Command(32);
    }
    ok = Save(window, folder, QStringLiteral("mainwindow-connected-1280.png")) && ok;
    window->resize(800, 600);
    ok = Save(window, folder, QStringLiteral("mainwindow-connected-800.png")) && ok;
    window->resize(1280, 800);
    window->Command(66);
    ok = Save(window, folder, QStringLiteral("mainwindow-view-1280.png")) && ok;
    application.HideForm();
    return ok ? 0 : 1;
}
