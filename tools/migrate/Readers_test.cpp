#include "tools/migrate/RegDatabases.h"
#include "tools/migrate/RegSettings.h"
#include "tools/migrate/RegShell.h"
#include "tools/migrate/RegTree.h"
#include "tools/migrate/Registry.h"

#include "platform/com/AutomationError.h"
#include "platform/registry/RegFile.h"
#include "platform/win/MsgBox.h"
#include "registry/Key.h"
#include "registry/Keys.h"
#include "registry/Registry.h"
#include "registry/Value.h"
#include "registry/Values.h"
#include "tools/migrate/MigrateTesting_p.h"

#include <gtest/gtest.h>

namespace zemmigrate {
namespace {

using namespace testing;

// Reads the settings key of store as the update tool does, on a screen of the given size.
void ReadSettings(pr::HiveStore &store, QSize screen, const std::function<void(RegSettings &)> &check)
{
    zemhive::Registry registry(&store);
    RegSettings settings(screen);
    settings.SetRegistry(&registry);
    settings.SetRoot(QStringLiteral("Software\\Varn\\Varn Quillon\\Applications\\Zemwork"));
    settings.Init();
    check(settings);
}

TEST(RegSettingsTest, AMissingKeyIsCreatedWithEveryDefault)
{
    platform::win::ScriptedDialogs dialogs;
    auto store = StoreOf(QString());
    ReadSettings(*store, QSize(1024, 768), [](RegSettings &settings) {
        EXPECT_EQ(settings.WindowWidth(), 717);
        EXPECT_EQ(settings.WindowHeight(), 538);
        EXPECT_EQ(settings.WindowLeft(), 153);
        EXPECT_EQ(settings.WindowTop(), 115);
        EXPECT_TRUE(settings.ViewTree());
    });
    const std::pair<const char *, const char *> expected[] = {
        {"WindowLeft", "153"}, {"WindowTop", "115"}, {"WindowWidth", "717"}, {"WindowHeight", "538"},
        {"WindowState", "0"}, {"SplitterSize", "4"}, {"PanelPercent", "100020080085015015085015085"},
        {"SingleDBPanelPercent", "100085015020080020080"}, {"ViewToolbar", "-1"}, {"ViewStatusbar", "-1"},
        {"ViewTree", "-1"}, {"ViewMenu", "-1"}, {"DatabaseView", "0"}, {"Server1", ""}, {"Server10", ""},
        {"AutoConnect", "0"}, {"SubFolders", "0"}, {"ColOrder", ""}, {"ColWidth", ""},
        {"ProtocolFontName", "Courier New"}, {"ProtocolFontSize", "10"}};
    for (const auto &[name, value] : expected) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ValueOf(*store, Branch(QStringLiteral("Settings")).mid(18), QLatin1StringView(name)),
                  QLatin1StringView(value));
    }
    EXPECT_EQ(KeyAt(*store, Branch(QStringLiteral("Settings")).mid(18))->values.size(), 29u);
    EXPECT_TRUE(dialogs.Calls().empty());
}

TEST(RegSettingsTest, StoredValuesAreKeptConvertedAndWrittenBackInTheirOwnForm)
{
    platform::win::ScriptedDialogs dialogs;
    auto store = StoreOf(u'[' + Branch(QStringLiteral("Settings")) + QStringLiteral("]\r\n"
        "\"WindowLeft\"=dword:00000014\r\n\"ViewTree\"=dword:00000001\r\n\"ViewMenu\"=dword:00000000\r\n"
        "\"SplitterSize\"=\"6\"\r\n\"Server3\"=\"dbhost\"\r\n\"ProtocolFontName\"=\"Monospace\"\r\n"));
    const QString key = Branch(QStringLiteral("Settings")).mid(18);
    ReadSettings(*store, QSize(1024, 768), [&](RegSettings &settings) {
        EXPECT_EQ(settings.WindowLeft(), 20);
        EXPECT_TRUE(settings.ViewTree());
        EXPECT_FALSE(settings.ViewMenu());
        EXPECT_EQ(settings.SplitterSize(), 6); // numeric text reads as a number
        EXPECT_EQ(settings.Server(3), QStringLiteral("dbhost"));
        EXPECT_EQ(settings.Server(0), QString());
        EXPECT_EQ(settings.Server(11), QString());
        settings.SetServer(11, QStringLiteral("ignored"));
        settings.SetServer(1, QStringLiteral("newhost"));
        EXPECT_EQ(settings.ProtocolFontName(), QStringLiteral("Monospace"));
        // The 28 missing values were written while reading.
        EXPECT_EQ(ValueOf(*store, key, QStringLiteral("WindowWidth")), QStringLiteral("717"));
        EXPECT_EQ(ValueOf(*store, key, QStringLiteral("ViewTree")), QStringLiteral("1"));
    });
    // At its end the reader writes every field back: True as -1.
    EXPECT_EQ(ValueOf(*store, key, QStringLiteral("WindowLeft")), QStringLiteral("20"));
    EXPECT_EQ(ValueOf(*store, key, QStringLiteral("ViewTree")), QStringLiteral("-1"));
    EXPECT_EQ(ValueOf(*store, key, QStringLiteral("Server1")), QStringLiteral("newhost"));
    EXPECT_EQ(ValueOf(*store, key, QStringLiteral("Server11")), QStringLiteral("<missing>"));
    EXPECT_EQ(KeyAt(*store, key)->FindValue(QStringLiteral("SplitterSize"))->type, pr::REG_SZ);
    EXPECT_TRUE(dialogs.Calls().empty());
}

