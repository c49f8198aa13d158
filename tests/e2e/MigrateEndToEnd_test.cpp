// From a registry export of an older release to the main window: the export is migrated
// as a user runs the tool, the main window opens the document with the same folders and
// instances, and an instance of the simulator connects with the migrated logon.

#include "client/mainwindow/ConnectTesting_p.h"
#include "objects/session/Database.h"
#include "platform/registry/FileHiveStore.h"
#include "platform/registry/RegFileTestSupport_p.h"
#include "platform/win/MsgBox.h"
#include "tools/migrate/MigrateTesting_p.h"
#include "tools/migrate/modMain.h"

#include <gtest/gtest.h>

#include <QTreeWidget>

namespace zemmigrate {
namespace {

namespace pw = platform::win;

// The form decides four things together: the header line, the branch name, the file's encoding and
// the number of prompts expected from the tool.
enum class ExportForm { Regedit4, Version5 };

// The window fixture brings the simulator and the main window helpers; the parameter interface
// runs the test once for each export form.
class MigrateEndToEndTest : public zemclient::testing::WindowTest,
                            public ::testing::WithParamInterface<ExportForm>
{
protected:
    const char *Profile() const override { return zemclient::testing::DefaultProfile; }

    // The older release's branch as the registry editor exports it: every key of the path
    // in its own section, CRLF line ends. The REGEDIT4 export holds the still older
    // "Control" branch.
    QString ExportText(ExportForm form)
    {
        const QString apps = QStringLiteral("HKEY_CURRENT_USER\\Software\\Varn\\Varn Quillon\\Applications");
        const QString branch = apps + (form == ExportForm::Regedit4 ? QStringLiteral("\\Control")
                                                                     : QStringLiteral("\\Zemwork"));
        // PRODDB and LEGACY get the simulator's address, so a connect can reach them. HR keeps the
        // fixed host dbhost01 and is only looked up, not connected.
        const QString server = Sim().Address();
        // An empty name gives the branch itself, without a trailing backslash; "Tree\Test" gives
        // the branch followed by that path. Values must bring their own line ends, as the one
        // added here makes the blank line that closes the section.
        const auto section = [&](const QString &below, const QString &values) -> QString {
            return u'[' + branch + (below.isEmpty() ? QString() : u'\\' + below) + QStringLiteral("]\r\n")
                   + values + QStringLiteral("\r\n");
        };
        const auto instance = [&](const QString &key, const QString &host, const QString &name,
                                  const QString &user, const QString &password, const QString &version) -> QString {
            // The five texts go in with one arg call, which replaces all markers in a single pass,
            // so a percent sign in a value wouldn't be taken for a marker.
            return section(QStringLiteral("Databases\\") + key,
                           QStringLiteral("\"Name\"=\"%1\"\r\n\"Server\"=\"%2\"\r\n\"Username\"=\"%3\"\r\n"
                                          "\"Password\"=\"%4\"\r\n\"Version\"=\"%5\"\r\n\"Kernel\"=dword:00000000\r\n"
                                          "\"Autorefresh\"=dword:00000000\r\n\"Interval\"=dword:0000ea60\r\n"
                                          "\"Events\"=dword:00000000\r\n\"InstanceType\"=dword:00000000\r\n"
                                          "\"NoExternalBackup\"=dword:00000000\r\n")
                               .arg(name, host, user, password, version));
        };
        const QString header = form == ExportForm::Regedit4 ? QStringLiteral("REGEDIT4")
                                                            : QStringLiteral("Windows Registry Editor Version 5.00");
        // The sections run from the outermost key down, parents before children. LEGACY is listed
        // in two folders, East and Test, which gives four folder entries for three instances.
        // ViewToolbar is left out on purpose of the later check for its default.
        return header + QStringLiteral("\r\n\r\n[HKEY_CURRENT_USER\\Software\\Varn]\r\n\r\n")
               + QStringLiteral("[HKEY_CURRENT_USER\\Software\\Varn\\Varn Quillon]\r\n\r\n[") + apps
               + QStringLiteral("]\r\n\r\n") + section(QString(), QString())
               + instance(QStringLiteral("PRODDB"), server, QStringLiteral("PRODDB"), QStringLiteral("dbm"),
                          QStringLiteral("dbm"), QStringLiteral("7.6.00.12"))
               + instance(QStringLiteral("LEGACY"), server, QStringLiteral("LEGACY"), QStringLiteral("dbm"),
                          QStringLiteral("dbm"), QStringLiteral("7.0.01.05"))
               + instance(QStringLiteral("HR"), QStringLiteral("dbhost01"), QStringLiteral("HR"), QString(),
                          QString(), QStringLiteral("7.5.00.18"))
               + section(QStringLiteral("Settings"),
                         QStringLiteral("\"WindowLeft\"=dword:00000028\r\n\"WindowTop\"=dword:00000014\r\n"
                                        "\"WindowWidth\"=dword:00000384\r\n\"WindowHeight\"=dword:00000258\r\n"
                                        "\"WindowState\"=dword:00000000\r\n\"ViewStatusbar\"=dword:00000000\r\n"
                                        "\"ColWidth\"=\"120;80;80\"\r\n\"Layout\"=hex:01,00,00,00,ff,ff\r\n"))
               + section(QStringLiteral("Tree"), QStringLiteral("\"Expanded\"=dword:ffffffff\r\n"
                                                                "\"Selected\"=dword:00000000\r\n"))
               + section(QStringLiteral("Tree\\Production"),
                         QStringLiteral("\"Expanded\"=dword:ffffffff\r\n\"Selected\"=dword:ffffffff\r\n"
                                        "\"DB1\"=\"PRODDB\"\r\n\"DB2\"=\"HR\"\r\n"))
               + section(QStringLiteral("Tree\\Production\\East"),
                         QStringLiteral("\"Expanded\"=dword:00000000\r\n\"DB1\"=\"LEGACY\"\r\n"))
               + section(QStringLiteral("Tree\\Test"), QStringLiteral("\"DB1\"=\"LEGACY\"\r\n"));
    }

    // Latin-1 can't hold every character, and toLatin1 replaces those it lacks, so texts for the
    // REGEDIT4 form have to stay within it. The other form is written as UTF-16.
    static QByteArray Bytes(ExportForm form, const QString &text)
    {
        return form == ExportForm::Regedit4 ? text.toLatin1() : platform::registry::Utf16FileOf(text);
    }
};

// The result is checked in three stages: the prompts of the tool, the saved document loaded by
// itself, and the main window opened on it. A wrong setting therefore shows up before any window
// is involved.
TEST_P(MigrateEndToEndTest, AnExportBecomesTheDocumentTheMainWindowConnectsWith)
{
    const ExportForm form = GetParam();
    const QString exportFile = testing::HomeFile(QStringLiteral("from-windows.reg"));
    const QByteArray exported = Bytes(form, ExportText(form));
    testing::WriteBytes(exportFile, exported);
    const QString target = platform::testing::TestHome() + QStringLiteral("/.config/Quenz/ZEM/Default.zem");
    // A document left from an earlier run would let the load below succeed even if nothing was
    // saved.
    QFile::remove(target);
    {
        // The block ends this recorder before the one for the connect is made, so the prompts of
        // the tool and those of the main window stay apart.
        pw::ScriptedDialogs dialogs;
        dialogs.Answer(pw::vbYes);
        // The variable names the export to the tool and is removed right after the run, before any
        // assertion can leave the test, so it doesn't reach the next one.
        qputenv("ZEM_REGISTRY_EXPORT", QFile::encodeName(exportFile));
        modMain::Main();
        qunsetenv("ZEM_REGISTRY_EXPORT");
        QStringList prompts;
        for (const pw::MsgBoxCall &call : dialogs.Calls())
            prompts << call.prompt;
        // This has to stop the test, because last() needs a list that isn't empty.
        ASSERT_FALSE(prompts.isEmpty());
        EXPECT_EQ(prompts.last(), QStringLiteral("Registry entries successfully saved to ") + target);
        // The older branch brings one prompt more. In both forms the message about the saved file
        // comes last.
        EXPECT_EQ(prompts.size(), form == ExportForm::Regedit4 ? 3 : 2) << prompts.join(u'\n').toStdString();
    }
    // The export is only input: it must be the same byte for byte afterwards, and no hive file may
    // appear at the user's hive path.
    EXPECT_EQ(testing::FileBytes(exportFile), exported);
    EXPECT_FALSE(QFile::exists(platform::registry::FileHiveStore::UserHivePath()));

    {
        zemsettings::Document document;
        ASSERT_TRUE(document.Load(target));
        const auto settings = document.Configuration()->Settings();
        // The export holds these as hexadecimal: 0x384 is 900 and 0x28 is 40. ViewStatusbar is 0
        // there and so false; ViewToolbar isn't in the export at all, so true is its default.
        EXPECT_EQ(settings->WindowWidth(), 900);
        EXPECT_EQ(settings->WindowLeft(), 40);
        EXPECT_FALSE(settings->ViewStatusbar());
        EXPECT_TRUE(settings->ViewToolbar());
    }

    zemclient::frmZEM *window = Reopen(target);
    ASSERT_NE(window, nullptr);
    QTreeWidgetItem *root = window->Tree()->topLevelItem(0);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->text(0), QStringLiteral("My Folders"));
    QStringList folders;
    // Only direct children of the root are collected, and their order counts. East lies below
    // Production and is checked separately.
    for (int i = 0; i < root->childCount(); ++i)
        folders << root->child(i)->text(0);
    EXPECT_EQ(folders, (QStringList{QStringLiteral("Production"), QStringLiteral("Test")}));
    ASSERT_EQ(root->child(0)->childCount(), 1);
    EXPECT_EQ(root->child(0)->child(0)->text(0), QStringLiteral("East"));
    // Production is marked selected in the export and holds PRODDB, so the row is expected without
    // a click on a folder.
    EXPECT_NE(Row(window, QStringLiteral("PRODDB")), nullptr);
    // LEGACY counts once although two folders name it. An instance is looked up by server and name
    // joined with a colon.
    EXPECT_EQ(m_application->Configuration()->CountDatabase(), 3);
    EXPECT_NE(m_application->Configuration()->GetDatabase(QStringLiteral("dbhost01:HR")), nullptr);

    // A fresh recorder sees the connect alone. It must stay empty: the migrated logon has to be
    // enough, without a message box.
    pw::ScriptedDialogs dialogs;
    ASSERT_TRUE(Connect(window, QStringLiteral("PRODDB")));
    EXPECT_EQ(window->Context().LibDB()->Password(), QStringLiteral("dbm"));
    EXPECT_TRUE(dialogs.Calls().empty());
}

INSTANTIATE_TEST_SUITE_P(Forms, MigrateEndToEndTest,
                         ::testing::Values(ExportForm::Regedit4, ExportForm::Version5),
                         [](const ::testing::TestParamInfo<ExportForm> &info) {
                             // The name becomes the last part of the test's name, as in
                             // Forms/MigrateEndToEndTest.<test>/Regedit4. GoogleTest needs it to
                             // be unique and made of letters, digits and underscores.
                             return info.param == ExportForm::Regedit4 ? std::string("Regedit4")
                                                                       : std::string("Version5UTF16");
                         });

} // namespace
} // namespace zemmigrate
