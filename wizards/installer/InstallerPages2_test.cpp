// The custom road's pages: name, installations, operator, parameter source, instance type,
// parameters and volumes, against the simulator where they talk to the server.

#include "wizards/installer/ctlWPGAuthorization.h"
#include "wizards/installer/ctlWPGInstallations.h"
#include "wizards/installer/ctlWPGInstanceType.h"
#include "wizards/installer/ctlWPGName.h"
#include "wizards/installer/ctlWPGParamInitMode.h"
#include "wizards/installer/ctlWPGParameters.h"
#include "wizards/installer/ctlWPGParamsFromDB.h"
#include "wizards/installer/ctlWPGVolumes.h"

#include "assets/Resource.h"
#include "commands/CommandItems.h"
#include "commands/CommandList.h"
#include "commands/ToolBar.h"
#include "controls/label/Label.h"
#include "controls/pagehost/Framework.h"
#include "controls/pagehost/PageHostConstants.h"
#include "objects/configuration/Parameter.h"
#include "objects/configuration/Parameters.h"
#include "objects/configuration/Volumes.h"
#include "objects/session/Database.h"
#include "objects/session/Version.h"
#include "platform/controls/ListView.h"
#include "platform/controls/TabStrip.h"
#include "platform/win/MsgBox.h"
#include "platform/win/Twips.h"
#include "settings/InstallTemplate.h"
#include "settings/Volume.h"
#include "settings/Parameters.h"
#include "settings/Volumes.h"
#include "simulator/testing/SimulatorTest.h"
#include "views/configuration/ZEMDocDevSpaces.h"
#include "views/configuration/ZEMDocParameters.h"
#include "views/core/modGlobal.h"
#include "views/core/modScripting.h"
#include "wizards/installer/Wizard.h"
#include "wizards/installer/WizardTesting_p.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

using namespace Qt::StringLiterals;

namespace zeminstaller {
namespace {

// A local server (reached as "<Local>" and as 127.0.0.1 with its port) with a system user,
// two instances and installations beside its own.
class CustomPagesTest : public testing::PageHostTest<testing::LocalServerTest>
{
protected:
    // Describes the simulated server; %1 becomes the data folder and %2 the attributes from
    // ServerAttributes, which a derived fixture can replace. QUENZ1 is there so that the next free
    // default name is QUENZ2, and SALES serves as an existing instance that is online.
    zemsim::testing::ProcessOptions Options() const override
    {
        zemsim::testing::ProcessOptions options;
        options.profileXml = QStringLiteral(R"(<?xml version="1.0"?>
<zemsim>
  <server name="localhost" release="7.6.00.10" os="UNIX" sysname="Linux"
          instroot="/opt/zem/7.6.00" indepDataPath="%1" packetSize="32768" %2>
    <operator name="root" password="rootpw"/>
    <instance name="QUENZ1" type="OLTP" state="OFFLINE"><operator name="dbm" password="dbm"/></instance>
    <instance name="SALES" type="OLTP" state="ONLINE"><operator name="dbm" password="dbm"/></instance>
  </server>
</zemsim>)")
                                 .arg(IndepPath(), ServerAttributes())
                                 .toUtf8();
        return options;
    }
    virtual QString ServerAttributes() const
    {
        return QStringLiteral("installations=\"7.0.05.10 /opt/zem/70;7.1.00.00 /opt/zem/71;"
                              "7.5.00.31 /opt/zem/inst;7.5.00.31 /opt/zem/inst2\"");
    }

    void SetUp() override
    {
        LocalServerTest::SetUp();
        // A failed ASSERT inside the base SetUp leaves only that function, so the failure has to
        // be asked for here before the wizard is used.
        if (HasFatalFailure())
            return;
        wizard.SetProgramFolder(ProgramFolder());
        ShowHost();
        // Several tests depend on keyboard focus moving between boxes, which works reliably only
        // in an active window.
        QApplication::setActiveWindow(&host);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
        // What the configuration type page's Next does for the custom road.
        wizard.SetConfigType(configTypeCustom);
        ASSERT_TRUE(wizard.InitInstallation());
    }

    QString Port() { return QString::number(Sim().Port()); }

    platform::win::ScriptedDialogs dialogs;
};

// Puts the name page, already filled from the custom template, into the host window.
class NamePageTest : public CustomPagesTest
{
protected:
    void SetUp() override
    {
        CustomPagesTest::SetUp();
        page = new ctlWPGName(framework, &wizard, &host);
        // Set before ShowPage, so the page is filled with encryption reported as available
        // whatever the machine offers.
        page->SetEncryptionQuery([](bool &available) {
            available = true;
            return true;
        });
        page->setGeometry(20, 80, 600, 260);
        page->show();
        // Starts as true, so the assertion below also proves that ShowPage clears the flag itself
        // and does not just leave it alone.
        bool cancel = true;
        page->ShowPage(cancel);
        ASSERT_FALSE(cancel);
    }

    // Types into a box as a user would, then leaves it.
    void Type(QLineEdit *box, const QString &text)
    {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
        // Moving the focus sets off what the page does when a box is left. The name box takes the
        // focus, except when it was the one typed into.
        page->txtDatabaseName == box ? page->txtServerName->setFocus() : page->txtDatabaseName->setFocus();
    }

    // Fills the page for a server that counts as remote. The address leads to the same simulator,
    // but it is not "<Local>", so the login is checked without a second server being needed.
    void EnterRemote(const QString &name, const QString &password)
    {
        // The server comes first for two reasons: leaving the box splits the port off into its own
        // box, and the login boxes accept no keys until the server is something other than the
        // plain local one.
        Type(page->txtServerName, u"127.0.0.1:"_s + Port());
        Type(page->txtDatabaseName, name);
        Type(page->txtServerUser, u"root"_s);
        Type(page->txtServerPassword, password);
    }

