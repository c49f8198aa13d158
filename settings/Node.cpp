/*
 * Implements a folder that holds child folders and entries, creates each collection on first use,
 * and loads, saves, copies and searches the tree by recursion. Paths flow downwards: a folder
 * derives its PathName from its own path and name and hands it to both collections, which pass it
 * on to their members. The name must therefore be settled before the collections are created or
 * refreshed. Loading and saving both count depth and raise an error beyond MaxFolderDepth.
 */
#include "settings/Node.h"

#include "settings/Items.h"
#include "settings/Nodes.h"
#include "settings/modCommon_p.h"

#include <cstring>
#include <vector>

namespace zemsettings {

using namespace modCommon;

Node::Node() = default;
Node::~Node() = default;

QString Node::PathName() const
{
    if (m_root)
        return QStringLiteral("/*");
    return m_path + u'/' + m_name;
}

std::shared_ptr<Nodes> Node::Nodes()
{
    if (!m_nodes)
        m_nodes = std::make_shared<zemsettings::Nodes>(PathName());
    return m_nodes;
}

std::shared_ptr<Items> Node::Items()
{
    if (!m_items)
        m_items = std::make_shared<zemsettings::Items>(PathName());
    return m_items;
}

void Node::SetPath(const QString &path)
{
    m_path = path;
    if (m_nodes)
        m_nodes->SetPath(PathName());
    if (m_items)
        m_items->SetPath(PathName());
}

void Node::Rename(const QString &newName)
{
    m_name = newName;
    // Setting the unchanged path again recomputes PathName with the new name and pushes it down
    // the whole subtree.
    SetPath(m_path);
}

void Node::Copy(Node *dstNode) const
{
    if (!dstNode || dstNode == this)
        return;
    dstNode->m_index = m_index;
    dstNode->m_name = m_name;
    dstNode->m_nodeType = m_nodeType;
    dstNode->m_expanded = m_expanded;
    // Needs the name copied above, since SetPath builds the PathName for collections that dstNode
    // already has. Their members stay, and the copies are appended after them.
    dstNode->SetPath(m_path);
    if (m_nodes)
        m_nodes->Copy(dstNode->Nodes().get());
    if (m_items)
        m_items->Copy(dstNode->Items().get());
}

void Node::RemoveItem(const QString &name)
{
    if (m_nodes) {
        // The recursion changes only entry lists, not folder lists, so the loop's iterators stay
        // valid.
        for (const auto &child : m_nodes->Members())
            child->RemoveItem(name);
    }
    if (m_items)
        m_items->RemoveByName(name);
}

std::shared_ptr<Node> Node::FindNode(const std::shared_ptr<Node> &node, const QString &find)
{
    if (!node)
        return nullptr;
    if (node->PathName() == find)
        return node;
    if (node->m_nodes) {
        for (const auto &child : node->m_nodes->Members()) {
            if (auto found = FindNode(child, find))
                return found;
        }
    }
    return nullptr;
}

void Node::ReadXml(pugi::xml_node element, int depth)
{
    if (depth > MaxFolderDepth)
        Raise(ErrTreeTooDeep,
              QStringLiteral("The folder tree is nested deeper than %1 levels below its root.")
                  .arg(MaxFolderDepth));
    m_name = RequiredText(element, "Name");
    m_nodeType = ZEMXML2NodeTypeConstants(RequiredStrictNumber(element, "Type"));
    m_expanded = OptionalBoolean(element, "Expanded");
    m_autoConnect = OptionalBoolean(element, "AutoConnect");
    // Children may sit in a Tree element or directly below this one; when Tree exists, only its
    // contents are read.
    const pugi::xml_node tree = element.child("Tree");
    const pugi::xml_node source = tree ? tree : element;
    // The child folders go to their sorted places once all are read (or one failed).
    std::vector<std::shared_ptr<Node>> folders;
    // A non-empty list means Nodes() has run in the loop below, so m_nodes is set by then.
    const auto placeFolders = [this, &folders] {
        if (!folders.empty())
            m_nodes->InsertSorted(folders);
    };
    try {
        ForEachChildElement(source, [this, depth, &folders](const pugi::xml_node &child) {
            if (std::strcmp(child.name(), "Node") == 0) {
                auto node = std::make_shared<Node>();
                // InsertSorted sets no paths, so the child gets its path now, before its own
                // collections are created from it.
                node->SetPath(Nodes()->Path());
                node->ReadXml(child, depth + 1);
                // Reached only when the child was read completely, so a folder that failed is not
                // placed.
                folders.push_back(node);
            } else if (std::strcmp(child.name(), "Item") == 0) {
                auto item = std::make_shared<zemsettings::Item>();
                item->SetPath(Items()->Path());
                item->ReadXml(child);
                m_items->AddObject(item);
            }
        });
    } catch (...) {
        // Folders read before the failure are still placed, then the error goes on to the caller.
        placeFolders();
        throw;
    }
    placeFolders();
    if (m_nodes) {
        m_nodes->RenumberItems(1);
        if (m_nodes->Count() == 0)
            m_nodes.reset();
    }
    if (m_items && m_items->Count() == 0)
        m_items.reset();
}

void Node::WriteXml(pugi::xml_node parent, int depth) const
{
    // The check comes before append_child, so a folder beyond the limit adds no element, though
    // those above it are already in the document.
    if (depth > MaxFolderDepth)
        Raise(ErrTreeTooDeep,
              QStringLiteral("The folder \"%1\" is nested deeper than %2 levels below the root "
                             "of the folder tree, so the file could not be read again; move it "
                             "up before saving.")
                  .arg(PathName().right(200), QString::number(MaxFolderDepth)));
    pugi::xml_node element = parent.append_child("Node");
    SetAttribute(element, "Name", m_name);
    SetAttribute(element, "Type", qint32(m_nodeType));
    if (m_expanded)
        SetAttribute(element, "Expanded", BooleanText(true));
    if (m_autoConnect)
        SetAttribute(element, "AutoConnect", BooleanText(true));
    if (m_nodes) {
        for (const auto &child : m_nodes->Members())
            child->WriteXml(element, depth + 1);
    }
    if (m_items) {
        for (qint32 index = 1; index <= m_items->Count(); ++index)
            m_items->Item(index)->WriteXml(element);
    }
}

} // namespace zemsettings
