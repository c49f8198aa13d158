#pragma once

// The older release's registered instances below the branch's "Databases" key, one subkey
// per instance with its logon and version values. Init reads every instance and writes the
// missing values with their defaults; the reader writes nothing back when it ends.

#include <QString>

#include <memory>

namespace zemhive {
class Key;
class Registry;
} // namespace zemhive

namespace zemmigrate {

class RegDatabases final
{
public:
    void SetRoot(const QString &root) { m_root = root; }
    // Not owned; outlives the reader.
    void SetRegistry(zemhive::Registry *registry) { m_registry = registry; }
    std::shared_ptr<zemhive::Key> Key() const { return m_key; }
    void Init();

    bool Exists(const QString &name) const;
    // Adds the instance subkey with all its values (the password through the password
    // codec) and creates it in the registry; nullptr when that failed.
    std::shared_ptr<zemhive::Key> Add(const QString &name, const QString &servername,
                                      const QString &databasename, const QString &username,
                                      const QString &password, const QString &version,
                                      qint32 kernel, qint32 instanceType);
    // An unknown name raises the run-time error of the collection.
    void Rename(const QString &oldName, const QString &newName);
    void Remove(const QString &name);

private:
    QString m_root;
    zemhive::Registry *m_registry = nullptr;
    std::shared_ptr<zemhive::Key> m_key;
};

} // namespace zemmigrate
