/*
 * Feeds made-up backup histories to the restore planners and compares the resulting plans with
 * short text forms of their steps. Row builders describe history entries, the fixtures queue them
 * as replies of a fake server, and a refresh turns them into the planner's history list. A test
 * then sets the log pages of the restart info, prepares a plan from an entry picked by position,
 * and checks steps, selection, counts and cursor. The log pages must be set before the plan is
 * prepared. Further fixtures cover a release below 7.4, the comparison of a step's medium with the
 * defined media, and the older planner class.
 */
#include "objects/backup/RestoreManager.h"
#include "objects/backup/RestoreManager2.h"

#include "objects/backup/Backup.h"
#include "objects/backup/History.h"
#include "objects/backup/HistoryItem.h"
#include "objects/backup/HistoryItems.h"
#include "objects/backup/HistoryMedia.h"
#include "objects/backup/HistoryTesting_p.h"
#include "objects/backup/Media.h"
#include "objects/backup/Medium.h"
#include "objects/backup/RestartInfo.h"
#include "objects/backup/RestoreItem.h"
#include "objects/backup/RestoreItems.h"
#include "objects/configuration/ConfigurationTesting_p.h"
#include "objects/session/Database.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zemobjects {
namespace {

using namespace Qt::StringLiterals;
using testing::FakeInstance;
using testing::HistoryLine;
using testing::ListReply;
using testing::Row;

using Steps = std::vector<std::string>;

std::u16string Number(int number)
{
    return QString::number(number).toStdU16String();
}

// Pads the number to nine digits, so Label(u"DAT", 2) gives "DAT_000000002".
std::u16string Label(const char16_t *kind, int number)
{
    return kind + QStringLiteral("_%1").arg(number, 9, 10, QChar(u'0')).toStdU16String();
}

// The minute doubles as the entry number, so a higher number is a later stamp: 2 gives 10:02:00.
// It must stay below 60.
std::u16string Stamp(int minute)
{
    return QStringLiteral("2024-01-30 10:%1:00").arg(minute, 2, 10, QChar(u'0')).toStdU16String();
}

// The same moment as Stamp(minute), so an until date can hit the stamp of an entry exactly.
QDateTime StampDate(int minute)
{
    return QDateTime(QDate(2024, 1, 30), QTime(10, minute, 0));
}

// History entries numbered by their position; the label carries the same number unless given.
Row Complete(int n, int logPage) { return {.key = Number(n), .label = Label(u"DAT", n), .stamp1 = Stamp(n), .page = Number(logPage)}; }
// A label other than 0 gives the entry a number that differs from its position: Incremental(5, 40,
// 3) is entry 5 with label PAG_000000003.
Row Incremental(int n, int logPage, int label = 0)
{
    return {.key = Number(n), .label = Label(u"PAG", label ? label : n), .stamp1 = Stamp(n),
            .page = Number(logPage)};
}
Row Log(int n, int from, int to)
{
    return {.key = Number(n), .label = Label(u"LOG", n), .stamp1 = Stamp(n), .page = Number(from),
            .toPage = Number(to)};
}
// Label and stamp are those of the save that was restored, not of the restore itself; they tie the
// entry to its save.
Row Restore(int n, const std::u16string &label, const std::u16string &stamp)
{
    return {.key = Number(n), .label = label, .action = u"RESTORE", .stamp1 = stamp};
}
// Marks a gap in the history; the planner's walks stop here in both directions.
Row Lost(int n)
{
    return {.key = Number(n), .label = u"", .action = u"HISTLOST", .stamp1 = Stamp(n)};
}
// Works on a copy of the row. The return code other than 0 is what makes the planner pass over the
// entry; the text is only filled in to match.
Row Failed(Row row)
{
    row.returnCode = u"-903";
    row.returnText = u"Host file I/O error";
    return row;
}

// "DAT2*" is a selected step of the complete save DAT_000000002; "PAG3/2" an unselected
// incremental step of pages set 2; "M:NAME" a medium step.
Steps StepsOf(RestorePlanner &planner)
{
    // Pages set 0 is left out of the text, so plans from 7.4 on show plain names such as "PAG4".
    Steps steps;
    for (const std::shared_ptr<RestoreItem> &step : *planner.RestoreItems()) {
        std::string text;
        if (const auto entry = step->HistoryItem()) {
            text = entry->Label().left(3).toStdString() + std::to_string(entry->LabelNum());
            if (step->PagesSet() > 0)
                text += "/" + std::to_string(step->PagesSet());
        } else if (step->Medium()) {
            text = "M:" + step->Medium()->Name().toStdString();
        }
        steps.push_back(text + (step->Selected() ? "*" : ""));
    }
    return steps;
}

// Starts each test with a cleared restart info, so that log pages matter only where a test sets
// them. The release decides between the rules from 7.4 on and the older ones with pages sets.
class RestorePlanTest : public ::testing::Test
{
protected:
    explicit RestorePlanTest(const std::u16string &release = u"7.6.00.12") : instance(release)
    {
        instance.database->RestartInfo()->Clear();
    }

