#include "tools/migrate/modSHFolder.h"

#include "platform/codec/PasswordCodec.h"
#include "platform/registry/FileHiveStore.h"
#include "platform/win/MsgBox.h"
#include "settings/Configuration.h"
#include "settings/Database.h"
#include "settings/Document.h"
#include "settings/Item.h"
#include "settings/Items.h"
#include "settings/Node.h"
#include "settings/Nodes.h"
#include "settings/Settings.h"
#include "settings/Tree.h"
#include "tools/migrate/MigrateTesting_p.h"

#include <gtest/gtest.h>

namespace zemmigrate {
namespace {

using namespace testing;

QString Section(const QString &below, const QString &values)
{
    return u'[' + Branch(below) + QStringLiteral("]\r\n") + values + QStringLiteral("\r\n");
}

QString OldBranch()
{
    return Section(QStringLiteral("Settings"),
                   QStringLiteral("\"WindowLeft\"=dword:00000014\r\n\"WindowTop\"=dword:0000001e\r\n"
                                  "\"WindowWidth\"=dword:00000320\r\n\"WindowHeight\"=dword:00000258\r\n"
                                  "\"WindowState\"=dword:00000002\r\n\"SplitterSize\"=dword:00000005\r\n"
                                  "\"PanelPercent\"=\"100030070085015015085015085\"\r\n"
                                  "\"ViewToolbar\"=dword:00000000\r\n\"ViewStatusbar\"=dword:ffffffff\r\n"
                                  "\"ViewTree\"=dword:00000001\r\n\"ViewMenu\"=dword:00000000\r\n"
                                  "\"DatabaseView\"=dword:00000003\r\n\"Server2\"=\"dbhost\"\r\n"
                                  "\"ProtocolFontName\"=\"Monospace\"\r\n\"ProtocolFontSize\"=\"12\"\r\n"
                                  "\"AutoConnect\"=dword:ffffffff"))
           + Section(QStringLiteral("Databases\\Prd"),
                     QStringLiteral("\"Name\"=\"PRD\"\r\n\"Server\"=\"dbhost\"\r\n\"Username\"=\"dbm\"\r\n"
                                    "\"Password\"=\"secret\"\r\n\"Version\"=\"7.6.00.12\"\r\n"
                                    "\"Kernel\"=dword:00000001\r\n\"InstanceType\"=dword:00000002"))
           + Section(QStringLiteral("Databases\\Dev"),
                     QStringLiteral("\"Name\"=\"DEV\"\r\n\"Server\"=\"\"\r\n\"Username\"=\"admin\""))
           + Section(QStringLiteral("Tree"), QStringLiteral("\"DB1\"=\"Dev\""))
           + Section(QStringLiteral("Tree\\Prod"),
                     QStringLiteral("\"Expanded\"=dword:ffffffff\r\n\"DB1\"=\"prd\"\r\n\"DB2\"=\"Gone\""))
           + Section(QStringLiteral("Tree\\Prod\\East"), QStringLiteral("\"Expanded\"=dword:ffffffff\r\n\"db2\"=\"Dev\""))
           + Section(QStringLiteral("Tree\\Test"), QStringLiteral("\"Expanded\"=dword:ffffffff"));
}

TEST(ExportRegistryTest, TheOlderBranchBecomesTheDocumentsSettingsInstancesAndFolders)
{
    platform::win::ScriptedDialogs dialogs;
    auto store = StoreOf(OldBranch());
    const QString file = HomeFile(QStringLiteral("export/Default.zem"));
    QDir().mkpath(QFileInfo(file).absolutePath());
    ASSERT_TRUE(modSHFolder::ExportRegistry(file, store.get()));
    EXPECT_TRUE(dialogs.Calls().empty());

    zemsettings::Document document;
    ASSERT_TRUE(document.Load(file));
    const auto configuration = document.Configuration();
    const auto settings = configuration->Settings();
    const std::pair<const char *, QVariant> mapped[] = {
        {"WindowLeft", settings->WindowLeft()}, {"WindowTop", settings->WindowTop()},
        {"WindowWidth", settings->WindowWidth()}, {"WindowHeight", settings->WindowHeight()},
        {"WindowState", settings->WindowState()}, {"SplitterSize", settings->SplitterSize()},
        {"PanelPercent", settings->PanelPercent()}, {"ViewToolbar", settings->ViewToolbar()},
        {"ViewStatusbar", settings->ViewStatusbar()}, {"ViewTree", settings->ViewTree()},
        {"ViewMenu", settings->ViewMenu()}, {"DatabaseView", settings->DBListView()},
        {"Server1", settings->Server(1)}, {"Server2", settings->Server(2)},
        {"ProtocolFontName", settings->ProtocolFontName()}, {"ProtocolFontSize", settings->ProtocolFontSize()}};
    const QVariant expected[] = {20, 30, 800, 600, 2, 5, QStringLiteral("100030070085015015085015085"), false,
                                 true, true, false, 3, QString(), QStringLiteral("dbhost"),
                                 QStringLiteral("Monospace"), QStringLiteral("12")};
    for (size_t i = 0; i < std::size(mapped); ++i) {
        SCOPED_TRACE(mapped[i].first);
        EXPECT_EQ(mapped[i].second.toString(), expected[i].toString());
    }

    const auto prd = configuration->GetDatabase(QStringLiteral("dbhost:PRD"));
    ASSERT_NE(prd, nullptr);
    EXPECT_EQ(prd->ServerName(), QStringLiteral("dbhost"));
    EXPECT_EQ(prd->Username(), QStringLiteral("dbm"));
    EXPECT_NE(prd->Password(), QStringLiteral("secret"));
    platform::codec::PasswordCodec codec;
    EXPECT_EQ(codec.Decode(prd->Password()), QStringLiteral("secret"));
    EXPECT_EQ(prd->Version(), QStringLiteral("7.6.00.12"));
    EXPECT_EQ(prd->Kernel(), 1);
    EXPECT_EQ(prd->InstanceType(), 2);
    const auto dev = configuration->GetDatabase(QStringLiteral("<Local>:DEV"));
    ASSERT_NE(dev, nullptr);
    EXPECT_EQ(dev->Username(), QStringLiteral("admin"));
    EXPECT_EQ(dev->Password(), QString());
    EXPECT_EQ(configuration->CountDatabase(), 2);

    // The tree key's own entries and "Selected" are not carried; unknown instances are skipped.
    const auto root = configuration->Tree()->Node();
    EXPECT_EQ(root->Name(), QStringLiteral("My Folders"));
    EXPECT_EQ(root->Items()->Count(), 0);
    ASSERT_EQ(root->Nodes()->Count(), 2);
    const auto prod = root->Nodes()->Item(1);
    EXPECT_EQ(prod->Name(), QStringLiteral("Prod"));
    EXPECT_TRUE(prod->Expanded());
    ASSERT_EQ(prod->Items()->Count(), 1);
    EXPECT_EQ(prod->Items()->Item(1)->Name(), QStringLiteral("dbhost:PRD"));
    ASSERT_EQ(prod->Nodes()->Count(), 1);
    const auto east = prod->Nodes()->Item(1);
    EXPECT_FALSE(east->Expanded()); // no folders of its own
    ASSERT_EQ(east->Items()->Count(), 1);
    EXPECT_EQ(east->Items()->Item(1)->Name(), QStringLiteral("<Local>:DEV"));
    EXPECT_EQ(configuration->GetDatabase(east->Items()->Item(1)->Name()), dev);
    const auto test = root->Nodes()->Item(2);
    EXPECT_EQ(test->Name(), QStringLiteral("Test"));
    EXPECT_FALSE(test->Expanded());
    EXPECT_EQ(test->Items()->Count(), 0);
}

TEST(ExportRegistryTest, APasswordOfThisCodecIsCarriedAsThePasswordItHolds)
{
    platform::codec::PasswordCodec codec;
    const QString stored = codec.Encode(QStringLiteral("dbm"));
    ASSERT_TRUE(stored.startsWith(QStringLiteral("zpc1:")));
    const QString migrated = modSHFolder::MigratedPassword(stored);
    EXPECT_EQ(codec.Decode(migrated), QStringLiteral("dbm"));
    EXPECT_EQ(modSHFolder::MigratedPassword(QString()), QString());
    EXPECT_EQ(codec.Decode(modSHFolder::MigratedPassword(QStringLiteral(" typed "))), QStringLiteral(" typed "));
}

// The user's own hive, edited by hand: the line the layer cannot read survives the readers'
// write-back as it stood, and the lines around it are read and migrated.
TEST(ExportRegistryTest, TheWriteBackKeepsTheLinesOfTheUsersHiveThatTheLayerSkipped)
{
    platform::win::ScriptedDialogs dialogs;
    const QString hive = platform::registry::FileHiveStore::UserHivePath();
    const QString broken = QStringLiteral("\"ColWidth\"=hex:zz,01 ; edited by hand");
    WriteBytes(hive, (QStringLiteral("REGEDIT4\r\n\r\n")
                      + Section(QStringLiteral("Settings"), QStringLiteral("\"WindowLeft\"=dword:00000011\r\n") + broken)
                      + Section(QStringLiteral("Databases\\Dev"), QStringLiteral("\"Name\"=\"DEV\"")))
                         .toUtf8());
    const QString file = HomeFile(QStringLiteral("from-hive.zem"));
    ASSERT_TRUE(modSHFolder::ExportRegistry(file, nullptr));
    const QByteArray after = FileBytes(hive);
    EXPECT_TRUE(after.contains(QByteArray(broken.toUtf8() + "\r\n"))) << after.constData();
    EXPECT_TRUE(after.contains("\"Interval\"=dword:0000ea60")); // written back by the readers
    zemsettings::Document document;
    ASSERT_TRUE(document.Load(file));
    EXPECT_EQ(document.Configuration()->Settings()->WindowLeft(), 17);
    EXPECT_NE(document.Configuration()->GetDatabase(QStringLiteral("<Local>:DEV")), nullptr);
    EXPECT_TRUE(dialogs.Calls().empty());

    // A hive that is no registry file at all stops the export before anything is written.
    const QByteArray junk("not a registry file\r\n");
    WriteBytes(hive, junk);
    const QString none = HomeFile(QStringLiteral("from-junk.zem"));
    EXPECT_FALSE(modSHFolder::ExportRegistry(none, nullptr));
    EXPECT_FALSE(QFile::exists(none));
    EXPECT_EQ(FileBytes(hive), junk);
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].prompt, QStringLiteral("75 The registry cannot be read: %1: line 1: not a registry file (zemmigrate)").arg(hive));
}

// The instance after one whose value has a type the reader cannot take holds no values: the
// export stops with the error, and no document is written.
TEST(ExportRegistryTest, AnInstanceValueOfAnotherTypeStopsTheExportWithoutADocument)
{
    platform::win::ScriptedDialogs dialogs;
    auto store = StoreOf(Section(QStringLiteral("Databases\\A"), QStringLiteral("\"Name\"=\"A\"\r\n\"Password\"=hex:01,02"))
                         + Section(QStringLiteral("Databases\\B"), QStringLiteral("\"Name\"=\"B\"")));
    const QString file = HomeFile(QStringLiteral("stopped.zem"));
    EXPECT_FALSE(modSHFolder::ExportRegistry(file, store.get()));
    EXPECT_FALSE(QFile::exists(file));
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_TRUE(dialogs.Calls()[0].prompt.endsWith(QStringLiteral("(zemmigrate)")));
    EXPECT_EQ(dialogs.Calls()[0].buttons, platform::win::vbExclamation);
}

} // namespace
} // namespace zemmigrate
