#pragma once

// The class registrations of the classes branch (HKEY_CLASSES_ROOT): key "<ProgID>\CLSID"
// whose default value is the class id, and key "CLSID\<class id>\LocalServer32" whose default
// value is the program that serves the class.

#include <QString>

namespace platform::registry {
class HiveStore;
}

namespace platform::com {

// The program registered for the ProgID in the stores, as the registry layer serves them (the
// classes branch from the machine store when there is one); empty when there is none.
QString LocalServerOf(const QString &progId, platform::registry::HiveStore &store,
                      platform::registry::HiveStore *machineStore = nullptr);
// The same in the hives the suite's registry layer serves: the user's and the machine's.
QString LocalServerOf(const QString &progId);
// Writes the two keys into the store (its Commit is the caller's); false when that failed.
bool RegisterLocalServer(platform::registry::HiveStore &store, const QString &progId,
                         const QString &classId, const QString &program);

} // namespace platform::com