    // A template because both planner classes are loaded the same way. It returns void since
    // ASSERT_TRUE needs that; a failed assertion leaves only this function, and the calling test
    // goes on.
    template <class Planner> void Load(Planner &planner, const std::vector<Row> &oldestFirst)
    {
        std::vector<std::u16string> lines;
        for (const Row &row : oldestFirst)
            lines.push_back(HistoryLine(row));
        // Both replies have to be waiting before Refresh runs, in the order in which they are
        // consumed.
        instance.server.fake.QueueReply(u"OK\n");
        instance.server.fake.QueueReply(ListReply(lines));
        ASSERT_TRUE(planner.RestoreHistory()->Refresh(zemHFRestore, true));
    }
    std::shared_ptr<RestoreManager2> Planner(const std::vector<Row> &oldestFirst)
    {
        const auto planner = instance.database->Backup()->RestoreManager();
        Load(*planner, oldestFirst);
        return planner;
    }
    // Positions count from 1, oldest entry first, and so equal the number given to the row
    // builder.
    std::shared_ptr<HistoryItem> Entry(RestorePlanner &planner, qint32 position)
    {
        return planner.HistoryItems()->Item(position);
    }
    void SetLogPages(qint32 first, qint32 used)
    {
        instance.database->RestartInfo()->SetLogPages(first, used);
    }

