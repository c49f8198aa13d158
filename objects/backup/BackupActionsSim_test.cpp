// Saves, restores, progress, restart information and the automatic log switch end to end:
// through the real client library against zemsim.

#include "objects/backup/AutoLog.h"
#include "objects/backup/Backup.h"
#include "objects/backup/BackupResult.h"
#include "objects/backup/BackupState.h"
#include "objects/backup/History.h"
#include "objects/backup/HistoryItem.h"
#include "objects/backup/HistoryItems.h"
#include "objects/backup/Media.h"
#include "objects/backup/Medium.h"
#include "objects/backup/RestartInfo.h"
#include "objects/configuration/ConfigurationSimTesting_p.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"

#include <gtest/gtest.h>

#include <vector>

namespace zemobjects {
namespace {

using namespace Qt::StringLiterals;
using testing::Error;

class BackupActionsSimTest : public testing::SimDatabasesTest
{
protected:
    zemsim::testing::ProcessOptions Options() const override
    {
        zemsim::testing::ProcessOptions options;
        options.profileXml = uR"(<zemsim>
  <server name="localhost" release="7.6.00.12">
    <instance name="DB1" state="ONLINE" backupPages="4000" backupMs="3000"
              restartFirstLogPage="100" restartUsedLogPage="99" restartable="0">
      <operator name="dbm" password="dbm"/>
      <medium name="DATA1" location="/backup/data1" size="2000"/>
      <medium name="DATA2" location="/backup/data2"/>
      <medium name="LOGS" location="/backup/logs" type="AUTO"/>
    </instance>
    <instance name="OLD" release="7.3.00.20" state="ONLINE" restartIOError="YES">
      <operator name="dbm" password="dbm"/>
    </instance>
  </server>
</zemsim>)"_s.toUtf8();
        return options;
    }
    std::shared_ptr<Database> Open(const QString &instance = u"DB1"_s)
    {
        auto database = Opened(NewDatabase(instance, u"dbm,dbm"_s), true);
        QObject::connect(database.get(), &Database::BackupState, database.get(),
                         [this](ZEMBackupStateActionConstants action) { events.push_back(action); });
        return database;
    }
    std::shared_ptr<Medium> MediumOf(const std::shared_ptr<Database> &database, const QString &name)
    {
        const auto media = database->Backup()->Media();
        EXPECT_TRUE(media->OpenMedia(true)) << Error(database);
        return media->ItemByName(name);
    }
    int Count(ZEMBackupStateActionConstants action) const
    {
        return int(std::count(events.begin(), events.end(), action));
    }

    std::vector<ZEMBackupStateActionConstants> events;
};

TEST_F(BackupActionsSimTest, ASaveThatFillsTwoMediaGoesOnOnTheReplacementWithProgress)
{
    const auto database = Open();
    const auto backup = database->Backup();
    const auto medium = MediumOf(database, u"DATA1"_s);
    ASSERT_TRUE(medium);
    std::vector<qint16> percents;
    QObject::connect(database.get(), &Database::BackupState, database.get(),
                     [&](ZEMBackupStateActionConstants action) {
                         if (action == zemBSRefresh)
                             percents.push_back(backup->BackupState()->Percent());
                     });
    ASSERT_TRUE(backup->Save(medium.get())) << Error(database);
    EXPECT_EQ(backup->BackupResult()->ResultType(), zemBackupResultTypeNextVolume);
    EXPECT_EQ(medium->ToReplace(), u"/backup/data1"_s);
    EXPECT_TRUE(database->ConnectedUtil());
    EXPECT_GE(Count(zemBSRefresh), 1);
    ASSERT_TRUE(medium->Replace(u"DATA2"_s, u"/backup/data2"_s));
    ASSERT_TRUE(backup->SaveReplace(medium.get())) << Error(database);
    EXPECT_EQ(backup->BackupResult()->ResultType(), zemBackupResultTypeOK);
    EXPECT_EQ(backup->BackupResult()->Volumes(), 2);
    EXPECT_FALSE(database->ConnectedUtil());
    EXPECT_EQ(Count(zemBSStart), 2);
    EXPECT_EQ(Count(zemBSStop), 2);
    ASSERT_FALSE(percents.empty());
    EXPECT_GT(percents.back(), 0);
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));

    const auto history = database->Backup()->History();
    ASSERT_TRUE(history->Refresh(zemHFView, true)) << Error(database);
    ASSERT_EQ(history->HistoryItems()->Count(), 1);
    const auto last = history->HistoryItems()->Item(1);
    EXPECT_TRUE(last->Label().startsWith(u"DAT_"_s)) << last->Label().toStdString();
}

