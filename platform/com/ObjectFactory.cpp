/*
 * Keeps a process-wide table from ProgID to creator and makes objects from it, with the last
 * creation error held per thread. One mutex guards the table for registering, removing, looking up
 * and creating. Creators are stored type-erased, next to the type they were registered for.
 */
#include "platform/com/ObjectFactory.h"

#include "platform/registry/FileHiveStore.h"

#include <QHash>

#include <mutex>
#include <utility>

namespace platform::com {

namespace {

struct Registration
{
    std::type_index type;
    detail::ErasedCreator creator;
};

struct Registry
{
    std::mutex mutex;
    QHash<QString, Registration> entries; // case-folded ProgID
};

Registry &TheRegistry()
{
    // Built on first use, which C++ makes thread-safe, so registering also works during static
    // initialisation.
    static Registry registry;
    return registry;
}

QString &LastCreateError()
{
    thread_local QString error;
    return error;
}

} // namespace

namespace detail {

void RegisterErasedCreator(const QString &progId, std::type_index type, ErasedCreator creator)
{
    Registry &registry = TheRegistry();
    const std::lock_guard lock(registry.mutex);
    // A later registration of the same ProgID replaces the earlier one.
    registry.entries.insert(progId.toCaseFolded(), Registration{type, std::move(creator)});
}

std::shared_ptr<void> CreateErased(const QString &progId, std::type_index type)
{
    ErasedCreator creator;
    {
        Registry &registry = TheRegistry();
        const std::lock_guard lock(registry.mutex);
        const auto found = registry.entries.constFind(progId.toCaseFolded());
        // A void pointer carries no type, so a request for another type than the registered one
        // gets null.
        if (found == registry.entries.cend() || found->type != type)
            return nullptr;
        // Copied so that it stays valid after the lock is released, even if the ProgID is
        // unregistered meanwhile.
        creator = found->creator;
    }
    // Called outside the lock: a creator may create further objects.
    try {
        return creator ? creator() : nullptr;
    } catch (...) {
        // Whatever a creator throws ends here; the caller sees only null.
        return nullptr;
    }
}

void SetCreateObjectError(const QString &error)
{
    LastCreateError() = error;
}

QString NotRegisteredError(const QString &progId)
{
    const QString fault = platform::registry::FileHiveStore::MachineHiveFault();
    if (fault.isEmpty())
        return QStringLiteral("No program is registered for \"%1\".").arg(progId);
    // Both texts go in with one arg call, so a "%2" inside the ProgID is not taken for a
    // placeholder.
    return QStringLiteral("No program is registered for \"%1\": the registry file %2").arg(progId, fault);
}

} // namespace detail

QString CreateObjectError()
{
    return LastCreateError();
}

bool UnregisterProgID(const QString &progId)
{
    Registry &registry = TheRegistry();
    const std::lock_guard lock(registry.mutex);
    return registry.entries.remove(progId.toCaseFolded());
}

bool IsProgIDRegistered(const QString &progId)
{
    Registry &registry = TheRegistry();
    const std::lock_guard lock(registry.mutex);
    return registry.entries.contains(progId.toCaseFolded());
}

} // namespace platform::com
