// The dialogs the main window opens for a connected instance, against the simulator.

#include "client/app/InstanceDialogTesting_p.h"
#include "client/app/frmAutoExtend.h"
#include "client/app/frmAutoLog.h"
#include "client/app/frmAutoUpdStat.h"
#include "client/app/frmDBProperties.h"
#include "client/app/frmDrop.h"
#include "client/app/frmFolderName.h"
#include "client/app/frmServerProperties.h"
#include "client/app/modNetUtil.h"
#include "platform/codec/PasswordCodec.h"
#include "settings/Database.h"
#include "settings/Databases.h"
#include "settings/Server.h"
#include "settings/Servers.h"
#include "client/app/frmLoadSysTabs.h"
#include "client/app/frmSnapshot.h"
#include "controls/label/Label.h"
#include "objects/backup/AutoLog.h"
#include "objects/catalog/Snapshot.h"
#include "platform/controls/ListView.h"
#include "views/backup/ZEMDocMedia.h"
#include "objects/session/State.h"
#include "objects/session/Version.h"
#include "objects/session/StateValues.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace zemclient {
namespace {

using testing::DialogSimTest;
using testing::WhenModal;

// The switching tests drive a dialog through its own widgets and then ask the simulator with Run,
// so a dialog that merely reported success would not pass. Result code 1 stands for a switch that
// worked.
class AutomatismDialogTest : public DialogSimTest
{};

// The stages build on each other: on from a directly prepared dialog, off through the static
// entry, then a cancelled third call. Each starts from the setting the stage before it left on the
// simulator.
TEST_F(AutomatismDialogTest, AutoExtendSwitchesOnWithTheRoundedPercentageAndOffAgain)
{
    const auto database = Connect(QStringLiteral("DEMO"));
    // An assertion rather than an expectation, because the captions and texts checked below all
    // follow from starting in the deactivated state.
    ASSERT_EQ(database->State()->AutoExtend(), zemobjects::zemBooleanFalse);
    {
        frmAutoExtend dialog;
        dialog.Prepare(database.get());
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Data Area Extension"));
        EXPECT_EQ(dialog.cmdOK->text(), QStringLiteral("&On"));
        // The dialog is not shown in this block, so isVisible() would be false for every child.
        // isVisibleTo() asks whether the box would appear once the dialog does.
        EXPECT_TRUE(dialog.txtPercentage->isVisibleTo(&dialog));
        EXPECT_TRUE(dialog.lblInfo0->Text().startsWith(
            QStringLiteral("Automatic data area extension is currently deactivated.<br><br>")));
        EXPECT_EQ(dialog.lblInfo1->Text(),
                  QStringLiteral("To activate automatic data area extension, choose 'On'."));
        // 43.5 reaches the server as 44, as the query after this block shows. Cutting off the
        // fraction would have given 43.
        dialog.txtPercentage->setText(QStringLiteral("43.5"));
        dialog.cmdOK->click();
        EXPECT_EQ(dialog.ResultCode(), 1);
        EXPECT_TRUE(boxes.Calls().empty());
    }
    // The raw command goes past the client objects, so the stored setting is checked on its own
    // before the client's State is compared with it.
    EXPECT_EQ(Run(QStringLiteral("auto_extend show"), QStringLiteral("DEMO")),
              QStringLiteral("ON 44"));
    EXPECT_EQ(database->State()->AutoExtend(), zemobjects::zemBooleanTrue);

    // Switched on, OK switches off without reading the box; through the entry of the program.
    WhenModal<frmAutoExtend>([](frmAutoExtend *dialog) {
        EXPECT_EQ(dialog->cmdOK->text(), QStringLiteral("&Off"));
        EXPECT_FALSE(dialog->txtPercentage->isVisible());
        dialog->txtPercentage->setText(QStringLiteral("abc"));
        dialog->cmdOK->click();
    });
    EXPECT_TRUE(frmAutoExtend::AutoExtend(database.get()));
    EXPECT_EQ(Run(QStringLiteral("auto_extend show"), QStringLiteral("DEMO")),
              QStringLiteral("OFF"));

    // Cancel makes the entry return false, and the setting stays off from the stage before.
    WhenModal<frmAutoExtend>([](frmAutoExtend *dialog) { dialog->cmdCancel->click(); });
    EXPECT_FALSE(frmAutoExtend::AutoExtend(database.get()));
    EXPECT_EQ(database->State()->AutoExtend(), zemobjects::zemBooleanFalse);
}

// Covers the third state next to on and off. The dialogs still offer to switch on, and the refusal
// by the server must lead to an error box instead of a closed dialog.
TEST_F(AutomatismDialogTest, UnknownSettingSwitchesOnAndAFailureKeepsTheDialogOpen)
{
    // 7.5 knows neither automatism: the setting reads as unknown and the switch is refused.
    const auto database = Connect(QStringLiteral("OLD75"));
    ASSERT_EQ(database->State()->AutoExtend(), zemobjects::zemBooleanUnknown);
    frmAutoExtend extend;
    extend.Prepare(database.get());
    // An unknown state gets the neutral caption 'OK' instead of '&On' or '&Off', and the
    // percentage box comes filled with 90.
    EXPECT_EQ(extend.cmdOK->text(), QStringLiteral("OK"));
    EXPECT_EQ(extend.txtPercentage->text(), QStringLiteral("90"));
    // Shown explicitly, as the visibility check after the click could not otherwise tell a dialog
    // left open from one that was never shown.
    extend.show();
    extend.cmdOK->click();
    // The code stays 0 after a failure, so a caller testing for 1 does not take the refused switch
    // for a success.
    EXPECT_EQ(extend.ResultCode(), 0);
    EXPECT_TRUE(extend.isVisible()) << "a failed switch leaves the dialog open";
    EXPECT_TRUE(extend.isEnabled());
    frmAutoUpdStat statistics;
    statistics.Prepare(database.get());
    EXPECT_EQ(statistics.cmdOK->text(), QStringLiteral("OK"));
    statistics.cmdOK->click();
    EXPECT_EQ(statistics.ResultCode(), 0);
    // One error box from each dialog, which also proves that neither of them failed silently or
    // reported twice.
    EXPECT_EQ(Titles(), (std::vector<QString>{QStringLiteral("Error"), QStringLiteral("Error")}));
}

// Walks the setting through a full cycle with two dialogs, as caption and text are settled in
// Prepare from the state found at that moment.
TEST_F(AutomatismDialogTest, StatisticsUpdateSwitchesOnAndOff)
{
    const auto database = Connect(QStringLiteral("DEMO"));
    // The names are the states expected after each pass. The first pass finds the setting off,
    // offers '&On' and leaves ON; the second finds it on, offers '&Off' and leaves OFF. Swapping
    // them would break both passes.
    for (const char *expected : {"ON", "OFF"}) {
        SCOPED_TRACE(expected);
        frmAutoUpdStat dialog;
        dialog.Prepare(database.get());
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Automatic Statistics Update Statistics"));
        const bool on = QByteArray(expected) == "ON";
        EXPECT_EQ(dialog.cmdOK->text(), on ? QStringLiteral("&On") : QStringLiteral("&Off"));
        EXPECT_EQ(dialog.lblInfo0->Text(),
                  on ? QStringLiteral("Automatic statistics update is currently deactivated. To "
                                      "activate automatic statistics update choose 'On'.")
                     : QStringLiteral("Automatic statistics update is currently activated. To "
                                      "deactivated automatic statistics update choose 'Off'."));
        dialog.cmdOK->click();
        EXPECT_EQ(dialog.ResultCode(), 1);
        EXPECT_EQ(Run(QStringLiteral("auto_update_statistics show"), QStringLiteral("DEMO")),
                  QString::fromLatin1(expected));
    }
    EXPECT_TRUE(boxes.Calls().empty());
}

// The snapshot tests follow one instance through several dialogs, so the snapshot left by one step
// decides what the next may do. The option buttons are create at index 0, revert at 1 and delete
// at 2.
class SnapshotDialogTest : public DialogSimTest
{};

// The order carries the test: delete the existing snapshot, fail to revert, create a new one,
// revert to it, then fail to create a second. After the steps up to the revert it also checks that
// no database session stays open.
TEST_F(SnapshotDialogTest, CreatesRevertsAndDeletesInAdminOn75InItsOwnDatabaseSession)
{
    const auto database = Connect(QStringLiteral("OLD75"));
    {
        frmSnapshot dialog;
        dialog.Prepare(database.get(), frmSnapshot::ActionChoose);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Snapshot"));
        for (QRadioButton *option : dialog.optAction) {
            EXPECT_TRUE(option->isEnabled()) << "below 7.6 every option is offered";
            EXPECT_FALSE(option->isChecked());
        }
        // ActionChoose preselects nothing, so OK must wait for a choice; otherwise it could run
        // without an action.
        EXPECT_FALSE(dialog.cmdOK->isEnabled());
        dialog.optAction[2]->click();
        EXPECT_TRUE(dialog.cmdOK->isEnabled());
        dialog.cmdOK->click(); // drops the snapshot the instance has
        EXPECT_EQ(dialog.ResultCode(), 1);
    }
    EXPECT_FALSE(database->ConnectedDB()) << "the database session is released";
    {
        frmSnapshot dialog;
        dialog.Prepare(database.get(), frmSnapshot::ActionRevert);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Revert to Snapshot"));
        EXPECT_EQ(dialog.lblInfo->Text(),
                  QStringLiteral("<br><br>Choose 'OK to discard changes made after the "
                                 "snapshot. "));
        // With a fixed action there is nothing to choose, so the option buttons are hidden and the
        // info text names the consequence instead.
        EXPECT_TRUE(dialog.optAction[0]->isHidden());
        dialog.show();
        dialog.cmdOK->click(); // nothing to revert to: the server refuses
        // A refused snapshot action gives 2, whereas a refused switch in frmAutoExtend leaves 0.
        // Code that compares results must test for 1 as success and not for a particular failure
        // value.
        EXPECT_EQ(dialog.ResultCode(), 2);
        EXPECT_TRUE(dialog.isVisible());
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].title, QStringLiteral("Error"));
        EXPECT_TRUE(boxes.Calls()[0].prompt.contains(QStringLiteral("Row not found")))
            << boxes.Calls()[0].prompt.toStdString();
        EXPECT_FALSE(database->ConnectedDB()) << "released after a failure too";
    }
    // Create has to come before revert: the same revert was refused above for want of a snapshot
    // and succeeds now because the first pass made one.
    for (const qint32 action : {frmSnapshot::ActionCreate, frmSnapshot::ActionRevert}) {
        frmSnapshot dialog;
        dialog.Prepare(database.get(), action);
        dialog.cmdOK->click();
        EXPECT_EQ(dialog.ResultCode(), 1) << action;
    }
    // Still the single box from the refused revert, so the two successful actions reported
    // nothing.
    EXPECT_EQ(boxes.Calls().size(), 1u);
    EXPECT_FALSE(database->ConnectedDB());
    frmSnapshot again; // the snapshot made above is there
    again.Prepare(database.get(), frmSnapshot::ActionCreate);
    again.cmdOK->click();
    // Reverting did not use up the snapshot, so a second create is refused and adds box number
    // two.
    EXPECT_EQ(again.ResultCode(), 2);
    ASSERT_EQ(boxes.Calls().size(), 2u);
    EXPECT_TRUE(boxes.Calls()[1].prompt.contains(QStringLiteral("already exists")));
}

