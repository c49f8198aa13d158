// Two complete backups saved with the backup wizard to one file medium, the second over the
// first; the older one picked in the recovery wizard's history is refused by the medium's label
// and leaves the instance as it was; the newer one restores and the instance is ONLINE again in
// the main window.

#include "tests/e2e/E2ETesting_p.h"

#include "client/app/modZEM.h"
#include "client/mainwindow/WizardStart.h"
#include "controls/label/Label.h"
#include "controls/pagehost/Framework.h"
#include "objects/backup/HistoryItem.h"
#include "platform/win/MsgBox.h"
#include "simulator/testing/ZemApiClient.h"
#include "views/backup/ZEMDocHistory.h"
#include "wizards/backup/ctlWPGBackupType.h"
#include "wizards/common/clsSettings.h"
#include "wizards/recovery/Application.h"
#include "wizards/recovery/ctlWPGRecoveryHistory.h"
#include "wizards/recovery/ctlWPGRecoveryItems.h"
#include "wizards/recovery/ctlWPGRecoveryReady.h"
#include "wizards/recovery/ctlWPGRecoveryType.h"
#include "wizards/recovery/frmMain.h"

#include <QRadioButton>

#include <algorithm>

namespace zemclient::e2e {
namespace {

using namespace Qt::StringLiterals;

// Clicks 8 pixels in from the left edge at half the height, on the indicator. A radio button can
// be laid out wider than its text, and a click in the middle of such a button may miss the part
// that reacts.
void ClickOption(QRadioButton *option)
{
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(8, option->height() / 2));
}

// Holds one recovery wizard for the whole test and the steps a user takes in it. An ASSERT in a
// helper returns from that helper only, so the test checks HasFatalFailure() after each call of
// StartRecovery and StartWith before it goes on.
class RecoveryLabelScenario : public DemoScenario
{
protected:
    // The recovery wizard as the main window starts it, on its type page.
    void StartRecovery(const QString &commandLine, const QString &passwordLine)
    {
        recovery = std::make_unique<zemrecovery::Application>();
        // Stands in for the program's standard input. The line is captured by value, because the
        // reader lives on in the wizard after this method has returned.
        recovery->SetStandardInputReader(
            [passwordLine] { return std::optional<QString>(passwordLine); });
        // With the welcome page off, the wizard opens on page 4, which the last assertion here
        // checks.
        recovery->Settings()->SetShowWelcome(false);
        recovery->SetCommandLine(commandLine);
        recovery->ShowForm();
        ASSERT_TRUE(recovery->Form());
        ASSERT_EQ(Shown(), 4);
    }
    qint32 Shown() const { return recovery->Framework()->SelectedPage(); }
    bool Click(int button)
    {
        // A hidden or disabled button counts as not clickable, as it would be for a user. True
        // means that the click was sent, not that the page changed, so callers check Shown()
        // themselves.
        QPushButton *push = recovery->Framework()->Button(button);
        if (!push || push->isHidden() || !push->isEnabled())
            return false;
        QTest::mouseClick(push, Qt::LeftButton);
        return true;
    }
    platform::controls::ListView *HistoryList() const
    {
        return recovery->Form()->pgcRecoveryHistory->docHistory->lvwHistory();
    }
    // The labels of the history rows of backups to the medium, each row clicked as the user
    // reads it.
    QStringList LabelsOn(const QString &medium)
    {
        QStringList labels;
        platform::controls::ListView *list = HistoryList();
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            platform::controls::ListItem *item = list->topLevelItem(row);
            bool onMedium = false;
            // The medium may stand in any column, so a row belongs to it as soon as one cell
            // equals the name exactly.
            for (int col = 0; col < list->columnCount(); ++col)
                onMedium = onMedium || item->text(col) == medium;
            if (!onMedium)
                continue;
            // The label is read from the page's current item, so the row has to be selected first.
            // The last matching row therefore stays selected when the method returns.
            Pick(item);
            if (const auto entry = recovery->Form()->pgcRecoveryHistory->CurrentItem())
                labels.append(entry->Label());
        }
        // Sorted by text, so the result does not depend on the order of the rows. The test takes
        // the first label as the older, which holds while the later backup's label compares
        // greater.
        std::sort(labels.begin(), labels.end());
        return labels;
    }
    void Pick(platform::controls::ListItem *item)
    {
        platform::controls::ListView *list = HistoryList();
        // visualItemRect is in viewport coordinates, and a row scrolled out of view has its centre
        // outside the viewport, where the click would not reach it.
        list->scrollToItem(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    }
    // Picks the row of the backup with the label and goes on to the start page.
    void StartWith(const QString &label)
    {
        // The rows are looked up in the history list, so the wizard has to be on page 5 already.
        ASSERT_EQ(Shown(), 5);
        platform::controls::ListView *list = HistoryList();
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            platform::controls::ListItem *item = list->topLevelItem(row);
            for (int col = 0; col < list->columnCount(); ++col) {
                if (item->text(col) == label)
                    Pick(item);
            }
        }
        ASSERT_TRUE(recovery->Form()->pgcRecoveryHistory->CurrentItem());
        // When no row carries the label, nothing is picked and an earlier selection stays current.
        // This comparison keeps the test from restoring that other backup.
        ASSERT_EQ(recovery->Form()->pgcRecoveryHistory->CurrentItem()->Label(), label);
        ASSERT_TRUE(Click(zempagehost::wbtNext));
        // Page 6 may come between the history and page 11. It is passed with Next when it appears,
        // and both ways have to end on page 11.
        if (Shown() == 6) {
            ASSERT_TRUE(Click(zempagehost::wbtNext));
        }
        ASSERT_EQ(Shown(), 11);
    }
    QStringList States() const
    {
        QStringList states;
        // ListItems counts from 1, hence the loop from 1 to Count(). A row with the text L and
        // Restored in sub-item 4 gives "L Restored", the form the test compares with.
        auto &rows = recovery->Form()->pgcRecoveryItems->lvwItems->ListItems();
        for (int row = 1; row <= rows.Count(); ++row)
            states.append(rows.Item(row).Text() + u' ' + rows.Item(row).SubItems(4));
        return states;
    }

