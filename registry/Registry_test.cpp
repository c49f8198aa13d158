/*
 * Exercises the registry object tree against two kinds of store. The RegistryTest fixture runs
 * over a store in memory, which tests also change and inspect directly, to compare what the tree
 * knows with what is stored. The RegistryFileTest cases build a Registry without naming a store
 * and follow the user's hive file on disk. Scripted dialogs record the message boxes, whose number
 * and text show how failures were reported. The file tests share the path that UserHivePath gives
 * and delete the file at their end, so they must not run at the same time.
 */
#include "registry/Registry.h"

#include "platform/com/AutomationError.h"
#include "platform/registry/FileHiveStore.h"
#include "platform/registry/HiveStore.h"
#include "platform/registry/RegFile.h"
#include "platform/registry/RegistryApi.h"
#include "platform/win/MsgBox.h"
#include "registry/Key.h"
#include "registry/Keys.h"
#include "registry/Value.h"
#include "registry/Values.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/inotify.h>
#include <unistd.h>

namespace zemhive {
namespace {

namespace pr = platform::registry;

// Builds the bytes of stored registry text: UTF-16 with the low byte first and a closing zero
// character. The text db1 gives 64 00 62 00 31 00 00 00, so a comparison with stored data checks
// the terminator too.
QByteArray Text(const QString &text)
{
    QByteArray bytes;
    const QString terminated = text + QChar(u'\0');
    for (QChar c : terminated) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return bytes;
}

// A store with HKEY_CURRENT_USER\Software\plx\ZEM holding two values and a subkey, and a
// registry over it whose boxes the test records.
class RegistryTest : public ::testing::Test
{
protected:
    // The members are built before this body runs, so the registry is bound to the store while
    // that is still empty. Keys made here or later by a test are found when a call asks for them.
    RegistryTest()
    {
        bool created = false;
        pr::HiveKey &zem = User().Make({QStringLiteral("Software"), QStringLiteral("plx"),
                                        QStringLiteral("ZEM")}, created);
        zem.SetValue(QStringLiteral("Server"), pr::REG_SZ, Text(QStringLiteral("db1")));
        // The bytes are a little-endian number: 0x9f + 0x1d * 256 = 159 + 7424 = 7583. The
        // explicit length keeps the zero bytes, at which the literal would otherwise end.
        zem.SetValue(QStringLiteral("Port"), pr::REG_DWORD, QByteArray("\x9f\x1d\0\0", 4));
        zem.Make({QStringLiteral("Recent")}, created)
            .SetValue(QStringLiteral("1"), pr::REG_SZ, Text(QStringLiteral("first")));
    }

    pr::HiveKey &User() { return *store.Root(HKEY_CURRENT_USER); }
    // Looks in the store itself, past the registry's tree; null means that the key is not stored.
    pr::HiveKey *Stored(const QStringList &path) { return User().Find(path); }