    ctlWPGName *page = nullptr;
};

TEST_F(NamePageTest, ShowsTheTemplateAndAsksForALoginOnlyForARemoteServer)
{
    EXPECT_EQ(framework->HeaderTitle(), u"Database Instance Name"_s);
    EXPECT_EQ(page->txtServerName->text(), u"<Local>"_s);
    EXPECT_TRUE(page->txtPort->text().isEmpty());
    EXPECT_EQ(page->txtDatabaseName->text(), u"QUENZ2"_s); // the next free number
    EXPECT_FALSE(page->chkEncryption->isEnabled() && page->chkEncryption->isChecked());
    EXPECT_FALSE(page->txtServerUser->isEnabled());
    EXPECT_EQ(Next(), zempagehost::wbsEnabled);

    struct Case
    {
        QString server;
        QString port;
        QString name;
        QString login;
        bool loginEnabled;
        int next;
    };
    // The login boxes open for a named server that is not local, or for the local one with a port.
    // Next needs a server, a name that is not blank and, for another host, a login: "dbhost"
    // without a user stays grey and with "root" it is enabled. The local server with port 7210
    // opens the login boxes but does not insist on them.
    const Case cases[] = {
        {u"<Local>"_s, u""_s, u" "_s, u""_s, false, zempagehost::wbsVisible},
        {u"<local>"_s, u"7210"_s, u"db"_s, u""_s, true, zempagehost::wbsEnabled},
        {u"dbhost"_s, u""_s, u"db"_s, u""_s, true, zempagehost::wbsVisible},
        {u"dbhost"_s, u""_s, u"db"_s, u"root"_s, true, zempagehost::wbsEnabled},
        {u""_s, u""_s, u"db"_s, u""_s, false, zempagehost::wbsVisible},
    };
    // Set once for all rows, so in the "dbhost" rows the user name alone decides about Next.
    page->txtServerPassword->setText(u"pw"_s);
    for (const Case &c : cases) {
        SCOPED_TRACE(QString(c.server + u"|" + c.port + u"|" + c.login).toStdString());
        page->txtServerName->setText(c.server);
        page->txtPort->setText(c.port);
        page->txtDatabaseName->setText(c.name);
        page->txtServerUser->setText(c.login);
        EXPECT_EQ(page->txtServerUser->isEnabled(), c.loginEnabled);
        EXPECT_EQ(page->txtServerPassword->isEnabled(), c.loginEnabled);
        EXPECT_EQ(Next(), c.next);
    }
    // The boxes keep their limits: digits in the port, eight characters in the name.
    page->txtPort->clear();
    page->txtPort->setFocus();
    // Sent as key presses because setText would bypass the box's validator. From "72a-10" the
    // letter and the minus sign are refused, which leaves 7210.
    QTest::keyClicks(page->txtPort, u"72a-10"_s);
    EXPECT_EQ(page->txtPort->text(), u"7210"_s);
    page->txtDatabaseName->clear();
    page->txtDatabaseName->setFocus();
    QTest::keyClicks(page->txtDatabaseName, u"abcdefghij"_s);
    EXPECT_EQ(page->txtDatabaseName->text(), u"abcdefgh"_s);
}

TEST_F(NamePageTest, LeavingTheServerBoxSplitsADigitPortAndRestoresTheLocalServer)
{
    struct Case
    {
        QString typed;
        QString server;
        QString port;
    };
    // Only a part after the colon made of digits is a port: "dbhost:7210" becomes host and 7210,
    // while "dbhost:abc" stays whole. An empty or blank box turns back into "<Local>". In the last
    // three rows the port box is not touched.
    const Case cases[] = {{u"dbhost:7210"_s, u"dbhost"_s, u"7210"_s},
                          {u"dbhost:abc"_s, u"dbhost:abc"_s, u"99"_s},
                          {u""_s, u"<Local>"_s, u"99"_s},
                          {u"  "_s, u"<Local>"_s, u"99"_s}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // A known value beforehand, so a port that was left alone can be told from one that was
        // cleared.
        page->txtPort->setText(u"99"_s);
        Type(page->txtServerName, c.typed);
        EXPECT_EQ(page->txtServerName->text(), c.server);
        EXPECT_EQ(page->txtPort->text(), c.port);
    }
}

TEST_F(NamePageTest, LocalNextRefusesATakenNameAndStoresANewOneUpperCased)
{
    // Typed in lower case but found as QUENZ1, since the name is upper-cased before it is
    // compared. The template still has QUENZ2 afterwards, so a refused name is not stored.
    Type(page->txtDatabaseName, u"quenz1"_s);
    bool cancel = false;
    page->NextClick(cancel);
    EXPECT_TRUE(cancel);
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].prompt, u"A database with the name 'QUENZ1' already exists."_s);
    EXPECT_EQ(dialogs.Calls()[0].title, u"Database Already Exists"_s);
    EXPECT_EQ(wizard.Template()->DatabaseName(), u"QUENZ2"_s);

    // An emptied server box that was not left yet (Next by the Enter key) is the local server.
    page->txtServerName->setText(QString());
    page->txtServerUser->setText(u"root"_s);
    page->txtServerPassword->setText(u"rootpw"_s);
    page->NextClick(cancel);
    EXPECT_TRUE(cancel);
    // The flag was still true from the first attempt, so it is the second message that proves the
    // name was checked again.
    ASSERT_EQ(dialogs.Calls().size(), 2u);
    EXPECT_EQ(dialogs.Calls()[1].title, u"Database Already Exists"_s);

