/*
 * Builds a settings document for the demo in memory and saves it at the end. WriteLandscape pairs
 * the servers of a fixed table with the given ports by position, registers each instance under its
 * InstanceName and files it in a folder below the root. It then adds the entry for the virtual
 * server and the initial selection. A failure before the save returns false with a message and
 * leaves the settings file untouched.
 */
#include "demo/DemoLandscape.h"

#include "platform/codec/PasswordCodec.h"
#include "settings/Configuration.h"
#include "settings/Database.h"
#include "settings/Document.h"
#include "settings/Items.h"
#include "settings/Node.h"
#include "settings/Nodes.h"
#include "settings/Server.h"
#include "settings/Servers.h"
#include "settings/Settings.h"
#include "settings/Tree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zemdemo {

namespace {

const QString Host = QStringLiteral("127.0.0.1");
const QString RootFolder = QStringLiteral("My Folders");

} // namespace

// The table is built on the first call and lives until the program ends, so references into it
// stay valid. Its order matters: ports are matched by index, and DemoVirtualServerIndex and the
// selection in WriteLandscape point at fixed places in it.
const std::vector<DemoServer> &DemoServers()
{
    static const std::vector<DemoServer> servers = {
        {QStringLiteral("Linux"), QStringLiteral("demo server"),
         {{QStringLiteral("DEMO"), QStringLiteral("Test"), QStringLiteral("7.6.00.12")}}},
        {QStringLiteral("Linux"), QStringLiteral("production, hot standby with dbprod02"),
         {{QStringLiteral("PRODDB"), QStringLiteral("Production"), QStringLiteral("7.6.00.12")},
          {QStringLiteral("PRODQA"), QStringLiteral("Test"), QStringLiteral("7.6.00.12")}}},
        {QStringLiteral("Windows"), QStringLiteral("ERP"),
         {{QStringLiteral("ERP"), QStringLiteral("Production"), QStringLiteral("7.4.03.32")},
          {QStringLiteral("ERPTEST"), QStringLiteral("Test"), QStringLiteral("7.4.03.32")}}},
        {QStringLiteral("SunOS"), QStringLiteral("archive, kept offline"),
         {{QStringLiteral("ARCHIVE"), QStringLiteral("Archive"), QStringLiteral("7.3.00.48")}}},
    };
    return servers;
}

std::vector<int> ReadPortFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    std::vector<int> ports;
    for (const QByteArray &line : file.readAll().split('\n')) {
        // Blank lines are skipped, so the newline at the end of the file does no harm.
        if (line.trimmed().isEmpty())
            continue;
        bool ok = false;
        const int port = line.trimmed().toInt(&ok);
        // One bad line discards the whole list. Ports are matched to servers by position, so
        // leaving out a single line would shift the later ports to the wrong servers.
        if (!ok || port < 1 || port > 65535)
            return {};
        ports.push_back(port);
    }
    return ports;
}

QString InstanceName(int port, const QString &instance)
{
    return Host + u':' + QString::number(port) + u':' + instance;
}

bool WriteLandscape(const QString &path, const std::vector<int> &ports, QString &error)
{
    const auto &servers = DemoServers();
    // Everything below indexes ports by server position, including ports[1] for the selection, and
    // relies on this check.
    if (ports.size() != servers.size()) {
        error = QStringLiteral("the simulator serves %1 servers, the demo landscape has %2")
                    .arg(ports.size())
                    .arg(servers.size());
        return false;
    }
    platform::codec::PasswordCodec codec;
    // Encoded once, since all entries share the same password; an empty result counts as failure.
    const QString stored = codec.Encode(DemoPassword);
    if (stored.isEmpty()) {
        error = QStringLiteral("cannot encode the demo password: ") + codec.LastError();
        return false;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    zemsettings::Document document;
    document.Clear();
    auto configuration = document.Configuration();
    auto root = configuration->Tree()->Node();
    root->SetName(RootFolder);
    root->SetExpanded(true);
    configuration->Servers()->Add(QString());
    for (size_t i = 0; i < servers.size(); ++i) {
        for (const DemoInstance &instance : servers[i].instances) {
            auto database = configuration->AddDatabase(InstanceName(ports[i], instance.name));
            if (!database) {
                error = QStringLiteral("cannot register ") + instance.name;
                return false;
            }
            database->SetVersion(instance.version);
            database->SetUsername(DemoOperator);
            database->SetPassword(stored);
            auto folders = root->Nodes();
            // Folders are shared between servers: "Test" is created for DEMO and found again for
            // PRODQA and ERPTEST.
            auto folder = folders->ItemByName(instance.folder);
            if (!folder) {
                folder = folders->Add(instance.folder);
                folder->SetExpanded(true);
            }
            folder->Items()->Add(database->Name());
        }
        // Looked up only after the server's instances have been added; without an entry, the
        // system name and comment are simply not set.
        auto server = configuration->Servers()->ItemByName(Host + u':' + QString::number(ports[i]));
        if (server) {
            server->SetOSName(servers[i].osName);
            server->SetComment(servers[i].comment);
        }
    }
    // The hot standby system is reached through its virtual server; connected, it shows under
    // "Hot-Standbys".
    const auto &master = servers[size_t(DemoVirtualServerIndex)];
    auto official = configuration->AddDatabase(DemoVirtualServer + u':' + DemoVirtualInstance);
    if (!official) {
        error = QStringLiteral("cannot register ") + DemoVirtualServer;
        return false;
    }
    official->SetUsername(DemoOperator);
    official->SetPassword(stored);
    // The virtual entry takes its version and folder from the row of the same instance in the
    // table, so the two cannot drift apart.
    for (const DemoInstance &instance : master.instances) {
        if (instance.name != DemoVirtualInstance)
            continue;
        official->SetVersion(instance.version);
        // The folder is used without a null check because the loop over the servers has already
        // created it; this step has to stay after that loop.
        root->Nodes()->ItemByName(instance.folder)->Items()->Add(official->Name());
    }
    if (auto server = configuration->Servers()->ItemByName(DemoVirtualServer)) {
        server->SetOSName(master.osName);
        server->SetComment(QStringLiteral("virtual server of the hot standby system"));
    }
    // The window opens on the production folder with its first instance selected.
    configuration->Settings()->SetSelectedNodeName(QStringLiteral("/*/Production"));
    configuration->Settings()->SetSelectedItemName(
        QStringLiteral("DB") + InstanceName(ports[1], servers[1].instances[0].name));
    if (!document.Save(path)) {
        error = QStringLiteral("cannot write ") + path;
        return false;
    }
    return true;
}

} // namespace zemdemo
