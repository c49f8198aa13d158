/*
 * Runs an Application through its start and its document calls and checks the resulting window,
 * dialogs and settings files. The fixture clears the settings files below the test home and builds
 * a fresh Application; ShowForm then does the start, so command line and input reader must be set
 * before it. Modal dialogs are answered by callbacks registered with WhenModal ahead of the call
 * that opens them. The tests compare values captured there, members of the Application and the
 * bytes on disk.
 */
#include "client/app/Application.h"

#include "client/app/AppTesting_p.h"
#include "client/app/frmAbout.h"
#include "client/app/frmCmdLineOpt.h"
#include "client/app/frmConnect.h"
#include "platform/codec/PasswordCodec.h"
#include "platform/com/AutomationError.h"
#include "platform/win/MsgBox.h"
#include "settings/Database.h"
#include "settings/Databases.h"
#include "settings/Server.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace zemclient {
namespace {

using testing::ConfigFolder;
using testing::Home;
using testing::ReadAll;
using testing::SettingsFilesBelow;
using testing::WhenModal;
using testing::WriteSettings;

// An application whose program folder is an empty folder of the test and whose standard
// input hands over nothing.
struct StartFixture : ::testing::Test
{
    // Declared before app, so the folder outlives the application that uses it.
    QTemporaryDir programFolder;
    std::unique_ptr<Application> app;