    // Set by hand as if the operator page had been filled; accepting another name has to clear it
    // so that the page fills itself anew.
    wizard.SetInitAuthorization(true);
    Type(page->txtDatabaseName, u"mydb"_s);
    page->NextClick(cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(dialogs.Calls().size(), 2u); // neither a message nor a login check
    EXPECT_EQ(wizard.Template()->DatabaseName(), u"MYDB"_s);
    EXPECT_EQ(wizard.Template()->ServerName(), u"<Local>"_s);
    EXPECT_FALSE(wizard.DatabaseExists());
    EXPECT_FALSE(wizard.InitAuthorization());
}

// With a port the local server takes the other path: a name in use is not refused as in the test
// before, but accepted and recorded as an existing instance. The reinstall flag stays off, and no
// question is asked on this page.
TEST_F(NamePageTest, AnExistingInstanceNamedWithItsPortLeadsToInitializing)
{
    // A port for the local server: the login group opens, but no login is needed or checked.
    Type(page->txtPort, Port());
    EXPECT_TRUE(page->txtServerUser->isEnabled());
    Type(page->txtDatabaseName, u"sales"_s);
    EXPECT_EQ(Next(), zempagehost::wbsEnabled);
    bool cancel = false;
    page->NextClick(cancel);
    EXPECT_FALSE(cancel);
    EXPECT_TRUE(dialogs.Calls().empty());
    EXPECT_TRUE(wizard.DatabaseExists());
    EXPECT_FALSE(wizard.DatabaseReinstall());
    EXPECT_EQ(wizard.Template()->Port(), Sim().Port());
    EXPECT_FALSE(wizard.InitInstallations());
}

// Follows the order inside Next for a remote server: refresh the server's data, check the system
// login, write the template. Each stage leaves a trace, so the checks after every attempt show how
// far it got.
TEST_F(NamePageTest, RemoteNextChecksTheSystemLoginAndAdaptsTheCustomTemplate)
{
    // The custom template starts with volume paths below a placeholder for the local data folder,
    // which makes no sense on another host; the accepted remote server below has to replace them.
    ASSERT_TRUE(wizard.Template()->Volumes()->Item(1)->Location().startsWith(u"${INDEPDATA}"_s));
    // Set so that the refresh becomes visible: a server that was read anew clears the flag, and
    // the installations page then rebuilds its list.
    wizard.SetInitInstallations(true);
    EnterRemote(u"remote1"_s, u"wrong"_s);
    bool cancel = false;
    page->NextClick(cancel);
    EXPECT_TRUE(cancel);
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].title, u"Error"_s);
    EXPECT_TRUE(dialogs.Calls()[0].prompt.startsWith(u"-"_s)) << dialogs.Calls()[0].prompt.toStdString();
    // The message must not repeat the password that was typed.
    EXPECT_FALSE(dialogs.Calls()[0].prompt.contains(u"wrong"_s));
    // The server was refreshed already; nothing was written.
    EXPECT_FALSE(wizard.InitInstallations());
    EXPECT_EQ(wizard.Template()->ServerName(), u"<Local>"_s);
    EXPECT_TRUE(wizard.Template()->SYSPassword().isEmpty());

    Type(page->txtServerPassword, u"rootpw"_s);
    page->NextClick(cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(dialogs.Calls().size(), 1u);
    const auto tpl = wizard.Template();
    EXPECT_EQ(tpl->ServerName(), u"127.0.0.1"_s);
    EXPECT_EQ(tpl->Port(), Sim().Port());
    EXPECT_EQ(tpl->DatabaseName(), u"REMOTE1"_s);
    EXPECT_EQ(tpl->SYSUsername(), u"root"_s);
    EXPECT_EQ(tpl->SYSPassword(), u"rootpw"_s);
    EXPECT_FALSE(wizard.DatabaseExists());
    // A remote server gets volume names without the local folders.
    ASSERT_GE(tpl->Volumes()->Count(), 1);
    EXPECT_EQ(tpl->Volumes()->Item(1)->Location(), u"DATA_0001"_s);

    // Unchanged: neither a refresh nor a login check (both would fail now).
    wizard.SetInitInstallations(true);
    ASSERT_TRUE(Sim().InjectFault(u"command=user_system error=\"-24988,ERR_SQL:refused\" count=always"_s));
    ASSERT_TRUE(Sim().InjectFault(u"command=installation_enum error=\"-24988,ERR_SQL:down\" count=always"_s));
    page->NextClick(cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_TRUE(wizard.InitInstallations());

    // Only the password changed: the login is checked, the server is not refreshed.
    Type(page->txtServerPassword, u"other"_s);
    page->NextClick(cancel);
    EXPECT_TRUE(cancel);
    ASSERT_EQ(dialogs.Calls().size(), 2u);
    // The text comes from the fault on user_system and not from the one on installation_enum,
    // which would say "down". So the login check was the first command that was sent.
    EXPECT_TRUE(dialogs.Calls()[1].prompt.contains(u"refused"_s)) << dialogs.Calls()[1].prompt.toStdString();
    EXPECT_TRUE(wizard.InitInstallations());
    EXPECT_EQ(tpl->SYSPassword(), u"rootpw"_s);
}

// Nothing is expected to listen on port 1, so already the refresh fails. In contrast to a refused
// login, the installations flag therefore stays set, and the template keeps the local server and
// port 0.
TEST_F(NamePageTest, AnUnreachableServerKeepsThePageAndWritesNothing)
{
    wizard.SetInitInstallations(true);
    Type(page->txtServerName, u"127.0.0.1:1"_s);
    Type(page->txtServerUser, u"root"_s);
    Type(page->txtServerPassword, u"rootpw"_s);
    bool cancel = false;
    page->NextClick(cancel);
    EXPECT_TRUE(cancel);
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].title, u"Error"_s);
    EXPECT_TRUE(wizard.InitInstallations());
    EXPECT_EQ(wizard.Template()->ServerName(), u"<Local>"_s);
    EXPECT_EQ(wizard.Template()->Port(), 0);
}

TEST_F(NamePageTest, APortBeyondThirtyTwoBitsIsRefused)
{
    // The value is above 4294967295, the largest number that fits into 32 bits. It consists of
    // digits only, so the range has to be checked in Next, which names the text in its message and
    // leaves the template's port at 0.
    page->txtPort->setText(u"9999999999"_s);
    bool cancel = false;
    page->NextClick(cancel);
    EXPECT_TRUE(cancel);
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_TRUE(dialogs.Calls()[0].prompt.contains(u"9999999999"_s));
    EXPECT_EQ(wizard.Template()->Port(), 0);
}

TEST_F(NamePageTest, EncryptionThatCannotBeOfferedIsHiddenAndStoredOff)
{
    wizard.Template()->SetEncryption(true);
    // Makes ShowPage fill the page again; SetUp has already done so once with encryption
    // available.
    wizard.SetInitName(false);
    page->SetEncryptionQuery([](bool &available) {
        available = false;
        return true;
    });
    bool cancel = false;
    page->ShowPage(cancel);
    EXPECT_TRUE(page->chkEncryption->isHidden());
    EXPECT_EQ(page->chkEncryption->text(), u"Encryption not available."_s);
    page->NextClick(cancel);
    EXPECT_FALSE(cancel);
    // The template started with encryption on, so Next has actively written the value of the
    // hidden box as off.
    EXPECT_FALSE(wizard.Template()->Encryption());
}

TEST_F(NamePageTest, ReinstallQuestionNamesServerAndInstance)
{
    // The answer has to be waiting before the call, because the question is asked and answered
    // inside ReinstallDB. Yes gives true, No gives false.
    dialogs.Answer(platform::win::vbYes);
    EXPECT_TRUE(page->ReinstallDB(u"dbhost"_s, u"SALES"_s));
    dialogs.Answer(platform::win::vbNo);
    EXPECT_FALSE(page->ReinstallDB(u"dbhost"_s, u"SALES"_s));
    ASSERT_EQ(dialogs.Calls().size(), 2u);
    EXPECT_EQ(dialogs.Calls()[0].prompt,
              u"The database instance 'dbhost:SALES' already exists. If you initialize this "
              u"database instance all data will be lost. Do you want to initialize this "
              u"database instance?"_s);
    EXPECT_EQ(dialogs.Calls()[0].title, u"Zemwork"_s);
}

// An older server that does not know the system logon check.
class NamePageOldServerTest : public NamePageTest
{
protected:
    // Replaces the default attributes as a whole, so this server also has no further
    // installations.
    QString ServerAttributes() const override { return QStringLiteral("userSystem=\"NO\""); }
};

// Unlike a refused login, a server that cannot check one is no reason to stay: no message appears,
// and the unchecked password is stored for the later steps.
TEST_F(NamePageOldServerTest, ALoginTheServerCannotCheckGoesOn)
{
    EnterRemote(u"remote2"_s, u"anything"_s);
    bool cancel = false;
    page->NextClick(cancel);
    EXPECT_FALSE(cancel);
    EXPECT_TRUE(dialogs.Calls().empty());
    EXPECT_EQ(wizard.Template()->DatabaseName(), u"REMOTE2"_s);
    EXPECT_EQ(wizard.Template()->SYSPassword(), u"anything"_s);
}

