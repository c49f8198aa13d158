/*
 * Searches and edits the registry key trees and decides when a store saves them. A path is walked
 * one name at a time, and each step asks Position, which scans short lists and uses a hashed name
 * index for longer ones. Edits made through the methods here update or discard that index, while
 * Position detects a stale one by its size or by the name it leads to. Commit and EndBatch share a
 * depth counter and a pending flag, so nested batches end in at most one Save.
 */
#include "platform/registry/HiveStore.h"

#include <algorithm>
#include <utility>

namespace platform::registry {

namespace {

// Keys with no more subkeys or values than this are searched by a scan.
constexpr size_t ScanLimit = 8;

// Indexed by a root's distance from FirstRootKey, so the order must follow the root values.
constexpr const char *RootNames[RootKeyCount] = {
    "HKEY_CLASSES_ROOT",     "HKEY_CURRENT_USER",   "HKEY_LOCAL_MACHINE", "HKEY_USERS",
    "HKEY_PERFORMANCE_DATA", "HKEY_CURRENT_CONFIG", "HKEY_DYN_DATA"};

bool SameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

QString RootKeyName(uint32_t rootKey)
{
    // A value below FirstRootKey wraps round in this unsigned subtraction, so the range test
    // checks both ends. For example, 0x80000001 gives offset 1, HKEY_CURRENT_USER.
    const uint32_t offset = rootKey - FirstRootKey;
    return rootKey >= FirstRootKey && offset < RootKeyCount ? QString::fromLatin1(RootNames[offset])
                                                           : QString();
}

uint32_t RootKeyOf(const QString &name)
{
    for (int offset = 0; offset < RootKeyCount; ++offset) {
        if (SameName(name, QLatin1StringView(RootNames[offset])))
            return FirstRootKey + static_cast<uint32_t>(offset);
    }
    return 0;
}

// The name indexes are not copied; the new key builds its own when a lookup needs one.
HiveKey::HiveKey(const HiveKey &other)
    : name(other.name)
    , values(other.values)
    , deniedAccess(other.deniedAccess)
{
    // Each level is copied without its subkeys, then its subkeys are queued.
    std::vector<std::pair<const HiveKey *, HiveKey *>> pending{{&other, this}};
    while (!pending.empty()) {
        const auto [from, to] = pending.back();
        pending.pop_back();
        // The queue holds pointers to the copies in this vector. Without the reserve, a later
        // emplace_back could move them and leave those pointers dangling.
        to->subkeys.reserve(from->subkeys.size());
        for (const HiveKey &subkey : from->subkeys) {
            HiveKey &copy = to->subkeys.emplace_back(subkey.name);
            copy.values = subkey.values;
            copy.deniedAccess = subkey.deniedAccess;
            if (!subkey.subkeys.empty())
                pending.emplace_back(&subkey, &copy);
        }
    }
}

HiveKey &HiveKey::operator=(const HiveKey &other)
{
    // The copy is complete before this key changes, so other may even lie in the subtree being
    // replaced.
    if (this != &other)
        *this = HiveKey(other);
    return *this;
}

HiveKey::~HiveKey()
{
    // Subkeys are taken out level by level, so each destructor below meets no subkeys.
    std::vector<HiveKey> pending = std::move(subkeys);
    while (!pending.empty()) {
        // Moved out before the pop, because pushing its subkeys below may reallocate pending.
        HiveKey key = std::move(pending.back());
        pending.pop_back();
        for (HiveKey &subkey : key.subkeys)
            pending.push_back(std::move(subkey));
        key.subkeys.clear();
    }
}

template <typename Item>
qsizetype HiveKey::Position(const std::vector<Item> &items, NameIndex &index, const QString &name)
{
    if (items.size() <= ScanLimit) {
        // Short lists do without an index, so one left from when the list was longer is dropped
        // here.
        index.valid = false;
        const auto found = std::find_if(items.begin(), items.end(),
                                        [&](const Item &item) { return SameName(item.name, name); });
        return found == items.end() ? -1 : found - items.begin();
    }
    const QString folded = name.toCaseFolded();
    // The first pass may meet a stale index; if the name found differs, the second pass searches a
    // rebuilt one.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!index.valid || index.indexed != items.size()) {
            index.positions.clear();
            index.positions.reserve(static_cast<qsizetype>(items.size()));
            // Going backwards lets earlier items overwrite later ones: with "A" at 0 and "a" at 2,
            // the entry ends as 0.
            for (size_t i = items.size(); i-- > 0;) // the first of equal names wins
                index.positions.insert(items[i].name.toCaseFolded(), static_cast<qsizetype>(i));
            index.indexed = items.size();
            index.valid = true;
        }
        const auto found = index.positions.constFind(folded);
        if (found == index.positions.cend())
            return -1;
        if (SameName(items[static_cast<size_t>(*found)].name, name))
            return *found;
        index.valid = false; // the vector was changed behind the index
    }
    return -1;
}

// Expects the item to be in the vector already: an index over 9 items is extended only when the
// size is now 10, otherwise it is discarded. A repeated name keeps its first position.
template <typename Item> void HiveKey::Appended(const std::vector<Item> &items, NameIndex &index)
{
    if (!index.valid || index.indexed + 1 != items.size())
        return void(index.valid = false);
    QString folded = items.back().name.toCaseFolded();
    if (!index.positions.contains(folded))
        index.positions.insert(std::move(folded), static_cast<qsizetype>(items.size() - 1));
    index.indexed = items.size();
}

