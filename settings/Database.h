#pragma once

#include <QString>

#include <memory>

namespace pugi {
class xml_node;
}

namespace zemobjects {
class Database;
}

namespace zemsettings {

// A registered instance under its server. Password holds the stored form that the password
// codec made. Object, Usage, SysDDInfo and ShowConsole belong to the running program and are
// never saved.
class Database final
{
public:
    qint32 Index() const { return m_index; }
    void SetIndex(qint32 index) { m_index = index; }
    QString Username() const { return m_username; }
    void SetUsername(const QString &value) { m_username = value; }
    QString Password() const { return m_password; }
    void SetPassword(const QString &value) { m_password = value; }
    bool Encryption() const { return m_encryption; }
    void SetEncryption(bool value) { m_encryption = value; }
    QString Version() const { return m_version; }
    void SetVersion(const QString &value) { m_version = value; }
    QString Build() const { return m_build; }
    void SetBuild(const QString &value) { m_build = value; }
    QString Path() const { return m_path; }
    void SetPath(const QString &value) { m_path = value; }
    QString OperatingSystem() const { return m_operatingSystem; }
    void SetOperatingSystem(const QString &value) { m_operatingSystem = value; }
    qint32 Kernel() const { return m_kernel; }
    void SetKernel(qint32 value) { m_kernel = value; }
    qint32 InstanceType() const { return m_instanceType; }
    void SetInstanceType(qint32 value) { m_instanceType = value; }
    bool Autorefresh() const { return m_autorefresh; }
    void SetAutorefresh(bool value) { m_autorefresh = value; }
    // Milliseconds.
    qint32 Interval() const { return m_interval; }
    void SetInterval(qint32 value) { m_interval = value; }
    qint32 HSSNodeType() const { return m_hssNodeType; }
    void SetHSSNodeType(qint32 value) { m_hssNodeType = value; }
    QString HSSOfficial() const { return m_hssOfficial; }
    void SetHSSOfficial(const QString &value) { m_hssOfficial = value; }
    bool SysDDInfo() const { return m_sysDDInfo; }
    void SetSysDDInfo(bool value) { m_sysDDInfo = value; }
    QString Systemname() const { return m_systemname; }
    void SetSystemname(const QString &value) { m_systemname = value; }
    bool ShowConsole() const { return m_showConsole; }
    void SetShowConsole(bool value) { m_showConsole = value; }

    // "host:DB", "host:port:DB" for a port above 0, "<Local>:DB" for the local server.
    QString Name() const;
    // The database name alone for the local server, else "host:DB".
    QString Name2() const;
    // The host. The let splits "host:port" (see Server::SetName); an empty host is "<Local>".
    QString ServerName() const { return m_host; }
    void SetServerName(const QString &value);
    qint32 Port() const { return m_port; }
    void SetPort(qint32 value) { m_port = value; }
    QString DatabaseName() const { return m_databaseName; }
    // Stored trimmed of blanks and in upper case.
    void SetDatabaseName(const QString &value);
    // The connected instance of the object library, while the program runs.
    std::shared_ptr<zemobjects::Database> Object() const { return m_object; }
    void SetObject(std::shared_ptr<zemobjects::Database> object) { m_object = std::move(object); }
    qint32 Usage() const { return m_usage; }
    void SetUsage(qint32 value) { m_usage = value; }

    // Library-internal: one Database element; a server port above 0 overrides the entry's.
    void ReadXml(pugi::xml_node element, qint32 serverPort);
    void WriteXml(pugi::xml_node parent) const;

private:
    void ReadChild(pugi::xml_node child);

    qint32 m_index = 0;
    QString m_host;
    qint32 m_port = 0;
    QString m_databaseName;
    QString m_username;
    QString m_password;
    bool m_encryption = false;
    QString m_version;
    QString m_build;
    QString m_path;
    QString m_operatingSystem;
    qint32 m_kernel = 0;
    qint32 m_instanceType = 0;
    bool m_autorefresh = false;
    qint32 m_interval = 60000;
    qint32 m_hssNodeType = 0;
    QString m_hssOfficial;
    bool m_sysDDInfo = false;
    QString m_systemname;
    bool m_showConsole = false;
    std::shared_ptr<zemobjects::Database> m_object;
    qint32 m_usage = 0;
};

} // namespace zemsettings
