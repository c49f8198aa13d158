#include "settings/Configuration.h"

#include "settings/modCommon_p.h"
#include "settings/modDBName_p.h"

namespace zemsettings {

std::shared_ptr<Settings> Configuration::Settings()
{
    if (!m_settings)
        m_settings = std::make_shared<zemsettings::Settings>();
    return m_settings;
}

std::shared_ptr<Servers> Configuration::Servers()
{
    if (!m_servers)
        m_servers = std::make_shared<zemsettings::Servers>();
    return m_servers;
}

std::shared_ptr<Tree> Configuration::Tree()
{
    if (!m_tree)
        m_tree = std::make_shared<zemsettings::Tree>();
    return m_tree;
}

std::shared_ptr<HotStandbys> Configuration::HotStandbys()
{
    if (!m_hotStandbys)
        m_hotStandbys = std::make_shared<zemsettings::HotStandbys>();
    return m_hotStandbys;
}

std::shared_ptr<Database> Configuration::GetDatabase(const QString &name) const
{
    if (!m_servers)
        return nullptr;
    QString serverPart;
    QString database;
    modDBName::SplitDBName(name, serverPart, database);
    const auto server = m_servers->ItemByName(serverPart);
    if (!server)
        return nullptr;
    return server->Databases()->ItemByName(name);
}

std::shared_ptr<Database> Configuration::AddDatabase(const QString &name)
{
    QString host;
    qint32 port = 0;
    QString database;
    modDBName::SplitDBNameWithPort(name, host, port, database);
    if (host.isEmpty())
        host = LocalServer();
    const QString key = modDBName::MakeServerNameByPort(host, port);
    auto server = Servers()->ItemByName(key);
    if (!server)
        server = m_servers->Add(key);
    return server->Databases()->Add(key, database, QString(), QString());
}

void Configuration::RemoveDatabase(const QString &name)
{
    if (!m_servers)
        return;
    QString serverPart;
    QString database;
    modDBName::SplitDBName(name, serverPart, database);
    if (const auto server = m_servers->ItemByName(serverPart))
        server->Databases()->RemoveByName(name);
}

qint32 Configuration::CountDatabase() const
{
    if (!m_servers)
        return 0;
    qint32 count = 0;
    for (qint32 index = 1; index <= m_servers->Count(); ++index)
        count += m_servers->Item(index)->DatabaseCount();
    return count;
}

void Configuration::Clear()
{
    m_settings.reset();
    m_servers.reset();
    m_tree.reset();
    m_hotStandbys.reset();
}

void Configuration::ReadXml(pugi::xml_node element)
{
    if (m_useSettings)
        Settings()->ReadXml(element);
    if (m_useServers)
        Servers()->ReadXml(element);
    if (m_useTree)
        Tree()->ReadXml(element);
    if (m_useHotStandbys)
        HotStandbys()->ReadXml(element);
    ReadFlatDatabases(element);
}

void Configuration::ReadFlatDatabases(pugi::xml_node element)
{
    if (!element.child("Databases"))
        return;
    zemsettings::Databases flat;
    flat.ReadXml(element, 0);
    for (qint32 index = 1; index <= flat.Count(); ++index) {
        const auto old = flat.Item(index);
        auto server = Servers()->ItemByName(old->ServerName());
        if (!server)
            server = m_servers->Add(old->ServerName());
        const auto entry = server->Databases()->Add(old->ServerName(), old->DatabaseName(),
                                                    old->Username(), old->Password());
        entry->SetVersion(old->Version());
        entry->SetKernel(old->Kernel());
        entry->SetInstanceType(old->InstanceType());
        entry->SetAutorefresh(old->Autorefresh());
        entry->SetInterval(old->Interval());
    }
}

void Configuration::WriteXml(pugi::xml_node parent)
{
    pugi::xml_node element = parent.append_child("Configuration");
    if (m_useSettings)
        Settings()->WriteXml(element);
    if (m_useServers)
        Servers()->WriteXml(element);
    if (m_useTree)
        Tree()->WriteXml(element);
    if (m_useHotStandbys)
        HotStandbys()->WriteXml(element);
}

} // namespace zemsettings
