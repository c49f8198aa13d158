#pragma once

// The older release's registered instances below the branch's "Databases" key, one subkey
// per instance with its logon and version values. Init reads every instance and writes the
// missing values with their defaults (and the key when it is missing), except into a store
// that keeps no change; the reader writes nothing back when it ends.

#include "tools/migrate/RegReader_p.h"

#include <QString>

#include <memory>


namespace zemmigrate {

class RegDatabases final : public detail::BranchReader
{
public:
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
};

} // namespace zemmigrate
