// The recovery roads beyond the last backup against the simulator: a backup picked in the
// history with an incremental backup, a medium picked in the media view, a medium the server
// asks for replaced or ignored, the log number, a failed step repeated, a canceled restore.

#include "wizards/recovery/RecoveryRoadsProfile_p.h"
#include "wizards/recovery/RecoveryWindowTesting_p.h"

#include "controls/label/Label.h"
#include "controls/pagehost/Framework.h"
#include "objects/backup/Backup.h"
#include "objects/backup/HistoryItem.h"
#include "objects/backup/Media.h"
#include "objects/backup/Medium.h"
#include "objects/backup/RestoreItem.h"
#include "objects/backup/RestoreItems.h"
#include "objects/backup/RestoreManager2.h"
#include "objects/session/Database.h"
#include "objects/session/State.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/ListView.h"
#include "platform/win/Twips.h"
#include "simulator/testing/ZemApiClient.h"
#include "views/backup/ZEMDocHistory.h"
#include "views/backup/ZEMDocMedia.h"
#include "wizards/recovery/RecoveryLogNumber.h"
#include "wizards/recovery/RecoveryMediumCheck.h"
#include "wizards/recovery/WizardData.h"
#include "wizards/recovery/ctlExternalIDs.h"
#include "wizards/recovery/ctlWPGExternalIDs.h"
#include "wizards/recovery/ctlWPGRecoveryExternal.h"
#include "wizards/recovery/ctlWPGRecoveryHistory.h"
#include "wizards/recovery/ctlWPGRecoveryLogNum.h"
#include "wizards/recovery/ctlWPGRecoveryMedia.h"
#include "wizards/recovery/ctlWPGRecoveryReplace.h"
#include "wizards/recovery/ctlWPGRecoverySelect.h"
#include "wizards/recovery/ctlWPGRecoveryType.h"
#include "wizards/recovery/frmCheckMedium.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace zemrecovery {
namespace {

using namespace zempagehost;
using platform::win::vbYes;

class RecoveryRoadsSimTest : public testing::RecoveryWindowTest
{
protected:
    zemsim::testing::ProcessOptions Options() const override
    {
        zemsim::testing::ProcessOptions options;
        options.profileXml = testing::RecoveryRoadsProfile();
        return options;
    }
    // The rows of the selection page: label and tick.
    QStringList Selection() const
    {
        QStringList rows;
        auto &items = Form()->pgcRecoverySelect->lvwSelect->ListItems();
        for (int index = 1; index <= items.Count(); ++index)
            rows.append(items.Item(index).Text()
                        + (items.Item(index).Checked() ? u" x"_s : u" -"_s));
        return rows;
    }
    // Restart on the ready page, then the instance is ONLINE.
    void RestartOnline()
    {
        ASSERT_EQ(Shown(), 15);
        ASSERT_TRUE(User());
        ASSERT_EQ(Shown(), 15);
        EXPECT_EQ(app->Data()->Database()->State()->Value(), zemobjects::zemDBStateOnline);
    }
};

TEST_F(RecoveryRoadsSimTest, ABackupPickedInTheHistoryWithOneIncrementalRunsToOnline)
{
    Start(Connection(u"ROADS"_s));
    ChooseType(1);
    ASSERT_EQ(Shown(), 5);
    EXPECT_EQ(Frame()->HeaderTitle(), u"Select a Complete Data Backup"_s);
    auto *history = Form()->pgcRecoveryHistory;
    // The latest complete data backup is preselected; the history lists complete ones only.
    ASSERT_TRUE(history->CurrentItem());
    EXPECT_EQ(history->CurrentItem()->Label(), u"DAT_000000001"_s);
    EXPECT_EQ(history->docHistory->ItemCount(), 1);
    EXPECT_EQ(State(wbtNext), wbsEnabled);

    ASSERT_TRUE(Next());
    ASSERT_EQ(Shown(), 6);
    EXPECT_EQ(Frame()->HeaderTitle(), u"Select Items for Recovery"_s);
    // From 7.4 the planner keeps one incremental backup: the latest.
    EXPECT_EQ(Selection(), (QStringList{u"PAG_000000002 -"_s, u"PAG_000000003 x"_s}));
    // Ticking the older one moves the tick; the list shows the planner's choice.
    Form()->pgcRecoverySelect->lvwSelect->ListItems().Item(1).SetChecked(true);
    EXPECT_EQ(Selection(), (QStringList{u"PAG_000000002 x"_s, u"PAG_000000003 -"_s}));

    ASSERT_TRUE(Next());
    ASSERT_EQ(Shown(), 11);
    ASSERT_TRUE(User());
    ASSERT_EQ(Shown(), 13);
    ASSERT_TRUE(User());
    // The incremental backup restored, the instance restarts from the continue page.
    ASSERT_EQ(Shown(), 13);
    EXPECT_EQ(Restores(), (QStringList{u"backup_restore \"DATA1\" DATA"_s,
                                       u"backup_restore \"PAGES1\" PAGES"_s}));
    ASSERT_EQ(State(wbtUser2), wbsEnabled);
    ASSERT_TRUE(User2());
    ASSERT_EQ(Shown(), 15);
    EXPECT_EQ(app->Data()->Database()->State()->Value(), zemobjects::zemDBStateOnline);
}

TEST_F(RecoveryRoadsSimTest, AMissingLogMediumIsReplacedFromTheReplacePageAndTheRestoreEndsOnline)
{
    Start(Connection(u"ROADS"_s));
    ChooseType(0);
    ASSERT_EQ(Shown(), 6);
    ASSERT_TRUE(Next());
    ASSERT_EQ(Shown(), 11);
    ASSERT_TRUE(User());
    for (int step = 0; step < 4 && Shown() == 13; ++step)
        ASSERT_TRUE(User());
    // The wizard asked for the second log where the history put it; the server has no such
    // medium: the error page, and Back opens the replace page with the error.
    ASSERT_EQ(Shown(), 16) << Restores().join(u'|').toStdString();
    EXPECT_EQ(Frame()->ButtonUserCaption(), u"Continue"_s);
    ASSERT_TRUE(Back());
    ASSERT_EQ(Shown(), 14);
    auto *replace = Form()->pgcRecoveryReplace;
    EXPECT_EQ(Frame()->HeaderTitle(), u"Replace Medium"_s);
    EXPECT_TRUE(replace->lblInfo->Text().startsWith(u"<img 1> <li><b>"_s));
    EXPECT_EQ(replace->txtMedium->text(), u"LOG2"_s);
    EXPECT_TRUE(replace->optIgnore->isVisibleTo(replace)); // a log may be ignored
    EXPECT_TRUE(replace->fraLogNum->isVisibleTo(replace));
    EXPECT_EQ(State(wbtUser), wbsEnabled);
    EXPECT_EQ(State(wbtBack), wbsHidden);

    // The spare medium, chosen in the medium dialog among the log media.
    qint32 mode = -1;
    replace->SetMediumDialog([&mode](const std::shared_ptr<zemobjects::Database> &database,
                                     qint32 filter, std::shared_ptr<zemobjects::Medium> &medium) {
        mode = filter;
        medium = database->Backup()->Media()->ItemByName(u"SPARE"_s);
        return medium != nullptr;
    });
    replace->cmdMedium_Click();
    EXPECT_EQ(mode, 3);
    EXPECT_EQ(replace->txtMedium->text(), u"SPARE"_s);
    EXPECT_EQ(replace->txtLocation->text(), u"/backup/spare"_s);
    ASSERT_TRUE(User());
    for (int step = 0; step < 4 && Shown() == 13; ++step)
        ASSERT_TRUE(User());
    RestartOnline();
    EXPECT_TRUE(
        Restores().join(u'|').contains(u"backup_restore_replace \"SPARE\" \"/backup/spare\""_s))
        << Restores().join(u'|').toStdString();
}

TEST_F(RecoveryRoadsSimTest, ALogNumberBeyondThirtyTwoBitsIsRefusedOnTheReplacePage)
{
    Start(Connection(u"ROADS"_s));
    ChooseType(0);
    ASSERT_TRUE(Next());
    ASSERT_TRUE(User());
    for (int step = 0; step < 4 && Shown() == 13; ++step)
        ASSERT_TRUE(User());
    ASSERT_EQ(Shown(), 16);
    ASSERT_TRUE(Back());
    ASSERT_EQ(Shown(), 14);
    const qsizetype sent = Restores().size();
    const size_t boxes = dialogs.Calls().size();
    Form()->pgcRecoveryReplace->updLogNum->SetText(u"4294967297"_s);
    ASSERT_TRUE(User());
    ASSERT_GT(dialogs.Calls().size(), boxes);
    EXPECT_EQ(dialogs.Calls()[boxes].prompt, u"No valid log file number."_s);
    EXPECT_EQ(Restores().size(), sent);
}

TEST_F(RecoveryRoadsSimTest, ARestoreFromAMediumPickedInTheMediaView)
{
    Start(Connection(u"ROADS"_s));
    ChooseType(2);
    ASSERT_EQ(Shown(), 8);
    EXPECT_EQ(Frame()->HeaderTitle(), u"Medium for Recovery"_s);
    ChooseMedium(u"DATA1"_s);
    EXPECT_EQ(State(wbtNext), wbsEnabled);
    ASSERT_TRUE(Next());
    ASSERT_EQ(Shown(), 11);
    EXPECT_EQ(app->Data()->Medium->Name(), u"DATA1"_s);
    ASSERT_TRUE(User());
    EXPECT_EQ(Restores(), QStringList{u"backup_restore \"DATA1\" DATA"_s});
    RestartOnline();
}

TEST_F(RecoveryRoadsSimTest, ALogMediumTakesItsFirstLogNumberAndAnIgnoredLocationEndsTheLogs)
{
    Start(Connection(u"ROADS"_s));
    ChooseType(2);
    ChooseMedium(u"LOG1"_s);
    ASSERT_TRUE(Next());
    ASSERT_EQ(Shown(), 10);
    auto *logNum = Form()->pgcRecoveryLogNum;
    EXPECT_EQ(logNum->updLogNum->Text(), u"1"_s);
    logNum->updLogNum->SetText(QString());
    EXPECT_EQ(State(wbtNext), wbsVisible);
    for (const QString &refused : {u"0"_s, u"2147483648"_s}) {
        logNum->updLogNum->SetText(refused);
        const size_t boxes = dialogs.Calls().size();
        ASSERT_TRUE(Next());
        EXPECT_EQ(Shown(), 10);
        ASSERT_EQ(dialogs.Calls().size(), boxes + 1) << refused.toStdString();
        EXPECT_EQ(dialogs.Calls().back().title, u"No Valid Number"_s);
    }
    logNum->updLogNum->SetText(u"1"_s);
    ASSERT_TRUE(Next());
    ASSERT_EQ(Shown(), 11);
    ASSERT_TRUE(User());
    // The next log file the server asked for is not on the medium: the error page, and from
    // there the replace page, where the location is ignored.
    ASSERT_EQ(Shown(), 16);
    EXPECT_EQ(Restores(), (QStringList{u"backup_restore \"LOG1\" LOG 001"_s,
                                       u"backup_restore_replace \"LOG1\" \"/backup/log1\" 005"_s}));
    ASSERT_TRUE(Back());
    ASSERT_EQ(Shown(), 14);
    auto *replace = Form()->pgcRecoveryReplace;
    ASSERT_TRUE(replace->optIgnore->isVisibleTo(replace));
    EXPECT_TRUE(replace->optReplace->isChecked());
    EXPECT_TRUE(replace->lblInfo->Text().contains(u"choose 'Ignore' to restart the database"_s));
    replace->optIgnore->click();
    ASSERT_TRUE(User());
    EXPECT_EQ(Restores().back(), u"backup_restore_ignore"_s);
    RestartOnline();
}

TEST_F(RecoveryRoadsSimTest, ExternalIdsAreListedChosenAndHandedToTheRestore)
{
    Start(Connection(u"ROADS"_s));
    ChooseType(2);
    ChooseMedium(u"TOOL1"_s);
    ASSERT_TRUE(Next());
    ASSERT_EQ(Shown(), 9);
    EXPECT_EQ(Frame()->HeaderTitle(), u"Specification of the backup to be restored"_s);
    auto *ids = Form()->pgcRecoveryExternalIDs->ctlIDs;
    ASSERT_EQ(ids->grdExternal->Rows(), 3);
    EXPECT_EQ(ids->grdExternal->TextMatrix(1, 4), u"ROADS 20240130100000"_s);
    EXPECT_EQ(ids->grdExternal->TextMatrix(2, 5), u"Unavailable"_s);
    EXPECT_EQ(ids->txtDatabase->text(), u"ROADS"_s);
    EXPECT_EQ(State(wbtNext), wbsVisible);
    // A single medium takes one id: a second tick moves it.
    ids->ToggleIdRow(1);
    ids->ToggleIdRow(2);
    EXPECT_EQ(ids->SelectedCount(), 1);
    EXPECT_EQ(ids->grdExternal->TextMatrix(1, 0), u"10"_s);
    EXPECT_EQ(ids->grdExternal->TextMatrix(2, 0), u"11"_s);

    // A typed name that would split the command is refused; nothing is sent.
    const qsizetype gets = testing::CommandRecorder::Of({u"backup_ext_ids_get"_s}).size();
    for (const QString &typed : {u"RO ADS"_s, u"RO\"ADS"_s, u"RO\tADS"_s, u"RO\u0007ADS"_s}) {
        ids->txtDatabase->setText(typed);
        const size_t boxes = dialogs.Calls().size();
        ids->cmdApply_Click();
        EXPECT_EQ(dialogs.Calls().size(), boxes + 1);
        EXPECT_EQ(testing::CommandRecorder::Of({u"backup_ext_ids_get"_s}).size(), gets);
    }
    // Apply reads the list again; its ticks are gone and Next follows.
    ids->txtDatabase->setText(u"ROADS"_s);
    ids->cmdApply_Click();
    EXPECT_EQ(testing::CommandRecorder::Of({u"backup_ext_ids_get"_s}).back(),
              u"backup_ext_ids_get TOOL1 ROADS "_s + ids->txtServer->text());
    EXPECT_EQ(ids->SelectedCount(), 0);
    EXPECT_EQ(State(wbtNext), wbsVisible);
    ids->ToggleIdRow(1);
    EXPECT_EQ(State(wbtNext), wbsVisible); // the buttons follow the next key, click or change
    ids->txtServer->setText(u"<Local>"_s);
    EXPECT_EQ(State(wbtNext), wbsEnabled);

    ASSERT_TRUE(Next());
    ASSERT_EQ(Shown(), 11);
    EXPECT_EQ(app->Data()->Medium->ExtID(0), u"ROADS 20240130100000"_s);
    ASSERT_TRUE(User());
    ASSERT_FALSE(Restores().isEmpty());
    EXPECT_EQ(Restores().front(), u"backup_restore \"TOOL1\" DATA EBID \"ROADS 20240130100000\""_s);
}

TEST_F(RecoveryRoadsSimTest, TheExternalMediaPageOffersTheMediaOfAStepAndNextTakesTheChoice)
{
    Start(Connection(u"TOOLS"_s));
    ChooseType(0);
    ASSERT_EQ(Shown(), 7);
    EXPECT_EQ(Frame()->HeaderTitle(), u"External Backup Media"_s);
    auto *page = Form()->pgcRecoveryExternal;
    auto *grid = page->grdExternal;
    ASSERT_EQ(grid->Rows(), 4);
    EXPECT_EQ(page->RowKind(1), 1);
    // The first medium with an available id is the default; the head shows it.
    EXPECT_EQ(grid->TextMatrix(1, 4), u"DATA1"_s);
    EXPECT_EQ(grid->TextMatrix(2, 7), u"Unavailable"_s);
    EXPECT_EQ(grid->TextMatrix(2, 0), u"2000010000100"_s);
    EXPECT_EQ(grid->TextMatrix(3, 0), u"2000020000101"_s);
    EXPECT_EQ(grid->RowHeight(2), 0); // groups start collapsed
    page->ExpandAll(true);
    EXPECT_EQ(grid->RowHeight(2), grid->RowHeight(1));

    page->ChooseMediumRow(2);
    EXPECT_EQ(grid->TextMatrix(1, 4), u"TOOL1"_s);
    EXPECT_EQ(grid->TextMatrix(1, 7), u"Unavailable"_s);
    app->Data()->InitStart = true;
    ASSERT_TRUE(Next());
    ASSERT_EQ(Shown(), 11);
    const auto step = app->Data()->Database()->Backup()->RestoreManager()->RestoreItems()->Item(1);
    EXPECT_EQ(step->MediumIndex(), 1);
    EXPECT_EQ(step->Medium()->Name(), u"TOOL1"_s);

    // Back and forth without a change keeps the grid and its choice.
    ASSERT_TRUE(Back());
    ASSERT_EQ(Shown(), 7);
    EXPECT_EQ(grid->TextMatrix(1, 4), u"TOOL1"_s);
    EXPECT_EQ(grid->RowHeight(2), grid->RowHeight(1));
}

TEST_F(RecoveryRoadsSimTest, TheLastColumnOfTheExternalMediaPageReachesTheRightEdge)
{
    Start(Connection(u"TOOLS"_s));
    ChooseType(0);
    ASSERT_EQ(Shown(), 7);
    auto *page = Form()->pgcRecoveryExternal;
    auto *grid = page->grdExternal;
    grid->SetRow(2);
    grid->SetCol(4);
    page->FitLastColumn();
    const int last = grid->Cols() - 1;
    const double twips = platform::win::TwipsPerPixelX();
    // Five pixels short of the page's right edge, the current cell unchanged.
    EXPECT_NEAR(grid->ColPos(last) + grid->ColWidth(last), page->width() * twips - 5 * twips,
                2 * twips);
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->Col(), 4);
}

