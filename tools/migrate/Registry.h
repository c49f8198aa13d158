#pragma once

// The older release's branch below the current user's key, opened for the update tool: Init
// moves a still older "Control" branch to "Zemwork" when only that one exists, then makes
// and reads the readers asked for. The readers end with this object and write their
// branches back, into a store that keeps them; the store is written once, at that end.
// Every registry object of one Registry works on the same store.

#include <QString>

#include <memory>

namespace platform::registry {
class FileHiveStore;
class HiveStore;
} // namespace platform::registry

namespace zemhive {
class Registry;
}

namespace zemmigrate {

class RegDatabases;
class RegSettings;
class RegShell;
class RegTree;

class Registry final
{
public:
    // store is not owned and must outlive this object; nullptr: the current user's hive as
    // the registry layer opens it (see LoadError).
    explicit Registry(platform::registry::HiveStore *store = nullptr);
    ~Registry();
    Registry(const Registry &) = delete;
    Registry &operator=(const Registry &) = delete;

    RegSettings *Settings() const { return m_settings.get(); }
    RegTree *Tree() const { return m_tree.get(); }
    RegDatabases *Databases() const { return m_databases.get(); }
    RegShell *Shell() const { return m_shell.get(); }
    void Init(bool initSettings, bool initTree, bool initDatabases, bool initShell);
    // Why the user's hive could not be read; empty when it could or a store was given.
    QString LoadError() const { return m_loadError; }
    // The user's hive file this object opened; nullptr when a store was given.
    const platform::registry::FileHiveStore *File() const { return m_file; }
    platform::registry::HiveStore *Store() const { return m_store; }

private:
    void RenameOldRoot();

    std::unique_ptr<platform::registry::HiveStore> m_ownStore;
    platform::registry::HiveStore *m_store = nullptr;
    const platform::registry::FileHiveStore *m_file = nullptr;
    QString m_loadError;
    std::unique_ptr<zemhive::Registry> m_registry; // shared by the three readers
    std::unique_ptr<RegSettings> m_settings;
    std::unique_ptr<RegTree> m_tree;
    std::unique_ptr<RegDatabases> m_databases;
    std::unique_ptr<RegShell> m_shell;
};

} // namespace zemmigrate
