// Not part of the program: opens the main window on folders, servers and instances and
// renders the tree and the instance list, whose bars run through every zone, to PNGs.
// Usage: zemtreeshot <folder>   (QT_SCALE_FACTOR=2 for the scale 2 shots)

#include "client/mainwindow/CmdObject.h"
#include "client/mainwindow/DragCursors.h"
#include "client/mainwindow/MainWindowShotTesting_p.h"
#include "client/mainwindow/modDBColumns.h"
#include "controls/panes/SplitterBox.h"
#include "platform/controls/ListView.h"
#include "platform/win/MsgBox.h"
#include "settings/Databases.h"

#include <QApplication>
#include <QPainter>
#include <QDir>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

// The simulator serves PRODDB alone. The instances in Rows exist only as settings entries, so main
// writes their column values into the list itself.
const char Profile[] = R"(<zemsim>
  <server name="localhost" release="7.6.00.12" instroot="/opt/zem/7.6.00">
    <instance name="PRODDB" state="ONLINE"><operator name="dbm" password="dbm"/></instance>
  </server>
</zemsim>)";

struct Row
{
    const char *name;
    // Data, log and sessions hold four groups of three digits, the value and then its three
    // thresholds: 035070080090 is 35 against 70, 80 and 90, so below the first.
    const char *data;
    const char *log;
    const char *sessions;
    const char *hitRate;
};

