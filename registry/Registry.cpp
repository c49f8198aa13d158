/*
 * Carries the calls of the key tree to the hive stores and turns their result codes into true or
 * false. The constructor settles which stores are used and opens a batch on those it owns; the
 * destructor closes the batches, which writes the files. In between, single calls go through
 * m_api, in wide or narrow form where both exist, and end in Report, which shows the error box.
 * Operations on the whole tree run over the root keys and leave the work to Key.
 */
#include "registry/Registry.h"

#include "platform/registry/FileHiveStore.h"
#include "platform/registry/RegistryApi.h"
#include "platform/win/MsgBox.h"
#include "registry/Key.h"
#include "registry/Keys.h"

namespace zemhive {

namespace pr = platform::registry;

// Joins byte pairs, low byte first: 61 00 62 00 00 00 gives "ab". A single byte left at the end is
// ignored, and empty data gives an empty text.
QString TextUpToZero(const QByteArray &utf16)
{
    QString text;
    for (qsizetype i = 0; i + 1 < utf16.size(); i += 2) {
        const auto unit = static_cast<char16_t>(static_cast<uchar>(utf16[i])
                                                | (static_cast<uchar>(utf16[i + 1]) << 8));
        if (unit == 0)
            break;
        text += QChar(unit);
    }
    return text;
}

Registry::Registry(pr::HiveStore *store, pr::HiveStore *machineStore, RegistryCalls calls)
    : m_calls(calls)
{
    // A caller's store skips this whole block, so no hive file is opened, not even the machine's.
    if (!store) {
        std::unique_ptr<pr::FileHiveStore> file = pr::FileHiveStore::OpenUserHive(m_loadError);
        for (const pr::RegFileWarning &warning : file->Warnings())
            m_loadWarnings << warning.Text();
        m_ownStore = std::move(file);
        store = m_ownStore.get();
        if (!machineStore) {
            auto machine = std::make_unique<pr::FileHiveStore>(pr::FileHiveStore::MachineHivePath());
            // The result is not tested here: a failure leaves its reason in m_machineLoadError,
            // and the store is used all the same.
            machine->Load(m_machineLoadError);
            m_ownMachineStore = std::move(machine);
            machineStore = m_ownMachineStore.get();
        }
    }
    // Comes after the block above, when both pointers have their final values; machineStore may
    // still be null here.
    m_api = std::make_unique<pr::RegistryApi>(*store, machineStore);
    // Only owned stores get a batch, held until the destructor; the saving of a caller's store
    // stays with the caller.
    for (pr::HiveStore *own : {m_ownStore.get(), m_ownMachineStore.get()}) {
        if (own)
            m_batches.push_back(std::make_unique<pr::HiveStore::Batch>(*own));
    }
}

bool Registry::KeepsChanges(uint32_t hKey) const
{
    return m_api->Keeps(hKey);
}

// The wide rights cover listing subkeys and reading values only, so a write through such a handle
// fails with code 5.
qint32 Registry::KeyAccess() const
{
    return Wide() ? KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE : KEY_ALL_ACCESS;
}

// Runs while the stores still exist, as members are destroyed after this body. A failure in one
// batch does not keep the next from closing, and since a destructor returns nothing, the box is
// the only report; with ShowErrors off there is none.
Registry::~Registry()
{
    for (const auto &batch : m_batches) {
        QString error;
        if (!batch->Close(error))
            ShowError(pr::ERROR_CANTWRITE, error);
    }
}

// Built at the first request and the same object afterwards. The collection holds a plain pointer
// back to this registry, so a caller that keeps it must not use it once the registry is gone.
std::shared_ptr<Keys> Registry::Keys()
{
    if (!m_keys) {
        m_keys = std::make_shared<zemhive::Keys>();
        m_keys->SetRegistry(this);
        m_keys->SetParent(nullptr);
        m_keys->SetRoot(true);
    }
    return m_keys;
}

// A tree without root keys gives true. Roots after a failing one are not visited, and what earlier
// ones did is not undone.
template <typename Step> bool Registry::EveryRoot(Step step)
{
    for (const auto &key : *Keys()) {
        if (!step(*key))
            return false;
    }
    return true;
}

bool Registry::Report(int32_t code, const QString &subject)
{
    if (code == pr::ERROR_SUCCESS)
        return true;
    ShowError(code, subject);
    return false;
}

// On failure key keeps its former value. The narrow call takes the path in the local 8-bit
// encoding, the wide one as it is.
bool Registry::OpenKey(uint32_t hKey, const QString &path, qint32 access, qint32 &key)
{
    pr::HKEY result = 0;
    const auto rights = static_cast<uint32_t>(access);
    const int32_t code = Wide() ? m_api->RegOpenKeyExW(hKey, path, rights, result)
                                : m_api->RegOpenKeyExA(hKey, path.toLocal8Bit(), rights, result);
    if (code == pr::ERROR_SUCCESS)
        key = static_cast<qint32>(result);
    return Report(code, path);
}

// Uses the narrow call in both modes. Handle and disposition are written only on success.
bool Registry::CreateKey(uint32_t hKey, const QString &path, qint32 volatileOption, qint32 access,
                         qint32 &key, qint32 &disposition)
{
    pr::HKEY result = 0;
    uint32_t created = 0;
    const int32_t code = m_api->RegCreateKeyExA(hKey, path.toLocal8Bit(),
                                                static_cast<uint32_t>(volatileOption),
                                                static_cast<uint32_t>(access), result, created);
    if (code == pr::ERROR_SUCCESS) {
        key = static_cast<qint32>(result);
        disposition = static_cast<qint32>(created);
    }
    return Report(code, path);
}

bool Registry::DeleteKey(uint32_t hKey, const QString &path)
{
    return Report(m_api->RegDeleteKeyA(hKey, path.toLocal8Bit()), path);
}

// The handle becomes 0 only when the close succeeds, so after a failure the caller still holds it.
// The path serves just the error message.
bool Registry::CloseKey(const QVariant &path, qint32 &key)
{
    const int32_t code = m_api->RegCloseKey(static_cast<pr::HKEY>(key));
    if (code == pr::ERROR_SUCCESS)
        key = 0;
    return Report(code, path.toString());
}

// Passing no data buffer asks for the type and length alone, so a caller can pick the right read
// and size its buffer first.
bool Registry::QueryValueNull(qint32 hKey, const QString &name, qint32 &valueType, qint32 &valueLen)
{
    uint32_t type = 0;
    uint32_t length = 0;
    const auto key = static_cast<pr::HKEY>(hKey);
    const int32_t code = Wide() ? m_api->RegQueryValueExW(key, name, &type, nullptr, length)
                                : m_api->RegQueryValueExA(key, name.toLocal8Bit(), &type, nullptr, length);
    if (code == pr::ERROR_SUCCESS) {
        valueType = static_cast<qint32>(type);
        valueLen = static_cast<qint32>(length);
    }
    return Report(code, name);
}

// The incoming valueLen is the room offered: characters in the wide form, where 10 gives 20 bytes,
// and bytes in the narrow one; a negative length counts as 0. On return it holds the length in
// bytes as the call left it, even after a failure. The text itself changes only on success.
bool Registry::QueryValueString(qint32 hKey, const QString &name, QString &value, qint32 &valueLen)
{
    if (Wide()) {
        QByteArray data;
        uint32_t length = static_cast<uint32_t>(qMax(valueLen, 0)) * 2;
        const int32_t code = m_api->RegQueryValueExW(static_cast<pr::HKEY>(hKey), name, nullptr, &data, length);
        valueLen = static_cast<qint32>(length);
        // Data shorter than one UTF-16 unit leaves value as it was; a lone terminator, 2 bytes,
        // makes it empty.
        if (code == pr::ERROR_SUCCESS && length > 1)
            value = TextUpToZero(data);
        return Report(code, name);
    }
    QByteArray data(qMax(valueLen, 0), '\0');
    uint32_t length = static_cast<uint32_t>(data.size());
    const int32_t code = m_api->RegQueryValueExA(static_cast<pr::HKEY>(hKey), name.toLocal8Bit(),
                                                 nullptr, &data, length);
    valueLen = static_cast<qint32>(length);
    if (code == pr::ERROR_SUCCESS) {
        // Text stored without a terminator is taken whole, so its last character is not lost.
        const qsizetype end = data.indexOf('\0');
        value = QString::fromLocal8Bit(end < 0 ? data : data.left(end));
    }
    return Report(code, name);
}

// Clears value first, so a failed read leaves 0 and only the return value tells it from a stored
// 0. The type is not asked for; the caller must know that the value is a number.
bool Registry::QueryValueLong(qint32 hKey, const QString &name, qint32 &value)
{
    value = 0;
    QByteArray data;
    uint32_t length = 4;
    const auto key = static_cast<pr::HKEY>(hKey);
    const int32_t code = Wide() ? m_api->RegQueryValueExW(key, name, nullptr, &data, length)
                                : m_api->RegQueryValueExA(key, name.toLocal8Bit(), nullptr, &data, length);
    if (code == pr::ERROR_SUCCESS) {
        uint32_t number = 0;
        // Starts at the highest byte, as the data hold the lowest first: 01 02 00 00 gives 513.
        // Shorter data leave the upper bytes 0.
        for (qsizetype i = qMin<qsizetype>(data.size(), 4) - 1; i >= 0; --i)
            number = (number << 8) | static_cast<uchar>(data[i]);
        value = static_cast<qint32>(number);
    }
    return Report(code, name);
}

// The terminator is stored as part of the data, so "abc" takes 4 bytes in a single-byte encoding.
bool Registry::SetValueString(qint32 hKey, const QString &name, const QString &value)
{
    return Report(m_api->RegSetValueExA(static_cast<pr::HKEY>(hKey), name.toLocal8Bit(), REG_SZ,
                                        value.toLocal8Bit() + '\0'),
                  name);
}

// Lays the bytes out lowest first, the order QueryValueLong reads: 513 is stored as 01 02 00 00,
// and -1 as four ff bytes.
bool Registry::SetValueLong(qint32 hKey, const QString &name, qint32 value)
{
    QByteArray data(4, '\0');
    for (int i = 0; i < 4; ++i)
        data[i] = static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF);
    return Report(m_api->RegSetValueExA(static_cast<pr::HKEY>(hKey), name.toLocal8Bit(), REG_DWORD, data),
                  name);
}

