// Connecting through the start and its dialogs, against the simulator.

#include "client/app/Application.h"

#include "client/app/AppTesting_p.h"
#include "client/app/frmConnect.h"
#include "client/app/frmDBSelection.h"
#include "objects/session/Database.h"
#include "objects/session/Result.h"
#include "platform/codec/PasswordCodec.h"
#include "platform/controls/ListView.h"
#include "platform/win/MsgBox.h"
#include "settings/Database.h"
#include "settings/Settings.h"
#include "simulator/testing/SimulatorTest.h"
#include "simulator/testing/TestCertificates.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace zemclient {
namespace {

using testing::WhenModal;

constexpr char Profile[] = R"(<zemsim>
  <server name="localhost" release="7.6.00.12">
    <instance name="DEMO" state="ONLINE"><operator name="dbm" password="dbm"/></instance>
    <instance name="OLDONE" release="7.0.01.05" state="OFFLINE"><operator name="dbm" password="dbm"/></instance>
    <instance name="SALES" release="7.4.03.30" state="ADMIN" kernels="FAST,SLOW"><operator name="dbm" password="dbm"/></instance>
    <instance name="ARCHIVE" release="7.1.00.02" state="OFFLINE"><operator name="dbm" password="dbm"/></instance>
  </server>
  <server name="oldhost" release="7.0.00.20">
    <instance name="ANCIENT" state="OFFLINE"><operator name="dbm" password="dbm"/></instance>
  </server>
</zemsim>)";

// Fills the next connect dialog (the password into its box, the store box as given) and
// presses OK; after: the dialog answered before, so that a second dialog is told apart.
void AnswerConnect(const QString &password, bool store = false, bool encrypt = false,
                   QWidget *after = nullptr, frmConnect **shown = nullptr)
{
    // Must be called before the code that opens the dialog, because that code blocks until the
    // dialog closes. The callback runs after this function has returned, so it captures copies; a
    // variable behind shown has to live until then.
    WhenModal<frmConnect>(
        [=](frmConnect *dialog) {
            if (shown)
                *shown = dialog;
            dialog->txtPassword->setText(password);
            dialog->chkSavePwd->setChecked(store);
            if (encrypt) {
                // setChecked() also works on a disabled box, so whether a user could tick it is
                // checked separately.
                EXPECT_TRUE(dialog->chkEncryption->isEnabled());
                dialog->chkEncryption->setChecked(true);
            }
            dialog->cmdOK->click();
        },
        after);
}

// Gives each test a simulator with the profile above, a fresh Application without settings files,
// and scripted message boxes. Tests set a command line, arm the answers to the dialogs they
// expect, and then call ShowForm().
class ConnectTest : public zemsim::testing::SimulatorTest
{
protected:
    zemsim::testing::ProcessOptions Options() const override
    {
        zemsim::testing::ProcessOptions options;
        options.profileXml = QByteArray(Profile);
        return options;
    }
    void SetUp() override
    {
        SimulatorTest::SetUp();
        // Done before the Application is made, so that it cannot pick up settings an earlier test
        // wrote. The check for no settings files in the automation test depends on this too.
        testing::RemoveSettingsFilesBelow(testing::Home());
        app = std::make_unique<Application>();
        app->SetProgramFolder(programFolder.path());
        // A reader that yields nothing, so that a start cannot hang waiting for typed input.
        app->SetStandardInputReader([] { return std::optional<QString>(); });
    }
    void TearDown() override
    {
        // The application goes first, while the simulator its sessions talk to is still there.
        app.reset();
        SimulatorTest::TearDown();
    }
    // Entries are keyed "address:INSTANCE" with the name in capitals, although the command lines
    // here say "demo".
    std::shared_ptr<zemsettings::Database> Entry()
    {
        return app->Configuration()->GetDatabase(Sim().Address() + QStringLiteral(":DEMO"));
    }

    // The boxes shown, one line each, for the messages of the checks.
    std::string Boxes() const
    {
        std::string text;
        for (const auto &call : dialogs.Calls())
            text += call.title.toStdString() + ": " + call.prompt.toStdString() + "\n";
        return text;
    }

    QTemporaryDir programFolder;
    std::unique_ptr<Application> app;
    // Stands in for the real message boxes and records each call; the tests count these to tell
    // how many errors the user would have seen.
    platform::win::ScriptedDialogs dialogs;
};

