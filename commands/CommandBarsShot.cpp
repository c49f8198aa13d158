// Renders the toolbar, the sidebar menu (an open group with a hot entry, in the flat and the
// classic look) and the command button (up, down, with a disabled command) side by side to
// a PNG. Usage: zemcommandbarsshot out.png

#include "assets/Resource.h"
#include "commands/Button.h"
#include "commands/CommandList.h"
#include "commands/OutMenu.h"
#include "commands/ToolBar.h"

#include "platform/com/Missing.h"
#include "platform/controls/ImageList.h"

#include <QApplication>
#include <QPainter>
#include <QTest>

#include <cstdio>

namespace {

using namespace zemcommands;
using namespace zemassets;

// One row of the command table; an image of 0 stands for no image.
struct Entry
{
    qint32 type;
    qint32 key;
    const char *caption;
    int image;
};

// Keys run from 1 to 12 in row order, and the toolbars, menus and buttons below pick their
// commands by these numbers. A new row in the middle means going through those numbers again.
constexpr Entry Commands[] = {
    {cmdTypeDefault, 1, "&New database...", zemResImg16NEW},
    {cmdTypeDefault, 2, "&Open", zemResImg16FILE_OPEN},
    {cmdTypeDefault, 3, "&Save", zemResImg16FILE_SAVE},
    {cmdTypeSeperator, 4, "", 0},
    {cmdTypeDefault, 5, "&Back up now", zemResImg16BACKUP_SAVE},
    {cmdTypeDefault, 6, "&Restore...", zemResImg16BACKUP_RESTORE},
    {cmdTypeDefault, 7, "Backup &history", zemResImg16BACKUP_HISTORY},
    {cmdTypeCheck, 8, "&Details", zemResImg16VIEW_DETAILS},
    {cmdTypeDefault, 9, "&Print...", zemResImg16PRINT},
    {cmdTypeDefault, 10, "Refres&h", zemResImg16REFRESH},
    {cmdTypeDefault, 11, "Propert&ies", zemResImg16PROPERTIES},
    {cmdTypeDefault, 12, "Connect to a server and instance", 0},
};

const char *const Groups[] = {"&Instances", "&Backup", "&Configuration", "&Diagnosis", "&Help"};

// Builds a menu with one group for each of the keys 100 to 104, fills the first two and selects
// the second. The parent owns the menu.
OutMenu *Sidebar(QWidget *parent, CommandList *list, bool xp)
{
    auto *menu = new OutMenu(parent);
    menu->SetCommandList(list);
    menu->SetButtonHeight(22);
    menu->SetItemHeight(20);
    for (int i = 0; i < 5; ++i)
        menu->OutMenuItems()->Add(100 + i);
    for (int key : {1, 2, 3})
        menu->OutMenuItems()->Item(1)->OutMenuItems()->Add(key);
    // Key 4 is the separator, placed here between 7 and 9 and not where the table has it.
    for (int key : {5, 6, 7, 4, 9, 12})
        menu->OutMenuItems()->Item(2)->OutMenuItems()->Add(key);
    menu->OutMenuItems()->Item(2)->SetSelected(true);
    menu->SetWinXP(xp);
    menu->resize(180, 300);
    return menu;
}

} // namespace

int main(int argc, char **argv)
{
    // QApplication removes the options it knows from argc and argv, so the count is tested only
    // after it is built.
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: zemcommandbarsshot out.png\n");
        return 2;
    }
    Resource resource;
    // Declared after the resource and before the window, so the window and its child widgets are
    // destroyed first, then the list, then the images it points to.
    CommandList list;
    list.SetImageList(resource.ImageList16());
    for (const Entry &entry : Commands)
        list.CommandItems()->Add(entry.type, entry.key, QString::fromUtf8(entry.caption),
                                 entry.image ? QVariant(entry.image) : platform::com::MissingValue());
    // These keys, 100 to 104, are the ones Sidebar adds as groups, so both loops must keep the
    // same base and count.
    for (int i = 0; i < 5; ++i)
        list.CommandItems()->Add(cmdTypeDefault, 100 + i, QString::fromUtf8(Groups[i]));
    list.CommandItems()->Item(6)->SetEnabled(false);
    list.CommandItems()->Item(8)->SetValue(cmdItemPressed);

    QWidget window;
    window.resize(620, 420);
    window.setAutoFillBackground(true);

    auto *flat = new ToolBar(&window);
    flat->SetCommandList(&list);
    flat->SetBorderStyle(tbrBorderStyleSoft);
    flat->AddCommandItems(list.CommandItems(), 1, 11);
    flat->move(10, 10);
    flat->resize(400, 10);
    flat->FitSize();
    auto *captions = new ToolBar(&window);
    captions->SetCommandList(&list);
    captions->SetBorderStyle(tbrBorderStyleRaised);
    captions->SetShowCaptions(true);
    captions->SetStyleList(true);
    captions->SetStyleFlat(false);
    captions->AddCommandItems(list.CommandItems(), 5, 7);
    captions->move(10, 50);
    captions->resize(400, 10);
    captions->FitSize();
    auto *below = new ToolBar(&window);
    below->SetCommandList(&list);
    below->SetBorderStyle(tbrBorderStyleSoft);
    below->SetShowCaptions(true);
    below->AddCommandItems(list.CommandItems(), 9, 11);
    // Reads the right edge of the bar beside it, so that bar has to be fitted first.
    below->move(captions->geometry().right() + 10, 50);
    below->resize(400, 10);
    below->FitSize();

    OutMenu *xp = Sidebar(&window, &list, true);
    xp->move(10, 110);
    OutMenu *classic = Sidebar(&window, &list, false);
    // The first menu starts at 10 and is 180 wide, so it ends before 190 and leaves a gap of 10.
    classic->move(200, 110);

    auto *connect = new Button(&window);
    connect->SetCommandList(&list);
    connect->SetCommandItem(list.CommandItems()->Item(12));
    connect->SetPicture(resource.ImageList16()->Images().Item(zemResImg16BALL_GREEN).ExtractIcon());
    connect->SetCaption(QStringLiteral("PRODUCTION on dbhost01"));
    connect->move(400, 110);
    // Only the width takes effect, since the button sets its own height in place of the 10.
    connect->resize(200, 10);
    auto *pressed = new Button(&window);
    pressed->SetCommandList(&list);
    pressed->SetCommandItem(list.CommandItems()->Item(5));
    pressed->move(400, 150);
    pressed->resize(200, 10);
    auto *disabled = new Button(&window);
    disabled->SetCommandList(&list);
    disabled->SetCommandItem(list.CommandItems()->Item(6));
    disabled->move(400, 190);
    disabled->resize(200, 10);

    window.show();
    // The widgets must be shown and have handled their first events before the simulated mouse
    // moves make an entry hot in each menu.
    QApplication::processEvents();
    QTest::mouseMove(xp->ItemsPic(), QPoint(40, 50));
    QTest::mouseMove(classic->ItemsPic(), QPoint(40, 50));
    // Comes late because any refresh draws the button up again; the second event pass lets pending
    // repaints finish before the grab.
    pressed->Draw(true);
    QApplication::processEvents();
    const QImage shot = window.grab().toImage();
    list.CleanUp();
    // The file suffix selects the image format. The exit code is 0 when saved, 1 when saving fails
    // and 2 for wrong arguments.
    return shot.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
