/*
 * Runs the export of an older release's registry settings and checks the document it writes,
 * mostly by loading the file again from disk. The settings come from a store passed in, from an
 * export file named in ZEM_REGISTRY_EXPORT, or from the user's hive when there is neither. Message
 * boxes are recorded by a ScriptedDialogs object, which has to exist before the export runs and
 * has to be given its answers in advance. Several tests also compare the source before and after,
 * since an export file must stay as it was while a kept store gains values.
 */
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

#include <QXmlStreamReader>

#include <functional>

namespace zemmigrate {
namespace {

using namespace testing;

// Builds one key of a registry file, with its path placed below the older branch. The values come
// without a final line break, because one is added here. No blank line follows, which matters to
// tests that count lines.
QString Section(const QString &below, const QString &values)
{
    return u'[' + Branch(below) + QStringLiteral("]\r\n") + values + QStringLiteral("\r\n");
}

// The branch is uneven on purpose, and the tests rely on it. True is stored both as ffffffff and
// as 1, Server1 is missing, and Dev has an empty server. The folders name "prd" in another case
// than its key, "Gone" matches no instance, and East has a "db2" without a "DB1".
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
    // A branch that can be read completely is exported without any message.
    EXPECT_TRUE(dialogs.Calls().empty());

    // Loading the file into a new document tests what reached the disk, not what the export held
    // in memory.
    zemsettings::Document document;
    ASSERT_TRUE(document.Load(file));
    const auto configuration = document.Configuration();
    const auto settings = configuration->Settings();
    // Each entry is matched by position with the one in expected below, so an added setting needs
    // a line at the same place in both arrays. The name serves only to label a failure.
    const std::pair<const char *, QVariant> mapped[] = {
        {"WindowLeft", settings->WindowLeft()}, {"WindowTop", settings->WindowTop()},
        {"WindowWidth", settings->WindowWidth()}, {"WindowHeight", settings->WindowHeight()},
        {"WindowState", settings->WindowState()}, {"SplitterSize", settings->SplitterSize()},
        {"PanelPercent", settings->PanelPercent()}, {"ViewToolbar", settings->ViewToolbar()},
        {"ViewStatusbar", settings->ViewStatusbar()}, {"ViewTree", settings->ViewTree()},
        {"ViewMenu", settings->ViewMenu()}, {"DatabaseView", settings->DBListView()},
        {"Server1", settings->Server(1)}, {"Server2", settings->Server(2)},
        {"ProtocolFontName", settings->ProtocolFontName()}, {"ProtocolFontSize", settings->ProtocolFontSize()}};
    // The dwords are hexadecimal: 0x14 is 20, 0x1e is 30, 0x320 is 800 and 0x258 is 600. Both 1
    // and ffffffff are read as true. Server1 is not in the branch and comes back as an empty
    // string.
    const QVariant expected[] = {20, 30, 800, 600, 2, 5, QStringLiteral("100030070085015015085015085"), false,
                                 true, true, false, 3, QString(), QStringLiteral("dbhost"),
                                 QStringLiteral("Monospace"), QStringLiteral("12")};
    for (size_t i = 0; i < std::size(mapped); ++i) {
        SCOPED_TRACE(mapped[i].first);
        // The values are compared as text, so the type a getter returns does not matter as long as
        // it prints the same.
        EXPECT_EQ(mapped[i].second.toString(), expected[i].toString());
    }

