#include "platform/registry/HiveStore.h"

#include <algorithm>

namespace platform::registry {

namespace {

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
    if (this != &other)
        *this = HiveKey(other);
    return *this;
}

HiveKey::~HiveKey()
{
    // Subkeys are taken out level by level, so each destructor below meets no subkeys.
    std::vector<HiveKey> pending = std::move(subkeys);
    while (!pending.empty()) {
        HiveKey key = std::move(pending.back());
        pending.pop_back();
        for (HiveKey &subkey : key.subkeys)
            pending.push_back(std::move(subkey));
        key.subkeys.clear();
    }
}

HiveKey *HiveKey::FindSubkey(const QString &subkeyName)
{
    const auto found = std::find_if(subkeys.begin(), subkeys.end(),
                                    [&](const HiveKey &key) { return SameName(key.name, subkeyName); });
    return found == subkeys.end() ? nullptr : &*found;
}

HiveValue *HiveKey::FindValue(const QString &valueName)
{
    const auto found = std::find_if(values.begin(), values.end(),
                                    [&](const HiveValue &value) { return SameName(value.name, valueName); });
    return found == values.end() ? nullptr : &*found;
}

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
            key->subkeys.emplace_back(part);
            next = &key->subkeys.back();
            created = true;
        }
        key = next;
    }
    return *key;
}

bool HiveKey::RemoveSubkey(const QString &subkeyName)
{
    const auto found = std::find_if(subkeys.begin(), subkeys.end(),
                                    [&](const HiveKey &key) { return SameName(key.name, subkeyName); });
    if (found == subkeys.end())
        return false;
    subkeys.erase(found);
    return true;
}

bool HiveKey::RemoveValue(const QString &valueName)
{
    const auto found = std::find_if(values.begin(), values.end(),
                                    [&](const HiveValue &value) { return SameName(value.name, valueName); });
    if (found == values.end())
        return false;
    values.erase(found);
    return true;
}

void HiveKey::SetValue(const QString &valueName, uint32_t type, const QByteArray &data)
{
    if (HiveValue *value = FindValue(valueName)) {
        value->type = type;
        value->data = data;
        return;
    }
    values.push_back(HiveValue{valueName, type, data});
}

HiveKey *HiveStore::Root(uint32_t rootKey)
{
    const uint32_t offset = rootKey - FirstRootKey;
    return rootKey >= FirstRootKey && offset < RootKeyCount ? &m_roots[offset] : nullptr;
}

} // namespace platform::registry