// On this release the dialog enables revert and delete according to the client's Snapshot object,
// which is why that object is refreshed first and cleared later.
TEST_F(SnapshotDialogTest, From76RevertAndDeleteNeedASnapshotAndNoOperationShowsNoError)
{
    const auto database = Connect(QStringLiteral("DEMO"));
    ASSERT_TRUE(database->Snapshot()->Refresh());
    // Taken from the simulator instead of assumed, so the checks on the options hold whether or
    // not the instance starts with a snapshot.
    const bool exists = database->Snapshot()->Exists();
    frmSnapshot dialog;
    dialog.Prepare(database.get(), frmSnapshot::ActionChoose);
    EXPECT_TRUE(dialog.optAction[0]->isEnabled());
    EXPECT_EQ(dialog.optAction[1]->isEnabled(), exists);
    EXPECT_EQ(dialog.optAction[2]->isEnabled(), exists);
    // Emptying the object covers the case without a snapshot, whichever way the value read above
    // came out. Only create, at index 0, needs none.
    database->Snapshot()->Clear();
    frmSnapshot without;
    without.Prepare(database.get(), frmSnapshot::ActionChoose);
    EXPECT_FALSE(without.optAction[1]->isEnabled());
    EXPECT_FALSE(without.optAction[2]->isEnabled());

    // An action the dialog does not know runs nothing and shows no earlier error.
    database->LastError()->SetNumber(-24988);
    database->LastError()->SetText(QStringLiteral("an earlier failure"));
    frmSnapshot unknown;
    // Title and text fall back to the general ones for the value 7: the plain 'Snapshot' title,
    // and the line breaks without a sentence after them.
    unknown.Prepare(database.get(), 7);
    EXPECT_EQ(unknown.windowTitle(), QStringLiteral("Snapshot"));
    EXPECT_EQ(unknown.lblInfo->Text(), QStringLiteral("<br><br>"));
    unknown.show();
    unknown.cmdOK->click();
    EXPECT_TRUE(boxes.Calls().empty());
    EXPECT_TRUE(unknown.isVisible());

    // Closing the window without pressing a button counts as not done, and the static entry
    // returns false.
    WhenModal<frmSnapshot>([](frmSnapshot *form) { form->close(); });
    EXPECT_FALSE(frmSnapshot::Snapshot(database.get(), frmSnapshot::ActionCreate));
}

