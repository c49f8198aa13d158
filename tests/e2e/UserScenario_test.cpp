// The operators task of the configuration wizard from the main window: its operator command
// starts the wizard with the task and the password line, the administrator gives the first
// operator a new password on the operator sheet, and the main window goes on working on the
// instance with the new logon.

#include "tests/e2e/E2ETesting_p.h"

#include "client/app/frmConnect.h"
#include "platform/codec/PasswordCodec.h"
#include "platform/win/MsgBox.h"
#include "settings/Configuration.h"
#include "settings/Database.h"
#include "simulator/testing/ZemApiClient.h"
#include "wizards/common/frmChangePassword.h"
#include "wizards/configurator/frmMain.h"
#include "wizards/configurator/pages/ctlWPGZEMUser.h"
#include "wizards/configurator/pages/frmPPGUser.h"

#include <QLineEdit>

namespace zemclient::e2e {
namespace {

const QString NewPassword = QStringLiteral("erp2027");

TEST_F(DemoScenario, GiveTheFirstOperatorANewPasswordAndGoOnWorkingWithIt)
{
    frmZEM *window = Start();
    ASSERT_TRUE(window);
    // The first operator's password changes only while the instance is OFFLINE.
    const QString instance = Instance(2, QStringLiteral("ERPTEST"));
    ASSERT_TRUE(Connect(window, QStringLiteral("Test"), instance));
    ASSERT_TRUE(ListedState(window, instance).startsWith(u"Offline"))
        << ListedState(window, instance).toStdString();
    const AnnouncingTo announcements(window);

    // The command starts the program of wizard 3 with the task; the wizard as it runs, on
    // its operators page.
    ConfigurationWizardStart program(*m_application);
    auto started = program.Run([&] {
        return Choose(window, {QStringLiteral("&Instance"), QStringLiteral("Confi&guration"),
                               QStringLiteral("ZEM &Operator...")});
    });
    ASSERT_TRUE(started);
    EXPECT_EQ(program.Option(QStringLiteral("-configtype")), QStringLiteral("ZEMUSER"));
    ConfigurationWizard &wizard = *started;
    ASSERT_TRUE(wizard.Form());
    ASSERT_EQ(wizard.Shown(), 16);
    auto *operators = wizard.Form()->findChild<zemconfigurator::ctlWPGZEMUser *>();
    ASSERT_TRUE(operators);
    const auto rows = operators->lvwZEMUser->findItems(QStringLiteral("dbm"), Qt::MatchFixedString);
    ASSERT_EQ(rows.size(), 1);
    QTest::mouseClick(operators->lvwZEMUser->viewport(), Qt::LeftButton, {},
                      operators->lvwZEMUser->visualItemRect(rows.front()).center());
    QAction *properties = operators->Button(QStringLiteral("PROPERTIES"));
    ASSERT_TRUE(properties && properties->isEnabled());

    // On the operator's sheet: "Change ..." asks for the new password; the sheet is then left
    // with Cancel, the change stays made.
    bool askable = false;
    int asked = 0;
    WhenModal<zemconfigurator::frmPPGUser> sheets([&](zemconfigurator::frmPPGUser &sheet) {
        askable = sheet.cmdPassword->isVisible() && sheet.cmdPassword->isEnabled();
        WhenModal<zemwizcommon::frmChangePassword> questions(
            [](zemwizcommon::frmChangePassword &question) {
                question.txtPassword()->setText(NewPassword);
                question.txtConfirmPassword()->setText(NewPassword);
                QTest::mouseClick(question.cmdOK(), Qt::LeftButton);
            });
        if (askable)
            QTest::mouseClick(sheet.cmdPassword, Qt::LeftButton);
        asked = questions.Seen();
        QTest::mouseClick(sheet.ButtonCancel(), Qt::LeftButton);
    });
    platform::win::ScriptedDialogs dialogs;
    properties->trigger();
    ASSERT_EQ(sheets.Seen(), 1);
    EXPECT_TRUE(askable);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(dialogs.Calls().empty());
    ASSERT_TRUE(wizard.Click(zempagehost::wbtClose));
    ASSERT_FALSE(wizard.Form());

    // The server takes the new password only.
    zemsim::testing::ZemApiClient server(Sim().Address(2), QStringLiteral("ERPTEST"),
                                         QStringLiteral("dbm,") + NewPassword);
    ASSERT_TRUE(server.Run(QStringLiteral("db_state")).startsWith(u"OK"));

    // The main window keeps the new logon, encoded as every stored one is.
    const auto entry = m_application->Configuration()->GetDatabase(instance);
    ASSERT_TRUE(entry);
    EXPECT_TRUE(WaitFor([&] {
        return platform::codec::PasswordCodec().Decode(entry->Password()) == NewPassword;
    })); // the announcement arrives after the call that made it
    EXPECT_EQ(platform::codec::PasswordCodec().Decode(entry->Password()), NewPassword);
    EXPECT_FALSE(entry->Password().contains(NewPassword));
    ASSERT_TRUE(window->Context().LibDB());
    EXPECT_EQ(window->Context().LibDB()->Password(), NewPassword);

    // It goes on working on the instance: a refresh on the open session, then a new session
    // after a disconnect, without a question for the logon and without an error box.
    ASSERT_TRUE(Choose(window, {QStringLiteral("&View"), QStringLiteral("&Refresh")}));
    EXPECT_TRUE(ListedState(window, instance).startsWith(u"Offline"));
    ASSERT_TRUE(Choose(window, {QStringLiteral("&Instance"), QStringLiteral("&Disconnect")}));
    ASSERT_TRUE(WaitFor([&] { return !window->Context().LibDB(); }));
    const size_t disconnectQuestion = dialogs.Calls().size();
    WhenModal<frmConnect> logonQuestions([](frmConnect &dialog) { dialog.cmdCancel->click(); });
    EXPECT_TRUE(Connect(window, QStringLiteral("Test"), instance));
    EXPECT_EQ(logonQuestions.Seen(), 0);
    for (size_t call = disconnectQuestion; call < dialogs.Calls().size(); ++call)
        ADD_FAILURE() << dialogs.Calls()[call].title.toStdString() << ": "
                      << dialogs.Calls()[call].prompt.toStdString();
    EXPECT_TRUE(ListedState(window, instance).startsWith(u"Offline"));
}

} // namespace
} // namespace zemclient::e2e