// The server's definition of DATA1 moved elsewhere after the backup; the history keeps
// the old one.
class RecoveryMediumCheckSimTest : public RecoveryRoadsSimTest
{
protected:
    void MoveDataMedium()
    {
        const auto media = app->Data()->Database()->Backup()->Media();
        ASSERT_TRUE(media->OpenMedia());
        const auto medium = media->ItemByName(u"DATA1"_s);
        ASSERT_TRUE(medium);
        medium->SetLocation(u"/backup/moved"_s);
        ASSERT_TRUE(medium->Save());
    }
    QString ServerLocation()
    {
        zemsim::testing::ZemApiClient server(Sim().Address(), u"ROADS"_s, u"dbm,dbm"_s);
        return server.Run(u"backup_media_get \"DATA1\""_s);
    }
    std::vector<MediumDifference> asked;
};

TEST_F(RecoveryMediumCheckSimTest, AStepWhoseMediumDiffersIsRefusedWhenTheUserCancels)
{
    Start(Connection(u"ROADS"_s));
    ChooseType(0);
    ASSERT_TRUE(Next());
    ASSERT_EQ(Shown(), 11);
    MoveDataMedium();
    Form()->MediumCheck = [this](const MediumDifference &difference, MediumChoice &) {
        asked.push_back(difference);
        return false;
    };
    ASSERT_TRUE(User());
    EXPECT_EQ(Shown(), 11);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked.front().wrongLocation);
    EXPECT_FALSE(asked.front().notExists);
    EXPECT_EQ(asked.front().existing->Location(0), u"/backup/moved"_s);
    EXPECT_TRUE(Restores().isEmpty()) << Restores().join(u'|').toStdString();
    EXPECT_TRUE(frmCheckMedium::InfoText(asked.front()).contains(u"<img 3> Device/File:"_s));
}

