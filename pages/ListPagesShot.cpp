// Not part of the library: renders the history, system information, SQL table, catalogue
// and sessions pages with the data of the simulator to PNG files to look at.
// Usage: zemlistpagesshot [folder]   (default: the current folder; QT_SCALE_FACTOR picks the scale)

#include "objects/catalog/SQL.h"
#include "objects/catalog/SQLTable.h"
#include "objects/catalog/SysInfo.h"
#include "objects/catalog/SysInfos.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "pages/Browser.h"
#include "pages/PageHistory.h"
#include "pages/PageSQLTable.h"
#include "pages/PageSessions.h"
#include "pages/PageSysDD.h"
#include "pages/PageSysInfo.h"
#include "pages/PageSysInfos.h"
#include "pages/PagesSimTesting_p.h"
#include "pages/PagesTesting_p.h"
#include "platform/html/HtmlView.h"
#include "platform/win/MsgBox.h"
#include "simulator/testing/SimulatorProcess.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QDir>

#include <algorithm>
#include <cstdio>

namespace {

// Writes one picture of the widget and says on standard output whether that worked. The name joins
// the page and the scale: "history" at scale 1 becomes history-x1.png.
bool Save(QWidget &widget, const QDir &folder, const QString &name, const QString &scale)
{
    // Lets the events already queued by the last page change or scroll run before the panes are
    // asked whether they are still drawing.
    QApplication::processEvents();
    // Until the panes have drawn what they show (a window moved by a scroll draws a turn later).
    const QList<platform::html::HtmlView *> panes = widget.findChildren<platform::html::HtmlView *>();
    QElapsedTimer waited;
    waited.start();
    // Waits at most five seconds. After that the picture is taken as the panes stand, so one that
    // never settles can't hang the run.
    while (waited.elapsed() < 5000
           && std::any_of(panes.begin(), panes.end(), [](const platform::html::HtmlView *pane) { return pane->Pending(); }))
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    const QString path = folder.filePath(QStringLiteral("%1-x%2.png").arg(name, scale));
    const bool saved = widget.grab().save(path);
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
    return saved;
}

} // namespace