    FakeInstance instance;
};

// Release 7.3 is below the 7.4 limit of the planner, so incremental steps get pages sets.
class RestorePlan73Test : public RestorePlanTest
{
protected:
    RestorePlan73Test() : RestorePlanTest(u"7.3.00.10") {}
};

// The complete save stands at log page 100, inside LOG1 with pages 50 to 120. That is why the plan
// has to reach back to a log save older than the complete save.
const std::vector<Row> WorkedExample = {Log(1, 50, 120),       Complete(2, 100),
                                        Log(3, 121, 180),      Incremental(4, 170),
                                        Log(5, 181, 260),      Incremental(6, 250)};

// PAG6 is the newest incremental save and stands at page 250. Of the log saves only LOG5, which
// ends at 260, reaches that page; LOG1 ends at 120 and LOG3 at 180, so they stay in the plan
// unselected. The counts cover planned steps, selected or not.
TEST_F(RestorePlanTest, TheWorkedExampleGivesItsPlanSelectionAndCounts)
{
    SetLogPages(240, 0);
    const auto planner = Planner(WorkedExample);
    planner->PrepareForRestoreSelectedSave(Entry(*planner, 2));
    EXPECT_EQ(StepsOf(*planner), (Steps{"DAT2*", "PAG4", "PAG6*", "LOG1", "LOG3", "LOG5*"}));
    EXPECT_EQ(planner->CompleteItemCount(), 1);
    EXPECT_EQ(planner->IncrementalItemCount(), 2);
    EXPECT_EQ(planner->LogItemCount(), 3);
    EXPECT_EQ(planner->RestoreItemsType(), zemRITHistory);
    EXPECT_FALSE(planner->CheckForSelectMedium());

    // Three steps are selected, at positions 1, 3 and 6. The cursor jumps over the others, and the
    // selected index counts selected steps only: position 3 has selected index 2.
    qint32 count = 0;
    ASSERT_TRUE(planner->SetStartToRestore(count));
    EXPECT_EQ(count, 3);
    EXPECT_EQ(planner->ActRestoreItem()->Index(), 1);
    ASSERT_TRUE(planner->SetNextToRestore());
    EXPECT_EQ(planner->ActRestoreItem()->Index(), 3);
    EXPECT_EQ(planner->ActRestoreItem()->SelectedIndex(), 2);
    ASSERT_TRUE(planner->SetNextToRestore());
    EXPECT_EQ(planner->ActRestoreItem()->Index(), 6);
    EXPECT_FALSE(planner->HaveMoreToRestore());
}

// Follows how the log selection moves with the chosen incremental save. Without one, recovery
// starts at page 100 of the complete save, and the logs ending at 120, 180 and 260 all reach it.
TEST_F(RestorePlanTest, SelectionRulesFrom74)
{
    SetLogPages(240, 0);
    const auto planner = Planner(WorkedExample);
    planner->PrepareForRestoreSelectedSave(Entry(*planner, 2));
    planner->RestoreItemSelected(3, false); // the only selected incremental step
    EXPECT_EQ(StepsOf(*planner), (Steps{"DAT2*", "PAG4", "PAG6", "LOG1*", "LOG3*", "LOG5*"}));
    planner->RestoreItemSelected(1, false); // complete and log steps do not move
    planner->RestoreItemSelected(4, false);
    EXPECT_EQ(StepsOf(*planner), (Steps{"DAT2*", "PAG4", "PAG6", "LOG1*", "LOG3*", "LOG5*"}));
    planner->RestoreItemSelected(2, true); // page 170: logs from 121 to 180 on
    EXPECT_EQ(StepsOf(*planner), (Steps{"DAT2*", "PAG4*", "PAG6", "LOG1", "LOG3*", "LOG5*"}));
}

// Checks that a restore in the middle of a chain of incremental saves opens a new pages set, and
// that the newest set is the one selected at first.
TEST_F(RestorePlan73Test, PagesSetsGroupIncrementalsRestoredTogether)
{
    SetLogPages(RestartInfo::NoFirstLogPage, 0);
    // Label PAG 3 occurs twice, as entries 3 and 5. The second was written after PAG 2 had been
    // restored, so it follows on PAG 2 and not on entry 3. Set 1 is therefore entries 2 and 3, and
    // set 2 is entry 2 again with entry 5.
    const auto planner = Planner({Complete(1, 10), Incremental(2, 20), Incremental(3, 30),
                                  Restore(4, Label(u"PAG", 2), Stamp(2)),
                                  Incremental(5, 40, 3)});
    planner->PrepareForRestoreSelectedSave(Entry(*planner, 1));
    EXPECT_EQ(StepsOf(*planner), (Steps{"DAT1*", "PAG2/1", "PAG3/1", "PAG2/2*", "PAG3/2*"}));
    planner->RestoreItemSelected(3, true); // below 7.4: its set up to it, nothing after
    EXPECT_EQ(StepsOf(*planner), (Steps{"DAT1*", "PAG2/1*", "PAG3/1*", "PAG2/2", "PAG3/2"}));
    planner->RestoreItemSelected(2, false); // and every incremental after it
    EXPECT_EQ(StepsOf(*planner), (Steps{"DAT1*", "PAG2/1", "PAG3/1", "PAG2/2", "PAG3/2"}));
}

// Entry 9 is cut off by the lost history at 8, while the failed entries 3 and 5 and the check at 6
// are merely skipped. LOG2 is planned because it ends at 120, past page 100 of the complete save,
// but is unselected because PAG7 stands at 160.
TEST_F(RestorePlanTest, FailedChecksAndLostHistoryBoundTheWalks)
{
    Row check = Incremental(6, 155);
    check.action = u"CHECK";
    const auto planner = Planner({Lost(1), Log(2, 80, 120), Failed(Log(3, 1, 5)), Complete(4, 100),
                                  Failed(Incremental(5, 150)), check, Incremental(7, 160),
                                  Lost(8), Incremental(9, 200)});
    planner->PrepareForRestoreSelectedSave(Entry(*planner, 4));
    EXPECT_EQ(StepsOf(*planner), (Steps{"DAT4*", "PAG7*", "LOG2"}));
    planner->PrepareForRestoreSelectedSave(Entry(*planner, 5)); // a failed save: no plan
    EXPECT_TRUE(StepsOf(*planner).empty());
    // Starts at 5 to show that the count is set to 0 even when there is no plan to start.
    qint32 count = 5;
    EXPECT_FALSE(planner->SetStartToRestore(count));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(planner->ActRestoreItem(), nullptr);
}

// PAG4 follows DAT3, and PAG8 follows the restore of DAT3, so neither fits on DAT1. PAG6 does,
// because DAT1 had been restored just before it.
TEST_F(RestorePlanTest, IncrementalsFollowOnlyTheSelectedSaveOrItsRestore)
{
    const auto planner = Planner({Complete(1, 100), Incremental(2, 150), Complete(3, 200),
                                  Incremental(4, 250), Restore(5, Label(u"DAT", 1), Stamp(1)),
                                  Incremental(6, 300), Restore(7, Label(u"DAT", 3), Stamp(3)),
                                  Incremental(8, 350)});
    planner->PrepareForRestoreSelectedSave(Entry(*planner, 1));
    EXPECT_EQ(StepsOf(*planner), (Steps{"DAT1*", "PAG2", "PAG6*"}));
    // With bSavePages false, incremental saves are neither planned nor counted.
    planner->PrepareForRestoreSelectedSave(Entry(*planner, 1), false);
    EXPECT_EQ(StepsOf(*planner), (Steps{"DAT1*"}));
    EXPECT_EQ(planner->IncrementalItemCount(), 0);
}

// LOG3 is stamped 10:03. An until date of 10:03 leaves it out, 10:04 lets it in, and 10:02 drops
// PAG2 as well, so that the complete save remains alone.
TEST_F(RestorePlanTest, TheUntilDateLeavesOutSavesStampedAtItExactly)
{
    SetLogPages(RestartInfo::NoFirstLogPage, 0);
    const auto planner = Planner({Complete(1, 100), Incremental(2, 150), Log(3, 100, 200)});
    planner->PrepareForRestoreSelectedSave(Entry(*planner, 1), true, true, StampDate(3));
    EXPECT_EQ(StepsOf(*planner), (Steps{"DAT1*", "PAG2*"}));
    planner->PrepareForRestoreSelectedSave(Entry(*planner, 1), true, true, StampDate(4));
    EXPECT_EQ(StepsOf(*planner), (Steps{"DAT1*", "PAG2*", "LOG3*"}));
    planner->PrepareForRestoreSelectedSave(Entry(*planner, 1), true, true, StampDate(2));
    EXPECT_EQ(StepsOf(*planner), (Steps{"DAT1*"}));
    qint32 count = 0;
    EXPECT_TRUE(planner->SetStartToRestore(count));
    EXPECT_EQ(count, 1);
}

// LOG1 ends at 130 and would reach page 120, but it lies before the lost history at 3. The walk
// back from the source DAT4 must not cross that gap, so the plan begins with LOG6.
TEST_F(RestorePlanTest, AContinuedRecoveryStartsBehindTheLostHistoryOfItsSource)
{
    SetLogPages(RestartInfo::NoFirstLogPage, 120);
    const auto planner = Planner({Log(1, 100, 130), Complete(2, 50), Lost(3), Complete(4, 100),
                                  Failed(Restore(5, Label(u"DAT", 4), Stamp(4))), Log(6, 90, 150),
                                  Log(7, 150, 200)});
    planner->PrepareForRestoreContinue();
    EXPECT_EQ(StepsOf(*planner), (Steps{"LOG6*", "LOG7*"}));
    instance.database->RestartInfo()->Clear(); // start page 0: every log reaches it
    planner->PrepareForRestoreContinue();
    EXPECT_EQ(StepsOf(*planner), (Steps{"LOG6*", "LOG7*"}));
    // Now the first log page is 150. LOG6 reaches up to it and is needed, while LOG7 begins there
    // and drops out.
    SetLogPages(150, 0);
    planner->PrepareForRestoreContinue();
    EXPECT_EQ(StepsOf(*planner), (Steps{"LOG6*"}));
}

// Uses a plan made of media, where each step can be deselected on its own, unlike the complete and
// log steps of a history plan.
TEST_F(RestorePlanTest, TheCursorMovesOverSelectedStepsOnly)
{
    const auto planner = instance.database->Backup()->RestoreManager();
    const auto media = instance.database->Backup()->Media();
    // Preparing a medium adds to the steps already there, so a new plan of media needs the reset
    // first.
    planner->Reset();
    planner->PrepareForRestoreMedium(media->Add(u"A"_s));
    planner->AddMedium(media->Add(u"B"_s));
    planner->AddMedium(media->Add(u"C"_s));
    EXPECT_EQ(planner->RestoreItemsType(), zemRITMedium);
    EXPECT_EQ(planner->CompleteItemCount(), 3);
    EXPECT_EQ(media->Item(2)->RestoreItem(), planner->RestoreItems()->Item(2));
    planner->RestoreItemSelected(2, false);
    EXPECT_EQ(StepsOf(*planner), (Steps{"M:A*", "M:B", "M:C*"}));
    // The cursor is still before the first step after the reset, so the first move lands on
    // position 1.
    EXPECT_TRUE(planner->SetNextToRestore());
    EXPECT_EQ(planner->ActRestoreItem()->Index(), 1);
    // Asking for more steps must not move the cursor; the index is still 1 afterwards.
    EXPECT_TRUE(planner->HaveMoreToRestore());
    EXPECT_EQ(planner->ActRestoreItem()->Index(), 1);
    EXPECT_TRUE(planner->SetNextToRestore());
    EXPECT_EQ(planner->ActRestoreItem()->Index(), 3);
    // A failed move leaves the cursor on the last step that was reached, here 3.
    EXPECT_FALSE(planner->SetNextToRestore());
    EXPECT_FALSE(planner->HaveMoreToRestore());
    EXPECT_EQ(planner->ActRestoreItem()->Index(), 3);
    // Holds the step beyond the reset, to show that the reset also cuts its links to the planner
    // and the medium.
    const auto step = planner->RestoreItems()->Item(1);
    planner->Reset();
    EXPECT_EQ(planner->RestoreItems()->Count(), 0);
    EXPECT_EQ(step->Parent(), nullptr);
    EXPECT_EQ(step->Medium(), nullptr);
}

// Inserting behind position 2 makes the sixth step number 3 and moves the old steps 3 to 5 up by
// one. Removing the first step moves all of them down again.
TEST_F(RestorePlanTest, InsertingAStepRenumbersTheLaterOnes)
{
    RestoreItems items;
    std::vector<std::shared_ptr<RestoreItem>> steps;
    for (int n = 0; n < 6; ++n)
        steps.push_back(std::make_shared<RestoreItem>());
    for (int n = 0; n < 5; ++n)
        items.AddItem(steps[size_t(n)]);
    items.AddItem(steps[5], 2);
    EXPECT_EQ(items.Item(3), steps[5]);
    for (qint32 position = 1; position <= 6; ++position)
        EXPECT_EQ(items.Item(position)->Index(), position);
    items.RemoveItem(1);
    EXPECT_EQ(items.Item(2), steps[5]);
    EXPECT_EQ(items.Item(2)->Index(), 2);
}

// Compares the medium recorded in a history entry with the medium of that name defined in the
// backup. Step builds the recorded side, Define the defined side, and Check turns the result into
// letters.
class CheckMediumTest : public RestorePlanTest
{
protected:
    // A history step whose medium has the members at the locations.
    std::shared_ptr<RestoreItem> Step(const QString &name, const QStringList &locations)
    {
        // The fixture holds the entry of the latest step only; another call replaces it.
        entry = std::make_shared<HistoryItem>();
        const auto medium = entry->HistoryMedia()->Add(name);
        // Only two or more locations get sub names, so a single location gives a plain medium that
        // is not parallel.
        for (qint32 member = 0; member < locations.size(); ++member) {
            if (locations.size() > 1)
                medium->SetSubName(QStringLiteral("P%1").arg(member + 1), member);
            medium->SetLocation(locations[member], member);
        }
        auto step = std::make_shared<RestoreItem>();
        step->SetParent(instance.database->Backup()->RestoreManager().get());
        step->SetHistoryItem(entry);
        return step;
    }
    // Here the caller chooses whether the medium is parallel, which allows a parallel medium with
    // one member. The sub names M1, M2 differ from P1, P2 of the recorded side, so a match cannot
    // come from them.
    void Define(const QString &name, const QStringList &locations, bool parallel)
    {
        const auto medium = instance.database->Backup()->Media()->Add(name);
        for (qint32 member = 0; member < locations.size(); ++member) {
            if (parallel)
                medium->SetSubName(QStringLiteral("M%1").arg(member + 1), member);
            medium->SetLocation(locations[member], member);
        }
    }
    // The flags that are set, in argument order: N T P L B D O.
    std::string Check(RestoreItem &step)
    {
        std::shared_ptr<Medium> first;
        std::shared_ptr<Medium> second;
        // All flags start as true, so a flag that CheckMedium fails to clear shows up in the
        // result.
        bool flags[7] = {true, true, true, true, true, true, true};
        const bool ok = step.CheckMedium(first, second, flags[0], flags[1], flags[2], flags[3],
                                         flags[4], flags[5], flags[6]);
        std::string set;
        for (int flag = 0; flag < 7; ++flag) {
            if (flags[flag])
                set += "NTPLBDO"[flag];
        }
        // The return value has to agree with the flags: true exactly when none is set.
        EXPECT_EQ(ok, set.empty());
        return set;
    }

