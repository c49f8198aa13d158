// Not part of any library: opens the main window on the demo landscape, as scripts/demo does,
// and renders it at 1280x800 to PNGs in a folder: the tree and instance list, the overview of
// the instance with the nearly full data area, that of the instance with the full log area, the
// backup history page and the command line after a save.
// Usage: zemdemoshots <folder>   (QT_SCALE_FACTOR=2 for the scale 2 shots)

#include "client/app/Application.h"
#include "client/mainwindow/MainWindowTesting_p.h"
#include "client/mainwindow/frmZEM.h"
#include "demo/DemoLandscape.h"
#include "platform/controls/ListView.h"
#include "simulator/testing/SimulatorProcess.h"
#include "views/diagnosis/ZEMDocCommand.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <cstdio>
#include <functional>

namespace {

using zemclient::frmZEM;

bool WaitFor(const std::function<bool()> &done)
{
    const QDeadlineTimer deadline(20000);
    while (!done() && !deadline.hasExpired())
        QTest::qWait(5);
    return done();
}

bool Save(QWidget *window, const QString &folder, const QString &name)
{
    for (int i = 0; i < 20; ++i)
        QTest::qWait(10);
    const QString path = QDir(folder).filePath(name);
    if (!window->grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

bool Choose(frmZEM *window, const QStringList &path)
{
    QList<QAction *> actions = window->menuBar()->actions();
    QAction *found = nullptr;
    for (const QString &text : path) {
        found = nullptr;
        for (QAction *action : actions) {
            if (action->text() == text && action->isVisible())
                found = action;
        }
        if (!found)
            return false;
        if (found->menu()) {
            emit found->menu()->aboutToShow();
            actions = found->menu()->actions();
        }
    }
    if (!found || !found->isEnabled())
        return false;
    found->trigger();
    return true;
}

// A folder below the root, or a node at the top of the tree.
QTreeWidgetItem *Node(frmZEM *window, const QString &name)
{
    QTreeWidget *tree = window->Tree();
    for (int top = 0; top < tree->topLevelItemCount(); ++top) {
        QTreeWidgetItem *item = tree->topLevelItem(top);
        if (item->text(0) == name)
            return item;
        for (int i = 0; top == 0 && i < item->childCount(); ++i) {
            if (item->child(i)->text(0) == name)
                return item->child(i);
        }
    }
    return nullptr;
}

bool Select(frmZEM *window, const QString &folderName, const QString &instance)
{
    if (QTreeWidgetItem *node = Node(window, folderName)) {
        window->Tree()->setCurrentItem(node);
        window->NodeClick(node);
        if (instance.isEmpty())
            return true;
        auto *item = window->DatabaseList()->ListItems().Find(QStringLiteral("DB") + instance);
        if (!item)
            return false;
        window->DatabaseList()->setFocus();
        window->FocusSetType(3);
        window->DatabaseList()->setCurrentItem(item);
        window->DatabaseListItemClick(item);
        return true;
    }
    return false;
}

bool Connect(frmZEM *window, const QString &folderName, const QString &instance)
{
    return Select(window, folderName, instance)
           && Choose(window, {QStringLiteral("&Instance"), QStringLiteral("C&onnect")})
           && WaitFor([&] { return window->Context().LibDB() != nullptr; });
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: zemdemoshots <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toLocal8Bit());
    qputenv("ZEM_CODEC_KEYRING", "off");

    zemsim::testing::SimulatorProcess sim;
    if (!sim.Start()) {
        std::fprintf(stderr, "simulator: %s\n", qPrintable(sim.Error()));
        return 1;
    }
    std::vector<int> ports;
    for (size_t server = 0; server < zemdemo::DemoServers().size(); ++server)
        ports.push_back(sim.Port(int(server)));
    const QString file = home.path() + QStringLiteral("/Demo.zem");
    QString error;
    if (!zemdemo::WriteLandscape(file, ports, error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    zemclient::Application application;
    frmZEM *window = zemclient::testing::StartMainWindow(application, file);
    if (!window)
        return 1;
    window->showNormal();
    window->resize(1280, 800);
    const QString prod = zemdemo::InstanceName(ports[1], QStringLiteral("PRODDB"));
    const QString erp = zemdemo::InstanceName(ports[2], QStringLiteral("ERP"));

    bool ok = true;
    const struct
    {
        const char *folder;
        int server;
        const char *instance;
    } connects[] = {{"Test", 0, "DEMO"},     {"Test", 1, "PRODQA"},      {"Test", 2, "ERPTEST"},
                    {"Archive", 3, "ARCHIVE"}, {"Production", 2, "ERP"}, {"Production", 1, "PRODDB"}};
    for (const auto &entry : connects) {
        const QString name = zemdemo::InstanceName(ports[size_t(entry.server)], QLatin1String(entry.instance));
        ok = Connect(window, QLatin1String(entry.folder), name) && ok;
    }
    ok = Save(window, folder, QStringLiteral("demo-overview-data-full.png")) && ok;
    ok = Select(window, QStringLiteral("Production"), erp) && ok;
    ok = Save(window, folder, QStringLiteral("demo-overview-log-full.png")) && ok;
    ok = Select(window, QStringLiteral("All"), prod) && ok;
    ok = Save(window, folder, QStringLiteral("demo-tree-and-list.png")) && ok;
    ok = Select(window, QStringLiteral("Production"), prod) && ok;
    ok = Choose(window, {QStringLiteral("&Instance"), QStringLiteral("In&formation"),
                         QStringLiteral("Backup &History")})
         && ok;
    ok = Save(window, folder, QStringLiteral("demo-backup-history.png")) && ok;
    ok = Choose(window, {QStringLiteral("&Instance"), QStringLiteral("Co&mmand Line")}) && ok;
    zemviews::ZEMDocCommand *line = nullptr;
    if (WaitFor([&] { return (line = qobject_cast<zemviews::ZEMDocCommand *>(window->ActView())); })) {
        for (const char *command : {"util_connect", "backup_save \"FULL\" DATA RECOVERY"}) {
            line->cmbCommand()->setFocus();
            line->cmbCommand()->setEditText(QString::fromLatin1(command));
            QTest::keyClick(line->cmbCommand(), Qt::Key_Return);
        }
    }
    ok = Save(window, folder, QStringLiteral("demo-command-line.png")) && ok;
    application.HideForm();
    return ok ? 0 : 1;
}