// Helpers that reach into the media view embedded in frmAutoLog, so the tests can read its rows
// and choose one as a user would.
class AutoLogDialogTest : public DialogSimTest
{
protected:
    // Returns the row keys in view order. The list counts from 1, hence the loop runs from 1 up to
    // and including Count().
    static QStringList RowKeys(const frmAutoLog &dialog)
    {
        QStringList keys;
        auto &items = dialog.docMedia->lvwMedia()->ListItems();
        for (int index = 1; index <= items.Count(); ++index)
            keys.append(items.Item(index).Key());
        return keys;
    }
    // Setting the selected item is followed by an ItemClick emitted by hand, which stands in for
    // the mouse click that reports a chosen row. The key must belong to an existing row.
    static void Select(frmAutoLog &dialog, const QString &key)
    {
        platform::controls::ListItem &row = dialog.docMedia->lvwMedia()->ListItems().Item(key);
        dialog.docMedia->lvwMedia()->SetSelectedItem(&row);
        emit dialog.docMedia->lvwMedia()->ItemClick(&row);
    }
};

// Switches on with a medium picked from the list, then off through the static entry. Between the
// two it checks that OK is enabled only while a medium is chosen and no medium's page is open.
TEST_F(AutoLogDialogTest, SwitchesOnWithAChosenLogMediumAndOffAgain)
{
    const auto database = Connect(QStringLiteral("DEMO"));
    {
        frmAutoLog dialog;
        dialog.Prepare(database);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Automatic Log Backup"));
        EXPECT_EQ(dialog.cmdOK->text(), QStringLiteral("&On"));
        EXPECT_TRUE(dialog.lblInfo->Text().startsWith(
            QStringLiteral("Automatic log backup is currently deactivate. ")));
        EXPECT_TRUE(dialog.docMedia->isVisibleTo(&dialog));
        // Compares the whole list, so an extra medium or another order would fail as well as a
        // missing one.
        EXPECT_EQ(RowKeys(dialog), (QStringList{QStringLiteral("K0LOGS"), QStringLiteral("K0LOGS2")}));
        // The fill reports the view's selection.
        EXPECT_EQ(dialog.cmdOK->isEnabled(), dialog.SelectedMedium() != nullptr);
        // Emits the signal for a click beside the rows, which puts the dialog in a known state
        // without a medium, whatever the fill had selected.
        emit dialog.docMedia->NothingClick();
        EXPECT_FALSE(dialog.cmdOK->isEnabled()) << "no medium chosen";
        Select(dialog, QStringLiteral("K0LOGS2"));
        EXPECT_TRUE(dialog.cmdOK->isEnabled());
        emit dialog.docMedia->MediumPropertiesOpen();
        EXPECT_FALSE(dialog.cmdOK->isEnabled()) << "not while a medium's page is open";
        // OK comes back without a new click, so opening the page suspends the button but does not
        // forget that K0LOGS2 was chosen.
        emit dialog.docMedia->MediumPropertiesClose();
        EXPECT_TRUE(dialog.cmdOK->isEnabled());
        dialog.cmdOK->click();
        EXPECT_EQ(dialog.ResultCode(), 1);
    }
    EXPECT_TRUE(boxes.Calls().empty());
    EXPECT_EQ(database->AutoLog()->State(), zemobjects::zemAutoLogOn);
    // The switch may need a utility session, but none may be left connected afterwards.
    EXPECT_FALSE(database->ConnectedUtil());

    WhenModal<frmAutoLog>([](frmAutoLog *dialog) {
        EXPECT_EQ(dialog->cmdOK->text(), QStringLiteral("&Off"));
        EXPECT_FALSE(dialog->docMedia->isVisible());
        EXPECT_TRUE(dialog->lblInfo->Text().contains(QStringLiteral("Medium: ")));
        // Switching off needs no medium: the list is hidden, the current medium is only named in
        // the text, and OK is enabled from the start.
        EXPECT_TRUE(dialog->cmdOK->isEnabled());
        dialog->cmdOK->click();
    });
    EXPECT_TRUE(frmAutoLog::AutoLog(database));
    EXPECT_EQ(database->AutoLog()->State(), zemobjects::zemAutoLogOff);
    // Reads the state again from the server, since the value checked just before could have been
    // the client's own copy.
    EXPECT_TRUE(database->AutoLog()->Refresh());
    EXPECT_EQ(database->AutoLog()->State(), zemobjects::zemAutoLogOff);
    EXPECT_TRUE(boxes.Calls().empty());
}