// Values in every zone: below the first threshold, between them, beyond the last, empty,
// a text in place of a bar, and a zone of width zero.
const Row Rows[] = {
    {"dbhost01:ARCHIVE", "035070080090", "012070080090", "005070080090", "99.87 %"},
    {"dbhost01:HR", "075070080090", "085070080090", "095070080090", "97.10 %"},
    {"dbhost01:PAYROLL", "100070080090", "Writer is OFF", "000070080090", "88.00 %"},
    {"testbox:QA", "085070070090", "", "050070080090", ""},
    {"testbox:STAGE", "001070080090", "060070080090", "079070080090", "100.00 %"},
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    zemclient::testing::MainWindowShot shot(argc, argv, "zemtreeshot", Profile);
    // Must come before Sim(), which dereferences a pointer that is still null when the folder
    // argument was left out.
    if (shot.Status() != 0)
        return shot.Status();
    zemsim::testing::SimulatorProcess &sim = shot.Sim();
    std::vector<zemclient::testing::LandscapeEntry> entries;
    for (const Row &row : Rows)
        entries.push_back({QString::fromLatin1(row.name), QStringLiteral("Production"),
                           QStringLiteral("7.6.00.12"), 0});
    entries.push_back({sim.Address() + QStringLiteral(":PRODDB"), QStringLiteral("Test"),
                       QStringLiteral("7.6.00.12"), 0, true});
    const QString file = shot.LandscapeFile();
    if (!zemclient::testing::WriteLandscape(file, entries))
        return 1;
    {
        // WriteLandscape makes folders only directly under the root, so the nested ones are added
        // to the saved file here, before Open reads it.
        zemsettings::Document document;
        document.Load(file);
        auto root = document.Configuration()->Tree()->Node();
        root->Nodes()->ItemByName(QStringLiteral("Production"))->Nodes()->Add(QStringLiteral("Night Shift"));
        root->Nodes()->Add(QStringLiteral("Archive Systems"))->Nodes()->Add(QStringLiteral("2025"));
        document.Save(file);
    }
    zemclient::Application application;
    zemclient::frmZEM *window = shot.Open(application, file);
    if (!window)
        return 1;
    QTreeWidget *tree = window->Tree();
    tree->expandAll();
    // child(1) is only the fallback; the loop below picks the folder by its text, wherever it
    // stands under the root.
    QTreeWidgetItem *production = tree->topLevelItem(0)->child(1);
    for (int i = 0; i < tree->topLevelItem(0)->childCount(); ++i)
        if (tree->topLevelItem(0)->child(i)->text(0) == QStringLiteral("Production"))
            production = tree->topLevelItem(0)->child(i);
    tree->setCurrentItem(production);
    // setCurrentItem emits no click, so the window's handler is called directly.
    window->NodeClick(production);
    auto *list = window->DatabaseList();
    using namespace zemclient;
    for (const Row &row : Rows) {
        auto *item = list->ListItems().Find(QStringLiteral("DB") + QString::fromLatin1(row.name));
        // A row that is not found stays without values and does not change the exit code.
        if (!item)
            continue;
        modDBColumns::SetSubItem(item, modDBColumns::colState, QStringLiteral("Online"));
        modDBColumns::SetSubItem(item, modDBColumns::colData, QString::fromLatin1(row.data));
        modDBColumns::SetSubItem(item, modDBColumns::colLog, QString::fromLatin1(row.log));
        modDBColumns::SetSubItem(item, modDBColumns::colSessions, QString::fromLatin1(row.sessions));
        modDBColumns::SetSubItem(item, modDBColumns::colHitRate, QString::fromLatin1(row.hitRate));
        modDBColumns::SetSubItem(item, modDBColumns::colAutoLog, QStringLiteral("ON"));
    }
    // Columns count from 1; the first and the sixth get 150 pixels, the others 110.
    for (int column = 1; column <= list->ColumnHeaders().Count(); ++column)
        list->ColumnHeaders().Item(column).SetWidthPixels(column <= 1 ? 150 : column == 6 ? 150 : 110);
    bool ok = shot.Save(window, QStringLiteral("tree-window-1280.png"));
    // The whole tree, taller than its pane.
    tree->resize(320, 420);
    // Grabbed at once rather than through Save, whose event processing could lay the tree out to
    // its pane again. The save stands left of && so that it runs even after an earlier failure.
    ok = tree->grab().save(QDir(shot.Folder()).filePath(QStringLiteral("tree-folders.png"))) && ok;
    // A shown folder removed: its parent is current and shown.
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if ((*it)->text(0) == QStringLiteral("Night Shift")) {
            tree->setCurrentItem(*it);
            window->NodeClick(*it);
            platform::win::ScriptedDialogs dialogs;
            // Queued before the call, so that a question from FolderDelete finds its answer
            // waiting.
            dialogs.Answer(platform::win::vbYes);
            window->FolderDelete();
            // The search ends here because the tree has changed under the iterator.
            break;
        }
    }
    ok = tree->grab().save(QDir(shot.Folder()).filePath(QStringLiteral("tree-folder-removed.png")))
         && ok;
    ok = shot.Save(list, QStringLiteral("tree-instance-list.png")) && ok;
    // The instance list and the server list in the styles of the View menu.
    const auto styles = [&](platform::controls::ListView *shown, const QString &name) {
        for (qint32 key : {22, 23, 24}) {
            // Commands go to the window; shown only says which list is rendered. Key 23 gives
            // style1 in the file name.
            window->Command(key);
            ok = shot.Save(shown, QStringLiteral("tree-%1-style%2.png").arg(name).arg(key - 22)) && ok;
        }
        window->Command(25);
    };
    styles(list, QStringLiteral("instances"));
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if (NodeKeyOf(*it) == QStringLiteral("SER")) {
            // The node is made current before styles runs, since its commands name no list.
            tree->setCurrentItem(*it);
            window->NodeClick(*it);
            styles(window->ServerList(), QStringLiteral("servers"));
        }
    // The seven drag cursors side by side, four times their size, hot spots in red.
    QImage cursors(7 * 144, 144, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so the background has to be filled before painting.
    cursors.fill(Qt::lightGray);
    {
        // The painter's block ends before the save, so that painting on the image is finished by
        // then.
        QPainter painter(&cursors);
        for (int id = 101; id <= 107; ++id) {
            // Each cell is 144 wide, 128 for the cursor and 8 on either side: id 103 starts at 2 *
            // 144 + 8 = 296.
            const int left = (id - 101) * 144 + 8;
            painter.drawPixmap(QRect(left, 8, 128, 128), zemclient::DragCursorPixmap(id));
            // The hot spot is scaled like the picture: (3, 5) in the first cell lands at (20, 28),
            // and the 4 by 4 square covers one cursor pixel.
            const QPoint hot = zemclient::DragCursorHotSpot(id) * 4 + QPoint(left, 8);
            painter.fillRect(QRect(hot, QSize(4, 4)), Qt::red);
        }
    }
    ok = cursors.save(QDir(shot.Folder()).filePath(QStringLiteral("tree-drag-cursors.png"))) && ok;
    application.HideForm();
    return ok ? 0 : 1;
}