    void SetUp() override
    {
        // A per-user file left by an earlier test would be found before the older folders and
        // change which file a start picks.
        testing::RemoveSettingsFilesBelow(testing::Home());
        Start();
    }
    void TearDown() override
    {
        app.reset();
    }
    // Replaces the application, so a test can start several times on the same folders, as a user
    // would on successive days. It does not show anything yet: a test can still change the setup
    // before it calls ShowForm.
    Application &Start(const QString &commandLine = QString())
    {
        app = std::make_unique<Application>();
        app->SetProgramFolder(programFolder.path());
        app->SetStandardInputReader([] { return std::optional<QString>(); });
        app->SetCommandLine(commandLine);
        return *app;
    }
    // Must match the folder and file names that FindSettingsFile puts together; a change there has
    // to be made here too.
    QString PerUserFile() const { return ConfigFolder() + QStringLiteral("/plx/ZEM/Default.zem"); }
    QString OlderFile(const char *folder) const
    {
        return ConfigFolder() + u'/' + QLatin1StringView(folder) + QStringLiteral("/ZEM/Default.zem");
    }
    bool HasServer(const QString &name) { return app->Servers()->ItemByName(name) != nullptr; }
};

using ApplicationStartTest = StartFixture;

// The four cases cover both older files, either one alone and none. With both present Quenz wins,
// as it comes first in the order of preference; with none a new document is written.
TEST_F(ApplicationStartTest, CopiesTheNewestOlderFileOnceAndLeavesItAlone)
{
    const struct
    {
        bool quenz, pelox;
        const char *expectedServer;
    } cases[] = {
        {true, true, "QUENZHOST"},
        {false, true, "PELOXHOST"},
        {true, false, "QUENZHOST"},
        {false, false, nullptr},
    };
    for (const auto &entry : cases) {
        SCOPED_TRACE(std::string("quenz ") + (entry.quenz ? "yes" : "no") + ", pelox "
                     + (entry.pelox ? "yes" : "no"));
        // The round before left a per-user copy, which would be found first and hide the older
        // files of this round.
        QDir(ConfigFolder()).removeRecursively();
        if (entry.quenz)
            WriteSettings(OlderFile("Quenz"), QStringLiteral("QUENZHOST"));
        if (entry.pelox)
            WriteSettings(OlderFile("Pelox"), QStringLiteral("PELOXHOST"));
        // Taken before the start, so that the comparison below shows a write to either older file,
        // including the one that was not chosen.
        const QByteArray quenzBefore = ReadAll(OlderFile("Quenz"));
        const QByteArray peloxBefore = ReadAll(OlderFile("Pelox"));

        Start(QStringLiteral("-nologo")).ShowForm();
        ASSERT_TRUE(app->Form());
        EXPECT_EQ(app->Form()->Caption(), QStringLiteral("Zemwork"));
        EXPECT_EQ(app->DocMode(), zemguiDocModeDefault);
        EXPECT_EQ(app->Document()->Filename(), PerUserFile());
        ASSERT_TRUE(QFile::exists(PerUserFile()));
        if (entry.expectedServer) {
            EXPECT_TRUE(HasServer(QLatin1StringView(entry.expectedServer)));
        } else {
            // Without an older file the name of the root folder and the local server show that the
            // document was filled as a new one.
            EXPECT_EQ(app->Configuration()->Tree()->Node()->Name(), QStringLiteral("My Folders"));
            EXPECT_TRUE(HasServer(QStringLiteral("<Local>")));
        }
        EXPECT_EQ(ReadAll(OlderFile("Quenz")), quenzBefore);
        EXPECT_EQ(ReadAll(OlderFile("Pelox")), peloxBefore);

        // The next start reads the copy, not the older file.
        WriteSettings(PerUserFile(), QStringLiteral("COPYHOST"));
        // The older files are still in place here, so finding COPYHOST and not QUENZHOST proves
        // that the existing copy ends the search.
        Start(QStringLiteral("-nologo")).ShowForm();
        EXPECT_TRUE(HasServer(QStringLiteral("COPYHOST")));
        EXPECT_FALSE(HasServer(QStringLiteral("QUENZHOST")));
    }
}

// Both candidates exist, and the program folder has to win. The search returns before it gets to
// the per-user folder, so no file may appear there.
TEST_F(ApplicationStartTest, PrefersTheProgramFolderAndNeverCopiesIt)
{
    WriteSettings(programFolder.filePath(QStringLiteral("Default.zem")), QStringLiteral("PROGHOST"));
    WriteSettings(OlderFile("Quenz"), QStringLiteral("QUENZHOST"));
    app->SetCommandLine(QStringLiteral("-nologo"));
    app->ShowForm();
    EXPECT_TRUE(HasServer(QStringLiteral("PROGHOST")));
    EXPECT_FALSE(QFile::exists(PerUserFile()));
    EXPECT_EQ(app->Form()->Caption(), QStringLiteral("Zemwork"));
}

// Follows one application through an own file, a new document, a default file and a save under
// another name. Each step starts from the state the step before left, so their order matters.
TEST_F(ApplicationStartTest, CaptionsFollowTheDocument)
{
    // Only the folder is created. The file itself is left out on purpose, as the start with -f has
    // to create it.
    const QString own = Home() + QStringLiteral("/work/own.zem");
    QDir().mkpath(Home() + QStringLiteral("/work"));
    Start(QStringLiteral("-f \"%1\" -nologo").arg(own)).ShowForm();
    ASSERT_TRUE(app->Form());
    EXPECT_TRUE(QFile::exists(own)) << "a missing file of -f is created";
    EXPECT_EQ(app->DocMode(), zemguiDocModeOwn);
    EXPECT_EQ(app->Form()->Caption(), QStringLiteral("own.zem - Zemwork"));
    EXPECT_EQ(app->DocOpenPath(), Home() + QStringLiteral("/work"));

    app->DocNew();
    EXPECT_EQ(app->DocMode(), zemguiDocModeNew);
    EXPECT_EQ(app->Form()->Caption(), QStringLiteral("[New] - Zemwork"));

    // The program's default file, its name in capitals, is a default file.
    const QString programDefault = programFolder.filePath(QStringLiteral("DEFAULT.ZEM"));
    WriteSettings(programDefault, QStringLiteral("PROGHOST"));
    EXPECT_TRUE(app->DocOpen(programDefault));
    EXPECT_EQ(app->DocMode(), zemguiDocModeDefault);
    EXPECT_EQ(app->Form()->Caption(), QStringLiteral("Zemwork"));

    const QString other = Home() + QStringLiteral("/work/other.zem");
    // The open document is the program's default file at this point, so the save has to change
    // mode, caption and path together.
    EXPECT_TRUE(app->DocSave(other));
    EXPECT_EQ(app->DocMode(), zemguiDocModeOwn);
    EXPECT_EQ(app->Form()->Caption(), QStringLiteral("other.zem - Zemwork"));
    EXPECT_EQ(app->DocSavePath(), Home() + QStringLiteral("/work"));
}

// Both options end after their dialog: no main window opens and no settings file is read or
// created, which the empty list at the end confirms.
TEST_F(ApplicationStartTest, UsageAndVersionReadNoSettingsFile)
{
    QString usageLine;
    QString exeName;
    // The texts are copied out because the dialog is closed by the click, while the comparison
    // comes after ShowForm has returned.
    WhenModal<frmCmdLineOpt>([&](frmCmdLineOpt *dialog) {
        usageLine = dialog->lblCmdLineOpts->text();
        exeName = dialog->lblExeName->text();
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Zemwork Command Line Options"));
        EXPECT_EQ(dialog->lblName.size(), 12u);
        EXPECT_EQ(dialog->lblName[0]->text(), QStringLiteral("-n<node>"));
        // The index counts from 0, so 11 is the last of the twelve entries.
        EXPECT_EQ(dialog->lblDescription[11]->text(), QStringLiteral("Show usage information."));
        EXPECT_TRUE(dialog->lblNote->text().contains(QStringLiteral("standard input")));
        dialog->cmdOK->click();
    });
    Start(QStringLiteral("-?")).ShowForm();
    EXPECT_EQ(usageLine, QStringLiteral("[-n <node>] [-d <database>] [-u <username>[,<pwd>]] [-e] "
                                        "[-f <filename>] [-prompt] [-register] [-version] "
                                        "[-nologo] [-c] [-test] [-?] "));
    // The name shown is that of the running program, here the test itself; renaming the test
    // program changes this text.
    EXPECT_EQ(exeName, QStringLiteral("zemclientapp_test[.exe]"));

    bool aboutShown = false;
    WhenModal<frmAbout>([&](frmAbout *about) {
        // Without this flag the test would pass even if the box did not open, since the checks
        // inside the callback would simply not run.
        aboutShown = true;
        EXPECT_TRUE(about->cmdClose->isVisible());
        EXPECT_FALSE(about->timSplash->isActive());
        about->cmdClose->click();
    });
    Start(QStringLiteral("-version")).ShowForm();
    EXPECT_TRUE(aboutShown);
    EXPECT_EQ(app->Form(), nullptr);
    EXPECT_EQ(SettingsFilesBelow(Home()), QStringList());
}

TEST_F(ApplicationStartTest, TheAboutBoxOverTheMainWindowIsItsDialogCentredOnIt)
{
    Start(QStringLiteral("-nologo")).ShowForm();
    ASSERT_TRUE(app->Form());
    QWidget *window = app->Form()->Window();
    ASSERT_NE(window, nullptr);
    // A fixed position away from the screen's corner keeps a box centred on the window apart from
    // one left at the origin.
    window->setGeometry(300, 200, 900, 700);
    QWidget *owner = nullptr;
    QPoint centre;
    WhenModal<frmAbout>([&](frmAbout *about) {
        owner = about->parentWidget();
        centre = about->frameGeometry().center();
        about->cmdClose->click();
    });
    app->ShowAbout();
    EXPECT_EQ(owner, window);
    const QPoint windowCentre = window->frameGeometry().center();
    // Horizontal and vertical distance are added: 2 and 2 still pass, 3 and 2 do not. The margin
    // allows for rounding when sizes are halved.
    EXPECT_LE((centre - windowCentre).manhattanLength(), 4)
        << centre.x() << "," << centre.y() << " vs " << windowCentre.x() << "," << windowCentre.y();
}

// Covers three failures: a broken file at start, a broken file opened later, and a save to a
// folder that does not exist. In each the file on disk or the open document has to stay as it was.
TEST_F(ApplicationStartTest, AFileThatDoesNotLoadIsNeverSavedOver)
{
    // Stands in for the message boxes and records them, so it has to exist before the first start
    // that can fail.
    platform::win::ScriptedDialogs dialogs;
    const QString broken = Home() + QStringLiteral("/broken.zem");
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The elements are left open, so the file exists and can be read but is not well-formed XML.
    file.write("<ZEM ConfigID=\"4\"><Configuration><Servers>");
    file.close();
    const QByteArray before = ReadAll(broken);

    // At start: no window, the file as it was.
    Start(QStringLiteral("-f %1 -nologo").arg(broken)).ShowForm();
    EXPECT_EQ(app->Form(), nullptr);
    EXPECT_EQ(ReadAll(broken), before);

    // Opened later: the document open before stays with its file, mode and caption.
    const QString own = Home() + QStringLiteral("/own.zem");
    WriteSettings(own, QStringLiteral("OWNHOST"));
    Start(QStringLiteral("-f %1 -nologo").arg(own)).ShowForm();
    ASSERT_TRUE(app->Form());
    // The failed start above may have recorded boxes already, so only the increase is compared.
    const size_t boxesBefore = dialogs.Calls().size();
    EXPECT_FALSE(app->DocOpen(broken));
    EXPECT_EQ(app->Document()->Filename(), own);
    EXPECT_TRUE(HasServer(QStringLiteral("OWNHOST")));
    EXPECT_EQ(app->DocMode(), zemguiDocModeOwn);
    EXPECT_EQ(app->Form()->Caption(), QStringLiteral("own.zem - Zemwork"));
    // One box: what stays open and why the file was not read.
    ASSERT_EQ(dialogs.Calls().size(), boxesBefore + 1);
    EXPECT_TRUE(dialogs.Calls().back().prompt.contains(QStringLiteral("stays open")));
    // This part comes from the settings library. It shows that KeepPreviousDocument added the
    // reason to its own text instead of raising a second box.
    EXPECT_TRUE(dialogs.Calls().back().prompt.contains(QStringLiteral("(zemsettings)")))
        << dialogs.Calls().back().prompt.toStdString();
    // An empty name saves the open document. If the failed open had left its name behind, this
    // save would overwrite the broken file.
    EXPECT_TRUE(app->DocSave(QString()));
    EXPECT_EQ(ReadAll(broken), before);

    // A save that fails keeps file name, mode and caption.
    EXPECT_FALSE(app->DocSave(Home() + QStringLiteral("/no/such/folder/x.zem")));
    EXPECT_EQ(app->Document()->Filename(), own);
    EXPECT_EQ(app->Form()->Caption(), QStringLiteral("own.zem - Zemwork"));
}

// Registers the same instance twice with different logons. The first round adds the entry, the
// second has to change it, so the count stays at 1 while user and password are replaced.
TEST_F(ApplicationStartTest, RegisterUpdatesAnExistingEntryAndOpensNoWindow)
{
    // With connection options the default file is used; -f does not count then.
    const QString own = PerUserFile();
    WriteSettings(own, QStringLiteral("dbhost:7200"));
    for (const char *logon : {"op,first", "op2,second"}) {
        SCOPED_TRACE(logon);
        Start(QStringLiteral("-f elsewhere.zem -n dbhost:7200 -d demo -u %1 -register")
                  .arg(QLatin1StringView(logon)))
            .ShowForm();
        EXPECT_EQ(app->Form(), nullptr);
        EXPECT_EQ(testing::VisibleWindows(), 0);
        // A separate document reads the file again, so the checks see what was written to disk and
        // not what the application holds in memory.
        zemsettings::Document saved;
        ASSERT_TRUE(saved.Load(own));
        const auto server = saved.Configuration()->Servers()->ItemByName(QStringLiteral("dbhost:7200"));
        ASSERT_TRUE(server);
        ASSERT_EQ(server->Databases()->Count(), 1);
        // Items are counted from 1, so this is the only entry.
        const auto entry = server->Databases()->Item(1);
        // The command line says "demo"; the database name is stored in capitals.
        EXPECT_EQ(entry->DatabaseName(), QStringLiteral("DEMO"));
        EXPECT_EQ(entry->Port(), 7200);
        // The logon is cut at its comma: for "op2,second" the comma is at position 3, which gives
        // the user "op2" here and the password "second" below.
        const QString user = QLatin1StringView(logon).left(QLatin1StringView(logon).indexOf(u','));
        EXPECT_EQ(entry->Username(), user);
        EXPECT_FALSE(entry->Password().contains(QStringLiteral("first")));
        platform::codec::PasswordCodec codec;
        // The stored password is encoded text, so it has to be decoded before it can be compared
        // with the one given.
        EXPECT_EQ(codec.Decode(entry->Password()),
                  QLatin1StringView(logon).mid(QLatin1StringView(logon).indexOf(u',') + 1));
    }
}

// What the connect dialog shows for a command line, and whether OK is enabled.
struct DialogView
{
    bool shown = false;
    QString server, database, user, password;
    bool okEnabled = false;
};

// Checks how -u is divided and when standard input is asked for the password. The first comma
// separates the two and blanks around both are dropped, so "op , a,b " gives the user "op" and the
// password "a,b". Without a comma the password comes from standard input, if there is any. A comma
// with nothing after it counts as an empty password, and nothing is read.
TEST_F(ApplicationStartTest, OperatorAndPasswordOfTheCommandLine)
{
    const struct
    {
        const char *commandLine;
        std::optional<QString> standardInput;
        const char *user, *password;
        bool okEnabled;
    } cases[] = {
        {"-d x -u \"op , a,b \" -prompt", std::nullopt, "op", "a,b", true},
        {"-d x -u op -prompt", QStringLiteral("from stdin"), "op", "from stdin", true},
        {"-d x -u op", std::nullopt, "op", "", false},
        {"-d x -u op, -prompt", QStringLiteral("never read"), "op", "", false},
    };
    for (const auto &entry : cases) {
        SCOPED_TRACE(entry.commandLine);
        Start(QLatin1StringView(entry.commandLine));
        bool stdinRead = false;
        // Replaces the reader that Start installed, so it has to come after Start and before
        // ShowForm.
        app->SetStandardInputReader([&] {
            stdinRead = true;
            return entry.standardInput;
        });
        DialogView view;
        WhenModal<frmConnect>([&](frmConnect *dialog) {
            // The fields are read before Cancel is clicked, as the dialog does not outlast
            // ShowForm.
            view = {true, dialog->txtServer->text(), dialog->txtDatabase->text(),
                    dialog->txtUser->text(), dialog->txtPassword->text(),
                    dialog->cmdOK->isEnabled()};
            dialog->cmdCancel->click();
        });
        app->ShowForm();
        EXPECT_TRUE(view.shown);
        EXPECT_EQ(view.user, QLatin1StringView(entry.user));
        EXPECT_EQ(view.password, QLatin1StringView(entry.password));
        EXPECT_EQ(view.okEnabled, entry.okEnabled);
        // Either kind of comma, with or without text after it, settles the password, so the reader
        // must not have been called.
        if (QLatin1StringView(entry.commandLine).contains(u',')) {
            EXPECT_FALSE(stdinRead);
        }
        EXPECT_EQ(app->Form(), nullptr);
    }
    // All cases were cancelled, so none of them may have left a settings file.
    EXPECT_EQ(SettingsFilesBelow(Home()), QStringList());
}

// The comma gives an empty password, so the dialog opens without -prompt. From there each required
// field is emptied in turn to show that OK depends on all of them.
TEST_F(ApplicationStartTest, OperatorWithCommaOpensTheDialogUntilEverythingIsFilled)
{
    app->SetCommandLine(QStringLiteral("-n dbhost:7210 -d demo -u op,"));
    bool checked = false;
    WhenModal<frmConnect>([&](frmConnect *dialog) {
        checked = true;
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Zemwork Connect"));
        // The node "dbhost:7210" is divided at the colon into server and port.
        EXPECT_EQ(dialog->txtServer->text(), QStringLiteral("dbhost"));
        EXPECT_EQ(dialog->txtPort->text(), QStringLiteral("7210"));
        EXPECT_EQ(dialog->txtDatabase->text(), QStringLiteral("DEMO"));
        EXPECT_EQ(dialog->txtUser->text(), QStringLiteral("op"));
        EXPECT_FALSE(dialog->cmdOK->isEnabled());
        // A password of blanks only counts as missing.
        dialog->txtPassword->setText(QStringLiteral("   "));
        EXPECT_FALSE(dialog->cmdOK->isEnabled());
        dialog->txtPassword->setText(QStringLiteral("pw"));
        EXPECT_TRUE(dialog->cmdOK->isEnabled());
        dialog->txtDatabase->clear();
        EXPECT_FALSE(dialog->cmdOK->isEnabled());
        // The database is filled in again first, so that the empty user alone accounts for the
        // disabled button.
        dialog->txtDatabase->setText(QStringLiteral("demo"));
        dialog->txtUser->clear();
        EXPECT_FALSE(dialog->cmdOK->isEnabled());
        dialog->close(); // the close box is Cancel
    });
    app->ShowForm();
    EXPECT_TRUE(checked);
    EXPECT_EQ(app->Form(), nullptr);
    // Closing the dialog must not leave an entry for the instance in the open configuration.
    EXPECT_EQ(app->Configuration()->CountDatabase(), 0);
}

// Accepted texts are brought to the form "True" or "False", so "0" reads back as "False"; a text
// that is no boolean raises an automation error.
TEST_F(ApplicationStartTest, EncryptionTextIsABoolean)
{
    app->SetEncryption(QStringLiteral("true"));
    EXPECT_EQ(app->Encryption(), QStringLiteral("True"));
    app->SetEncryption(QStringLiteral("0"));
    EXPECT_EQ(app->Encryption(), QStringLiteral("False"));
    EXPECT_THROW(app->SetEncryption(QStringLiteral("yes please")), platform::com::AutomationError);
    // Neither the empty command line set by the fixture nor the property calls above count as a
    // command line call; the first text with an option does.
    EXPECT_EQ(app->CallMode(), zemguiCallModeDefault);
    app->SetCommandLine(QStringLiteral("-test"));
    EXPECT_EQ(app->CallMode(), zemguiCallModeCmdLine);
}

} // namespace
} // namespace zemclient
