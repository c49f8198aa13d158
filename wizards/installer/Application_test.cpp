// The program's start: its options, the password from standard input, the usage box and the
// welcome setting that lasts from one start to the next.

#include "wizards/installer/Application.h"

#include "common/clsCmdLine.h"
#include "controls/pagehost/Framework.h"
#include "objects/session/Database.h"
#include "objects/session/Server.h"
#include "platform/controls/RichTextBox.h"
#include "platform/ipc/testing/RecordingInstanceNotifier.h"
#include "platform/win/MsgBox.h"
#include "settings/InstallTemplate.h"
#include "wizards/common/clsSettings.h"
#include "wizards/installer/Wizard.h"
#include "wizards/installer/ctlWPGWelcome.h"
#include "wizards/installer/frmMain.h"
#include "wizards/installer/modMain.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace zeminstaller {
namespace {

// Starts the application in a temporary program folder, with scripted dialogs in place of message
// boxes. The folder stays the same for the whole test, so what one start writes to its settings
// file is there for the next one.
class ApplicationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_programFolder.isValid());
        // The factory is set for the whole process, which is why TearDown has to take it out
        // again.
        platform::ipc::testing::RecordingInstanceNotifier::InstallFactory();
    }
    void TearDown() override
    {
        // The form is closed while its application still exists, and the notifier factory is
        // cleared last, so the whole shutdown still runs with the recording notifier.
        if (app && app->Form())
            app->Form()->close();
        app.reset();
        modMain::End();
        platform::ipc::SetInstanceNotifierFactory({});
    }

    // A new start of the program with a command line and what standard input holds.
    void Start(const QString &commandLine, std::optional<QString> input = std::nullopt)
    {
        if (app && app->Form())
            app->Form()->close();
        app.reset(); // the old run writes its settings file first
        app = std::make_unique<Application>(m_programFolder.path());
        // The input is captured by value because the application can show its form again after
        // Start has returned. The counter lets a test tell a password taken from the command line
        // from one that was read.
        app->SetStandardInputReader([this, input] {
            ++reads;
            return input;
        });
        app->SetCommandLine(commandLine);
        app->ShowForm();
    }
    std::shared_ptr<zemobjects::Database> Database() const { return app->Data()->Database(); }

    platform::win::ScriptedDialogs dialogs;
    std::unique_ptr<Application> app;
    int reads = 0;

private:
    // Declared after app, so it would be destroyed before it; the reset in TearDown ends the
    // application while the folder still exists.
    QTemporaryDir m_programFolder;
};

TEST_F(ApplicationTest, UsageIsTheOnlyThingTheQuestionMarkShows)
{
    // The question mark wins over the options around it: Main returns false, shows one box and
    // leaves no application behind, although -d and -w are given too.
    EXPECT_FALSE(modMain::Main(u"-d SALES -? -w"_s));
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].title, u"Usage"_s);
    EXPECT_EQ(dialogs.Calls()[0].buttons, platform::win::vbInformation);
    const QString usage = dialogs.Calls()[0].prompt;
    EXPECT_TRUE(usage.contains(u"Zemwork Operator name and password."_s));
    EXPECT_LT(usage.indexOf(u"Name of servernode."_s), usage.indexOf(u"Show usage information."_s));
    EXPECT_EQ(modMain::TheApplication(), nullptr);
}

TEST_F(ApplicationTest, OptionsDecideTheConnectPageAndThePasswordSource)
{
    struct Case
    {
        QString commandLine;
        std::optional<QString> input;
        bool showConnect;
        QString user;
        QString password;
        int reads;
    };
    // The connect page is skipped when database, user and password are all known. The first row
    // has its password in -u, so the reader is not called and "unused" stays unused. The second
    // has none, so one read supplies Pw2. No input and empty input both lead to the page. The
    // fifth row lacks the database, and without a user nothing is read.
    const Case cases[] = {
        {u"-n dbhost -d SALES -u dbm,Pw1"_s, u"unused"_s, false, u"dbm"_s, u"Pw1"_s, 0},
        {u"-d SALES -u dbm"_s, u"Pw2"_s, false, u"dbm"_s, u"Pw2"_s, 1},
        {u"-d SALES -u dbm"_s, std::nullopt, true, u"dbm"_s, QString(), 1},
        {u"-d SALES -u dbm"_s, QString(), true, u"dbm"_s, QString(), 1},
        {u"-u dbm,Pw1"_s, std::nullopt, true, u"dbm"_s, u"Pw1"_s, 0},
        {QString(), std::nullopt, true, QString(), QString(), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.commandLine.toStdString());
        // The counter belongs to the fixture and would otherwise add up over the rows.
        reads = 0;
        Start(c.commandLine, c.input);
        EXPECT_EQ(app->Data()->ShowConnect(), c.showConnect);
        EXPECT_EQ(Database()->UserName(), c.user);
        EXPECT_EQ(Database()->Password(), c.password);
        EXPECT_EQ(reads, c.reads);
        // The template carries the connection data on.
        const auto tpl = app->Data()->Template();
        EXPECT_EQ(tpl->ZEMUsername(), c.user);
        EXPECT_EQ(tpl->ZEMPassword(), c.password);
    }
    Start(u"-n dbhost -d SALES -u dbm,Pw1"_s);
    EXPECT_EQ(app->Data()->Template()->ServerName(), u"dbhost"_s);
    EXPECT_EQ(app->Data()->Template()->DatabaseName(), u"SALES"_s);
}

