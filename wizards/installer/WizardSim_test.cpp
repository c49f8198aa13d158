/*
 * Drives the installer wizard engine against a simulated server and checks what a run leaves
 * behind: progress rows, errors, result flags, folders and the instances the server lists. The
 * base fixture builds a server profile from virtual hooks, so a derived fixture changes the
 * release or a server attribute and reuses the rest. A typical test fills the wizard's template,
 * attaches an EventLog before calling Run, then compares the rows and asks the simulator directly
 * for the outcome. Faults injected into the simulator and Cancel calls made from a step handler
 * lead into the failure and rollback paths.
 */
#include "wizards/installer/Wizard.h"

#include "objects/configuration/Parameters.h"
#include "objects/configuration/Volumes.h"
#include "objects/session/Database.h"
#include "objects/session/State.h"
#include "objects/session/Version.h"
#include "platform/ipc/testing/RecordingInstanceNotifier.h"
#include "platform/win/MsgBox.h"
#include "settings/InstallTemplate.h"
#include "simulator/testing/SimulatorTest.h"
#include "views/core/modScripting.h"
#include "wizards/installer/WizardTesting_p.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace zeminstaller {
namespace {

// A local 7.6.00.10 server with two instances of the default stem and a system user.
class WizardSimTest : public testing::LocalServerTest
{
protected:
    // The three-argument arg() fills %1 with the data folder, %2 with the extra server attributes
    // and %3 with the release in a single pass, so a percent sign inside the temporary path is not
    // taken for another marker. The markers need not appear in number order in the text.
    zemsim::testing::ProcessOptions Options() const override
    {
        zemsim::testing::ProcessOptions options;
        options.profileXml = QStringLiteral(R"(<?xml version="1.0"?>
<zemsim>
  <server name="localhost" release="%3" os="UNIX" sysname="Linux"
          instroot="/opt/zem/7.6.00" indepDataPath="%1" packetSize="32768" %2>
    <operator name="root" password="rootpw"/>
    <instance name="QUENZ1" type="OLTP" state="OFFLINE"><operator name="dbm" password="dbm"/></instance>
    <instance name="quenz2" type="OLTP" state="ONLINE"><operator name="dbm" password="dbm"/></instance>
  </server>
</zemsim>)")
                                 .arg(IndepPath(), ServerAttributes(), Release())
                                 .toUtf8();
        return options;
    }
    // Extra XML attributes for the server element, written as name="value". The empty default adds
    // nothing to the profile.
    virtual QString ServerAttributes() const { return QString(); }
    virtual QString Release() const { return QStringLiteral("7.6.00.10"); }

    // A fatal assertion in the base SetUp only leaves that function, so its failure has to be
    // tested here before the wizard is given its folder and notifier.
    void SetUp() override
    {
        LocalServerTest::SetUp();
        if (HasFatalFailure())
            return;
        wizard.SetProgramFolder(ProgramFolder());
        wizard.SetNotifier(&notifier);
    }
    // The desktop road up to the run: the type page's InitInstallation and a password.
    void StartDesktop()
    {
        wizard.SetConfigType(configTypeDesktop);
        ASSERT_TRUE(wizard.InitInstallation());
        wizard.Template()->SetZEMPassword(u"zempw"_s);
        wizard.Template()->SetDBAPassword(u"dbapw"_s);
    }