// Prepares the installations page without filling it, as the tests first change the template's
// version and minimum version.
class InstallationsPageTest : public CustomPagesTest
{
protected:
    void SetUp() override
    {
        CustomPagesTest::SetUp();
        page = new ctlWPGInstallations(framework, &wizard, &host);
        page->setGeometry(20, 80, 600, 260);
        page->show();
    }
    // Turns each row into "version path". List items count from 1.
    QStringList Rows() const
    {
        QStringList rows;
        for (int index = 1; index <= page->lvwInstallations->ListItems().Count(); ++index) {
            const auto &row = page->lvwInstallations->ListItems().Item(index);
            rows.append(row.Text() + u' ' + row.SubItems(1));
        }
        return rows;
    }
    // Gives an empty text when no row is selected, which is also what the case with an empty list
    // expects.
    QString Selected() const
    {
        const auto *row = page->lvwInstallations->SelectedItem();
        return row ? row->Text() + u' ' + row->SubItems(1) : QString();
    }
    void Show()
    {
        bool cancel = true;
        page->ShowPage(cancel);
        ASSERT_FALSE(cancel);
    }

    zemassets::Resource resource;
    ctlWPGInstallations *page = nullptr;
};

TEST_F(InstallationsPageTest, ListsWhatTheTemplateAcceptsAndPreselectsItsVersion)
{
    struct Case
    {
        QString minimum;
        QString version;
        QStringList rows;
        QString selected;
    };
    const Case cases[] = {
        {u""_s, u"7.5.00.31"_s,
         {u"7.6.00.10 /opt/zem/7.6.00"_s, u"7.1.00.00 /opt/zem/71"_s, u"7.5.00.31 /opt/zem/inst"_s,
          u"7.5.00.31 /opt/zem/inst2"_s},
         u"7.5.00.31 /opt/zem/inst2"_s},
        {u"7.5.00.00"_s, u"7.4.03.10"_s,
         {u"7.6.00.10 /opt/zem/7.6.00"_s, u"7.5.00.31 /opt/zem/inst"_s, u"7.5.00.31 /opt/zem/inst2"_s},
         u"7.6.00.10 /opt/zem/7.6.00"_s},
        {u"8.0.00.00"_s, u"7.6.00.10"_s, {}, u""_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.minimum.toStdString());
        auto minimum = std::make_shared<zemobjects::Version>();
        minimum->SetText(c.minimum);
        wizard.Template()->SetMinVersion(minimum);
        wizard.Template()->Version()->SetText(c.version);
        // The list is built only while this flag is off. The advanced flag is set to the opposite
        // of what is expected, so its clearing by the new list can be seen.
        wizard.SetInitInstallations(false);
        wizard.SetInitAdvanced(true);
        Show();
        EXPECT_EQ(framework->HeaderTitle(), u"Installations"_s);
        EXPECT_EQ(Rows(), c.rows);
        EXPECT_EQ(Selected(), c.selected);
        EXPECT_EQ(Next(), c.rows.isEmpty() ? zempagehost::wbsVisible : zempagehost::wbsEnabled);
        EXPECT_FALSE(wizard.InitAdvanced());
        EXPECT_TRUE(wizard.InitInstallations());
    }
    // The first row has its own picture.
    wizard.Template()->SetMinVersion(std::make_shared<zemobjects::Version>());
    wizard.SetInitInstallations(false);
    Show();
    auto &items = page->lvwInstallations->ListItems();
    EXPECT_EQ(items.Item(1).SmallIcon(), resource.Image16ID(156));
    EXPECT_EQ(items.Item(2).SmallIcon(), resource.Image16ID(155));
}

TEST_F(InstallationsPageTest, AnotherInstallationMakesTheLaterPagesFillAgain)
{
    const auto tpl = wizard.Template();
    // Version and path are those of the first row, the server's own installation, so that row is
    // selected on showing and the first Next changes nothing.
    tpl->Version()->SetText(u"7.6.00.10"_s);
    tpl->SetInstallPath(u"/opt/zem/7.6.00"_s);
    Show();
    // Both flags are set as though the later pages had been filled already. Next may clear them
    // only when the installation really differs.
    wizard.SetInitAdvanced(true);
    wizard.SetInitInstanceType(true);
    bool cancel = true;
    page->NextClick(cancel); // the same installation
    EXPECT_FALSE(cancel);
    EXPECT_TRUE(wizard.InitAdvanced() && wizard.InitInstanceType());

    // The selection stays between showings as long as the list is not built again.
    page->lvwInstallations->SetSelectedItem(&page->lvwInstallations->ListItems().Item(4));
    Show();
    EXPECT_EQ(Selected(), u"7.5.00.31 /opt/zem/inst2"_s);
    page->NextClick(cancel);
    EXPECT_EQ(tpl->Version()->Text(), u"7.5.00.31"_s);
    EXPECT_EQ(tpl->InstallPath(), u"/opt/zem/inst2"_s);
    EXPECT_FALSE(wizard.InitAdvanced());
    EXPECT_FALSE(wizard.InitInstanceType());
}

TEST_F(InstallationsPageTest, DoubleClickOnARowGoesOnAndOnEmptySpaceDoesNothing)
{
    Show();
    int next = 0;
    // Counts how often the framework starts a Next, which is how a double click on a row goes on.
    QObject::connect(framework, &zempagehost::Framework::NextClickBefore, framework,
                     [&next](bool &) { ++next; });
    QWidget *viewport = page->lvwInstallations->viewport();
    const QRect first = page->lvwInstallations->visualItemRect(&page->lvwInstallations->ListItems().Item(1));
    // A point four pixels above the lower edge; the assertion below makes sure that the rows
    // really end before it.
    const QPoint empty(first.center().x(), viewport->height() - 4);
    ASSERT_EQ(page->lvwInstallations->itemAt(empty), nullptr);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, empty);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, empty);
    EXPECT_EQ(next, 0);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, first.center());
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, first.center());
    EXPECT_EQ(next, 1);
}

// Only creates the page; each test sets operator and password in the template first and then calls
// Show.
class AuthorizationPageTest : public CustomPagesTest
{
protected:
    void SetUp() override
    {
        CustomPagesTest::SetUp();
        page = new ctlWPGAuthorization(framework, &wizard, &host);
    }
    void Show()
    {
        bool cancel = true;
        page->ShowPage(cancel);
        ASSERT_FALSE(cancel);
    }
    ctlWPGAuthorization *page = nullptr;
};

