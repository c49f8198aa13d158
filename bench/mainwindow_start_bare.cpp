// The bare side of mainwindow_start: a program of Qt alone that shows a QMainWindow with a tree
// of folders and servers and a list of the instances, the entries those of the settings file
// the main window starts on, given as "server:instance" names one a line in a text file.
// Prints "painted" on standard output once the window's first paint has ended and ends
// (FirstPaint.h, as the main side).
//
//   mainwindow_start_bare <entries file>

#include "FirstPaint.h"

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QSet>
#include <QSplitter>
#include <QTreeWidget>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: mainwindow_start_bare <entries file>\n", stderr);
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return 1;
    QStringList names;
    while (!file.atEnd())
        if (const QString line = QString::fromUtf8(file.readLine()).trimmed(); !line.isEmpty())
            names << line;

    QMainWindow window;
    auto *splitter = new QSplitter(&window);
    auto *tree = new QTreeWidget(splitter);
    auto *list = new QTreeWidget(splitter);
    tree->setHeaderHidden(true);
    list->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Server"), QStringLiteral("Instance"),
                           QStringLiteral("Version"), QStringLiteral("State")});
    auto *folders = new QTreeWidgetItem(tree, {QStringLiteral("My Folders")});
    auto *servers = new QTreeWidgetItem(tree, {QStringLiteral("Servers")});
    QSet<QString> serverNames;
    for (const QString &name : names) {
        const QString server = name.section(u':', 0, -2);
        if (!serverNames.contains(server)) {
            serverNames.insert(server);
            new QTreeWidgetItem(servers, {server});
        }
        new QTreeWidgetItem(list, {name, server, name.section(u':', -1), QString(), QString()});
    }
    new QTreeWidgetItem(folders, {QStringLiteral("Folder")});
    new QTreeWidgetItem(tree, {QStringLiteral("Hot-Standbys")});
    new QTreeWidgetItem(tree, {QStringLiteral("All")});
    folders->setExpanded(true);
    window.setCentralWidget(splitter);
    bench::FirstPaint probe;
    app.installEventFilter(&probe);
    window.resize(1024, 700);
    window.show();
    return app.exec();
}
