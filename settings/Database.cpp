#include "settings/Database.h"

#include "platform/basic/Basic.h"
#include "settings/modCommon_p.h"
#include "settings/modDBName_p.h"

#include <cstring>

namespace zemsettings {

using namespace modCommon;

QString Database::Name() const
{
    return modDBName::MakeDBNameByPort(m_host, m_port, m_databaseName);
}

QString Database::Name2() const
{
    if (IsLocalServer(m_host))
        return m_databaseName;
    return modDBName::BuildName2(m_host, m_databaseName);
}

void Database::SetServerName(const QString &value)
{
    modDBName::SplitServerName(value, m_host, m_port);
    if (m_host.isEmpty())
        m_host = LocalServer();
}

void Database::SetDatabaseName(const QString &value)
{
    m_databaseName = platform::basic::Trim(value).toUpper();
}

void Database::ReadXml(pugi::xml_node element, qint32 serverPort)
{
    SetServerName(RequiredText(element, "Server"));
    if (serverPort > 0)
        m_port = serverPort;
    else
        m_port = element.attribute("Port") ? RequiredNumber(element, "Port") : 0;
    SetDatabaseName(RequiredText(element, "Databasename"));
    m_username = RequiredText(element, "Username");
    m_password = RequiredText(element, "Password");
    m_encryption = false;
    ForEachChildElement(element, [this](const pugi::xml_node &child) { ReadChild(child); });
}

void Database::ReadChild(pugi::xml_node child)
{
    const char *name = child.name();
    const auto is = [name](const char *candidate) { return std::strcmp(name, candidate) == 0; };
    if (is("Encryption")) {
        m_encryption = RequiredBoolean(child, "Value");
    } else if (is("Version")) {
        m_version = RequiredText(child, "Value");
    } else if (is("Build")) {
        m_build = RequiredText(child, "Value");
    } else if (is("Path")) {
        m_path = RequiredText(child, "Value");
    } else if (is("OperatingSystem")) {
        m_operatingSystem = RequiredText(child, "Value");
    } else if (is("Kernel")) {
        m_kernel = RequiredStrictNumber(child, "Value");
    } else if (is("InstanceType")) {
        const qint32 value = RequiredStrictNumber(child, "Value");
        // Layouts up to 2 stored the instance type one higher.
        m_instanceType = CurrentConfigID() <= 2 && value > 0 ? value - 1 : value;
    } else if (is("AutoRefresh")) {
        m_autorefresh = RequiredBoolean(child, "Value");
        m_interval = RequiredStrictNumber(child, "Interval");
    } else if (is("HotStandby")) {
        const QString value = RequiredText(child, "Value");
        const std::optional<qint32> number = TryStrictNumber(value, Place(child, "Value"));
        m_hssNodeType = number ? *number : (value.isEmpty() ? 0 : 1);
        m_hssOfficial = OptionalText(child, "Official", m_hssOfficial);
    } else if (is("Systemname")) {
        m_systemname = RequiredText(child, "Value");
    }
}

void Database::WriteXml(pugi::xml_node parent) const
{
    pugi::xml_node element = parent.append_child("Database");
    SetAttribute(element, "Server", IsLocalServer(m_host) ? QString() : m_host);
    if (m_port > 0)
        SetAttribute(element, "Port", m_port);
    SetAttribute(element, "Databasename", m_databaseName);
    SetAttribute(element, "Username", m_username);
    SetAttribute(element, "Password", m_password);
    const auto value = [&element](const char *name, const QString &text) {
        pugi::xml_node child = element.append_child(name);
        SetAttribute(child, "Value", text);
        return child;
    };
    if (m_encryption)
        value("Encryption", BooleanText(true));
    value("Version", m_version);
    value("Build", m_build);
    value("Path", m_path);
    value("OperatingSystem", m_operatingSystem);
    value("Kernel", QString::number(m_kernel));
    value("InstanceType", QString::number(m_instanceType));
    SetAttribute(value("AutoRefresh", BooleanText(m_autorefresh)), "Interval", m_interval);
    if (m_hssNodeType > 0)
        SetAttribute(value("HotStandby", QString::number(m_hssNodeType)), "Official",
                     m_hssOfficial);
    if (!m_systemname.isEmpty())
        value("Systemname", m_systemname);
}

} // namespace zemsettings
