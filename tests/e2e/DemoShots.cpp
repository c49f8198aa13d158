// Not part of any library: opens the main window on the demo landscape, as scripts/demo does,
// and renders it to PNGs in a folder: the first start without a session bus at its default
// size, then at 1280x800 the tree and instance list, the overview of the instance with the
// nearly full data area, that of the instance with the full log area, the backup history page (also at the default window size), the overview of an offline instance
// after an online one, the command line after a save and the backup wizard over the window
// while it saves.
// Usage: zemdemoshots <folder>   (QT_SCALE_FACTOR=2 for the scale 2 shots)

#include "client/app/Application.h"
#include "client/app/modZEM.h"
#include "client/mainwindow/LayoutState.h"
#include "client/mainwindow/MainWindowTesting_p.h"
#include "client/mainwindow/WizardStart.h"
#include "client/mainwindow/frmZEM.h"
#include "controls/pagehost/Framework.h"
#include "demo/DemoLandscape.h"
#include "objects/session/Database.h"
#include "platform/ipc/DBusInstanceNotifier.h"
#include "platform/controls/ListView.h"
#include "simulator/testing/SimulatorProcess.h"
#include "views/backup/ZEMDocMedia.h"
#include "views/diagnosis/ZEMDocCommand.h"
#include "wizards/backup/Application.h"
#include "wizards/backup/WizardData.h"
#include "wizards/backup/ctlWPGBackupMedia.h"
#include "wizards/backup/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDBusConnection>
#include <QDeadlineTimer>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>
#include <functional>

