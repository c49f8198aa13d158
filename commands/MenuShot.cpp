// Renders a main window whose menu bar has its File menu open (images, key strings, a check
// entry, a disabled entry, separators and a submenu) to a PNG, to look at the menus as the
// style draws them. Usage: zemmenushot out.png

#include "assets/Resource.h"
#include "commands/CommandList.h"
#include "commands/MenuBar.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>

#include <cstdio>

namespace {

using namespace zemcommands;
using namespace zemassets;

// A row of the command table. A 0 in image, keyCode or shift means that the command has none.
struct Entry
{
    qint32 type;
    qint32 key;
    const char *caption;
    int image;
    qint16 keyCode;
    qint16 shift;
};

// Key 0 is a separator in every menu; images are numbers of the 16-pixel list.
constexpr Entry FileEntries[] = {
    {cmdTypeDefault, 1, "&Open...", zemResImg16FILE_OPEN, 79, 2},
    {cmdTypeDefault, 2, "&Save", zemResImg16FILE_SAVE, 83, 2},
    {cmdTypeSeperator, 3, "", 0, 0, 0},
    {cmdTypeDefault, 4, "&Refresh", zemResImg16REFRESH, 116, 0},
    {cmdTypeCheck, 5, "&Wrap lines", 0, 0, 0},
    {cmdTypeDefault, 6, "&Print...", zemResImg16PRINT, 80, 2},
    {cmdTypeSeperator, 7, "", 0, 0, 0},
    {cmdTypeDefault, 8, "Propert&ies", zemResImg16PROPERTIES, 13, 4},
    {cmdTypeSubCommand, 9, "Re&cent", 0, 0, 0},
};

void AddCommands(CommandItems &items)
{
    for (const Entry &entry : FileEntries) {
        // An entry without an image passes the missing value, not the number 0, which would be an
        // image argument of its own.
        const QVariant image = entry.image ? QVariant(entry.image) : platform::com::MissingValue();
        const auto item = items.Add(entry.type, entry.key, QString::fromUtf8(entry.caption), image);
        if (entry.keyCode)
            item->SetKeyCode(entry.keyCode);
        if (entry.shift)
            item->SetShift(entry.shift);
    }
    // These numbers are keys from the table: 5 is the check entry and 6 is Print.
    items.Item(5)->SetChecked(cmdItemChecked);
    items.Item(6)->SetEnabled(false);
    // Key 10 is not in the table, so it stays out of the File menu and serves as the one entry
    // below Recent.
    items.Add(cmdTypeDefault, 10, QStringLiteral("&1 backup.log"));
    const char *const titles[] = {"&File", "&Edit", "&View", "&Help"};
    for (int i = 0; i < 4; ++i)
        items.Add(cmdTypeSubCommand, 100 + i, QString::fromUtf8(titles[i]));
}

} // namespace

// Returns 2 for a wrong argument count, 1 when the image cannot be saved and 0 otherwise.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: zemmenushot out.png\n");
        return 2;
    }
    Resource resource;
    auto list = std::make_shared<CommandList>();
    list->SetImageList(resource.ImageList16());
    AddCommands(*list->CommandItems());

    QMainWindow window;
    auto *label = new QLabel(QStringLiteral("Instances"));
    label->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(label);
    window.resize(460, 330);
    MenuBar bar;
    bar.SetCommandList(list);
    const std::shared_ptr<MenuItem> file = bar.MenuItems()->Add(100);
    for (const Entry &entry : FileEntries)
        file->MenuItems()->Add(entry.key);
    // Position 9 is Recent, the last row of the table.
    file->MenuItems()->Item(9)->MenuItems()->Add(10);
    // Command 4 is already in the File menu; one command can have entries in several menus.
    for (int key : {101, 102, 103})
        bar.MenuItems()->Add(key)->MenuItems()->Add(4);
    window.show();
    bar.Show(&window);
    // Lets the window and its menu bar be laid out before the menu is opened from it.
    QApplication::processEvents();

    auto *menuBar = qobject_cast<QMenuBar *>(window.menuWidget());
    QMenu *menu = file->Action()->menu();
    // Activating the action opens its menu, as a click would.
    menuBar->setActiveAction(file->Action());
    QApplication::processEvents();
    // Highlights Refresh, so the picture shows a selected entry too.
    menu->setActiveAction(file->MenuItems()->Item(4)->Action());
    QApplication::processEvents();

    // An open menu is a window of its own and is missing from this grab, so it is painted on top
    // at its offset from the main window.
    QImage shot = window.grab().toImage();
    {
        QPainter painter(&shot);
        painter.drawPixmap(menu->pos() - window.pos(), menu->grab());
    }
    // The bar goes first, as its entries still refer to the commands in the list.
    bar.Hide();
    bar.CleanUp();
    list->CleanUp();
    return shot.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
