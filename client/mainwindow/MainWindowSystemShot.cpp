// Not part of the program: opens the main window on a hot standby system served by the
// simulator and on an instance registered under two names of its server, and renders the
// system's node, the list under All, and that list after each instance went to admin through
// one of its rows, to PNGs in a folder.
// Usage: zemsystemshot <folder>   (QT_SCALE_FACTOR=2 for the scale 2 shots)

#include "client/mainwindow/MainWindowShotTesting_p.h"
#include "commands/CommandList.h"
#include "commands/ToolBar.h"
#include "platform/controls/ListView.h"
#include "platform/win/MsgBox.h"

#include <QAction>
#include <QApplication>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

const char SystemProfile[] = R"(<zemsim>
  <server name="localhost" release="7.6.00.12" instroot="/opt/zem/7.6.00">
    <instance name="SALES" state="ONLINE"><operator name="dbm" password="dbm"/>
      <hotstandby official="localhost" current="127.0.0.1">
        <node number="1" name="127.0.0.1" state="ONLINE"/>
        <node number="2" name="salesb" state="STANDBY"/>
      </hotstandby>
    </instance>
    <instance name="PRODDB" state="ONLINE"><operator name="dbm" password="dbm"/></instance>
  </server>
</zemsim>)";

bool Show(zemclient::frmZEM *window, const QString &key)
{
    for (QTreeWidgetItemIterator it(window->Tree()); *it; ++it) {
        if (zemclient::NodeKeyOf(*it) == key) {
            window->Tree()->setCurrentItem(*it);
            window->NodeClick(*it);
            return true;
        }
    }
    return false;
}

void Select(zemclient::frmZEM *window, const QString &name)
{
    if (auto *row = window->DatabaseList()->ListItems().Find(QStringLiteral("DB") + name)) {
        window->DatabaseList()->setFocus();
        window->FocusSetType(3);
        window->DatabaseList()->setCurrentItem(row);
        window->DatabaseListItemClick(row);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    zemclient::testing::MainWindowShot shot(argc, argv, "zemsystemshot", SystemProfile);
    if (shot.Status() != 0)
        return shot.Status();
    zemsim::testing::SimulatorProcess &sim = shot.Sim();
    const QString official = QStringLiteral("localhost:%1:SALES").arg(sim.Port());
    const QString prod = sim.Address() + QStringLiteral(":PRODDB");
    const QString twin = QStringLiteral("localhost:%1:PRODDB").arg(sim.Port());
    const QString file = shot.LandscapeFile();
    if (!zemclient::testing::WriteLandscape(
            file, {{official, QStringLiteral("Sales"), QStringLiteral("7.6.00.12"), 0, true},
                   {prod, QStringLiteral("Sales"), QStringLiteral("7.6.00.12"), 0, true},
                   {twin, QStringLiteral("Sales"), QStringLiteral("7.6.00.12"), 0, true}}))
        return 1;
    platform::win::ScriptedDialogs dialogs;
    zemclient::Application application;
    zemclient::frmZEM *window = shot.Open(application, file);
    if (!window || !Show(window, QStringLiteral("/*/Sales")))
        return 1;
    for (const QString &name : {official, prod, twin}) {
        Select(window, name);
        window->Command(32);
    }
    bool ok = Show(window, QStringLiteral("HS") + official.toUpper());
    ok = shot.Save(window, QStringLiteral("system-nodes-1280.png")) && ok;
    ok = Show(window, QStringLiteral("ALL")) && ok;
    ok = shot.Save(window, QStringLiteral("system-all-1280.png")) && ok;
    // To admin through one row of each instance: every row of the instance follows.
    for (const QString &name : {official, prod}) {
        Select(window, name);
        dialogs.Answer(platform::win::vbYes);
        for (QAction *action : window->ControlToolBar()->InnerToolBar()->actions())
            if (QString(action->toolTip()).remove(u'&') == u"Admin" && action->isEnabled())
                action->trigger();
    }
    ok = shot.Save(window, QStringLiteral("system-all-admin-1280.png")) && ok;
    window->resize(800, 600);
    ok = shot.Save(window, QStringLiteral("system-all-admin-800.png")) && ok;
    application.HideForm();
    return ok ? 0 : 1;
}
