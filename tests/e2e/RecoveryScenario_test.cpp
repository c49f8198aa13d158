// A complete and two log backups saved with the backup wizard, the last backup restored with
// the recovery wizard started as the main window starts it, and the instance ONLINE again in
// the main window.

#include "tests/e2e/E2ETesting_p.h"

#include "client/app/modZEM.h"
#include "client/mainwindow/WizardStart.h"
#include "controls/label/Label.h"
#include "controls/pagehost/Framework.h"
#include "objects/session/Database.h"
#include "platform/ipc/InstanceNotifier.h"
#include "platform/win/MsgBox.h"
#include "simulator/testing/ZemApiClient.h"
#include "wizards/backup/ctlWPGBackupType.h"
#include "wizards/recovery/Application.h"
#include "wizards/recovery/WizardData.h"
#include "wizards/recovery/ctlWPGRecoveryItems.h"
#include "wizards/recovery/ctlWPGRecoveryReady.h"
#include "wizards/recovery/ctlWPGRecoveryType.h"
#include "wizards/recovery/frmMain.h"
#include "wizards/common/clsSettings.h"

#include <QRadioButton>

namespace zemclient::e2e {
namespace {

// Hands the wizards' refresh announcements to the main window, as the session bus does
// between the programs.
class WindowNotifier final : public platform::ipc::InstanceNotifier
{
public:
    // The window is not owned, only watched through a QPointer.
    explicit WindowNotifier(frmZEM *window)
        : m_window(window)
    {}
    // The scenario needs nothing but the refresh, so the other announcements are dropped.
    void AnnounceInstalled(const QString &, const QString &, const QString &) override {}
    void AnnounceRefresh(const QString &name) override
    {
        // The pointer turns null when the window is destroyed, and a late announcement is then
        // ignored.
        if (m_window)
            m_window->DBRefresh(name);
    }
    void AnnounceRegister(const QString &, const QString &, const QString &) override {}
    void AnnouncePasswordChanged(const QString &, const QString &, const QString &) override {}
    void AnnounceRefreshed(const QString &) override {}
    void AnnounceWizardClose(qint32) override {}

private:
    QPointer<frmZEM> m_window;
};

// Returns false for a null frame, a missing button, or one that is hidden or disabled, so that an
// ASSERT at the call shows which step a user could not have taken. True says only that the click
// was sent.
bool ClickButton(zempagehost::Framework *frame, int button)
{
    QPushButton *push = frame ? frame->Button(button) : nullptr;
    if (!push || push->isHidden() || !push->isEnabled())
        return false;
    QTest::mouseClick(push, Qt::LeftButton);
    return true;
}

// The point near the left edge hits the indicator however wide the layout has made the button.
void ClickOption(QRadioButton *option)
{
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(8, option->height() / 2));
}

TEST_F(DemoScenario, SaveACompleteAndTwoLogBackupsRestoreTheLastAndSeeTheInstanceOnline)
{
    frmZEM *window = Start();
    ASSERT_TRUE(window);
    const QString erp = Instance(2, QStringLiteral("ERP"));
    ASSERT_TRUE(Connect(window, QStringLiteral("Production"), erp));
    // Set before either wizard starts. Each call of the factory makes a new notifier, and they all
    // point to the same main window.
    platform::ipc::SetInstanceNotifierFactory(
        [window] { return std::make_unique<WindowNotifier>(window); });
    zemsim::testing::ZemApiClient server(Sim().Address(2), QStringLiteral("ERP"),
                                         QStringLiteral("dbm,dbm"));
    // Saves and restores of half a second each.
    ASSERT_TRUE(server.Run(QStringLiteral("sim_backup_duration 500")).startsWith(u"OK"));
    // Each text is the tail of one command: the first gives backup_media_put "WEEKLY"
    // "D:/backup/ERP/weekly" FILE DATA and so on. The complete backup needs the DATA medium, the
    // log backups the two LOG media.
    for (const char *put : {"\"WEEKLY\" \"D:/backup/ERP/weekly\" FILE DATA 0 8 NO NO \"\"",
                            "\"LOGA\" \"D:/backup/ERP/loga\" FILE LOG 0 8 NO NO \"\"",
                            "\"LOGB\" \"D:/backup/ERP/logb\" FILE LOG 0 8 NO NO \"\""}) {
        const QString reply = server.Run(QStringLiteral("backup_media_put ") + QLatin1String(put));
        ASSERT_TRUE(reply.startsWith(QStringLiteral("OK"))) << reply.toStdString();
    }

    const WizardStart::Connection connection
        = WizardStart::ConnectionOf(window->Context().XmlDB(), window->Context().LibDB().get());
    const QString commandLine = modZEM::CommandLineText(WizardStart::Arguments(connection));
    const QString passwordLine = WizardStart::StandardInputLine(connection);
    {
        BackupWizard backup(commandLine, passwordLine);
        ASSERT_TRUE(backup.Form());
        ASSERT_TRUE(backup.Click(zempagehost::wbtNext)); // past the welcome page
        const struct
        {
            // Index into optType on the type page: 0 is used for the complete backup, 2 for the
            // log backups.
            int type;
            const char *medium;
        } saves[] = {{0, "WEEKLY"}, {2, "LOGA"}, {2, "LOGB"}};
        // The order matters: the logs have to follow the complete backup to be listed with it in
        // the recovery. Each pass starts on page 4, and the Back at its end returns there from
        // page 9.
        for (const auto &save : saves) {
            SCOPED_TRACE(save.medium);
            ASSERT_EQ(backup.Shown(), 4);
            ClickOption(backup.Form()->pgcBackupType->optType[size_t(save.type)]);
            ASSERT_TRUE(backup.Click(zempagehost::wbtNext));
            ASSERT_EQ(backup.Shown(), 6);
            ASSERT_TRUE(backup.ChooseMedium(QLatin1String(save.medium)));
            ASSERT_TRUE(backup.Click(zempagehost::wbtNext));
            ASSERT_TRUE(backup.Click(zempagehost::wbtUser));
            ASSERT_EQ(backup.Shown(), 9);
            ASSERT_TRUE(backup.Click(zempagehost::wbtBack));
        }
        ASSERT_TRUE(backup.Click(zempagehost::wbtCancel));
    }

    // The instance to ADMIN for the recovery, from the main window.
    platform::win::ScriptedDialogs dialogs;
    // The answers are queued before the command that asks the questions.
    for (int i = 0; i < 3; ++i)
        dialogs.Answer(platform::win::vbYes);
    ASSERT_TRUE(Choose(window, {QStringLiteral("&Actions"), QStringLiteral("&Admin")}));
    ASSERT_TRUE(WaitFor([&] { return ListedState(window, erp).startsWith(u"Admin"); }))
        << ListedState(window, erp).toStdString();

    zemrecovery::Application recovery;
    recovery.SetStandardInputReader([passwordLine] { return std::optional<QString>(passwordLine); });
    recovery.Settings()->SetShowWelcome(false);
    recovery.SetCommandLine(commandLine);
    recovery.ShowForm();
    ASSERT_TRUE(recovery.Form());
    zempagehost::Framework *frame = recovery.Framework();
    ASSERT_EQ(frame->SelectedPage(), 4);
    // Option 0 goes straight to the list of items on page 11, without the history page that option
    // 1 shows in the label scenario.
    ClickOption(recovery.Form()->pgcRecoveryType->optType[0]);
    ASSERT_TRUE(ClickButton(frame, zempagehost::wbtNext));
    ASSERT_EQ(frame->SelectedPage(), 11);
    // The new complete backup and the two logs saved after it.
    auto &rows = recovery.Form()->pgcRecoveryItems->lvwItems->ListItems();
    // Rows count from 1. An ASSERT, because the lines below read rows 1 to 3.
    ASSERT_EQ(rows.Count(), 3);
    // Just the prefix is compared, since the test does not fix the rest of the label.
    EXPECT_TRUE(rows.Item(1).Text().startsWith(QStringLiteral("DAT_")));
    EXPECT_EQ(rows.Item(2).SubItems(1), QStringLiteral("LOGA"));
    EXPECT_EQ(rows.Item(3).SubItems(1), QStringLiteral("LOGB"));
    // The restore of these three items takes two clicks, from page 11 to 13 and from there to 15.
    // The single item in the label scenario goes from 11 to 15 with one.
    ASSERT_TRUE(ClickButton(frame, zempagehost::wbtUser));
    ASSERT_EQ(frame->SelectedPage(), 13);
    ASSERT_TRUE(ClickButton(frame, zempagehost::wbtUser));
    ASSERT_EQ(frame->SelectedPage(), 15);
    // The list is the one filled on page 11, read again after the restore through the same
    // reference. All three rows must say Restored, not just the last.
    for (int row = 1; row <= rows.Count(); ++row)
        EXPECT_EQ(rows.Item(row).SubItems(4), QStringLiteral("Restored")) << row;
    ASSERT_TRUE(ClickButton(frame, zempagehost::wbtUser)); // Restart
    // The restart stays on page 15 and reports its result in the label there.
    ASSERT_EQ(frame->SelectedPage(), 15);
    EXPECT_TRUE(recovery.Form()->pgcRecoveryReady->lblReady->Text().contains(
        QStringLiteral("successfully restarted")));
    ASSERT_TRUE(ClickButton(frame, zempagehost::wbtClose));
    // Close takes the form away, so everything read from its pages has to be checked before this
    // point.
    EXPECT_FALSE(recovery.Form());

    // Polled, because the list in the main window changes when a refresh reaches it.
    EXPECT_TRUE(WaitFor([&] { return ListedState(window, erp).startsWith(u"Online"); }))
        << ListedState(window, erp).toStdString();
    // The factory captured this test's window, so it is replaced by an empty one before the test
    // ends.
    platform::ipc::SetInstanceNotifierFactory({});
}

} // namespace
} // namespace zemclient::e2e
