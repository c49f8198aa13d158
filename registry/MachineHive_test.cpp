/*
 * Checks the registry tree against three kinds of backing: hive files picked through an
 * environment variable, the machine hive found in the build's folder, and an in-memory store read
 * through the wide calls. A test adds a key and placeholder values to a Registry, runs an
 * operation on the key, then looks at the nodes, the files or the scripted dialogs. The file tests
 * depend on order, because a Registry loads its hives when constructed and writes them when
 * destroyed.
 */
#include "registry/Registry.h"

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
#include <QTemporaryDir>

namespace zemhive {
namespace {

namespace pr = platform::registry;

// Writes the low byte of each unit first, so "a" becomes 61 00 whatever the byte order of the
// host. No terminator is added, which lets a test store unended text.
QByteArray Utf16(const QString &text)
{
    QByteArray bytes;
    for (QChar c : text) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return bytes;
}

// The zero character counts as data: "abc" gives 8 bytes and an empty text gives 2.
QByteArray Terminated(const QString &text)
{
    return Utf16(text + QChar(u'\0'));
}

// Also silences the registry's error boxes, so a failed lookup opens no dialog. The path must be
// new to this registry, because adding a name twice raises the collection's error.
std::shared_ptr<Key> RootKey(Registry &registry, RegistryHKeyConstants root, const QString &path)
{
    registry.SetShowErrors(false);
    return registry.Keys()->Add(root, path);
}

QString DefaultText(Registry &registry, RegistryHKeyConstants root, const QString &path)
{
    const auto key = RootKey(registry, root, path);
    const auto value = key->Default();
    return value ? value->Value_().toString() : QStringLiteral("<none>");
}

// Returns void because a fatal gtest assertion needs it; such a failure leaves only this helper.
// The file closes on return, so a Registry built next reads the full content.
void WriteFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

TEST(MachineHiveTest, MachineBranchesComeFromTheMachineHiveAndTheUserBranchFromTheUsersFile)
{
    QTemporaryDir folder;
    const QString machinePath = folder.filePath(QStringLiteral("machine.reg"));
    WriteFile(machinePath, "REGEDIT4\n\n[HKEY_CLASSES_ROOT\\zemclient.Application\\CLSID]\n@=\"{1}\"\n\n"
                           "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Varn\\Varn Quillon]\n\"IndepPrograms\"=\"/opt/p\"\n");
    // Must be set before the Registry is built, since the constructor loads the machine hive.
    qputenv("ZEM_MACHINE_HIVE", machinePath.toLocal8Bit());
    {
        // The inner block ends the registry's life before the files are read below; its destructor
        // is what writes them.
        Registry registry;
        EXPECT_EQ(DefaultText(registry, HKEY_CLASSES_ROOT, QStringLiteral("zemclient.Application\\CLSID")),
                  QStringLiteral("{1}"));
        // A user's key of the same name lives in the user's file, apart from the machine's.
        const auto user = RootKey(registry, HKEY_CURRENT_USER, QStringLiteral("Software\\plx"));
        user->Values()->Add(QStringLiteral("A"), QStringLiteral("user"), REG_SZ);
        ASSERT_TRUE(user->Create(false, true));
        EXPECT_EQ(registry.MachineLoadError(), QString());
    }
    // Keeps the temporary path from reaching registries built by later tests.
    qunsetenv("ZEM_MACHINE_HIVE");

    QFile user(pr::FileHiveStore::UserHivePath());
    ASSERT_TRUE(user.open(QIODevice::ReadOnly));
    const QString userText = QString::fromUtf16(reinterpret_cast<const char16_t *>(user.readAll().constData()));
    EXPECT_TRUE(userText.contains(QStringLiteral("HKEY_CURRENT_USER\\Software\\plx")));
    // "Varn" exists only in the machine hive, so finding it here would mean machine keys had
    // leaked into the user's file.
    EXPECT_FALSE(userText.contains(QStringLiteral("Varn")));
    QFile machine(machinePath);
    ASSERT_TRUE(machine.open(QIODevice::ReadOnly));
    EXPECT_FALSE(machine.readAll().contains("plx"));
}

TEST(MachineHiveTest, AMachineHiveThatCannotBeReadIsReportedAndKeepsTheMachineBranchesEmpty)
{
    QTemporaryDir folder;
    const QString machinePath = folder.filePath(QStringLiteral("machine.reg"));
    WriteFile(machinePath, "no registry file\n");
    qputenv("ZEM_MACHINE_HIVE", machinePath.toLocal8Bit());
    Registry registry;
    // The variable has done its work once the constructor returns, so it can go before the checks.
    qunsetenv("ZEM_MACHINE_HIVE");
    EXPECT_TRUE(registry.MachineLoadError().contains(machinePath));
    // The registry stays usable after the failed load: the lookup simply finds no key.
    EXPECT_EQ(DefaultText(registry, HKEY_CLASSES_ROOT, QStringLiteral("x\\CLSID")), QStringLiteral("<none>"));
}

TEST(MachineHiveTest, TheBuildsHiveRegistersTheSuitesProgramsBesideIt)
{
    // Whoever runs the test has to provide this folder; the test fails at once when it is unset.
    const QString bin = qEnvironmentVariable("ZEM_BIN_DIR");
    ASSERT_FALSE(bin.isEmpty());
    pr::FileHiveStore machine(bin + QStringLiteral("/machine.reg"));
    QString error;
    ASSERT_TRUE(machine.Load(error)) << error.toStdString();
    // An empty memory store stands for the user's branch, so the real user hive file is neither
    // read nor written. Both stores are declared before the registry and therefore outlive it.
    pr::MemoryHiveStore user;
    Registry registry(&user, &machine);
    for (const QString &program : {QStringLiteral("zemclient"), QStringLiteral("zemconsole"),
                                  QStringLiteral("zeminstaller"), QStringLiteral("zembackup"),
                                  QStringLiteral("zemconfigurator"), QStringLiteral("zemrecovery"),
                                  QStringLiteral("zemmaintenance")}) {
        SCOPED_TRACE(program.toStdString());
        const QString classId = DefaultText(registry, HKEY_CLASSES_ROOT, program + QStringLiteral(".Application\\CLSID"));
        EXPECT_EQ(DefaultText(registry, HKEY_CLASSES_ROOT, QStringLiteral("CLSID\\") + classId + QStringLiteral("\\LocalServer32")),
                  bin + u'/' + program);
    }
    const auto product = RootKey(registry, HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Varn\\Varn Quillon"));
    // Adds a placeholder without type or data; QueryValues fills that same node, so the pointer
    // kept here sees the result.
    const auto folder = product->Values()->Add(QStringLiteral("IndepPrograms"), QVariant(), REG_NONE);
    ASSERT_TRUE(product->QueryValues(false));
    EXPECT_EQ(folder->Value_().toString(), bin + u'/');
}

// The launcher's build: wide reads, keys opened for reading only.
class WideRegistryTest : public ::testing::Test
{
protected:
    // The registry member already exists when this body runs, so the keys are put straight into
    // the store it works on. The values cover text with and without a terminator, expandable text,
    // a number and raw bytes.
    WideRegistryTest()
    {
        bool created = false;
        pr::HiveKey &key = store.Root(HKEY_LOCAL_MACHINE)->Make({QStringLiteral("SOFTWARE"), QStringLiteral("T")}, created);
        key.SetValue(QStringLiteral("Text"), pr::REG_SZ, Terminated(QStringLiteral("abc")));
        key.SetValue(QStringLiteral("Empty"), pr::REG_SZ, Terminated(QString()));
        key.SetValue(QStringLiteral("Unended"), pr::REG_SZ, Utf16(QStringLiteral("abc")));
        key.SetValue(QStringLiteral("Expand"), pr::REG_EXPAND_SZ, Terminated(QStringLiteral("%TEMP%\\x")));
        // Four ff bytes read as a signed 32-bit number give -1.
        key.SetValue(QStringLiteral("Number"), pr::REG_DWORD, QByteArray("\xff\xff\xff\xff", 4));
        key.SetValue(QStringLiteral("Raw"), pr::REG_BINARY, QByteArray("\x01\x02", 2));
        key.Make({QStringLiteral("Sub1")}, created);
        key.Make({QStringLiteral("Sub2")}, created);
        registry.SetShowErrors(false);
        root = registry.Keys()->Add(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\T"));
    }

    // Declared before the registry, which doesn't own it, so that it is built first and destroyed
    // last.
    pr::MemoryHiveStore store;
    Registry registry{&store, nullptr, RegistryCalls::WideReadOnly};
    std::shared_ptr<Key> root;
};

TEST_F(WideRegistryTest, QueryValueReadsTextExpandableTextAndNumbersAsStored)
{
    const std::pair<const char16_t *, QVariant> cases[] = {
        {u"Text", QStringLiteral("abc")},
        {u"Empty", QString()},
        {u"Unended", QStringLiteral("abc")}, // keeps its last character
        {u"Expand", QStringLiteral("%TEMP%\\x")},
        {u"Number", -1},
    };
    for (const auto &[name, expected] : cases)
        root->Values()->Add(QString::fromUtf16(name), QVariant(), REG_NONE);
    // Added after the readable values, so a pass that stops at the first failure has already read
    // those. The text "kept" shows whether the failed read touched the node.
    const auto raw = root->Values()->Add(QStringLiteral("Raw"), QStringLiteral("kept"), REG_NONE);
    EXPECT_FALSE(root->QueryValues(false)); // the raw value is read by no one
    EXPECT_EQ(raw->Value_().toString(), QStringLiteral("kept"));
    for (const auto &[name, expected] : cases) {
        SCOPED_TRACE(QString::fromUtf16(name).toStdString());
        // Compared as text, so the number is checked as "-1".
        EXPECT_EQ(root->Values()->Item(QString::fromUtf16(name))->Value_().toString(), expected.toString());
    }
}

TEST_F(WideRegistryTest, EnumerationsSkipExpandableTextAndFailOnLongValues)
{
    ASSERT_TRUE(root->EnumKeys(false, true));
    QStringList names;
    for (const auto &value : *root->Values())
        names << value->Name();
    // The raw value is missing from the list as well as the expandable one, and the rest keep the
    // order in which they were stored.
    EXPECT_EQ(names, (QStringList{QStringLiteral("Text"), QStringLiteral("Empty"),
                                  QStringLiteral("Unended"), QStringLiteral("Number")}));
    EXPECT_EQ(root->Values()->Item(QStringLiteral("Unended"))->Value_().toString(), QStringLiteral("abc"));
    EXPECT_EQ(root->Keys()->Count(), 2);
    // Positions start at 1, so item 2 is the second subkey made by the fixture.
    EXPECT_EQ(root->Keys()->Item(2)->Path(), QStringLiteral("SOFTWARE\\T\\Sub2"));

    // 600 characters and the terminator take 1202 bytes, more than the 1025 the wide enumeration
    // accepts.
    store.Root(HKEY_LOCAL_MACHINE)->Find({QStringLiteral("SOFTWARE"), QStringLiteral("T")})
        ->SetValue(QStringLiteral("Long"), pr::REG_SZ, Terminated(QString(600, u'x')));
    EXPECT_FALSE(root->EnumValues());
    // The failed enumeration must still have closed the key it opened.
    EXPECT_EQ(registry.Api().OpenHandles(), 0);
}

TEST_F(WideRegistryTest, WritesFailWithAccessDenied)
{
    platform::win::ScriptedDialogs dialogs;
    // The fixture switched the boxes off; this test needs the box to see the code.
    registry.SetShowErrors(true);
    // The answer is scripted before the call that opens the box.
    dialogs.Answer(platform::win::vbOK);
    root->Values()->Add(QStringLiteral("Text"), QStringLiteral("new"), REG_SZ);
    EXPECT_FALSE(root->SetValues(false));
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    // Code 5 has no wording of its own in ErrorText, so it appears as a number, followed by the
    // name of the value.
    EXPECT_EQ(dialogs.Calls()[0].prompt, QStringLiteral("Error: RC=5. Text"));
    EXPECT_EQ(registry.Api().OpenHandles(), 0);
}

} // namespace
} // namespace zemhive
