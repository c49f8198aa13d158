/*
 * Stores one flag as an attribute of the HotStandbys element; reading a file without that element
 * leaves the flag as it was.
 */
#include "settings/HotStandbys.h"

#include "settings/modCommon_p.h"

namespace zemsettings {

using namespace modCommon;

void HotStandbys::ReadXml(pugi::xml_node configurationElement)
{
    const pugi::xml_node element = configurationElement.child("HotStandbys");
    if (element)
        m_expanded = OptionalBoolean(element, "Expanded");
}

void HotStandbys::WriteXml(pugi::xml_node configurationElement) const
{
    // The element is written in either state; a missing attribute stands for collapsed.
    pugi::xml_node element = configurationElement.append_child("HotStandbys");
    if (m_expanded)
        SetAttribute(element, "Expanded", BooleanText(true));
}

} // namespace zemsettings
