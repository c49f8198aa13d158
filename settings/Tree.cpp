/*
 * Keeps the root folder and passes searches, removals, reading and writing on to it. Node() makes
 * the root on first demand, so a tree that was neither read nor asked for its root writes nothing.
 * Reading depends on the layout number: for layout 1 a root is made up above the folders of the
 * file, otherwise the first element under Tree becomes the root.
 */
#include "settings/Tree.h"

#include "settings/modCommon_p.h"

#include <cstring>
#include <vector>

namespace zemsettings {

using namespace modCommon;

std::shared_ptr<Node> Tree::Node()
{
    if (!m_root) {
        m_root = std::make_shared<zemsettings::Node>();
        m_root->SetRoot(true);
    }
    return m_root;
}

std::shared_ptr<Node> Tree::GetNodeByPath(const QString &find) const
{
    return Node::FindNode(m_root, find);
}

std::shared_ptr<Item> Tree::GetItemByPath(const QString &find) const
{
    const qsizetype slash = find.lastIndexOf(u'/');
    if (slash < 0)
        return nullptr;
    const auto folder = GetNodeByPath(find.left(slash));
    if (!folder || !folder->HasItems())
        return nullptr;
    return folder->Items()->ItemByName(find.mid(slash + 1));
}

void Tree::RemoveItem(const QString &name)
{
    if (m_root)
        m_root->RemoveItem(name);
}

void Tree::ReadXml(pugi::xml_node parent)
{
    const pugi::xml_node tree = parent.child("Tree");
    if (!tree)
        return;
    if (CurrentConfigID() == 1) {
        // This layout kept the folders directly under Tree, without a root folder.
        const auto root = Node();
        root->SetName(QStringLiteral("My Folders"));
        root->SetNodeType(zemxml2NodeTypeFolder);
        root->SetExpanded(true);
        root->SetAutoConnect(false);
        const auto folders = root->Nodes();
        std::vector<std::shared_ptr<zemsettings::Node>> read;
        try {
            ForEachChildElement(tree, [&folders, &read](const pugi::xml_node &child) {
                if (std::strcmp(child.name(), "Node") != 0)
                    return;
                auto node = std::make_shared<zemsettings::Node>();
                node->SetPath(folders->Path());
                node->ReadXml(child, 1);
                read.push_back(node);
            });
        } catch (...) {
            // The folders read before the failing one still enter the tree, and the error goes on
            // to the caller.
            folders->InsertSorted(read);
            throw;
        }
        folders->InsertSorted(read);
        folders->RenumberItems(1);
        return;
    }
    // Skips comments and text; the name of the element is not checked, unlike in layout 1.
    const pugi::xml_node first = tree.find_child(
        [](const pugi::xml_node &child) { return child.type() == pugi::node_element; });
    if (first)
        Node()->ReadXml(first);
}

void Tree::WriteXml(pugi::xml_node parent) const
{
    if (!m_root)
        return;
    m_root->WriteXml(parent.append_child("Tree"));
}

} // namespace zemsettings
