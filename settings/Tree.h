#pragma once

#include "settings/Items.h"
#include "settings/Node.h"
#include "settings/Nodes.h"

#include <memory>

namespace pugi {
class xml_node;
}

namespace zemsettings {

// The user's folder tree of registered instances: one root folder, searched by path names.
class Tree final
{
public:
    // The root folder, created on first access (Root True, everything else empty).
    std::shared_ptr<zemsettings::Node> Node();
    // The first folder, depth first, whose PathName equals find exactly; nullptr when the
    // root was never created or nothing matches.
    std::shared_ptr<zemsettings::Node> GetNodeByPath(const QString &find) const;
    // The entry named after the last "/" of find in the folder named before it, or nullptr.
    std::shared_ptr<zemsettings::Item> GetItemByPath(const QString &find) const;
    // Removes the first entry of that name from every folder.
    void RemoveItem(const QString &name);

    // Library-internal: read from the configuration element, write into it (nothing while
    // the root was never created).
    void ReadXml(pugi::xml_node parent);
    void WriteXml(pugi::xml_node parent) const;

private:
    std::shared_ptr<zemsettings::Node> m_root;
};

} // namespace zemsettings
