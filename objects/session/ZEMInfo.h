#pragma once

#include <QString>

#include <memory>

namespace zemobjects {

class CommandOwner;
class Database;
class Result;
class Server;
class Version;

// What the administration server says about its software: version and build, operating
// system, installation root, UNICODE, instance type and the installation-independent paths.
// Owned by a Database or a Server (its parent, not owned), which it reaches for commands and
// errors; after CleanUp Refresh fails.
class ZEMInfo final
{
public:
    CommandOwner *Parent() const { return m_parent; }
    // The owner as a Database or as a Server; null when the owner is of the other kind or
    // after CleanUp.
    zemobjects::Database *Database() const;
    zemobjects::Server *Server() const;
    // Created on first read.
    std::shared_ptr<zemobjects::Version> Version();
    QString InstRoot() const { return m_instRoot; }
    void SetInstRoot(const QString &instRoot) { m_instRoot = instRoot; }
    QString OSType() const { return m_osType; }
    void SetOSType(const QString &osType) { m_osType = osType; }
    QString OSName() const { return m_osName; }
    void SetOSName(const QString &osName) { m_osName = osName; }
    bool UNICODE() const { return m_unicode; }
    void SetUNICODE(bool unicode) { m_unicode = unicode; }
    QString InstanceType() const { return m_instanceType; }
    void SetInstanceType(const QString &instanceType) { m_instanceType = instanceType; }
    QString IndepDataPath() const { return m_indepDataPath; }
    void SetIndepDataPath(const QString &path) { m_indepDataPath = path; }
    QString IndepProgPath() const { return m_indepProgPath; }
    void SetIndepProgPath(const QString &path) { m_indepProgPath = path; }

    // Reads everything anew through the parent's command entry (forServer names the parent's
    // kind); with path also the two installation-independent paths. On failure the parent's
    // LastError holds the session's error.
    bool Refresh(bool forServer = false, bool path = false);
    void CleanUp() { m_parent = nullptr; }

    // Library-internal.
    void SetParent(CommandOwner *parent) { m_parent = parent; }

private:
    // Sends through the parent; on failure the parent's LastError gets the session's error.
    bool Send(const QString &command, Result &result);

    CommandOwner *m_parent = nullptr;
    std::shared_ptr<zemobjects::Version> m_version;
    QString m_instRoot;
    QString m_osType;
    QString m_osName;
    bool m_unicode = false;
    QString m_instanceType;
    QString m_indepDataPath;
    QString m_indepProgPath;
};

} // namespace zemobjects
