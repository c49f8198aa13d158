/*
 * Builds the default template for a new database instance and turns the finished template into
 * server and session commands. InitInstallation resets the engine, fills the template for the
 * chosen configuration type and picks an instance name against the local server. CreateDatabase
 * then creates the instance from that template, ConnectDatabase opens a session to it, and
 * DisconnectDatabase and DropDatabase undo those steps. These methods share the template, a lazily
 * made Server and Database, and an array of flags recording how far the work has got. Failures
 * return false, and the commands that create, connect, disconnect or drop also report the last
 * error of the object that failed.
 */
#include "wizards/installer/Wizard.h"

#include "objects/backup/Backup.h"
#include "objects/backup/Media.h"
#include "objects/configuration/Parameters.h"
#include "objects/configuration/Volumes.h"
#include "objects/session/Database.h"
#include "objects/session/EnumDatabases.h"
#include "objects/session/LastError.h"
#include "objects/session/Server.h"
#include "objects/session/Version.h"
#include "platform/ipc/InstanceNotifier.h"
#include "platform/shell/Shell.h"
#include "settings/Document.h"
#include "settings/InstallTemplate.h"
#include "views/core/modZEMError.h"
#include "wizards/installer/modChecks.h"

#include <QDir>
#include <QFileInfo>

namespace zeminstaller {

namespace {

const QString LocalServer = QStringLiteral("<Local>");
const QString DefaultName = QStringLiteral("QUENZ");
const QString DesktopFile = QStringLiteral("Desktop.dbi");
const QString CustomFile = QStringLiteral("Custom.dbi");
const QString ErrorTitle = QStringLiteral("Error");
// Both placeholders go into the template unresolved, so the stored location does not depend on the
// final instance name. The first data volume, for example, is stored as
// ${INDEPDATA}\${DBNAME}\data\DISKD0001.
const QString PlaceholderFolder = QStringLiteral("${INDEPDATA}\\${DBNAME}");

// Sets user names but no passwords and no system user. CreateDatabase checks those as well, so
// they have to reach the template before it runs.
void WriteCommonDefaults(zemsettings::InstallTemplate &tpl)
{
    tpl.SetZEMUsername(QStringLiteral("ZEM"));
    tpl.SetDBAUsername(QStringLiteral("DBADMIN"));
}

// Uses bare names without a folder, unlike the local defaults, which start with PlaceholderFolder.
// The list is emptied first, so a repeated call leaves one data and one log volume instead of
// adding duplicates.
void AddRemoteVolumes(zemsettings::InstallTemplate &tpl)
{
    const auto volumes = tpl.Volumes();
    volumes->Clear();
    volumes->Add(zemsettings::intVolumeClassData, QStringLiteral("DATA_0001"),
                 zemsettings::intVolumeDeviceTypeFile, 131072);
    volumes->Add(zemsettings::intVolumeClassLog, QStringLiteral("LOG_0001"),
                 zemsettings::intVolumeDeviceTypeFile, 6400);
}

// Takes the medium names from the template, so AutoLogDataMediumName and AutoLogLogMediumName must
// be set before this call. That keeps the entries in the media list matching the names the
// automatic log backup refers to.
void AddRemoteMedia(zemsettings::InstallTemplate &tpl)
{
    const auto media = tpl.Media();
    media->Clear();
    media->Add(tpl.AutoLogDataMediumName(), QStringLiteral("COMPLETE_BACKUP1"),
               zemsettings::intMediumDeviceTypeFile, zemsettings::intMediumBackupTypeComplete);
    media->Add(tpl.AutoLogLogMediumName(), QStringLiteral("LOG_BACKUP"),
               zemsettings::intMediumDeviceTypeFile, zemsettings::intMediumBackupTypeLog);
}

} // namespace

Wizard::Wizard(QObject *parent)
    : QObject(parent)
{}

Wizard::~Wizard()
{
    // Tests the members directly, because Database() and Server() would create an object just to
    // clean it up. The database goes before the server. CleanUp runs on the objects even if
    // someone else still holds a shared pointer to them.
    if (m_database)
        m_database->CleanUp();
    if (m_server)
        m_server->CleanUp();
}

std::shared_ptr<zemobjects::Server> Wizard::Server()
{
    if (!m_server)
        m_server = std::make_shared<zemobjects::Server>();
    return m_server;
}

std::shared_ptr<zemobjects::Database> Wizard::Database()
{
    if (!m_database)
        m_database = std::make_shared<zemobjects::Database>();
    return m_database;
}

// The previous object is released without a CleanUp here. Passing null is allowed: the next call
// of Database() makes a fresh one.
void Wizard::SetDatabase(std::shared_ptr<zemobjects::Database> database)
{
    m_database = std::move(database);
}

std::shared_ptr<zemsettings::Document> Wizard::Document()
{
    if (!m_document)
        m_document = std::make_shared<zemsettings::Document>();
    return m_document;
}

// The template belongs to the document, so loading a document file is what brings in a saved
// template. The pointer is fetched anew on each call instead of being kept in the wizard.
std::shared_ptr<zemsettings::InstallTemplate> Wizard::Template()
{
    return Document()->InstallTemplate();
}

void Wizard::Cancel()
{
    // The flag is set before the database is told, so code that resumes when the database call
    // gives up already finds Canceled() true.
    m_cancel = true;
    Database()->Cancel();
}

// The name stays set on the shared Server object afterwards. CreateDatabase and DropDatabase use
// that same object and set no name themselves, so a refresh for another server also affects where
// they work.
bool Wizard::RefreshServer(const QString &sServername, bool bShowError)
{
    const auto server = Server();
    server->SetName(sServername);
    bool ok = server->OpenSession();
    if (ok) {
        // The chain stops at the first query that fails, and the session is closed either way once
        // it has been opened.
        ok = server->GetInfos() && server->EnumerateInstallations()
             && server->EnumerateDatabases();
        server->CloseSession();
    }
    if (!ok && bShowError)
        zemviews::modZEMError::ShowLastError(server->LastError().get(), ErrorTitle);
    return ok;
}

// Returns false in one case: a desktop setup whose local server cannot be refreshed. Custom and
// template setups show the error but still return true, because they may be meant for a different
// server; their name then stays as it is, for example QUENZ, without being checked against
// existing instances.
bool Wizard::InitInstallation()
{
    CleanUp();
    switch (m_configType) {
    case configTypeDesktop:
        InitDesktopInstallation();
        break;
    case configTypeCustom:
        InitCustomInstallation();
        break;
    case configTypeTemplate:
        InitTemplateInstallation();
        break;
    default:
        break;
    }
    // Fetched after the switch, so that it is the template the document holds once a defaults file
    // may have been loaded.
    const auto tpl = Template();
    if (tpl->DatabaseName().isEmpty())
        tpl->SetDatabaseName(DefaultName);
    const bool desktop = m_configType == configTypeDesktop;
    if (!RefreshServer(LocalServer, !desktop))
        return !desktop;
    // Needs the database list that RefreshServer has just filled, so it must stay after that call.
    // The list is that of the local server, whatever server the template names.
    tpl->SetDatabaseName(
        modChecks::NumberedName(LocalServer, tpl->DatabaseName(), *Server()->EnumDatabases()));
    return true;
}

QString Wizard::ProgramFolder() const
{
    // A folder set by SetProgramFolder wins over the one from the platform. Making the path
    // absolute lets a relative folder be given.
    return QFileInfo(m_programFolder.isEmpty() ? platform::shell::ProgramFolder()
                                               : m_programFolder)
        .absoluteFilePath();
}

void Wizard::InitDesktopInstallation()
{
    const QString path = QDir(ProgramFolder()).filePath(DesktopFile);
    // A Desktop.dbi file replaces the built-in defaults entirely; the two are not merged. The file
    // name is cleared after loading, so the document no longer names the defaults file, and the
    // flag records where the values came from.
    if (QFileInfo(path).isFile()) {
        Document()->Load(path);
        Document()->SetFilename(QString());
        SetUserDesktopTemplate(true);
        return;
    }
    const auto tpl = Template();
    WriteCommonDefaults(*tpl);
    tpl->SetLoadTutorial(true);
    tpl->SetAutostartService(true);
    tpl->SetAutoStatisticsUpdate(true);
    tpl->SetAutoVolumeExtension(true);
    tpl->SetInstanceType(zemsettings::intInstanceTypeOLTP);
    tpl->SetParamInitMode(zemsettings::intParamInitModeInit);
    const auto parameters = tpl->Parameters();
    parameters->Clear();
    parameters->Add(QStringLiteral("SESSION_TIMEOUT"), QStringLiteral("0"));
    parameters->Add(QStringLiteral("_UNICODE"), QStringLiteral("YES"));
    parameters->Add(QStringLiteral("CACHE_SIZE"), QStringLiteral("2500"));
    parameters->Add(QStringLiteral("_SERVERDB_FOR_VARN"), QStringLiteral("NO"));
    parameters->Add(QStringLiteral("MAXDATAVOLUMES"), QStringLiteral("64"));
    parameters->Add(QStringLiteral("XP_MAXPAGER"), QStringLiteral("3"));
    parameters->Add(QStringLiteral("MAXUSERTASKS"), QStringLiteral("10"));
    const auto volumes = tpl->Volumes();
    volumes->Clear();
    volumes->Add(zemsettings::intVolumeClassData, PlaceholderFolder + u"\\data\\DISKD0001",
                 zemsettings::intVolumeDeviceTypeFile, 32768);
    volumes->Add(zemsettings::intVolumeClassLog, PlaceholderFolder + u"\\log\\DISKL001",
                 zemsettings::intVolumeDeviceTypeFile, 6400);
    tpl->SetInstallMode(zemsettings::intInstallModeInstall);
    // Overwriting the log and backing it up automatically are set as opposites. Here the log is
    // overwritten and no media are defined; the custom defaults reverse both values and add a data
    // and a log medium.
    tpl->SetLogOverwriteMode(true);
    tpl->SetAutoLogBackup(false);
    SetUserDesktopTemplate(false);
}

// Works like the desktop variant, with Custom.dbi taking precedence over the built-in values. The
// built-in volumes and media depend on whether the template's server is local at this moment, so a
// server chosen later calls for CheckCustomTemplate.
void Wizard::InitCustomInstallation()
{
    const QString path = QDir(ProgramFolder()).filePath(CustomFile);
    if (QFileInfo(path).isFile()) {
        Document()->Load(path);
        Document()->SetFilename(QString());
        SetUserCustomTemplate(true);
        return;
    }
    const auto tpl = Template();
    WriteCommonDefaults(*tpl);
    tpl->SetLoadTutorial(false);
    tpl->SetAutostartService(true);
    tpl->SetAutoStatisticsUpdate(false);
    tpl->SetAutoVolumeExtension(true);
    tpl->SetInstanceType(zemsettings::intInstanceTypeOLTP);
    tpl->SetParamInitMode(zemsettings::intParamInitModeInit);
    const auto parameters = tpl->Parameters();
    parameters->Clear();
    parameters->Add(QStringLiteral("_UNICODE"), QStringLiteral("YES"));
    parameters->Add(QStringLiteral("CACHE_SIZE"), QStringLiteral("2500"));
    parameters->Add(QStringLiteral("MAXDATAVOLUMES"), QStringLiteral("64"));
    parameters->Add(QStringLiteral("MAXUSERTASKS"), QStringLiteral("20"));
    // Local volumes get full placeholder paths, remote ones bare names. The sizes are the same in
    // both cases, 131072 for data and 6400 for the log, while the desktop data volume has 32768, a
    // quarter of that.
    if (IsLocalInstallation()) {
        const auto volumes = tpl->Volumes();
        volumes->Clear();
        volumes->Add(zemsettings::intVolumeClassData, PlaceholderFolder + u"\\data\\DISKD0001",
                     zemsettings::intVolumeDeviceTypeFile, 131072);
        volumes->Add(zemsettings::intVolumeClassLog, PlaceholderFolder + u"\\log\\DISKL001",
                     zemsettings::intVolumeDeviceTypeFile, 6400);
    } else {
        AddRemoteVolumes(*tpl);
    }
    tpl->SetInstallMode(zemsettings::intInstallModeInstall);
    tpl->SetLogOverwriteMode(false);
    tpl->SetAutoLogBackup(true);
    // Both medium names must be set before the media are added below, since the local branch and
    // AddRemoteMedia read them back from the template.
    tpl->SetAutoLogDataMediumName(QStringLiteral("INITIALBACKUP"));
    tpl->SetAutoLogLogMediumName(QStringLiteral("LOGBACKUP"));
    if (IsLocalInstallation()) {
        const auto media = tpl->Media();
        media->Clear();
        media->Add(tpl->AutoLogDataMediumName(), PlaceholderFolder + u"\\backup\\DATA1",
                   zemsettings::intMediumDeviceTypeFile, zemsettings::intMediumBackupTypeComplete);
        media->Add(tpl->AutoLogLogMediumName(), PlaceholderFolder + u"\\backup\\LOG",
                   zemsettings::intMediumDeviceTypeFile, zemsettings::intMediumBackupTypeLog);
    } else {
        AddRemoteMedia(*tpl);
    }
    SetUserCustomTemplate(false);
}

// Leaves the lists empty for a template that is still to be chosen. InitInstallation ignores the
// result, so the false does not stop it.
bool Wizard::InitTemplateInstallation()
{
    const auto tpl = Template();
    tpl->Parameters()->Clear();
    tpl->Volumes()->Clear();
    tpl->Media()->Clear();
    return false;
}

// Replaces the volumes and media with the remote defaults when the template names another server,
// which discards entries made before. For a local server nothing changes. Call it after the server
// name is set.
void Wizard::CheckCustomTemplate()
{
    if (IsLocalInstallation())
        return;
    const auto tpl = Template();
    AddRemoteVolumes(*tpl);
    AddRemoteMedia(*tpl);
}

bool Wizard::IsLocalInstallation()
{
    const QString server = Template()->ServerName();
    // An exact text comparison: an empty name and <Local> count as local, but the computer's own
    // network name counts as remote.
    return server.isEmpty() || server == LocalServer;
}

qint32 Wizard::InstanceType(qint32 lTemplateInstanceType)
{
    switch (lTemplateInstanceType) {
    case zemsettings::intInstanceTypeAmbrel:
        return zemobjects::zemInstanceTypeAMB;
    case zemsettings::intInstanceTypeOLAPArchive:
    case zemsettings::intInstanceTypeArchive:
        return zemobjects::zemInstanceTypeArchive;
    // Unknown types end up as OLTP instead of failing, and both archive types share one server
    // type. A new template type therefore needs its own case here.
    default:
        return zemobjects::zemInstanceTypeOLTP;
    }
}

// Resets the template, the user template flags and the database lists for a new configuration.
// InstallRunning, the error and cancel flags, m_cancel, the created folders and the last install
// result keep their values.
void Wizard::CleanUp()
{
    Template()->Clear();
    SetUserDesktopTemplate(false);
    SetUserCustomTemplate(false);
    const auto database = Database();
    // The session it marks closed is closed, so that no half-open session outlives the reset.
    if (DatabaseConnected() && database->Connected())
        database->CloseSession();
    database->Parameters()->Clear();
    database->Volumes()->Clear();
    database->Backup()->Media()->Clear();
    SetInitDesktop1(false);
    SetInitDesktop2(false);
    // Relies on the order of WizardFlag: it clears the 22 flags from index 7, flagInitName, to
    // index 28, flagDatabaseInstalled. A flag inserted between them is reset too. It must come
    // after the session check above, which reads DatabaseConnected.
    for (int flag = flagInitName; flag <= flagDatabaseInstalled; ++flag)
        m_flags[flag] = false;
    m_mediaWritten = false;
}

bool Wizard::CreateDatabase()
{
    const auto tpl = Template();
    // The checks run in order and stop at the first bad value, so at most one is reported.
    // CheckName and CheckValue report it themselves, which is why this path returns without
    // ReportLastError. Nothing has been sent to the server by then.
    if (!CheckName(QStringLiteral("database instance"), tpl->DatabaseName())
        || !CheckName(QStringLiteral("operator"), tpl->ZEMUsername())
        || !CheckValue(QStringLiteral("the operator password"), tpl->ZEMPassword())
        || !CheckValue(QStringLiteral("the system user"), tpl->SYSUsername())
        || !CheckValue(QStringLiteral("the system password"), tpl->SYSPassword())
        || !CheckValue(QStringLiteral("the installation path"), tpl->InstallPath()))
        return false;
    const auto server = Server();
    if (m_console)
        server->SetConsole(true);
    if (!server->DatabaseCreate(tpl->DatabaseName(), tpl->ZEMUsername(), tpl->ZEMPassword(),
                                tpl->SYSUsername(), tpl->SYSPassword(), tpl->InstallPath(),
                                tpl->AutostartService(), tpl->ServiceAccount())) {
        ReportLastError(server->LastError().get());
        return false;
    }
    // Set once the server has confirmed the creation, so a failed attempt leaves the flag as it
    // was.
    SetDatabaseCreated(true);
    return true;
}

// Copies the address, logon and version from the template on every call, so later template changes
// take effect at the next connect. All of it has to be in place before OpenSession.
bool Wizard::ConnectDatabase()
{
    const auto tpl = Template();
    const auto database = Database();
    database->SetServername(tpl->ServerName());
    database->SetPort(tpl->Port());
    database->SetDatabaseName(tpl->DatabaseName());
    database->SetUserName(tpl->ZEMUsername());
    database->SetPassword(tpl->ZEMPassword());
    database->Version()->SetText(tpl->Version()->Text());
    if (m_console)
        database->SetConsole(true);
    if (!database->OpenSession(true)) {
        ReportLastError(database->LastError().get());
        return false;
    }
    SetDatabaseConnected(true);
    return true;
}

bool Wizard::DisconnectDatabase()
{
    const auto database = Database();
    // Without an open session this returns false and reports nothing, so a false result does not
    // always mean an error was shown.
    if (!database->Connected())
        return false;
    if (!database->CloseSession()) {
        ReportLastError(database->LastError().get());
        return false;
    }
    SetDatabaseConnected(false);
    return true;
}

bool Wizard::DropDatabase()
{
    const auto tpl = Template();
    const auto server = Server();
    // The drop goes through the server object with the operator's logon from the template, not
    // through the instance's own session.
    const bool ok = server->DatabaseDrop(tpl->DatabaseName(), tpl->ZEMUsername(),
                                         tpl->ZEMPassword(), false, false);
    if (ok) {
        SetDatabaseParamInit(false);
        SetDatabaseCreated(false);
    } else {
        ReportLastError(server->LastError().get());
    }
    // Runs even when the drop failed, so the database object is cleaned up in both cases.
    Database()->CleanUp();
    return ok;
}

QString Wizard::InstallResultText() const
{
    switch (m_installResult) {
    case installResultInstalled:
        return QStringLiteral("installed");
    case installResultInstalledWithErrors:
        return QStringLiteral("installed with errors: ") + m_failedStep;
    case installResultCanceled:
        return QStringLiteral("cancelled");
    case installResultFailed:
        return QStringLiteral("failed");
    // There is no default branch, so a compiler can warn when a new result is added without a
    // text. Before any run has ended the text is empty.
    case installResultNone:
        break;
    }
    return QString();
}

bool Wizard::AnnounceInstalled()
{
    // CleanUp clears DatabaseInstalled, so the announcement has to be made before the engine is
    // reset.
    if (InstallCanceled_() || !DatabaseInstalled())
        return false;
    if (!m_notifier) {
        if (!m_ownNotifier)
            m_ownNotifier = platform::ipc::CreateInstanceNotifier();
        if (!m_ownNotifier)
            return false;
    }
    // A notifier passed to SetNotifier takes precedence, even if an own one was made earlier. The
    // own one is kept for later calls.
    platform::ipc::InstanceNotifier *notifier = m_notifier ? m_notifier : m_ownNotifier.get();
    const auto database = Database();
    // The password stays here: the main program takes its stored logon or asks for one.
    notifier->AnnounceInstalled(database->Name(), database->UserName(), QString());
    return true;
}

void Wizard::RefreshInstanceInfo()
{
    if (m_refreshInstanceInfo)
        m_refreshInstanceInfo();
}

void Wizard::Announce(const QString &text, bool error)
{
    // An empty text still raises the event but keeps the previous step name.
    if (!text.isEmpty())
        m_currentStep = text;
    // The signal takes its arguments by non-const reference, so it needs local variables. Changes
    // a receiver makes to them are dropped when this method returns.
    QString announced = text;
    bool failed = error;
    emit InstallStateChange(announced, failed);
}

} // namespace zeminstaller