    // Members are built in declaration order and destroyed in reverse. The vector has to come
    // before the notifier that is initialized with it, and the wizard comes last so that it is
    // gone before the notifier whose address it was given.
    std::shared_ptr<std::vector<platform::ipc::testing::Announcement>> announcements
        = std::make_shared<std::vector<platform::ipc::testing::Announcement>>();
    platform::ipc::testing::RecordingInstanceNotifier notifier{announcements};
    platform::win::ScriptedDialogs dialogs;
    Wizard wizard;
};

// The full desktop road on a 7.6 server. The outcome is checked from several sides: the rows the
// engine announced, the wizard's own flags, the folder on disk, the state the simulator reports
// and the announcement made afterwards.
TEST_F(WizardSimTest, DesktopRunCreatesAnOnlineInstanceStepByStep)
{
    StartDesktop();
    // The profile already holds QUENZ1 and quenz2, so the next free number is 3. The lower-case
    // quenz2 counts as taken too; otherwise QUENZ2 would be proposed.
    EXPECT_EQ(wizard.Template()->DatabaseName(), u"QUENZ3"_s);
    // 256 MB as the desktop page takes it.
    ASSERT_GE(wizard.Template()->Volumes()->Count(), 1);
    // With pages of 8 KB, 256 MB is 256 * 1024 / 8 = 32768 pages. The same number is expected back
    // from the server at the end of the test.
    wizard.Template()->Volumes()->Item(1)->SetSizePages(32768);
    testing::EventLog log(wizard);
    const bool installed = wizard.Run();
    ASSERT_TRUE(installed) << log.rows.join(u'|').toStdString()
                           << (dialogs.Calls().empty() ? std::string()
                                                       : dialogs.Calls().back().prompt.toStdString());
    // A row gets its " OK" from the announcement that follows it, so the suffix on the last row
    // also shows that the engine sent a closing announcement after the final step.
    EXPECT_EQ(log.rows, (QStringList{u"Setting parameters ... OK"_s, u"Setting volumes ... OK"_s,
                                     u"Starting the database instance ... OK"_s,
                                     u"Enabling automatic volume extension ... OK"_s,
                                     u"Enabling automatic statistics update ... OK"_s,
                                     u"Activating the database instance ... OK"_s,
                                     u"Loading system tables ... OK"_s, u"Loading tutorial ... OK"_s,
                                     u"Activating overwrite mode for the log area ... OK"_s}));
    EXPECT_TRUE(log.errors.isEmpty());
    // A clean run asks nothing. Each unexpected box becomes a failure of its own carrying its
    // title and prompt, which says more than a wrong count.
    for (const auto &call : dialogs.Calls())
        ADD_FAILURE() << call.title.toStdString() << ": " << call.prompt.toStdString();
    EXPECT_TRUE(wizard.DatabaseInstalled());
    EXPECT_EQ(wizard.InstallResult(), installResultInstalled);
    EXPECT_TRUE(QDir(IndepPath() + u"/QUENZ3/data"_s).exists());

    // This asks the simulator itself instead of the wizard, logging on with the password that
    // StartDesktop put into the template.
    const auto state = Sim().RunCommand(u"db_state"_s, u"QUENZ3"_s, u"ZEM,zempw"_s);
    ASSERT_TRUE(state);
    EXPECT_TRUE(state->contains(u"ONLINE"_s)) << state->toStdString();
    // The data area the main window then shows is the one created.
    ASSERT_TRUE(wizard.Database()->State()->Refresh());
    EXPECT_EQ(wizard.Database()->State()->DataMaxPages(), 32768);

    EXPECT_TRUE(wizard.AnnounceInstalled());
    ASSERT_EQ(announcements->size(), 1u);
    EXPECT_EQ(announcements->front().arguments,
              (QStringList{wizard.Database()->Name(), u"ZEM"_s, QString()}));
}

// Lets the parameters pass and refuses the first volume. The failed run does not clean up after
// itself: the instance stays listed and DatabaseCreated stays true until Rollback drops it, clears
// the flags and removes its folder.
TEST_F(WizardSimTest, RunFailingAtVolumesRollsBackToNoInstance)
{
    StartDesktop();
    // The fault is tied to one command, so the steps before param_addvolume run as usual and the
    // failure falls into the volume step.
    ASSERT_TRUE(Sim().InjectFault(u"command=param_addvolume error=\"-24988,ERR_SQL:volume refused\""_s));
    testing::EventLog log(wizard);
    EXPECT_FALSE(wizard.Run());
    EXPECT_EQ(log.rows, (QStringList{u"Setting parameters ... OK"_s, u"Setting volumes ... ERROR"_s}));
    ASSERT_EQ(log.errors.size(), 1);
    EXPECT_TRUE(log.errors.front().startsWith(u"-24988 "_s)) << log.errors.front().toStdString();
    EXPECT_TRUE(wizard.DatabaseCreated());
    EXPECT_EQ(wizard.InstallResult(), installResultFailed);
    EXPECT_TRUE(InstanceListed(u"QUENZ3"_s));

    ASSERT_TRUE(wizard.Rollback());
    EXPECT_FALSE(InstanceListed(u"QUENZ3"_s));
    EXPECT_FALSE(wizard.DatabaseCreated());
    EXPECT_FALSE(wizard.DatabaseConnected());
    EXPECT_FALSE(QDir(IndepPath() + u"/QUENZ3"_s).exists());
}

// Cancels from inside the announcement of the third step. Run returns true for a cancelled run as
// well, so its result alone does not mean that an instance was installed; InstallCanceled_ and
// DatabaseInstalled tell the two cases apart.
TEST_F(WizardSimTest, CancelBetweenStepsEndsTheRunAndAnnouncesNothing)
{
    StartDesktop();
    testing::EventLog log(wizard);
    // The handler has to be set before Run. It compares the bare step text, because " OK" or "
    // ERROR" is added to the stored row only by a later announcement.
    log.onStep = [this](const QString &step) {
        if (step == u"Starting the database instance ...")
            wizard.Cancel();
    };
    EXPECT_TRUE(wizard.Run());
    EXPECT_EQ(log.canceled, 1);
    // The three rows are parameters, volumes and the start of the instance. No step is announced
    // after the cancel, which is why the last row keeps its bare text.
    EXPECT_EQ(log.rows.size(), 3);
    EXPECT_EQ(log.rows.last(), u"Starting the database instance ..."_s); // never closed
    EXPECT_TRUE(wizard.InstallCanceled_());
    EXPECT_FALSE(wizard.DatabaseInstalled());
    EXPECT_EQ(wizard.InstallResultText(), u"cancelled"_s);
    EXPECT_FALSE(wizard.AnnounceInstalled());

    ASSERT_TRUE(wizard.Rollback());
    EXPECT_FALSE(InstanceListed(u"QUENZ3"_s));
    EXPECT_TRUE(announcements->empty());
}

// Cancelling at the activation step leaves an instance that is started but not installed. The
// session is then closed by hand, so the rollback begins without one and still has to get rid of
// the instance.
TEST_F(WizardSimTest, RollbackOpensTheSessionItNeeds)
{
    StartDesktop();
    testing::EventLog log(wizard);
    log.onStep = [this](const QString &step) {
        if (step == u"Activating the database instance ...")
            wizard.Cancel();
    };
    wizard.Run();
    // These two lines secure the starting point. Without a started instance and a closed session
    // the rollback below would not be put to the test.
    ASSERT_TRUE(wizard.DatabaseStarted());
    ASSERT_TRUE(wizard.DisconnectDatabase());
    ASSERT_TRUE(wizard.Rollback());
    EXPECT_FALSE(InstanceListed(u"QUENZ3"_s));
    EXPECT_FALSE(wizard.DatabaseStarted());
}

// Calls PrepareFolders on its own, without Run and without creating an instance, so the rollback
// has nothing but folders to undo.
TEST_F(WizardSimTest, PreparedFoldersAreRemovedAgainByTheRollback)
{
    wizard.SetConfigType(configTypeCustom);
    ASSERT_TRUE(wizard.InitInstallation());
    testing::EventLog log(wizard);
    ASSERT_TRUE(wizard.PrepareFolders());
    // No announcement follows this one, so the row carries neither " OK" nor " ERROR".
    EXPECT_EQ(log.rows, QStringList{u"Creating folders ..."_s});
    const QString instance = IndepPath() + u"/QUENZ3"_s;
    // The list runs from the parent to its subfolders, and the comparison is sensitive to that
    // order.
    EXPECT_EQ(wizard.CreatedFolders(), (QStringList{instance, instance + u"/data"_s,
                                                    instance + u"/log"_s,
                                                    instance + u"/backup"_s}));
    EXPECT_TRUE(QDir(instance + u"/backup"_s).exists());
    ASSERT_TRUE(wizard.Rollback());
    EXPECT_FALSE(QDir(instance).exists());
    EXPECT_TRUE(wizard.CreatedFolders().isEmpty());
}

// Checks the wizard's flag and the session object separately, since clearing the flag alone would
// leave the connection to the server open.
TEST_F(WizardSimTest, CleanUpClosesTheSessionItMarksClosed)
{
    StartDesktop();
    ASSERT_TRUE(wizard.CreateDatabase());
    ASSERT_TRUE(wizard.ConnectDatabase());
    ASSERT_TRUE(wizard.Database()->Connected());
    wizard.CleanUp();
    EXPECT_FALSE(wizard.DatabaseConnected());
    EXPECT_FALSE(wizard.Database()->Connected());
}

// When db_drop fails, the wizard must go on saying that the instance exists: Rollback returns
// false, DatabaseCreated stays true and the error flag is set.
TEST_F(WizardSimTest, FailedDropInTheRollbackIsReported)
{
    StartDesktop();
    ASSERT_TRUE(wizard.CreateDatabase());
    ASSERT_TRUE(Sim().InjectFault(u"command=db_drop error=\"-24994,ERR_RTE:instance busy\""_s));
    EXPECT_FALSE(wizard.Rollback());
    // No run is active and the wizard is attended, so the failure is expected in a message box and
    // not in an event. The prompt holds the number and the text of the injected error without its
    // ERR_RTE name.
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_TRUE(dialogs.Calls().front().prompt.startsWith(u"-24994 instance busy"_s));
    EXPECT_TRUE(wizard.DatabaseCreated());
    EXPECT_TRUE(wizard.InstallError_());
    EXPECT_TRUE(InstanceListed(u"QUENZ3"_s));
}

// The name is given in lower case but matches QUENZ1, and the message shows it in upper case. In
// unattended mode the refusal goes out through the InstallError signal, hence the one logged error
// and no box.
TEST_F(WizardSimTest, UnattendedTemplateRefusesAnExistingInstance)
{
    wizard.SetConfigType(configTypeTemplate);
    wizard.Template()->SetDatabaseName(u"quenz1"_s);
    wizard.Template()->SetZEMUsername(u"dbm"_s);
    wizard.Template()->SetZEMPassword(u"dbm"_s);
    wizard.SetInstallUnattended(true);
    testing::EventLog log(wizard);
    EXPECT_FALSE(wizard.Run());
    EXPECT_EQ(log.rows, QStringList{u"Checking the database instance name ... ERROR"_s});
    ASSERT_EQ(log.errors.size(), 1);
    EXPECT_EQ(log.errors.front(),
              u"The database instance '<Local>:QUENZ1' already exists. It is not possible to "
              u"recreate a database instance in unattended mode. Choose 'Back' to recreate the "
              u"database instance in standard mode."_s);
    EXPECT_TRUE(wizard.DatabaseExists());
    EXPECT_FALSE(wizard.DatabaseCreated());
    EXPECT_TRUE(dialogs.Calls().empty());
}

// The simulated server is addressed by its network address instead of as the local one, and the
// system user's password is wrong. The run has to stop at the logon, before an instance is
// created.
TEST_F(WizardSimTest, UnattendedRemoteTemplateStopsOnlyAtARefusedSystemLogon)
{
    wizard.SetConfigType(configTypeTemplate);
    const auto tpl = wizard.Template();
    tpl->SetServerName(Sim().Address());
    tpl->SetDatabaseName(u"REMOTE1"_s);
    tpl->SetSYSUsername(u"root"_s);
    tpl->SetSYSPassword(u"wrong"_s);
    wizard.SetInstallUnattended(true);
    testing::EventLog log(wizard);
    EXPECT_FALSE(wizard.Run());
    ASSERT_EQ(log.errors.size(), 1);
    // The password from the template must not show up in the error text. The leading minus sign in
    // the next check stands for a negative error number at the start of the message.
    EXPECT_FALSE(log.errors.front().contains(u"wrong"_s));
    EXPECT_TRUE(log.errors.front().startsWith(u"-"_s)) << log.errors.front().toStdString();
    EXPECT_FALSE(InstanceListed(u"REMOTE1"_s));
}

// An older server that does not know the system logon check.
class WizardSimOldServerTest : public WizardSimTest
{
protected:
    // Goes into the %2 marker of the profile and so becomes an attribute of the server element.
    QString ServerAttributes() const override { return QStringLiteral("userSystem=\"NO\""); }
};

// CheckInstanceName checks the logon before it looks for the name. Choosing the existing quenz2
// therefore gives a visible sign: the "already exists" error can only come up once the logon check
// has let the run pass.
TEST_F(WizardSimOldServerTest, UnattendedRemoteTemplateGoesOnWhenTheLogonCannotBeChecked)
{
    wizard.SetConfigType(configTypeTemplate);
    const auto tpl = wizard.Template();
    tpl->SetServerName(Sim().Address());
    tpl->SetDatabaseName(u"quenz2"_s);
    tpl->SetSYSUsername(u"root"_s);
    tpl->SetSYSPassword(u"rootpw"_s);
    wizard.SetInstallUnattended(true);
    testing::EventLog log(wizard);
    EXPECT_FALSE(wizard.Run());
    // Past the logon, the instance check itself refuses.
    ASSERT_EQ(log.errors.size(), 1);
    EXPECT_TRUE(log.errors.front().contains(u"already exists"_s)) << log.errors.front().toStdString();
}

} // namespace
} // namespace zeminstaller

