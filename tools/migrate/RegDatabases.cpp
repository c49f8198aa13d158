#include "tools/migrate/RegDatabases.h"

#include "platform/codec/PasswordCodec.h"
#include "platform/com/AutomationError.h"
#include "registry/Key.h"
#include "registry/Keys.h"
#include "registry/Registry.h"
#include "registry/Value.h"
#include "registry/Values.h"
#include "tools/migrate/RegReader_p.h"

namespace zemmigrate {

using namespace detail;

namespace {

// The values of an instance subkey in the order they are read, with their defaults.
void AddDefaultValues(zemhive::Values &values)
{
    for (const char *name : {"Name", "Server", "Username", "Password", "Version"})
        values.Add(QLatin1StringView(name), QString(), zemhive::REG_SZ);
    values.Add(QStringLiteral("Kernel"), 0, zemhive::REG_DWORD);
    values.Add(QStringLiteral("Autorefresh"), StoredBool(false), zemhive::REG_DWORD);
    values.Add(QStringLiteral("Interval"), 60000, zemhive::REG_DWORD);
    values.Add(QStringLiteral("Events"), StoredBool(false), zemhive::REG_DWORD);
    values.Add(QStringLiteral("InstanceType"), 0, zemhive::REG_DWORD);
    values.Add(QStringLiteral("NoExternalBackup"), StoredBool(false), zemhive::REG_DWORD);
}

} // namespace

void RegDatabases::Init()
{
    if (!m_registry)
        return;
    m_key = MakeKey(*m_registry, m_root + QStringLiteral("\\Databases"));
    if (!m_key->Check(false, false)) {
        if (Keeps(*m_key))
            m_key->Create(false, false);
        return;
    }
    if (!m_key->EnumKeys(false, false))
        return;
    for (const auto &instance : *m_key->Keys()) {
        AddDefaultValues(*instance->Values());
        if (ReadOrWriteDefaults(*instance) == ReadOutcome::Failed)
            return;
    }
}

bool RegDatabases::Exists(const QString &name) const
{
    return m_key && m_key->FindKeyByPath(false, m_key->Path() + u'\\' + name) != nullptr;
}

std::shared_ptr<zemhive::Key> RegDatabases::Add(const QString &name, const QString &servername,
                                                const QString &databasename, const QString &username,
                                                const QString &password, const QString &version,
                                                qint32 kernel, qint32 instanceType)
{
    if (!m_key)
        return nullptr;
    const auto instance = m_key->Keys()->Add(m_key->hKey(), name);
    const auto values = instance->Values();
    AddDefaultValues(*values);
    platform::codec::PasswordCodec codec;
    const std::pair<const char *, QVariant> contents[] = {
        {"Server", servername}, {"Name", databasename}, {"Username", username},
        {"Password", codec.Encode(password)}, {"Version", version}, {"Kernel", kernel},
        {"InstanceType", instanceType}};
    for (const auto &[valueName, content] : contents)
        values->Item(QLatin1StringView(valueName))->SetValue_(content);
    if (!instance->Create(false, true)) {
        m_key->Keys()->Remove(name);
        return nullptr;
    }
    return instance;
}

void RegDatabases::Rename(const QString &oldName, const QString &newName)
{
    if (!m_key)
        throw platform::com::AutomationError::ObjectNotSet();
    const auto instance = m_key->Keys()->Item(oldName);
    if (instance->Rename(newName))
        m_key->Keys()->Rename(oldName, newName);
}

void RegDatabases::Remove(const QString &name)
{
    if (!m_key)
        throw platform::com::AutomationError::ObjectNotSet();
    const auto instance = m_key->Keys()->Item(name);
    if (instance->Delete())
        m_key->Keys()->Remove(name);
}

} // namespace zemmigrate
