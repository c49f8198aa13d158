#pragma once

// Registry trees: keys holding named values of a type with their data as the registry keeps
// it (strings in UTF-16LE with their terminating zero), and the stores that hold the trees of
// the predefined roots. Names compare without regard to case. A store belongs to one thread.

#include <QByteArray>
#include <QHash>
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

// Copying and freeing take no recursion on the depth of the tree. A key with many subkeys or
// values finds them through an index by name, built when first needed and kept up by the
// members below; a change made to the vectors directly is seen by their size or by the name
// at the position found, and the index is built again.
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
    // The subkey's position, -1 when there is none.
    qsizetype SubkeyPosition(const QString &subkeyName) const;
    qsizetype ValuePosition(const QString &valueName) const;
    // The key at a path of names below this one; nullptr when one is missing.
    HiveKey *Find(const QStringList &path);
    // The same, creating what is missing; created tells whether anything was.
    HiveKey &Make(const QStringList &path, bool &created);
    bool RemoveSubkey(const QString &subkeyName);
    bool RemoveValue(const QString &valueName);
    void SetValue(const QString &valueName, uint32_t type, const QByteArray &data);
    // Puts back at a position what a removal took out.
    void InsertSubkey(qsizetype position, HiveKey &&subkey);
    void InsertValue(qsizetype position, HiveValue &&value);

private:
    struct NameIndex
    {
        QHash<QString, qsizetype> positions; // case-folded name -> first position
        size_t indexed = 0;                  // entries the index was built over
        bool valid = false;
    };

    template <typename Item> static qsizetype Position(const std::vector<Item> &items, NameIndex &index,
                                                       const QString &name);
    template <typename Item> static void Appended(const std::vector<Item> &items, NameIndex &index);
    // Keeps the index in step with the removal of the item at position (name being its name).
    template <typename Item>
    static void Removed(const std::vector<Item> &items, NameIndex &index, qsizetype position, const QString &name);

    mutable NameIndex m_subkeyIndex;
    mutable NameIndex m_valueIndex;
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
    // Makes the trees as they are now lasting; false, with the reason, when that failed. While
    // a batch is open it only checks that the change can last, and the trees are made lasting
    // once, when the outermost batch ends.
    bool Commit(QString &error);
    // Whether a change outlives the store (false for a store that is only read).
    virtual bool Keeps() const { return true; }
    void BeginBatch() { ++m_batchDepth; }
    // Ends a batch; the outermost one makes what changed in it lasting (false, with the
    // reason, when that failed).
    bool EndBatch(QString &error);

    // Opens a batch for its lifetime; Close ends it early with the result of EndBatch.
    class Batch final
    {
    public:
        explicit Batch(HiveStore &store)
            : m_store(&store)
        {
            store.BeginBatch();
        }
        ~Batch()
        {
            QString error;
            Close(error);
        }
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;
        bool Close(QString &error);

    private:
        HiveStore *m_store;
    };

protected:
    // Whether a change can be made lasting at all; false with the reason when not.
    virtual bool CanCommit(QString &) { return true; }
    // Makes the trees as they are now lasting.
    virtual bool Save(QString &error) = 0;

    HiveRoots m_roots;

private:
    int m_batchDepth = 0;
    bool m_pending = false; // a change waits for the end of the batch
};

// Trees in memory only (tests, and hosts that bring their own tree).
class MemoryHiveStore final : public HiveStore
{
protected:
    bool Save(QString &) override { return true; }
};

} // namespace platform::registry
