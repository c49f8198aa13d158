#pragma once

// The tree the .reg reader builds on: nodes that stay in place and are found by their
// parent and name, through hash tables once a key holds more than a few subkeys or values,
// so that a file of any shape reads in linear time. It takes the trees of the roots, and
// gives them back once the file is read.

#include "platform/registry/HiveStore.h"

#include <QHash>

#include <deque>

namespace platform::registry {

class RegFileTree final
{
public:
    void Take(HiveRoots &roots);
    void Give(HiveRoots &roots);

    // Nodes are numbered, the roots first in root order; -1 stands for no node.
    int Subkey(int node, const QString &name) const;
    const QString &NameOf(int node) const { return m_nodes[static_cast<size_t>(node)].name; }
    int MakeSubkey(int node, const QString &name);
    void RemoveSubkey(int node, const QString &name);
    void SetValue(int node, const QString &name, uint32_t type, QByteArray data);
    void RemoveValue(int node, const QString &name);

private:
    struct Node
    {
        QString name;
        uint32_t deniedAccess = 0;
        bool indexedSubkeys = false; // found through m_subkeys rather than by a scan
        bool indexedValues = false;
        std::vector<HiveValue> values;
        std::vector<bool> removedValues; // empty while none was removed
        std::vector<int> subkeys;        // -1 where a subkey was deleted
        qsizetype position = 0;          // in the parent's subkeys
    };

    struct Name
    {
        int owner;
        QString folded;
        bool operator==(const Name &other) const = default;
        friend size_t qHash(const Name &name, size_t seed) { return qHashMulti(seed, name.owner, name.folded); }
    };

    int Add(int parent, QString name);
    void AddValue(int node, HiveValue value);
    // Position of the value in its key's values, -1 when there is none.
    qsizetype FindValue(int node, const QString &name) const;
    bool Removed(const Node &node, size_t value) const
    {
        return !node.removedValues.empty() && node.removedValues[value];
    }

    std::deque<Node> m_nodes;
    QHash<Name, int> m_subkeys;      // node of each subkey of the indexed nodes
    QHash<Name, qsizetype> m_values; // position of each value of the indexed nodes
};

} // namespace platform::registry
