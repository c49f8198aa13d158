/*
 * Maps one logon to the attributes of an Authorization element and back. The password passes
 * through unchanged in both directions; Authorizations encodes those of older layouts after
 * reading. The index is not stored.
 */
#include "settings/Authorization.h"

#include "settings/modCommon_p.h"

namespace zemsettings {

using namespace modCommon;

void Authorization::ReadXml(pugi::xml_node element)
{
    m_username = RequiredText(element, "Username");
    m_password = RequiredText(element, "Password");
    m_enabled = RequiredBoolean(element, "Enabled");
}

void Authorization::WriteXml(pugi::xml_node parent) const
{
    pugi::xml_node element = parent.append_child("Authorization");
    SetAttribute(element, "Username", m_username);
    SetAttribute(element, "Password", m_password);
    SetAttribute(element, "Enabled", BooleanText(m_enabled));
}

} // namespace zemsettings