TEST_F(ApplicationTest, StandardInputIsReadOncePerRun)
{
    Start(u"-d SALES -u dbm"_s, u"Pw2"_s);
    // The same application object shows its form a second time. The new user comes from the new
    // command line, but the password is still Pw2 from the first read, and the count stays at 1.
    app->SetCommandLine(u"-d OTHER -u zem"_s);
    app->ShowForm();
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(Database()->UserName(), u"zem"_s);
    EXPECT_EQ(Database()->Password(), u"Pw2"_s);
}

TEST_F(ApplicationTest, CreateTypeInitInAnyCaseInitialisesAndEverythingElseCreates)
{
    const std::pair<QString, qint32> cases[] = {
        {u"-createtype iNiT"_s, installTypeInitialize}, {u"-createtype CREATE"_s, installTypeCreate},
        {u"-createtype INITIAL"_s, installTypeCreate}, {QString(), installTypeCreate}};
    for (const auto &[commandLine, type] : cases) {
        SCOPED_TRACE(commandLine.toStdString());
        Start(commandLine);
        EXPECT_EQ(app->Data()->InstallType(), type);
    }
    // The welcome page tells what the wizard is about to do.
    Start(u"-createtype init"_s);
    // The cast is unchecked and relies on the welcome page being page 1.
    auto *welcome = static_cast<ctlWPGWelcome *>(app->Form()->Page(1));
    EXPECT_TRUE(welcome->rtbWelcome->Text().contains(u"initialize the selected database instance"_s))
        << welcome->rtbWelcome->Text().toStdString();
    EXPECT_TRUE(welcome->rtbWelcome->Text().startsWith(u"Welcome to the Instance Wizard."_s));
    EXPECT_EQ(app->Form()->windowTitle(), u"Initialize Database Instance"_s);
}

TEST_F(ApplicationTest, ConsoleOptionSwitchesBothSessionsOnBeforeAnyIsOpened)
{
    Start(u"-c -kernel SLOW -e"_s);
    EXPECT_TRUE(Database()->Console());
    EXPECT_TRUE(app->Data()->Server()->Console());
    // Still unconnected, so the console switch is in place before a session opens.
    EXPECT_FALSE(Database()->Connected());
    EXPECT_TRUE(Database()->Encryption());
    EXPECT_EQ(Database()->KernelWantedString().toUpper(), u"SLOW"_s);
}

TEST_F(ApplicationTest, TheWelcomeTickLastsUntilTheWOptionClearsIt)
{
    Start(QString());
    frmMain *form = app->Form();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->frwInstallation->SelectedPage(), 1);
    auto *welcome = static_cast<ctlWPGWelcome *>(form->Page(1));
    EXPECT_FALSE(welcome->chkWelcome->isChecked());
    // Clicks 8 pixels from the left edge at half height, where the indicator is; the middle of a
    // wide check box can lie outside the part that reacts to the mouse.
    QTest::mouseClick(welcome->chkWelcome, Qt::LeftButton, {},
                      QPoint(8, welcome->chkWelcome->height() / 2));
    ASSERT_TRUE(welcome->chkWelcome->isChecked());
    QTest::mouseClick(form->frwInstallation->Button(zempagehost::wbtNext), Qt::LeftButton);
    EXPECT_EQ(form->frwInstallation->SelectedPage(), 2);

    // The next start skips the welcome page.
    dialogs.Answer(platform::win::vbYes);
    // The first application object is gone by now, so the tick can have come here only through the
    // settings file in the shared folder.
    Start(QString());
    EXPECT_FALSE(app->Settings()->ShowWelcome());
    EXPECT_EQ(app->Form()->frwInstallation->SelectedPage(), 2);

    // "-w" shows it again with the box clear, and a Next keeps it for later starts.
    dialogs.Answer(platform::win::vbYes);
    Start(u"-w"_s);
    ASSERT_EQ(app->Form()->frwInstallation->SelectedPage(), 1);
    welcome = static_cast<ctlWPGWelcome *>(app->Form()->Page(1));
    EXPECT_FALSE(welcome->chkWelcome->isChecked());
    QTest::mouseClick(app->Form()->frwInstallation->Button(zempagehost::wbtNext), Qt::LeftButton);
    dialogs.Answer(platform::win::vbYes);
    Start(QString());
    // A start without "-w" opens on page 1 again, which shows that the cleared box was stored by
    // the Next before.
    EXPECT_EQ(app->Form()->frwInstallation->SelectedPage(), 1);
}

} // namespace
} // namespace zeminstaller
