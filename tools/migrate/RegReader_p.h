#pragma once

// What the readers of the older branch share: the key objects they hold, the read-or-default
// pass over a key's values, and the conversions of stored values into fields.

#include "registry/RegistryConstants.h"

#include <QString>
#include <QVariant>

#include <memory>

namespace zemhive {
class Key;
class Registry;
} // namespace zemhive

namespace zemmigrate::detail {

// What each reader holds: the branch root path, the shared registry object and its key.
class BranchReader
{
public:
    void SetRoot(const QString &root) { m_root = root; }
    // Not owned; outlives the reader.
    void SetRegistry(zemhive::Registry *registry) { m_registry = registry; }
    std::shared_ptr<zemhive::Key> Key() const { return m_key; }

protected:
    QString m_root;
    zemhive::Registry *m_registry = nullptr;
    std::shared_ptr<zemhive::Key> m_key;
};

// The older branch below the current user's key, its pieces joined with backslashes.
QString BranchRoot();
QString OlderBranchParent();

// A key object of the registry for a full path below the current user's key (or root).
std::shared_ptr<zemhive::Key> MakeKey(zemhive::Registry &registry, const QString &path,
                                      zemhive::RegistryHKeyConstants root = zemhive::HKEY_CURRENT_USER);

// Opens the key and, for each value of its list in order, reads it when the registry holds
// it, else writes the value as it is in the list (unless the store would not keep it);
// stops at the first read or write that fails, and closes the key again.
enum class ReadOutcome { NotOpened, Failed, Done };
ReadOutcome ReadOrWriteDefaults(zemhive::Key &key);

// Field conversions; a value that does not convert raises the run-time error 13.
// Whether what is written to the key lasts (false below a registry export that is only read,
// where a write would be lost with the run).
bool Keeps(const zemhive::Key &key);

qint32 AsLong(const QVariant &value);
bool AsBool(const QVariant &value);
QString AsText(const QVariant &value);
// A Boolean as the registry keeps it: -1 or 0.
inline qint32 StoredBool(bool value) { return value ? -1 : 0; }

} // namespace zemmigrate::detail