namespace zeminstaller {
namespace {

// The custom road: the pages create the instance and set its parameters and volumes.
class WizardSimCustomTest : public WizardSimTest
{
protected:
    // Does by hand what the pages do before the run, in the order the server needs: create,
    // connect, open the parameter session, write parameters and volumes, close the session. Both
    // template calls have to stay between InitParams and CloseParams. The volumes are read back
    // last.
    void PrepareLikeThePages()
    {
        wizard.SetConfigType(configTypeCustom);
        ASSERT_TRUE(wizard.InitInstallation());
        wizard.Template()->SetZEMPassword(u"zempw"_s);
        wizard.Template()->SetDBAPassword(u"dbapw"_s);
        ASSERT_TRUE(wizard.CreateDatabase());
        ASSERT_TRUE(wizard.ConnectDatabase());
        const auto parameters = wizard.Database()->Parameters();
        ASSERT_TRUE(parameters->InitParams(zemobjects::zemInstanceTypeOLTP, zemobjects::zemPGNone));
        ASSERT_TRUE(wizard.ParametersFromTemplate());
        ASSERT_TRUE(wizard.VolumesFromTemplate());
        ASSERT_TRUE(parameters->CloseParams());
        ASSERT_TRUE(wizard.Database()->Volumes()->Refresh(false, false));
    }
};

// Parameters and volumes were already set by the preparation, so the rows begin with starting the
// instance. This road ends with a first backup and automatic log backup, where the desktop road
// loads the tutorial and turns on overwrite mode.
TEST_F(WizardSimCustomTest, CustomRoadWritesItsMediaBeforeTheFirstBackup)
{
    PrepareLikeThePages();
    testing::EventLog log(wizard);
    // The handler runs inside the announcement, so the simulator gets this command before the
    // engine goes on with the backup step.
    log.onStep = [this](const QString &step) {
        if (step == u"Make initial complete data backup ...")
            Sim().RunCommand(u"sim_backup_duration 10"_s, u"QUENZ3"_s, u"ZEM,zempw"_s);
    };
    ASSERT_TRUE(wizard.Run()) << log.rows.join(u'|').toStdString();
    EXPECT_EQ(log.rows, (QStringList{u"Starting the database instance ... OK"_s,
                                     u"Enabling automatic volume extension ... OK"_s,
                                     u"Activating the database instance ... OK"_s,
                                     u"Loading system tables ... OK"_s,
                                     u"Make initial complete data backup ... OK"_s,
                                     u"Set automatic log backup on ... OK"_s}));
    for (const auto &call : dialogs.Calls())
        ADD_FAILURE() << call.title.toStdString() << ": " << call.prompt.toStdString();
    // The media list is fetched from the simulator, so it shows what the engine really stored
    // there: the medium's name and its location in the instance's backup folder.
    const auto media = Sim().RunCommand(u"backup_media_getall"_s, u"QUENZ3"_s, u"ZEM,zempw"_s);
    ASSERT_TRUE(media);
    EXPECT_TRUE(media->contains(u"INITIALBACKUP"_s)) << media->toStdString();
    EXPECT_TRUE(media->contains(IndepPath() + u"/QUENZ3/backup/DATA1"_s));
    EXPECT_TRUE(QDir(IndepPath() + u"/QUENZ3/backup"_s).exists());
    EXPECT_EQ(wizard.InstallResult(), installResultInstalled);
}

// The failure comes after the system tables are loaded, when the instance already counts as
// installed. Run therefore returns true, and the result is "installed with errors" followed by the
// failed step, not a failed installation.
TEST_F(WizardSimCustomTest, MissingBackupMediumAfterTheSystemTablesIsAnInstallWithErrors)
{
    PrepareLikeThePages();
    // Names a medium that nothing has created, so the backup step is the first one that can fail.
    wizard.Template()->SetAutoLogDataMediumName(u"NOSUCHMEDIUM"_s);
    testing::EventLog log(wizard);
    EXPECT_TRUE(wizard.Run());
    EXPECT_EQ(log.rows.last(), u"Make initial complete data backup ... ERROR"_s);
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls().front().title, u"Error"_s);
    EXPECT_EQ(dialogs.Calls().front().prompt,
              u"-24100 The backup medium 'NOSUCHMEDIUM' does not exist."_s);
    EXPECT_TRUE(wizard.DatabaseInstalled());
    EXPECT_EQ(wizard.InstallResult(), installResultInstalledWithErrors);
    EXPECT_EQ(wizard.InstallResultText(),
              u"installed with errors: Make initial complete data backup ..."_s);
}

// The added value 10 is below the 20 that the server computes for CACHE_SIZE. The run ends at its
// first row, and the message must begin with the error number and end with the parameter and both
// values.
TEST_F(WizardSimTest, RejectedParameterSetStopsTheRunNamingTheParameter)
{
    StartDesktop();
    wizard.Template()->Parameters()->Add(u"CACHE_SIZE"_s, u"10"_s);
    testing::EventLog log(wizard);
    EXPECT_FALSE(wizard.Run());
    EXPECT_EQ(log.rows, QStringList{u"Setting parameters ... ERROR"_s});
    ASSERT_EQ(log.errors.size(), 1);
    EXPECT_TRUE(log.errors.front().startsWith(u"-24973 "_s)) << log.errors.front().toStdString();
    EXPECT_TRUE(log.errors.front().endsWith(u"Parameter CACHE_SIZE: value 10, computed value 20"_s))
        << log.errors.front().toStdString();
}

// Sets the first data volume to 1999 pages, which the volume step refuses. This refusal shows a
// box even during a run and sends no InstallError, so the event log has an ERROR row but no error
// text.
TEST_F(WizardSimTest, DataAreaBelowTheMinimumStopsTheRunWithItsOwnBox)
{
    StartDesktop();
    wizard.Template()->Volumes()->Item(1)->SetSizePages(1999);
    testing::EventLog log(wizard);
    EXPECT_FALSE(wizard.Run());
    EXPECT_EQ(log.rows, (QStringList{u"Setting parameters ... OK"_s, u"Setting volumes ... ERROR"_s}));
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls().front().title, u"Data size to small"_s);
    EXPECT_TRUE(log.errors.isEmpty());
}

