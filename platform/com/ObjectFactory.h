#pragma once

#include "platform/com/Dispatch.h"

#include <QString>

#include <functional>
#include <memory>
#include <typeindex>

class QObject;

namespace platform::com {

namespace detail {
using ErasedCreator = std::function<std::shared_ptr<void>()>;
void RegisterErasedCreator(const QString &progId, std::type_index type, ErasedCreator creator);
std::shared_ptr<void> CreateErased(const QString &progId, std::type_index type);
void SetCreateObjectError(const QString &error);
// Why the ProgID has no program registered: the machine hive named with the line it could
// not read, when that is the cause.
QString NotRegisteredError(const QString &progId);
} // namespace detail

// The ProgID table of the program (CreateObject): a creator function per ProgID, compared
// without regard to case. Registering a ProgID again replaces its creator. Any thread.

template <typename T = QObject>
void RegisterProgID(const QString &progId, std::function<std::shared_ptr<T>()> creator)
{
    detail::RegisterErasedCreator(
        progId, std::type_index(typeid(T)),
        [creator = std::move(creator)]() -> std::shared_ptr<void> { return creator(); });
}

// Removes the ProgID; false when it was not registered.
bool UnregisterProgID(const QString &progId);
bool IsProgIDRegistered(const QString &progId);

// A new object of the ProgID; nullptr when the ProgID is unknown, when it was registered for
// another type than T, or when its creator gives nullptr or throws.
template <typename T> std::shared_ptr<T> CreateObject(const QString &progId)
{
    return std::static_pointer_cast<T>(detail::CreateErased(progId, std::type_index(typeid(T))));
}

// A late-bound object of the ProgID: one this program registered for Dispatch, else the object
// of the program that serves the ProgID on the session bus. When no process serves it yet, the
// program registered for the ProgID in the classes branch is started (with
// AutomationStartOption) and given StartTimeout milliseconds to take its name. nullptr when
// there is no such program or it did not come up; CreateObjectError then says why.
DispatchPtr CreateObject(const QString &progId);
// Why the last late-bound CreateObject of this thread gave nullptr (for a machine hive that
// could not be read, its file and line); empty after one that gave an object.
QString CreateObjectError();
inline constexpr int StartTimeout = 10000;

} // namespace platform::com