    // An instance is looked up by server and name joined with a colon. Dev has an empty server and
    // is therefore found under "<Local>".
    const auto prd = configuration->GetDatabase(QStringLiteral("dbhost:PRD"));
    ASSERT_NE(prd, nullptr);
    EXPECT_EQ(prd->ServerName(), QStringLiteral("dbhost"));
    EXPECT_EQ(prd->Username(), QStringLiteral("dbm"));
    // The branch holds the password as plain text, and the document must hold it encoded. The
    // first check rules out an unchanged copy, the second shows that decoding gives the original
    // back.
    EXPECT_NE(prd->Password(), QStringLiteral("secret"));
    platform::codec::PasswordCodec codec;
    EXPECT_EQ(codec.Decode(prd->Password()), QStringLiteral("secret"));
    EXPECT_EQ(prd->Version(), QStringLiteral("7.6.00.12"));
    EXPECT_EQ(prd->Kernel(), 1);
    EXPECT_EQ(prd->InstanceType(), 2);
    const auto dev = configuration->GetDatabase(QStringLiteral("<Local>:DEV"));
    ASSERT_NE(dev, nullptr);
    EXPECT_EQ(dev->Username(), QStringLiteral("admin"));
    // A missing password stays an empty string and is not encoded.
    EXPECT_EQ(dev->Password(), QString());
    EXPECT_EQ(configuration->CountDatabase(), 2);