// A 7.4.03 server: the configuration is initialized, and the 7.6 steps and the tutorial are left out.
class WizardSim7403Test : public WizardSimTest
{
protected:
    QString Release() const override { return QStringLiteral("7.4.03.10"); }
};

// Compared with the nine rows of the 7.6 desktop run, three are missing and one is new, which
// makes seven. Comparing the whole list also catches a step that slips in from the newer release.
TEST_F(WizardSim7403Test, DesktopRunOnAnOlderReleaseInitializesTheConfiguration)
{
    StartDesktop();
    testing::EventLog log(wizard);
    ASSERT_TRUE(wizard.Run()) << log.rows.join(u'|').toStdString()
                              << (dialogs.Calls().empty() ? std::string()
                                                          : dialogs.Calls().back().prompt.toStdString());
    EXPECT_EQ(log.rows, (QStringList{u"Setting parameters ... OK"_s, u"Setting volumes ... OK"_s,
                                     u"Starting the database instance ... OK"_s,
                                     u"Initializing configuration ... OK"_s,
                                     u"Activating the database instance ... OK"_s,
                                     u"Loading system tables ... OK"_s,
                                     u"Activating overwrite mode for the log area ... OK"_s}));
}

} // namespace
} // namespace zeminstaller

namespace zeminstaller {
namespace {

// A server with a second installation beside its own.
class WizardSimInstallationsTest : public WizardSimTest
{
protected:
    QString ServerAttributes() const override
    {
        return QStringLiteral("installations=\"7.5.00.31 /opt/zem/inst\"");
    }
};

TEST_F(WizardSimInstallationsTest, UnattendedCheckOffersTheInstallationTheTemplateNames)
{
    const struct
    {
        const char16_t *version;
        const char16_t *path;
        // Zero means that no answer is queued, for the cases that must not ask.
        int answer;
        const char16_t *question; // empty: none asked
        // The version and path the template must hold after the run. The third case keeps
        // /OPT/ZEM/INST as written because a match by path only fills in the version. The last
        // case keeps its own values because the answer was No.
        const char16_t *takenVersion;
        const char16_t *takenPath;
    } cases[] = {
        {u"7.6.00.10", u"/opt/zem/inst", platform::win::vbYes,
         u"Specified version found with a different installation path and specified "
         u"installation path found with a different version. \r\n\r\nSpecified: 7.6.00.10 on "
         u"/opt/zem/inst\r\n\r\nFound #1: 7.6.00.10 on /opt/zem/7.6.00\r\nFound #2: 7.5.00.31 "
         u"on /opt/zem/inst\r\n\r\nDo you want to use installation 7.6.00.10  on /opt/zem/7.6.00 ?",
         u"7.6.00.10", u"/opt/zem/7.6.00"},
        {u"", u"", 0, u"", u"7.6.00.10", u"/opt/zem/7.6.00"},
        {u"", u"/OPT/ZEM/INST", 0, u"", u"7.5.00.31", u"/OPT/ZEM/INST"},
        {u"7.5.00.31", u"", 0, u"", u"7.5.00.31", u"/opt/zem/inst"},
        {u"7.3.00.01", u"", platform::win::vbNo,
         u"Cannot find specified version 7.3.00.01.\r\n\r\nDo you want to use the default "
         u"installation 7.6.00.10 on /opt/zem/7.6.00 ?",
         u"7.3.00.01", u""},
    };
    int number = 0;
    for (const auto &entry : cases) {
        SCOPED_TRACE(QString::fromUtf16(entry.version).toStdString() + " "
                     + QString::fromUtf16(entry.path).toStdString());
        // A fresh wizard for each case keeps flags and template values from carrying over. The
        // cases still share one simulator.
        Wizard engine;
        engine.SetConfigType(configTypeTemplate);
        engine.SetInstallUnattended(true);
        const auto tpl = engine.Template();
        // The names run from CHECK1 to CHECK5, so an instance made by an earlier case cannot trip
        // the name check of a later one.
        tpl->SetDatabaseName(u"CHECK"_s + QString::number(++number));
        tpl->Version()->SetText(QString::fromUtf16(entry.version));
        tpl->SetInstallPath(QString::fromUtf16(entry.path));
        platform::win::ScriptedDialogs answers;
        if (entry.answer)
            answers.Answer(entry.answer);
        testing::EventLog log(engine);
        // The result is left unchecked because it depends on steps after the installation check,
        // which are not the subject here.
        engine.Run();
        // The first row belongs to the name check and the second to the installation check. Only
        // the start of the second is compared, since its suffix depends on the case.
        ASSERT_GE(log.rows.size(), 2);
        EXPECT_EQ(log.rows.at(1).startsWith(u"Checking installation path and version ..."_s), true);
        const QString question = QString::fromUtf16(entry.question);
        if (question.isEmpty()) {
            EXPECT_TRUE(answers.Calls().empty());
        } else {
            ASSERT_FALSE(answers.Calls().empty());
            EXPECT_EQ(answers.Calls().front().prompt, question);
            EXPECT_EQ(answers.Calls().front().title, u"Zemwork"_s);
        }
        EXPECT_EQ(tpl->Version()->Text(), QString::fromUtf16(entry.takenVersion));
        EXPECT_EQ(tpl->InstallPath(), QString::fromUtf16(entry.takenPath));
        // Answering No ends the run at this check. It is the user's decision and not an error, so
        // no error text is sent.
        if (entry.answer == platform::win::vbNo) {
            EXPECT_EQ(log.rows.size(), 2);
            EXPECT_TRUE(log.errors.isEmpty());
        }
    }
}

} // namespace
} // namespace zeminstaller
