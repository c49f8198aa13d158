// Not part of the program: opens the main window on a folder of simulated instances in every
// state (not connected, offline, admin, admin with a full data area, standby, online, online
// with a full log, stopped incorrectly), connects them and renders the window to PNGs.
// Usage: zemconnectshot <folder>   (QT_SCALE_FACTOR=2 for the scale 2 shots)

#include "client/mainwindow/MainWindowShotTesting_p.h"
#include "client/mainwindow/modDBColumns.h"
#include "controls/panes/SplitterBox.h"
#include "platform/controls/ListView.h"
#include "settings/Settings.h"

#include <QApplication>
#include <QTreeWidget>

namespace {

// One simulated server with eight instances, each in the state that its row should show. The
// attributes logFull and dataFull mark the two full areas. NOLOGON is online here, but main does
// not log on to it, so that the list has an unconnected row.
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

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    zemclient::testing::MainWindowShot shot(argc, argv, "zemconnectshot", Profile);
    // A nonzero status ends the run with that status as the exit code, before the landscape is
    // written.
    if (shot.Status() != 0)
        return shot.Status();
    zemsim::testing::SimulatorProcess &sim = shot.Sim();
    std::vector<zemclient::testing::LandscapeEntry> entries;
    // The last field says whether the loop further down logs on; the names have the form
    // address:instance, under which GetDatabase is asked for them later.
    for (const char *name : {"PRODDB", "LOGFULL", "MAINT", "DATAFULL", "SPARE", "COLD", "CRASHED"})
        entries.push_back({sim.Address() + u':' + QLatin1StringView(name),
                           QStringLiteral("Production"), QStringLiteral("7.6.00.12"), 0, true});
    entries.push_back({sim.Address() + QStringLiteral(":NOLOGON"), QStringLiteral("Production"),
                       QStringLiteral("7.6.00.12"), 0, false});
    const QString file = shot.LandscapeFile();
    if (!zemclient::testing::WriteLandscape(file, entries))
        return 1;
    {
        // The state columns first, then the descriptive ones.
        zemsettings::Document document;
        // Loads the file just written, changes the column setting and saves it, all before the
        // window opens on it.
        document.Load(file);
        QStringList shown;
        // Gives a 1 or 0 for each column, later joined by commas: 0 to 8, 10 and 14 are shown, and
        // the rest, such as 9, are not.
        for (int column = 0; column < zemclient::modDBColumns::ColumnCount; ++column)
            shown << (column <= 8 || column == 10 || column == 14 ? QStringLiteral("1")
                                                                  : QStringLiteral("0"));
        document.Configuration()->Settings()->SetDBListColVisible(shown.join(u','));
        document.Save(file);
    }
    zemclient::Application application;
    zemclient::frmZEM *window = shot.Open(application, file);
    if (!window)
        return 1;
    QTreeWidget *tree = window->Tree();
    QTreeWidgetItem *production = tree->topLevelItem(0)->child(0);
    // The item is made current in code, so the click handler is called directly after it, as no
    // mouse is involved.
    tree->setCurrentItem(production);
    window->NodeClick(production);
    for (const auto &entry : entries) {
        if (entry.logon)
            window->DatabaseLogon(application.Configuration()->GetDatabase(entry.name).get());
    }
    auto &items = window->DatabaseList()->ListItems();
    // List keys are DB plus the entry name, so the lookup is built from the same address. When the
    // row is not found, the shots are taken without this selection.
    if (platform::controls::ListItem *prod
        = items.Find(QStringLiteral("DB") + sim.Address() + QStringLiteral(":PRODDB"))) {
        window->DatabaseList()->setFocus();
        window->FocusSetType(3);
        window->DatabaseList()->setCurrentItem(prod);
        window->DatabaseListItemClick(prod);
    }
    bool ok = shot.Save(window, QStringLiteral("connect-states-1280.png"));
    // The list gets the room for every row.
    window->Panes()->SetPercentString(QStringLiteral("100030070060040025075"));
    window->Panes()->Refresh();
    // Save stands before && ok, so a failed earlier shot does not keep later ones from being
    // taken, and ok still ends false.
    ok = shot.Save(window, QStringLiteral("connect-states-rows-1280.png")) && ok;
    // The narrow shot reuses the same window with the pane layout set above.
    window->resize(900, 640);
    ok = shot.Save(window, QStringLiteral("connect-states-900.png")) && ok;
    application.HideForm();
    return ok ? 0 : 1;
}
