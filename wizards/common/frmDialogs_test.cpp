/*
 * Drives the three dialogs as an operator would and checks what they show and return. The dialogs
 * run modally and block the test, so WhenShown is called first and queues the clicks and keys that
 * run inside the dialog's own event loop. The checks after the call then read the closed dialog,
 * whose fields outlive the modal run. The installation tests also need the simulated server that
 * the fixture describes in its profile.
 */
#include "wizards/common/frmChangePassword.h"
#include "wizards/common/frmInstallations.h"
#include "wizards/common/frmZEMError.h"

#include "objects/session/LastError.h"
#include "objects/session/Server.h"
#include "platform/controls/ListView.h"
#include "platform/win/MsgBox.h"
#include "simulator/testing/SimulatorTest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace Qt::StringLiterals;

namespace zemwizcommon {
namespace {

// Runs the action once the modal dialog is up (the call before it may let events through);
// a dialog that does not close is closed by the timeout, so a broken test cannot hang.
void WhenShown(QDialog &dialog, std::function<void()> action)
{
    auto *poll = new QTimer(&dialog);
    poll->setInterval(5);
    // The action is captured by value because WhenShown returns long before the timer fires.
    QObject::connect(poll, &QTimer::timeout, &dialog, [&dialog, poll, action] {
        if (!dialog.isVisible())
            return;
        // Stopped before the action runs, since an action that lets events through could otherwise
        // be started a second time.
        poll->stop();
        action();
    });
    poll->start();
    QTimer::singleShot(5000, &dialog, [&dialog] { dialog.reject(); });
}

TEST(frmChangePasswordTest, OKOnlyForAConfirmedPasswordThatIsNotBlank)
{
    // One dialog goes through all rows, so OK must also switch back off: after " secret " with
    // "secret" has enabled it, "Secret" with "secret" must disable it.
    const struct
    {
        const char16_t *password;
        const char16_t *confirm;
        bool enabled;
    } cases[] = {
        {u"", u"", false},         {u"   ", u"   ", false},  {u"secret", u"secret", true},
        {u" secret ", u"secret", true}, {u"Secret", u"secret", false}, {u"secret", u"", false},
    };
    frmChangePassword dialog;
    for (const auto &[password, confirm, enabled] : cases) {
        SCOPED_TRACE(QString::fromUtf16(password).toStdString());
        dialog.txtPassword()->setText(QString::fromUtf16(password));
        dialog.txtConfirmPassword()->setText(QString::fromUtf16(confirm));
        EXPECT_EQ(dialog.cmdOK()->isEnabled(), enabled);
    }
    EXPECT_EQ(dialog.txtPassword()->maxLength(), 18);
    EXPECT_EQ(dialog.txtPassword()->echoMode(), QLineEdit::Password);
}

TEST(frmChangePasswordTest, ReturnsTheTrimmedPasswordOrNothing)
{
    frmChangePassword dialog;
    WhenShown(dialog, [&dialog] {
        EXPECT_EQ(dialog.focusWidget(), dialog.txtPassword());
        // The ten characters fit the limit of 18. Tab moves on to the second box, and Return there
        // presses OK, which is enabled because both texts trim to "new pw".
        QTest::keyClicks(dialog.txtPassword(), u"  new pw  "_s);
        QTest::keyClick(dialog.txtPassword(), Qt::Key_Tab);
        QTest::keyClicks(dialog.txtConfirmPassword(), u"new pw"_s);
        QTest::keyClick(dialog.txtConfirmPassword(), Qt::Key_Return);
    });
    // The old content shows that the call really overwrites its argument.
    QString password = u"stale"_s;
    EXPECT_TRUE(dialog.ChangePassword(password));
    EXPECT_EQ(password, u"new pw"_s);

    frmChangePassword cancelled;
    WhenShown(cancelled, [&cancelled] {
        QTest::keyClicks(cancelled.txtPassword(), u"x"_s);
        QTest::keyClick(cancelled.txtPassword(), Qt::Key_Escape);
    });
    // The variable still holds "new pw" from the first dialog, so an empty result proves that
    // cancelling clears it.
    EXPECT_FALSE(cancelled.ChangePassword(password));
    EXPECT_TRUE(password.isEmpty());
}

TEST(frmZEMErrorTest, ShowsNumberTextAndTheServerInTheDatabaseRow)
{
    zemobjects::LastError error;
    error.SetNumber(-24988);
    error.SetText(u"SQL error"_s);
    frmZEMError dialog;
    WhenShown(dialog, [&dialog] { QTest::mouseClick(dialog.cmdOK(), Qt::LeftButton); });
    dialog.ShowError(&error);
    EXPECT_EQ(dialog.txtErrorCode()->text(), u"-24988"_s);
    EXPECT_EQ(dialog.txtDescription()->toPlainText(), u"SQL error"_s);
    EXPECT_TRUE(dialog.txtErrorCode()->isReadOnly());

    zemobjects::Server server;
    server.SetName(u"dbhost:7210"_s);
    server.LastError()->SetNumber(-4);
    server.LastError()->SetText(u"communication error"_s);
    frmZEMError serverDialog;
    WhenShown(serverDialog, [&serverDialog] { serverDialog.accept(); });
    serverDialog.ShowServerError(&server);
    EXPECT_EQ(serverDialog.txtDatabase()->text(), server.Name());
    // The dialog is closed by now and isVisible would be false; isVisibleTo tells whether the row
    // would show along with the dialog.
    EXPECT_TRUE(serverDialog.txtDatabase()->isVisibleTo(&serverDialog));
    EXPECT_EQ(serverDialog.txtErrorCode()->text(), u"-4"_s);
}

class frmInstallationsTest : public zemsim::testing::SimulatorTest
{
protected:
    zemsim::testing::ProcessOptions Options() const override
    {
        zemsim::testing::ProcessOptions options;
        options.profileXml = R"(<zemsim>
  <server name="localhost" release="7.6.00.10" instroot="/opt/zem/7.6.00"
          installations="7.4.03.31 /opt/zem/7.4.03;7.5.00.31 /opt/zem/7.5.00">
    <instance name="DEMO"><operator name="dbm" password="dbm"/></instance>
  </server>
</zemsim>)";
        return options;
    }
    // Records the message boxes, so a test can check that there was one or none.
    platform::win::ScriptedDialogs dialogs;
};

TEST_F(frmInstallationsTest, ListsInstallationsFromTheMinimumAndReturnsTheChosenOne)
{
    frmInstallations dialog;
    WhenShown(dialog, [&dialog] {
        auto *list = dialog.lvwInstallations();
        // A failed ASSERT leaves only this lambda; the dialog then stays open until the timeout in
        // WhenShown rejects it.
        ASSERT_EQ(list->ListItems().Count(), 2);
        EXPECT_EQ(list->SelectedItem(), &list->ListItems().Item(1));
        list->SetSelectedItem(&list->ListItems().Item(2));
        QTest::mouseClick(dialog.cmdOK(), Qt::LeftButton);
    });
    QString version;
    QString path;
    ASSERT_TRUE(dialog.GetInstallation(Sim().Address(), 0x07050000, version, path));
    EXPECT_EQ(version, u"7.5.00.31"_s);
    EXPECT_EQ(path, u"/opt/zem/7.5.00"_s);
    EXPECT_EQ(dialog.windowTitle(), u"Select a installation from '"_s + Sim().Address() + u"'"_s);

    frmInstallations all;
    WhenShown(all, [&all] {
        EXPECT_EQ(all.lvwInstallations()->ListItems().Count(), 3);
        QTest::keyClick(all.lvwInstallations(), Qt::Key_Escape);
    });
    // Both strings still hold the first dialog's result, so this also checks that cancelling
    // empties them. The minimum 0 lets all three installations through.
    EXPECT_FALSE(all.GetInstallation(Sim().Address(), 0, version, path));
    EXPECT_TRUE(version.isEmpty());
    EXPECT_TRUE(path.isEmpty());
    EXPECT_TRUE(dialogs.Calls().empty());
}

TEST_F(frmInstallationsTest, FailedEnumerationShowsTheErrorInsteadOfTheList)
{
    frmInstallations dialog;
    QString version;
    QString path;
    // No WhenShown is needed: the failed enumeration returns before the dialog would run modally.
    EXPECT_FALSE(dialog.GetInstallation(u"127.0.0.1:1"_s, 0, version, path));
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls().front().title, u"Error"_s);
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace
} // namespace zemwizcommon
