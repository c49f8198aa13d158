/*
 * Exercises the registry calls against stores held in memory, kept in a file or made to fail on
 * demand, and checks both the result codes and the state of the tree afterwards. Most tests create
 * or open a key, keep its handle for the calls under test and close it at the end. Some reach past
 * the calls into the store's tree, to set denied rights or to see how data is stored. The last
 * test works on a HiveKey alone, with neither store nor handles.
 */
#include "platform/registry/RegistryApi.h"

#include "platform/registry/FileHiveStore.h"
#include "platform/registry/RegFile.h"
#include "platform/registry/RegFileTestSupport_p.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace platform::registry {
namespace {

constexpr HKEY CurrentUser = 0x80000001u;

TEST(RegistryApiTest, KeysAreCreatedOpenedAndDeletedWithTheirCodes)
{
    MemoryHiveStore store;
    RegistryApi api(store);
    HKEY key = 0;
    uint32_t disposition = 0;
    // A single call makes all the missing keys on the path.
    ASSERT_EQ(api.RegCreateKeyExA(CurrentUser, "Software\\plx\\ZEM", 0, 63, key, disposition), 0);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    EXPECT_EQ(api.RegCloseKey(key), 0);
    // The first close took the handle out of the table, so the same number is now unknown.
    EXPECT_EQ(api.RegCloseKey(key), ERROR_INVALID_HANDLE);
    // The same path in another case must find the existing key and not make a second one.
    ASSERT_EQ(api.RegCreateKeyExA(CurrentUser, "SOFTWARE\\PLX\\zem", 0, 63, key, disposition), 0);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    EXPECT_EQ(api.RegCloseKey(key), 0);
    EXPECT_EQ(api.RegOpenKeyExA(CurrentUser, "Software\\nothing", 63, key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(api.RegDeleteKeyA(CurrentUser, "Software\\plx"), ERROR_ACCESS_DENIED); // has a subkey
    // With its only subkey gone, plx itself could be deleted too; the order has to be from the
    // leaf upwards.
    EXPECT_EQ(api.RegDeleteKeyA(CurrentUser, "Software\\plx\\zem"), 0);
    EXPECT_EQ(api.RegOpenKeyExA(CurrentUser, "Software\\plx\\ZEM", 63, key), ERROR_FILE_NOT_FOUND);
    // Neither a root of the store nor a handle that was given out.
    EXPECT_EQ(api.RegOpenKeyExA(0x80000009u, "Software", 63, key), ERROR_INVALID_HANDLE);

    // Set in the tree directly, since no registry call changes denied rights. KEY_SET_VALUE is 2,
    // so a request for 63 includes it and is refused, while KEY_QUERY_VALUE, which is 1, does not.
    store.Root(CurrentUser)->Find({QStringLiteral("Software")})->deniedAccess = KEY_SET_VALUE;
    EXPECT_EQ(api.RegOpenKeyExA(CurrentUser, "Software", 63, key), ERROR_ACCESS_DENIED);
    ASSERT_EQ(api.RegOpenKeyExA(CurrentUser, "Software", KEY_QUERY_VALUE, key), 0);
    // Refused by the handle's own rights, which hold only KEY_QUERY_VALUE.
    EXPECT_EQ(api.RegSetValueExA(key, "A", REG_SZ, "x"), ERROR_ACCESS_DENIED);
    api.RegCloseKey(key);
    // The refused opens above must not have left handles behind either.
    EXPECT_EQ(api.OpenHandles(), 0);
}

TEST(RegistryApiTest, ValuesAreQueriedWithTheRoomTheCallerGives)
{
    MemoryHiveStore store;
    RegistryApi api(store);
    HKEY key = 0;
    uint32_t disposition = 0;
    ASSERT_EQ(api.RegCreateKeyExA(CurrentUser, "Software", 0, 63, key, disposition), 0);
    // Seven bytes for five characters, without a zero, so the test needs a local 8-bit encoding of
    // UTF-8. The literal is split before the e because a hex escape would otherwise take it in as
    // another digit.
    ASSERT_EQ(api.RegSetValueExA(key, "Text", REG_SZ, QByteArray("Gr\xc3\xbc\xc3\x9f" "e", 7)), 0);
    // The length is given because the literal contains zeros, at which a plain conversion would
    // stop.
    ASSERT_EQ(api.RegSetValueExA(key, "Number", 4, QByteArray("\x07\0\0\0", 4)), 0);
    // Kept as the registry keeps text: UTF-16 with its zero.
    EXPECT_EQ(store.Root(CurrentUser)->subkeys[0].values[0].data,
              QByteArray("G\0r\0\xfc\0\xdf\0e\0\0\0", 12));

    uint32_t type = 0;
    uint32_t length = 0;
    // Without a buffer the incoming length of 0 is no obstacle; the call reports 8, the seven
    // bytes and the zero added on writing.
    ASSERT_EQ(api.RegQueryValueExA(key, "TEXT", &type, nullptr, length), 0);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(length, 8u);
    QByteArray data;
    length = 3;
    // Room for 3 is too little for 8. The call leaves the needed length in the variable, and the
    // next query passes it straight back in as its room.
    EXPECT_EQ(api.RegQueryValueExA(key, "Text", &type, &data, length), ERROR_MORE_DATA);
    EXPECT_EQ(length, 8u);
    ASSERT_EQ(api.RegQueryValueExA(key, "Text", &type, &data, length), 0);
    EXPECT_EQ(data, QByteArray("Gr\xc3\xbc\xc3\x9f" "e\0", 8));

    QByteArray name;
    uint32_t nameLength = 255;
    length = 1025;
    // Index 1 is the value set second, so this also checks that values are listed in the order
    // they were added.
    ASSERT_EQ(api.RegEnumValueA(key, 1, name, nameLength, &type, &data, &length), 0);
    EXPECT_EQ(name, "Number");
    EXPECT_EQ(nameLength, 6u);
    EXPECT_EQ(type, 4u);
    // "Number" takes 6 characters and its zero, 7 in all.
    nameLength = 3;
    EXPECT_EQ(api.RegEnumValueA(key, 1, name, nameLength, &type, &data, &length), ERROR_MORE_DATA);
    nameLength = 255;
    // The key has two values, so 2 is the first index past the end.
    EXPECT_EQ(api.RegEnumValueA(key, 2, name, nameLength, &type, &data, &length),
              ERROR_NO_MORE_ITEMS);
    EXPECT_EQ(api.RegDeleteValueA(key, "number"), 0);
    EXPECT_EQ(api.RegDeleteValueA(key, "number"), ERROR_FILE_NOT_FOUND);
    api.RegCloseKey(key);
}

// Text data of the old file form read back through the narrow calls: one terminating zero,
// whether the file wrote it or not.
TEST(RegistryApiTest, TextOfTheOldFileFormReadsBackWithOneTerminatingZero)
{
    MemoryHiveStore store;
    RegFileFormat format = RegFileFormat::Version5;
    QString error;
    // Three ways to write text: a quoted string, bytes without a final zero and bytes with one. X
    // and Y differ only in that zero and must read back the same.
    ASSERT_TRUE(ReadRegFile("REGEDIT4\r\n[HKEY_CURRENT_USER\\A]\r\n\"S\"=\"%SYSTEMDRIVE%\\Users\"\r\n"
                            "\"X\"=hex(2):25,41,25\r\n\"Y\"=hex(2):25,41,25,00\r\n",
                            store.Roots(), format, error));
    RegistryApi api(store);
    HKEY key = 0;
    ASSERT_EQ(api.RegOpenKeyExA(CurrentUser, "A", KEY_QUERY_VALUE, key), 0);
    // The lengths are spelled out so that the final zero is part of the comparison: 13 characters
    // of %SYSTEMDRIVE%, 6 of \Users and the zero make 20.
    const std::pair<const char *, QByteArray> cases[] = {
        {"S", QByteArray("%SYSTEMDRIVE%\\Users\0", 20)},
        {"X", QByteArray("%A%\0", 4)},
        {"Y", QByteArray("%A%\0", 4)},
    };
    for (const auto &[name, expected] : cases) {
        SCOPED_TRACE(name);
        QByteArray data;
        // More room than any case needs, so the length that comes back is the true size.
        uint32_t length = 64;
        ASSERT_EQ(api.RegQueryValueExA(key, name, nullptr, &data, length), 0);
        EXPECT_EQ(data, expected);
        EXPECT_EQ(length, static_cast<uint32_t>(expected.size()));
    }
    api.RegCloseKey(key);
}

TEST(RegistryApiTest, AChangeTheFileCannotTakeIsUndone)
{
    const QString folder = platform::testing::TestHome() + QStringLiteral("/locked");
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/hive.reg");
    FileHiveStore store(path);
    RegistryApi api(store);
    HKEY key = 0;
    uint32_t disposition = 0;
    // Must succeed while the path is still free: it shows that the store can write there, and
    // gives the handle used after writing is blocked.
    ASSERT_EQ(api.RegCreateKeyExA(CurrentUser, "Software", 0, 63, key, disposition), 0);
    ASSERT_TRUE(QFile::exists(path));
    // A folder where the file should be makes every later write fail.
    QFile::remove(path);
    QDir().mkpath(path);
    EXPECT_EQ(api.RegSetValueExA(key, "A", REG_SZ, "x"), ERROR_CANTWRITE);
    uint32_t length = 0;
    // Not found rather than a stale "x": the value was taken out of the tree again, and the handle
    // still works after the failed write.
    EXPECT_EQ(api.RegQueryValueExA(key, "A", nullptr, nullptr, length), ERROR_FILE_NOT_FOUND);
    api.RegCloseKey(key);
}

// A store whose writes can be made to fail.
class FailingStore final : public HiveStore
{
public:
    // Switched during a test, so that a tree can be built with working writes before they start to
    // fail.
    bool fail = false;

protected:
    bool Save(QString &error) override
    {
        // The text is set even on success; only the return value tells whether the save worked.
        error = QStringLiteral("refused");
        return !fail;
    }
};

// Each write that cannot be made lasting leaves the tree as it was, its neighbours included;
// in a batch the store is written once, at its end, which reports the failure.
TEST(RegistryApiTest, AFailedWriteTakesBackOnlyWhatItChanged)
{
    FailingStore store;
    RegistryApi api(store);
    HKEY key = 0;
    uint32_t disposition = 0;
    ASSERT_EQ(api.RegCreateKeyExA(CurrentUser, "Software\\plx", 0, 63, key, disposition), 0);
    // Twenty of each, so that the entries changed below have neighbours on both sides and one put
    // back in the wrong place would show.
    for (int i = 0; i < 20; ++i) {
        HKEY sub = 0;
        ASSERT_EQ(api.RegCreateKeyExA(key, QByteArray("Key") + QByteArray::number(i), 0, 63, sub, disposition), 0);
        api.RegCloseKey(sub);
        ASSERT_EQ(api.RegSetValueExA(key, QByteArray("V") + QByteArray::number(i), REG_SZ, "x"), 0);
    }
    const QString before = TreeText(store.Roots());
    store.fail = true;
    HKEY created = 0;
    // Two levels are missing, so undo has to remove New together with Deeper inside it.
    EXPECT_EQ(api.RegCreateKeyExA(key, "New\\Deeper", 0, 63, created, disposition), ERROR_CANTWRITE);
    // Overwrites an existing value, where undo must restore the old data; the next call adds a new
    // one, where undo must remove it.
    EXPECT_EQ(api.RegSetValueExA(key, "V3", REG_SZ, "changed"), ERROR_CANTWRITE);
    EXPECT_EQ(api.RegSetValueExA(key, "Added", REG_SZ, "y"), ERROR_CANTWRITE);
    // Given in lower case, yet the value must come back with its stored spelling, V7, and in its
    // old position.
    EXPECT_EQ(api.RegDeleteValueA(key, "v7"), ERROR_CANTWRITE);
    EXPECT_EQ(api.RegDeleteKeyA(key, "KEY5"), ERROR_CANTWRITE);
    // One comparison covers all five refused writes, as each should have left the tree unchanged.
    EXPECT_EQ(TreeText(store.Roots()), before);

    // Saving still fails here, but inside the batch the calls return 0 because nothing is written
    // until EndBatch.
    store.BeginBatch();
    EXPECT_EQ(api.RegDeleteKeyA(key, "key5"), 0);
    EXPECT_EQ(api.RegSetValueExA(key, "Added", REG_SZ, "y"), 0);
    QString error;
    EXPECT_FALSE(store.EndBatch(error));
    EXPECT_EQ(error, QStringLiteral("refused"));
    api.RegCloseKey(key);
}

// Subkeys and values are found by name without regard to case however many a key holds, also
// after removals, and a name taken again is found again.
TEST(RegistryApiTest, ManySubkeysAndValuesAreFoundByNameInAnyCase)
{
    HiveKey key(QStringLiteral("top"));
    for (int i = 0; i < 200; ++i) {
        bool created = false;
        key.Make({QStringLiteral("Sub%1").arg(i)}, created);
        ASSERT_TRUE(created);
        // Each value carries its own number as data, so a lookup that lands on the wrong entry is
        // noticed.
        key.SetValue(QStringLiteral("Value%1").arg(i), REG_DWORD, QByteArray(4, char(i)));
    }
    // Removes 0, 3, 6 and so on up to 198, 67 of the 200, which shifts the entries that remain.
    for (int i = 0; i < 200; i += 3) {
        ASSERT_TRUE(key.RemoveSubkey(QStringLiteral("SUB%1").arg(i)));
        ASSERT_TRUE(key.RemoveValue(QStringLiteral("value%1").arg(i)));
    }
    for (int i = 0; i < 200; ++i) {
        SCOPED_TRACE(i);
        const HiveKey *subkey = key.FindSubkey(QStringLiteral("sUb%1").arg(i));
        const HiveValue *value = key.FindValue(QStringLiteral("VALUE%1").arg(i));
        if (i % 3 == 0) {
            EXPECT_EQ(subkey, nullptr);
            EXPECT_EQ(value, nullptr);
            continue;
        }
        ASSERT_NE(subkey, nullptr);
        // The name keeps the spelling it was made with, whatever case was used to ask for it.
        EXPECT_EQ(subkey->name, QStringLiteral("Sub%1").arg(i));
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->data, QByteArray(4, char(i)));
    }
    bool created = false;
    // Sub0 was removed above, so its name is free and both levels have to be made anew.
    key.Make({QStringLiteral("SUB0"), QStringLiteral("x")}, created);
    EXPECT_TRUE(created);
    ASSERT_NE(key.Find({QStringLiteral("sub0"), QStringLiteral("X")}), nullptr);
    // A change made to the vector directly is seen as well.
    key.subkeys.front().name = QStringLiteral("Renamed");
    // With Sub0 gone, Sub1 had moved to the front and is the key renamed here. The rename went
    // past HiveKey's methods, so a lookup must not answer from names remembered earlier.
    EXPECT_EQ(key.FindSubkey(QStringLiteral("sub1")), nullptr);
    EXPECT_NE(key.FindSubkey(QStringLiteral("RENAMED")), nullptr);
}

} // namespace
} // namespace platform::registry