TEST(RegSettingsTest, AValueOfAnotherTypeStopsTheReadAndNothingIsWrittenBack)
{
    platform::win::ScriptedDialogs dialogs;
    auto store = StoreOf(u'[' + Branch(QStringLiteral("Settings")) + QStringLiteral("]\r\n"
        "\"WindowLeft\"=dword:00000014\r\n\"WindowTop\"=hex:01,02\r\n"));
    const QString key = Branch(QStringLiteral("Settings")).mid(18);
    ReadSettings(*store, QSize(1000, 1000), [](RegSettings &settings) { EXPECT_EQ(settings.WindowLeft(), 150); });
    EXPECT_EQ(ValueOf(*store, key, QStringLiteral("WindowLeft")), QStringLiteral("20"));
    EXPECT_EQ(ValueOf(*store, key, QStringLiteral("WindowWidth")), QStringLiteral("<missing>"));
}

TEST(RegSettingsTest, AValueThatDoesNotConvertRaisesAndStaysAsItWas)
{
    platform::win::ScriptedDialogs dialogs;
    auto store = StoreOf(u'[' + Branch(QStringLiteral("Settings")) + QStringLiteral("]\r\n\"WindowLeft\"=\"abc\"\r\n"));
    const QString key = Branch(QStringLiteral("Settings")).mid(18);
    try {
        ReadSettings(*store, QSize(1024, 768), [](RegSettings &) { ADD_FAILURE() << "no error raised"; });
    } catch (const platform::com::AutomationError &error) {
        EXPECT_EQ(error.Number(), 13);
    }
    EXPECT_EQ(ValueOf(*store, key, QStringLiteral("WindowLeft")), QStringLiteral("abc"));
}

TEST(RegistryTest, AnOlderControlBranchMovesWithEveryValueTypeOnlyWhenZemworkIsMissing)
{
    const QString older = QStringLiteral("[HKEY_CURRENT_USER\\Software\\Varn\\Varn Quillon\\Applications\\Control\\Settings]\r\n"
                                         "\"WindowLeft\"=dword:00000014\r\n\"Blob\"=hex:01,02,03\r\n"
                                         "\"Paths\"=hex(7):61,00,00,00,62,00,00,00,00,00\r\n"
                                         "[HKEY_CURRENT_USER\\Software\\Varn\\Varn Quillon\\Applications\\Control\\Tree\\Prod]\r\n"
                                         "\"DB1\"=\"PRD\"\r\n");
    {
        platform::win::ScriptedDialogs dialogs;
        auto store = StoreOf(older);
        { Registry registry(store.get()); registry.Init(false, false, false, false); }
        EXPECT_EQ(KeyAt(*store, QStringLiteral("Software\\Varn\\Varn Quillon\\Applications\\Control")), nullptr);
        const pr::HiveKey *settings = KeyAt(*store, Branch(QStringLiteral("Settings")).mid(18));
        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(settings->values.size(), 3u);
        EXPECT_EQ(const_cast<pr::HiveKey *>(settings)->FindValue(QStringLiteral("Paths"))->type, pr::REG_MULTI_SZ);
        EXPECT_EQ(ValueOf(*store, Branch(QStringLiteral("Tree\\Prod")).mid(18), QStringLiteral("DB1")), QStringLiteral("PRD"));
        ASSERT_EQ(dialogs.Calls().size(), 1u);
        EXPECT_EQ(dialogs.Calls()[0].prompt, QStringLiteral("Rename old registry entry \"Control\" to \"Zemwork\" !"));
        EXPECT_EQ(dialogs.Calls()[0].buttons, platform::win::vbInformation);
    }
    {
        platform::win::ScriptedDialogs dialogs;
        auto store = StoreOf(older + u'[' + Branch() + QStringLiteral("]\r\n"));
        { Registry registry(store.get()); registry.Init(false, false, false, false); }
        EXPECT_NE(KeyAt(*store, QStringLiteral("Software\\Varn\\Varn Quillon\\Applications\\Control\\Settings")), nullptr);
        EXPECT_TRUE(dialogs.Calls().empty());
    }
}

