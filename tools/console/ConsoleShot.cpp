// Not part of the program: renders the console with three sessions, as they open and tiled, to
// PNGs to look at.
// Usage: zemconsoleshot [folder]   (default: the current folder); QT_SCALE_FACTOR=2 for scale 2.

#include "tools/console/Application.h"
#include "tools/console/frmMain.h"

#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>

#include <cstdio>

namespace {

struct Session
{
    const char *title;
    const char *fileName;
    const char *trace;
};

// The traces mix CR LF and lone LF. AddResult turns each LF into CR LF, so an existing CR LF is
// stored as CR CR LF; the text box drops the spare CR and shows one line break either way.
constexpr Session Sessions[] = {
    {"<Local>:SALESDB (1A2F0C)", "LOCAL_SALESDB",
     "OpenSession ,SALESDB,,dbm,*,*\r\nOK [41ms]\r\nDB_STATE \r\nOK\nState\nONLINE\n"
     "OK [3ms]\r\nINFO STATE \r\nOK\nEND\nData           (KB)  = 524288\nPerm Data      (KB)"
     "  = 103200\nLog            (KB)  = 131072\nSessions             = 12\n"
     "OK [7ms]\r\nUSER_PUT ...\r\nOK [5ms]\r\n"},
    {"dbhost01:STOCKDB (3B0001)", "dbhost01_STOCKDB",
     "OpenSession dbhost01,STOCKDB,,dbm,*,*\r\nOK [58ms]\r\nPARAM_GETALL \r\nOK\n"
     "CACHE_SIZE\t10000\nMAXUSERTASKS\t50\nLOG_MODE\tSINGLE\nOK [12ms]\r\n"
     "MEDIUM_GETALL \r\nOK\nWEEKLY\t/backup/stockdb/weekly\tFILE\tDATA\nOK [4ms]\r\n"},
    {"legacy:7210:OLDDB (5C77A0)", "legacy:7210_OLDDB",
     "OpenSession legacy:7210,OLDDB,,dbm,*,*\r\nOK [73ms]\r\nBACKUP_START WEEKLY DATA\r\n"
     "ERROR -24919 medium WEEKLY is in use\r\n [22ms]\r\nDB_STATE \r\nOK\nState\nADMIN\n"
     "OK [2ms]\r\n"},
};

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    zemconsole::Application console;
    for (const Session &session : Sessions) {
        // The number returned is what the next three calls address the console by: 1 for the first
        // session, then 2 and 3.
        const qint16 n = console.OpenConsole();
        console.SetTitle(n, QString::fromUtf8(session.title));
        console.SetFilename(n, QString::fromUtf8(session.fileName));
        console.AddResult(n, QString::fromUtf8(session.trace));
    }
    zemconsole::frmMain *window = zemconsole::Application::MainWindow();
    // Lets the pending show and layout events run, so that the picture and the sizes printed below
    // are the settled ones.
    QApplication::processEvents();
    // The consoles as they open, in the main window at its first size.
    const QString opened = folder + QStringLiteral("/console-opened.png");
    window->grab().save(opened);
    std::printf("%s\n", qPrintable(opened));
    // Positions are relative to the area's viewport, whose size is printed last, so the numbers
    // alone show whether a console reaches over its edge.
    for (const QMdiSubWindow *console : window->Area()->subWindowList(QMdiArea::CreationOrder)) {
        std::printf("console %d,%d %dx%d in %dx%d\n", console->x(), console->y(), console->width(),
                    console->height(), window->Area()->viewport()->width(), window->Area()->viewport()->height());
    }
    window->resize(900, 620);
    QApplication::processEvents();
    window->Area()->subWindowList().front()->setFocus();
    // Vertical means stacked: the three consoles become rows of the full width, in the order they
    // were opened.
    window->Tile(Qt::Vertical);
    QApplication::processEvents();
    const QString tiled = folder + QStringLiteral("/console-tiled.png");
    window->grab().save(tiled);
    std::printf("%s\n", qPrintable(tiled));
    // Ends the shared main window while the QApplication still exists; the window pointer must not
    // be used after this.
    console.HideForm();
    return 0;
}
