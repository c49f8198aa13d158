#pragma once

// The demo landscape as the settings document registers it: the servers of the simulator's
// demo profile (in the order of its port file), their instances and the folders they are
// filed in. Operator passwords are stored through the password codec, never in clear.

#include <QString>
#include <QStringList>

#include <vector>

namespace zemdemo {

struct DemoInstance
{
    QString name;
    QString folder;
    QString version;
};

struct DemoServer
{
    QString osName;
    QString comment;
    std::vector<DemoInstance> instances;
};

// The operator of every demo instance.
inline const QString DemoOperator = QStringLiteral("dbm");
inline const QString DemoPassword = QStringLiteral("dbm");

// The demo server that stands for the local computer: the programs reach it as "<Local>" once
// the default port (ZEM_DEFAULT_PORT) is its port, as scripts/demo sets it.
inline constexpr int LocalServerIndex = 0;

// The servers of the demo profile, in its order.
const std::vector<DemoServer> &DemoServers();

// The demo's hot standby system: its virtual server name, which the simulator's hosts file
// resolves to the server of its master (scripts/demo), and the instance, registered as
// "<virtual server>:<instance>" in the folder of that instance.
inline const QString DemoVirtualServer = QStringLiteral("PRODHA");
inline const QString DemoVirtualInstance = QStringLiteral("PRODDB");
inline constexpr int DemoVirtualServerIndex = 1;

// The ports of a simulator port file, one a line; empty when the file is unreadable or holds
// anything else.
std::vector<int> ReadPortFile(const QString &path);

// Writes a settings file that registers the demo servers on 127.0.0.1 at the given ports
// (one per server of DemoServers()) and the hot standby system's virtual server, each with the
// operator's password encoded; false and error.
bool WriteLandscape(const QString &path, const std::vector<int> &ports, QString &error);

// "127.0.0.1:<port>:<instance>", the name the main window's list keys an instance by.
QString InstanceName(int port, const QString &instance);

} // namespace zemdemo
