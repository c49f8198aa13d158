#pragma once

// The values of a key, stored under their names.

#include "registry/NamedItems_p.h"
#include "registry/Value.h"

#include "platform/com/Missing.h"

namespace zemhive {

class Values final : public detail::NamedItems<Value>
{
public:
    // A name already present raises the collection's error.
    std::shared_ptr<Value> Add(const QString &name,
                               const QVariant &value = platform::com::MissingValue(),
                               RegistryTypeConstants valueType = REG_NONE);

    void SetRegistry(Registry *registry) { m_registry = registry; }
    Registry *GetRegistry() const { return m_registry; }

private:
    Registry *m_registry = nullptr; // not owned
};

} // namespace zemhive
