/*
 * Drives the wizard engine directly, without its pages, and checks the template it builds and the
 * dialogs it raises. Each test gets a fresh engine, an empty temporary program folder and scripted
 * dialogs that supply file answers and record the requests. The usual path is to set the state,
 * call one engine step, then compare the template as flat text lists or look at the recorded
 * calls. File answers have to be queued before the call that opens the dialog.
 */
#include "wizards/installer/Wizard.h"

#include "objects/session/Server.h"
#include "objects/session/ZEMInfo.h"
#include "platform/win/MsgBox.h"
#include "settings/Document.h"
#include "settings/InstallTemplate.h"
#include "wizards/common/clsConfigFile.h"
#include "wizards/installer/WizardTesting_p.h"
#include "wizards/installer/modSettings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace zeminstaller {
namespace {

// Flattens the parameters to NAME=value lines, so one comparison covers content, count and order.
QStringList ParameterList(zemsettings::InstallTemplate &tpl)
{
    QStringList list;
    // The settings collections count from 1, so the loop includes Count() itself.
    for (qint32 i = 1; i <= tpl.Parameters()->Count(); ++i)
        list << tpl.Parameters()->Item(i)->Name() + u'=' + tpl.Parameters()->Item(i)->Value();
    return list;
}

// One line per volume: class, location, device type and size in pages, as in "LOG LOG_0001 FILE
// 6400".
QStringList VolumeList(zemsettings::InstallTemplate &tpl)
{
    QStringList list;
    for (qint32 i = 1; i <= tpl.Volumes()->Count(); ++i) {
        const auto volume = tpl.Volumes()->Item(i);
        list << volume->ClassStr() + u' ' + volume->Location() + u' ' + volume->DeviceTypeStr()
                    + u' ' + QString::number(volume->SizePages());
    }
    return list;
}

class WizardTest : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running, so no test works with a missing
    // program folder. The engine looks for override files such as Desktop.dbi in this folder.
    void SetUp() override
    {
        ASSERT_TRUE(m_programFolder.isValid());
        wizard.SetProgramFolder(m_programFolder.path());
    }

    QString ProgramFile(const QString &name) const { return m_programFolder.filePath(name); }

    Wizard wizard;
    // Takes the place of real dialogs: message boxes are found in Calls(), file requests in
    // FileCalls().
    platform::win::ScriptedDialogs dialogs;

private:
    QTemporaryDir m_programFolder;
};

// Pins the built-in defaults of both types. The lists are compared in order, so moving a parameter
// fails the test just as changing a value does.
TEST_F(WizardTest, DesktopAndCustomDefaultsAreWrittenInOrder)
{
    wizard.InitDesktopInstallation();
    // This pointer stays in use after CleanUp below: the engine empties and refills the same
    // template object instead of replacing it.
    auto tpl = wizard.Template();
    EXPECT_FALSE(wizard.UserDesktopTemplate());
    EXPECT_EQ(ParameterList(*tpl),
              (QStringList{u"SESSION_TIMEOUT=0"_s, u"_UNICODE=YES"_s, u"CACHE_SIZE=2500"_s,
                           u"_SERVERDB_FOR_VARN=NO"_s, u"MAXDATAVOLUMES=64"_s,
                           u"XP_MAXPAGER=3"_s, u"MAXUSERTASKS=10"_s}));
    EXPECT_EQ(VolumeList(*tpl),
              (QStringList{u"DATA ${INDEPDATA}\\${DBNAME}\\data\\DISKD0001 FILE 32768"_s,
                           u"LOG ${INDEPDATA}\\${DBNAME}\\log\\DISKL001 FILE 6400"_s}));
    EXPECT_TRUE(tpl->LoadTutorial());
    EXPECT_TRUE(tpl->LogOverwriteMode());
    EXPECT_FALSE(tpl->AutoLogBackup());
    EXPECT_EQ(tpl->ZEMUsername(), u"ZEM"_s);
    EXPECT_EQ(tpl->DBAUsername(), u"DBADMIN"_s);

    // The custom list that follows has four entries, not the seven desktop ones plus its own, so
    // nothing of the desktop parameters may survive.
    wizard.CleanUp();
    wizard.InitCustomInstallation();
    EXPECT_FALSE(wizard.UserCustomTemplate());
    EXPECT_EQ(ParameterList(*tpl), (QStringList{u"_UNICODE=YES"_s, u"CACHE_SIZE=2500"_s,
                                                u"MAXDATAVOLUMES=64"_s, u"MAXUSERTASKS=20"_s}));
    ASSERT_EQ(tpl->Media()->Count(), 2);
    EXPECT_EQ(tpl->Media()->Item(1)->Name(), u"INITIALBACKUP"_s);
    EXPECT_EQ(tpl->Media()->Item(1)->Location(), u"${INDEPDATA}\\${DBNAME}\\backup\\DATA1"_s);
    EXPECT_EQ(tpl->Media()->Item(2)->Name(), u"LOGBACKUP"_s);
    EXPECT_EQ(tpl->Media()->Item(2)->Backuptype(), zemsettings::intMediumBackupTypeLog);
    EXPECT_FALSE(tpl->LoadTutorial());
    EXPECT_TRUE(tpl->AutoLogBackup());

    // A remote server gets the remote volumes and media, also over edited ones.
    tpl->SetServerName(u"remote"_s);
    // The server name came after the defaults were filled in, so this call has to exchange
    // locations already present: the first medium goes from ${INDEPDATA}\${DBNAME}\backup\DATA1 to
    // COMPLETE_BACKUP1.
    wizard.CheckCustomTemplate();
    EXPECT_EQ(VolumeList(*tpl), (QStringList{u"DATA DATA_0001 FILE 131072"_s,
                                             u"LOG LOG_0001 FILE 6400"_s}));
    EXPECT_EQ(tpl->Media()->Item(1)->Location(), u"COMPLETE_BACKUP1"_s);
    EXPECT_EQ(tpl->Media()->Item(2)->Location(), u"LOG_BACKUP"_s);
}

