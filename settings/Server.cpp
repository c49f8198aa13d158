/*
 * Represents one server, whose name is assembled from host and port on demand and not stored.
 * SetName splits a name into those two parts. ReadXml settles the port first because it is passed
 * on to the reading of the databases. The database collection is created on first access and
 * dropped after a load that found none.
 */
#include "settings/Server.h"

#include "settings/modCommon_p.h"
#include "settings/modDBName_p.h"

namespace zemsettings {

using namespace modCommon;

QString Server::Name() const
{
    return modDBName::MakeServerNameByPort(m_host, m_port);
}

void Server::SetName(const QString &name)
{
    modDBName::SplitServerName(name, m_host, m_port);
    if (m_host.isEmpty())
        m_host = LocalServer();
}

std::shared_ptr<Databases> Server::Databases()
{
    if (!m_databases)
        m_databases = std::make_shared<zemsettings::Databases>();
    return m_databases;
}

QString Server::OSString() const
{
    // Gives "Linux (x86)" from the name "Linux" and the type "x86", or the name alone when there
    // is no type.
    if (m_osType.isEmpty())
        return m_osName;
    return m_osName + QLatin1StringView(" (") + m_osType + u')';
}

void Server::ReadXml(pugi::xml_node element)
{
    SetName(RequiredText(element, "Name"));
    // The Port attribute counts only while the port is still 0, so one given in the name wins.
    if (m_port == 0)
        m_port = element.attribute("Port") ? RequiredNumber(element, "Port") : 0;
    m_autoConnect = OptionalBoolean(element, "AutoConnect");
    m_autoSync = OptionalBoolean(element, "Sync");
    m_osType = OptionalText(element, "OSType");
    m_osName = OptionalText(element, "OSName");
    m_comment = OptionalText(element, "Comment");
    Databases()->ReadXml(element, m_port);
    if (m_databases->Count() == 0)
        m_databases.reset();
}

void Server::WriteXml(pugi::xml_node parent) const
{
    pugi::xml_node element = parent.append_child("Server");
    // The local server is stored with an empty name; SetName turns an empty host back into
    // LocalServer().
    SetAttribute(element, "Name", IsLocalServer(m_host) ? QString() : m_host);
    if (m_port > 0)
        SetAttribute(element, "Port", m_port);
    if (m_autoConnect)
        SetAttribute(element, "AutoConnect", BooleanText(true));
    if (m_autoSync)
        SetAttribute(element, "Sync", BooleanText(true));
    if (!m_osType.isEmpty())
        SetAttribute(element, "OSType", m_osType);
    if (!m_osName.isEmpty())
        SetAttribute(element, "OSName", m_osName);
    if (!m_comment.isEmpty())
        SetAttribute(element, "Comment", m_comment);
    if (m_databases)
        m_databases->WriteXml(element);
}

} // namespace zemsettings