template <typename Item>
void HiveKey::Removed(const std::vector<Item> &items, NameIndex &index, qsizetype position, const QString &name)
{
    // With equal names in the vector the index holds fewer entries; it is built again then.
    if (!index.valid || index.indexed != items.size() + 1 || size_t(index.positions.size()) != index.indexed) {
        index.valid = false;
        return;
    }
    index.positions.remove(name.toCaseFolded());
    if (position < static_cast<qsizetype>(items.size())) { // the last one moves nothing
        // Items behind the gap moved down by one: after removing position 3 of 10, entries 4 to 9
        // become 3 to 8.
        for (auto entry = index.positions.begin(); entry != index.positions.end(); ++entry) {
            if (*entry > position)
                --*entry;
        }
    }
    index.indexed = items.size();
}

qsizetype HiveKey::SubkeyPosition(const QString &subkeyName) const
{
    return Position(subkeys, m_subkeyIndex, subkeyName);
}

qsizetype HiveKey::ValuePosition(const QString &valueName) const
{
    return Position(values, m_valueIndex, valueName);
}

HiveKey *HiveKey::FindSubkey(const QString &subkeyName)
{
    const qsizetype position = SubkeyPosition(subkeyName);
    return position < 0 ? nullptr : &subkeys[static_cast<size_t>(position)];
}

HiveValue *HiveKey::FindValue(const QString &valueName)
{
    const qsizetype position = ValuePosition(valueName);
    return position < 0 ? nullptr : &values[static_cast<size_t>(position)];
}

// An empty path yields this key itself.
HiveKey *HiveKey::Find(const QStringList &path)
{
    HiveKey *key = this;
    for (const QString &part : path) {
        key = key->FindSubkey(part);
        if (!key)
            return nullptr;
    }
    return key;
}

HiveKey &HiveKey::Make(const QStringList &path, bool &created)
{
    created = false;
    HiveKey *key = this;
    for (const QString &part : path) {
        HiveKey *next = key->FindSubkey(part);
        if (!next) {
            // Growing the vector may move the sibling keys, so pointers to them taken earlier do
            // not survive; next is therefore read after the append.
            key->subkeys.emplace_back(part);
            Appended(key->subkeys, key->m_subkeyIndex);
            next = &key->subkeys.back();
            created = true;
        }
        key = next;
    }
    return *key;
}

bool HiveKey::RemoveSubkey(const QString &subkeyName)
{
    const qsizetype position = SubkeyPosition(subkeyName);
    if (position < 0)
        return false;
    // Copied because the erase destroys the stored name, which Removed still needs and which
    // subkeyName may refer to.
    const QString name = subkeys[static_cast<size_t>(position)].name;
    subkeys.erase(subkeys.begin() + position);
    Removed(subkeys, m_subkeyIndex, position, name);
    return true;
}

bool HiveKey::RemoveValue(const QString &valueName)
{
    const qsizetype position = ValuePosition(valueName);
    if (position < 0)
        return false;
    const QString name = values[static_cast<size_t>(position)].name;
    values.erase(values.begin() + position);
    Removed(values, m_valueIndex, position, name);
    return true;
}

// An existing value keeps its position and the spelling of its name; only type and data change.
void HiveKey::SetValue(const QString &valueName, uint32_t type, const QByteArray &data)
{
    if (HiveValue *value = FindValue(valueName)) {
        value->type = type;
        value->data = data;
        return;
    }
    values.push_back(HiveValue{valueName, type, data});
    Appended(values, m_valueIndex);
}

// A position out of range is clamped to the nearest end. Later subkeys shift, so the index is
// discarded and not adjusted. Nothing here checks for an equal name.
void HiveKey::InsertSubkey(qsizetype position, HiveKey &&subkey)
{
    subkeys.insert(subkeys.begin() + qBound<qsizetype>(0, position, static_cast<qsizetype>(subkeys.size())),
                   std::move(subkey));
    m_subkeyIndex.valid = false;
}

void HiveKey::InsertValue(qsizetype position, HiveValue &&value)
{
    values.insert(values.begin() + qBound<qsizetype>(0, position, static_cast<qsizetype>(values.size())),
                  std::move(value));
    m_valueIndex.valid = false;
}

HiveKey *HiveStore::Root(uint32_t rootKey)
{
    const uint32_t offset = rootKey - FirstRootKey;
    return rootKey >= FirstRootKey && offset < RootKeyCount ? &m_roots[offset] : nullptr;
}

bool HiveStore::Commit(QString &error)
{
    // Asked even inside a batch, so a store that cannot save refuses at the change itself and not
    // only when the batch ends.
    if (!CanCommit(error))
        return false;
    if (m_batchDepth > 0) {
        m_pending = true;
        return true;
    }
    return Save(error);
}

bool HiveStore::EndBatch(QString &error)
{
    // The order of the tests matters: an unmatched call leaves the depth at 0, an inner end lowers
    // it from 2 to 1 and saves nothing, and only the step to 0 looks at the pending flag.
    if (m_batchDepth == 0 || --m_batchDepth > 0 || !m_pending)
        return true;
    // Cleared before saving, so after a failed Save another Commit is needed before a batch end
    // tries again.
    m_pending = false;
    return Save(error);
}

bool HiveStore::Batch::Close(QString &error)
{
    // Emptying m_store makes a second Close, such as the destructor's, do nothing and return true;
    // otherwise it would end an enclosing batch too early.
    HiveStore *store = std::exchange(m_store, nullptr);
    return !store || store->EndBatch(error);
}

} // namespace platform::registry
