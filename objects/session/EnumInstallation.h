#pragma once

#include <QString>

#include <memory>

namespace zemobjects {

class Version;

// One installation of the database software on a server.
class EnumInstallation final
{
public:
    // The client's own object; the library never sets it.
    std::shared_ptr<void> Parent() const { return m_parent; }
    qint32 Index() const { return m_index; }
    // Created on first read.
    std::shared_ptr<zemobjects::Version> Version();
    QString InstRoot() const { return m_instRoot; }
    // Nothing sets it: always false.
    bool Default() const { return m_default; }
    void CleanUp() { m_parent.reset(); }

    void SetParent(std::shared_ptr<void> parent) { m_parent = std::move(parent); }
    void SetIndex(qint32 index) { m_index = index; }
    void SetInstRoot(const QString &root) { m_instRoot = root; }
    void SetDefault(bool value) { m_default = value; }

private:
    std::shared_ptr<void> m_parent;
    qint32 m_index = 0;
    std::shared_ptr<zemobjects::Version> m_version;
    QString m_instRoot;
    bool m_default = false;
};

} // namespace zemobjects