// An override file replaces the defaults as a whole and is not merged with them: its single
// parameter is the entire list afterwards, where the built-in desktop set has seven.
TEST_F(WizardTest, OverrideFileReplacesTheDefaults)
{
    zemsettings::Document source;
    source.InstallTemplate()->SetDatabaseName(u"MYDB"_s);
    source.InstallTemplate()->Parameters()->Add(u"MAXUSERTASKS"_s, u"99"_s);
    ASSERT_TRUE(source.Save(ProgramFile(u"Desktop.dbi"_s)));

    wizard.InitDesktopInstallation();
    EXPECT_TRUE(wizard.UserDesktopTemplate());
    // The override does not become the document's own file. TemplateSaveAs therefore builds a new
    // name instead of proposing Desktop.dbi.
    EXPECT_TRUE(wizard.Document()->Filename().isEmpty());
    EXPECT_EQ(wizard.Template()->DatabaseName(), u"MYDB"_s);
    EXPECT_EQ(ParameterList(*wizard.Template()), QStringList{u"MAXUSERTASKS=99"_s});
    // No Custom.dbi: the built-in custom defaults.
    wizard.CleanUp();
    wizard.InitCustomInstallation();
    EXPECT_FALSE(wizard.UserCustomTemplate());
    // The four built-in custom parameters, without the 99 from the desktop file.
    EXPECT_EQ(wizard.Template()->Parameters()->Count(), 4);
}

// Without a local server the desktop type fails, since it creates its instance on this computer.
// The custom type may still name another server, so it reports the problem and goes on.
TEST_F(WizardTest, UnreachableLocalServerStopsOnlyTheDesktopType)
{
    // Nothing listens on port 1 of this computer.
    qputenv("ZEM_DEFAULT_PORT", "1");
    wizard.SetConfigType(configTypeDesktop);
    EXPECT_FALSE(wizard.InitInstallation());
    // The desktop failure raises no box here, because the configuration type page shows the reason
    // in its own text.
    EXPECT_TRUE(dialogs.Calls().empty());
    wizard.SetConfigType(configTypeCustom);
    EXPECT_TRUE(wizard.InitInstallation());
    // One box, and InitInstallation still returned true with the default name filled in.
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls().front().title, u"Error"_s);
    EXPECT_EQ(wizard.Template()->DatabaseName(), u"QUENZ"_s);
    // The variable belongs to the whole process and would otherwise reach the tests that run after
    // this one.
    qunsetenv("ZEM_DEFAULT_PORT");
}

