/*
 * Moves one folder entry between its object and its Item element, and copies its four fields to
 * another entry.
 */
#include "settings/Item.h"

#include "settings/modCommon_p.h"
#include "settings/modDBName_p.h"

namespace zemsettings {

using namespace modCommon;

void Item::Copy(zemsettings::Item *item) const
{
    if (!item || item == this)
        return;
    item->m_index = m_index;
    item->m_name = m_name;
    item->m_itemType = m_itemType;
    item->m_path = m_path;
}

void Item::ReadXml(pugi::xml_node element)
{
    m_name = RequiredText(element, "Name");
    // The type is read before the name is completed, because only type 0 takes the server prefix:
    // "abc" becomes LocalServer() + ":abc", while "host:abc" stays as it is.
    m_itemType = ZEMXML2ItemTypeConstants(RequiredStrictNumber(element, "Type"));
    // A local instance may be stored by its bare name.
    if (m_itemType == zemxml2ItemTypeDatabase && !m_name.contains(u':'))
        m_name = LocalServer() + u':' + m_name;
}

void Item::WriteXml(pugi::xml_node parent) const
{
    pugi::xml_node element = parent.append_child("Item");
    SetAttribute(element, "Name", m_name);
    SetAttribute(element, "Type", qint32(m_itemType));
}

} // namespace zemsettings
