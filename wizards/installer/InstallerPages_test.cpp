// The connect and state pages on the installer's engine, against the simulator.

#include "wizards/installer/InstallerConnect.h"
#include "wizards/installer/InstallerState.h"

#include "assets/Resource.h"
#include "commands/CommandItems.h"
#include "commands/CommandList.h"
#include "controls/label/Label.h"
#include "controls/pagehost/Framework.h"
#include "controls/pagehost/PageHostConstants.h"
#include "objects/session/Database.h"
#include "objects/session/State.h"
#include "objects/session/Version.h"
#include "platform/ipc/testing/RecordingInstanceNotifier.h"
#include "platform/win/MsgBox.h"
#include "settings/InstallTemplate.h"
#include "settings/Media.h"
#include "settings/Volume.h"
#include "settings/Volumes.h"
#include "simulator/testing/SimulatorTest.h"
#include "views/backup/BackupViewsTesting_p.h"
#include "views/backup/ZEMDocMedia.h"
#include "views/backup/frmPPGMedium.h"
#include "views/core/ZEMDocState.h"
#include "views/core/modScripting.h"
#include "wizards/common/WizardPage.h"
#include "wizards/installer/Wizard.h"
#include "wizards/installer/WizardTesting_p.h"
#include "wizards/installer/ctlWPGAdvanced.h"
#include "wizards/installer/ctlWPGDesktop1.h"
#include "wizards/installer/ctlWPGDesktop2.h"
#include "wizards/installer/ctlWPGMedia.h"
#include "wizards/installer/ctlWPGReinstall.h"
#include "wizards/installer/ctlWPGSettings.h"
#include "wizards/installer/ctlWPGSummary.h"
#include "wizards/installer/frmMedia.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace zeminstaller {
namespace {

// Drives the installer's pages as a user would and checks the button states, the dialogs and what
// reaches the wizard's template. The usual path is to fill the template, call ShowPage so that the
// page loads it, change fields, read the Next button through Next(), and call NextClick to store
// the result. The wizard, framework and host come from the page host base and are shared by all
// pages of a test. This fixture adds a simulator with one offline and one online instance; further
// fixtures below use a local server or no server.
class PagesSimTest : public testing::PageHostTest<zemsim::testing::SimulatorTest>
{
protected:
    zemsim::testing::ProcessOptions Options() const override
    {
        zemsim::testing::ProcessOptions options;
        options.profileXml = QByteArray(R"(<?xml version="1.0"?>
<zemsim>
  <server name="localhost" release="7.6.00.10" instroot="/opt/zem/7.6.00">
    <instance name="QUENZ1" type="OLTP" state="OFFLINE"><operator name="dbm" password="dbm"/></instance>
    <instance name="RUNNING" type="OLTP" state="ONLINE"><operator name="dbm" password="dbm"/></instance>
  </server>
</zemsim>)");
        return options;
    }

    void SetUp() override
    {
        SimulatorTest::SetUp();
        ShowHost();
        // Focus moves (leaving a field) need an active window.
        QApplication::setActiveWindow(&host);
        // Activation is asynchronous, so the fixture waits for it; tests that rely on focus
        // changes would otherwise run against an inactive window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    }

    // The connection data of a session to one instance of the simulator.
    void StoreConnection(const QString &instance, const QString &password = u"dbm"_s)
    {
        const auto tpl = wizard.Template();
        tpl->SetServerName(Sim().Address());
        tpl->SetDatabaseName(instance);
        tpl->SetZEMUsername(u"dbm"_s);
        tpl->SetZEMPassword(password);
    }

    // Stands in for message boxes: it records title and prompt of each call, and Answer supplies
    // the reply to a coming question.
    platform::win::ScriptedDialogs dialogs;
};

class ConnectPageTest : public PagesSimTest
{
protected:
    void SetUp() override
    {
        PagesSimTest::SetUp();
        page = new zemwizcommon::ctlWPGConnect(framework, &target, &host);
        page->SetEncryptionQuery([](bool &available) {
            available = true;
            return true;
        });
        page->setGeometry(20, 80, 600, 260);
        // The page has to be visible, as a hidden field cannot take the keyboard focus that the
        // tests move around.
        page->show();
    }