// FRESH has no complete data backup in its history. The dialog then hides the media list and
// disables OK, so automatic log backup cannot be switched on from here.
TEST_F(AutoLogDialogTest, WithoutACompleteDataBackupOnlyCancelIsLeft)
{
    const auto database = Connect(QStringLiteral("FRESH"));
    frmAutoLog dialog;
    dialog.Prepare(database);
    EXPECT_EQ(dialog.cmdOK->text(), QStringLiteral("&ON"));
    EXPECT_FALSE(dialog.cmdOK->isEnabled());
    EXPECT_FALSE(dialog.docMedia->isVisibleTo(&dialog));
    EXPECT_TRUE(dialog.lblInfo->Text().contains(
        QStringLiteral("No complete data backup in history found. ")));
    dialog.cmdCancel->click();
    // Cancel ends with 2, distinct from the 1 of a successful switch.
    EXPECT_EQ(dialog.ResultCode(), 2);
}

class DropDialogTest : public DialogSimTest
{};

// Follows the flag for the files from the check box through the wording of the question to the
// caller's variable, first where deleting files is possible and then where it is not.
TEST_F(DropDialogTest, AsksTwiceAndTellsWhetherTheFilesGo)
{
    const auto database = Connect(QStringLiteral("DEMO"));
    const QString server = database->Servername();
    ASSERT_FALSE(server.isEmpty());
    // No in the second question leaves the dialog open; Delete again with Yes confirms.
    boxes.Answer(platform::win::vbNo);
    // The answers are used in the order they are queued: the No goes to the first click on Delete
    // and this Yes to the second. Both must be queued before the dialog runs, as the clicks happen
    // inside it.
    boxes.Answer(platform::win::vbYes);
    WhenModal<frmDrop>([](frmDrop *dialog) {
        EXPECT_TRUE(dialog->chkWithFiles->isEnabled());
        EXPECT_TRUE(dialog->chkWithFiles->isChecked());
        dialog->cmdDrop->click();
        EXPECT_TRUE(dialog->isVisible());
        dialog->cmdDrop->click();
    });
    // Starts as false so that the true checked afterwards can only have been written by the
    // dialog.
    bool withFiles = false;
    EXPECT_TRUE(frmDrop::Drop(database.get(), withFiles));
    EXPECT_TRUE(withFiles);
    ASSERT_EQ(boxes.Calls().size(), 2u);
    // The part about the files stands on a second line after the carriage return and line feed.
    // That is what lets the later check on a missing line feed prove that the files are not
    // mentioned.
    const QString expected
        = QStringLiteral("Choose 'Yes' if you are sure you want to delete the database instance "
                         "'DEMO' on server '")
          + server
          + QStringLiteral("'\r\n and delete all database files (volumes, configuration, "
                           "protocols)?");
    EXPECT_EQ(boxes.Calls()[0].prompt, expected);
    EXPECT_EQ(boxes.Calls()[0].title, QStringLiteral("Confirm Database Instance Delete"));
    // With Yes and No shown, the second button as default means that No is preselected, so
    // pressing Enter by reflex does not delete the instance.
    EXPECT_EQ(boxes.Calls()[0].buttons, platform::win::vbYesNo | platform::win::vbQuestion
                                            | platform::win::vbDefaultButton2);

    // Before 7.2 the files cannot go; a cleared box gives a one-line question.
    const auto old = Connect(QStringLiteral("OLD71"));
    frmDrop dialog;
    dialog.Prepare(old.get());
    EXPECT_FALSE(dialog.chkWithFiles->isEnabled());
    EXPECT_FALSE(dialog.chkWithFiles->isChecked());
    EXPECT_EQ(dialog.lblDrop->text(), QStringLiteral("Are you sure you want to delete database "
                                                     "instance 'OLD71' on server '")
                                          + old->Servername() + QStringLiteral("'?"));
    boxes.Answer(platform::win::vbYes);
    dialog.cmdDrop->click();
    EXPECT_EQ(dialog.ResultCode(), 1);
    EXPECT_FALSE(boxes.Calls().back().prompt.contains(u'\n'));

    WhenModal<frmDrop>([](frmDrop *form) { form->cmdCancel->click(); });
    withFiles = false;
    EXPECT_FALSE(frmDrop::Drop(database.get(), withFiles));
}

