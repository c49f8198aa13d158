// The restore item list over plans read from the simulator: rows of parallel media, the file
// suffix of log files, replacements and skipped files, and which rows are brought into view.

#include "wizards/recovery/ctlWPGRecoveryItems.h"

#include "assets/Resource.h"
#include "objects/backup/Backup.h"
#include "objects/backup/History.h"
#include "objects/backup/HistoryItems.h"
#include "objects/backup/Media.h"
#include "objects/backup/Medium.h"
#include "objects/backup/RestartInfo.h"
#include "objects/backup/RestoreManager2.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "platform/controls/ListView.h"
#include "simulator/testing/SimulatorTest.h"
#include "wizards/recovery/WizardData.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTest>

using namespace Qt::StringLiterals;

namespace zemrecovery {
namespace {

using namespace zemobjects;

// A parallel medium of three members, a log medium on files, and a history of a complete data
// backup followed by twelve log backups.
QByteArray ItemsProfile()
{
    QString history;
    // Numbers 2 to 13 give twelve log backups whose page ranges join: number 2 covers 1000 to
    // 1100, starting at the data backup's page 1000, and number 13 covers 2100 to 2200. Their
    // hours run from 10 to 21, after the data backup at 9.
    for (int log = 2; log <= 13; ++log)
        history += QStringLiteral(
                       R"(<entry key="7F00000000%1" label="LOG_0000000%1" action="SAVE WARM" stamp1="2024-01-30 %2:00:00" page="%3" topage="%4" medium="LOGF"><medium name="LOGF" location="/backup/logf"/></entry>)")
                       .arg(log, 2, 10, QChar(u'0'))
                       .arg(log + 8, 2, 10, QChar(u'0'))
                       .arg(1000 + (log - 2) * 100)
                       .arg(1100 + (log - 2) * 100);
    // The three PAR members are found as one medium under the name PAR. The generated log entries
    // go in at the placeholder behind the data backup.
    return QStringLiteral(R"(<zemsim>
  <server name="localhost" release="7.6.00.12">
    <instance name="ITEMS" state="ADMIN" restartable="NO" restartFirstLogPage="none" restartUsedLogPage="0">
      <operator name="dbm" password="dbm"/>
      <medium name="PAR\A" location="/backup/para"/>
      <medium name="PAR\B" location="/backup/parb"/>
      <medium name="PAR\C" location="/backup/parc"/>
      <medium name="LOGF" location="/backup/logf" type="LOG">
        <label file="7" label="LOG_000000007" pages="600"/>
      </medium>
      <medium name="DATA1" location="/backup/data1"/>
      <history date="20240201120000">
        <entry key="7F0000000001" label="DAT_000000001" action="SAVE COLD" stamp1="2024-01-30 09:00:00" page="1000" medium="DATA1" size="4000">
          <medium name="DATA1" location="/backup/data1"/>
        </entry>%1
      </history>
    </instance>
  </server>
</zemsim>)")
        .arg(history)
        .toUtf8();
}

// Connects a list to a simulator session with the profile above. The tests drive the planner
// directly and call the list as a running restore would, with no wizard page involved.
class RecoveryItemsTest : public zemsim::testing::SimulatorTest
{
protected:
    zemsim::testing::ProcessOptions Options() const override
    {
        zemsim::testing::ProcessOptions options;
        options.profileXml = ItemsProfile();
        return options;
    }
    void SetUp() override
    {
        SimulatorTest::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so it has to be checked
        // before the session is used.
        if (HasFatalFailure())
            return;
        const auto database = data.Database();
        database->SetName(Sim().Address() + u":ITEMS"_s);
        database->SetUserName(u"dbm,dbm"_s);
        ASSERT_TRUE(database->OpenSession(true)) << database->LastError()->Text().toStdString();
        // PlanMedium looks media up by name, which needs them opened first.
        ASSERT_TRUE(database->Backup()->Media()->OpenMedia(true));
        items = std::make_unique<ctlWPGRecoveryItems>(&data, &resource);
        // The list is kept low so that a plan of many steps does not fit and there is something to
        // scroll.
        items->resize(500, 120);
        items->show();
    }
    void TearDown() override
    {
        // The list goes before the simulator is torn down; it also points to data and resource,
        // which outlive it as members.
        items.reset();
        SimulatorTest::TearDown();
    }
    std::shared_ptr<RestoreManager2> Planner() { return data.Database()->Backup()->RestoreManager(); }
    // A plan of the one medium, its step active.
    std::shared_ptr<Medium> PlanMedium(const QString &name)
    {
        // The second argument is true for PAR alone, the one parallel medium of the profile.
        const auto medium = data.Database()->Backup()->Media()->ItemByName(name, name == u"PAR"_s);
        EXPECT_TRUE(medium) << name.toStdString();
        Planner()->Reset();
        Planner()->PrepareForRestoreMedium(medium);
        qint32 count = 0;
        // Starting the plan makes its step the active one, which the list's replace, change, skip
        // and status calls work on. The count is not needed here.
        EXPECT_TRUE(Planner()->SetStartToRestore(count));
        return medium;
    }
    // Per row: label, location and state.
    QStringList Rows() const
    {
        QStringList rows;
        auto &list = items->lvwItems->ListItems();
        for (int index = 1; index <= list.Count(); ++index) {
            // Sub items 2 and 4 are location and state. A row without a state ends in a space, as
            // the expected texts do.
            auto &row = list.Item(index);
            rows.append(row.Text() + u' ' + row.SubItems(2) + u' ' + row.SubItems(4));
        }
        return rows;
    }

