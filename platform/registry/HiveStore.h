#pragma once

// Registry trees: keys holding named values of a type with their data as the registry keeps
// it (strings in UTF-16LE with their terminating zero), and the stores that hold the trees of
// the predefined roots. Names compare without regard to case. A store belongs to one thread.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace platform::registry {

// The predefined roots, &H80000000 to &H80000006.
constexpr uint32_t FirstRootKey = 0x80000000u;
constexpr int RootKeyCount = 7;
// The root's name as exports write it ("HKEY_CURRENT_USER"), empty for no root.
QString RootKeyName(uint32_t rootKey);
// The root of a name, 0 when none.
uint32_t RootKeyOf(const QString &name);

struct HiveValue
{
    QString name; // empty for the key's default value
    uint32_t type = 0;
    QByteArray data;
};

// Copying and freeing take no recursion on the depth of the tree.
struct HiveKey
{
    HiveKey() = default;
    explicit HiveKey(QString keyName)
        : name(std::move(keyName))
    {}
    HiveKey(const HiveKey &other);
    HiveKey(HiveKey &&other) noexcept = default;
    HiveKey &operator=(const HiveKey &other);
    HiveKey &operator=(HiveKey &&other) noexcept = default;
    ~HiveKey();

    QString name;
    std::vector<HiveValue> values;
    std::vector<HiveKey> subkeys;
    uint32_t deniedAccess = 0; // access rights that opening this key refuses

    HiveKey *FindSubkey(const QString &subkeyName);
    HiveValue *FindValue(const QString &valueName);
    // The key at a path of names below this one; nullptr when one is missing.
    HiveKey *Find(const QStringList &path);
    // The same, creating what is missing; created tells whether anything was.
    HiveKey &Make(const QStringList &path, bool &created);
    bool RemoveSubkey(const QString &subkeyName);
    bool RemoveValue(const QString &valueName);
    void SetValue(const QString &valueName, uint32_t type, const QByteArray &data);
};

// One tree per predefined root, in root order.
using HiveRoots = std::array<HiveKey, RootKeyCount>;

class HiveStore
{
public:
    virtual ~HiveStore() = default;
    // The tree of a root; nullptr for a value that is no root.
    HiveKey *Root(uint32_t rootKey);
    HiveRoots &Roots() { return m_roots; }
    // Makes the trees as they are now lasting; false, with the reason, when that failed.
    virtual bool Commit(QString &error) = 0;

protected:
    HiveRoots m_roots;
};

// Trees in memory only (tests, and hosts that bring their own tree).
class MemoryHiveStore final : public HiveStore
{
public:
    bool Commit(QString &) override { return true; }
};

} // namespace platform::registry