TEST_F(WizardTest, FirstStartWritesTheInstallersSettingsFile)
{
    zemwizcommon::clsSettings settings = modSettings::NewSettings();
    // An empty name gives the program folder itself.
    zemwizcommon::clsConfigFile file(ProgramFile(QString()));
    ASSERT_TRUE(file.Load(settings));
    EXPECT_TRUE(settings.Filename().endsWith(u"/plx/ZEM/zeminstaller.cfg"_s));
    // Reading the file back from disk shows that Load stored the settings and did not merely fill
    // the object.
    QFile written(settings.Filename());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains("<ShowWelcome>1</ShowWelcome>"));
}

// Type 2 maps to 1, types 5 and 7 map to 2, and the neighbours on either side of them fall to 0.
TEST_F(WizardTest, InstanceTypesMapOntoTheLibrarysTypes)
{
    const std::pair<qint32, qint32> cases[] = {{2, 1}, {5, 2}, {7, 2}, {0, 0}, {1, 0},
                                               {3, 0}, {4, 0}, {6, 0}, {8, 0}};
    for (const auto &[templateType, expected] : cases) {
        // Names the template type in a failure message, as the loop runs one check for nine
        // inputs.
        SCOPED_TRACE(templateType);
        EXPECT_EQ(Wizard::InstanceType(templateType), expected);
    }
}

// Placeholders are resolved only for a local installation, because the data path read here
// describes this computer and not a remote one.
TEST_F(WizardTest, OnlyTheExactLocalNameIsLocalAndRemoteLocationsStayAsWritten)
{
    wizard.Server()->ZEMInfo()->SetIndepDataPath(u"E:\\indep"_s);
    wizard.Template()->SetDatabaseName(u"db1"_s);
    EXPECT_TRUE(wizard.IsLocalInstallation());
    // The database name goes in upper case: db1 becomes the folder DB1.
    EXPECT_EQ(wizard.GetRealLocation(u"${INDEPDATA}\\${DBNAME}\\data\\DISKD0001"_s),
              u"E:\\indep\\DB1\\data\\DISKD0001"_s);
    // The way back: a path under the data path and database folder gets its placeholders again.
    EXPECT_EQ(wizard.GetPlaceholderLocation(u"E:\\indep\\DB1\\log\\DISKL001"_s),
              u"${INDEPDATA}\\${DBNAME}\\log\\DISKL001"_s);
    // The lower-case spelling is not the local name, so the same location now comes back
    // unchanged.
    wizard.Template()->SetServerName(u"<local>"_s);
    EXPECT_FALSE(wizard.IsLocalInstallation());
    EXPECT_EQ(wizard.GetRealLocation(u"${INDEPDATA}\\${DBNAME}\\data\\DISKD0001"_s),
              u"${INDEPDATA}\\${DBNAME}\\data\\DISKD0001"_s);
}

// Every flag is set first, so a value that is false afterwards was reset by CleanUp and one that
// is true was kept.
TEST_F(WizardTest, CleanUpResetsTheConfigurationButKeepsTheRunOutcome)
{
    wizard.SetConfigType(configTypeCustom);
    wizard.SetInitConfigType(true);
    wizard.SetInitTemplates(true);
    wizard.SetInitName(true);
    wizard.SetInitSummary(true);
    wizard.SetDatabaseCreated(true);
    wizard.SetDatabaseInstalled(true);
    wizard.SetInstallError(true);
    wizard.SetInstallCanceled(true);
    wizard.Template()->SetDatabaseName(u"X1"_s);
    wizard.CleanUp();
    EXPECT_FALSE(wizard.InitName());
    EXPECT_FALSE(wizard.InitSummary());
    EXPECT_FALSE(wizard.DatabaseCreated());
    EXPECT_FALSE(wizard.DatabaseInstalled());
    // With this flag kept, the configuration type page does not run its InitPage again and the
    // user's choice stays selected.
    EXPECT_TRUE(wizard.InitConfigType());
    EXPECT_TRUE(wizard.InitTemplates());
    EXPECT_TRUE(wizard.InstallError_());
    EXPECT_TRUE(wizard.InstallCanceled_());
    EXPECT_EQ(wizard.ConfigType(), configTypeCustom);
    EXPECT_TRUE(wizard.Template()->DatabaseName().isEmpty());
}

