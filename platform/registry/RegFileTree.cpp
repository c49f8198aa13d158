#include "platform/registry/RegFileTree_p.h"

namespace platform::registry {

void RegFileTree::Take(HiveRoots &roots)
{
    m_nodes.clear();
    m_subkeys.clear();
    m_values.clear();
    std::vector<std::pair<HiveKey *, int>> pending;
    for (int offset = 0; offset < RootKeyCount; ++offset) {
        m_nodes.emplace_back();
        pending.emplace_back(&roots[offset], offset);
    }
    while (!pending.empty()) {
        const auto [key, node] = pending.back();
        pending.pop_back();
        m_nodes[node].deniedAccess = key->deniedAccess;
        for (HiveValue &value : key->values)
            AddValue(node, std::move(value));
        for (HiveKey &subkey : key->subkeys) {
            const int added = Add(node, std::move(subkey.name));
            pending.emplace_back(&subkey, added);
        }
    }
    roots = HiveRoots();
}

void RegFileTree::Give(HiveRoots &roots)
{
    // Parents come before their subkeys in order, so building it backwards finds every
    // subkey complete when its parent takes it.
    std::vector<int> order;
    order.reserve(m_nodes.size());
    std::vector<int> pending;
    for (int offset = RootKeyCount - 1; offset >= 0; --offset)
        pending.push_back(offset);
    while (!pending.empty()) {
        const int node = pending.back();
        pending.pop_back();
        order.push_back(node);
        for (const int subkey : m_nodes[node].subkeys) {
            if (subkey >= 0)
                pending.push_back(subkey);
        }
    }
    std::vector<HiveKey> built(m_nodes.size());
    for (auto at = order.rbegin(); at != order.rend(); ++at) {
        Node &node = m_nodes[*at];
        HiveKey &key = built[*at];
        key.name = std::move(node.name);
        key.deniedAccess = node.deniedAccess;
        key.values.reserve(node.values.size());
        for (size_t i = 0; i < node.values.size(); ++i) {
            if (!node.removedValues[i])
                key.values.push_back(std::move(node.values[i]));
        }
        key.subkeys.reserve(node.subkeys.size());
        for (const int subkey : node.subkeys) {
            if (subkey >= 0)
                key.subkeys.push_back(std::move(built[subkey]));
        }
    }
    for (int offset = 0; offset < RootKeyCount; ++offset)
        roots[offset] = std::move(built[offset]);
    m_nodes.clear();
    m_subkeys.clear();
    m_values.clear();
}

int RegFileTree::Subkey(int node, const QString &name) const
{
    return m_subkeys.value(Name{node, name.toCaseFolded()}, -1);
}

int RegFileTree::MakeSubkey(int node, const QString &name)
{
    const int found = Subkey(node, name);
    return found >= 0 ? found : Add(node, name);
}

void RegFileTree::RemoveSubkey(int node, const QString &name)
{
    const auto found = m_subkeys.constFind(Name{node, name.toCaseFolded()});
    if (found == m_subkeys.cend())
        return;
    // What lies below the removed node can no longer be reached and is left as it is.
    const int subkey = *found;
    m_subkeys.erase(found);
    m_nodes[node].subkeys[static_cast<size_t>(m_nodes[subkey].position)] = -1;
}

int RegFileTree::Add(int parent, QString name)
{
    const int node = static_cast<int>(m_nodes.size());
    Node &added = m_nodes.emplace_back();
    Node &owner = m_nodes[parent];
    added.position = static_cast<qsizetype>(owner.subkeys.size());
    owner.subkeys.push_back(node);
    Name key{parent, name.toCaseFolded()};
    if (!m_subkeys.contains(key))
        m_subkeys.insert(std::move(key), node);
    added.name = std::move(name);
    return node;
}

void RegFileTree::AddValue(int node, HiveValue value)
{
    Node &owner = m_nodes[node];
    Name key{node, value.name.toCaseFolded()};
    if (!m_values.contains(key))
        m_values.insert(std::move(key), static_cast<qsizetype>(owner.values.size()));
    owner.values.push_back(std::move(value));
    owner.removedValues.push_back(false);
}

void RegFileTree::SetValue(int node, const QString &name, uint32_t type, QByteArray data)
{
    const auto found = m_values.constFind(Name{node, name.toCaseFolded()});
    if (found == m_values.cend())
        return AddValue(node, HiveValue{name, type, std::move(data)});
    HiveValue &value = m_nodes[node].values[static_cast<size_t>(*found)];
    value.type = type;
    value.data = std::move(data);
}

void RegFileTree::RemoveValue(int node, const QString &name)
{
    const auto found = m_values.constFind(Name{node, name.toCaseFolded()});
    if (found == m_values.cend())
        return;
    m_nodes[node].removedValues[static_cast<size_t>(*found)] = true;
    m_values.erase(found);
}

} // namespace platform::registry
