#pragma once

#include "settings/HotStandbys.h"
#include "settings/Servers.h"
#include "settings/Settings.h"
#include "settings/Tree.h"

#include <memory>

namespace pugi {
class xml_node;
}

namespace zemsettings {

// The suite's own settings: program settings, registered servers, folder tree and the
// hot-standby group. Each part is created with its defaults on first access; the Use flags
// choose which parts a load reads and a save writes.
class Configuration final
{
public:
    std::shared_ptr<zemsettings::Settings> Settings();
    std::shared_ptr<zemsettings::Servers> Servers();
    std::shared_ptr<zemsettings::Tree> Tree();
    std::shared_ptr<zemsettings::HotStandbys> HotStandbys();
    bool UseSettings() const { return m_useSettings; }
    void SetUseSettings(bool use) { m_useSettings = use; }
    bool UseServers() const { return m_useServers; }
    void SetUseServers(bool use) { m_useServers = use; }
    bool UseTree() const { return m_useTree; }
    void SetUseTree(bool use) { m_useTree = use; }
    bool UseHotStandbys() const { return m_useHotStandbys; }
    void SetUseHotStandbys(bool use) { m_useHotStandbys = use; }

    // The instance of a full name ("<Local>:DB", "host:DB", "host:port:DB"), any case;
    // nullptr when there is none or the servers were never touched.
    std::shared_ptr<zemsettings::Database> GetDatabase(const QString &name) const;
    // Registers the instance under its server (created when missing; an empty server part
    // is "<Local>"). A second call with the same name adds a second entry.
    std::shared_ptr<zemsettings::Database> AddDatabase(const QString &name);
    bool ExistDatabase(const QString &name) const { return GetDatabase(name) != nullptr; }
    // The server entry stays, also without instances.
    void RemoveDatabase(const QString &name);
    // Instances over all servers; 0 without creating the servers part.
    qint32 CountDatabase() const;
    // Drops the four parts; the Use flags stay.
    void Clear();

    // Library-internal: reads the parts of the configuration element (and moves an older
    // flat Databases list under the servers); writes a Configuration element into parent.
    void ReadXml(pugi::xml_node element);
    void WriteXml(pugi::xml_node parent);

private:
    void ReadFlatDatabases(pugi::xml_node element);

    std::shared_ptr<zemsettings::Settings> m_settings;
    std::shared_ptr<zemsettings::Servers> m_servers;
    std::shared_ptr<zemsettings::Tree> m_tree;
    std::shared_ptr<zemsettings::HotStandbys> m_hotStandbys;
    bool m_useSettings = true;
    bool m_useServers = true;
    bool m_useTree = true;
    bool m_useHotStandbys = true;
};

} // namespace zemsettings