// Four parameters that must be refused: a name with a space and a line break, a name with a
// hyphen, an empty name, and a value with a line break.
TEST_F(WizardTest, TemplateNamesAndValuesAreCheckedBeforeAnyCommand)
{
    testing::EventLog log(wizard);
    const struct
    {
        const char16_t *name;
        const char16_t *value;
    } cases[] = {
        {u"MAXUSERTASKS 1\nparam_put X", u"1"},
        {u"CACHE-SIZE", u"1"},
        {u"", u"1"},
        {u"MAXUSERTASKS", u"10\r\nparam_rmfile"},
    };
    for (const auto &[name, value] : cases) {
        SCOPED_TRACE(QString::fromUtf16(name).toStdString());
        // Leaves one parameter per round, so each error belongs to the case just added.
        wizard.Template()->Parameters()->Clear();
        wizard.Template()->Parameters()->Add(QString::fromUtf16(name), QString::fromUtf16(value));
        // In unattended mode the report goes to the event log and not to a message box.
        wizard.SetInstallUnattended(true);
        EXPECT_FALSE(wizard.ParametersFromTemplate());
    }
    // One error per case in the order of the table, so index 1 is the hyphen and index 3 the
    // value's line break.
    ASSERT_EQ(log.errors.size(), 4);
    EXPECT_TRUE(log.errors.at(1).contains(u"'CACHE-SIZE'"_s));
    EXPECT_TRUE(log.errors.at(3).contains(u"line break"_s));
    EXPECT_TRUE(wizard.InstallError_());

    // The same reports go to a message box while the user is on a page.
    wizard.SetInstallUnattended(false);
    wizard.Template()->Media()->Add(u"BAD NAME"_s, u"x"_s);
    EXPECT_FALSE(wizard.MediaFromTemplate());
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls().front().title, u"Zemwork"_s);
    // Still four: the box took the place of the log entry and did not add to it.
    EXPECT_EQ(log.errors.size(), 4);
}

// Follows the proposed file name through three calls: built from server and database, taken from
// the saved file, and the database name alone.
TEST_F(WizardTest, SaveAsProposesServerAndNameAndStoresNoPasswordInClear)
{
    QTemporaryDir folder;
    // Created beforehand for the start folder that TemplateSaveAs looks up on its first call,
    // which must not come out empty.
    QDir().mkpath(qEnvironmentVariable("HOME") + u"/Documents"_s);
    const auto tpl = wizard.Template();
    tpl->SetServerName(u"dbhost"_s);
    tpl->SetDatabaseName(u"SALES"_s);
    tpl->SetZEMPassword(u"Op3rat0rSecret"_s);
    tpl->SetDBAPassword(u"Adm1nSecret"_s);
    const QString file = folder.filePath(u"sales.dbi"_s);
    dialogs.AnswerFile(file);
    ASSERT_TRUE(wizard.TemplateSaveAs());
    ASSERT_EQ(dialogs.FileCalls().size(), 1u);
    const auto &request = dialogs.FileCalls().front();
    EXPECT_EQ(request.title, u"Save Template As"_s);
    EXPECT_EQ(request.fileName, u"dbhost_SALES"_s);
    EXPECT_EQ(request.filter, u"Text Files(*.dbi)|*.dbi|All Files|*.*"_s);
    EXPECT_FALSE(wizard.LastTemplateFolder().isEmpty());
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray content = saved.readAll();
    EXPECT_TRUE(content.contains("SALES"));
    // The passwords are searched for in the raw bytes, so they may not appear under any key of the
    // file.
    EXPECT_FALSE(content.contains("Op3rat0rSecret"));
    EXPECT_FALSE(content.contains("Adm1nSecret"));

    // A saved template proposes its own file; a local one its name alone; cancel saves nothing.
    dialogs.AnswerFileCancel();
    EXPECT_FALSE(wizard.TemplateSaveAs());
    // The successful save made the chosen file the document's own, and that name now wins over
    // server and database.
    EXPECT_EQ(dialogs.FileCalls().back().fileName, file);
    // Without a file name the proposal is built from the template again.
    wizard.Document()->SetFilename(QString());
    tpl->SetServerName(u"<Local>"_s);
    dialogs.AnswerFileCancel();
    EXPECT_FALSE(wizard.TemplateSaveAs());
    EXPECT_EQ(dialogs.FileCalls().back().fileName, u"SALES"_s);
}

} // namespace
} // namespace zeminstaller