    // Ties the shared connect page to the installer's wizard, so what the page loads and stores
    // can be checked in wizard.Template().
    InstallerConnect target{&wizard};
    zemwizcommon::ctlWPGConnect *page = nullptr;
};

// Only a colon followed by digits moves a port to its own box. With "dbhost:abc" both boxes stay
// as they are; with "dbhost:" the bare colon is removed and the port is kept.
TEST_F(ConnectPageTest, LeavingTheServerFieldSplitsOffADigitPort)
{
    bool cancel = false;
    page->ShowPage(cancel);
    struct Case
    {
        QString typed;
        QString server;
        QString port;
    };
    const Case cases[] = {{u"dbhost:7210"_s, u"dbhost"_s, u"7210"_s},
                          {u"dbhost:abc"_s, u"dbhost:abc"_s, u"99"_s},
                          {u"dbhost:"_s, u"dbhost"_s, u"99"_s}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // A known value in the port box shows whether leaving the server field wrote to it: 99
        // survives unless digits were split off.
        page->txtPort->setText(u"99"_s);
        page->txtServer->setFocus();
        // Selects the text of the previous case, so that the typed keys replace it instead of
        // adding to it.
        QTest::keyClick(page->txtServer, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(page->txtServer, c.typed);
        page->txtUser->setFocus(); // leaves the field
        EXPECT_EQ(page->txtServer->text(), c.server);
        EXPECT_EQ(page->txtPort->text(), c.port);
    }
    // The port field takes digits only.
    page->txtPort->clear();
    page->txtPort->setFocus();
    // The letter, the blank and the minus sign are dropped one by one, which leaves 7, 2 and 1.
    QTest::keyClicks(page->txtPort, u"72a -1"_s);
    EXPECT_EQ(page->txtPort->text(), u"721"_s);
}

// wbsVisible stands for a button that is shown but cannot be used, wbsEnabled for one that can. A
// password of three blanks or a user name of one blank counts as missing.
TEST_F(ConnectPageTest, NextNeedsInstanceUserAndANonBlankPassword)
{
    bool cancel = false;
    page->ShowPage(cancel);
    EXPECT_EQ(framework->HeaderTitle(), u"Connect to Database Instance"_s);
    EXPECT_EQ(Next(), zempagehost::wbsVisible);
    page->txtServer->clear(); // server and port may stay empty
    page->txtDatabase->setText(u"QUENZ1"_s);
    page->txtUser->setText(u"dbm"_s);
    page->txtPassword->setText(u"   "_s);
    EXPECT_EQ(Next(), zempagehost::wbsVisible);
    page->txtPassword->setText(u"dbm"_s);
    EXPECT_EQ(Next(), zempagehost::wbsEnabled);
    page->txtUser->setText(u" "_s);
    EXPECT_EQ(Next(), zempagehost::wbsVisible);
}

TEST_F(ConnectPageTest, NextConnectsAndCopiesTheInstanceIntoTheTemplate)
{
    // The name is given in lower case on purpose: the page shows it as QUENZ1.
    StoreConnection(u"quenz1"_s);
    bool cancel = false;
    page->ShowPage(cancel);
    EXPECT_EQ(page->txtDatabase->text(), u"QUENZ1"_s);
    EXPECT_EQ(Next(), zempagehost::wbsEnabled);
    page->NextClick(cancel);
    EXPECT_FALSE(cancel);
    EXPECT_TRUE(wizard.Database()->Connected());
    EXPECT_TRUE(wizard.DatabaseConnected() && wizard.DatabaseExists() && wizard.DatabaseReinstall());
    EXPECT_EQ(wizard.Template()->InstallPath(), wizard.Database()->InstRoot());
    // Needed beside the comparison above, which would also hold if both paths were empty.
    EXPECT_FALSE(wizard.Template()->InstallPath().isEmpty());
    EXPECT_TRUE(dialogs.Calls().empty());

    // Going back closes the session that NextClick opened.
    page->BackClick(cancel);
    EXPECT_FALSE(wizard.Database()->Connected());
}

TEST_F(ConnectPageTest, AFailedConnectIsShownAndEmptiesTheConnectionData)
{
    // The password differs from the user name dbm, so finding it in the error text could only mean
    // that the password itself was shown.
    StoreConnection(u"QUENZ1"_s, u"Qx7Kp2"_s);
    bool cancel = false;
    page->ShowPage(cancel);
    page->NextClick(cancel);
    EXPECT_TRUE(cancel);
    // An ASSERT, because the lines below index the first call.
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].title, u"Error"_s);
    EXPECT_FALSE(dialogs.Calls()[0].prompt.contains(u"Qx7Kp2"_s)); // no password in the text
    // The boxes keep what was typed; the template forgets it.
    EXPECT_EQ(page->txtPassword->text(), u"Qx7Kp2"_s);
    EXPECT_TRUE(wizard.Template()->DatabaseName().isEmpty());
    EXPECT_TRUE(wizard.Template()->ZEMPassword().isEmpty());
    EXPECT_EQ(wizard.Template()->Port(), 0);
    EXPECT_FALSE(wizard.Database()->Connected());
    // ShowPage loads the boxes from the template again, so the text kept after the failure is now
    // gone and Next is locked.
    page->ShowPage(cancel); // a later visit shows the emptied fields
    EXPECT_TRUE(page->txtDatabase->text().isEmpty());
    EXPECT_EQ(Next(), zempagehost::wbsVisible);
}

class StatePageTest : public PagesSimTest
{
protected:
    // Each test calls this with its own instance instead of using SetUp. It must return void,
    // since the ASSERT macros leave it with a plain return. The session is opened before the page
    // is made, and Init runs before ShowPage.
    void Open(const QString &instance)
    {
        StoreConnection(instance);
        ASSERT_TRUE(wizard.ConnectDatabase());
        page = new zemwizcommon::ctlWPGDBState(framework, &rule, &resource, &notifier, &host);
        page->setGeometry(20, 80, 600, 260);
        page->Init();
        page->show();
        // Starts as true, so the check below passes only if ShowPage clears it itself.
        bool cancel = true;
        page->ShowPage(cancel);
        ASSERT_FALSE(cancel);
    }
    void TearDown() override
    {
        // The page is null if the connect in Open failed. CleanUp comes before the base TearDown,
        // while the host and the simulator are still there.
        if (page)
            page->CleanUp();
        PagesSimTest::TearDown();
    }

