/*
 * Finds and records the program that serves a ProgID. A lookup takes two hops: the default value
 * under the ProgID gives the class id, and that id names the key holding the program. Registering
 * writes the same two values, and failed registry calls come back as an empty text or false.
 */
#include "platform/com/ClassRegistration.h"

#include "platform/registry/FileHiveStore.h"
#include "platform/registry/RegistryApi.h"

#include <QByteArray>

namespace platform::com {

namespace pr = platform::registry;

namespace {

constexpr pr::HKEY ClassesRoot = pr::FirstRootKey; // HKEY_CLASSES_ROOT
constexpr uint32_t RegSz = 1;

// The default value of a key below the classes branch; empty when it is missing or no text.
QString DefaultText(pr::RegistryApi &api, const QString &path)
{
    pr::HKEY key = 0;
    if (api.RegOpenKeyExA(ClassesRoot, path.toLocal8Bit(), pr::KEY_QUERY_VALUE, key)
        != pr::ERROR_SUCCESS)
        return {};
    uint32_t type = 0;
    uint32_t length = 0;
    QString text;
    // The first query passes no buffer and only learns the type and the length in bytes, which
    // sizes the buffer for the second.
    if (api.RegQueryValueExA(key, QByteArray(), &type, nullptr, length) == pr::ERROR_SUCCESS
        && type == RegSz) {
        QByteArray data(static_cast<qsizetype>(length), '\0');
        if (api.RegQueryValueExA(key, QByteArray(), &type, &data, length) == pr::ERROR_SUCCESS)
            text = QString::fromLocal8Bit(data.left(data.indexOf('\0'))).trimmed();
    }
    api.RegCloseKey(key);
    return text;
}

bool SetDefaultText(pr::RegistryApi &api, const QString &path, const QString &text)
{
    pr::HKEY key = 0;
    uint32_t disposition = 0;
    if (api.RegCreateKeyExA(ClassesRoot, path.toLocal8Bit(), 0, pr::KEY_SET_VALUE, key,
                            disposition)
        != pr::ERROR_SUCCESS)
        return false;
    // The terminating NUL is stored with the value, so "ab" takes three bytes; DefaultText cuts at
    // the first NUL on reading.
    const bool set = api.RegSetValueExA(key, QByteArray(), RegSz, text.toLocal8Bit() + '\0')
                     == pr::ERROR_SUCCESS;
    api.RegCloseKey(key);
    return set;
}

} // namespace

QString LocalServerOf(const QString &progId, pr::HiveStore &store, pr::HiveStore *machineStore)
{
    // A backslash would turn the name into a path to some other, deeper key.
    if (progId.isEmpty() || progId.contains(u'\\'))
        return {};
    pr::RegistryApi api(store, machineStore);
    const QString classId = DefaultText(api, progId + QStringLiteral("\\CLSID"));
    if (classId.isEmpty() || classId.contains(u'\\'))
        return {};
    return DefaultText(api, QStringLiteral("CLSID\\") + classId + QStringLiteral("\\LocalServer32"));
}

QString LocalServerOf(const QString &progId)
{
    pr::FileHiveStore user(pr::FileHiveStore::UserHivePath());
    pr::FileHiveStore machine(pr::FileHiveStore::MachineHivePath());
    QString error;
    user.Load(error);
    // Only the machine hive has to load, as the classes branch is read from it; the result for the
    // user hive is not looked at.
    if (!machine.Load(error))
        return {};
    return LocalServerOf(progId, user, &machine);
}

bool RegisterLocalServer(pr::HiveStore &store, const QString &progId, const QString &classId,
                         const QString &program)
{
    pr::RegistryApi api(store);
    // The second key is written only once the first succeeded; if the second fails, the first
    // stays in the store.
    return SetDefaultText(api, progId + QStringLiteral("\\CLSID"), classId)
           && SetDefaultText(api, QStringLiteral("CLSID\\") + classId
                                      + QStringLiteral("\\LocalServer32"),
                             program);
}

} // namespace platform::com