TEST_F(ConnectTest, ConnectsThroughTheDialogAndKeepsItsStoreAnswer)
{
    // The user comes without a password, so the start has to open the connect dialog. The form
    // "dbm,dbm" used in other tests carries the password after the comma.
    app->SetCommandLine(QStringLiteral("-n %1 -d demo -u dbm -nologo").arg(Sim().Address()));
    AnswerConnect(QStringLiteral("dbm"), true);
    app->ShowForm();
    ASSERT_TRUE(app->Form());
    EXPECT_EQ(app->Form()->Caption(), QStringLiteral("[New] - Zemwork"));
    EXPECT_EQ(app->DocMode(), zemguiDocModeNew);
    const auto entry = Entry();
    ASSERT_TRUE(entry);
    ASSERT_TRUE(entry->Object());
    EXPECT_TRUE(entry->Object()->Connected());
    EXPECT_EQ(entry->Version(), QStringLiteral("7.6.00.12"));
    EXPECT_EQ(app->Configuration()->CountDatabase(), 1);
    EXPECT_EQ(app->Configuration()->Settings()->SelectedNodeName(), QStringLiteral("ALL"));
    EXPECT_EQ(app->Configuration()->Settings()->SelectedItemName(),
              Sim().Address() + QStringLiteral(":DEMO"));
    // The first dialog's "store" answer counts.
    EXPECT_EQ(entry->Username(), QStringLiteral("dbm"));
    // The entry holds the password encoded, so it is decoded before the comparison.
    platform::codec::PasswordCodec codec;
    EXPECT_EQ(codec.Decode(entry->Password()), QStringLiteral("dbm"));
    EXPECT_TRUE(dialogs.Calls().empty()) << Boxes();
    EXPECT_TRUE(app->Document()->Filename().isEmpty()) << "a new document, not saved";
}

TEST_F(ConnectTest, AWrongPasswordShowsTheErrorAndAsksAgain)
{
    app->SetCommandLine(QStringLiteral("-n %1 -d demo -u dbm,nope-xyz -nologo").arg(Sim().Address()));
    // The first attempt needs no dialog; after it fails the dialog comes with its values.
    QString shownPassword;
    WhenModal<frmConnect>([&](frmConnect *dialog) {
        // Read while the dialog is open, since the pointer is not to be relied on once ShowForm()
        // has returned.
        shownPassword = dialog->txtPassword->text();
        dialog->txtPassword->setText(QStringLiteral("dbm"));
        dialog->cmdOK->click();
    });
    app->ShowForm();
    // One box for the failed first attempt; the second, with the corrected password, adds none.
    ASSERT_EQ(dialogs.Calls().size(), 1u) << Boxes();
    EXPECT_EQ(dialogs.Calls()[0].title, QStringLiteral("Error"));
    EXPECT_TRUE(dialogs.Calls()[0].prompt.startsWith(QStringLiteral("-2 "))) << dialogs.Calls()[0].prompt.toStdString();
    // The rejected password must not appear in the message, though the dialog itself is filled
    // with it again.
    EXPECT_FALSE(dialogs.Calls()[0].prompt.contains(QStringLiteral("nope-xyz"))) << dialogs.Calls()[0].prompt.toStdString();
    EXPECT_EQ(shownPassword, QStringLiteral("nope-xyz"));
    ASSERT_TRUE(app->Form());
    EXPECT_EQ(app->Configuration()->CountDatabase(), 1);
    ASSERT_TRUE(Entry() && Entry()->Object());
    EXPECT_TRUE(Entry()->Username().isEmpty()) << "nothing stored without the store answer";
}

TEST_F(ConnectTest, AnUnreachableHostShowsTheErrorAndCancelEndsTheStart)
{
    // Stopped before the start, so the address is valid but nobody answers there. The complete
    // logon makes the start try at once; the dialog appears after that attempt fails.
    Sim().Stop();
    app->SetCommandLine(QStringLiteral("-n %1 -d demo -u dbm,dbm -nologo").arg(Sim().Address()));
    WhenModal<frmConnect>([](frmConnect *dialog) { dialog->cmdCancel->click(); });
    app->ShowForm();
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].title, QStringLiteral("Error"));
    EXPECT_EQ(app->Form(), nullptr);
    // The entry used for the attempt must not stay in the configuration after Cancel.
    EXPECT_EQ(app->Configuration()->CountDatabase(), 0);
    EXPECT_EQ(testing::VisibleWindows(), 0);
    ASSERT_TRUE(Sim().Start()) << Sim().Error().toStdString(); // for the fixture's stop
}