    // Shared with the notifier, which appends to it. It is declared first because members are
    // initialized in order and the notifier's initializer uses it.
    std::shared_ptr<std::vector<platform::ipc::testing::Announcement>> announcements
        = std::make_shared<std::vector<platform::ipc::testing::Announcement>>();
    platform::ipc::testing::RecordingInstanceNotifier notifier{announcements};
    int refreshed = 0;
    // The callback counts how often the rule asks for a refresh.
    InstallerState rule{&wizard, [this] { ++refreshed; }};
    zemassets::Resource resource;
    zemwizcommon::ctlWPGDBState *page = nullptr;
};

TEST_F(StatePageTest, AnOfflineInstanceMayGoOn)
{
    Open(u"QUENZ1"_s);
    EXPECT_EQ(framework->HeaderTitle(), u"Database instance is running"_s);
    // The template keeps the port apart; the name shows server and instance.
    const QString name = u"127.0.0.1:QUENZ1"_s;
    // Compares the whole markup: the offline text uses image 2, while a running instance gets
    // image 1.
    EXPECT_EQ(page->lblInfo->Text(),
              u"<img 2><xm 12><ym 4><li><b>The database instance '"_s + name
                  + u"' is now OFFLINE.</b><br><ym 4>To continue the initialisation, choose 'Next'."_s);
    EXPECT_EQ(Next(), zempagehost::wbsEnabled);
    EXPECT_EQ(framework->ButtonUserState(), zempagehost::wbsHidden);
}

TEST_F(StatePageTest, OfflineButtonTakesARunningInstanceDownAndEnablesNext)
{
    Open(u"RUNNING"_s);
    const QString name = u"127.0.0.1:RUNNING"_s;
    EXPECT_TRUE(page->lblInfo->Text().startsWith(
        u"<img 1><xm 12><ym 4><li><b>The database instance '"_s + name + u"' is running.</b>"_s));
    EXPECT_TRUE(page->lblInfo->Text().endsWith(
        u"Choose 'Offline' to set the database instance to the state OFFLINE."_s));
    EXPECT_EQ(Next(), zempagehost::wbsVisible);

    // A declined question changes nothing.
    dialogs.Answer(platform::win::vbNo);
    auto *offline = page->Commands()->CommandItems()->Item(zemviews::cmdStateOffline).get();
    page->Commands()->EventItemClick(offline);
    EXPECT_EQ(Next(), zempagehost::wbsVisible);
    EXPECT_TRUE(announcements->empty());

    // Both start with the opposite of what is expected below, so the test also fails if the Change
    // signal does not arrive.
    bool busyDuring = false;
    bool frameworkEnabledDuring = true;
    // Change is sent while the command is still at work, which makes this the place to see the
    // view busy and the framework locked. After the click both are back to normal.
    QObject::connect(page->docDBState, &zemviews::ZEMDocState::Change, page, [&] {
        busyDuring = zemwizcommon::StateViewBusy();
        frameworkEnabledDuring = framework->isEnabled();
    });
    dialogs.Answer(platform::win::vbYes);
    page->Commands()->EventItemClick(offline);
    EXPECT_TRUE(busyDuring);
    EXPECT_FALSE(frameworkEnabledDuring);
    EXPECT_FALSE(zemwizcommon::StateViewBusy());
    EXPECT_TRUE(framework->isEnabled());
    EXPECT_EQ(wizard.Database()->State()->Value(), zemobjects::zemDBStateOffline);
    EXPECT_TRUE(page->lblInfo->Text().contains(u"' is now OFFLINE."_s));
    EXPECT_EQ(Next(), zempagehost::wbsEnabled);
    // Exactly one refresh and one announcement: the declined question above added none.
    EXPECT_EQ(refreshed, 1);
    ASSERT_EQ(announcements->size(), 1u);
    EXPECT_EQ(announcements->at(0).member, QString::fromLatin1(platform::ipc::MemberRefresh));
    // Asks the simulator itself, so the new state is proven on the server and not just in the
    // wizard's own objects.
    const auto state = Sim().RunCommand(u"db_state"_s, u"RUNNING"_s, u"dbm,dbm"_s);
    ASSERT_TRUE(state);
    EXPECT_TRUE(state->contains(u"OFFLINE"_s)) << state->toStdString();

    // Another visit keeps the toolbar as it is.
    const qint32 count = page->Commands()->CommandItems()->Count();
    bool cancel = false;
    page->ShowPage(cancel);
    EXPECT_EQ(page->Commands()->CommandItems()->Count(), count);
}

} // namespace
} // namespace zeminstaller