bool Registry::DeleteValue(qint32 hKey, const QString &name)
{
    return Report(m_api->RegDeleteValueA(static_cast<pr::HKEY>(hKey), name.toLocal8Bit()), name);
}

bool Registry::Check(bool withSubKeys, bool withValues)
{
    return EveryRoot([&](Key &key) { return key.Check(withSubKeys, withValues); });
}

bool Registry::Create(bool withSubKeys, bool withValues)
{
    return EveryRoot([&](Key &key) { return key.Create(withSubKeys, withValues); });
}

bool Registry::QueryValues(bool withSubKeys)
{
    return EveryRoot([&](Key &key) { return key.QueryValues(withSubKeys); });
}

bool Registry::SetValues(bool withSubKeys)
{
    return EveryRoot([&](Key &key) { return key.SetValues(withSubKeys); });
}

bool Registry::EnumKeys(bool withSubKeys, bool withValues)
{
    return EveryRoot([&](Key &key) { return key.EnumKeys(withSubKeys, withValues); });
}

// Tests a root key, then everything below it, before going on to the next root. The comparison is
// case-sensitive, and paths carry no root name (SOFTWARE\T\Sub2), so the first match wins whatever
// its hKey.
std::shared_ptr<Key> Registry::FindKeyByPath(bool withSubKeys, const QString &findPath)
{
    for (const auto &key : *Keys()) {
        if (key->Path() == findPath)
            return key;
        if (withSubKeys) {
            if (auto found = key->FindKeyByPath(true, findPath))
                return found;
        }
    }
    return nullptr;
}

