/*
 * Checks the rules of Collection through shared pointers, plain integers and entries held by
 * value. Letters builds a keyed collection, Names reads its order back through the iterators, and
 * ErrorNumberOf turns a thrown AutomationError into a number that can be compared. Entries record
 * the position they were last given and write their name to a log on CleanUp, so the tests can see
 * what the collection did to them and in which order.
 */
#include "platform/com/Collection.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>
#include <vector>

namespace platform::com {
namespace {

// An entry that knows its position and logs its CleanUp.
struct Entry
{
    explicit Entry(QString name, QStringList *log = nullptr) : name(std::move(name)), log(log) {}
    void SetIndex(int position) { index = position; }
    void CleanUp()
    {
        if (log)
            log->append(name);
    }

    QString name;
    // Not owned; the list must outlive the entries that are cleaned up, and null turns logging
    // off.
    QStringList *log = nullptr;
    int index = 0;
};
using EntryPtr = std::shared_ptr<Entry>;

// Gives each entry its own key as its name, so a test can tell from the name which entry a key or
// position reached.
Collection<EntryPtr> Letters(const QStringList &keys, QStringList *log = nullptr)
{
    Collection<EntryPtr> collection;
    for (const QString &key : keys)
        collection.Add(std::make_shared<Entry>(key, log), key);
    return collection;
}

QStringList Names(const Collection<EntryPtr> &collection)
{
    QStringList names;
    for (const EntryPtr &entry : collection)
        names.append(entry->name);
    return names;
}

// Gives 0 when the call throws nothing; exceptions of other types pass through and fail the test.
int ErrorNumberOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const AutomationError &error) {
        return error.Number();
    }
    return 0;
}

TEST(CollectionTest, PositionsAndCaseInsensitiveKeysReachTheSameEntries)
{
    Collection<EntryPtr> collection = Letters({"Alpha", "Beta"});
    collection.Add(std::make_shared<Entry>("unkeyed"));
    ASSERT_EQ(collection.Count(), 3);
    EXPECT_EQ(collection.Item(1)->name, "Alpha");
    // Compares the pointers, so this holds only if key and position lead to the same object, not
    // merely to equal ones.
    EXPECT_EQ(collection.Item("BETA"), collection.Item(2));
    EXPECT_EQ(collection.Item("alpha")->index, 1);
    EXPECT_EQ(collection.Item(3)->index, 3);
    EXPECT_EQ(collection.Key(2), "Beta");
    EXPECT_EQ(collection.Key(3), "");
    EXPECT_EQ(Names(collection), QStringList({"Alpha", "Beta", "unkeyed"}));
}

TEST(CollectionTest, BadPositionsAndUnknownKeysThrowWhileExistsNeverDoes)
{
    Collection<EntryPtr> collection = Letters({"a", "b"});
    // With two entries, 0 and -1 lie below the first position and 3 is one past the last.
    for (const int position : {0, -1, 3}) {
        SCOPED_TRACE(position);
        EXPECT_FALSE(collection.Exists(position));
        EXPECT_EQ(ErrorNumberOf([&] { collection.Item(position); }), ErrSubscriptOutOfRange);
        EXPECT_EQ(ErrorNumberOf([&] { collection.Remove(position); }), ErrSubscriptOutOfRange);
    }
    // The empty key counts as unknown, since entries added without a key are not reachable by key.
    for (const QString key : {"c", ""}) {
        SCOPED_TRACE(key.toStdString());
        EXPECT_FALSE(collection.Exists(key));
        EXPECT_EQ(ErrorNumberOf([&] { collection.Item(key); }), ErrInvalidProcedureCall);
        EXPECT_EQ(ErrorNumberOf([&] { collection.Remove(key); }), ErrInvalidProcedureCall);
    }
    EXPECT_TRUE(collection.Exists("B"));
    EXPECT_EQ(collection.Count(), 2);
}