namespace zeminstaller {
namespace {

// A local server (reached as "<Local>") with no instance of the default name.
class DesktopPagesTest : public testing::PageHostTest<testing::LocalServerTest>
{
protected:
    // The data path of the local server is filled in for %1. The offline instance TAKEN is there
    // for the test of a name already in use.
    zemsim::testing::ProcessOptions Options() const override
    {
        zemsim::testing::ProcessOptions options;
        options.profileXml = QStringLiteral(R"(<?xml version="1.0"?>
<zemsim>
  <server name="localhost" release="7.6.00.10" os="UNIX" instroot="/opt/zem/7.6.00"
          indepDataPath="%1" packetSize="32768">
    <instance name="TAKEN" type="OLTP" state="OFFLINE"><operator name="dbm" password="dbm"/></instance>
  </server>
</zemsim>)")
                                 .arg(IndepPath())
                                 .toUtf8();
        return options;
    }

    void SetUp() override
    {
        LocalServerTest::SetUp();
        // A fatal failure in the base SetUp returns from that function only, so it is checked here
        // before the wizard is used.
        if (HasFatalFailure())
            return;
        wizard.SetProgramFolder(ProgramFolder());
        ShowHost();
        // What the configuration type page's Next does.
        wizard.SetConfigType(configTypeDesktop);
        // Needs the program folder and the configuration type set above, and fills the template
        // with the defaults that the desktop pages show.
        ASSERT_TRUE(wizard.InitInstallation());
    }