void Registry::ShowError(qint32 code, const QString &subject)
{
    if (!m_showErrors)
        return;
    platform::win::MsgBox(QStringLiteral("Error: ") + ErrorText(code) + QStringLiteral(". ") + subject,
                          platform::win::vbExclamation | platform::win::vbOKOnly);
}

// A code without a wording here is shown as its number, so 5 gives "RC=5".
QString Registry::ErrorText(qint32 code)
{
    switch (code) {
    case 2: return QStringLiteral("Bad key");
    case 6: return QStringLiteral("Out of memory");
    case 234: return QStringLiteral("More data");
    case 259: return QStringLiteral("No more items");
    default: return QStringLiteral("RC=%1").arg(code);
    }
}

// Both settings are saved in the initialisers, before the body switches them off. Scopes can nest:
// the inner one restores "off", the outer one the original state.
Registry::QuietScope::QuietScope(Registry &registry)
    : m_registry(registry)
    , m_showErrors(registry.ShowErrors())
    , m_raiseErrors(registry.RaiseErrors())
{
    registry.SetShowErrors(false);
    registry.SetRaiseErrors(false);
}

// Also runs when an exception leaves the scope, and overwrites changes made to either setting
// meanwhile.
Registry::QuietScope::~QuietScope()
{
    m_registry.SetShowErrors(m_showErrors);
    m_registry.SetRaiseErrors(m_raiseErrors);
}

} // namespace zemhive