    // Null until StartRecovery has run. The other helpers dereference it unchecked, so
    // StartRecovery comes first.
    std::unique_ptr<zemrecovery::Application> recovery;
};

TEST_F(RecoveryLabelScenario, TheOlderOfTwoBackupsOnOneFileIsRefusedByItsLabelTheNewerRestores)
{
    frmZEM *window = Start();
    ASSERT_TRUE(window);
    const QString erp = Instance(2, u"ERP"_s);
    ASSERT_TRUE(Connect(window, u"Production"_s, erp));
    const AnnouncingTo announcing(window);
    zemsim::testing::ZemApiClient server(Sim().Address(2), u"ERP"_s, u"dbm,dbm"_s);
    ASSERT_TRUE(server.Run(u"sim_backup_duration 200"_s).startsWith(u"OK"));
    const QString put = server.Run(
        u"backup_media_put \"ONEFILE\" \"D:/backup/ERP/onefile\" FILE DATA 0 8 YES NO \"\""_s);
    ASSERT_TRUE(put.startsWith(u"OK")) << put.toStdString();

    // Taken from the main window's open session, so Connect has to come before. Both wizards get
    // the same command line, with the password line handed over apart from it.
    const WizardStart::Connection connection
        = WizardStart::ConnectionOf(window->Context().XmlDB(), window->Context().LibDB().get());
    const QString commandLine = modZEM::CommandLineText(WizardStart::Arguments(connection));
    const QString passwordLine = WizardStart::StandardInputLine(connection);
    platform::win::ScriptedDialogs dialogs;
    {
        // The block ends the backup wizard before the recovery wizard is started.
        BackupWizard backup(commandLine, passwordLine);
        ASSERT_TRUE(backup.Form());
        ASSERT_TRUE(backup.Click(zempagehost::wbtNext)); // past the welcome page
        for (int save = 1; save <= 2; ++save) {
            SCOPED_TRACE(save);
            ASSERT_EQ(backup.Shown(), 4);
            ClickOption(backup.Form()->pgcBackupType->optType[0]);
            ASSERT_TRUE(backup.Click(zempagehost::wbtNext));
            ASSERT_EQ(backup.Shown(), 6);
            ASSERT_TRUE(backup.ChooseMedium(u"ONEFILE"_s));
            ASSERT_TRUE(backup.Click(zempagehost::wbtNext));
            ASSERT_TRUE(backup.Click(zempagehost::wbtUser));
            ASSERT_EQ(backup.Shown(), 9);
            // Back leads from page 9 to page 4 again, where the next pass begins.
            ASSERT_TRUE(backup.Click(zempagehost::wbtBack));
        }
        ASSERT_TRUE(backup.Click(zempagehost::wbtCancel));
    }

    // The instance to ADMIN for the recovery, from the main window.
    for (int i = 0; i < 3; ++i)
        dialogs.Answer(platform::win::vbYes);
    ASSERT_TRUE(Choose(window, {u"&Actions"_s, u"&Admin"_s}));
    ASSERT_TRUE(WaitFor([&] { return ListedState(window, erp).startsWith(u"Admin"); }))
        << ListedState(window, erp).toStdString();

    StartRecovery(commandLine, passwordLine);
    ASSERT_FALSE(HasFatalFailure());
    // Option 1 leads to the history on page 5, where a backup can be chosen.
    ClickOption(recovery->Form()->pgcRecoveryType->optType[1]);
    ASSERT_TRUE(Click(zempagehost::wbtNext));
    ASSERT_EQ(Shown(), 5);
    const QStringList labels = LabelsOn(u"ONEFILE"_s);
    ASSERT_EQ(labels.size(), 2) << labels.join(u' ').toStdString();
    const QString older = labels.front();
    const QString newer = labels.back();

    // The older one: the medium holds the newer, so nothing is restored and the user reads why.
    StartWith(older);
    ASSERT_FALSE(HasFatalFailure());
    // Boxes shown so far are counted first, so that the check below sees just the one this click
    // raises.
    const size_t boxes = dialogs.Calls().size();
    ASSERT_TRUE(Click(zempagehost::wbtUser));
    EXPECT_EQ(Shown(), 11);
    ASSERT_EQ(dialogs.Calls().size(), boxes + 1);
    EXPECT_EQ(dialogs.Calls().back().prompt,
              u"-24999 Incorrect label. The current medium has the label "_s + newer
                  + u". A medium with the label "_s + older + u" was expected."_s);
    for (const QString &state : States())
        EXPECT_FALSE(state.contains(u"Restored"_s)) << state.toStdString();
    EXPECT_TRUE(ListedState(window, erp).startsWith(u"Admin"));
    // The server holds no restore to end: none was begun.
    zemsim::testing::ZemApiClient other(Sim().Address(2), u"ERP"_s, u"dbm,dbm"_s);
    ASSERT_TRUE(other.Run(u"util_connect"_s).startsWith(u"OK"));
    EXPECT_TRUE(other.Run(u"backup_restore_cancel"_s).contains(u"ERR_NOBACKUP"_s));
    // The utility session is given back before the wizard begins the restore of the newer backup.
    ASSERT_TRUE(other.Run(u"util_release"_s).startsWith(u"OK"));

    // The newer one restores, and the instance restarts.
    while (Shown() != 5 && Click(zempagehost::wbtBack)) {
    }
    // The loop above stops on page 5 or when Back can no longer be clicked. In the second case the
    // first assertion in StartWith fails.
    StartWith(newer);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Click(zempagehost::wbtUser));
    ASSERT_TRUE(WaitFor([&] { return Shown() == 15; })) << Shown();
    // front() needs a list that is not empty, so this has to be an ASSERT.
    ASSERT_FALSE(States().isEmpty());
    EXPECT_EQ(States().front(), newer + u" Restored"_s);
    ASSERT_TRUE(Click(zempagehost::wbtUser)); // Restart
    EXPECT_TRUE(recovery->Form()->pgcRecoveryReady->lblReady->Text().contains(
        u"successfully restarted"_s));
    ASSERT_TRUE(Click(zempagehost::wbtClose));
    EXPECT_TRUE(WaitFor([&] { return ListedState(window, erp).startsWith(u"Online"); }))
        << ListedState(window, erp).toStdString();
}

} // namespace
} // namespace zemclient::e2e