TEST_F(ConnectTest, DatabaseConnectReportsLogonFailuresAsAsked)
{
    // This test calls DatabaseConnect() directly instead of going through ShowForm(), so it makes
    // the document that holds the entry itself.
    app->DocNew();
    const auto entry = app->Configuration()->AddDatabase(Sim().Address() + QStringLiteral(":DEMO"));
    bool authorization = false;
    // The sixth argument decides whether a refused logon is shown. With false, the authorization
    // flag is the only report; with true, the second call below also brings up one box. Neither
    // leaves a session on the entry.
    EXPECT_FALSE(app->DatabaseConnect(entry.get(), QStringLiteral("dbm"), QStringLiteral("nope"),
                                      false, authorization, false, false));
    EXPECT_TRUE(authorization);
    EXPECT_TRUE(dialogs.Calls().empty());
    EXPECT_FALSE(entry->Object());
    EXPECT_FALSE(app->DatabaseConnect(entry.get(), QStringLiteral("dbm"), QStringLiteral("nope"),
                                      false, authorization, true, false));
    EXPECT_EQ(dialogs.Calls().size(), 1u);

    entry->SetShowConsole(true);
    ASSERT_TRUE(app->DatabaseConnect(entry.get(), QStringLiteral("dbm"), QStringLiteral("dbm"),
                                     false, authorization, true, false));
    EXPECT_FALSE(authorization);
    EXPECT_FALSE(entry->ShowConsole()) << "the console request is used once";
    const auto connected = entry->Object();
    // Connecting an entry that already has a session returns false, and the existing session must
    // remain the same object and stay connected.
    EXPECT_FALSE(app->DatabaseConnect(entry.get(), QStringLiteral("dbm"), QStringLiteral("dbm"),
                                      false, authorization, true, false));
    EXPECT_EQ(entry->Object(), connected);
    EXPECT_TRUE(connected->Connected());
    EXPECT_EQ(entry->OperatingSystem(), connected->OSString());
}

TEST_F(ConnectTest, AStateThatCannotBeReadKeepsTheSession)
{
    app->DocNew();
    const auto entry = app->Configuration()->AddDatabase(Sim().Address() + QStringLiteral(":DEMO"));
    // Lets the logon succeed and makes the state query after it fail. The error is shown once, yet
    // DatabaseConnect() returns true, because an unreadable state is no reason to drop a working
    // session.
    ASSERT_TRUE(Sim().InjectFault(
        QStringLiteral("command=db_state error=\"-24900,ERR_TEST:state not readable\"")));
    bool authorization = false;
    EXPECT_TRUE(app->DatabaseConnect(entry.get(), QStringLiteral("dbm"), QStringLiteral("dbm"),
                                     false, authorization, true, true));
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_TRUE(dialogs.Calls()[0].prompt.startsWith(QStringLiteral("-24900 ")));
    ASSERT_TRUE(entry->Object());
    EXPECT_TRUE(entry->Object()->Connected());
}

TEST_F(ConnectTest, AnAutomationClientConnectsWithoutASettingsFile)
{
    // The logon arrives through the setters rather than the command line. It is complete, so no
    // connect dialog is armed, and the start must leave no settings file behind.
    app->SetServername(Sim().Address());
    app->SetDatabasename(QStringLiteral("DEMO"));
    app->SetUsername(QStringLiteral("dbm"));
    app->SetPassword(QStringLiteral("dbm"));
    app->SetMode(1);
    app->SetCommandLine(QStringLiteral("-nologo"));
    app->ShowForm();
    ASSERT_TRUE(app->Form());
    EXPECT_EQ(app->Form()->Caption(), QStringLiteral("[New] - Zemwork"));
    ASSERT_TRUE(Entry() && Entry()->Object());
    EXPECT_EQ(testing::SettingsFilesBelow(testing::Home()), QStringList());
}

TEST_F(ConnectTest, SelectionListsReleasesAbove70Once)
{
    frmDBSelection selection;
    ASSERT_TRUE(selection.Fill(Sim().Address()));
    QStringList names;
    // ListItems() counts from 1. The expected names keep the order of the profile, without OLDONE,
    // and each instance appears once.
    for (int i = 1; i <= selection.lvwDatabases->ListItems().Count(); ++i) {
        auto &item = selection.lvwDatabases->ListItems().Item(i);
        names.append(item.Text() + u'/' + item.SubItems(1));
    }
    EXPECT_EQ(names, (QStringList{QStringLiteral("DEMO/7.6.00.12"), QStringLiteral("SALES/7.4.03.30"),
                                  QStringLiteral("ARCHIVE/7.1.00.02")}));
    EXPECT_EQ(selection.windowTitle(),
              QStringLiteral("Select a database instance from '%1'").arg(Sim().Address()));
    EXPECT_TRUE(selection.cmdOK->isEnabled());
    // The first row is selected without a click, which is why OK is already enabled.
    EXPECT_EQ(selection.SelectedName(), QStringLiteral("DEMO"));

    frmDBSelection old;
    // Fill() succeeds here although nothing is listed: the server answered, but its one instance
    // is a 7.0 release. An empty list is not an error, it just leaves OK disabled.
    ASSERT_TRUE(old.Fill(Sim().Address(1)));
    EXPECT_EQ(old.lvwDatabases->ListItems().Count(), 0);
    EXPECT_FALSE(old.cmdOK->isEnabled()) << "nothing to confirm";
}