    WizardData data;
    zemassets::Resource resource;
    std::unique_ptr<ctlWPGRecoveryItems> items;
};

TEST_F(RecoveryItemsTest, AParallelMediumHasARowPerMemberThatFollowTheMediumNotAReplacement)
{
    // The members carry M tags. As long as no replacement is current, one status call reaches all
    // three and also replaces their placeholder label.
    const auto medium = PlanMedium(u"PAR"_s);
    ASSERT_TRUE(medium && medium->IsParallel());
    ASSERT_EQ(items->Fill(), 3);
    EXPECT_EQ(Rows(), (QStringList{u"DAT_? /backup/para "_s, u"DAT_? /backup/parb "_s,
                                   u"DAT_? /backup/parc "_s}));
    items->SetActItemStatus(3, u"DAT_000000009"_s, u"Restored"_s);
    EXPECT_EQ(Rows(), (QStringList{u"DAT_000000009 /backup/para Restored"_s,
                                   u"DAT_000000009 /backup/parb Restored"_s,
                                   u"DAT_000000009 /backup/parc Restored"_s}));
    // With a replacement current, the members' rows stay as they are.
    ASSERT_TRUE(items->ReplaceMedium(u"PAR"_s, u"/backup/spare"_s, zemDTFile, 0));
    // The replacement's index is now current, so only its R row matches. The empty label would
    // leave the texts alone in any case; the unchanged state shows that the members were passed
    // over.
    items->SetActItemStatus(4, QString(), u"failed"_s);
    EXPECT_EQ(Rows().mid(0, 3), (QStringList{u"DAT_000000009 /backup/para Restored"_s,
                                             u"DAT_000000009 /backup/parb Restored"_s,
                                             u"DAT_000000009 /backup/parc Restored"_s}));
    EXPECT_TRUE(Rows().last().endsWith(u" /backup/spare failed"_s)) << Rows().join(u'|').toStdString();
}

// Number 7 must give ".007" and number 0 must give ".000", since Fill adds the suffix to a log
// file whatever its number.
TEST_F(RecoveryItemsTest, ALogFileShowsItsNumberAfterAPointWhereTheListIsFilled)
{
    const struct
    {
        qint32 file;
        QString location;
    } cases[] = {{7, u"/backup/logf.007"_s}, {0, u"/backup/logf.000"_s}};
    for (const auto &[file, location] : cases) {
        SCOPED_TRACE(file);
        const auto medium = PlanMedium(u"LOGF"_s);
        // Set before Fill, which reads the number while it writes the row.
        medium->SetFileNumber(file);
        ASSERT_EQ(items->Fill(), 1) << Rows().join(u'|').toStdString();
        EXPECT_EQ(items->lvwItems->ListItems().Item(1).SubItems(2), location);
    }
    // A row written again by a change of the medium shows the bare location for file 0.
    ASSERT_TRUE(items->ChangeMedium(u"LOGF"_s, u"/backup/logf"_s, zemDTFile, 0));
    // The last pass of the loop left one row and file number 0. Without a replacement the change
    // goes to that row, and there only a number above 0 gets a suffix.
    EXPECT_EQ(items->lvwItems->ListItems().Item(1).SubItems(2), u"/backup/logf"_s);
}

TEST_F(RecoveryItemsTest, ANextLogFileGetsARowLabelledWithItsNumber)
{
    // The planned file is 11 and the replacement 12: both the label "LOG_000000012" and the suffix
    // ".012" must come from the replacement's number. The expected text ends in a space because no
    // state is set yet.
    const auto medium = PlanMedium(u"LOGF"_s);
    medium->SetFileNumber(11);
    ASSERT_EQ(items->Fill(), 1);
    ASSERT_TRUE(items->ReplaceMedium(u"LOGF"_s, u"/backup/logf"_s, zemDTFile, 12));
    EXPECT_EQ(Rows().last(), u"LOG_000000012 /backup/logf.012 "_s);
}

TEST_F(RecoveryItemsTest, ASkippedFileKeepsItsRowAndTheNextStatusReachesTheNewOneOnly)
{
    const auto medium = PlanMedium(u"LOGF"_s);
    medium->SetFileNumber(11);
    ASSERT_EQ(items->Fill(), 1);
    // This call also makes the list remember the row, which SkipMedium needs in order to detach
    // it.
    items->SetActItemStatus(3, u"LOG_000000011"_s, u"Skipped"_s);
    // As the driver does: the next file, then its row.
    medium->SetFileNumber(12);
    ASSERT_TRUE(items->SkipMedium());
    // Both rows belong to the same step, so without the detached tag this status would replace the
    // first row's check mark too.
    items->SetActItemStatus(2);
    auto &list = items->lvwItems->ListItems();
    ASSERT_EQ(list.Count(), 2);
    // The image number depends on the resource, so the test keeps it and compares instead of
    // expecting a fixed value.
    const int check = list.Item(1).SmallIcon();
    EXPECT_NE(check, 0);
    EXPECT_NE(list.Item(2).SmallIcon(), check);
    items->SetActItemStatus(3, u"LOG_000000012"_s, u"Restored"_s);
    EXPECT_EQ(Rows(), (QStringList{u"LOG_000000011 /backup/logf.011 Skipped"_s,
                                   u"LOG_000000012 /backup/logf.012 Restored"_s}));
    EXPECT_EQ(list.Item(1).SmallIcon(), check);
}

TEST_F(RecoveryItemsTest, OnlyTheRowsOfLaterStepsAreBroughtIntoView)
{
    // The log still holds nothing: every log backup after the data backup is planned.
    ASSERT_TRUE(data.Database()->RestartInfo()->Refresh());
    // The restart information and the restore history have to be loaded before the planner can
    // offer entries to plan from.
    ASSERT_TRUE(data.Database()->Backup()->InitForRestore());
    const auto entries = Planner()->RestoreHistory()->HistoryItems();
    Planner()->PrepareForRestoreSelectedSave(entries->Item(1), false, false, QDateTime());
    qint32 count = 0;
    ASSERT_TRUE(Planner()->SetStartToRestore(count));
    // Enough steps to overflow the low list; the scroll bar check below confirms it.
    ASSERT_GE(count, 10);
    ASSERT_EQ(items->Fill(), count);
    QScrollBar *bar = items->lvwItems->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    // The first step's rows are not scrolled to, wherever the user left the list.
    bar->setValue(bar->maximum());
    items->SetActItemStatus(2);
    EXPECT_EQ(bar->value(), bar->maximum());
    bar->setValue(0);
    // Moves on until no step is left; the last one stays active and takes the next status.
    while (Planner()->SetNextToRestore()) {
    }
    items->SetActItemStatus(2);
    EXPECT_GT(bar->value(), 0);
    // Top level items count from 0, unlike ListItems, which counts from 1, so the last row is
    // count - 1. Its centre is tested, which allows for a row cut off at the edge.
    const QRect last = items->lvwItems->visualItemRect(items->lvwItems->topLevelItem(count - 1));
    EXPECT_TRUE(items->lvwItems->viewport()->rect().contains(last.center()));
}

} // namespace
} // namespace zemrecovery