TEST_F(AuthorizationPageTest, NewInstanceWantsTheSamePasswordTwiceAndStoresItTrimmed)
{
    // With no operator in the template a new instance gets the default name ZEM, but no default
    // password, so Next starts grey.
    wizard.Template()->SetZEMUsername(QString());
    wizard.Template()->SetZEMPassword(QString());
    Show();
    EXPECT_EQ(framework->HeaderTitle(), u"Authorization"_s);
    EXPECT_EQ(page->txtZEMUser->text(), u"ZEM"_s);
    EXPECT_TRUE(page->txtZEMPassword->text().isEmpty());
    EXPECT_FALSE(page->txtZEMConfirm->isHidden());
    EXPECT_EQ(Next(), zempagehost::wbsVisible);
    struct Case
    {
        QString user;
        QString password;
        QString confirm;
        int next;
    };
    // The two passwords are compared exactly as typed, so a trailing blank or a different case is
    // enough to keep Next grey. Blanks alone count as no user and no password. In the last row
    // both passwords carry the same blanks, so Next opens, and the blanks are removed only on
    // storing: " secret " becomes "secret".
    const Case cases[] = {
        {u"ZEM"_s, u"secret"_s, u"secret "_s, zempagehost::wbsVisible},
        {u"ZEM"_s, u"secret"_s, u"Secret"_s, zempagehost::wbsVisible},
        {u"   "_s, u"secret"_s, u"secret"_s, zempagehost::wbsVisible},
        {u"ZEM"_s, u"  "_s, u"  "_s, zempagehost::wbsVisible},
        {u" admin "_s, u" secret "_s, u" secret "_s, zempagehost::wbsEnabled},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString(c.user + u"|" + c.password + u"|" + c.confirm).toStdString());
        page->txtZEMUser->setText(c.user);
        page->txtZEMPassword->setText(c.password);
        page->txtZEMConfirm->setText(c.confirm);
        EXPECT_EQ(Next(), c.next);
    }
    bool cancel = true;
    page->NextClick(cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(wizard.Template()->ZEMUsername(), u"admin"_s);
    EXPECT_EQ(wizard.Template()->ZEMPassword(), u"secret"_s);
    // For a new instance Next only stores the data; there is nothing yet to log on to.
    EXPECT_FALSE(wizard.DatabaseConnected());

    // Filled once per clearing of the flag: typed text stays, a cleared flag refills.
    page->txtZEMUser->setText(u"typed"_s);
    Show();
    EXPECT_EQ(page->txtZEMUser->text(), u"typed"_s);
    wizard.SetInitAuthorization(false);
    Show();
    EXPECT_EQ(page->txtZEMUser->text(), u"admin"_s);
    EXPECT_EQ(page->txtZEMConfirm->text(), u"secret"_s);
}

// For an existing instance the page serves as a logon: the second password box is hidden and Next
// connects with what was entered. The page keeps the user there until that succeeds.
TEST_F(AuthorizationPageTest, InitializingLogsOnAtOnceAndStaysOnARefusedLogon)
{
    const auto tpl = wizard.Template();
    tpl->SetServerName(Sim().Address());
    tpl->SetDatabaseName(u"SALES"_s);
    tpl->SetZEMUsername(QString());
    tpl->SetZEMPassword(QString());
    // This flag decides between the two forms of the page and has to be set before it is filled.
    wizard.SetDatabaseReinstall(true);
    Show();
    EXPECT_TRUE(page->txtZEMUser->text().isEmpty()); // no default operator
    EXPECT_TRUE(page->txtZEMConfirm->isHidden());
    page->txtZEMUser->setText(u"dbm"_s);
    // An unusual text, so finding it in the error message could not be a coincidence.
    page->txtZEMPassword->setText(u"Qx7Kp2"_s);
    EXPECT_EQ(page->txtZEMConfirm->text(), u"Qx7Kp2"_s); // follows the password
    EXPECT_EQ(Next(), zempagehost::wbsEnabled);
    bool cancel = false;
    page->NextClick(cancel);
    EXPECT_TRUE(cancel);
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].title, u"Error"_s);
    EXPECT_FALSE(dialogs.Calls()[0].prompt.contains(u"Qx7Kp2"_s)) << dialogs.Calls()[0].prompt.toStdString();
    EXPECT_EQ(tpl->ZEMPassword(), u"Qx7Kp2"_s); // written before the logon
    EXPECT_FALSE(wizard.Database()->Connected());

    page->txtZEMPassword->setText(u"dbm"_s);
    // The second attempt starts with the flag still true and the refused password in the template,
    // so it shows that Next replaces both and connects again.
    page->NextClick(cancel);
    EXPECT_FALSE(cancel);
    EXPECT_TRUE(wizard.Database()->Connected());
    EXPECT_EQ(wizard.Database()->DatabaseName(), u"SALES"_s);
}

// Pages that need no server.
class OfflinePages2Test : public testing::PageHostTest<::testing::Test>
{
protected:
    void SetUp() override { ShowHost(); }
};

TEST_F(OfflinePages2Test, ParameterModeFollowsTheTemplateAndOffersCurrentOnlyForAnExistingInstance)
{
    struct Case
    {
        zemsettings::InstallTemplateParamInitModeConstants mode;
        bool reinstall;
        int selected;
        bool currentEnabled;
    };
    // The options stand in the order initialize, copy, restore, current. An empty or unknown mode
    // such as 5 falls back to option 0. The current parameters can be chosen only for an existing
    // instance, where they are also preselected: the last row asks for copying and still gets
    // option 3.
    const Case cases[] = {
        {zemsettings::intParamInitModeInit, false, 0, false},
        {zemsettings::intParamInitModeCopy, false, 1, false},
        {zemsettings::intParamInitModeRestore, false, 2, false},
        {zemsettings::intParamInitModeCurrent, false, 3, false},
        {zemsettings::intParamInitModeNone, false, 0, false},
        {zemsettings::InstallTemplateParamInitModeConstants(5), false, 0, false},
        {zemsettings::intParamInitModeCopy, true, 3, true},
    };
    // Indexed by option, not by the mode put in. So the rows with no mode and with mode 5 end up
    // as initialize in the template after Next.
    constexpr zemsettings::InstallTemplateParamInitModeConstants Stored[4] = {
        zemsettings::intParamInitModeInit, zemsettings::intParamInitModeCopy,
        zemsettings::intParamInitModeRestore, zemsettings::intParamInitModeCurrent};
    for (const Case &c : cases) {
        // Mode times ten plus the reinstall flag, so a trace of 11 would mean mode 1 with an
        // existing instance.
        SCOPED_TRACE(int(c.mode) * 10 + int(c.reinstall));
        wizard.Template()->SetParamInitMode(c.mode);
        wizard.SetDatabaseReinstall(c.reinstall);
        wizard.SetInitParamInitMode(false);
        ctlWPGParamInitMode page(framework, &wizard, &host);
        bool cancel = true;
        page.ShowPage(cancel);
        EXPECT_FALSE(cancel);
        EXPECT_EQ(framework->HeaderTitle(), u"Parameter Initialization"_s);
        EXPECT_TRUE(page.optMode[c.selected]->isChecked());
        EXPECT_EQ(page.optMode[3]->isEnabled(), c.currentEnabled);
        EXPECT_EQ(Next(), zempagehost::wbsEnabled);
        page.NextClick(cancel);
        EXPECT_FALSE(cancel);
        EXPECT_EQ(wizard.Template()->ParamInitMode(), Stored[c.selected]);
    }
    // The user's choice stays while the page is filled.
    ctlWPGParamInitMode page(framework, &wizard, &host);
    wizard.SetDatabaseReinstall(false);
    wizard.SetInitParamInitMode(false);
    bool cancel = false;
    page.ShowPage(cancel);
    page.optMode[2]->click();
    // The first showing has set the page's flag, so this one must not read the template again,
    // which would undo the click.
    page.ShowPage(cancel);
    EXPECT_TRUE(page.optMode[2]->isChecked());
    page.NextClick(cancel);
    EXPECT_EQ(wizard.Template()->ParamInitMode(), zemsettings::intParamInitModeRestore);
}

