#pragma once

// The subkeys of a key, or the root keys of a registry, stored under their names.

#include "registry/Key.h"
#include "registry/NamedItems_p.h"

namespace zemhive {

class Keys final : public detail::NamedItems<Key>
{
public:
    // A name already present raises the collection's error.
    std::shared_ptr<Key> Add(RegistryHKeyConstants hKey, const QString &name);

    void SetRegistry(Registry *registry) { m_registry = registry; }
    Registry *GetRegistry() const { return m_registry; }
    void SetParent(Key *parent) { m_parent = parent; }
    void SetRoot(bool root) { m_root = root; }

private:
    Registry *m_registry = nullptr; // not owned
    Key *m_parent = nullptr;        // not owned; nullptr for the registry's root keys
    bool m_root = false;
};

} // namespace zemhive
