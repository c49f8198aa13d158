/*
 * Keeps registry trees as numbered nodes while a .reg file is read, so that finding, adding and
 * deleting by name stays fast in large keys. Take moves the trees of the roots in, the edits work
 * on node numbers, and Give moves the result back out and leaves the object empty until the next
 * Take. Deleted subkeys and values keep their slots until Give, because the hash tables and the
 * nodes refer to entries by position. A key is searched by a scan at first and through the shared
 * hash tables once it outgrows ScanLimit; it never goes back to scanning.
 */
#include "platform/registry/RegFileTree_p.h"

namespace platform::registry {

namespace {

// Keys with no more subkeys or values than this are searched by a scan.
constexpr size_t ScanLimit = 16;

} // namespace

// Moves the contents out of the given trees, which are empty afterwards. It walks with a list of
// its own instead of recursion, so deep nesting doesn't use up the call stack.
void RegFileTree::Take(HiveRoots &roots)
{
    m_nodes.clear();
    m_subkeys.clear();
    m_values.clear();
    std::vector<std::pair<HiveKey *, int>> pending;
    // All roots get their nodes before any subkey is added, which makes a root's node number equal
    // to its offset.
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

// Needs a Take before it, as it counts on the root nodes being there. Names and values are moved
// out of the nodes, and removed ones are left behind.
void RegFileTree::Give(HiveRoots &roots)
{
    m_subkeys.clear();
    m_values.clear();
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
    // Indexed by node number. Entries of nodes below a deleted key are never filled, since the
    // walk above doesn't reach them.
    std::vector<HiveKey> built(m_nodes.size());
    for (auto at = order.rbegin(); at != order.rend(); ++at) {
        Node &node = m_nodes[*at];
        HiveKey &key = built[*at];
        key.name = std::move(node.name);
        key.deniedAccess = node.deniedAccess;
        key.values.reserve(node.values.size());
        for (size_t i = 0; i < node.values.size(); ++i) {
            if (!Removed(node, i))
                key.values.push_back(std::move(node.values[i]));
        }
        key.subkeys.reserve(node.subkeys.size());
        // Follows the slots from first to last, so subkeys keep the order in which they were
        // added.
        for (const int subkey : node.subkeys) {
            if (subkey >= 0)
                key.subkeys.push_back(std::move(built[subkey]));
        }
    }
    for (int offset = 0; offset < RootKeyCount; ++offset)
        roots[offset] = std::move(built[offset]);
    m_nodes.clear();
}

// Returns -1 when there is no such subkey. The node number itself isn't checked.
int RegFileTree::Subkey(int node, const QString &name) const
{
    const Node &owner = m_nodes[node];
    if (owner.indexedSubkeys)
        return m_subkeys.value(Name{node, name.toCaseFolded()}, -1);
    for (const int subkey : owner.subkeys) {
        if (subkey >= 0 && m_nodes[subkey].name.compare(name, Qt::CaseInsensitive) == 0)
            return subkey;
    }
    return -1;
}

int RegFileTree::MakeSubkey(int node, const QString &name)
{
    const int found = Subkey(node, name);
    return found >= 0 ? found : Add(node, name);
}

void RegFileTree::RemoveSubkey(int node, const QString &name)
{
    // What lies below the removed node can no longer be reached and is left as it is.
    const int subkey = Subkey(node, name);
    if (subkey < 0)
        return;
    Node &owner = m_nodes[node];
    if (owner.indexedSubkeys)
        m_subkeys.remove(Name{node, name.toCaseFolded()});
    // The slot is marked and not erased, because the later siblings have stored their positions in
    // this list.
    owner.subkeys[static_cast<size_t>(m_nodes[subkey].position)] = -1;
}

int RegFileTree::Add(int parent, QString name)
{
    const int node = static_cast<int>(m_nodes.size());
    // References into a deque stay valid when an element is added at its end, so callers' and this
    // method's node references survive growth.
    Node &added = m_nodes.emplace_back();
    Node &owner = m_nodes[parent];
    added.position = static_cast<qsizetype>(owner.subkeys.size());
    owner.subkeys.push_back(node);
    // Deleted slots count as well, which bounds the scan. With a limit of 16, the 17th slot brings
    // the change.
    if (!owner.indexedSubkeys && owner.subkeys.size() > ScanLimit) {
        owner.indexedSubkeys = true;
        // Starts below the new node, whose name isn't set yet. Going backwards lets the earliest
        // of equal names be inserted last and win, as it would in a scan.
        for (size_t i = owner.subkeys.size() - 1; i-- > 0;) {
            if (const int subkey = owner.subkeys[i]; subkey >= 0)
                m_subkeys.insert(Name{parent, m_nodes[subkey].name.toCaseFolded()}, subkey);
        }
    }
    if (owner.indexedSubkeys) {
        Name key{parent, name.toCaseFolded()};
        if (!m_subkeys.contains(key)) // the first of two equal names in a tree handed over
            m_subkeys.insert(std::move(key), node);
    }
    added.name = std::move(name);
    return node;
}

qsizetype RegFileTree::FindValue(int node, const QString &name) const
{
    const Node &owner = m_nodes[node];
    if (owner.indexedValues)
        return m_values.value(Name{node, name.toCaseFolded()}, -1);
    for (size_t i = 0; i < owner.values.size(); ++i) {
        if (!Removed(owner, i) && owner.values[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<qsizetype>(i);
    }
    return -1;
}

// Appends without looking for an equal name; SetValue does that search first.
void RegFileTree::AddValue(int node, HiveValue value)
{
    Node &owner = m_nodes[node];
    const auto position = static_cast<qsizetype>(owner.values.size());
    // Tested before the value is appended, so 16 slots are in use when the 17th value causes the
    // change, the same point as for subkeys.
    if (!owner.indexedValues && owner.values.size() >= ScanLimit) {
        owner.indexedValues = true;
        for (size_t i = owner.values.size(); i-- > 0;) {
            if (!Removed(owner, i))
                m_values.insert(Name{node, owner.values[i].name.toCaseFolded()}, static_cast<qsizetype>(i));
        }
    }
    if (owner.indexedValues) {
        // Folded before the value is moved into the list below, which would leave its name empty.
        Name key{node, value.name.toCaseFolded()};
        if (!m_values.contains(key))
            m_values.insert(std::move(key), position);
    }
    owner.values.push_back(std::move(value));
    // Once the flags exist they must grow with the values, or Removed would read past their end.
    if (!owner.removedValues.empty())
        owner.removedValues.push_back(false);
}

void RegFileTree::SetValue(int node, const QString &name, uint32_t type, QByteArray data)
{
    const qsizetype found = FindValue(node, name);
    if (found < 0)
        return AddValue(node, HiveValue{name, type, std::move(data)});
    // An existing value keeps its place and the spelling of its name; only type and data change.
    HiveValue &value = m_nodes[node].values[static_cast<size_t>(found)];
    value.type = type;
    value.data = std::move(data);
}

void RegFileTree::RemoveValue(int node, const QString &name)
{
    const qsizetype found = FindValue(node, name);
    if (found < 0)
        return;
    Node &owner = m_nodes[node];
    if (owner.indexedValues)
        m_values.remove(Name{node, name.toCaseFolded()});
    // Sets up the flags at the first removal and changes nothing at later ones. The value stays in
    // its slot so that the positions in m_values remain right.
    owner.removedValues.resize(owner.values.size(), false);
    owner.removedValues[static_cast<size_t>(found)] = true;
}

} // namespace platform::registry
