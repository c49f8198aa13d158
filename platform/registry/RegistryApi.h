#pragma once

// The registry calls over hive stores: open, create (with the disposition), delete and close
// keys; query, set, delete and enumerate values; enumerate subkeys. The narrow calls (…A) take
// names, paths and text data as narrow (local 8-bit) text, as the ANSI calls do; the wide reads
// (…W) take names as UTF-16 text and give the data as stored (text in UTF-16LE). Names compare
// without case. The local machine's branch and the classes branch live in the machine store
// when one is given, every other root in the main store. Each call returns a result code (0 for
// success) and changes nothing when it fails; a change that its store cannot make lasting is
// undone (that change alone) and reported as ERROR_CANTWRITE. While the store holds a batch
// open, a change is made lasting with the others when the batch ends, which reports a
// failure. Handles belong to this object and its thread.

#include "platform/registry/HiveStore.h"

#include <QByteArray>
#include <QHash>

#include <cstdint>

namespace platform::registry {

using HKEY = uint32_t;

enum RegistryResultCodes : int32_t {
    ERROR_SUCCESS = 0,
    ERROR_FILE_NOT_FOUND = 2,
    ERROR_ACCESS_DENIED = 5,
    ERROR_INVALID_HANDLE = 6,
    ERROR_INVALID_PARAMETER = 87,
    ERROR_ALREADY_EXISTS = 183,
    ERROR_MORE_DATA = 234,
    ERROR_NO_MORE_ITEMS = 259,
    ERROR_CANTWRITE = 1013,
    ERROR_KEY_DELETED = 1018,
};

enum RegistryAccessRights : uint32_t {
    KEY_QUERY_VALUE = 1,
    KEY_SET_VALUE = 2,
    KEY_CREATE_SUB_KEY = 4,
    KEY_ENUMERATE_SUB_KEYS = 8,
    KEY_NOTIFY = 16,
    KEY_CREATE_LINK = 32,
};

enum RegistryDisposition : uint32_t { REG_CREATED_NEW_KEY = 1, REG_OPENED_EXISTING_KEY = 2 };

class RegistryApi final
{
public:
    // Neither store is owned; both must outlive the object.
    explicit RegistryApi(HiveStore &store, HiveStore *machineStore = nullptr)
        : m_store(store)
        , m_machineStore(machineStore)
    {}

    int32_t RegOpenKeyExA(HKEY key, const QByteArray &subKey, uint32_t access, HKEY &result);
    int32_t RegCreateKeyExA(HKEY key, const QByteArray &subKey, uint32_t options, uint32_t access,
                            HKEY &result, uint32_t &disposition);
    // Deletes a key without subkeys (ERROR_ACCESS_DENIED while it has some).
    int32_t RegDeleteKeyA(HKEY key, const QByteArray &subKey);
    int32_t RegCloseKey(HKEY key);
    // data nullptr asks for the type and length only; otherwise dataLength is the room in
    // data on the way in (ERROR_MORE_DATA with the length needed when it is too small).
    // Text types come as narrow text with their terminating zeros.
    int32_t RegQueryValueExA(HKEY key, const QByteArray &name, uint32_t *type, QByteArray *data,
                             uint32_t &dataLength);
    int32_t RegSetValueExA(HKEY key, const QByteArray &name, uint32_t type, const QByteArray &data);
    int32_t RegDeleteValueA(HKEY key, const QByteArray &name);
    // Entry index of the key's values; nameLength is the room for the name in characters
    // with its zero on the way in, the name's length on the way out. data as for the query.
    int32_t RegEnumValueA(HKEY key, uint32_t index, QByteArray &name, uint32_t &nameLength,
                          uint32_t *type, QByteArray *data, uint32_t *dataLength);
    int32_t RegEnumKeyExA(HKEY key, uint32_t index, QByteArray &name, uint32_t &nameLength);

    // Wide reads. Data come as stored, text types in UTF-16LE with whatever zero they carry;
    // nameLength counts UTF-16 characters.
    int32_t RegOpenKeyExW(HKEY key, const QString &subKey, uint32_t access, HKEY &result);
    int32_t RegQueryValueExW(HKEY key, const QString &name, uint32_t *type, QByteArray *data,
                             uint32_t &dataLength);
    int32_t RegEnumValueW(HKEY key, uint32_t index, QString &name, uint32_t &nameLength,
                          uint32_t *type, QByteArray *data, uint32_t *dataLength);
    int32_t RegEnumKeyExW(HKEY key, uint32_t index, QString &name, uint32_t &nameLength);
    int32_t RegQueryInfoKeyW(HKEY key, uint32_t &subKeys, uint32_t &values);

    // Whether the store of a root keeps what is written (false for one that is only read).
    bool Keeps(HKEY root) { return StoreOf(root).Keeps(); }

    // Open handles, for tests that check every open key was closed.
    int OpenHandles() const { return static_cast<int>(m_handles.size()); }

private:
    struct OpenKey
    {
        HKEY root = 0;
        QStringList path;
        uint32_t access = 0;
    };

    // The key a handle or root stands for, when it grants the needed rights.
    struct Target
    {
        int32_t code = ERROR_SUCCESS;
        HKEY root = 0;
        QStringList path;
        HiveKey *node = nullptr;
    };

    Target Resolve(HKEY key, uint32_t needed);
    // The store that holds a root's tree.
    HiveStore &StoreOf(HKEY root);
    HiveKey *RootNode(HKEY root) { return StoreOf(root).Root(root); }
    int32_t OpenPath(HKEY key, const QStringList &below, uint32_t access, HKEY &result);
    // The value at index of an open key, for the enumerations.
    int32_t ValueAt(HKEY key, uint32_t index, const HiveValue *&value);
    // Commits the change made in a root's tree; when that fails, undo takes it back.
    template <typename Undo> int32_t CommitOrUndo(HKEY root, Undo undo);

    HiveStore &m_store;
    HiveStore *m_machineStore = nullptr;
    QHash<HKEY, OpenKey> m_handles;
    HKEY m_nextHandle = 0x100;
};

} // namespace platform::registry