    // Declared before the registry, which is given its address, so that the registry is destroyed
    // first.
    pr::MemoryHiveStore store;
    Registry registry{&store};
    platform::win::ScriptedDialogs dialogs;
};

TEST_F(RegistryTest, PathsJoinTheNamesFromTheRootKeyDown)
{
    const auto root = registry.Keys()->Add(HKEY_CURRENT_USER, QStringLiteral("Software\\A"));
    EXPECT_EQ(root->Path(), QStringLiteral("Software\\A"));
    const auto b = root->Keys()->Add(HKEY_CURRENT_USER, QStringLiteral("B"));
    EXPECT_EQ(b->Path(), QStringLiteral("Software\\A\\B"));
    // A key without a name adds neither a segment nor a backslash, so the path of its child is C
    // alone.
    const auto empty = registry.Keys()->Add(HKEY_CURRENT_USER, QString());
    EXPECT_EQ(empty->Keys()->Add(HKEY_CURRENT_USER, QStringLiteral("C"))->Path(), QStringLiteral("C"));
    // Names clash without regard to case: b meets the B added above.
    EXPECT_THROW(root->Keys()->Add(HKEY_CURRENT_USER, QStringLiteral("b")),
                 platform::com::AutomationError);
}

TEST_F(RegistryTest, FailedCallsShowTheErrorTextAndTheSubject)
{
    qint32 key = 0;
    EXPECT_FALSE(registry.OpenKey(HKEY_CURRENT_USER, QStringLiteral("Software\\Missing"), 63, key));
    // The mask 63 asks for KEY_SET_VALUE (2) among its rights, so denying that one bit refuses the
    // whole open.
    Stored({QStringLiteral("Software")})->deniedAccess = pr::KEY_SET_VALUE;
    EXPECT_FALSE(registry.OpenKey(HKEY_CURRENT_USER, QStringLiteral("Software"), 63, key));
    registry.SetShowErrors(false);
    EXPECT_FALSE(registry.OpenKey(HKEY_CURRENT_USER, QStringLiteral("Software\\Missing"), 63, key));
    // Three calls failed, but the last came after SetShowErrors(false), so only two boxes were
    // recorded.
    ASSERT_EQ(dialogs.Calls().size(), 2u);
    EXPECT_EQ(dialogs.Calls()[0].prompt, QStringLiteral("Error: Bad key. Software\\Missing"));
    EXPECT_EQ(dialogs.Calls()[0].buttons, platform::win::vbExclamation);
    EXPECT_EQ(dialogs.Calls()[1].prompt, QStringLiteral("Error: RC=5. Software"));
    EXPECT_EQ(Registry::ErrorText(6), QStringLiteral("Out of memory"));
    EXPECT_EQ(Registry::ErrorText(234), QStringLiteral("More data"));
    EXPECT_EQ(Registry::ErrorText(259), QStringLiteral("No more items"));
}

TEST_F(RegistryTest, CheckShowsNoBoxAndRestoresTheFlags)
{
    const auto zem = registry.Keys()->Add(HKEY_CURRENT_USER, QStringLiteral("Software\\plx\\ZEM"));
    zem->Values()->Add(QStringLiteral("Server"));
    // With both flags on, an error that was raised would end the test and a box that was shown
    // would be recorded, so the checks below have to silence both.
    registry.SetRaiseErrors(true);
    EXPECT_TRUE(zem->Check(true, true));
    zem->Values()->Add(QStringLiteral("Missing"));
    EXPECT_FALSE(zem->Check(true, true));
    // The failed check has closed the key it opened and left no handle in the node.
    EXPECT_EQ(zem->Key_(), 0);
    // This key exists; the check fails only over the denied right to create subkeys.
    Stored({QStringLiteral("Software")})->deniedAccess = pr::KEY_CREATE_SUB_KEY;
    const auto locked = registry.Keys()->Add(HKEY_CURRENT_USER, QStringLiteral("Software"));
    EXPECT_FALSE(locked->Check(false, false));
    EXPECT_TRUE(dialogs.Calls().empty());
    EXPECT_TRUE(registry.ShowErrors());
    EXPECT_TRUE(registry.RaiseErrors());
    EXPECT_EQ(registry.Api().OpenHandles(), 0);
}

TEST_F(RegistryTest, EnumKeysTwiceAddsNothingAndKeepsWhatTheRegistryLost)
{
    const auto plx = registry.Keys()->Add(HKEY_CURRENT_USER, QStringLiteral("Software\\plx"));
    ASSERT_TRUE(plx->EnumKeys(true, true));
    const auto zem = plx->Keys()->Item(QStringLiteral("zem"));
    EXPECT_EQ(zem->Values()->Count(), 2);
    EXPECT_EQ(zem->Values()->Item(QStringLiteral("Port"))->Value_().toInt(), 7583);
    EXPECT_EQ(zem->Values()->Item(QStringLiteral("Server"))->Value_().toString(), QStringLiteral("db1"));
    EXPECT_EQ(zem->Keys()->Item(1)->Values()->Item(1)->Value_().toString(), QStringLiteral("first"));
    // Recent goes from the store only. The second pass meets ZEM and its values again by name and
    // adds no duplicates, and it leaves the Recent node in the tree, hence the counts 1, 1 and 2.
    Stored({QStringLiteral("Software"), QStringLiteral("plx"), QStringLiteral("ZEM")})
        ->RemoveSubkey(QStringLiteral("Recent"));
    ASSERT_TRUE(registry.EnumKeys(true, true));
    EXPECT_EQ(plx->Keys()->Count(), 1);
    EXPECT_EQ(zem->Keys()->Count(), 1);
    EXPECT_EQ(zem->Values()->Count(), 2);
    EXPECT_TRUE(dialogs.Calls().empty());
}

TEST_F(RegistryTest, EnumValuesReadsValuesOfAnyLengthAndThoseAfterThem)
{
    pr::HiveKey *zem = Stored({QStringLiteral("Software"), QStringLiteral("plx"), QStringLiteral("ZEM")});
    const QString longText(3000, u'x');
    // Placed in front, the long text (3000 characters, 6002 bytes with its terminator) comes up
    // before the others, so an enumeration that gave up on it would miss the values behind it.
    zem->values.insert(zem->values.begin(), pr::HiveValue{QStringLiteral("Long"), pr::REG_SZ, Text(longText)});
    zem->SetValue(QStringLiteral("Blob"), pr::REG_BINARY, QByteArray(2000, '\1'));
    zem->SetValue(QStringLiteral("Short"), pr::REG_SZ, Text(QStringLiteral("b")));
    const auto key = registry.Keys()->Add(HKEY_CURRENT_USER, QStringLiteral("Software\\plx\\ZEM"));
    ASSERT_TRUE(key->EnumValues());
    // Of the five stored values Long, Server, Port and Short remain.
    EXPECT_EQ(key->Values()->Count(), 4); // the binary value is skipped
    EXPECT_EQ(key->Values()->Item(QStringLiteral("Long"))->Value_().toString(), longText);
    EXPECT_EQ(key->Values()->Item(QStringLiteral("Short"))->Value_().toString(), QStringLiteral("b"));
    EXPECT_EQ(key->Values()->Item(QStringLiteral("Port"))->ValueType(), REG_DWORD);
}

TEST_F(RegistryTest, CreateWritesTheTreeAndStopsAtAValueWithoutAType)
{
    const auto key = registry.Keys()->Add(HKEY_CURRENT_USER, QStringLiteral("Software\\New"));
    key->Values()->Add(QString(), QStringLiteral("default"), REG_SZ);
    key->Values()->Add(QStringLiteral("Count"), 3, REG_DWORD);
    // Without a type it stays REG_NONE, for which Value::SetValue returns false. Create stops
    // there: the default value and Count are already written and stay, and After is never reached.
    key->Values()->Add(QStringLiteral("Untyped"), QStringLiteral("x"));
    key->Values()->Add(QStringLiteral("After"), QStringLiteral("y"), REG_SZ);
    EXPECT_FALSE(key->Create(false, true));
    const pr::HiveKey *stored = Stored({QStringLiteral("Software"), QStringLiteral("New")});
    ASSERT_NE(stored, nullptr);
    ASSERT_EQ(stored->values.size(), 2u);
    EXPECT_EQ(stored->values[0].name, QString());
    EXPECT_EQ(stored->values[0].data, Text(QStringLiteral("default")));
    EXPECT_EQ(key->Key_(), 0);
    EXPECT_EQ(key->Default()->Value_().toString(), QStringLiteral("default"));

    const auto noData = registry.Keys()->Add(HKEY_CURRENT_USER, QStringLiteral("Software\\NoData"));
    // A typed value without data takes another way out: AsText throws on the missing marker, and
    // the exception passes through Create instead of becoming a false result.
    noData->Values()->Add(QStringLiteral("A"), platform::com::MissingValue(), REG_SZ);
    EXPECT_THROW(noData->Create(false, true), platform::com::AutomationError);
}

TEST_F(RegistryTest, FindKeyByPathLooksBelowEveryRootKey)
{
    const auto first = registry.Keys()->Add(HKEY_CURRENT_USER, QStringLiteral("Software"));
    registry.Keys()->Add(HKEY_LOCAL_MACHINE, QStringLiteral("System"));
    ASSERT_TRUE(first->EnumKeys(true, false));
    const auto found = registry.FindKeyByPath(true, QStringLiteral("Software\\plx\\ZEM\\Recent"));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Name(), QStringLiteral("Recent"));
    // With false the search covers only the registry's own items, so a path one level deeper gives
    // null.
    EXPECT_EQ(registry.FindKeyByPath(false, QStringLiteral("Software\\plx")), nullptr);
    // Unlike the lookup by name, the comparison of paths heeds case.
    EXPECT_EQ(registry.FindKeyByPath(true, QStringLiteral("software\\plx")), nullptr);
    EXPECT_EQ(registry.FindKeyByPath(false, QStringLiteral("Software")), first);
}

TEST_F(RegistryTest, RenameMovesEverythingStoredEvenWhatWasNeverRead)
{
    const auto plx = registry.Keys()->Add(HKEY_CURRENT_USER, QStringLiteral("Software\\plx"));
    // ZEM is added by name and nothing is enumerated, so the tree knows neither its values nor
    // Recent. Finding them under the new name shows that Rename works from the stored contents.
    const auto zem = plx->Keys()->Add(HKEY_CURRENT_USER, QStringLiteral("ZEM"));
    ASSERT_TRUE(zem->Rename(QStringLiteral("Zemwork")));
    EXPECT_EQ(zem->Name(), QStringLiteral("Zemwork"));
    EXPECT_EQ(Stored({QStringLiteral("Software"), QStringLiteral("plx"), QStringLiteral("ZEM")}), nullptr);
    pr::HiveKey *moved = Stored({QStringLiteral("Software"), QStringLiteral("plx"), QStringLiteral("Zemwork")});
    ASSERT_NE(moved, nullptr);
    ASSERT_EQ(moved->values.size(), 2u);
    EXPECT_EQ(moved->FindValue(QStringLiteral("Server"))->data, Text(QStringLiteral("db1")));
    ASSERT_NE(moved->FindSubkey(QStringLiteral("Recent")), nullptr);
    EXPECT_EQ(moved->FindSubkey(QStringLiteral("Recent"))->values.size(), 1u);
    // The parent collection keeps the old name until Keys.Rename.
    EXPECT_TRUE(plx->Keys()->Exists(QStringLiteral("ZEM")));

    // A name that is taken fails, reported, and leaves both keys as they were.
    bool created = false;
    Stored({QStringLiteral("Software"), QStringLiteral("plx")})->Make({QStringLiteral("Taken")}, created);
    // The name collides with Taken, since key names ignore case. The box shows the path that was
    // wanted, while the node keeps the name it had.
    EXPECT_FALSE(zem->Rename(QStringLiteral("taken")));
    EXPECT_EQ(zem->Name(), QStringLiteral("Zemwork"));
    EXPECT_NE(Stored({QStringLiteral("Software"), QStringLiteral("plx"), QStringLiteral("Zemwork")}), nullptr);
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].prompt, QStringLiteral("Error: RC=183. Software\\plx\\taken"));
    EXPECT_EQ(registry.Api().OpenHandles(), 0);
}