TEST_F(BackupActionsSimTest, ASaveCancelledHalfwayEndsWithTheCancelStep)
{
    const auto database = Open();
    const auto backup = database->Backup();
    const auto medium = MediumOf(database, u"DATA2"_s);
    ASSERT_TRUE(medium);
    QObject::connect(database.get(), &Database::BackupState, database.get(),
                     [&](ZEMBackupStateActionConstants action) {
                         if (action == zemBSRefresh)
                             database->Cancel();
                     });
    EXPECT_FALSE(backup->Save(medium.get()));
    EXPECT_TRUE(database->LastError()->Canceled()) << Error(database);
    EXPECT_TRUE(database->ConnectedUtil());
    EXPECT_EQ(Count(zemBSRefresh), 1);
    ASSERT_TRUE(backup->SaveCancel()) << Error(database);
    EXPECT_FALSE(database->ConnectedUtil());
    // The server has no save left to cancel.
    EXPECT_FALSE(backup->SaveCancel());
}

TEST_F(BackupActionsSimTest, RestartInformationIsReadPerRelease)
{
    const auto database = Open();
    const auto info = database->RestartInfo();
    ASSERT_TRUE(info->Refresh()) << Error(database);
    EXPECT_EQ(info->FirstLogPage(), 100);
    EXPECT_EQ(info->UsedLogPage(), 99);
    EXPECT_TRUE(info->LogEmpty());
    EXPECT_FALSE(info->Restartable());
    EXPECT_FALSE(database->ConnectedUtil());

    const auto old = Open(u"OLD"_s);
    ASSERT_TRUE(old->RestartInfo()->Refresh()) << Error(old);
    EXPECT_TRUE(old->RestartInfo()->IOError());
    EXPECT_EQ(old->LastError()->SQLNumber(), -902);
    EXPECT_FALSE(old->ConnectedUtil());
}

TEST_F(BackupActionsSimTest, TheAutomaticLogSwitchKeepsAnOpenUtilitySession)
{
    const auto database = Open();
    const auto autoLog = database->AutoLog();
    ASSERT_TRUE(autoLog->AutoLogOn(u"LOGS"_s)) << Error(database);
    EXPECT_EQ(autoLog->State(), zemAutoLogOn);
    ASSERT_TRUE(database->UtilConnect());
    ASSERT_TRUE(autoLog->AutoLogShow()) << Error(database);
    EXPECT_EQ(autoLog->State(), zemAutoLogOn);
    EXPECT_TRUE(database->ConnectedUtil());
    ASSERT_TRUE(autoLog->AutoLogOff()) << Error(database);
    EXPECT_EQ(autoLog->State(), zemAutoLogOff);
    EXPECT_TRUE(database->ConnectedUtil());
    ASSERT_TRUE(database->UtilRelease());
    EXPECT_FALSE(autoLog->AutoLogCancel()); // nothing to cancel
    EXPECT_FALSE(database->ConnectedUtil());
    EXPECT_FALSE(autoLog->AutoLogOn(u"DATA1"_s));
    EXPECT_EQ(database->LastError()->Number(), -24985) << Error(database);
}

} // namespace
} // namespace zemobjects