    std::shared_ptr<HistoryItem> entry;
};

// Covers the edges of the medium index: 0 without media, 1 once there is one, and no medium for an
// index beyond the list. A medium step keeps 0 whatever is set.
TEST_F(CheckMediumTest, AStepWithoutMediaHasNoneAndPasses)
{
    auto step = std::make_shared<RestoreItem>();
    step->SetHistoryItem(std::make_shared<HistoryItem>());
    EXPECT_EQ(step->MediumIndex(), 0);
    EXPECT_EQ(step->Medium(), nullptr);
    EXPECT_EQ(Check(*step), "");
    const auto withMedium = Step(u"DATA"_s, {u"/backup/data"_s});
    EXPECT_EQ(withMedium->MediumIndex(), 1);
    withMedium->SetMediumIndex(2); // beyond the media: no medium, nothing to replace
    EXPECT_EQ(withMedium->Medium(), nullptr);
    EXPECT_FALSE(withMedium->Replace());
    auto mediumStep = std::make_shared<RestoreItem>();
    mediumStep->SetItemType(zemRITMedium);
    mediumStep->SetMediumIndex(4);
    EXPECT_EQ(mediumStep->MediumIndex(), 0);
}

// The names "data" and "DATA" match, so case does not count. A different location gives T, an
// unknown name N.
TEST_F(CheckMediumTest, ASingleMediumMayStandForAOneMemberParallelDefinition)
{
    Define(u"data"_s, {u"/backup/data"_s}, true);
    EXPECT_EQ(Check(*Step(u"DATA"_s, {u"/backup/data"_s})), "");
    EXPECT_EQ(Check(*Step(u"DATA"_s, {u"/backup/other"_s})), "T");
    EXPECT_EQ(Check(*Step(u"NONE"_s, {u"/backup/data"_s})), "N");
}

// PAR is defined as B, A and still matches A, B. PAR2 lacks location A and has a tape as its first
// member, which gives L and D together. Three members against two give P.
TEST_F(CheckMediumTest, ParallelMembersMatchInAnyOrderAndTheTypesAreStillCompared)
{
    Define(u"PAR"_s, {u"B"_s, u"A"_s}, true);
    Define(u"PAR2"_s, {u"B"_s, u"C"_s}, true);
    const auto medium = instance.database->Backup()->Media()->Item(2);
    medium->SetDeviceType(zemDTTape, 0);
    EXPECT_EQ(Check(*Step(u"PAR"_s, {u"A"_s, u"B"_s})), "");
    EXPECT_EQ(Check(*Step(u"PAR2"_s, {u"A"_s, u"B"_s})), "LD");
    EXPECT_EQ(Check(*Step(u"PAR"_s, {u"A"_s, u"B"_s, u"C"_s})), "P");
}

// Tests RestoreManager, which the fixture creates itself and attaches to the backup through a
// plain pointer.
class OlderPlannerTest : public RestorePlanTest
{
protected:
    std::shared_ptr<RestoreManager> Older(const std::vector<Row> &oldestFirst)
    {
        auto planner = std::make_shared<RestoreManager>();
        planner->SetParent(instance.database->Backup().get());
        Load(*planner, oldestFirst);
        planners.push_back(planner);
        return planner;
    }
    // Detaches the planners while the instance they point to still exists; the instance is
    // destroyed only after this.
    void TearDown() override
    {
        for (const auto &planner : planners)
            planner->CleanUp();
    }