class LoadSysTabsDialogTest : public DialogSimTest
{};

// Runs the dialog in its plain form, then with the logon of each release group. The texts accepted
// in the 7.6 form are used for a real load, and the same strings are passed on to the older
// instance.
TEST_F(LoadSysTabsDialogTest, ConfirmsAndTakesTheSysdbaLogonByRelease)
{
    const auto database = Connect(QStringLiteral("DEMO"));
    {
        frmLoadSysTabs plain;
        // The plain form only asks for confirmation: the group with the logon fields is hidden,
        // and OK is enabled at once because there is nothing to fill in.
        plain.PreparePlain(database.get());
        EXPECT_TRUE(plain.cmdOK->isEnabled());
        EXPECT_FALSE(plain.fraAuthorization->isVisibleTo(&plain));
        EXPECT_TRUE(plain.lblInfo->Text().endsWith(
            QStringLiteral("Choose 'OK' to load the system tables for the database instance '")
            + database->Name() + QStringLiteral("'.<br>")));
    }
    // From 7.6: no domain fields, OK needs the SYSDBA user and password.
    QString user = QStringLiteral("  sysdba  "), password, domain = QStringLiteral("kept");
    WhenModal<frmLoadSysTabs>([](frmLoadSysTabs *dialog) {
        EXPECT_FALSE(dialog->txtDOMPwd->isVisible());
        EXPECT_FALSE(dialog->lblInfo->Text().contains(QStringLiteral("and Domain user, ")));
        // The dialog takes the focus once its window is active, which a loaded machine delays.
        EXPECT_TRUE(QTest::qWaitFor([dialog] { return dialog->txtDBAUser->hasFocus(); }, 5000));
        EXPECT_FALSE(dialog->cmdOK->isEnabled());
        dialog->txtDBAPwd->setText(QStringLiteral("   "));
        EXPECT_FALSE(dialog->cmdOK->isEnabled()) << "blanks are no password";
        dialog->txtDBAPwd->setText(QStringLiteral(" secret "));
        EXPECT_TRUE(dialog->cmdOK->isEnabled());
        dialog->cmdOK->click();
    });
    // Asserted because the load below needs the strings this call fills in.
    ASSERT_TRUE(frmLoadSysTabs::LoadSysTabsWithAuthorization(database.get(), user, password,
                                                             domain));
    EXPECT_EQ(user, QStringLiteral("sysdba"));
    EXPECT_EQ(password, QStringLiteral("secret"));
    EXPECT_EQ(domain, QStringLiteral("kept"));
    QString result;
    // The trimmed 'sysdba' and 'secret' must really log on at the simulator, which shows that the
    // dialog returned usable values and not just expected ones.
    EXPECT_TRUE(database->LoadSysTab(user, password, domain, &result));
    EXPECT_TRUE(result.contains(QStringLiteral("System tables loaded."))) << result.toStdString();

    // Below 7.6 the domain password is needed too; Cancel leaves the texts as they were.
    const auto old = Connect(QStringLiteral("OLD71"));
    WhenModal<frmLoadSysTabs>([](frmLoadSysTabs *dialog) {
        EXPECT_TRUE(dialog->txtDOMPwd->isVisible());
        // The domain user is fixed and cannot be edited; only its password is asked for, prefilled
        // from the argument.
        EXPECT_EQ(dialog->txtDOMUser->text(), QStringLiteral("DOMAIN"));
        EXPECT_TRUE(dialog->txtDOMUser->isReadOnly());
        EXPECT_TRUE(dialog->lblInfo->Text().contains(QStringLiteral("and Domain user, ")));
        EXPECT_EQ(dialog->txtDOMPwd->text(), QStringLiteral("kept"));
        // User and password are still filled from the first call, so clearing this one field shows
        // that the domain password alone can hold OK back.
        dialog->txtDOMPwd->clear();
        EXPECT_FALSE(dialog->cmdOK->isEnabled());
        dialog->txtDOMPwd->setText(QStringLiteral("dom"));
        EXPECT_TRUE(dialog->cmdOK->isEnabled());
        dialog->cmdCancel->click();
    });
    EXPECT_FALSE(frmLoadSysTabs::LoadSysTabsWithAuthorization(old.get(), user, password, domain));
    EXPECT_EQ(user, QStringLiteral("sysdba"));
    // 'dom' was typed before Cancel, yet the caller still sees 'kept': the fields are copied back
    // only on OK.
    EXPECT_EQ(domain, QStringLiteral("kept"));
}

