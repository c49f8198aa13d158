#pragma once

// The older release's folder tree below the branch's "Tree" key: one subkey per folder,
// nested like the folders, with "Expanded", "Selected" and "DB<n>" values naming the
// instances of each folder. Init reads the whole tree and writes the missing "Expanded" and
// "Selected" values; the reader writes every value of the tree back when it ends. Nothing
// is written into a store that keeps no change.

#include "tools/migrate/RegReader_p.h"

#include <QString>

#include <memory>


namespace zemmigrate {

class RegTree final : public detail::BranchReader
{
public:
    RegTree() = default;
    ~RegTree();
    RegTree(const RegTree &) = delete;
    RegTree &operator=(const RegTree &) = delete;

    void Init();

    bool Exists(zemhive::Key &folder, const QString &name) const;
    std::shared_ptr<zemhive::Key> Find(const QString &path) const;
    // A new subfolder with "Expanded" and "Selected" -1, created in the registry.
    std::shared_ptr<zemhive::Key> Add(zemhive::Key &folder, const QString &name);
    // "DB" values: value names that begin with the capitals "DB"; names compared trimmed
    // and in upper case.
    bool ExistsDB(zemhive::Key &folder, const QString &name) const;
    void AddDB(zemhive::Key &folder, const QString &name);
    std::shared_ptr<zemhive::Key> FindDB(const QString &name) const;
    void RemoveDB(const QString &name);
    void RenameDB(const QString &oldName, const QString &newName);

private:
    void CompleteValues(zemhive::Key &folder);
    void WriteBack();

};

} // namespace zemmigrate
