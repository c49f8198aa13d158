#pragma once

#include <QString>

#include <memory>

namespace pugi {
class xml_node;
}

namespace zemsettings {

class Items;
class Nodes;

// Any number a file gives is kept and written back.
enum ZEMXML2NodeTypeConstants : qint32 { zemxml2NodeTypeFolder = 0 };

// A folder of the folder tree. Its PathName ("/*" for the root, else Path + "/" + Name) is
// handed to its child folders and entries as their Path; the library keeps them current.
class Node final
{
public:
    Node();
    ~Node();

    qint32 Index() const { return m_index; }
    void SetIndex(qint32 index) { m_index = index; }
    QString Name() const { return m_name; }
    // Changes the name alone; Rename also updates the paths below.
    void SetName(const QString &name) { m_name = name; }
    ZEMXML2NodeTypeConstants NodeType() const { return m_nodeType; }
    void SetNodeType(ZEMXML2NodeTypeConstants nodeType) { m_nodeType = nodeType; }
    bool Expanded() const { return m_expanded; }
    void SetExpanded(bool expanded) { m_expanded = expanded; }
    bool AutoConnect() const { return m_autoConnect; }
    void SetAutoConnect(bool autoConnect) { m_autoConnect = autoConnect; }
    bool Root() const { return m_root; }
    void SetRoot(bool root) { m_root = root; }
    QString Path() const { return m_path; }
    QString PathName() const;
    // Created on first access with this folder's PathName.
    std::shared_ptr<zemsettings::Nodes> Nodes();
    std::shared_ptr<zemsettings::Items> Items();
    void Rename(const QString &newName);
    // Deep copy of Index, Name, NodeType, Expanded, Path, the child folders and the entries
    // into dstNode, which keeps its own AutoConnect and Root.
    void Copy(Node *dstNode) const;
    // Removes the first entry of that name from this folder and every folder below it.
    void RemoveItem(const QString &name);

    // Library-internal.
    void SetPath(const QString &path);
    bool HasNodes() const { return m_nodes != nullptr; }
    bool HasItems() const { return m_items != nullptr; }
    // The first folder, depth first from node, whose PathName equals find exactly.
    static std::shared_ptr<Node> FindNode(const std::shared_ptr<Node> &node, const QString &find);
    // Reads one Node element (depth counts the folders above it).
    void ReadXml(pugi::xml_node element, int depth = 0);
    void WriteXml(pugi::xml_node parent) const;

private:
    qint32 m_index = 0;
    QString m_name;
    ZEMXML2NodeTypeConstants m_nodeType = zemxml2NodeTypeFolder;
    bool m_expanded = false;
    bool m_autoConnect = false;
    bool m_root = false;
    QString m_path;
    std::shared_ptr<zemsettings::Nodes> m_nodes;
    std::shared_ptr<zemsettings::Items> m_items;
};

} // namespace zemsettings
