#pragma once

// A settings landscape for the main window's tests, shots and benchmark: folders, servers and
// instances (those of the simulator's first server among them), and the start of the window.

#include "client/app/Application.h"
#include "client/mainwindow/frmZEM.h"
#include "platform/codec/PasswordCodec.h"
#include "settings/Configuration.h"
#include "settings/Database.h"
#include "settings/Document.h"
#include "settings/Item.h"
#include "settings/Items.h"
#include "settings/Node.h"
#include "settings/Nodes.h"
#include "settings/Server.h"
#include "settings/Servers.h"
#include "settings/Settings.h"
#include "settings/Tree.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

namespace zemclient::testing {

struct LandscapeEntry
{
    QString name; // server:instance
    QString folder;
    QString version;
    qint32 instanceType = 0;
    bool logon = false; // stored operator dbm/dbm
};

// A simulator profile that serves the landscape's PRODDB (online) and LEGACY (offline).
inline const char DefaultProfile[] = R"(<zemsim>
  <server name="localhost" release="7.6.00.12" instroot="/opt/zem/7.6.00">
    <instance name="PRODDB" state="ONLINE"><operator name="dbm" password="dbm"/></instance>
    <instance name="LEGACY" release="7.0.01.05" instroot="/opt/zem/7.0.01" state="OFFLINE"><operator name="dbm" password="dbm"/></instance>
  </server>
</zemsim>)";

// The entries that the simulator serves (when simAddress is not empty) and a few others.
inline std::vector<LandscapeEntry> DefaultLandscape(const QString &simAddress)
{
    std::vector<LandscapeEntry> entries = {
        {QStringLiteral("dbhost01:ARCHIVE"), QStringLiteral("Production"), QStringLiteral("7.6.00.12"), 2},
        {QStringLiteral("dbhost01:HR"), QStringLiteral("Production"), QStringLiteral("7.5.00.18"), 0},
        {QStringLiteral("testbox:QA"), QStringLiteral("Test"), QStringLiteral("7.4.03.30"), 0},
    };
    if (!simAddress.isEmpty()) {
        entries.push_back({simAddress + QStringLiteral(":PRODDB"), QStringLiteral("Production"),
                           QStringLiteral("7.6.00.12"), 0, true});
        entries.push_back({simAddress + QStringLiteral(":LEGACY"), QStringLiteral("Test"),
                           QStringLiteral("7.0.01.05"), 0, true});
    }
    return entries;
}

// selectedNode: the tree node the window shows at start ("ALL", "SRVHOST"; empty: the root).
inline bool WriteLandscape(const QString &path, const std::vector<LandscapeEntry> &entries,
                           const QString &selectedNode = QString())
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    zemsettings::Document document;
    document.Clear();
    auto configuration = document.Configuration();
    auto root = configuration->Tree()->Node();
    root->SetName(QStringLiteral("My Folders"));
    configuration->Servers()->Add(QString());
    configuration->Settings()->SetSelectedNodeName(selectedNode);
    platform::codec::PasswordCodec codec;
    const QString stored = codec.Encode(QStringLiteral("dbm"));
    for (const LandscapeEntry &entry : entries) {
        auto database = configuration->AddDatabase(entry.name);
        if (!database)
            return false;
        database->SetVersion(entry.version);
        database->SetInstanceType(entry.instanceType);
        if (entry.logon) {
            database->SetUsername(QStringLiteral("dbm"));
            database->SetPassword(stored);
        }
        auto folders = root->Nodes();
        auto folder = folders->ItemByName(entry.folder);
        if (!folder)
            folder = folders->Add(entry.folder);
        folder->Items()->Add(database->Name());
    }
    return document.Save(path);
}

inline frmZEM *MainWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<frmZEM *>(widget); window && !window->CleanedUp())
            return window;
    return nullptr;
}

// Starts the application on the file the way the program does; the window or nullptr.
inline frmZEM *StartMainWindow(Application &application, const QString &path)
{
    InstallMainWindow();
    SetTheApplication(&application);
    application.SetCommandLine(QStringLiteral("-f \"%1\" -nologo").arg(path));
    application.ShowForm();
    return MainWindow();
}

} // namespace zemclient::testing