TEST_F(RecoveryMediumCheckSimTest, AChangedDefinitionWhoseSaveFailsLeavesTheServersOne)
{
    Start(Connection(u"ROADS"_s));
    ChooseType(0);
    ASSERT_TRUE(Next());
    MoveDataMedium();
    Form()->MediumCheck = [](const MediumDifference &, MediumChoice &choice) {
        choice = {false, true, false};
        return true;
    };
    ASSERT_TRUE(Sim().InjectFault(
        u"command=backup_media_put error=\"-24988,ERR_SQL:the medium cannot be written\""_s));
    const size_t boxes = dialogs.Calls().size();
    ASSERT_TRUE(User());
    EXPECT_EQ(Shown(), 11);
    ASSERT_GT(dialogs.Calls().size(), boxes);
    EXPECT_EQ(dialogs.Calls()[boxes].title, u"Error"_s);
    EXPECT_TRUE(Restores().isEmpty());
    EXPECT_TRUE(ServerLocation().contains(u"/backup/moved"_s)) << ServerLocation().toStdString();

    // Asked again, the save goes through: the history's definition is the server's now.
    ASSERT_TRUE(User());
    EXPECT_TRUE(ServerLocation().contains(u"/backup/data1"_s)) << ServerLocation().toStdString();
    ASSERT_FALSE(Restores().isEmpty());
    EXPECT_EQ(Restores().front(), u"backup_restore \"DATA1\" DATA"_s);
}

TEST(RecoveryMediumCheckTest, ATemporaryNameKeepsFourCharactersAndTheTime)
{
    EXPECT_EQ(TemporaryMediumName(u"DATA1"_s, QTime(9, 5, 7)), u"DATA090507"_s);
    EXPECT_EQ(TemporaryMediumName(u"DA"_s, QTime(23, 59, 0)), u"DA235900"_s);
}

} // namespace
} // namespace zemrecovery