// Runs the instance type page over releases that offer different sets of types. It checks what is
// shown, what can be chosen, what is preselected and what Next stores.
TEST_F(OfflinePages2Test, InstanceTypesFollowTheRelease)
{
    using namespace zemsettings;
    struct Case
    {
        QString version;
        InstallTemplateInstanceTypeConstants type;
        QStringList shown;   // captions of the visible options
        QString enabled;     // E or D per visible option
        int selected;
        int choose;          // -1: keep the selection
        InstallTemplateInstanceTypeConstants stored;
    };
    const QStringList before75{u"Pelox OLTP"_s, u"Ambrel"_s, u"Pelox Kivora"_s,
                               u"Pelox OLAP"_s, u"Pelox OLAP Archive"_s, u"Pelox Talven"_s};
    const Case cases[] = {
        {u"7.6.00.10"_s, intInstanceTypeArchive, {u"OLTP"_s, u"Ambrel"_s}, u"EE"_s, 0, -1,
         intInstanceTypeOLTP},
        {u"7.6.00.10"_s, intInstanceTypeAmbrel, {u"OLTP"_s, u"Ambrel"_s}, u"EE"_s, 1, -1,
         intInstanceTypeAmbrel},
        {u"7.5.00.31"_s, intInstanceTypeOLAPArchive, {u"OLTP"_s, u"Ambrel"_s, u"Archive"_s},
         u"EEE"_s, 0, -1, intInstanceTypeOLTP},
        {u"7.5.00.31"_s, intInstanceTypeOLTP, {u"OLTP"_s, u"Ambrel"_s, u"Archive"_s}, u"EEE"_s, 0,
         2, intInstanceTypeArchive},
        {u"7.4.01.00"_s, intInstanceTypeOLTP, before75, u"DEDDDD"_s, 1, -1, intInstanceTypeAmbrel},
        {u"7.4.02.00"_s, intInstanceTypeTalven, before75, u"EEDDDD"_s, 5, -1,
         intInstanceTypeTalven},
        {u"7.4.03.10"_s, intInstanceTypeKivora, before75, u"EEEEDE"_s, 2, -1,
         intInstanceTypeKivora},
        {u"7.4.04.01"_s, intInstanceTypeOLTP, before75, u"EEEEEE"_s, 0, 4,
         intInstanceTypeOLAPArchive},
        {u"7.3.00.20"_s, intInstanceTypeAmbrel, before75, u"EDEEDE"_s, 1, -1,
         intInstanceTypeAmbrel},
        {u""_s, intInstanceTypeNone, before75, u"EEEEDD"_s, 0, -1, intInstanceTypeOLTP},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.version.toStdString() + " type " + std::to_string(c.type));
        wizard.Template()->Version()->SetText(c.version);
        wizard.Template()->SetInstanceType(c.type);
        wizard.SetInitInstanceType(false);
        ctlWPGInstanceType page(framework, &wizard, &host);
        page.resize(560, 260);
        bool cancel = true;
        page.ShowPage(cancel);
        EXPECT_FALSE(cancel);
        EXPECT_EQ(framework->HeaderTitle(), u"Instance Type"_s);
        QStringList shown;
        QString enabled;
        // Asks isHidden because the page itself is never shown here, and isVisible would be false
        // for all its options. The letters follow the visible options, so "DEDDDD" means that just
        // the second one can be chosen.
        for (QRadioButton *option : page.optInstType) {
            if (option->isHidden())
                continue;
            shown.append(option->text());
            enabled += option->isEnabled() ? u'E' : u'D';
        }
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(enabled, c.enabled);
        EXPECT_TRUE(page.optInstType[c.selected]->isChecked());
        // A template without a version is shown as 0.0.00.00.
        EXPECT_EQ(page.lblInfo->Text(),
                  u"<img 0> <li>Select an instance type for the database instance of version <b>"_s
                      + (c.version.isEmpty() ? u"0.0.00.00"_s : c.version) + u"</b>."_s);
        if (c.choose >= 0)
            page.optInstType[c.choose]->click();
        page.NextClick(cancel);
        EXPECT_FALSE(cancel);
        EXPECT_EQ(wizard.Template()->InstanceType(), c.stored);
    }
}

TEST_F(OfflinePages2Test, TheDescriptionFollowsTheChosenType)
{
    ctlWPGInstanceType page(framework, &wizard, &host);
    // Deliberately low, so the long description cannot fit and the scroll bar has to come into
    // play.
    page.resize(560, 150);
    page.show();
    wizard.Template()->Version()->SetText(u"7.6.00.10"_s);
    wizard.Template()->SetInstanceType(zemsettings::intInstanceTypeOLTP);
    bool cancel = false;
    page.ShowPage(cancel);
    EXPECT_TRUE(page.lblDescription->Text().startsWith(u"Quenz is a relational database system"_s));
    page.optInstType[1]->click();
    // A click on another option must change the description at once, without Next or a new
    // showing.
    EXPECT_EQ(page.lblDescription->Text(), ctlWPGInstanceType::DescriptionText(2008));
    // The long text scrolls inside its pane.
    EXPECT_GT(page.lblDescription->height(), page.scbDescription->viewport()->height());
    EXPECT_GT(page.scbDescription->verticalScrollBar()->maximum(), 0);

    wizard.Template()->Version()->SetText(u"7.4.04.01"_s);
    wizard.Template()->SetInstanceType(zemsettings::intInstanceTypeAmbrel);
    wizard.SetInitInstanceType(false);
    page.ShowPage(cancel); // Ambrel stays selected: the pane keeps its text
    EXPECT_EQ(page.lblDescription->Text(), ctlWPGInstanceType::DescriptionText(2008));
    page.optInstType[0]->click();
    EXPECT_TRUE(page.lblDescription->Text().startsWith(u"Pelox OLTP is a database instance type"_s));
    page.optInstType[4]->click();
    EXPECT_EQ(page.lblDescription->Text(), ctlWPGInstanceType::DescriptionText(2004));
}

// Places the page that offers the server's instances as a source of parameters; the simulator has
// QUENZ1 and SALES.
class ParamsFromDBPageTest : public CustomPagesTest
{
protected:
    void SetUp() override
    {
        CustomPagesTest::SetUp();
        page = new ctlWPGParamsFromDB(framework, &wizard, &host);
        page->setGeometry(20, 80, 600, 260);
        page->show();
    }
    QStringList Rows() const
    {
        QStringList rows;
        for (int index = 1; index <= page->lvwDatabases->ListItems().Count(); ++index)
            rows.append(page->lvwDatabases->ListItems().Item(index).Text());
        return rows;
    }
    ctlWPGParamsFromDB *page = nullptr;
};

