#pragma once

#include "objects/session/CommandOwner.h"
#include "objects/session/Database.h"

#include <QString>

#include <memory>

namespace zemobjects {

class EnumDatabases;
class EnumInstallations;
class Version;
class ZEMInfo;

// Result of CheckSystemLogon beyond true and false: the server cannot check a logon.
enum ZEMSystemLogonConstants {
    zemSystemLogonInvalid = 0,
    zemSystemLogonValid = 1,
    zemSystemLogonNotCheckable = 2,
};

// A database server as a whole: its instances and installations, operating-system logons,
// creating and dropping instances. Works over a session that names no instance (or, to drop
// one, names it). Held by std::shared_ptr; CleanUp ends its use.
class Server final : public CommandOwner
{
public:
    Server();
    ~Server() override;

    // The client's own object; not used by the class.
    std::shared_ptr<void> Parent() const { return m_parent; }
    void SetParent(std::shared_ptr<void> parent) { m_parent = std::move(parent); }
    Server *Server_() { return this; }
    QString Name() const;
    // "host:port" gives both, "host" port 0, "host:abc" is all host and keeps the port; ""
    // gives "<Local>".
    void SetName(const QString &name);
    QString Servername() const { return m_servername; }
    void SetServername(const QString &servername) { SetName(servername); }
    qint32 Port() const { return m_port; }
    void SetPort(qint32 port) { m_port = port; }
    bool IsLocal() const;
    std::shared_ptr<zemobjects::ZEMInfo> ZEMInfo();
    std::shared_ptr<zemobjects::Version> Version();
    QString InstRoot();
    void SetInstRoot(const QString &instRoot);
    QString OSType();
    void SetOSType(const QString &osType);
    QString OSName();
    void SetOSName(const QString &osName);
    QString OSString();
    ZEMOSConstants OS() const { return m_os; }
    void SetOS(ZEMOSConstants os) { m_os = os; }
    std::shared_ptr<zemobjects::EnumInstallations> EnumInstallations();
    std::shared_ptr<zemobjects::EnumDatabases> EnumDatabases();
    std::shared_ptr<zemobjects::LastError> LastError() override;
    bool Console() const;
    void SetConsole(bool console);
    qint32 ConsoleLevel() const;
    void SetConsoleLevel(qint32 level);

    bool OpenSession(const QString &DatabaseName = QString(), const QString &UserName = QString(),
                     const QString &Password = QString(), const QString &InstRoot = QString(),
                     bool Encryption = false);
    bool CloseSession();
    // Does not touch LastError; the session's error fields keep the reason.
    bool Command(const QString &sCommand, Result *oResult = nullptr) override;
    bool GetInfos();
    bool EnumerateInstallations();
    bool EnumerateDatabases();
    // True only for a logon the server accepted; a server that does not know the check gives
    // False with ZEMSystemLogon() zemSystemLogonNotCheckable and a library error saying so.
    bool CheckSystemLogon(const QString &SystemUser, const QString &SystemPassword);
    // The outcome of the last CheckSystemLogon.
    ZEMSystemLogonConstants SystemLogon() const { return m_systemLogon; }
    bool DatabaseCreate(const QString &DatabaseName, const QString &UserName,
                        const QString &Password, const QString &SystemUser = QString(),
                        const QString &SystemPassword = QString(),
                        const QString &InstRoot = QString(), bool AutostartService = false,
                        bool ServiceAccount = false);
    bool DatabaseDrop(const QString &DatabaseName, const QString &UserName, const QString &Password,
                      bool Encryption = false, bool WithoutFiles = false);
    void CleanUp();

    // Library-internal.
    std::shared_ptr<ZEMServer> GetZEMServer() override { return m_session; }

private:
    // Opens a host session when none is open; remembers whether it did.
    bool OwnSession(bool &opened, const QString &instRoot = QString());
    // Copies the session's error into LastError, and returns false.
    bool Failed();

    std::shared_ptr<void> m_parent;
    std::shared_ptr<ZEMServer> m_session;
    QString m_servername;
    qint32 m_port = 0;
    std::shared_ptr<zemobjects::ZEMInfo> m_info;
    ZEMOSConstants m_os = zemOSUnknown;
    bool m_sessionOpen = false;
    std::shared_ptr<zemobjects::EnumInstallations> m_installations;
    std::shared_ptr<zemobjects::EnumDatabases> m_databases;
    std::shared_ptr<zemobjects::LastError> m_lastError;
    bool m_console = false;
    qint32 m_consoleLevel = 0;
    ZEMSystemLogonConstants m_systemLogon = zemSystemLogonInvalid;
};

} // namespace zemobjects
