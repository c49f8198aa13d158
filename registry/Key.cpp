/*
 * Keeps a tree of keys and values in memory and carries it to and from the stored registry. A key
 * finds its stored counterpart by the path joined from its parents' names, and m_key holds the
 * open handle between OpenKey or CreateKey and CloseKey. Checking, creating and the bulk value
 * calls share Walk, which sees only the values and subkeys already held in memory; the Enum calls
 * are what loads them, through narrow or wide calls as the registry's Wide() says. Rename works on
 * the stored tree directly, by copying, comparing and then deleting, with the free functions at
 * the top.
 */
#include "registry/Key.h"

#include "platform/registry/RegistryApi.h"
#include "registry/Keys.h"
#include "registry/Registry.h"
#include "registry/Values.h"

#include <vector>

namespace zemhive {

namespace pr = platform::registry;

namespace {

constexpr qint32 AllAccess = KEY_ALL_ACCESS;
constexpr uint32_t NameRoom = 16384; // the longest name the registry takes, with its zero
// A key name has at most 255 characters, so this leaves room for its closing zero.
constexpr uint32_t KeyNameRoom = 256;

// What a subtree copy or check met first: the failed call's code and the path it concerned.
struct TreeFault
{
    int32_t code = pr::ERROR_SUCCESS;
    QString path;
};

// One stored value, data as the narrow calls give them.
struct StoredValue
{
    QByteArray name;
    uint32_t type = 0;
    QByteArray data;
};

// Reads the value at index in two calls: the first, without a buffer, tells the length of the
// data, the second fills a buffer of just that size. A value of 12 bytes thus sets length to 12
// and gets 12 bytes of room. ERROR_NO_MORE_ITEMS comes back unchanged, and the callers take it as
// the end of the list.
int32_t ReadValue(pr::RegistryApi &api, pr::HKEY key, uint32_t index, StoredValue &value)
{
    uint32_t nameLength = NameRoom;
    uint32_t length = 0;
    int32_t code = api.RegEnumValueA(key, index, value.name, nameLength, &value.type, nullptr, &length);
    if (code != pr::ERROR_SUCCESS)
        return code;
    value.data = QByteArray(static_cast<qsizetype>(length), '\0');
    // The first call replaced the room by the length of the name it found, so the room must be
    // given again or the same name would no longer fit.
    nameLength = NameRoom;
    return api.RegEnumValueA(key, index, value.name, nameLength, &value.type, &value.data, &length);
}

// Collects the names completely before the caller acts on them, so that DeleteTree can remove
// subkeys without disturbing an enumeration by index. After a failure names may hold the part read
// so far.
int32_t SubkeyNames(pr::RegistryApi &api, pr::HKEY key, QList<QByteArray> &names)
{
    for (uint32_t index = 0;; ++index) {
        QByteArray name;
        uint32_t nameLength = NameRoom;
        const int32_t code = api.RegEnumKeyExA(key, index, name, nameLength);
        if (code == pr::ERROR_NO_MORE_ITEMS)
            return pr::ERROR_SUCCESS;
        if (code != pr::ERROR_SUCCESS)
            return code;
        names << name;
    }
}

int32_t StoredValues(pr::RegistryApi &api, pr::HKEY key, QList<StoredValue> &values)
{
    for (uint32_t index = 0;; ++index) {
        StoredValue value;
        const int32_t code = ReadValue(api, key, index, value);
        if (code == pr::ERROR_NO_MORE_ITEMS)
            return pr::ERROR_SUCCESS;
        if (code != pr::ERROR_SUCCESS)
            return code;
        values << value;
    }
}

// Copies the stored key at from, all values and subkeys, to the new key to.
TreeFault CopyTree(pr::RegistryApi &api, pr::HKEY root, const QString &from, const QString &to)
{
    pr::HKEY source = 0;
    // ERROR_SUCCESS is zero, so this form of condition, used throughout these functions, is
    // entered only on a failure.
    if (const int32_t code = api.RegOpenKeyExA(root, from.toLocal8Bit(), AllAccess, source))
        return {code, from};
    pr::HKEY target = 0;
    uint32_t disposition = 0;
    TreeFault fault;
    if (const int32_t code = api.RegCreateKeyExA(root, to.toLocal8Bit(), 0, AllAccess, target, disposition)) {
        api.RegCloseKey(source);
        return {code, to};
    }
    QList<StoredValue> values;
    QList<QByteArray> names;
    if (int32_t code = StoredValues(api, source, values); code != pr::ERROR_SUCCESS) {
        fault = {code, from};
    } else if (code = SubkeyNames(api, source, names); code != pr::ERROR_SUCCESS) {
        fault = {code, from};
    } else {
        for (const StoredValue &value : values) {
            if (const int32_t set = api.RegSetValueExA(target, value.name, value.type, value.data)) {
                fault = {set, to};
                break;
            }
        }
    }
    // Both handles are closed before the subkeys are copied: a tree ten levels deep holds two open
    // handles at a time, not twenty.
    api.RegCloseKey(source);
    api.RegCloseKey(target);
    for (const QByteArray &name : names) {
        // Covers a fault from the reads and values above as well as one from the subkey before;
        // either way the first fault is returned and nothing more is copied.
        if (fault.code != pr::ERROR_SUCCESS)
            break;
        const QString sub = QString::fromLocal8Bit(name);
        fault = CopyTree(api, root, from + u'\\' + sub, to + u'\\' + sub);
    }
    return fault;
}

// Whether the stored keys at a and b hold the same values and subkeys, all the way down.
TreeFault SameTree(pr::RegistryApi &api, pr::HKEY root, const QString &a, const QString &b)
{
    pr::HKEY first = 0;
    pr::HKEY second = 0;
    if (const int32_t code = api.RegOpenKeyExA(root, a.toLocal8Bit(), AllAccess, first))
        return {code, a};
    if (const int32_t code = api.RegOpenKeyExA(root, b.toLocal8Bit(), AllAccess, second)) {
        api.RegCloseKey(first);
        return {code, b};
    }
    QList<StoredValue> valuesA, valuesB;
    QList<QByteArray> namesA, namesB;
    const int32_t code = StoredValues(api, first, valuesA) | StoredValues(api, second, valuesB)
                         | SubkeyNames(api, first, namesA) | SubkeyNames(api, second, namesB);
    api.RegCloseKey(first);
    api.RegCloseKey(second);
    if (code != pr::ERROR_SUCCESS)
        return {code, b};
    // Entries are compared by position, not looked up by name. That suits Rename, since CopyTree
    // writes values and subkeys in the order in which it listed them.
    bool same = valuesA.size() == valuesB.size() && namesA == namesB;
    for (qsizetype i = 0; same && i < valuesA.size(); ++i)
        same = valuesA[i].name == valuesB[i].name && valuesA[i].type == valuesB[i].type
               && valuesA[i].data == valuesB[i].data;
    // No call failed here, but the caller needs a code other than success to see the difference
    // and to show it with the path.
    if (!same)
        return {pr::ERROR_CANTWRITE, b};
    for (const QByteArray &name : namesA) {
        const QString sub = QString::fromLocal8Bit(name);
        if (TreeFault fault = SameTree(api, root, a + u'\\' + sub, b + u'\\' + sub); fault.code)
            return fault;
    }
    return {};
}

// Deletes the stored key at path with all its subkeys, deepest first.
TreeFault DeleteTree(pr::RegistryApi &api, pr::HKEY root, const QString &path)
{
    // The key is opened only to list its subkeys and closed again before anything is deleted.
    pr::HKEY key = 0;
    if (const int32_t code = api.RegOpenKeyExA(root, path.toLocal8Bit(), KEY_ENUMERATE_SUB_KEYS, key))
        return {code, path};
    QList<QByteArray> names;
    const int32_t code = SubkeyNames(api, key, names);
    api.RegCloseKey(key);
    if (code != pr::ERROR_SUCCESS)
        return {code, path};
    // Last first: each key then leaves its parent without moving its siblings.
    for (auto name = names.crbegin(); name != names.crend(); ++name) {
        if (TreeFault fault = DeleteTree(api, root, path + u'\\' + QString::fromLocal8Bit(*name)); fault.code)
            return fault;
    }
    // The registry does not delete a key that still has subkeys, so this comes after the loop; the
    // key's values go with it. A failure at any level ends the whole deletion, and keys deleted
    // before it stay deleted.
    if (const int32_t deleted = api.RegDeleteKeyA(root, path.toLocal8Bit()))
        return {deleted, path};
    return {};
}

} // namespace

// For a root key, or one without a parent, the name is the whole path.
QString Key::Path() const
{
    if (m_root || !m_parent)
        return m_name;
    return PathWithName(m_name);
}

// Gives the path this key would have under another name, which lets Rename know the new path while
// m_name still holds the old one. Names are gathered from the key upwards and joined backwards.
// For name C below B below the root key A, names holds C, B, A and length is 1 + 2 + 2 = 5, the
// size of A\B\C.
QString Key::PathWithName(const QString &name) const
{
    if (m_root || !m_parent)
        return name;
    // The names up to the root key, joined once: a deep key costs its path's length, not
    // that length for every level above it.
    std::vector<const QString *> names{&name};
    qsizetype length = name.size();
    for (const Key *key = m_parent;; key = key->m_parent) {
        names.push_back(&key->m_name);
        length += key->m_name.size() + 1;
        // The topmost name is already in the list here, so the root key's name is part of the
        // path.
        if (key->m_root || !key->m_parent)
            break;
    }
    QString path;
    path.reserve(length);
    for (auto part = names.crbegin(); part != names.crend(); ++part) {
        // An empty name at the top adds no leading backslash: an unnamed root above B and C gives
        // B\C.
        if (!path.isEmpty())
            path += u'\\';
        path += **part;
    }
    return path;
}

// Made on first use. The parent and the cleared root flag are handed on to every key added to the
// list, and Path() of those keys depends on both.
std::shared_ptr<Keys> Key::Keys()
{
    if (!m_keys) {
        m_keys = std::make_shared<zemhive::Keys>();
        m_keys->SetRegistry(m_registry);
        m_keys->SetParent(this);
        m_keys->SetRoot(false);
    }
    return m_keys;
}

std::shared_ptr<Values> Key::Values()
{
    if (!m_values) {
        m_values = std::make_shared<zemhive::Values>();
        m_values->SetRegistry(m_registry);
    }
    return m_values;
}

// Returns the same Value object on each call, read anew, so a pointer from an earlier call shows
// the new data too. Null means that the key could not be opened or the value was not read.
std::shared_ptr<Value> Key::Default()
{
    if (!m_default) {
        m_default = std::make_shared<Value>();
        m_default->SetRegistry(m_registry);
    }
    if (!OpenKey())
        return nullptr;
    const bool found = m_default->QueryValue(m_key);
    CloseKey();
    return found ? m_default : nullptr;
}

bool Key::OpenKey()
{
    return m_registry && m_registry->OpenKey(m_hKey, Path(), m_registry->KeyAccess(), m_key);
}

bool Key::CloseKey()
{
    return m_registry && m_registry->CloseKey(Path(), m_key);
}

// Runs one operation over this key and, if asked, its subkeys: open or create the key, apply
// valueStep to each value held, close, then let keyStep recurse. The first step that returns false
// ends the walk, and what was done before it is not undone. Parents are handled before their
// subkeys, which Create relies on.
template <typename Open, typename ValueStep, typename KeyStep>
bool Key::Walk(Open open, ValueStep valueStep, bool withSubKeys, KeyStep keyStep)
{
    if (!m_registry || !open())
        return false;
    // The members are tested directly because Values() and Keys() would create empty lists.
    if (m_values) {
        for (const auto &value : *m_values) {
            if (!valueStep(*value, m_key)) {
                CloseKey();
                return false;
            }
        }
    }
    // Closing before the descent means that only one key of the walk is open at a time. A failed
    // close ends the walk as well.
    if (!CloseKey())
        return false;
    if (withSubKeys && m_keys) {
        for (const auto &key : *m_keys) {
            if (!keyStep(*key))
                return false;
        }
    }
    return true;
}

bool Key::Check(bool withSubKeys, bool withValues)
{
    if (!m_registry)
        return false;
    // The scope lasts until the subkeys are checked too, since Walk returns only then. It needs
    // the registry, hence the test above although Walk makes the same one.
    const Registry::QuietScope quiet(*m_registry);
    return Walk([this] { return OpenKey(); },
                [withValues](Value &value, qint32 key) { return !withValues || value.CheckValue(key); },
                withSubKeys, [&](Key &key) { return key.Check(withSubKeys, withValues); });
}

bool Key::Create(bool withSubKeys, bool withValues)
{
    // Uses m_registry without a test, because Walk calls open only when there is a registry.
    const auto create = [this] {
        qint32 disposition = 0;
        return m_registry->CreateKey(m_hKey, Path(), REG_OPTION_NON_VOLATILE, AllAccess, m_key,
                                     disposition);
    };
    return Walk(create,
                [withValues](Value &value, qint32 key) { return !withValues || value.CreateValue(key); },
                withSubKeys, [&](Key &key) { return key.Create(withSubKeys, withValues); });
}

// Hands the same step down the tree, so each bulk call below needs to name only what happens to a
// single value.
template <typename Step> bool Key::EachValue(bool withSubKeys, Step step)
{
    return Walk([this] { return OpenKey(); }, step, withSubKeys,
                [&](Key &key) { return key.EachValue(withSubKeys, step); });
}

// Refreshes the values already held in memory; finding new ones is the task of EnumValues.
bool Key::QueryValues(bool withSubKeys)
{
    return EachValue(withSubKeys, [](Value &value, qint32 key) { return value.QueryValue(key); });
}

// The walk opens keys and does not create them, so a key that is not stored yet needs Create
// first.
bool Key::SetValues(bool withSubKeys)
{
    return EachValue(withSubKeys, [](Value &value, qint32 key) { return value.SetValue(key); });
}

// The Value objects stay in the list, so SetValues can still be called on them afterwards.
bool Key::DeleteValues(bool withSubKeys)
{
    return EachValue(withSubKeys, [](Value &value, qint32 key) { return value.DeleteValue(key); });
}

bool Key::EnumValues()
{
    if (m_registry && m_registry->Wide())
        return EnumValuesWide();
    if (!OpenKey())
        return false;
    pr::RegistryApi &api = m_registry->Api();
    for (uint32_t index = 0;; ++index) {
        StoredValue stored; // a fresh buffer for every entry
        const int32_t code = ReadValue(api, static_cast<pr::HKEY>(m_key), index, stored);
        if (code == pr::ERROR_NO_MORE_ITEMS)
            break;
        if (code != pr::ERROR_SUCCESS) {
            m_registry->ShowError(code, Path());
            CloseKey();
            return false;
        }
        QVariant data;
        if (stored.type == REG_SZ) {
            // Text ends at the first zero byte: the four bytes of "abc" and its zero give "abc".
            // Data stored without a zero is taken whole.
            const qsizetype end = stored.data.indexOf('\0');
            data = QString::fromLocal8Bit(end < 0 ? stored.data : stored.data.left(end));
        } else if (stored.type == REG_DWORD) {
            uint32_t number = 0;
            // The lowest byte is stored first, so the loop runs from the last byte down: 2C 01 00
            // 00 becomes 1, then 0x12C, which is 300. Fewer than four bytes leave the high part
            // zero, and no data gives 0.
            for (qsizetype i = qMin<qsizetype>(stored.data.size(), 4) - 1; i >= 0; --i)
                number = (number << 8) | static_cast<uchar>(stored.data[i]);
            // The number is kept as signed: a stored FFFFFFFF becomes -1.
            data = static_cast<qint32>(number);
        } else {
            // Values of other types are passed over and do not appear in the list.
            continue;
        }
        StoreEnumerated(QString::fromLocal8Bit(stored.name), data,
                        static_cast<RegistryTypeConstants>(stored.type));
    }
    return CloseKey();
}

bool Key::EnumKeys(bool withSubKeys, bool withValues)
{
    // Must come before OpenKey below, because EnumValues opens and closes the same m_key.
    if (withValues && !EnumValues())
        return false;
    if (m_registry && m_registry->Wide())
        return EnumKeysWide();
    if (!OpenKey())
        return false;
    pr::RegistryApi &api = m_registry->Api();
    for (uint32_t index = 0;; ++index) {
        QByteArray narrow;
        uint32_t nameLength = KeyNameRoom;
        const int32_t code = api.RegEnumKeyExA(static_cast<pr::HKEY>(m_key), index, narrow, nameLength);
        if (code == pr::ERROR_NO_MORE_ITEMS)
            break;
        // A name that does not fit the buffer is passed over; the loop goes on with the next
        // index.
        if (code == pr::ERROR_MORE_DATA)
            continue;
        if (code != pr::ERROR_SUCCESS) {
            m_registry->ShowError(code, Path());
            CloseKey();
            return false;
        }
        const QString name = QString::fromLocal8Bit(narrow);
        // A subkey already in memory is used again, so its loaded values and subkeys are kept and
        // pointers to it stay valid.
        const auto key = Keys()->Exists(name) ? Keys()->Item(name) : Keys()->Add(m_hKey, name);
        // The subkey opens its own m_key while this one stays open for the next index, so unlike
        // Walk this holds one handle for each level.
        if (withSubKeys && !key->EnumKeys(withSubKeys, withValues)) {
            CloseKey();
            return false;
        }
    }
    return CloseKey();
}

// Updates a value already listed in place, so holders of it see the new data. Nothing is removed:
// values no longer stored stay in the list after an enumeration.
void Key::StoreEnumerated(const QString &name, const QVariant &data, RegistryTypeConstants type)
{
    if (Values()->Exists(name)) {
        const auto value = Values()->Item(name);
        value->SetValue_(data);
        value->SetValueType(type);
    } else {
        Values()->Add(name, data, type);
    }
}

bool Key::EnumValuesWide()
{
    constexpr uint32_t DataRoom = 1025;
    if (!OpenKey())
        return false;
    pr::RegistryApi &api = m_registry->Api();
    int32_t code = pr::ERROR_SUCCESS;
    for (uint32_t index = 0;; ++index) {
        QString name;
        uint32_t nameLength = KeyNameRoom;
        uint32_t type = 0;
        QByteArray data;
        uint32_t length = DataRoom;
        // Any code but success leaves the loop; the return below tells the normal end of the list
        // from a failure. Values stored up to then remain.
        code = api.RegEnumValueW(static_cast<pr::HKEY>(m_key), index, name, nameLength, &type, &data, &length);
        if (code != pr::ERROR_SUCCESS)
            break;
        if (type == REG_SZ) {
            StoreEnumerated(name, TextUpToZero(data), REG_SZ);
        } else if (type == REG_DWORD) {
            uint32_t number = 0;
            for (qsizetype i = qMin<qsizetype>(data.size(), 4) - 1; i >= 0; --i)
                number = (number << 8) | static_cast<uchar>(data[i]);
            StoreEnumerated(name, static_cast<qint32>(number), REG_DWORD);
        }
    }
    // Closed in a statement of its own, so that the key is closed whatever code ended the loop.
    const bool closed = CloseKey();
    return closed && code == pr::ERROR_NO_MORE_ITEMS;
}

bool Key::EnumKeysWide()
{
    if (!OpenKey())
        return false;
    pr::RegistryApi &api = m_registry->Api();
    const auto key = static_cast<pr::HKEY>(m_key);
    uint32_t count = 0;
    uint32_t values = 0;
    if (api.RegQueryInfoKeyW(key, count, values) == pr::ERROR_SUCCESS) {
        for (uint32_t index = 0; index < count; ++index) {
            QString name;
            uint32_t nameLength = KeyNameRoom;
            if (api.RegEnumKeyExW(key, index, name, nameLength) != pr::ERROR_SUCCESS)
                continue;
            if (!Keys()->Exists(name))
                Keys()->Add(m_hKey, name);
        }
    }
    return CloseKey();
}

// The stored key is copied under the new name, the copy compared, and only then the original
// deleted, so a failure before the deletion leaves the original whole.
bool Key::Rename(const QString &newName)
{
    if (!m_registry)
        return false;
    const QString from = Path();
    const QString to = PathWithName(newName);
    pr::RegistryApi &api = m_registry->Api();
    const auto root = static_cast<pr::HKEY>(m_hKey);
    // The registry ignores case in key names, so Soft and SOFT are one stored key, and the test
    // for an existing key would find the key itself. Such a change touches only m_name.
    if (from.compare(to, Qt::CaseInsensitive) != 0) {
        pr::HKEY existing = 0;
        // An access of 0 asks for no rights; the open only tells whether the name is taken. An
        // existing key must be refused here, since CopyTree would write into it and DeleteTree
        // would remove it after a fault.
        if (api.RegOpenKeyExA(root, to.toLocal8Bit(), 0, existing) == pr::ERROR_SUCCESS) {
            api.RegCloseKey(existing);
            m_registry->ShowError(pr::ERROR_ALREADY_EXISTS, to);
            return false;
        }
        TreeFault fault = CopyTree(api, root, from, to);
        if (fault.code == pr::ERROR_SUCCESS)
            fault = SameTree(api, root, from, to);
        if (fault.code != pr::ERROR_SUCCESS) {
            DeleteTree(api, root, to); // what the copy made, not the key
            m_registry->ShowError(fault.code, fault.path);
            return false;
        }
        fault = DeleteTree(api, root, from);
        // If this deletion fails, m_name keeps the old name and the complete copy stays under the
        // new one.
        if (fault.code != pr::ERROR_SUCCESS) {
            m_registry->ShowError(fault.code, fault.path);
            return false;
        }
    }
    // Subkeys need no change: their paths are joined from the names of their parents on every
    // call.
    m_name = newName;
    return true;
}

// Deletes subkeys before the key itself, and knows only those held in m_keys, so the tree has to
// be loaded first. The Key objects stay in memory.
bool Key::Delete()
{
    if (!m_registry)
        return false;
    if (m_keys) {
        for (const auto &key : *m_keys) {
            if (!key->Delete())
                return false;
        }
    }
    return m_registry->DeleteKey(m_hKey, Path());
}

// Compares whole paths, case included. This key and its direct subkeys are tested even when
// withSubKeys is false; the flag only allows the search to go deeper. A key found must be owned by
// a shared_ptr, as shared_from_this requires.
std::shared_ptr<Key> Key::FindKeyByPath(bool withSubKeys, const QString &findPath)
{
    if (Path() == findPath)
        return shared_from_this();
    if (!m_keys)
        return nullptr;
    for (const auto &key : *m_keys) {
        if (key->Path() == findPath)
            return key;
    }
    // All direct subkeys were tested before any is entered, so a near match is found without
    // searching a deep branch first.
    if (withSubKeys) {
        for (const auto &key : *m_keys) {
            if (auto found = key->FindKeyByPath(true, findPath))
                return found;
        }
    }
    return nullptr;
}

// Hands the list's registry, parent and root flag on to the new key; in a list marked as root, a
// key's path is its name alone. The name is not tested for a duplicate here, so the enumerations
// ask Exists first.
std::shared_ptr<Key> Keys::Add(RegistryHKeyConstants hKey, const QString &name)
{
    auto key = std::make_shared<Key>();
    key->SetRegistry(m_registry);
    key->SetParent(m_parent);
    key->SetRoot(m_root);
    key->SetHKey(hKey);
    key->SetName(name);
    Store(key, name);
    return key;
}

} // namespace zemhive