namespace {

using zemclient::frmZEM;

// Runs the event loop in 5 ms steps for at most 20 s. The condition is asked once more at the end,
// so one that comes true during the last step still counts. It is therefore evaluated at least
// twice even when it holds at once, and has to bear being repeated.
bool WaitFor(const std::function<bool()> &done)
{
    const QDeadlineTimer deadline(20000);
    while (!done() && !deadline.hasExpired())
        QTest::qWait(5);
    return done();
}

bool Save(QWidget *window, const QString &folder, const QString &name)
{
    // Twenty waits of 10 ms give the event loop at least 200 ms, so that layouts, paints and zero
    // timers still pending from the last step are done before the picture is taken.
    for (int i = 0; i < 20; ++i)
        QTest::qWait(10);
    const QString path = QDir(folder).filePath(name);
    // grab() renders the widget itself rather than copying the screen, so windows lying over it do
    // not show. The file format follows from the name's suffix.
    if (!window->grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

// The backup wizard started for the connected instance as the main window starts wizard 1,
// walked to a complete data backup on the medium and drawn over the window halfway through.
bool SaveBackupProgress(frmZEM *window, const QString &folder, const QString &medium)
{
    using namespace zemclient;
    // Taken from the session the main window holds at this moment, so an instance must be
    // connected and selected before the call.
    const WizardStart::Connection connection
        = WizardStart::ConnectionOf(window->Context().XmlDB(), window->Context().LibDB().get());
    zembackup::Application wizard;
    const QString input = WizardStart::StandardInputLine(connection);
    wizard.SetStandardInputReader([input] { return std::optional<QString>(input); });
    wizard.SetCommandLine(modZEM::CommandLineText(WizardStart::Arguments(connection)));
    wizard.ShowForm();
    zembackup::frmMain *form = wizard.Form();
    zempagehost::Framework *frame = wizard.Framework();
    if (!form)
        return false;
    // A button that is missing, hidden or disabled is passed over silently. A step that did not
    // happen shows only in the checks further down, such as the one on the page number.
    const auto click = [frame](int button) {
        QPushButton *push = frame->Button(button);
        if (push && push->isVisible() && push->isEnabled())
            push->click();
    };
    // Page 1 is passed only when the wizard opens on it. The Next after it is pressed in either
    // case and has to lead to the list of media.
    if (frame->SelectedPage() == 1)
        click(zempagehost::wbtNext);
    click(zempagehost::wbtNext);
    auto *list = form->pgcBackupMedia->docMedia->lvwMedia();
    const auto found = list->findItems(medium, Qt::MatchExactly, 0);
    if (found.isEmpty())
        return false;
    list->setCurrentItem(found.front());
    // Setting the current item from code is no mouse click, so the list's click signal is emitted
    // by hand for the page to learn of the choice.
    emit list->ItemClick(static_cast<platform::controls::ListItem *>(found.front()));
    click(zempagehost::wbtNext);
    // Checks the whole walk at once: if any click above had no effect, the wizard is not on page 7
    // and nothing is started.
    if (frame->SelectedPage() != 7)
        return false;
    bool saved = false;
    int refreshes = 0;
    // Connected before the save is started, so that no refresh is missed. The handler refers to
    // locals of this function, and form as the context object ends the connection when the window
    // is destroyed.
    QObject::connect(wizard.Data()->Database().get(), &zemobjects::Database::BackupState, form,
                     [&](zemobjects::ZEMBackupStateActionConstants action) {
                         // Other actions return before the counter is touched, so only refreshes
                         // count. The first makes it 1 and is skipped, the second makes it 2 and
                         // takes the picture, and from the third on it no longer matches, so there
                         // is one picture per run.
                         if (action != zemobjects::zemBSRefresh || ++refreshes != 2)
                             return;
                         // Put off to the next turn of the event loop, when the other receivers of
                         // this signal have run and the page can show the new figures.
                         QTimer::singleShot(0, form, [&] {
                             QImage screen = window->grab().toImage();
                             QPainter painter(&screen);
                             const QImage dialog = form->grab().toImage();
                             painter.drawImage((screen.width() - dialog.width()) / 2,
                                               (screen.height() - dialog.height()) / 2, dialog);
                             // The painter has to let go of the image before it is saved.
                             painter.end();
                             const QString path = QDir(folder).filePath(
                                 QStringLiteral("demo-backup-progress.png"));
                             saved = screen.save(path);
                             std::printf("%s\n", qPrintable(path));
                         });
                     });
    // The result is read soon after this click returns, so the picture has to be taken while the
    // click is still being handled. If no second refresh arrives by then, saved stays false and
    // the function reports failure.
    click(zempagehost::wbtUser);
    // The form is asked for again instead of using the earlier pointer, as the window may have
    // gone during the save.
    if (wizard.Form())
        wizard.Form()->close();
    return saved;
}

// Walks the menus one text per level, as in "&Instance", then "C&onnect". Texts are compared with
// their & marks but without the shortcut after the tab. An empty path, an unknown text or a
// disabled last entry gives false and triggers nothing.
bool Choose(frmZEM *window, const QStringList &path)
{
    QList<QAction *> actions = window->menuBar()->actions();
    QAction *found = nullptr;
    for (const QString &text : path) {
        found = nullptr;
        for (QAction *action : actions) {
            if (action->text().section(u'\t', 0, 0) == text && action->isVisible())
                found = action;
        }
        if (!found)
            return false;
        if (found->menu()) {
            // The menu is not really opened, so the signal is emitted by hand. Its handlers can
            // then bring the entries up to date before they are read in the next line.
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
        // Only the first top node is searched one level down; of the others just their own names
        // are compared.
        for (int i = 0; top == 0 && i < item->childCount(); ++i) {
            if (item->child(i)->text(0) == name)
                return item->child(i);
        }
    }
    return nullptr;
}

// Opens the folder first, because the instance is then looked up in the list under the key "DB"
// plus its name. With an empty instance name only the folder is opened.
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

// Each step runs only if the one before succeeded. Triggering the entry is not enough: success
// means that the context has a LibDB within the time limit.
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
    // Declared before the simulator and the main windows, so it is destroyed after them and the
    // folder outlasts everything that uses it. Pointing HOME and the configuration folder here
    // keeps the user's own settings out of the pictures.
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
    // The position in ports is the server's index in DemoServers(), which the instance names below
    // rely on.
    for (size_t server = 0; server < zemdemo::DemoServers().size(); ++server)
        ports.push_back(sim.Port(int(server)));
    const QString file = home.path() + QStringLiteral("/Demo.zem");
    QString error;
    if (!zemdemo::WriteLandscape(file, ports, error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    bool ok = true;
    {
        // The first start on a 1280x1024 screen without a session bus: the tree at its default
        // size and what the status bar says.
        const QDBusConnection none = QDBusConnection::connectToBus(
            QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("nobus"));
        platform::ipc::SetAnnouncementBus(none);
        zemclient::Application first;
        frmZEM *shown = zemclient::testing::StartMainWindow(first, file);
        platform::ipc::SetAnnouncementBus(std::nullopt);
        if (!shown)
            return 1;
        const zemclient::LayoutState::Placement size
            = zemclient::LayoutState::FirstPlacement(QRect(0, 0, 1280, 1024));
        shown->showNormal();
        shown->resize(size.width, size.height);
        shown->Tree()->expandAll();
        // The call stands left of && so that it runs even when ok is already false. One failed
        // step thus does not stop the remaining pictures, but the exit code still becomes 1.
        ok = Save(shown, folder, QStringLiteral("demo-first-start-nobus.png")) && ok;
        first.HideForm();
        QDBusConnection::disconnectFromBus(QStringLiteral("nobus"));
    }
    zemclient::Application application;
    frmZEM *window = zemclient::testing::StartMainWindow(application, file);
    if (!window)
        return 1;
    window->showNormal();
    window->resize(1280, 800);
    const QString prod = zemdemo::InstanceName(ports[1], QStringLiteral("PRODDB"));
    const QString erp = zemdemo::InstanceName(ports[2], QStringLiteral("ERP"));

    const struct
    {
        const char *folder;
        int server;
        const char *instance;
    } connects[] = {{"Test", 0, "DEMO"},     {"Test", 1, "PRODQA"},      {"Test", 2, "ERPTEST"},
                    {"Archive", 3, "ARCHIVE"}, {"Production", 2, "ERP"}, {"Production", 1, "PRODDB"}};
    // The order matters: the last entry, PRODDB in "Production", stays selected and is what the
    // next picture shows. ERP is connected before it, so its overview later needs only a
    // selection.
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
    // The history at the size a new settings file gives a 1024x768 screen.
    window->resize(819, 614);
    ok = Save(window, folder, QStringLiteral("demo-backup-history-default-size.png")) && ok;
    // Back to the common size, which the remaining pictures use.
    window->resize(1280, 800);
    // The overview of an instance that is not up, right after that of one that is.
    ok = Select(window, QStringLiteral("Production"), prod) && ok;
    ok = Select(window, QStringLiteral("Test"), zemdemo::InstanceName(ports[2], QStringLiteral("ERPTEST")))
         && ok;
    ok = Save(window, folder, QStringLiteral("demo-overview-offline-after-online.png")) && ok;
    ok = Select(window, QStringLiteral("Production"), prod) && ok;
    ok = Choose(window, {QStringLiteral("&Instance"), QStringLiteral("Co&mmand Line")}) && ok;
    zemviews::ZEMDocCommand *line = nullptr;
    // The lambda stores the view on each try, so line is set once the wait succeeds. Until the
    // active view is a command line, the cast gives nullptr and the wait goes on.
    if (WaitFor([&] { return (line = qobject_cast<zemviews::ZEMDocCommand *>(window->ActView())); })) {
        for (const char *command : {"util_connect", "backup_save \"FULL\" DATA RECOVERY"}) {
            line->cmbCommand()->setFocus();
            line->cmbCommand()->setEditText(QString::fromLatin1(command));
            QTest::keyClick(line->cmbCommand(), Qt::Key_Return);
        }
    }
    ok = Save(window, folder, QStringLiteral("demo-command-line.png")) && ok;
    ok = SaveBackupProgress(window, folder, QStringLiteral("FULL")) && ok;
    application.HideForm();
    // 0 only if every step succeeded, 1 for any failure; a missing folder argument has already
    // ended the program with 2.
    return ok ? 0 : 1;
}