TEST_F(ConnectTest, TheSelectionButtonFillsTheInstance)
{
    // The logon is complete but no instance is given, so the connect dialog still opens.
    app->SetCommandLine(QStringLiteral("-n %1 -u dbm,dbm -nologo").arg(Sim().Address()));
    QString chosen;
    WhenModal<frmConnect>([&](frmConnect *dialog) {
        // Armed inside the outer callback and before the click below, which blocks until the
        // selection closes. Passing the connect dialog tells the helper to wait for another one on
        // top of it.
        WhenModal<frmDBSelection>(
            [](frmDBSelection *selection) {
                // Row 2 is SALES, as OLDONE is not listed.
                auto &second = selection->lvwDatabases->ListItems().Item(2);
                selection->lvwDatabases->SetSelectedItem(&second);
                // Setting the selection in code is followed by the signal a user's click would
                // send, so the dialog's own handler runs as well.
                Q_EMIT selection->lvwDatabases->ItemClick(&second);
                selection->cmdOK->click();
            },
            dialog);
        dialog->cmdDatabase->click();
        chosen = dialog->txtDatabase->text();
        dialog->cmdCancel->click();
    });
    app->ShowForm();
    EXPECT_EQ(chosen, QStringLiteral("SALES"));

    // An unreachable server: the error, and no list.
    frmDBSelection selection;
    // Starts non-empty, so that the check below proves a failed call clears it.
    QString name = QStringLiteral("left");
    Sim().Stop();
    EXPECT_FALSE(selection.GetDatabase(Sim().Address(), name));
    EXPECT_TRUE(name.isEmpty());
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].title, QStringLiteral("Error"));
    ASSERT_TRUE(Sim().Start()) << Sim().Error().toStdString();
}

// Repeats the fixture with a simulator that has a certificate, so that the connect dialog's
// encryption box can be used for a real session.
class EncryptedConnectTest : public ConnectTest
{
protected:
    zemsim::testing::ProcessOptions Options() const override
    {
        auto options = ConnectTest::Options();
        options.tlsCertFile = m_certificates->certFile;
        options.tlsKeyFile = m_certificates->keyFile;
        return options;
    }
    void SetUp() override
    {
        QString error;
        // Made before the base SetUp(), because Options() reads the certificate paths when the
        // simulator is set up.
        m_certificates = zemsim::testing::TestCertificates::Make(m_folder.path(), &error);
        ASSERT_TRUE(m_certificates) << error.toStdString();
        // Names the authority of the test certificate for this process. It is set before the
        // Application exists and removed in TearDown(), so that later tests do not see it.
        qputenv("ZEM_CA_FILE", m_certificates->caFile.toLocal8Bit());
        ConnectTest::SetUp();
    }
    void TearDown() override
    {
        ConnectTest::TearDown();
        qunsetenv("ZEM_CA_FILE");
    }

    QTemporaryDir m_folder;
    std::optional<zemsim::testing::TestCertificates> m_certificates;
};

TEST_F(EncryptedConnectTest, ConnectsEncryptedThroughTheDialog)
{
    // Uses a host name and port in place of Sim().Address(); the entry is then found under that
    // same spelling, "localhost:port:DEMO".
    const QString server = QStringLiteral("localhost:%1").arg(Sim().Port());
    app->SetCommandLine(QStringLiteral("-n %1 -d demo -u dbm -nologo").arg(server));
    AnswerConnect(QStringLiteral("dbm"), false, true);
    app->ShowForm();
    ASSERT_TRUE(app->Form());
    const auto entry = app->Configuration()->GetDatabase(server + QStringLiteral(":DEMO"));
    ASSERT_TRUE(entry && entry->Object());
    zemobjects::Result reply;
    // Asks the server how it sees the session, so the check does not rest on what the client
    // believes about its own connection.
    ASSERT_TRUE(entry->Object()->Command(QStringLiteral("sim_session"), &reply));
    EXPECT_TRUE(reply.Data().contains(QStringLiteral("TLS=YES"))) << reply.Data().toStdString();
}

} // namespace
} // namespace zemclient