// Uses no fixture, as the dialog works on a string alone and needs neither connection nor
// simulator.
TEST(FolderNameTest, OKNeedsMoreThanBlanksAndTheNameComesBackTrimmed)
{
    WhenModal<frmFolderName>([](frmFolderName *dialog) {
        // The given name is shown untrimmed, but three blanks do not count as a name, so OK starts
        // disabled.
        EXPECT_EQ(dialog->txtName->text(), QStringLiteral("   "));
        EXPECT_FALSE(dialog->cmdOK->isEnabled());
        dialog->txtName->setText(QStringLiteral("  Production  "));
        EXPECT_TRUE(dialog->cmdOK->isEnabled());
        dialog->cmdOK->click();
    });
    QString name = QStringLiteral("   ");
    EXPECT_TRUE(frmFolderName::NewName(name));
    EXPECT_EQ(name, QStringLiteral("Production"));
    // 'Other' would be a valid name, so the unchanged result shows that closing the window
    // discards the text and not that the text was refused.
    WhenModal<frmFolderName>([](frmFolderName *dialog) {
        dialog->txtName->setText(QStringLiteral("Other"));
        dialog->close();
    });
    EXPECT_FALSE(frmFolderName::NewName(name));
    EXPECT_EQ(name, QStringLiteral("Production"));
}

// Each 16-bit unit is reduced to its low byte, and the first byte that comes out as zero ends the
// comment.
TEST(NetUtilTest, CommentTakesTheLowBytesUpToTheFirstZeroByte)
{
    EXPECT_EQ(modNetUtil::CommentFromUnits(QStringLiteral("Build server")),
              QStringLiteral("Build server"));
    // 0x0141 keeps only 0x41, the letter A, so the result is 'Ax'.
    EXPECT_EQ(modNetUtil::CommentFromUnits(QString(QChar(0x0141)) + u"x"),
              QString(QChar(0x41)) + u"x");
    // 0x0100 is not zero itself, but its low byte is, so the text ends after 'ab' and 'cd' is
    // dropped.
    EXPECT_EQ(modNetUtil::CommentFromUnits(QStringLiteral("ab") + QChar(0x0100) + u"cd"),
              QStringLiteral("ab"));
    // Without a zero byte the length is capped: 300 units in, 256 characters out.
    EXPECT_EQ(modNetUtil::CommentFromUnits(QString(300, u'z')).size(), 256);
    EXPECT_TRUE(modNetUtil::GetServerComment(QStringLiteral("dbhost")).isEmpty());
}