TEST_F(RegistryTest, DeleteRemovesKnownSubkeysFirstAndFailsOnUnknownOnes)
{
    const auto zem = registry.Keys()->Add(HKEY_CURRENT_USER, QStringLiteral("Software\\plx\\ZEM"));
    EXPECT_FALSE(zem->Delete()); // Recent is stored but not known
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    // Lists the direct subkeys, which makes Recent a known node that Delete can remove before ZEM
    // itself.
    ASSERT_TRUE(zem->EnumKeys(false, false));
    EXPECT_TRUE(zem->Delete());
    EXPECT_EQ(Stored({QStringLiteral("Software"), QStringLiteral("plx"), QStringLiteral("ZEM")}), nullptr);
}

TEST_F(RegistryTest, CollectionsRenameByTakingTheItemOutAndBackAtTheEnd)
{
    const auto key = registry.Keys()->Add(HKEY_CURRENT_USER, QStringLiteral("K"));
    const auto values = key->Values();
    values->Add(QStringLiteral("A"));
    values->Add(QStringLiteral("B"));
    // A leaves position 1 and returns as C at the end, so the order becomes B, C.
    values->Rename(QStringLiteral("a"), QStringLiteral("C"));
    EXPECT_EQ(values->Item(2)->Name(), QStringLiteral("C"));
    EXPECT_FALSE(values->Exists(QStringLiteral("A")));
    // Position 1 now holds B. It is taken out first, then c clashes with C, so the error leaves C
    // alone in the collection.
    EXPECT_THROW(values->Rename(1, QStringLiteral("c")), platform::com::AutomationError);
    EXPECT_EQ(values->Count(), 1); // the item has left the collection
    EXPECT_THROW(values->Item(QStringLiteral("Missing")), platform::com::AutomationError);
    values->Clear();
    EXPECT_EQ(values->Count(), 0);
}

