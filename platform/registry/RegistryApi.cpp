/*
 * Answers registry-style calls by turning a handle or root into a node of a hive tree, working on
 * that node and, for writes, committing the store behind it. Calls that take a key go through
 * Resolve, directly or by way of OpenPath or ValueAt; RegCloseKey alone looks only at the roots
 * and the handle table. Handles record a root, a path and rights rather than a node, so the tree
 * may change between calls. Writers alter the tree first and then hand CommitOrUndo the step that
 * reverses the change, so whatever that step needs must be saved beforehand. Narrow calls convert
 * text at the edge; the tree itself holds UTF-16.
 */
#include "platform/registry/RegistryApi.h"

#include "platform/registry/RegFile.h"

#include <optional>

namespace platform::registry {

namespace {

// The six KEY_ rights together: 1 + 2 + 4 + 8 + 16 + 32. Requested bits outside this mask are
// dropped when a handle is recorded.
constexpr uint32_t AllAccess = 63;

// Empty parts are skipped, so doubled, leading or trailing backslashes do not matter, and an empty
// path gives an empty list, which stands for the key itself.
QStringList PathOf(const QByteArray &subKey)
{
    return QString::fromLocal8Bit(subKey).split(u'\\', Qt::SkipEmptyParts);
}

QString NameOf(const QByteArray &name)
{
    return QString::fromLocal8Bit(name);
}

// Writes the low byte first whatever the machine's byte order: U+00FC becomes FC 00.
QByteArray Utf16Bytes(QStringView text)
{
    QByteArray bytes;
    for (QChar c : text) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return bytes;
}

// Data as the narrow calls see them: text types in local 8-bit text.
QByteArray NarrowData(const HiveValue &value)
{
    if (!IsTextType(value.type))
        return value.data;
    QString text;
    // Pairs the bytes low first; a last odd byte has no partner and is left out. The casts to
    // uchar matter where char is signed: FC would otherwise widen to a negative number and spoil
    // the high byte.
    for (qsizetype i = 0; i + 1 < value.data.size(); i += 2)
        text += QChar(static_cast<char16_t>(static_cast<uchar>(value.data[i])
                                            | (static_cast<uchar>(value.data[i + 1]) << 8)));
    return text.toLocal8Bit();
}

// The reverse of NarrowData, for writes. A zero is added only when the text does not end in one,
// so "x" and "x" with its zero are both stored as 78 00 00 00, and empty text is stored as the
// zero alone.
QByteArray WideData(uint32_t type, const QByteArray &data)
{
    if (!IsTextType(type))
        return data;
    QByteArray narrow = data;
    if (!narrow.endsWith('\0'))
        narrow.append('\0');
    return Utf16Bytes(QString::fromLocal8Bit(narrow));
}

// Without a buffer this only reports the length and succeeds. With one that is too small, say 3
// for 8 bytes, dataLength becomes 8 and the buffer is left alone, so the caller can repeat the
// call with the length it got back.
int32_t Deliver(const QByteArray &bytes, QByteArray *data, uint32_t &dataLength)
{
    const auto needed = static_cast<uint32_t>(bytes.size());
    if (data && dataLength < needed) {
        dataLength = needed;
        return ERROR_MORE_DATA;
    }
    dataLength = needed;
    if (data)
        *data = bytes;
    return ERROR_SUCCESS;
}

// Gives a name to a caller with room for nameLength characters and the zero.
int32_t GiveName(const QString &source, QByteArray &name, uint32_t &nameLength)
{
    const QByteArray narrow = source.toLocal8Bit();
    // The room counts the zero but the length given back does not: "Number" needs 7 and returns 6.
    // When it does not fit, both outputs stay as they were.
    if (static_cast<uint32_t>(narrow.size()) + 1 > nameLength)
        return ERROR_MORE_DATA;
    name = narrow;
    nameLength = static_cast<uint32_t>(narrow.size());
    return ERROR_SUCCESS;
}

} // namespace

// Only these two roots are ever sent to the machine store. An ordinary handle matches neither, so
// RootNode looks it up in the main store.
HiveStore &RegistryApi::StoreOf(HKEY root)
{
    constexpr HKEY ClassesRoot = FirstRootKey;
    constexpr HKEY LocalMachine = FirstRootKey + 2;
    return m_machineStore && (root == ClassesRoot || root == LocalMachine) ? *m_machineStore : m_store;
}

RegistryApi::Target RegistryApi::Resolve(HKEY key, uint32_t needed)
{
    // Roots are tried before handles and pass whatever rights are needed, since they have no entry
    // in m_handles.
    if (HiveKey *top = RootNode(key))
        return {ERROR_SUCCESS, key, {}, top};
    const auto found = m_handles.constFind(key);
    if (found == m_handles.cend())
        return {ERROR_INVALID_HANDLE, 0, {}, nullptr};
    // All needed bits must have been granted; a needed value of 0 asks for none and passes.
    if ((found->access & needed) != needed)
        return {ERROR_ACCESS_DENIED, 0, {}, nullptr};
    // The path is walked afresh on each call, so no handle keeps a pointer into the tree. A handle
    // whose key was deleted gets ERROR_KEY_DELETED, and works again if a key is made at the same
    // path. Use the node only within the current call, as changes to the tree may move it.
    HiveKey *node = RootNode(found->root)->Find(found->path);
    return {node ? ERROR_SUCCESS : ERROR_KEY_DELETED, found->root, found->path, node};
}

// Call this after the tree has been changed. undo runs at most once and only after a failed
// commit, which is why callers may move their saved copies inside it. The store's error text is
// not passed on.
template <typename Undo> int32_t RegistryApi::CommitOrUndo(HKEY root, Undo undo)
{
    QString error;
    if (StoreOf(root).Commit(error))
        return ERROR_SUCCESS;
    undo();
    return ERROR_CANTWRITE;
}

int32_t RegistryApi::OpenPath(HKEY key, const QStringList &below, uint32_t access, HKEY &result)
{
    // No right is asked of the handle itself; what counts is what the key being opened denies.
    const Target target = Resolve(key, 0);
    if (target.code)
        return target.code;
    HiveKey *node = target.node->Find(below);
    if (!node)
        return ERROR_FILE_NOT_FOUND;
    // One denied bit refuses the whole request: with deniedAccess 2, asking for 63 fails while
    // asking for 1 succeeds.
    if (access & node->deniedAccess)
        return ERROR_ACCESS_DENIED;
    // result is written only once nothing can fail any more, so a refused open leaves no entry in
    // m_handles.
    result = m_nextHandle++;
    m_handles.insert(result, OpenKey{target.root, target.path + below, access & AllAccess});
    return ERROR_SUCCESS;
}

int32_t RegistryApi::RegOpenKeyExA(HKEY key, const QByteArray &subKey, uint32_t access,
                                   HKEY &result)
{
    return OpenPath(key, PathOf(subKey), access, result);
}

int32_t RegistryApi::RegOpenKeyExW(HKEY key, const QString &subKey, uint32_t access, HKEY &result)
{
    return OpenPath(key, subKey.split(u'\\', Qt::SkipEmptyParts), access, result);
}

// Opens the key when the whole path exists and otherwise makes the missing part. The options
// argument has no effect.
int32_t RegistryApi::RegCreateKeyExA(HKEY key, const QByteArray &subKey, uint32_t,
                                     uint32_t access, HKEY &result, uint32_t &disposition)
{
    const Target target = Resolve(key, 0);
    if (target.code)
        return target.code;
    HiveKey *base = target.node;
    const QStringList below = PathOf(subKey);
    // An empty path is refused on a root, but on an open handle it opens the same key again.
    if (below.isEmpty() && RootNode(key))
        return ERROR_INVALID_PARAMETER;
    // The deepest key that exists must allow a subkey to be made below it.
    HiveKey *existing = base;
    qsizetype depth = 0;
    // Stops at the first missing name, leaving depth as the number of names found. For
    // Software\plx\ZEM with only Software present, depth ends at 1 and plx and ZEM remain to be
    // made.
    for (; depth < below.size(); ++depth) {
        HiveKey *next = existing->FindSubkey(below[depth]);
        if (!next) {
            if (existing->deniedAccess & KEY_CREATE_SUB_KEY)
                return ERROR_ACCESS_DENIED;
            break;
        }
        existing = next;
    }
    const bool created = depth < below.size();
    // Denied rights are compared only for a key that was already there.
    if (!created && (access & existing->deniedAccess))
        return ERROR_ACCESS_DENIED;
    if (created) {
        bool made = false;
        existing->Make(below.mid(depth), made);
        // Only the first key made needs taking back: the others lie below it.
        const QString first = below[depth];
        // The commit comes before the handle is made, so a failed create leaves result and
        // disposition untouched and no handle open.
        if (const int32_t code = CommitOrUndo(target.root, [&] { existing->RemoveSubkey(first); }))
            return code;
    }
    disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    result = m_nextHandle++;
    m_handles.insert(result, OpenKey{target.root, target.path + below, access & AllAccess});
    return ERROR_SUCCESS;
}

int32_t RegistryApi::RegDeleteKeyA(HKEY key, const QByteArray &subKey)
{
    const Target target = Resolve(key, 0);
    if (target.code)
        return target.code;
    HiveKey *base = target.node;
    QStringList below = PathOf(subKey);
    // Without a name there is nothing to look up in a parent, so a key cannot delete itself
    // through its own handle.
    if (below.isEmpty())
        return ERROR_INVALID_PARAMETER;
    HiveKey *node = base->Find(below);
    if (!node)
        return ERROR_FILE_NOT_FOUND;
    // A key that denies KEY_SET_VALUE is also protected from deletion.
    if (!node->subkeys.empty() || (node->deniedAccess & KEY_SET_VALUE))
        return ERROR_ACCESS_DENIED;
    // Taking off the last name turns below into the parent's path; for a direct subkey it becomes
    // empty and Find must then give base itself.
    const QString last = below.takeLast();
    HiveKey *parent = base->Find(below);
    // Position and copy are both taken before the removal: node points into the parent's subkeys,
    // and undo has to put the key back in its old place to keep the enumeration order.
    const qsizetype position = parent->SubkeyPosition(last);
    HiveKey removed = *node; // a key without subkeys: a small copy
    parent->RemoveSubkey(last);
    return CommitOrUndo(target.root, [&] { parent->InsertSubkey(position, std::move(removed)); });
}

int32_t RegistryApi::RegCloseKey(HKEY key)
{
    // Roots are not in m_handles; closing one succeeds and does nothing.
    if (RootNode(key))
        return ERROR_SUCCESS;
    return m_handles.remove(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

int32_t RegistryApi::RegQueryValueExA(HKEY key, const QByteArray &name, uint32_t *type,
                                      QByteArray *data, uint32_t &dataLength)
{
    const Target target = Resolve(key, KEY_QUERY_VALUE);
    if (target.code)
        return target.code;
    HiveKey *node = target.node;
    const HiveValue *value = node->FindValue(NameOf(name));
    if (!value)
        return ERROR_FILE_NOT_FOUND;
    // Set before the data is delivered, so the caller learns the type even when the answer is
    // ERROR_MORE_DATA.
    if (type)
        *type = value->type;
    // The length counts the converted bytes, not the stored ones.
    return Deliver(NarrowData(*value), data, dataLength);
}

int32_t RegistryApi::RegSetValueExA(HKEY key, const QByteArray &name, uint32_t type,
                                    const QByteArray &data)
{
    const Target target = Resolve(key, KEY_SET_VALUE);
    if (target.code)
        return target.code;
    HiveKey *node = target.node;
    const QString valueName = NameOf(name);
    // Holds a copy of the old value, because SetValue may overwrite the one found. Left empty, it
    // tells undo that the name was new and has to be removed.
    std::optional<HiveValue> before;
    if (const HiveValue *value = node->FindValue(valueName))
        before = *value;
    node->SetValue(valueName, type, WideData(type, data));
    return CommitOrUndo(target.root, [&] {
        if (before)
            node->SetValue(before->name, before->type, before->data);
        else
            node->RemoveValue(valueName);
    });
}

int32_t RegistryApi::RegDeleteValueA(HKEY key, const QByteArray &name)
{
    const Target target = Resolve(key, KEY_SET_VALUE);
    if (target.code)
        return target.code;
    HiveKey *node = target.node;
    const qsizetype position = node->ValuePosition(NameOf(name));
    if (position < 0)
        return ERROR_FILE_NOT_FOUND;
    // Copied out first, so that the name passed to RemoveValue and the data undo needs do not lie
    // in the entry being erased.
    HiveValue removed = node->values[static_cast<size_t>(position)];
    node->RemoveValue(removed.name);
    return CommitOrUndo(target.root, [&] { node->InsertValue(position, std::move(removed)); });
}

int32_t RegistryApi::ValueAt(HKEY key, uint32_t index, const HiveValue *&value)
{
    const Target target = Resolve(key, KEY_QUERY_VALUE);
    if (target.code)
        return target.code;
    if (index >= target.node->values.size())
        return ERROR_NO_MORE_ITEMS;
    // Points into the key's own values, so it is good only until the tree changes.
    value = &target.node->values[index];
    return ERROR_SUCCESS;
}

int32_t RegistryApi::RegEnumValueA(HKEY key, uint32_t index, QByteArray &name,
                                   uint32_t &nameLength, uint32_t *type, QByteArray *data,
                                   uint32_t *dataLength)
{
    const HiveValue *value = nullptr;
    if (const int32_t code = ValueAt(key, index, value))
        return code;
    // The name goes into locals first, so that a failure over the data further down leaves the
    // caller's name and nameLength unchanged.
    uint32_t room = nameLength;
    QByteArray narrowName;
    if (const int32_t code = GiveName(value->name, narrowName, room))
        return code;
    // A buffer without a length says nothing about its room.
    if (data && !dataLength)
        return ERROR_INVALID_PARAMETER;
    uint32_t length = dataLength ? *dataLength : 0;
    const int32_t code = Deliver(NarrowData(*value), data, length);
    // Written back before the code is checked, because on ERROR_MORE_DATA this is how the caller
    // learns the length needed.
    if (dataLength)
        *dataLength = length;
    if (code)
        return code;
    name = narrowName;
    nameLength = room;
    if (type)
        *type = value->type;
    return ERROR_SUCCESS;
}

int32_t RegistryApi::RegEnumValueW(HKEY key, uint32_t index, QString &name, uint32_t &nameLength,
                                   uint32_t *type, QByteArray *data, uint32_t *dataLength)
{
    const HiveValue *value = nullptr;
    if (const int32_t code = ValueAt(key, index, value))
        return code;
    // Counts UTF-16 units plus the zero, with no conversion, so the room needed can differ from
    // the narrow call's for the same name.
    if (static_cast<uint32_t>(value->name.size()) + 1 > nameLength)
        return ERROR_MORE_DATA;
    if (data && !dataLength)
        return ERROR_INVALID_PARAMETER;
    uint32_t length = dataLength ? *dataLength : 0;
    const int32_t code = Deliver(value->data, data, length);
    if (dataLength)
        *dataLength = length;
    if (code)
        return code;
    name = value->name;
    nameLength = static_cast<uint32_t>(value->name.size());
    if (type)
        *type = value->type;
    return ERROR_SUCCESS;
}

int32_t RegistryApi::RegEnumKeyExA(HKEY key, uint32_t index, QByteArray &name,
                                   uint32_t &nameLength)
{
    const Target target = Resolve(key, KEY_ENUMERATE_SUB_KEYS);
    if (target.code)
        return target.code;
    HiveKey *node = target.node;
    // Indexes start at 0, so a caller counts up until this code ends the loop.
    if (index >= node->subkeys.size())
        return ERROR_NO_MORE_ITEMS;
    return GiveName(node->subkeys[index].name, name, nameLength);
}

int32_t RegistryApi::RegQueryValueExW(HKEY key, const QString &name, uint32_t *type,
                                      QByteArray *data, uint32_t &dataLength)
{
    const Target target = Resolve(key, KEY_QUERY_VALUE);
    if (target.code)
        return target.code;
    const HiveValue *value = target.node->FindValue(name);
    if (!value)
        return ERROR_FILE_NOT_FOUND;
    if (type)
        *type = value->type;
    // Stored bytes go out unconverted, so the length of text is in bytes of UTF-16, two for each
    // unit.
    return Deliver(value->data, data, dataLength);
}

int32_t RegistryApi::RegEnumKeyExW(HKEY key, uint32_t index, QString &name, uint32_t &nameLength)
{
    const Target target = Resolve(key, KEY_ENUMERATE_SUB_KEYS);
    if (target.code)
        return target.code;
    if (index >= target.node->subkeys.size())
        return ERROR_NO_MORE_ITEMS;
    const QString &found = target.node->subkeys[index].name;
    if (static_cast<uint32_t>(found.size()) + 1 > nameLength)
        return ERROR_MORE_DATA;
    name = found;
    nameLength = static_cast<uint32_t>(found.size());
    return ERROR_SUCCESS;
}

int32_t RegistryApi::RegQueryInfoKeyW(HKEY key, uint32_t &subKeys, uint32_t &values)
{
    // KEY_QUERY_VALUE is enough for both counts; the subkey count does not ask for
    // KEY_ENUMERATE_SUB_KEYS.
    const Target target = Resolve(key, KEY_QUERY_VALUE);
    if (target.code)
        return target.code;
    subKeys = static_cast<uint32_t>(target.node->subkeys.size());
    values = static_cast<uint32_t>(target.node->values.size());
    return ERROR_SUCCESS;
}

} // namespace platform::registry