class ServerPropertiesTest : public DialogSimTest
{};

// Takes three servers in turn: registered and reachable, unreachable, and reachable but no longer
// registered. Only the first may have its entry changed by OK.
TEST_F(ServerPropertiesTest, ShowsTheInstallationAndEditsOnlyARegisteredServer)
{
    zemsettings::Document document;
    document.Clear();
    const auto servers = document.Configuration()->Servers();
    // The simulator's address doubles as the registered name, so the dialog finds the entry in the
    // list and can also reach the server for version and path.
    const QString name = Sim().Address();
    const auto registered = servers->Add(name);
    registered->SetComment(QStringLiteral("old"));
    {
        frmServerProperties dialog;
        dialog.Prepare(name, servers);
        // Only the release is compared, which leaves the build number of the simulator free to
        // change.
        EXPECT_EQ(dialog.txtGVersion->text().left(3), QStringLiteral("7.6"));
        EXPECT_EQ(dialog.txtGPath->text(), QStringLiteral("/opt/zem/7.6.00"));
        EXPECT_EQ(dialog.txtGLocation->text(), QStringLiteral("Servers"));
        // The count comes from the registration, where no database was added below this server.
        EXPECT_EQ(dialog.txtGContains->text(), QStringLiteral("0 Instances"));
        EXPECT_EQ(dialog.txtGComment->text(), QStringLiteral("old"));
        dialog.show();
        dialog.activateWindow();
        // Keyboard focus takes effect only in an active window, so the check that focusing selects
        // the comment has to wait for activation first.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        dialog.txtGComment->setFocus();
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.txtGComment->hasSelectedText(); }));
        EXPECT_EQ(dialog.txtGComment->selectedText(), QStringLiteral("old"));
        dialog.txtGComment->setText(QStringLiteral("  rack 4  "));
        dialog.chkGAutoSync->setChecked(true);
        dialog.cmdOK->click();
    }
    // The blanks typed around 'rack 4' are gone, and the entry handed out by Add before the dialog
    // opened shows the change.
    EXPECT_EQ(registered->Comment(), QStringLiteral("rack 4"));
    EXPECT_TRUE(registered->AutoSync());

    frmServerProperties other;
    // The longer address is also a name the list does not hold. The dialog reports the failed
    // connection once, and OK must then leave the registered server's comment alone.
    other.Prepare(Sim().Address() + QStringLiteral("0"), servers); // a port nothing listens on
    EXPECT_EQ(Titles(), std::vector<QString>{QStringLiteral("Error")});
    EXPECT_EQ(other.txtGComment->text(), QStringLiteral("<Comment>"));
    other.cmdOK->click();
    EXPECT_EQ(registered->Comment(), QStringLiteral("rack 4"));

    servers->RemoveByName(name);
    frmServerProperties unregistered;
    unregistered.Prepare(name, servers);
    // An unregistered server that answers shows an empty comment, while the unreachable one above
    // showed the text '<Comment>'.
    EXPECT_TRUE(unregistered.txtGComment->text().isEmpty());
    EXPECT_FALSE(unregistered.chkGAutoConnect->isEnabled());
}

// Each properties test works on a database entry of its own settings document, and passes either
// no connection or a live one along with it.
class PropertiesDialogTest : public DialogSimTest
{
protected:
    // Registers one server with one database under the user 'dbm' and an empty password. The
    // document is cleared first, so a further call would drop the entries made before it.
    std::shared_ptr<zemsettings::Database> Item(const QString &server, const QString &name)
    {
        document.Clear();
        const auto registered = document.Configuration()->Servers()->Add(server);
        return registered->Databases()->Add(server, name, QStringLiteral("dbm"), QString());
    }
    // Held by the fixture so that the settings tree outlives Item, which hands back a single entry
    // of it.
    zemsettings::Document document;
};

