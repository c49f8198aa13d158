#pragma once

#include <QString>

#include <array>
#include <memory>

namespace zemobjects {

class Version;

// One instance that the server listed, with the kernel variants it can run.
class EnumDatabase final
{
public:
    // The client's own object; the library never sets it.
    std::shared_ptr<void> Parent() const { return m_parent; }
    qint32 Index() const { return m_index; }
    // <server>[:<port>]:<database>.
    QString Name() const;
    // The database name alone for a local server, else <server>:<database> without the port.
    QString Name2() const;
    QString Servername() const { return m_servername; }
    QString Servername2() const;
    qint32 Port() const { return m_port; }
    QString DatabaseName() const { return m_databaseName; }
    // Created on first read.
    std::shared_ptr<zemobjects::Version> Version();
    QString InstRoot() const { return m_instRoot; }
    QString Status() const { return m_status; }
    // lKernel 0 to 5; any other index throws AutomationError.
    bool Kernel(qint32 lKernel) const;
    void SetKernel(qint32 lKernel, bool value);
    void CleanUp() { m_parent.reset(); }

    void SetParent(std::shared_ptr<void> parent) { m_parent = std::move(parent); }
    void SetIndex(qint32 index) { m_index = index; }
    // Splits a port off; an empty host becomes "<Local>".
    void SetServername(const QString &servername);
    // Splits host, port and database name; an empty host becomes "<Local>".
    void SetFullName(const QString &name);
    void SetPort(qint32 port) { m_port = port; }
    void SetDatabaseName(const QString &name) { m_databaseName = name; }
    void SetInstRoot(const QString &root) { m_instRoot = root; }
    void SetStatus(const QString &status) { m_status = status; }

private:
    bool IsLocal() const;

    std::shared_ptr<void> m_parent;
    qint32 m_index = 0;
    QString m_servername;
    qint32 m_port = 0;
    QString m_databaseName;
    QString m_instRoot;
    std::shared_ptr<zemobjects::Version> m_version;
    QString m_status;
    std::array<bool, 6> m_kernels{};
};

} // namespace zemobjects
