// The database user task of the configuration wizard from the main window: its database user
// command starts the wizard with the task, the administrator logs on as the owner of the
// instance's users, finds them listed and creates a new user on the user's sheet.

#include "tests/e2e/E2ETesting_p.h"

#include "objects/catalog/SQLUser.h"
#include "objects/catalog/SQLUsers.h"
#include "objects/session/Database.h"
#include "platform/win/MsgBox.h"
#include "wizards/configurator/frmMain.h"
#include "wizards/configurator/pages/ctlWPGSQLUser.h"
#include "wizards/configurator/pages/ctlWPGSQLUserConnect.h"
#include "wizards/configurator/pages/frmPPGSQLUser.h"

#include <QLineEdit>
#include <QToolBar>

namespace zemclient::e2e {
namespace {

TEST_F(DemoScenario, CreateADatabaseUserFromTheDatabaseUserCommand)
{
    frmZEM *window = Start();
    ASSERT_TRUE(window);
    const QString instance = Instance(1, QStringLiteral("PRODDB"));
    ASSERT_TRUE(Connect(window, QStringLiteral("Production"), instance));

    ConfigurationWizardStart program(*m_application);
    auto started = program.Run([&] {
        return Choose(window, {QStringLiteral("&Instance"), QStringLiteral("Confi&guration"),
                               QStringLiteral("&Database User...")});
    });
    ASSERT_TRUE(started);
    EXPECT_EQ(program.Option(QStringLiteral("-configtype")), QStringLiteral("SQLUSER"));
    ConfigurationWizard &wizard = *started;
    ASSERT_TRUE(wizard.Form());
    platform::win::ScriptedDialogs dialogs;

    // The logon of the users' owner, typed in lower case.
    ASSERT_EQ(wizard.Shown(), 14);
    auto *logon = wizard.Form()->findChild<zemconfigurator::ctlWPGSQLUserConnect *>();
    ASSERT_TRUE(logon);
    QTest::keyClicks(logon->txtUser, QStringLiteral("appadmin"));
    QTest::keyClicks(logon->txtPassword, QStringLiteral("appadmin"));
    ASSERT_TRUE(wizard.Click(zempagehost::wbtNext));
    ASSERT_EQ(wizard.Shown(), 15);
    auto *users = wizard.Form()->findChild<zemconfigurator::ctlWPGSQLUser *>();
    ASSERT_TRUE(users);
    for (const char *name : {"CLERKS", "REPORTS", "JONES"})
        EXPECT_TRUE(users->RowOf(QLatin1StringView(name))) << name;

    // New User: the sheet as the user fills it in.
    WhenModal<zemconfigurator::frmPPGSQLUser> sheets([](zemconfigurator::frmPPGSQLUser &sheet) {
        QTest::keyClicks(sheet.txtName, QStringLiteral("auditor"));
        QTest::keyClicks(sheet.txtPassword, QStringLiteral("audit1"));
        QTest::keyClicks(sheet.txtConfirmPassword, QStringLiteral("audit1"));
        QTest::mouseClick(sheet.ButtonOK(), Qt::LeftButton);
    });
    QAction *newUser = users->Button(zemconfigurator::ctlWPGSQLUser::btnNewUser);
    ASSERT_TRUE(newUser && newUser->isEnabled());
    QTest::mouseClick(users->tbrSQLUser->widgetForAction(newUser), Qt::LeftButton);
    ASSERT_EQ(sheets.Seen(), 1);
    ASSERT_TRUE(users->RowOf(QStringLiteral("AUDITOR")));
    EXPECT_EQ(users->lvwSQLUser->SelectedItem(), users->RowOf(QStringLiteral("AUDITOR")));
    ASSERT_TRUE(wizard.Click(zempagehost::wbtClose));
    EXPECT_FALSE(wizard.Form());
    for (const auto &call : dialogs.Calls())
        ADD_FAILURE() << call.title.toStdString() << ": " << call.prompt.toStdString();

    // The server holds the new user for its owner.
    zemobjects::Database other;
    other.SetServername(Sim().Address(1));
    other.SetDatabaseName(QStringLiteral("PRODDB"));
    other.SetUserName(QStringLiteral("dbm"));
    other.SetPassword(QStringLiteral("dbm"));
    ASSERT_TRUE(other.OpenSession(true));
    ASSERT_TRUE(
        other.SQLUsers()->OpenSQLUsers(QStringLiteral("APPADMIN"), QStringLiteral("appadmin")));
    const auto created = other.SQLUsers()->ItemByName(QStringLiteral("AUDITOR"));
    ASSERT_TRUE(created);
    EXPECT_EQ(created->UserModeString(), QStringLiteral("STANDARD"));
    other.CleanUp();
}

} // namespace
} // namespace zemclient::e2e