// The user's hive file that could not be read stays as it is, whatever the registry is asked.
TEST(RegistryFileTest, TheUserHiveThatCouldNotBeReadIsNeverWrittenOver)
{
    const QString path = pr::FileHiveStore::UserHivePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QByteArray bytes = "REGEDIT 4\r\n\r\n[HKEY_CURRENT_USER\\Software\\plx\\ZEM]\r\n\"Server\"=\"db1\"\r\n";
    {
        // The inner block closes the file, and so flushes it, before a Registry loads it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    platform::win::ScriptedDialogs dialogs;
    Registry registry;
    EXPECT_EQ(registry.LoadError(), path + QStringLiteral(": line 1: not a registry file"));
    qint32 key = 0;
    qint32 disposition = 0;
    EXPECT_FALSE(registry.CreateKey(HKEY_CURRENT_USER, QStringLiteral("Software\\plx\\ZEM\\New"), 0,
                                    KEY_ALL_ACCESS, key, disposition));
    const auto zem = registry.Keys()->Add(HKEY_CURRENT_USER, QStringLiteral("Software\\plx"));
    EXPECT_FALSE(zem->Create(false, false));
    // One box comes from CreateKey and one from Create: after a failed load both are refused.
    ASSERT_EQ(dialogs.Calls().size(), 2u);
    EXPECT_EQ(dialogs.Calls()[0].prompt, QStringLiteral("Error: RC=1013. Software\\plx\\ZEM\\New"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bytes);
    QFile::remove(path);
}

TEST(RegistryFileTest, TheLinesOfTheUserHiveThatLoadingSkippedCanBeShown)
{
    const QString path = pr::FileHiveStore::UserHivePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("REGEDIT4\r\n[HKEY_CURRENT_USER\\Software]\r\n\"A\"=dword:xyz\r\n\"B\"=dword:2\r\n");
    }
    platform::win::ScriptedDialogs dialogs;
    Registry registry;
    EXPECT_TRUE(registry.LoadError().isEmpty());
    EXPECT_EQ(registry.LoadWarnings(), QStringList{QStringLiteral("line 3: a dword has one to eight hex digits")});
    qint32 key = 0;
    ASSERT_TRUE(registry.OpenKey(HKEY_CURRENT_USER, QStringLiteral("Software"), KEY_ALL_ACCESS, key));
    qint32 value = 0;
    EXPECT_TRUE(registry.QueryValueLong(key, QStringLiteral("B"), value));
    EXPECT_EQ(value, 2);
    registry.CloseKey(QStringLiteral("Software"), key);
    QFile::remove(path);
}

// Counts the times a file is written whole, from the kernel's notes on its folder: linked or
// renamed into place, or written and closed (once with its creation).
class FileWrites final
{
public:
    // Watches the folder, because the file may not exist yet and a watch on the file itself would
    // not follow a new one renamed into its place. The folder has to exist before a watch can be
    // added. Only the last part of the path is kept, since events name the entry without its
    // folder.
    explicit FileWrites(const QString &path) : m_name(QFileInfo(path).fileName().toLocal8Bit())
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        // Non-blocking, so that Count can read until nothing is left and then return instead of
        // waiting.
        m_watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_watch >= 0)
            ::inotify_add_watch(m_watch,
                                QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                                IN_CREATE | IN_MOVED_TO | IN_CLOSE_WRITE);
    }
    ~FileWrites()
    {
        // Closing the descriptor also drops its watch.
        if (m_watch >= 0)
            ::close(m_watch);
    }
    // A copy would close the same descriptor a second time.
    FileWrites(const FileWrites &) = delete;
    FileWrites &operator=(const FileWrites &) = delete;

    bool Watching() const { return m_watch >= 0; }
    // The writes noted since the last call.
    int Count()
    {
        int count = 0;
        // The alignment lets the bytes be viewed as inotify_event. The size must hold at least one
        // event with the longest name, or read would fail.
        alignas(inotify_event) char buffer[4096];
        ssize_t length = 0;
        while ((length = ::read(m_watch, buffer, sizeof buffer)) > 0) {
            for (ssize_t at = 0; at < length;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                // Events for other entries, such as a temporary file in the same folder, are
                // passed over; an event without a name has len 0.
                if (event->len > 0 && m_name == event->name) {
                    const bool closed = event->mask & IN_CLOSE_WRITE;
                    // A new file written in place gives a create and then a close: the create
                    // counts 1 and the close nothing. Writing to an existing file gives only the
                    // close, which counts 1, and a rename into place counts 1 as well.
                    if (!closed || !m_created)
                        ++count;
                    // The close after a creation resets this, so the next close counts again. As a
                    // member it also serves when the two events fall into different calls of
                    // Count.
                    m_created = event->mask & IN_CREATE;
                }
                // Events vary in size: the fixed header is followed by len bytes of padded name.
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return count;
    }

private:
    QByteArray m_name;
    int m_watch = -1;
    bool m_created = false; // its close is part of the same write
};

// The user's hive file is written once, when the registry ends, with every change made.
TEST(RegistryFileTest, TheUserHiveIsWrittenOnceWhenTheRegistryEnds)
{
    const QString path = pr::FileHiveStore::UserHivePath();
    QFile::remove(path);
    // Set up before the registry exists, so that its writes are noted from the start, and after
    // removing a file that an earlier run may have left.
    FileWrites writes(path);
    ASSERT_TRUE(writes.Watching());
    {
        Registry registry;
        const auto key = registry.Keys()->Add(HKEY_CURRENT_USER, QStringLiteral("Software\\plx\\Many"));
        for (int i = 0; i < 50; ++i)
            key->Values()->Add(QStringLiteral("V%1").arg(i), i, REG_DWORD);
        ASSERT_TRUE(key->Create(false, true));
        // The key and its 50 values are created by now, but there is neither a file nor an event
        // until the registry ends.
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_EQ(writes.Count(), 0);
    }
    EXPECT_EQ(writes.Count(), 1);
    // A second store reads the file afresh, so the 50 values counted below come from the disk and
    // not from the registry that has ended.
    pr::FileHiveStore written(path);
    QString error;
    ASSERT_TRUE(written.Load(error)) << error.toStdString();
    const pr::HiveKey *many = written.Root(HKEY_CURRENT_USER)->Find(QStringLiteral("Software\\plx\\Many").split(u'\\'));
    ASSERT_NE(many, nullptr);
    EXPECT_EQ(many->values.size(), 50u);
    QFile::remove(path);
}

} // namespace
} // namespace zemhive