    platform::win::ScriptedDialogs dialogs;
};

TEST_F(DesktopPagesTest, FirstPageShowsTheDefaultsAndWaitsForMatchingPasswords)
{
    ctlWPGDesktop1 page(framework, &wizard, &host);
    bool cancel = true;
    page.ShowPage(cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(page.txtDatabase->text(), u"QUENZ1"_s);
    EXPECT_EQ(page.txtSize->text(), u"256"_s);
    EXPECT_TRUE(page.chkLoadTutorial->isChecked());
    EXPECT_EQ(page.txtDBAUser->text(), u"DBADMIN"_s);
    EXPECT_TRUE(page.txtDBAPassword->text().isEmpty());
    EXPECT_EQ(Next(), zempagehost::wbsVisible);

    page.txtDBAPassword->setText(u"secret"_s);
    EXPECT_EQ(Next(), zempagehost::wbsVisible);
    // The two passwords are compared as typed, without trimming.
    page.txtDBAConfirm->setText(u"secret "_s); // trailing blank: not the same
    EXPECT_EQ(Next(), zempagehost::wbsVisible);
    page.txtDBAConfirm->setText(u"secret"_s);
    EXPECT_EQ(Next(), zempagehost::wbsEnabled);

    // Typed letters and signs are dropped from the size.
    page.txtSize->clear();
    QTest::keyClicks(page.txtSize, u"2x5-6"_s);
    EXPECT_EQ(page.txtSize->text(), u"256"_s);

    // Refusals keep the page and write nothing.
    page.txtSize->setText(u"15"_s);
    page.NextClick(cancel);
    EXPECT_TRUE(cancel);
    page.txtSize->setText(u"16"_s);
    page.txtDatabase->setText(u"taken"_s);
    page.NextClick(cancel);
    EXPECT_TRUE(cancel);
    ASSERT_EQ(dialogs.Calls().size(), 2u);
    EXPECT_EQ(dialogs.Calls()[0].title, u"Database size to small"_s);
    EXPECT_EQ(dialogs.Calls()[1].prompt, u"A database with the name 'taken' already exists."_s);
    // Still the default of 256 MB, although the second attempt had a valid size: the page stores
    // nothing until all its checks have passed.
    EXPECT_EQ(wizard.Template()->Volumes()->Item(1)->SizePages(), 32768);

    page.txtDatabase->setText(u"mydb"_s);
    page.NextClick(cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(wizard.Template()->DatabaseName(), u"MYDB"_s);
    // 256 MB were 32768 pages, so a page holds 8 KB, and 16 MB come to 16 * 1024 / 8 = 2048 pages.
    EXPECT_EQ(wizard.Template()->Volumes()->Item(1)->SizePages(), 2048);
    EXPECT_EQ(wizard.Template()->DBAPassword(), u"secret"_s);
    EXPECT_EQ(wizard.Template()->ZEMPassword(), u"secret"_s); // the operator's as well
}

TEST_F(DesktopPagesTest, SecondPageKeepsPortableLocations)
{
    ctlWPGDesktop2 page(framework, &wizard, &host);
    bool cancel = true;
    page.ShowPage(cancel);
    // The page shows the path with its placeholders replaced, while the template keeps them, as
    // the checks after NextClick show.
    EXPECT_EQ(page.txtDataArea->text(), IndepPath() + u"/QUENZ1/data"_s);
    EXPECT_TRUE(page.lblDataSize->text().startsWith(u"256"_s)) << page.lblDataSize->text().toStdString();
    page.txtDataArea->setText(u"mydata"_s);
    page.NextClick(cancel);
    EXPECT_FALSE(cancel);
    // A relative entry is placed below the data path of the server: "mydata" becomes
    // ${INDEPDATA}/mydata, and the file name DISKD0001 is added again.
    EXPECT_EQ(wizard.Template()->Volumes()->Item(1)->Location(), u"${INDEPDATA}/mydata/DISKD0001"_s);
    // The log area was not edited, so it keeps both placeholders and still follows a later change
    // of the database name.
    EXPECT_EQ(wizard.Template()->Volumes()->Item(2)->Location(),
              u"${INDEPDATA}/${DBNAME}/log/DISKL001"_s);
}

TEST_F(DesktopPagesTest, SummaryStartsTheRunInsteadOfNext)
{
    wizard.Template()->SetDBAPassword(u"secret"_s);
    ctlWPGSummary page(framework, &wizard, nullptr, &host);
    bool cancel = true;
    page.ShowPage(cancel);
    // Next gives way to the user button, here labelled Start, so the run is started through
    // UserClick and not NextClick.
    EXPECT_EQ(framework->ButtonNextState(), zempagehost::wbsHidden);
    EXPECT_EQ(framework->ButtonUserState(), zempagehost::wbsEnabled);
    EXPECT_EQ(framework->ButtonUserCaption(), u"&Start"_s);
    const QStringList lines = page.Lines();
    // Guards the access to lines[4] and last() below.
    ASSERT_GE(lines.size(), 6);
    EXPECT_EQ(lines.mid(0, 4), (QStringList{u"Database name: QUENZ1"_s,
                                            u"Zemwork operator: ZEM (password of the database "
                                            u"system administrator)"_s,
                                            u"Database system administrator: DBADMIN"_s,
                                            u"Tutorial user: MONA (password VUQ)"_s}));
    EXPECT_EQ(lines[4], u"Data volume #1: "_s + IndepPath() + u"/QUENZ1/data/DISKD0001 (256 MB)"_s);
    EXPECT_EQ(lines.last(), u"Automatic log backup: OFF"_s);
    page.UserClick(cancel);
    EXPECT_FALSE(cancel);
    // UserClick leaves this flag behind as the sign that the summary was accepted.
    EXPECT_TRUE(wizard.InitSummary());
}

} // namespace
} // namespace zeminstaller

namespace zeminstaller {
namespace {

class SettingsPageTest : public PagesSimTest
{
protected:
    void SetUp() override
    {
        PagesSimTest::SetUp();
        StoreConnection(u"RUNNING"_s);
        // The session must be open before the page is made, because the dialog creates its media
        // on the running instance.
        ASSERT_TRUE(wizard.ConnectDatabase());
        wizard.SetDatabaseReinstall(true); // the instance exists: no template media to create
    }
    zemassets::Resource resource;
};

TEST_F(SettingsPageTest, AMediumMadeInTheDialogBecomesTheDataMedium)
{
    // Overwrite mode on and automatic backup off is the state in which the page locks the backup
    // box and the medium button.
    wizard.Template()->SetLogOverwriteMode(true);
    wizard.Template()->SetAutoLogBackup(false);
    ctlWPGSettings page(framework, &wizard, &resource, &host);
    page.setGeometry(20, 80, 600, 260);
    page.show();
    bool cancel = true;
    page.ShowPage(cancel);
    ASSERT_FALSE(cancel);
    EXPECT_TRUE(page.chkLogOverwriteMode->isChecked());
    EXPECT_FALSE(page.chkAutoLogBackup->isEnabled());
    EXPECT_FALSE(page.cmdDataMedium->isEnabled());
    EXPECT_EQ(Next(), zempagehost::wbsEnabled);

    // The two boxes exclude each other: clearing this one frees the backup box, and checking that
    // one locks this one in turn.
    page.chkLogOverwriteMode->click();
    EXPECT_TRUE(page.chkAutoLogBackup->isEnabled());
    page.chkAutoLogBackup->click();
    EXPECT_FALSE(page.chkLogOverwriteMode->isEnabled());
    EXPECT_EQ(Next(), zempagehost::wbsVisible); // no media yet

    bool dialogSeen = false;
    // Registered before the click, since the dialog runs modally and mouseClick returns only once
    // it has closed. The same holds for the property sheet, whose handler is set up inside the
    // dialog's handler before the command that opens it.
    zemviews::testing::WhenPageOpens<frmMedia>([&](frmMedia &dialog) {
        dialogSeen = true;
        EXPECT_EQ(dialog.windowTitle(), u"Create / Select a Backup Template"_s);
        EXPECT_FALSE(dialog.cmdOK->isEnabled());
        zemviews::testing::WhenPageOpens<zemviews::frmPPGMedium>([](zemviews::frmPPGMedium &sheet) {
            zemviews::testing::Retype(sheet.txtName(), u"FIRSTDATA"_s);
            zemviews::testing::Retype(sheet.txtLocation(), u"/backup/firstdata"_s);
            QTest::mouseClick(sheet.ButtonOK(), Qt::LeftButton);
        });
        dialog.Commands()->EventItemClick(
            dialog.Commands()->CommandItems()->Item(zemviews::cmdMediaNewSingle).get());
        // Creating the medium is enough to enable OK; it needs no further selection.
        EXPECT_TRUE(dialog.cmdOK->isEnabled());
        QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
    });
    QTest::mouseClick(page.cmdDataMedium, Qt::LeftButton);
    // Without this check the expectations in the handler would be skipped unnoticed if the dialog
    // did not open.
    ASSERT_TRUE(dialogSeen);
    // The box shows location and name together; DataMediumName gives the bare name, which is what
    // the template stores.
    EXPECT_EQ(page.txtDataMedium->text(), u"/backup/firstdata (FIRSTDATA)"_s);
    EXPECT_EQ(page.DataMediumName(), u"FIRSTDATA"_s);
    EXPECT_EQ(Next(), zempagehost::wbsVisible); // the log medium is still missing
    // A command that fails gives an empty string and so fails the check below. The medium is on
    // the server as soon as the dialog closes, before NextClick.
    const QString stored = Sim().RunCommand(u"backup_media_get \"FIRSTDATA\""_s, u"RUNNING"_s,
                                            u"dbm,dbm"_s)
                               .value_or(QString());
    EXPECT_TRUE(stored.startsWith(u"OK"_s) && stored.contains(u"/backup/firstdata"_s))
        << stored.toStdString();

    // A cancelled dialog keeps the field.
    zemviews::testing::WhenPageOpens<frmMedia>(
        [](frmMedia &dialog) { QTest::mouseClick(dialog.cmdCancel, Qt::LeftButton); });
    QTest::mouseClick(page.cmdDataMedium, Qt::LeftButton);
    EXPECT_EQ(page.DataMediumName(), u"FIRSTDATA"_s);

    // Called directly, so the locked Next button does not matter here; what counts is that the
    // settings reach the template.
    page.NextClick(cancel);
    EXPECT_FALSE(cancel);
    EXPECT_TRUE(wizard.Template()->AutoLogBackup());
    EXPECT_FALSE(wizard.Template()->LogOverwriteMode());
    EXPECT_EQ(wizard.Template()->AutoLogDataMediumName(), u"FIRSTDATA"_s);
}

} // namespace
} // namespace zeminstaller

namespace zeminstaller {
namespace {

using MediaPageTest = SettingsPageTest;

// Runs on the settings fixture under its own suite name, so it starts with an open session to
// RUNNING, an instance without media.
TEST_F(MediaPageTest, RestoreModeTakesTheMediumMadeThroughThePropertySheet)
{
    // Set before ShowPage, which takes its title and its rule for Next from this mode: a medium is
    // required.
    wizard.Template()->SetParamInitMode(zemsettings::intParamInitModeRestore);
    ctlWPGMedia page(framework, &wizard, &resource, &host);
    page.setGeometry(20, 80, 600, 260);
    page.Init();
    page.show();
    bool cancel = true;
    page.ShowPage(true, cancel);
    ASSERT_FALSE(cancel);
    EXPECT_EQ(framework->HeaderTitle(), u"Parameters from a Backup"_s);
    EXPECT_EQ(Next(), zempagehost::wbsVisible); // the instance has no media yet

    // -1 differs from the expected state, so the test fails if the sheet does not open and the
    // handler does not run.
    int nextWhileOpen = -1;
    zemviews::testing::WhenPageOpens<zemviews::frmPPGMedium>([&](zemviews::frmPPGMedium &sheet) {
        // Read while the sheet is still open: Next stays locked until the new medium really
        // exists.
        nextWhileOpen = Next();
        zemviews::testing::Retype(sheet.txtName(), u"PARAMSRC"_s);
        zemviews::testing::Retype(sheet.txtLocation(), u"/backup/params"_s);
        QTest::mouseClick(sheet.ButtonOK(), Qt::LeftButton);
    });
    page.Commands()->EventItemClick(
        page.Commands()->CommandItems()->Item(zemviews::cmdMediaNewSingle).get());
    EXPECT_EQ(nextWhileOpen, zempagehost::wbsVisible);
    EXPECT_EQ(Next(), zempagehost::wbsEnabled);

    page.NextClick(cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(wizard.Template()->ParamsFromMedium(), u"PARAMSRC"_s);
    // The template holds the medium itself as well as its name, so both are checked.
    ASSERT_TRUE(wizard.Template()->Media()->ItemByName(u"PARAMSRC"_s));

    // Back asks first; Cancel keeps the page and the flags.
    dialogs.Answer(platform::win::vbCancel);
    page.BackClick(cancel);
    EXPECT_TRUE(cancel);
    // The flag set by NextClick survives the cancelled Back.
    EXPECT_TRUE(wizard.InitMedia());
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].prompt, u"Changes in parameters and volumes and media will be lost."_s);
    page.CleanUp();
}

} // namespace
} // namespace zeminstaller

namespace zeminstaller {
namespace {

// Pages that need no server.
class OfflinePagesTest : public testing::PageHostTest<::testing::Test>
{
protected:
    // No simulator and no wait for an active window: these tests set state directly and use
    // click(), which needs no keyboard focus.
    void SetUp() override { ShowHost(); }
};

TEST_F(OfflinePagesTest, AdvancedPageShowsAndStoresOnlyWhatTheReleaseKnows)
{
    const auto tpl = wizard.Template();
    tpl->SetAutostartService(true);
    tpl->SetServiceAccount(true);
    tpl->SetAutoVolumeExtension(true);
    tpl->SetAutoStatisticsUpdate(true);
    tpl->SetSYSUsername(u"root"_s);
    struct Case
    {
        QString version;
        bool account;
        bool extension;
    };
    for (const Case &c : {Case{u"7.4.03.10"_s, false, false}, Case{u"7.5.00.11"_s, true, false},
                          Case{u"7.6.00.10"_s, true, true}}) {
        SCOPED_TRACE(c.version.toStdString());
        tpl->Version()->SetText(c.version);
        wizard.SetInitAdvanced(false); // a new installation was chosen
        ctlWPGAdvanced page(framework, &wizard, &host);
        bool cancel = true;
        page.ShowPage(cancel);
        EXPECT_FALSE(cancel);
        // isHidden looks at the box's own state, whereas isVisible would also depend on the page
        // being shown.
        EXPECT_EQ(page.chkServiceAccount->isHidden(), !c.account);
        EXPECT_EQ(page.chkAutoExtend->isHidden(), !c.extension);
        EXPECT_EQ(page.chkAutoUpdStat->isHidden(), !c.extension);
        page.NextClick(cancel);
        EXPECT_EQ(tpl->ServiceAccount(), c.account);
        EXPECT_EQ(tpl->AutoVolumeExtension(), c.extension);
        EXPECT_EQ(tpl->AutoStatisticsUpdate(), c.extension);
        EXPECT_TRUE(tpl->AutostartService());
        // What the release does not know was stored False; the next case starts afresh.
        tpl->SetServiceAccount(true);
        tpl->SetAutoVolumeExtension(true);
        tpl->SetAutoStatisticsUpdate(true);
    }
}

TEST_F(OfflinePagesTest, InitializePageWantsTheBoxCheckedOnEveryVisit)
{
    // The install type decides the wording: the box speaks of initializing, and the text leaves
    // out the installation template.
    wizard.SetInstallType(installTypeInitialize);
    wizard.Template()->SetServerName(u"dbhost:7210"_s);
    wizard.Template()->SetDatabaseName(u"SALES"_s);
    ctlWPGReinstall page(framework, &wizard, nullptr, &host);
    bool cancel = true;
    page.ShowPage(cancel);
    // The port is not part of the displayed name: 'dbhost:7210' and 'SALES' give 'dbhost:SALES'.
    EXPECT_EQ(page.chkReinstall->text(), u"&Initialize the database instance 'dbhost:SALES'"_s);
    EXPECT_FALSE(page.lblInfo->Text().contains(u"installation template"_s));
    EXPECT_EQ(framework->ButtonNextState(), zempagehost::wbsVisible);
    page.chkReinstall->click();
    EXPECT_EQ(framework->ButtonNextState(), zempagehost::wbsEnabled);
    page.NextClick(cancel);
    EXPECT_FALSE(cancel);
    EXPECT_TRUE(wizard.DatabaseReinstall());
    // DatabaseReinstall is still true from the first visit, yet the box comes up unchecked, so
    // consent has to be given again.
    page.ShowPage(cancel); // back and forth again
    EXPECT_FALSE(page.chkReinstall->isChecked());
    EXPECT_EQ(framework->ButtonNextState(), zempagehost::wbsVisible);
}

} // namespace
} // namespace zeminstaller
