// Not part of the program: opens the main window on a folder of simulated instances in every
// state (not connected, offline, admin, admin with a full data area, standby, online, online
// with a full log, stopped incorrectly), connects them and renders the window to PNGs.
// Usage: zemconnectshot <folder>   (QT_SCALE_FACTOR=2 for the scale 2 shots)

#include "client/mainwindow/MainWindowTesting_p.h"
#include "client/mainwindow/modDBColumns.h"
#include "controls/panes/SplitterBox.h"
#include "platform/controls/ListView.h"
#include "settings/Settings.h"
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
    <instance name="LOGFULL" state="ONLINE" logFull="YES"><operator name="dbm" password="dbm"/></instance>
    <instance name="MAINT" state="ADMIN"><operator name="dbm" password="dbm"/></instance>
    <instance name="DATAFULL" state="ADMIN" dataFull="YES"><operator name="dbm" password="dbm"/></instance>
    <instance name="SPARE" state="STANDBY"><operator name="dbm" password="dbm"/></instance>
    <instance name="COLD" state="OFFLINE"><operator name="dbm" password="dbm"/></instance>
    <instance name="CRASHED" state="STOPPED INCORRECTLY"><operator name="dbm" password="dbm"/></instance>
    <instance name="NOLOGON" state="ONLINE"><operator name="dbm" password="dbm"/></instance>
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
        std::fprintf(stderr, "usage: zemconnectshot <folder>\n");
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
    std::vector<zemclient::testing::LandscapeEntry> entries;
    for (const char *name : {"PRODDB", "LOGFULL", "MAINT", "DATAFULL", "SPARE", "COLD", "CRASHED"})
        entries.push_back({sim.Address() + u':' + QLatin1StringView(name),
                           QStringLiteral("Production"), QStringLiteral("7.6.00.12"), 0, true});
    entries.push_back({sim.Address() + QStringLiteral(":NOLOGON"), QStringLiteral("Production"),
                       QStringLiteral("7.6.00.12"), 0, false});
    const QString file = home.path() + QStringLiteral("/Landscape.zem");
    if (!zemclient::testing::WriteLandscape(file, entries))
        return 1;
    {
        // The state columns first, then the descriptive ones.
        zemsettings::Document document;
        document.Load(file);
        QStringList shown;
        for (int column = 0; column < zemclient::modDBColumns::ColumnCount; ++column)
            shown << (column <= 8 || column == 10 || column == 14 ? QStringLiteral("1")
                                                                  : QStringLiteral("0"));
        document.Configuration()->Settings()->SetDBListColVisible(shown.join(u','));
        document.Save(file);
    }
    zemclient::Application application;
    zemclient::frmZEM *window = zemclient::testing::StartMainWindow(application, file);
    if (!window)
        return 1;
    window->showNormal();
    window->resize(1280, 800);
    QTreeWidget *tree = window->Tree();
    QTreeWidgetItem *production = tree->topLevelItem(0)->child(0);
    tree->setCurrentItem(production);
    window->NodeClick(production);
    for (const auto &entry : entries) {
        if (entry.logon)
            window->DatabaseLogon(application.Configuration()->GetDatabase(entry.name).get());
    }
    auto &items = window->DatabaseList()->ListItems();
    if (platform::controls::ListItem *prod
        = items.Find(QStringLiteral("DB") + sim.Address() + QStringLiteral(":PRODDB"))) {
        window->DatabaseList()->setFocus();
        window->FocusSetType(3);
        window->DatabaseList()->setCurrentItem(prod);
        window->DatabaseListItemClick(prod);
    }
    bool ok = Save(window, folder, QStringLiteral("connect-states-1280.png"));
    // The list gets the room for every row.
    window->Panes()->SetPercentString(QStringLiteral("100030070060040025075"));
    window->Panes()->Refresh();
    ok = Save(window, folder, QStringLiteral("connect-states-rows-1280.png")) && ok;
    window->resize(900, 640);
    ok = Save(window, folder, QStringLiteral("connect-states-900.png")) && ok;
    application.HideForm();
    return ok ? 0 : 1;
}