TEST(CollectionTest, DuplicateKeyThrowsAndLeavesTheCollectionAsItWas)
{
    Collection<EntryPtr> collection = Letters({"a", "b"});
    try {
        // "A" folds to the same key as "a"; Add checks for that before it appends, so the count
        // and order below stay unchanged.
        collection.Add(std::make_shared<Entry>("second a"), "A");
        FAIL() << "no error for a duplicate key";
    } catch (const AutomationError &error) {
        EXPECT_EQ(error.Number(), ErrDuplicateKey);
        EXPECT_EQ(error.Description(),
                  "This key is already associated with an element of this collection");
        EXPECT_STREQ(error.what(),
                     "457: This key is already associated with an element of this collection");
    }
    EXPECT_EQ(Names(collection), QStringList({"a", "b"}));
    EXPECT_EQ(collection.Item("a")->name, "a");
}

TEST(CollectionTest, RemovalRenumbersTheEntriesAndKeepsTheirKeys)
{
    Collection<EntryPtr> collection = Letters({"a", "b", "c", "d"});
    // This copy of the pointer keeps the entry alive after its removal, so its index can still be
    // read.
    const EntryPtr removed = collection.Item(2);
    collection.Remove(2);
    // After the first removal the order is a, c, d; taking out "A" moves c from 2 to 1 and d from
    // 3 to 2.
    collection.Remove("A");
    EXPECT_EQ(Names(collection), QStringList({"c", "d"}));
    EXPECT_EQ(collection.Item("c")->index, 1);
    EXPECT_EQ(collection.Item("D")->index, 2);
    EXPECT_EQ(collection.Item(2)->name, "d");
    EXPECT_FALSE(collection.Exists("b"));
    EXPECT_EQ(removed->index, 2); // a removed entry is left alone
    // Removal freed the key "a", and with two entries left the new one lands at position 3.
    collection.Add(std::make_shared<Entry>("a again"), "a");
    EXPECT_EQ(collection.Item("a")->index, 3);
}

TEST(CollectionTest, ClearCleansUpEveryEntryInOrderAndEmptiesTheCollectionFirst)
{
    QStringList log;
    Collection<EntryPtr> collection = Letters({"a", "b", "c"}, &log);
    // A null pointer is a valid entry: Add does not number it and Clear skips it, so it leaves no
    // trace in the log.
    collection.Add(nullptr, "empty");
    // An entry that looks at the collection while it is cleaned up.
    struct Observer
    {
        Collection<std::shared_ptr<Observer>> *owner = nullptr;
        // Starts at -1 so that a CleanUp that never ran differs from one that saw an empty
        // collection.
        int countSeen = -1;
        void CleanUp() { countSeen = owner->Count(); }
    };
    Collection<std::shared_ptr<Observer>> observed;
    auto observer = std::make_shared<Observer>();
    observer->owner = &observed;
    observed.Add(observer, "o");

    collection.Clear();
    observed.Clear();
    EXPECT_EQ(log, QStringList({"a", "b", "c"}));
    EXPECT_EQ(collection.Count(), 0);
    EXPECT_FALSE(collection.Exists("a"));
    EXPECT_EQ(observer->countSeen, 0);
    collection.Add(std::make_shared<Entry>("a"), "a"); // the old keys are gone
    EXPECT_EQ(collection.Count(), 1);
}

TEST(CollectionTest, PlainValuesNeedNeitherCleanUpNorSetIndex)
{
    Collection<int> numbers;
    numbers.Add(10, "ten");
    numbers.Add(20);
    // Item gives a reference, so this changes the stored 10 to 11; the removal then brings 20 to
    // position 1.
    numbers.Item(1) += 1;
    numbers.Remove(1);
    EXPECT_EQ(numbers.Item(1), 20);
    numbers.Clear();
    EXPECT_EQ(numbers.Count(), 0);

    QStringList log;
    // Held by value, the entries are reached through their own members instead of a pointer, and
    // the stored copies still write to the same log.
    Collection<Entry> values;
    values.Add(Entry("x", &log), "x");
    values.Add(Entry("y", &log));
    EXPECT_EQ(values.Item(2).index, 2);
    values.Clear();
    EXPECT_EQ(log, QStringList({"x", "y"}));
}

} // namespace
} // namespace platform::com
