// The log settings task against the simulator: each change on the releases that take it, the
// hand-over to the backup wizard below 7.4.02 and the finish texts.

#include "wizards/configurator/tasks/LogSettings.h"

#include "objects/configuration/LogMode.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "platform/win/MsgBox.h"
#include "simulator/testing/SimulatorTest.h"
#include "wizards/configurator/RecorderProgram_p.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace zemconfigurator {
namespace {

using namespace zemobjects;

// Open readies the task as the pages would, a test runs it, and ReadAgain then checks the result
// through a second session, so that values cached in the task's own LogMode cannot pass for a
// change on the server.
class LogSettingsSimTest : public zemsim::testing::SimulatorTest
{
protected:
    zemsim::testing::ProcessOptions Options() const override
    {
        zemsim::testing::ProcessOptions options;
        options.profileXml = QByteArrayLiteral(R"(<zemsim>
  <server name="localhost" release="7.4.02.05">
    <instance name="OVER" state="ONLINE" logOverwrite="ON"><operator name="dbm" password="dbm"/></instance>
    <instance name="NORMAL" state="ADMIN"><operator name="dbm" password="dbm"/></instance>
    <instance name="COLD" state="OFFLINE"><operator name="dbm" password="dbm"/></instance>
  </server>
  <server name="legacy" release="7.3.00.20">
    <instance name="OLD" state="ONLINE" param.LOG_MODE="DEMO"><operator name="dbm" password="dbm"/></instance>
  </server>
  <server name="current" release="7.6.00.12">
    <instance name="WRITER" state="ADMIN"><operator name="dbm" password="dbm"/></instance>
  </server>
</zemsim>)");
        return options;
    }

    void TearDown() override
    {
        // Null if Open ended at an assertion before SetDatabase.
        if (task.Database())
            task.Database()->CleanUp();
        zemsim::testing::SimulatorTest::TearDown();
    }

    // The task on the opened instance with its settings read, as the pages leave it.
    void Open(const QString &instance, int server = 0)
    {
        auto database = std::make_shared<Database>();
        database->SetName(Sim().Address(server) + u':' + instance);
        database->SetUserName(u"dbm"_s);
        database->SetPassword(u"dbm"_s);
        ASSERT_TRUE(database->OpenSession(true)) << database->LastError()->Text().toStdString();
        // Run decides from the values held in LogMode, so they must be read before the task is
        // used.
        ASSERT_TRUE(database->LogMode()->Refresh());
        task.SetDatabase(database);
        // The folder is empty unless a test puts a program there, so no installed backup wizard
        // can be started by accident.
        task.SetProgramFolder(programFolder.path());
    }
    // The instance's settings as a new session reads them.
    LogMode ReadAgain(const QString &instance, int server = 0)
    {
        fresh = std::make_shared<Database>();
        fresh->SetName(Sim().Address(server) + u':' + instance);
        fresh->SetUserName(u"dbm"_s);
        fresh->SetPassword(u"dbm"_s);
        // EXPECT and not ASSERT, because a fatal assertion may only stand in a function that
        // returns void.
        EXPECT_TRUE(fresh->OpenSession(true));
        EXPECT_TRUE(fresh->LogMode()->Refresh());
        // Copied before the session is cleaned up. The Database itself lives on in fresh until the
        // next call or the end of the test.
        LogMode settings = *fresh->LogMode();
        fresh->CleanUp();
        return settings;
    }
    QString Finish()
    {
        QString text = task.TextFinish(subtitle);
        return text;
    }

