#pragma once

// A registry key of the tree: its root, name, subkeys and values, and the operations that
// test, create, read, write, rename and delete it (down the tree when asked). The key is
// open only during one operation, or between a caller's OpenKey and CloseKey.

#include "registry/RegistryConstants.h"

#include <QString>
#include <QVariant>

#include <memory>

namespace zemhive {

class Keys;
class Registry;
class Value;
class Values;

class Key final : public std::enable_shared_from_this<Key>
{
public:
    RegistryHKeyConstants hKey() const { return m_hKey; }
    QString Name() const { return m_name; }
    // Changes neither the registry nor the parent collection.
    void SetName(const QString &name) { m_name = name; }
    QString Path() const;
    std::shared_ptr<zemhive::Keys> Keys();
    std::shared_ptr<zemhive::Values> Values();
    // The open handle, 0 while the key is not open.
    qint32 Key_() const { return m_key; }
    // The default value when the registry has one, else nullptr.
    std::shared_ptr<Value> Default();

    bool OpenKey();
    bool CloseKey();
    bool Check(bool withSubKeys, bool withValues);
    bool Create(bool withSubKeys, bool withValues);
    bool QueryValues(bool withSubKeys);
    bool SetValues(bool withSubKeys);
    bool DeleteValues(bool withSubKeys);
    bool EnumKeys(bool withSubKeys, bool withValues);
    // Reads every value of the key, of any length; false, reported, when the registry
    // could not give them all.
    bool EnumValues();
    // Moves the key with everything the registry holds below it, read into the tree or not,
    // to the new name; the old key goes only once the copy is complete.
    bool Rename(const QString &newName);
    bool Delete();
    std::shared_ptr<Key> FindKeyByPath(bool withSubKeys, const QString &findPath);

    void SetRegistry(Registry *registry) { m_registry = registry; }
    Registry *GetRegistry() const { return m_registry; }
    void SetParent(Key *parent) { m_parent = parent; }
    void SetRoot(bool root) { m_root = root; }
    bool Root() const { return m_root; }
    void SetHKey(RegistryHKeyConstants hKey) { m_hKey = hKey; }

private:
    // Opens the key, applies valueStep to each known value, closes the key, then applies
    // keyStep to each known subkey when withSubKeys; false at the first failure, the key closed.
    template <typename Open, typename ValueStep, typename KeyStep>
    bool Walk(Open open, ValueStep valueStep, bool withSubKeys, KeyStep keyStep);
    template <typename Step> bool EachValue(bool withSubKeys, Step step);
    QString PathWithName(const QString &name) const;
    // The wide build's enumerations: values of up to 1025 bytes, expandable text skipped;
    // subkeys by their count, an entry that cannot be read skipped.
    bool EnumValuesWide();
    bool EnumKeysWide();
    void StoreEnumerated(const QString &name, const QVariant &data, RegistryTypeConstants type);

    Registry *m_registry = nullptr; // not owned; outlives the tree's nodes
    Key *m_parent = nullptr;        // nullptr for a root key, whose parent is the registry
    bool m_root = false;
    RegistryHKeyConstants m_hKey = HKEY_CLASSES_ROOT;
    QString m_name;
    std::shared_ptr<zemhive::Keys> m_keys;
    std::shared_ptr<zemhive::Values> m_values;
    std::shared_ptr<Value> m_default;
    qint32 m_key = 0;
};

} // namespace zemhive
