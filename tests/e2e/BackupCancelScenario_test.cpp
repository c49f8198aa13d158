// A backup cancelled too late: the backup wizard started from the main window saves, the user
// answers the cancel question only after the server has finished the save, and both the
// wizard's result page and the main window's backup history tell that the backup was made.

#include "tests/e2e/E2ETesting_p.h"

#include "client/app/modZEM.h"
#include "platform/controls/RichTextBox.h"
#include "platform/testing/TestEnvironment.h"
#include "simulator/testing/ZemApiClient.h"
#include "wizards/backup/ctlWPGBackupReady.h"
#include "wizards/configurator/RecorderProgram_p.h"

#include <QLabel>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace zemclient::e2e {
namespace {

const QString CancelQuestion = QStringLiteral("Do you want to cancel this backup?");

TEST_F(DemoScenario, CancelABackupAfterItFinishedAndFindItMadeOnTheResultPageAndInTheHistory)
{
    const platform::testing::FigureLocale figures; // figures spelled as the C locale formats them
    frmZEM *window = Start();
    ASSERT_TRUE(window);
    const QString prod = Instance(1, QStringLiteral("PRODDB"));
    ASSERT_TRUE(Connect(window, QStringLiteral("Production"), prod));
    const AnnouncingTo announcing(window);

    // Instance -> Backup -> Backup Wizard starts wizard 1 from the program folder.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const zemconfigurator::testing::RecorderProgram started(folder.path(),
                                                            QStringLiteral("zembackup"));
    m_application->SetProgramFolder(folder.path());
    ASSERT_TRUE(Choose(window, {QStringLiteral("&Instance"), QStringLiteral("&Backup"),
                                QStringLiteral("Backup &Wizard...")}));
    ASSERT_TRUE(started.WaitForRun());
    ASSERT_TRUE(started.Input().endsWith(u'\n'));

    // The wizard as that program runs it: a complete data backup to the demo's medium FULL.
    BackupWizard wizard(modZEM::CommandLineText(started.Arguments()), started.Input().chopped(1));
    ASSERT_TRUE(wizard.Form());
    ASSERT_EQ(wizard.Shown(), 1);
    ASSERT_TRUE(wizard.Click(zempagehost::wbtNext));
    ASSERT_EQ(wizard.Shown(), 4);
    ASSERT_TRUE(wizard.Click(zempagehost::wbtNext));
    ASSERT_EQ(wizard.Shown(), 6);
    ASSERT_TRUE(wizard.ChooseMedium(QStringLiteral("FULL")));
    ASSERT_TRUE(wizard.Click(zempagehost::wbtNext));
    ASSERT_EQ(wizard.Shown(), 7);

    // Cancel while the save runs; the user says Yes only once the server has finished it.
    zemsim::testing::ZemApiClient server(Sim().Address(1), QStringLiteral("PRODDB"),
                                         QStringLiteral("dbm,dbm"));
    LateAnswer user(CancelQuestion, platform::win::vbYes, [&server] {
        return server.Run(QStringLiteral("backup_save_state")).contains(QStringLiteral("ERR_NOBACKUP"));
    });
    bool asked = false;
    wizard.OnProgress([&] {
        if (asked || wizard.Shown() != 8)
            return;
        asked = true;
        EXPECT_TRUE(wizard.Click(zempagehost::wbtCancel));
    });
    ASSERT_TRUE(wizard.Click(zempagehost::wbtUser));
    ASSERT_TRUE(asked);
    EXPECT_TRUE(user.ready);

    // The truth on the wizard: it says so and shows the result of the save.
    ASSERT_EQ(user.calls.size(), 2u);
    EXPECT_EQ(user.calls[0].prompt, CancelQuestion);
    EXPECT_EQ(user.calls[1].prompt,
              QStringLiteral("The backup had already finished; it was not canceled."));
    ASSERT_EQ(wizard.Shown(), 9);
    EXPECT_EQ(wizard.Frame()->HeaderTitle(), QStringLiteral("Backup Action Completed"));
    auto *ready = wizard.Form()->pgcBackupReady;
    const QString result = ready->rtbReady->Text();
    EXPECT_TRUE(result.contains(QStringLiteral("Medium:\tFULL"))) << result.toStdString();
    const QRegularExpressionMatch label
        = QRegularExpression(QStringLiteral("Label:\\t(DAT_\\d+)")).match(result);
    ASSERT_TRUE(label.hasMatch()) << result.toStdString();
    // The result's size as the server reported it: the figures of the size line above.
    const QRegularExpressionMatch size
        = QRegularExpression(QStringLiteral("Size:\\t(\\d+) KB  \\|  (\\d+) Pages")).match(result);
    ASSERT_TRUE(size.hasMatch()) << result.toStdString();
    QString sizeLine = ready->lblState->text();
    sizeLine.remove(QLocale().groupSeparator());
    EXPECT_TRUE(sizeLine.startsWith(size.captured(1) + QStringLiteral(" KB | ") + size.captured(2)
                                    + QStringLiteral(" Pages")))
        << ready->lblState->text().toStdString();
    // Nothing waits on the server.
    EXPECT_TRUE(server.Run(QStringLiteral("util_connect")).startsWith(QStringLiteral("OK")));
    EXPECT_TRUE(server.Run(QStringLiteral("backup_save_cancel")).contains(QStringLiteral("ERR_NOBACKUP")));
    ASSERT_TRUE(wizard.Click(zempagehost::wbtClose));
    EXPECT_FALSE(wizard.Form());
    // The main window has heard of the save before the user turns to it.
    ASSERT_TRUE(WaitFor([&] { return announcing.Delivered() >= 1; }));
    EXPECT_EQ(user.calls.size(), 2u);

    // The truth in the main window: the history lists the save once, newest first.
    ASSERT_TRUE(Choose(window, {QStringLiteral("&Instance"), QStringLiteral("In&formation"),
                                QStringLiteral("Backup &History")}));
    const QString saved = label.captured(1);
    ASSERT_TRUE(WaitFor([&] { return PageText(window).contains(saved); }))
        << PageText(window).toStdString();
    const QString history = PageText(window);
    EXPECT_EQ(history.count(saved), 1) << history.toStdString();
    EXPECT_LT(history.indexOf(saved), history.indexOf(QStringLiteral("LOG_000000044")));
    EXPECT_FALSE(history.contains(QStringLiteral("cancel"), Qt::CaseInsensitive))
        << history.toStdString();
}

} // namespace
} // namespace zemclient::e2e