    std::vector<std::shared_ptr<RestoreManager>> planners;
};

// The log still holds pages from 100 on and the save stands at 150, so no log save is needed. LOG2
// stays out, and the page interval remains 0 to 0.
TEST_F(OlderPlannerTest, ASaveTheLogStillHoldsIsRestoredAlone)
{
    SetLogPages(100, 200);
    const auto planner = Older({Complete(1, 150), Log(2, 150, 300)});
    planner->PrepareForRestoreSelectedSave(Entry(*planner, 1));
    EXPECT_EQ(StepsOf(*planner), (Steps{"DAT1*"}));
    EXPECT_EQ(planner->FirstPage(), 0);
    EXPECT_EQ(planner->LastPage(), 0);
}

// The interval runs from page 100 of the save to the first log page 240. LOG5 ends at 99, just
// before it, and LOG6 begins at 240, just behind it, so both are left out. The until date lies
// after all entries and excludes nothing.
TEST_F(OlderPlannerTest, LogSavesMustMeetThePageInterval)
{
    SetLogPages(240, 0);
    const auto planner = Older({Complete(1, 100), Log(2, 50, 120), Log(3, 200, 300),
                                Log(4, 150, 200), Log(5, 50, 99), Log(6, 240, 300)});
    planner->PrepareForRestoreSelectedSave(Entry(*planner, 1), true, true, StampDate(59));
    EXPECT_EQ(StepsOf(*planner), (Steps{"DAT1*", "LOG2*", "LOG3*", "LOG4*"}));
    EXPECT_EQ(planner->FirstPage(), 100);
    EXPECT_EQ(planner->LastPage(), 240);
    EXPECT_TRUE(planner->UseUntildate());
    planner->Reset();
    EXPECT_FALSE(planner->UseUntildate());
    EXPECT_EQ(planner->LastPage(), 0);
}

// The older incremental steps are taken out of the plan, yet the count still includes all three
// incremental saves found.
TEST_F(OlderPlannerTest, From74OnlyTheNewestIncrementalStays)
{
    SetLogPages(240, 0);
    const auto planner = Older({Complete(1, 100), Incremental(2, 110), Incremental(3, 120),
                                Incremental(4, 130)});
    planner->PrepareForRestoreSelectedSave(Entry(*planner, 1));
    EXPECT_EQ(StepsOf(*planner), (Steps{"DAT1*", "PAG4*"}));
    EXPECT_EQ(planner->IncrementalItemCount(), 3);
    planner->RestoreItemSelected(1, false);
    planner->RestoreItemSelected(2, false);
    EXPECT_EQ(StepsOf(*planner), (Steps{"DAT1*", "PAG4"}));

    planner->Reset();
    planner->PrepareForRestoreMedium(instance.database->Backup()->Media()->Add(u"A"_s));
    planner->RestoreItemSelected(1, false);
    // The plan has one step, but it is not selected. Starting still succeeds and puts the cursor
    // on it, with the count set from 9 to 0.
    qint32 count = 9;
    EXPECT_TRUE(planner->SetStartToRestore(count));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(planner->ActRestoreItem()->Index(), 1);
}

} // namespace
} // namespace zemobjects