TEST(RegDatabasesTest, InstancesAreReadWithTheirDefaultsWrittenForMissingValues)
{
    platform::win::ScriptedDialogs dialogs;
    auto store = StoreOf(u'[' + Branch(QStringLiteral("Databases\\PRD")) + QStringLiteral("]\r\n"
        "\"Name\"=\"PRD\"\r\n\"Server\"=\"dbhost\"\r\n\"Username\"=\"dbm\"\r\n\"Kernel\"=dword:00000002\r\n"
        "[") + Branch(QStringLiteral("Databases\\Local")) + QStringLiteral("]\r\n\"Name\"=\"DEV\"\r\n"));
    zemhive::Registry registry(store.get());
    RegDatabases databases;
    databases.SetRegistry(&registry);
    databases.SetRoot(Branch().mid(18));
    databases.Init();
    ASSERT_EQ(databases.Key()->Keys()->Count(), 2);
    const auto prd = databases.Key()->Keys()->Item(QStringLiteral("PRD"));
    EXPECT_EQ(prd->Values()->Item(QStringLiteral("Server"))->Value_().toString(), QStringLiteral("dbhost"));
    EXPECT_EQ(prd->Values()->Item(QStringLiteral("Kernel"))->Value_().toInt(), 2);
    EXPECT_EQ(prd->Values()->Item(QStringLiteral("Interval"))->Value_().toInt(), 60000);
    EXPECT_EQ(ValueOf(*store, Branch(QStringLiteral("Databases\\Local")).mid(18), QStringLiteral("Interval")),
              QStringLiteral("60000"));
    EXPECT_EQ(ValueOf(*store, Branch(QStringLiteral("Databases\\Local")).mid(18), QStringLiteral("Server")), QString());
    EXPECT_TRUE(databases.Exists(QStringLiteral("PRD")));
    EXPECT_FALSE(databases.Exists(QStringLiteral("prd"))); // exact path comparison
    EXPECT_THROW(databases.Remove(QStringLiteral("NONE")), platform::com::AutomationError);
    EXPECT_TRUE(dialogs.Calls().empty());
}

TEST(RegTreeTest, FoldersGetTheirMissingFlagsAndTheDBValuesFollowTheirRules)
{
    platform::win::ScriptedDialogs dialogs;
    auto store = StoreOf(u'[' + Branch(QStringLiteral("Tree\\Prod")) + QStringLiteral("]\r\n"
        "\"Expanded\"=dword:00000001\r\n\"DB1\"=\"PRD\"\r\n\"DB7\"=\" prd \"\r\n\"db2\"=\"QA\"\r\n"
        "[") + Branch(QStringLiteral("Tree\\Prod\\East")) + QStringLiteral("]\r\n\"DB1\"=\"PRD\"\r\n"
        "[") + Branch(QStringLiteral("Tree\\Test")) + QStringLiteral("]\r\n"));
    const QString tree = Branch(QStringLiteral("Tree")).mid(18);
    {
        zemhive::Registry registry(store.get());
        RegTree reader;
        reader.SetRegistry(&registry);
        reader.SetRoot(Branch().mid(18));
        reader.Init();
        EXPECT_EQ(ValueOf(*store, tree + QStringLiteral("\\Prod"), QStringLiteral("Selected")), QStringLiteral("0"));
        EXPECT_EQ(ValueOf(*store, tree + QStringLiteral("\\Prod"), QStringLiteral("Expanded")), QStringLiteral("1"));
        EXPECT_EQ(ValueOf(*store, tree + QStringLiteral("\\Test"), QStringLiteral("Expanded")), QStringLiteral("0"));
        // The tree key's own flags are not completed while reading: they are in its list.
        EXPECT_EQ(ValueOf(*store, tree, QStringLiteral("Expanded")), QStringLiteral("<missing>"));

        const auto prod = reader.Key()->Keys()->Item(QStringLiteral("Prod"));
        EXPECT_TRUE(reader.ExistsDB(*prod, QStringLiteral("prd")));
        EXPECT_FALSE(reader.ExistsDB(*prod, QStringLiteral("QA"))); // "db2" is no "DB" value
        EXPECT_EQ(reader.FindDB(QStringLiteral("PRD")), prod);
        EXPECT_EQ(reader.Find(tree + QStringLiteral("\\Prod\\East"))->Name(), QStringLiteral("East"));
        reader.AddDB(*prod, QStringLiteral("HR"));
        EXPECT_EQ(ValueOf(*store, tree + QStringLiteral("\\Prod"), QStringLiteral("DB8")), QStringLiteral("HR"));
        const auto test = reader.Key()->Keys()->Item(QStringLiteral("Test"));
        reader.AddDB(*test, QStringLiteral("QA"));
        EXPECT_EQ(ValueOf(*store, tree + QStringLiteral("\\Test"), QStringLiteral("DB1")), QStringLiteral("QA"));

        // At most one per folder, from every folder.
        reader.RemoveDB(QStringLiteral("PRD"));
        EXPECT_EQ(ValueOf(*store, tree + QStringLiteral("\\Prod"), QStringLiteral("DB1")), QStringLiteral("<missing>"));
        EXPECT_EQ(ValueOf(*store, tree + QStringLiteral("\\Prod"), QStringLiteral("DB7")), QStringLiteral(" prd "));
        EXPECT_EQ(ValueOf(*store, tree + QStringLiteral("\\Prod\\East"), QStringLiteral("DB1")), QStringLiteral("<missing>"));
        reader.RenameDB(QStringLiteral("prd"), QStringLiteral("PROD"));
        EXPECT_EQ(ValueOf(*store, tree + QStringLiteral("\\Prod"), QStringLiteral("DB7")), QStringLiteral("PROD"));
        const auto added = reader.Add(*test, QStringLiteral("Nested"));
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(ValueOf(*store, tree + QStringLiteral("\\Test\\Nested"), QStringLiteral("Selected")), QStringLiteral("-1"));
    }
    // Written back at the end, the tree key's own flags among them.
    EXPECT_EQ(ValueOf(*store, tree, QStringLiteral("Expanded")), QStringLiteral("-1"));
    EXPECT_EQ(ValueOf(*store, tree + QStringLiteral("\\Prod"), QStringLiteral("db2")), QStringLiteral("QA"));
    EXPECT_TRUE(dialogs.Calls().empty());
}