// Without a connection every value shown comes from the entry. The test saves twice, first with an
// interval that is refused and then with one that is corrected.
TEST_F(PropertiesDialogTest, NotConnectedShowsTheStoredDataAndSavesIntervalAndPassword)
{
    const auto item = Item(QStringLiteral("<Local>"), QStringLiteral("DEMO"));
    item->SetVersion(QStringLiteral("7.6.00.12"));
    item->SetPath(QStringLiteral("/opt/zem/7.6.00"));
    // Stored in milliseconds and shown in whole seconds: 25500 appears as 25, so the half second
    // is cut off and not rounded up to 26.
    item->SetInterval(25500);
    item->SetEncryption(true);
    // The entry holds the password in encoded form; the dialog decodes it and trims it, so '  pw
    // ' appears as 'pw'.
    item->SetPassword(platform::codec::PasswordCodec().Encode(QStringLiteral("  pw  ")));
    frmDBProperties dialog;
    dialog.Prepare(item, nullptr);
    EXPECT_EQ(dialog.txtGVersion->text(), QStringLiteral("7.6.00.12"));
    EXPECT_EQ(dialog.txtGPath->text(), QStringLiteral("/opt/zem/7.6.00"));
    EXPECT_EQ(dialog.txtAInterval->text(), QStringLiteral("25"));
    EXPECT_EQ(dialog.txtCPassword->text(), QStringLiteral("pw"));
    EXPECT_FALSE(dialog.chkCEncryption->isEnabled() && dialog.chkCEncryption->isChecked())
        << "the local server is never encrypted";
    EXPECT_FALSE(dialog.fraUseKernel->isEnabled());
    EXPECT_TRUE(dialog.lblKInfo->Text().contains(QStringLiteral("must be connected")));

    // Text that is no number stops the save with a message, and the box is reset to 60 so that the
    // next OK would find a valid value.
    dialog.txtAInterval->setText(QStringLiteral("abc"));
    dialog.cmdOK->click();
    EXPECT_FALSE(dialog.Saved());
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].prompt, QStringLiteral("Numeric value required!"));
    EXPECT_EQ(boxes.Calls()[0].title, QStringLiteral("Zemwork"));
    EXPECT_EQ(dialog.txtAInterval->text(), QStringLiteral("60"));
    // Five seconds is below the smallest interval, so 10000 milliseconds are stored instead of
    // 5000. No further message is expected from the test here.
    dialog.txtAInterval->setText(QStringLiteral("5"));
    dialog.txtCPassword->clear();
    dialog.cmdOK->click();
    ASSERT_TRUE(dialog.Saved());
    EXPECT_EQ(item->Interval(), 10000);
    // A cleared box is stored as an empty string and not as the encoding of one, so an entry
    // without a password can be told from one with it.
    EXPECT_TRUE(item->Password().isEmpty());
    // The entry began with encryption on; saving turns it off because the server is '<Local>'.
    EXPECT_FALSE(item->Encryption());
    EXPECT_EQ(item->Kernel(), 0) << "nothing of the kernel tab without a connection";
}

// Needs a live instance, as registering a kernel acts on it at once while the other values wait
// for OK. On OK they go both to the stored entry and to the connected database object.
TEST_F(PropertiesDialogTest, ConnectedRegistersKernelsAndHandsTheValuesOver)
{
    const auto database = Connect(QStringLiteral("OLD74"));
    const auto item = Item(Sim().Address(), QStringLiteral("OLD74"));
    frmDBProperties dialog;
    dialog.Prepare(item, database);
    // The version was never set on the entry, so the text shown must come from the connection.
    EXPECT_EQ(dialog.txtGVersion->text(), database->Version()->Text());
    EXPECT_TRUE(dialog.optKernel[0]->isEnabled());
    EXPECT_TRUE(dialog.optKernel[0]->isChecked());
    EXPECT_EQ(dialog.cmdRegUnreg[0]->text(), QStringLiteral("Unregister"));
    EXPECT_FALSE(dialog.cmdRegUnreg[0]->isEnabled()) << "the last variant stays";
    EXPECT_EQ(dialog.cmdRegUnreg[1]->text(), QStringLiteral("Register"));
    EXPECT_FALSE(dialog.optKernel[1]->isEnabled());
    // Registering takes effect without OK. The variant becomes selectable, its button turns to
    // 'Unregister', and the button of the first variant is enabled too, because it is no longer
    // the last one registered.
    dialog.cmdRegUnreg[1]->click();
    EXPECT_TRUE(boxes.Calls().empty());
    EXPECT_TRUE(dialog.optKernel[1]->isEnabled());
    EXPECT_EQ(dialog.cmdRegUnreg[1]->text(), QStringLiteral("Unregister"));
    EXPECT_TRUE(dialog.cmdRegUnreg[0]->isEnabled());
    EXPECT_TRUE(dialog.cmdRegUnreg[1]->isEnabled());

    dialog.optKernel[1]->click();
    dialog.chkAAutorefresh->setChecked(false);
    dialog.txtAInterval->setText(QStringLiteral("30"));
    dialog.txtCPassword->setText(QStringLiteral("dbm"));
    dialog.cmdOK->click();
    ASSERT_TRUE(dialog.Saved());
    // The entry stores the option's index plus one: the button at index 1 gives 2. The 0 seen in
    // the test without a connection therefore means that no kernel was chosen.
    EXPECT_EQ(item->Kernel(), 2);
    EXPECT_EQ(database->KernelWanted(), zemobjects::zemKernelQuick);
    // The 30 seconds are stored as 30000 although automatic refresh was just switched off, so the
    // interval is kept for later.
    EXPECT_EQ(item->Interval(), 30000);
    EXPECT_EQ(database->Password(), QStringLiteral("dbm"));
    // The live object gets the password as typed, while the entry must hold something that is
    // neither the plain text nor empty, in keeping with the encoded form the dialog reads back.
    EXPECT_NE(item->Password(), QStringLiteral("dbm"));
    EXPECT_FALSE(item->Password().isEmpty());
}

} // namespace
} // namespace zemclient