TEST_F(ParamsFromDBPageTest, ListsTheServersInstancesAndSelectsTheFirstOnEveryShowing)
{
    bool cancel = true;
    page->ShowPage(cancel);
    ASSERT_FALSE(cancel);
    EXPECT_EQ(framework->HeaderTitle(), u"Parameters Database"_s);
    EXPECT_EQ(Rows(), (QStringList{u"QUENZ1"_s, u"SALES"_s}));
    const auto &second = page->lvwDatabases->ListItems().Item(2);
    EXPECT_EQ(second.SubItems(1), u"7.6.00.10"_s);
    EXPECT_EQ(second.SubItems(2), u"/opt/zem/7.6.00"_s);
    EXPECT_EQ(Next(), zempagehost::wbsEnabled);
    page->lvwDatabases->SetSelectedItem(&page->lvwDatabases->ListItems().Item(2));
    page->NextClick(cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(wizard.Template()->ParamsFromDatabase(), u"SALES"_s);

    // SALES was chosen and stored a moment ago, yet the new showing selects the first row again,
    // and a Next without a click then overwrites the stored name with QUENZ1.
    page->ShowPage(cancel);
    EXPECT_EQ(page->lvwDatabases->SelectedItem()->Text(), u"QUENZ1"_s);
    page->NextClick(cancel);
    EXPECT_EQ(wizard.Template()->ParamsFromDatabase(), u"QUENZ1"_s);

    // A row pressed once: a double click anywhere in the list goes on.
    int next = 0;
    QObject::connect(framework, &zempagehost::Framework::NextClickBefore, framework,
                     [&next](bool &) { ++next; });
    QWidget *viewport = page->lvwDatabases->viewport();
    const QRect first = page->lvwDatabases->visualItemRect(&page->lvwDatabases->ListItems().Item(1));
    const QPoint empty(first.center().x(), viewport->height() - 4);
    // The first row is selected by the showing itself, but that is not enough: without a mouse
    // press on a row the double click is ignored. After the click on the row the same double click
    // on empty space counts.
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, empty);
    EXPECT_EQ(next, 0);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, first.center());
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, empty);
    EXPECT_EQ(next, 1);
}

TEST_F(ParamsFromDBPageTest, InitializingReadsTheListAndStaysAwayWhenItCannot)
{
    // When initializing, the page reads the list from the server named in the template, so an
    // unreachable one is noticed here.
    wizard.SetInstallType(installTypeInitialize);
    wizard.Template()->SetServerName(u"127.0.0.1"_s);
    wizard.Template()->SetPort(1); // nothing listens there
    bool cancel = false;
    page->ShowPage(cancel);
    EXPECT_TRUE(cancel);
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].title, u"Error"_s);
    // The flag stays off after the failure, so the next showing tries again; with the right port
    // it then fills the list and sets the flag.
    EXPECT_FALSE(wizard.InitParamsFromDB());
    EXPECT_TRUE(Rows().isEmpty());

    wizard.Template()->SetPort(Sim().Port());
    page->ShowPage(cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(Rows(), (QStringList{u"QUENZ1"_s, u"SALES"_s}));
    EXPECT_TRUE(wizard.InitParamsFromDB());
}

// Holds the parameters and the volumes page on one wizard, so a test can walk forward and back
// between them. NEWDB is not in the simulator's profile, so the pages have to create it.
class ParameterPagesTest : public CustomPagesTest
{
protected:
    void SetUp() override
    {
        CustomPagesTest::SetUp();
        const auto tpl = wizard.Template();
        tpl->SetDatabaseName(u"NEWDB"_s);
        tpl->SetZEMUsername(u"ZEM"_s);
        tpl->SetZEMPassword(u"zempw"_s);
        parameters = new ctlWPGParameters(framework, &wizard, &resource, &host);
        volumes = new ctlWPGVolumes(framework, &wizard, &resource, &host);
        // The casts to the common base give the list one element type, so both pages can be set up
        // in one loop.
        for (zemwizcommon::WizardPage *page : {static_cast<zemwizcommon::WizardPage *>(parameters),
                                               static_cast<zemwizcommon::WizardPage *>(volumes)}) {
            page->setGeometry(20, 80, 600, 260);
            page->Init();
        }
    }
    void TearDown() override
    {
        // The pages let go of their views while the wizard, its sessions and the simulator are
        // still there; the base class ends the test environment afterwards.
        parameters->CleanUp();
        volumes->CleanUp();
        zemviews::modGlobal::SetResource(nullptr); // the resource goes with the test
        CustomPagesTest::TearDown();
    }
    // Every button of a page's toolbar shows its picture (the bar shows no captions).
    static void ExpectPictures(zemcommands::ToolBar *bar)
    {
        int buttons = 0;
        for (QAction *action : bar->InnerToolBar()->actions()) {
            // Separators have no picture and would fail the check. The count at the end keeps an
            // empty bar from passing.
            if (action->isSeparator())
                continue;
            ++buttons;
            EXPECT_FALSE(action->icon().isNull()) << action->text().toStdString();
        }
        EXPECT_GT(buttons, 0);
    }
    // Asks the simulator itself, independently of the wizard's flags. The line break before and
    // the tab after the name make it match a whole entry, so looking for "DB" would not find
    // NEWDB.
    bool Listed(const QString &name)
    {
        const auto reply = Sim().RunCommand(u"db_enum"_s);
        return reply && reply->contains(u'\n' + name + u'\t');
    }
    int ParameterRows() const { return parameters->docParameters->List()->ListItems().Count(); }

    zemassets::Resource resource;
    ctlWPGParameters *parameters = nullptr;
    ctlWPGVolumes *volumes = nullptr;
};