TEST(RegShellTest, TheFileTypeNamesTheMainProgramAndACompleteBranchIsLeftAlone)
{
    platform::win::ScriptedDialogs dialogs;
    constexpr uint32_t Classes = 0x80000000u;
    auto store = StoreOf(QString());
    RegShell shell(store.get());
    shell.SetProgram(QStringLiteral("/opt/zemwork/zemclient"));
    shell.Init();
    EXPECT_EQ(ValueOf(*store, QStringLiteral(".zem"), QString(), Classes), QStringLiteral("ZEMConfigFile"));
    EXPECT_EQ(ValueOf(*store, QStringLiteral("ZEMConfigFile"), QString(), Classes), QStringLiteral("ZEM Config File"));
    EXPECT_EQ(ValueOf(*store, QStringLiteral("ZEMConfigFile\\Shell\\Open\\Command"), QString(), Classes),
              QStringLiteral("\"/opt/zemwork/zemclient\" -f \"%1\""));
    EXPECT_EQ(ValueOf(*store, QStringLiteral("ZEMConfigFile\\DefaultIcon"), QString(), Classes),
              QStringLiteral("/opt/zemwork/zemclient,0"));

    // Another file type for ".zem" stays; a missing "DefaultIcon" writes the class again.
    auto other = StoreOf(QStringLiteral("[HKEY_CLASSES_ROOT\\.zem]\r\n@=\"OtherType\"\r\n"
                                        "[HKEY_CLASSES_ROOT\\ZEMConfigFile]\r\n@=\"Changed\"\r\n"
                                        "[HKEY_CLASSES_ROOT\\ZEMConfigFile\\Shell\\Open\\Command]\r\n@=\"old\"\r\n"));
    RegShell again(other.get());
    again.SetProgram(QStringLiteral("/opt/zemwork/zemclient"));
    again.Init();
    EXPECT_EQ(ValueOf(*other, QStringLiteral(".zem"), QString(), Classes), QStringLiteral("OtherType"));
    EXPECT_EQ(ValueOf(*other, QStringLiteral("ZEMConfigFile"), QString(), Classes), QStringLiteral("ZEM Config File"));
    EXPECT_EQ(ValueOf(*other, QStringLiteral("ZEMConfigFile\\Shell\\Open\\Command"), QString(), Classes),
              QStringLiteral("\"/opt/zemwork/zemclient\" -f \"%1\""));
    EXPECT_TRUE(dialogs.Calls().empty());
}

} // namespace
} // namespace zemmigrate