int main(int argc, char *argv[])
{
    // Has to come before any widget, and reads the scale factor from the environment as it is
    // built.
    QApplication application(argc, argv);
    // An argument is taken as given; the folder isn't created here, and saving into a missing one
    // fails and is reported by Save.
    const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());
    const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1"));
    zemsim::testing::ProcessOptions options;
    // And a long history, read newest first in parts (ZEM_SHOT_HISTORY entries, 10,000 unless set).
    const int entries = qEnvironmentVariableIntValue("ZEM_SHOT_HISTORY") > 0
                            ? qEnvironmentVariableIntValue("ZEM_SHOT_HISTORY")
                            : 10000;
    // The instance BIG is put in just before the server's closing tag, which the replacement text
    // ends with again so that the profile stays well formed.
    options.profileXml = zempages::testing::InfoPagesProfile().replace(
        "</server>", QStringLiteral("<instance name=\"BIG\" state=\"ONLINE\" historyPerPage=\"500\">"
                                    "<operator name=\"dbm\" password=\"dbm\"/><history>%1</history></instance></server>")
                         .arg(zempages::testing::HistoryEntries(entries))
                         .toUtf8());
    zemsim::testing::SimulatorProcess simulator(options);
    if (!simulator.Start()) {
        std::fprintf(stderr, "%s\n", qPrintable(simulator.Error()));
        return 1;
    }
    // Declared before the first session is opened and kept to the end, where the boxes it recorded
    // are printed.
    platform::win::ScriptedDialogs dialogs;
    zempages::testing::TemplateFolder templates;
    // Opens a session on one of the simulator's instances. A failure is only printed and the
    // database is returned all the same, so the run goes on and the caller needn't check for null.
    const auto open = [&](const QString &instance) {
        auto database = std::make_shared<zemobjects::Database>();
        // The name is the simulator's address, a colon and the instance.
        database->SetName(simulator.Address() + u':' + instance);
        database->SetUserName(QStringLiteral("dbm,dbm"));
        if (!database->OpenSession(true))
            std::fprintf(stderr, "%s\n", qPrintable(database->LastError()->Text()));
        return database;
    };
    const auto old = open(QStringLiteral("OLD"));
    const auto db1 = open(QStringLiteral("DB1"));
    bool allSaved = true;
    {
        // The browser has its own block, so that it is gone before the databases are cleaned up
        // and the simulator stops.
        zempages::Browser browser;
        browser.SetHTMLPath(templates.Path());
        browser.resize(900, 560);
        browser.show();

        zempages::PageHistory *history = browser.PageHistory();
        history->Show(old, 0);
        // The &= always evaluates Save, so one failed picture doesn't keep the later ones from
        // being taken.
        allSaved &= Save(browser, folder, QStringLiteral("history"), scale);
        browser.WBR(1)->verticalScrollBar()->setValue(browser.WBR(1)->verticalScrollBar()->maximum());
        allSaved &= Save(browser, folder, QStringLiteral("history-end"), scale);
        // Everything is read first, so that ITEM70 is there however many entries the first part
        // brought.
        history->Command(zempages::PageHistory::cmdReadAll);
        // The handler is called directly with the row's id, which spares finding and scrolling to
        // the row for a mouse click.
        history->HandleOnClick(QStringLiteral("ITEM70"));
        allSaved &= Save(browser, folder, QStringLiteral("history-data"), scale);
        // Brings the list's pane back on top of the details just shown, so that the next item
        // opens from the same view as the first.
        browser.ShowOnTop(zempages::zemWebBrowserWork);
        history->HandleOnClick(QStringLiteral("ITEM3"));
        allSaved &= Save(browser, folder, QStringLiteral("history-log"), scale);

        // Opened only now and cleaned up at the end of this section, as no other page uses the
        // long history.
        const auto big = open(QStringLiteral("BIG"));
        history->Show(big, 0);
        history->Command(zempages::PageHistory::cmdReadAll);
        // Until the pane has taken every row and the scroll bar their room.
        while (!browser.WBR(1)->Document()->AppendedRows().empty())
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        QElapsedTimer settle;
        settle.start();
        // A fixed half second of events after the last row, so that the scroll range read below is
        // the final one.
        while (settle.elapsed() < 500)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        QScrollBar *scroll = browser.WBR(1)->verticalScrollBar();
        for (const int part : {0, 1, 2}) {
            // Top, middle and end: a maximum of 9000 gives 0, 4500 and 9000. The maximum is read
            // again in each turn, in case the range still changes.
            scroll->setValue(scroll->maximum() * part / 2);
            allSaved &= Save(browser, folder, QStringLiteral("history-%1-%2").arg(entries).arg(part), scale);
        }
        big->CleanUp();

        browser.PageSysInfos()->Show(db1);
        allSaved &= Save(browser, folder, QStringLiteral("sysinfos"), scale);
        // Held in a variable because both system tables below are looked up by name in the same
        // collection.
        const auto tables = db1->SysInfos();
        browser.PageSysInfo()->Show(db1, tables->ItemByName(QStringLiteral("INSTANCE")), true);
        allSaved &= Save(browser, folder, QStringLiteral("sysinfo-single"), scale);
        browser.PageSysInfo()->Show(db1, tables->ItemByName(QStringLiteral("SESSIONS")), true);
        allSaved &= Save(browser, folder, QStringLiteral("sysinfo-rows"), scale);

        const auto table = db1->SQL()->SQLTable();
        // Owner and name are set before Show, since they are what tells the page which table to
        // describe.
        table->SetOwner(QStringLiteral("SYSDBA"));
        table->SetName(QStringLiteral("CUSTOMER"));
        browser.PageSQLTable()->Show(db1, table, true);
        allSaved &= Save(browser, folder, QStringLiteral("sqltable"), scale);

        browser.PageSysDD()->Show(db1);
        allSaved &= Save(browser, folder, QStringLiteral("sysdd"), scale);
        browser.PageSessions()->Show(db1);
        allSaved &= Save(browser, folder, QStringLiteral("sessions"), scale);
        // The pages let go of their objects here, while both databases still have their sessions.
        browser.CleanUp();
    }
    for (const auto &call : dialogs.Calls())
        std::printf("box: %s\n", qPrintable(call.prompt));
    // The sessions are ended before the simulator stops, while there is still a server to answer
    // them.
    old->CleanUp();
    db1->CleanUp();
    simulator.Stop();
    // One picture that couldn't be written makes the exit code 1, so a script can notice it.
    return allSaved ? 0 : 1;
}