// Walks through parameters and volumes and back again, and compares the wizard's flags with what
// the server really has at each important point.
TEST_F(ParameterPagesTest, ForwardCreatesTheInstanceOnceAndBackDropsIt)
{
    bool cancel = true;
    parameters->ShowPage(cancel);
    // Adds the last message to a failure. The check for an empty list is needed because back() on
    // it is undefined.
    ASSERT_FALSE(cancel) << (dialogs.Calls().empty() ? std::string()
                                                     : dialogs.Calls().back().prompt.toStdString());
    EXPECT_EQ(framework->HeaderTitle(), u"Adjust Parameters"_s);
    EXPECT_TRUE(Listed(u"NEWDB"_s));
    EXPECT_TRUE(wizard.DatabaseCreated() && wizard.DatabaseConnected());
    EXPECT_TRUE(wizard.InitParameters() && wizard.DatabaseParamInit());
    EXPECT_GT(ParameterRows(), 0);
    EXPECT_EQ(parameters->docParameters->TabStrip()->Tabs().Count(), 2);
    // Kept for the second showing: the same number there proves that the commands were not added
    // twice.
    const qint32 commands = parameters->Commands()->CommandItems()->Count();
    EXPECT_GT(commands, 0);
    ExpectPictures(parameters->tbrParameters);
    EXPECT_EQ(Next(), zempagehost::wbsEnabled);

    parameters->NextClick(cancel);
    ASSERT_FALSE(cancel);
    // Next has closed the parameter session; coming back to the page opens it again, as checked
    // further down.
    EXPECT_FALSE(wizard.Database()->Parameters()->IsOpen());

    volumes->ShowPage(cancel);
    ASSERT_FALSE(cancel) << (dialogs.Calls().empty() ? std::string()
                                                     : dialogs.Calls().back().prompt.toStdString());
    EXPECT_EQ(framework->HeaderTitle(), u"Volumes"_s);
    EXPECT_TRUE(wizard.InitVolumes());
    EXPECT_GT(volumes->docVolumes->List()->ListItems().Count(), 0);
    ExpectPictures(volumes->tbrVolumes);
    EXPECT_EQ(Next(), zempagehost::wbsEnabled);
    volumes->NextClick(cancel);
    EXPECT_FALSE(cancel);
    EXPECT_TRUE(dialogs.Calls().empty());

    // Back from the volumes: the parameters page only reopens its session.
    parameters->ShowPage(cancel);
    ASSERT_FALSE(cancel);
    EXPECT_TRUE(wizard.Database()->Parameters()->IsOpen());
    EXPECT_EQ(parameters->Commands()->CommandItems()->Count(), commands);
    EXPECT_TRUE(dialogs.Calls().empty());

    // Back from the parameters: Cancel keeps everything, OK undoes the creation.
    dialogs.Answer(platform::win::vbCancel);
    parameters->BackClick(cancel);
    EXPECT_TRUE(cancel);
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].prompt, u"Changes in parameters and volumes will be lost."_s);
    EXPECT_TRUE(Listed(u"NEWDB"_s));
    EXPECT_TRUE(wizard.InitParameters());

    // The summary page takes no part in this test, so its flag is set by hand to show that undoing
    // the creation resets it too.
    wizard.SetInitSummary(true);
    dialogs.Answer(platform::win::vbOK);
    parameters->BackClick(cancel);
    EXPECT_FALSE(cancel);
    // The instance is gone from the server as well, and with the flags cleared a new walk forward
    // would start from the beginning.
    EXPECT_FALSE(Listed(u"NEWDB"_s));
    EXPECT_FALSE(wizard.DatabaseCreated() || wizard.DatabaseConnected());
    EXPECT_FALSE(wizard.InitParameters() || wizard.InitVolumes() || wizard.InitSummary()
                 || wizard.DatabaseParamInit());
}

TEST_F(ParameterPagesTest, ChangedParametersAndVolumesGoBackIntoTheTemplate)
{
    bool cancel = true;
    parameters->ShowPage(cancel);
    ASSERT_FALSE(cancel);
    const auto session = wizard.Database()->Parameters();
    // The value is changed in the wizard's own session, where the view would change it, so Next
    // finds it when it carries the parameters over into the template.
    auto changed = session->Item(u"MAXUSERTASKS"_s);
    changed->SetValue(u"77"_s);
    // Only the log mode makes the volumes page prepare itself again.
    wizard.SetInitVolumes(true);
    // The signal is sent by the test in place of the view. MAXUSERTASKS leaves the volumes page
    // alone, whereas LOG_MODE below makes it prepare itself again.
    emit parameters->docParameters->ParameterChange(changed);
    EXPECT_TRUE(wizard.InitVolumes());
    emit parameters->docParameters->ParameterChange(session->Item(u"LOG_MODE"_s));
    EXPECT_FALSE(wizard.InitVolumes());

    parameters->NextClick(cancel);
    ASSERT_FALSE(cancel);
    const auto stored = wizard.Template()->Parameters();
    QString storedValue;
    // The template's parameters are counted from 1 and searched by name. If the name were missing,
    // the text would stay empty and fail the comparison.
    for (qint32 index = 1; index <= stored->Count(); ++index) {
        if (stored->Item(index)->Name() == u"MAXUSERTASKS")
            storedValue = stored->Item(index)->Value();
    }
    EXPECT_EQ(storedValue, u"77"_s);

    volumes->ShowPage(cancel);
    ASSERT_FALSE(cancel);
    const int before = wizard.Template()->Volumes()->Count();
    // Deleting the data volume leaves the configuration incomplete: Next goes grey at once.
    auto *list = volumes->docVolumes->List();
    ASSERT_GT(list->ListItems().Count(), 0);
    // Selecting the row from code does not count as a click, so the signal is sent as well to let
    // the view take note of the row.
    list->SetSelectedItem(&list->ListItems().Item(1));
    emit list->ItemClick(&list->ListItems().Item(1));
    // Runs the delete command through the page's command list, the same way as a toolbar button or
    // menu entry would.
    volumes->Commands()->EventItemClick(
        volumes->Commands()->CommandItems()->Item(zemviews::cmdVolumeDelete).get());
    EXPECT_FALSE(volumes->docVolumes->Complete());
    EXPECT_EQ(Next(), zempagehost::wbsVisible);
    EXPECT_GT(before, 0);
}

// Creating the instance and filling its parameters are two steps. When the second fails, the first
// is kept and remembered in the wizard, while the page counts as not filled.
TEST_F(ParameterPagesTest, AFailedCopyKeepsTheCreatedInstanceForTheNextAttempt)
{
    wizard.Template()->SetParamInitMode(zemsettings::intParamInitModeCopy);
    wizard.Template()->SetParamsFromDatabase(u"NOSUCHDB"_s);
    bool cancel = false;
    parameters->ShowPage(cancel);
    EXPECT_TRUE(cancel);
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].title, u"Error"_s);
    EXPECT_TRUE(wizard.DatabaseCreated());
    EXPECT_FALSE(wizard.InitParameters());

    // With an existing source the second showing only has to repeat the copying. Were the instance
    // created again, the name would already be taken and a second message would appear.
    wizard.Template()->SetParamsFromDatabase(u"SALES"_s);
    parameters->ShowPage(cancel);
    EXPECT_FALSE(cancel) << dialogs.Calls().back().prompt.toStdString();
    EXPECT_EQ(dialogs.Calls().size(), 1u); // no second creation
    EXPECT_GT(ParameterRows(), 0);
}

// A medium that does not exist makes the restore fail after the instance has been created. The
// view is not filled in that case.
TEST_F(ParameterPagesTest, AFailedRestoreLeavesTheViewAloneAndBackAsksNothing)
{
    wizard.Template()->SetParamInitMode(zemsettings::intParamInitModeRestore);
    wizard.Template()->SetParamsFromMedium(u"NOSUCHMEDIUM"_s);
    bool cancel = false;
    parameters->ShowPage(cancel);
    EXPECT_TRUE(cancel);
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(ParameterRows(), 0);
    // The page was not filled, so there are no changes to lose; Back therefore goes on without the
    // question and without dropping the instance.
    parameters->BackClick(cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_TRUE(Listed(u"NEWDB"_s)); // the instance stays for the next medium
}

} // namespace
} // namespace zeminstaller
