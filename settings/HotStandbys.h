#pragma once

namespace pugi {
class xml_node;
}

namespace zemsettings {

// The hot-standby group of the main window's tree: whether it is shown expanded.
class HotStandbys final
{
public:
    bool Expanded() const { return m_expanded; }
    void SetExpanded(bool expanded) { m_expanded = expanded; }

    // Library-internal: read from the configuration element, write into it.
    void ReadXml(pugi::xml_node configurationElement);
    void WriteXml(pugi::xml_node configurationElement) const;

private:
    bool m_expanded = false;
};

} // namespace zemsettings