    platform::win::ScriptedDialogs dialogs;
    LogSettings task;
    QTemporaryDir programFolder;
    QString subtitle;
    std::shared_ptr<Database> fresh;
};

TEST_F(LogSettingsSimTest, SwitchingTheOverwriteModeOffFrom7402AsksForABackup)
{
    ASSERT_NO_FATAL_FAILURE(Open(u"OVER"_s));
    ASSERT_EQ(task.Database()->LogMode()->OverwriteMode(), zemLMLogOverwriteModeOverwrite);
    task.Setting = cgwLogSettingLogOverwrite;
    // No box for this setting: the list of dialogs is still empty at the end of the first part.
    EXPECT_TRUE(task.Question());
    ASSERT_TRUE(task.Run()) << task.Database()->LastError()->Text().toStdString();
    EXPECT_TRUE(task.MakeBackup);
    EXPECT_FALSE(task.CloseWizard);
    // Read through a new session, so it is the server that reports Normal.
    EXPECT_EQ(ReadAgain(u"OVER"_s).OverwriteMode(), zemLMLogOverwriteModeNormal);
    EXPECT_EQ(Finish(), u"The following log settings for database instance '"_s
                            + task.Database()->Name2()
                            + u"' are now active:<br><br><xm 12><li><b>Single</b> log area.<br>"
                              "<b>Normal</b> log backup mode for the log area is activated.<br>"
                              "Redo log management is <b>activated</b>.<br><br><xp 0><li>"
                              "<img 2> You must now perform a complete data backup.<br><br>"
                              "To continue configuring the database instance, choose 'Back'."_s);
    EXPECT_EQ(subtitle, u"Changes to log settings successfully finished."_s);
    EXPECT_TRUE(dialogs.Calls().empty());

    // And on again: no backup needed.
    ASSERT_TRUE(task.Database()->LogMode()->Refresh());
    // The same call now goes the other way, since LogMode holds Normal: overwriting is switched on
    // and MakeBackup falls back to false.
    ASSERT_TRUE(task.Run());
    EXPECT_FALSE(task.MakeBackup);
    const QString text = Finish();
    EXPECT_TRUE(text.contains(u"<b>Overwrite</b> mode for the log area is activated."_s));
    EXPECT_FALSE(text.contains(u"complete data backup"_s));
}

TEST_F(LogSettingsSimTest, Below7402TheOverwriteModeEndsInTheBackupWizardAndNothingChanges)
{
    // Must be in place before Run, which looks for the backup wizard in this folder.
    const testing::RecorderProgram backupWizard(programFolder.path());
    ASSERT_NO_FATAL_FAILURE(Open(u"OLD"_s, 1));
    ASSERT_EQ(task.Database()->LogMode()->OverwriteMode(), zemLMLogOverwriteModeOverwrite);
    task.Setting = cgwLogSettingLogOverwrite;
    ASSERT_TRUE(task.Run());
    // The hand-over counts as success although the setting itself is not touched.
    EXPECT_TRUE(task.CloseWizard);
    EXPECT_FALSE(task.MakeBackup);
    // The wizard is a process of its own, so its arguments and input can be read only after it has
    // run.
    ASSERT_TRUE(backupWizard.WaitForRun());
    // The password is missing here on purpose: it reaches the program through its input, as the
    // next check shows.
    EXPECT_EQ(backupWizard.Arguments(),
              (QStringList{u"-n"_s, Sim().Address(1), u"-d"_s, u"OLD"_s, u"-u"_s, u"dbm"_s}));
    EXPECT_EQ(backupWizard.Input(), u"dbm\n"_s);
    EXPECT_EQ(ReadAgain(u"OLD"_s, 1).OverwriteMode(), zemLMLogOverwriteModeOverwrite);
}

TEST_F(LogSettingsSimTest, AFailedStartOfTheBackupWizardKeepsThisWizardAndTellsWhy)
{
    ASSERT_NO_FATAL_FAILURE(Open(u"OLD"_s, 1));
    task.Setting = cgwLogSettingLogOverwrite;
    EXPECT_FALSE(task.Run()); // no backup wizard in the program folder
    // The one box comes from the attempt to start the program; the task adds none of its own.
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_TRUE(
        dialogs.Calls()[0].prompt.startsWith(u"The program 'zembackup' is not installed"_s));
    EXPECT_FALSE(task.CloseWizard);
    const QString text = Finish();
    EXPECT_EQ(subtitle, u"An error occurred while changing log settings."_s);
    // The finish text carries the task's own message, which replaced the reason shown in the box.
    // The number in front is that of the library error set after the failed start.
    EXPECT_TRUE(text.startsWith(u"<img 1><xm 12><ym 4><li><b>-24100 "_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"The Backup Wizard could not be started.</b><br><br><xp 0><li>"_s));
    // The current settings follow the error and show that overwrite mode is still on.
    EXPECT_TRUE(text.contains(u"<b>Overwrite</b> mode for the log area is activated."_s));
}

TEST_F(LogSettingsSimTest, TheRedoLogManagementTogglesAndAsksForABackupWhenReactivated)
{
    ASSERT_NO_FATAL_FAILURE(Open(u"WRITER"_s, 2));
    ASSERT_EQ(task.Database()->LogMode()->LogWriter(), zemLMLogWriterActivated);
    task.Setting = cgwLogSettingLogWriter;
    ASSERT_TRUE(task.Run());
    EXPECT_FALSE(task.MakeBackup);
    EXPECT_EQ(ReadAgain(u"WRITER"_s, 2).LogWriter(), zemLMLogWriterDeactivated);
    // Finish also rereads LogMode, so the second run starts from Deactivated and switches the
    // writer on again.
    EXPECT_TRUE(Finish().contains(u"Redo log management is <b>deactivated</b>."_s));
    ASSERT_TRUE(task.Run());
    EXPECT_TRUE(task.MakeBackup);
    // Only this direction, from deactivated to activated, asks for a backup.
    EXPECT_EQ(ReadAgain(u"WRITER"_s, 2).LogWriter(), zemLMLogWriterActivated);
}

TEST_F(LogSettingsSimTest, ARefusedChangeShowsTheErrorAndTheFinishTextStartsWithIt)
{
    ASSERT_NO_FATAL_FAILURE(Open(u"COLD"_s));
    task.Setting = cgwLogSettingLogWriter;
    // COLD is OFFLINE, and the change is refused there.
    EXPECT_FALSE(task.Run());
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].title, u"Error"_s);
    const auto error = task.Database()->LastError();
    // The box shows number and text with one blank between them, the same pair the finish text
    // begins with.
    EXPECT_EQ(dialogs.Calls()[0].prompt, QString::number(error->Number()) + u' ' + error->Text());
    EXPECT_FALSE(task.MakeBackup); // the writer read as unknown: deactivating needs none
    const QString text = Finish();
    EXPECT_TRUE(
        text.startsWith(u"<img 1><xm 12><ym 4><li><b>"_s + QString::number(error->Number())))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(u"To continue configuring the database instance, choose 'Back'."_s));
}

TEST_F(LogSettingsSimTest, TheLogModeQuestionComesOnlyForARunningInstance)
{
    ASSERT_NO_FATAL_FAILURE(Open(u"COLD"_s));
    task.Setting = cgwLogSettingLogMode;
    // An instance that is OFFLINE needs no restart, so the answer is yes without a box.
    EXPECT_TRUE(task.Question());
    EXPECT_TRUE(dialogs.Calls().empty());
    // Open puts a new instance into the task, and TearDown cleans up only the last one, so the
    // first session has to be ended here.
    task.Database()->CleanUp();
    ASSERT_NO_FATAL_FAILURE(Open(u"NORMAL"_s));
    // The answer must be set before Question opens the box. NORMAL is in ADMIN state, which is
    // enough for the question to come.
    dialogs.Answer(platform::win::vbNo);
    EXPECT_FALSE(task.Question());
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].title, u"Set the Log Mode"_s);
    EXPECT_EQ(dialogs.Calls()[0].buttons, platform::win::vbExclamation | platform::win::vbYesNo);
    EXPECT_TRUE(
        dialogs.Calls()[0].prompt.startsWith(u"The database instance is running.\r\n\r\n"_s));
}

} // namespace
} // namespace zemconfigurator
