#pragma once

#include "settings/Databases.h"

#include <QString>

#include <memory>

namespace pugi {
class xml_node;
}

namespace zemobjects {
class Server;
}

namespace zemsettings {

// A registered server with its instances. Object and Usage belong to the running program
// and are never saved.
class Server final
{
public:
    qint32 Index() const { return m_index; }
    void SetIndex(qint32 index) { m_index = index; }
    qint32 lPort() const { return m_port; }
    void SetlPort(qint32 port) { m_port = port; }
    bool AutoConnect() const { return m_autoConnect; }
    void SetAutoConnect(bool value) { m_autoConnect = value; }
    bool AutoSync() const { return m_autoSync; }
    void SetAutoSync(bool value) { m_autoSync = value; }
    QString OSType() const { return m_osType; }
    void SetOSType(const QString &value) { m_osType = value; }
    QString OSName() const { return m_osName; }
    void SetOSName(const QString &value) { m_osName = value; }
    QString Comment() const { return m_comment; }
    void SetComment(const QString &value) { m_comment = value; }

    // The host, followed by ":" and the port when the port is above 0.
    QString Name() const;
    // Splits "host:port" at the last colon: digits (or nothing) after it give the port; other
    // text stays part of the host and keeps the port; no colon gives port 0. An empty host
    // becomes "<Local>".
    void SetName(const QString &name);
    QString ServerName() const { return m_host; }
    void SetServerName(const QString &name) { SetName(name); }
    qint32 Port() const { return m_port; }
    void SetPort(qint32 port) { m_port = port; }
    std::shared_ptr<zemobjects::Server> Object() const { return m_object; }
    void SetObject(std::shared_ptr<zemobjects::Server> object) { m_object = std::move(object); }
    qint32 Usage() const { return m_usage; }
    void SetUsage(qint32 value) { m_usage = value; }
    // Created empty on first access.
    std::shared_ptr<zemsettings::Databases> Databases();
    // OSName, followed by " (OSType)" when OSType is not empty.
    QString OSString() const;

    // Library-internal: one Server element.
    void ReadXml(pugi::xml_node element);
    void WriteXml(pugi::xml_node parent) const;
    // The instances without creating the collection (0 when there is none).
    qint32 DatabaseCount() const { return m_databases ? m_databases->Count() : 0; }

private:
    qint32 m_index = 0;
    QString m_host;
    qint32 m_port = 0;
    bool m_autoConnect = false;
    bool m_autoSync = false;
    QString m_osType;
    QString m_osName;
    QString m_comment;
    std::shared_ptr<zemsettings::Databases> m_databases;
    std::shared_ptr<zemobjects::Server> m_object;
    qint32 m_usage = 0;
};

} // namespace zemsettings
