// Not part of the program: opens the main window on a landscape of folders, servers and
// instances (two of them on a simulator, one connected) and renders it at 1280x800 and
// 800x600, with the overview of a connected instance and with a view, and its File, View and
// Instance menus open, to PNGs in a folder.
// Usage: zemmainwindowshot <folder>   (QT_SCALE_FACTOR=2 for the scale 2 shots)

#include "client/mainwindow/MainWindowShotTesting_p.h"
#include "platform/controls/ListView.h"
#include "platform/testing/TestEnvironment.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTreeWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    zemclient::testing::MainWindowShot shot(argc, argv, "zemmainwindowshot",
                                            zemclient::testing::DefaultProfile);
    if (shot.Status() != 0)
        return shot.Status();
    zemsim::testing::SimulatorProcess &sim = shot.Sim();
    const QString file = shot.LandscapeFile();
    if (!zemclient::testing::WriteLandscape(file, zemclient::testing::DefaultLandscape(sim.Address())))
        return 1;
    zemclient::Application application;
    zemclient::frmZEM *window = shot.Open(application, file);
    if (!window)
        return 1;
    bool ok = shot.Save(window, QStringLiteral("mainwindow-start-1280.png"));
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
    ok = shot.Save(window, QStringLiteral("mainwindow-connected-1280.png")) && ok;
    // The menus with the keys of their entries.
    if (auto *bar = window->findChild<QMenuBar *>()) {
        for (QAction *top : bar->actions()) {
            const QString name = top->text().remove(u'&');
            if (!top->menu() || (name != u"File" && name != u"View" && name != u"Instance"))
                continue;
            top->menu()->popup(bar->mapToGlobal(bar->actionGeometry(top).bottomLeft()));
            ok = shot.Save(top->menu(), QStringLiteral("mainwindow-menu-%1.png").arg(name.toLower()))
                 && ok;
            top->menu()->close();
        }
    }
    window->resize(800, 600);
    ok = shot.Save(window, QStringLiteral("mainwindow-connected-800.png")) && ok;
    window->resize(1280, 800);
    window->Command(66);
    ok = shot.Save(window, QStringLiteral("mainwindow-view-1280.png")) && ok;
    application.HideForm();
    return ok ? 0 : 1;
}
