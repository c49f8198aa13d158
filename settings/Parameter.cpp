/*
 * Reads and writes one name and value pair as child elements of a Parameter element.
 */
#include "settings/Parameter.h"

#include "settings/modCommon_p.h"

#include <cstring>

namespace zemsettings {

using namespace modCommon;

void Parameter::ReadXml(pugi::xml_node element)
{
    ForEachChildElement(element, [this](const pugi::xml_node &child) {
        if (std::strcmp(child.name(), "Name") == 0)
            m_name = ElementText(child);
        else if (std::strcmp(child.name(), "Value") == 0)
            m_value = ElementText(child);
    });
}

void Parameter::WriteXml(pugi::xml_node list) const
{
    pugi::xml_node element = list.append_child("Parameter");
    // Without a name the Parameter element stays empty; with one, Value is written even if it is
    // empty.
    if (!m_name.isEmpty()) {
        AppendTextElement(element, "Name", m_name);
        AppendTextElement(element, "Value", m_value);
    }
}

} // namespace zemsettings