    // The tree key's own entries and "Selected" are not carried; unknown instances are skipped.
    const auto root = configuration->Tree()->Node();
    EXPECT_EQ(root->Name(), QStringLiteral("My Folders"));
    EXPECT_EQ(root->Items()->Count(), 0);
    ASSERT_EQ(root->Nodes()->Count(), 2);
    // Item() counts from 1, for folders as well as for their entries.
    const auto prod = root->Nodes()->Item(1);
    EXPECT_EQ(prod->Name(), QStringLiteral("Prod"));
    EXPECT_TRUE(prod->Expanded());
    // Prod lists two instances, but "Gone" does not exist and is skipped. "prd" is found although
    // the key is written "Prd".
    ASSERT_EQ(prod->Items()->Count(), 1);
    EXPECT_EQ(prod->Items()->Item(1)->Name(), QStringLiteral("dbhost:PRD"));
    ASSERT_EQ(prod->Nodes()->Count(), 1);
    const auto east = prod->Nodes()->Item(1);
    EXPECT_FALSE(east->Expanded()); // no folders of its own
    ASSERT_EQ(east->Items()->Count(), 1);
    EXPECT_EQ(east->Items()->Item(1)->Name(), QStringLiteral("<Local>:DEV"));
    // The name stored in a folder entry leads to the same object as the direct lookup, so folders
    // refer to instances and do not hold copies of them.
    EXPECT_EQ(configuration->GetDatabase(east->Items()->Item(1)->Name()), dev);
    const auto test = root->Nodes()->Item(2);
    EXPECT_EQ(test->Name(), QStringLiteral("Test"));
    // Test is marked as expanded in the branch, but like East it has no folders below it, so the
    // mark is dropped.
    EXPECT_FALSE(test->Expanded());
    EXPECT_EQ(test->Items()->Count(), 0);
}

TEST(ExportRegistryTest, APasswordOfThisCodecIsCarriedAsThePasswordItHolds)
{
    platform::codec::PasswordCodec codec;
    const QString stored = codec.Encode(QStringLiteral("dbm"));
    ASSERT_TRUE(stored.startsWith(QStringLiteral("zpc1:")));
    // The value is already encoded. One decoding gives "dbm" back, so the migration has not put a
    // second encoding on top of the first.
    const QString migrated = modSHFolder::MigratedPassword(stored);
    EXPECT_EQ(codec.Decode(migrated), QStringLiteral("dbm"));
    EXPECT_EQ(modSHFolder::MigratedPassword(QString()), QString());
    // Plain text is encoded exactly as it stands, and the blanks at both ends survive.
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
    // Answers the question about the skipped line. It has to be queued now, because the export
    // asks while it runs.
    dialogs.Answer(platform::win::vbYes);
    // The report comes once the document is on disk, before the branch is written back.
    bool reported = false;
    // With a null store and no export file named, the user's own hive is read. The callback looks
    // at both files at the moment of the report: the document is there, and the hive does not yet
    // have the Interval value that the readers add.
    ASSERT_TRUE(modSHFolder::ExportRegistry(file, nullptr, [&] {
        reported = true;
        EXPECT_TRUE(QFile::exists(file));
        EXPECT_FALSE(FileBytes(hive).contains("\"Interval\""));
    }));
    EXPECT_TRUE(reported);
    const QByteArray after = FileBytes(hive);
    // The broken line is compared with its trailing remark and line break, so a rewritten or
    // shortened form of it would fail.
    EXPECT_TRUE(after.contains(QByteArray(broken.toUtf8() + "\r\n"))) << after.constData();
    // 0xea60 is 60000, a value the hand-written hive did not contain.
    EXPECT_TRUE(after.contains("\"Interval\"=dword:0000ea60")); // written back by the readers
    zemsettings::Document document;
    ASSERT_TRUE(document.Load(file));
    EXPECT_EQ(document.Configuration()->Settings()->WindowLeft(), 17);
    EXPECT_NE(document.Configuration()->GetDatabase(QStringLiteral("<Local>:DEV")), nullptr);
    ASSERT_EQ(dialogs.Calls().size(), 1u); // the skipped line was told first
    EXPECT_TRUE(dialogs.Calls()[0].prompt.startsWith(hive + QStringLiteral(" could not be read whole: 1 of its lines")))
        << dialogs.Calls()[0].prompt.toStdString();
    EXPECT_TRUE(dialogs.Calls()[0].prompt.contains(QStringLiteral("\r\n\r\nline 5: \"zz\" is not a hex byte\r\n")));

    // A hive that is no registry file at all stops the export before anything is written.
    const QByteArray junk("not a registry file\r\n");
    // The dialogs object goes on recording, so the message of this second export is call number 2.
    // That message is an error and not a question, which is why no answer is queued for it.
    WriteBytes(hive, junk);
    const QString none = HomeFile(QStringLiteral("from-junk.zem"));
    EXPECT_FALSE(modSHFolder::ExportRegistry(none, nullptr));
    EXPECT_FALSE(QFile::exists(none));
    EXPECT_EQ(FileBytes(hive), junk);
    ASSERT_EQ(dialogs.Calls().size(), 2u);
    EXPECT_EQ(dialogs.Calls()[1].prompt, QStringLiteral("75 The registry cannot be read: %1: line 1: not a registry file (zemmigrate)").arg(hive));
}

// The instance after one whose value has a type the reader cannot take holds no values: the
// export stops with the error, and no document is written.
TEST(ExportRegistryTest, AnInstanceValueOfAnotherTypeStopsTheExportWithoutADocument)
{
    platform::win::ScriptedDialogs dialogs;
    // A's password is stored as bytes where the other branches have a string. B is sound in
    // itself, so a document holding only B, or A without its password, would be a wrong result.
    auto store = StoreOf(Section(QStringLiteral("Databases\\A"), QStringLiteral("\"Name\"=\"A\"\r\n\"Password\"=hex:01,02"))
                         + Section(QStringLiteral("Databases\\B"), QStringLiteral("\"Name\"=\"B\"")));
    const QString file = HomeFile(QStringLiteral("stopped.zem"));
    EXPECT_FALSE(modSHFolder::ExportRegistry(file, store.get()));
    EXPECT_FALSE(QFile::exists(file));
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_TRUE(dialogs.Calls()[0].prompt.endsWith(QStringLiteral("(zemmigrate)")));
    // The box has no Yes and No, so the user is told about the stop and cannot choose to go on.
    EXPECT_EQ(dialogs.Calls()[0].buttons, platform::win::vbExclamation);
}

// An export as the registry editor writes it: the old form in narrow text, version 5 in UTF-16.
QByteArray ExportBytes(pr::RegFileFormat format, const QString &sections)
{
    if (format == pr::RegFileFormat::Regedit4)
        return (QStringLiteral("REGEDIT4\r\n\r\n") + sections).toUtf8();
    // FF FE marks little-endian UTF-16, and the characters are copied in the byte order of the
    // machine, which has to be little-endian too. Each code unit takes two bytes, a fact the cut
    // position in a later test is built on.
    const QString text = QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n") + sections;
    return QByteArray("\xFF\xFE", 2)
           + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

// What a document holds of the settings, instances with their logons, and folders.
QString Summary(const QString &file)
{
    zemsettings::Document document;
    // The fixed text makes a missing or unreadable document show up as a plain mismatch in the
    // comparison.
    if (!document.Load(file))
        return QStringLiteral("<no document>");
    const auto configuration = document.Configuration();
    const auto settings = configuration->Settings();
    QString text = QStringLiteral("%1 %2 %3 %4 %5\n")
                       .arg(settings->WindowLeft())
                       .arg(settings->WindowWidth())
                       .arg(settings->PanelPercent(), settings->Server(2), settings->ProtocolFontName());
    platform::codec::PasswordCodec codec;
    // Just these two instances are spelled out, and an absent one adds no line. The count that
    // follows reveals any instance under another name.
    for (const QString &name : {QStringLiteral("dbhost:PRD"), QStringLiteral("<Local>:DEV")}) {
        if (const auto entry = configuration->GetDatabase(name))
            text += QStringLiteral("%1 %2 \"%3\" %4 %5 %6\n")
                        .arg(name, entry->Username(), codec.Decode(entry->Password()), entry->Version())
                        .arg(entry->Kernel())
                        .arg(entry->InstanceType());
    }
    text += QStringLiteral("instances %1\n").arg(configuration->CountDatabase());
    // The function calls itself for the folders below, so it needs a named std::function type. A
    // folder gives one line, indented by two blanks per level, with " +" if it is expanded and
    // then its entries, as in "  Prod + dbhost:PRD". Its subfolders follow on lines of their own.
    const std::function<void(zemsettings::Node &, const QString &)> folders = [&](zemsettings::Node &node,
                                                                                 const QString &indent) {
        text += indent + node.Name() + (node.Expanded() ? QStringLiteral(" +") : QString());
        for (int i = 1; i <= node.Items()->Count(); ++i)
            text += u' ' + node.Items()->Item(i)->Name();
        text += u'\n';
        for (int i = 1; i <= node.Nodes()->Count(); ++i)
            folders(*node.Nodes()->Item(i), indent + QStringLiteral("  "));
    };
    folders(*configuration->Tree()->Node(), QString());
    return text;
}

// A store of a test's own: one that keeps its changes, or one that keeps none, as an export
// read in place of the user's hive.
class TestStore final : public pr::HiveStore
{
public:
    explicit TestStore(bool keeps)
        : m_keeps(keeps)
    {}
    bool Keeps() const override { return m_keeps; }

protected:
    // Reports success without writing a file. Changes stay in the key tree under Roots(), where
    // the test compares them.
    bool Save(QString &) override { return true; }

private:
    bool m_keeps;
};

// The readers fill in what the branch lacks (the instances' missing values, the databases
// key, the file type's class keys) only where it is kept: a store that keeps nothing is left
// as it was read, and the document is the same either way.
TEST(ExportRegistryTest, TheReadersWriteNothingIntoAStoreThatKeepsNoChange)
{
    const std::pair<const char *, QString> branches[] = {
        {"the older branch", OldBranch()},
        {"settings only", Section(QStringLiteral("Settings"), QStringLiteral("\"WindowLeft\"=dword:00000014"))},
        {"no branch", QString()},
    };
    for (const auto &[name, sections] : branches) {
        // Indexed by the keeps flag: 0 is the store that keeps nothing, 1 the one that keeps its
        // changes.
        QString documents[2];
        for (const bool keeps : {false, true}) {
            SCOPED_TRACE(std::string(name) + (keeps ? ", kept" : ", not kept"));
            platform::win::ScriptedDialogs dialogs;
            // Each pass reads the branch into a new store, so the values added in one pass cannot
            // reach the other.
            TestStore store(keeps);
            pr::RegFileFormat format = pr::RegFileFormat::Regedit4;
            QString error;
            ASSERT_TRUE(pr::ReadRegFile((QStringLiteral("REGEDIT4\r\n\r\n") + sections).toUtf8(), store.Roots(),
                                        format, error));
            // The starting point is taken after reading and with the same writer as the later
            // state, so differences of layout between the source text and the writer's output do
            // not count as changes.
            const QByteArray before = pr::WriteRegFile(store.Roots(), pr::RegFileFormat::Regedit4);
            const QString file = HomeFile(QStringLiteral("kept%1.zem").arg(int(keeps)));
            ASSERT_TRUE(modSHFolder::ExportRegistry(file, &store));
            // Even the case without a branch raises no question here. A store passed in is taken
            // as it is, whereas an export file without the branch is asked about first.
            EXPECT_TRUE(dialogs.Calls().empty());
            const QByteArray after = pr::WriteRegFile(store.Roots(), pr::RegFileFormat::Regedit4);
            if (keeps) {
                // A kept store changes in all three cases, also in the one that began empty,
                // because the readers create what they miss.
                EXPECT_NE(after, before);
                EXPECT_NE(KeyAt(store, QStringLiteral(".zem"), 0x80000000u), nullptr);
            } else {
                EXPECT_EQ(QString::fromUtf8(after).toStdString(), QString::fromUtf8(before).toStdString());
            }
            documents[keeps] = Summary(file);
        }
        EXPECT_EQ(documents[0], documents[1]);
    }
}

// Names the export file for as long as the object lives. It has to be a named local variable,
// since a temporary would clear the setting at the end of its own statement. The destructor
// removes the variable and does not restore an earlier value.
struct ExportNamed
{
    explicit ExportNamed(const QString &path) { qputenv("ZEM_REGISTRY_EXPORT", QFile::encodeName(path)); }
    ~ExportNamed() { qunsetenv("ZEM_REGISTRY_EXPORT"); }
};

// The same settings exported in either form give the same document, without a question.
TEST(ExportRegistryTest, AGoodExportOfEitherFormGivesTheSameDocumentWithoutAQuestion)
{
    // The two blanks after DEV's empty password surround its missing version, and the zeros are
    // what its missing Kernel and InstanceType read as. Prod alone carries the "+", because it is
    // marked as expanded and has a folder below it.
    const QString expected = QStringLiteral(
        "20 800 100030070085015015085015085 dbhost Monospace\n"
        "dbhost:PRD dbm \"secret\" 7.6.00.12 1 2\n<Local>:DEV admin \"\"  0 0\ninstances 2\n"
        "My Folders\n  Prod + dbhost:PRD\n    East <Local>:DEV\n  Test\n");
    for (const auto format : {pr::RegFileFormat::Regedit4, pr::RegFileFormat::Version5}) {
        SCOPED_TRACE(int(format));
        platform::win::ScriptedDialogs dialogs;
        const QString exported = HomeFile(QStringLiteral("good%1.reg").arg(int(format)));
        const QByteArray bytes = ExportBytes(format, OldBranch());
        WriteBytes(exported, bytes);
        ExportNamed named(exported);
        const QString file = HomeFile(QStringLiteral("good%1.zem").arg(int(format)));
        // Called without a store, so the variable set just above decides what is read.
        ASSERT_TRUE(modSHFolder::ExportRegistry(file));
        EXPECT_TRUE(dialogs.Calls().empty());
        EXPECT_EQ(Summary(file), expected);
        EXPECT_EQ(FileBytes(exported), bytes);
    }
}

// A cut or damaged export is told, with the lines it could not read, before anything is
// written; No stops with nothing written, Yes saves what could be read. The export itself is
// never changed.
TEST(ExportRegistryTest, ADamagedExportIsToldBeforeTheDocumentIsWritten)
{
    const QByteArray good = ExportBytes(pr::RegFileFormat::Version5, OldBranch());
    // Cut in the middle of a character inside the second instance's key name.
    const QString text = QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n") + OldBranch();
    // The cut lies 2 bytes for the byte order mark, 2 for each character before the key name and
    // 18 for "Databases" into the file, plus 1 for half of the backslash. The sum is odd. Settings
    // and Prd come before it and survive, while Dev and the whole tree are lost.
    const qsizetype cut = 2 + 2 * text.indexOf(QStringLiteral("Databases\\Dev")) + 9 * 2 + 1;
    QByteArray garbage = ExportBytes(pr::RegFileFormat::Regedit4, QString());
    static const char pattern[] = "\x01 z\r\x7f\n#\xc3;\x80[q\"=";
    for (int i = 0; i < 200 * 1024; ++i)
        garbage.append(pattern[(i * 7 + i / 13) % (sizeof pattern - 1)]);
    struct Case
    {
        const char *name;
        QByteArray bytes;
        QString told; // a line of the question
        QString kept; // the document after Yes
    };
    const Case cases[] = {
        {"cut to an odd length", good.left(cut),
         QStringLiteral("the file ends in half a character (byte %1): it was cut short").arg(cut),
         QStringLiteral("20 800 100030070085015015085015085 dbhost Monospace\n"
                        "dbhost:PRD dbm \"secret\" 7.6.00.12 1 2\ninstances 1\nMy Folders\n")},
        // Nothing could be read: the document holds the defaults.
        {"garbage after the header", garbage, QStringLiteral("line 3: "),
         QStringLiteral("120 560 100020080085015015085015085  Courier New\ninstances 0\nMy Folders\n")},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        const QString exported = HomeFile(QStringLiteral("damaged.reg"));
        WriteBytes(exported, test.bytes);
        ExportNamed named(exported);
        const QString file = HomeFile(QStringLiteral("damaged.zem"));
        // The cases share one file name, and the Yes of the case before has left a document there
        // that would spoil the check for a missing file.
        QFile::remove(file);
        {
            platform::win::ScriptedDialogs dialogs;
            dialogs.Answer(platform::win::vbNo);
            EXPECT_FALSE(modSHFolder::ExportRegistry(file));
            ASSERT_EQ(dialogs.Calls().size(), 1u);
            const platform::win::MsgBoxCall &asked = dialogs.Calls()[0];
            // The box does not set No as the default button, unlike the one for an export without
            // the older branch.
            EXPECT_EQ(asked.buttons, platform::win::vbExclamation | platform::win::vbYesNo);
            EXPECT_TRUE(asked.prompt.startsWith(exported + QStringLiteral(" could not be read whole")))
                << asked.prompt.toStdString();
            EXPECT_TRUE(asked.prompt.contains(test.told)) << asked.prompt.toStdString();
            EXPECT_TRUE(asked.prompt.endsWith(QStringLiteral("Do you want to save the settings that could be read?")));
            EXPECT_FALSE(QFile::exists(file));
        }
        {
            // A new recorder starts with no calls and no answers, so the Yes cannot be confused
            // with the No before it.
            platform::win::ScriptedDialogs dialogs;
            dialogs.Answer(platform::win::vbYes);
            EXPECT_TRUE(modSHFolder::ExportRegistry(file));
            EXPECT_EQ(Summary(file).toStdString(), test.kept.toStdString());
        }
        EXPECT_EQ(FileBytes(exported), test.bytes);
    }
}

// A file read whole that holds nothing of the older branch is told before a document of
// defaults is written: No (the default) writes nothing, Yes writes the defaults. A branch of
// the still older release is a branch all the same.
TEST(ExportRegistryTest, AnExportWithoutTheOlderBranchIsToldBeforeADocumentOfDefaults)
{
    // The path is written out in full because Section() places its keys below the newer of the two
    // branches.
    const QString control = QStringLiteral(
        "[HKEY_CURRENT_USER\\Software\\Varn\\Varn Quillon\\Applications\\Control\\Settings]\r\n"
        "\"WindowLeft\"=dword:00000014\r\n\r\n");
    struct Case
    {
        const char *name;
        QByteArray bytes;
        bool asked;
    };
    // The first case has no line break after the header, and the second is UTF-16. Both are
    // complete files with nothing in them, so the question is about the content and not about
    // damage.
    const Case cases[] = {
        {"the old form's header alone", QByteArray("REGEDIT4"), true},
        {"version 5's header alone", ExportBytes(pr::RegFileFormat::Version5, QString()), true},
        {"another key",
         ExportBytes(pr::RegFileFormat::Regedit4,
                     QStringLiteral("[HKEY_CURRENT_USER\\Software\\Other]\r\n\"A\"=\"b\"\r\n\r\n")),
         true},
        {"the still older branch", ExportBytes(pr::RegFileFormat::Regedit4, control), false},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        const QString exported = HomeFile(QStringLiteral("header.reg"));
        WriteBytes(exported, test.bytes);
        ExportNamed named(exported);
        const QString file = HomeFile(QStringLiteral("header.zem"));
        QFile::remove(file);
        {
            platform::win::ScriptedDialogs dialogs;
            // No answer is queued. Where the question comes up, the export ends as it does after
            // No.
            EXPECT_EQ(modSHFolder::ExportRegistry(file), !test.asked);
            if (test.asked) {
                ASSERT_EQ(dialogs.Calls().size(), 1u);
                const platform::win::MsgBoxCall &asked = dialogs.Calls()[0];
                EXPECT_EQ(asked.buttons, platform::win::vbExclamation | platform::win::vbYesNo
                                             | platform::win::vbDefaultButton2);
                EXPECT_TRUE(asked.prompt.startsWith(
                    exported + QStringLiteral(" holds no settings of an older release")))
                    << asked.prompt.toStdString();
                EXPECT_FALSE(QFile::exists(file));
            } else {
                // The still older branch may lead to other messages, so only the wording of this
                // one question is ruled out.
                for (const platform::win::MsgBoxCall &call : dialogs.Calls())
                    EXPECT_FALSE(call.prompt.contains(QStringLiteral("holds no settings")))
                        << call.prompt.toStdString();
            }
        }
        // The run above has already written the document for this case, and there is no question
        // left to answer with Yes.
        if (!test.asked)
            continue;
        platform::win::ScriptedDialogs dialogs;
        dialogs.Answer(platform::win::vbYes);
        EXPECT_TRUE(modSHFolder::ExportRegistry(file));
        EXPECT_EQ(Summary(file).toStdString(),
                  "120 560 100020080085015015085015085  Courier New\ninstances 0\nMy Folders\n");
        EXPECT_EQ(FileBytes(exported), test.bytes);
    }
}

// Values with control characters reach the document without them, so that any XML reader
// takes it; a value of nothing else is left out (an instance with its folder entries, a
// folder with what it holds), and every such value is named after the save.
TEST(ExportRegistryTest, ControlCharactersAreLeftOutOfTheDocumentAndTheValuesNamed)
{
    platform::win::ScriptedDialogs dialogs;
    // A hex escape in a literal takes in all hex digits that follow it. These are followed by s, a
    // quote, h or a bracket, which end it. A character from 0 to 9 or a to f in that place would
    // become part of the escape.
    auto store = StoreOf(
        Section(QStringLiteral("Settings"),
                QStringLiteral("\"ProtocolFontName\"=\"Mono\x1bspace\"\r\n\"Server3\"="
                               "\"\x07\"\r\n\"Server4\"=\"db\x01host\""))
        + Section(QStringLiteral("Databases\\Prd"),
                  QStringLiteral(
                      "\"Name\"=\"PRD\"\r\n\"Server\"=\"dbhost\"\r\n\"Username\"=\"d\x1b[0mbm\""))
        + Section(QStringLiteral("Databases\\Bell"), QStringLiteral("\"Name\"=\"\x07\""))
        + Section(QStringLiteral("Tree\\Prod"),
                  QStringLiteral("\"DB1\"=\"Prd\"\r\n\"DB2\"=\"Bell\""))
        + Section(QStringLiteral("Tree\\\x01"), QStringLiteral("\"DB1\"=\"Prd\"")));
    const QString file = HomeFile(QStringLiteral("control.zem"));
    ASSERT_TRUE(modSHFolder::ExportRegistry(file, store.get()));

    const QByteArray bytes = FileBytes(file);
    // XML 1.0 does not allow these characters even as numeric references, so they must not appear
    // in escaped form either.
    EXPECT_FALSE(bytes.contains("&#")) << bytes.constData();
    QXmlStreamReader reader(bytes);
    // Reads to the end with Qt's own parser, independently of the document class. The loop also
    // stops at the first error, which the check below then reports.
    while (!reader.atEnd())
        reader.readNext();
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    // Only the control character itself goes, so "[0m" stays in the user name. Bell loses its
    // whole name and with it the entry in Prod, and the folder named by a single control character
    // is gone together with its reference to Prd.
    EXPECT_EQ(Summary(file).toStdString(),
              "120 560 100020080085015015085015085  Monospace\n"
              "dbhost:PRD d[0mbm \"\"  0 0\ninstances 1\nMy Folders\n  Prod dbhost:PRD\n");
    zemsettings::Document document;
    ASSERT_TRUE(document.Load(file));
    EXPECT_EQ(document.Configuration()->Settings()->Server(3), QString());
    EXPECT_EQ(document.Configuration()->Settings()->Server(4), QStringLiteral("dbhost"));

    ASSERT_EQ(dialogs.Calls().size(), 1u);
    const QStringList lines = dialogs.Calls()[0].prompt.split(QStringLiteral("\r\n"));
    // The first two lines of the message are skipped. The rest follows the order settings,
    // instances, folders. The folder's control character 0x01 is shown as the visible symbol
    // U+2401, which is 0x2400 plus 1.
    EXPECT_EQ(lines.mid(2),
              (QStringList{
                  QStringLiteral("Settings \"ProtocolFontName\": 1 character(s) removed"),
                  QStringLiteral("Settings \"Server3\": left out, it held nothing else"),
                  QStringLiteral("Settings \"Server4\": 1 character(s) removed"),
                  QStringLiteral("Databases\\Prd \"Username\": 1 character(s) removed"),
                  QStringLiteral("Databases\\Bell \"Name\": left out, it held nothing else"),
                  QStringLiteral("Tree\\\u2401 (folder name): left out, it held nothing else"),
              }))
        << dialogs.Calls()[0].prompt.toStdString();
    EXPECT_EQ(dialogs.Calls()[0].buttons, platform::win::vbExclamation);
}

TEST(ExportRegistryTest, AnEmptyExportIsRefusedWithAMessageNamingTheFile)
{
    platform::win::ScriptedDialogs dialogs;
    const QString exported = HomeFile(QStringLiteral("empty.reg"));
    WriteBytes(exported, QByteArray());
    ExportNamed named(exported);
    const QString file = HomeFile(QStringLiteral("empty.zem"));
    // A file of no bytes is refused as unreadable, with no question to answer. A file that has at
    // least its header is asked about instead.
    EXPECT_FALSE(modSHFolder::ExportRegistry(file));
    EXPECT_FALSE(QFile::exists(file));
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].prompt,
              QStringLiteral("75 The registry cannot be read: %1: the registry export is empty (zemmigrate)").arg(exported));
    EXPECT_EQ(FileBytes(exported), QByteArray());
}

} // namespace
} // namespace zemmigrate
