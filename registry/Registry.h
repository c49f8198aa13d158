#pragma once

// Parts of the registry as a tree of objects: root keys, their subkeys and values, and the
// single registry calls through which every node works. A failed call returns false and,
// while ShowErrors is on, is reported in a warning box through the dialog service. The
// registry is a hive store: unless stores are given, the current user's hive file, with the
// local machine's branch and the classes branch from the machine hive file; those files are
// written once, when the registry ends (a failure then is reported like a failed call).

#include "platform/registry/HiveStore.h"
#include "registry/RegistryConstants.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

namespace platform::registry {
class RegistryApi;
} // namespace platform::registry

namespace zemhive {

class Key;
class Keys;

// The calls a registry makes: the narrow ones, keys opened with full access; or the wide
// ones, keys opened for reading only, expandable text read as text (the launcher's build).
enum class RegistryCalls { Narrow, WideReadOnly };

// Text data as the registry stores them (UTF-16LE), up to the first zero character or the end.
QString TextUpToZero(const QByteArray &utf16);

class Registry final
{
public:
    // The stores are not owned and must outlive the registry. store nullptr opens the user's
    // hive file (for this run the registry export that $ZEM_REGISTRY_EXPORT names, only read),
    // and the machine hive file unless machineStore is given; a store given alone holds every
    // root.
    explicit Registry(platform::registry::HiveStore *store = nullptr,
                      platform::registry::HiveStore *machineStore = nullptr,
                      RegistryCalls calls = RegistryCalls::Narrow);
    ~Registry();
    Registry(const Registry &) = delete;
    Registry &operator=(const Registry &) = delete;

    std::shared_ptr<zemhive::Keys> Keys();
    bool ShowErrors() const { return m_showErrors; }
    void SetShowErrors(bool show) { m_showErrors = show; }
    bool RaiseErrors() const { return m_raiseErrors; }
    void SetRaiseErrors(bool raise) { m_raiseErrors = raise; }

    bool OpenKey(uint32_t hKey, const QString &path, qint32 access, qint32 &key);
    bool CreateKey(uint32_t hKey, const QString &path, qint32 volatileOption, qint32 access,
                   qint32 &key, qint32 &disposition);
    bool DeleteKey(uint32_t hKey, const QString &path);
    bool CloseKey(const QVariant &path, qint32 &key);
    bool QueryValueNull(qint32 hKey, const QString &name, qint32 &valueType, qint32 &valueLen);
    bool QueryValueString(qint32 hKey, const QString &name, QString &value, qint32 &valueLen);
    bool QueryValueLong(qint32 hKey, const QString &name, qint32 &value);
    bool SetValueString(qint32 hKey, const QString &name, const QString &value);
    bool SetValueLong(qint32 hKey, const QString &name, qint32 value);
    bool DeleteValue(qint32 hKey, const QString &name);
    bool Check(bool withSubKeys, bool withValues);
    bool Create(bool withSubKeys, bool withValues);
    bool QueryValues(bool withSubKeys);
    bool SetValues(bool withSubKeys);
    bool EnumKeys(bool withSubKeys, bool withValues);
    std::shared_ptr<Key> FindKeyByPath(bool withSubKeys, const QString &findPath);

    // Reports a failed call (when ShowErrors is on): "Error: <text>. <subject>".
    void ShowError(qint32 code, const QString &subject);
    static QString ErrorText(qint32 code);
    RegistryCalls Calls() const { return m_calls; }
    bool Wide() const { return m_calls == RegistryCalls::WideReadOnly; }
    // The access a key asks for when it opens itself.
    qint32 KeyAccess() const;
    // Why the user's hive file could not be read (empty when it could).
    QString LoadError() const { return m_loadError; }
    // Why the machine hive file could not be read (empty when it could).
    QString MachineLoadError() const { return m_machineLoadError; }
    // The lines of the user's hive file that loading skipped, as "line <n>: <reason>".
    QStringList LoadWarnings() const { return m_loadWarnings; }
    // Whether what is written below the root lasts beyond this run (false for a store that
    // is only read, such as a registry export).
    bool KeepsChanges(uint32_t hKey) const;
    platform::registry::RegistryApi &Api() { return *m_api; }

    // Switches ShowErrors and RaiseErrors off for its lifetime and restores both after.
    class QuietScope final
    {
    public:
        explicit QuietScope(Registry &registry);
        ~QuietScope();
        QuietScope(const QuietScope &) = delete;
        QuietScope &operator=(const QuietScope &) = delete;

    private:
        Registry &m_registry;
        bool m_showErrors;
        bool m_raiseErrors;
    };

private:
    bool Report(int32_t code, const QString &subject);
    // Applies step to each root key in order, false at the first that fails.
    template <typename Step> bool EveryRoot(Step step);

    std::unique_ptr<platform::registry::HiveStore> m_ownStore;
    std::unique_ptr<platform::registry::HiveStore> m_ownMachineStore;
    std::vector<std::unique_ptr<platform::registry::HiveStore::Batch>> m_batches; // of the own stores
    std::unique_ptr<platform::registry::RegistryApi> m_api;
    std::shared_ptr<zemhive::Keys> m_keys;
    bool m_showErrors = true;
    bool m_raiseErrors = false;
    RegistryCalls m_calls = RegistryCalls::Narrow;
    QString m_loadError;
    QString m_machineLoadError;
    QStringList m_loadWarnings;
};

} // namespace zemhive
