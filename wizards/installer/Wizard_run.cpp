// The run of a configuration: prepare and install phases, the instance steps, the rollback.

#include "wizards/installer/Wizard.h"

#include "objects/backup/AutoLog.h"
#include "objects/backup/Backup.h"
#include "objects/backup/Media.h"
#include "objects/backup/Medium.h"
#include "objects/catalog/Catalog.h"
#include "objects/catalog/UpdStat.h"
#include "objects/configuration/LogMode.h"
#include "objects/configuration/Parameter.h"
#include "objects/configuration/Parameters.h"
#include "objects/configuration/Volume.h"
#include "objects/configuration/Volumes.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "objects/session/Server.h"
#include "objects/session/Version.h"
#include "objects/session/ZEMInfo.h"
#include "objects/session/modCheckCommands.h"
#include "settings/InstallTemplate.h"
#include "views/core/modScripting.h"
#include "views/core/modZEMError.h"
#include "wizards/installer/modLocation.h"

namespace zeminstaller {

namespace {

// One byte for each part of the release, which lets plain integer comparison order them.
constexpr qint32 Release7403 = 0x07040300;
constexpr qint32 Release7404 = 0x07040400;
constexpr qint32 Release75 = 0x07050000;
// The last byte is hexadecimal: 0x13 is 19, the final part of the name.
constexpr qint32 Release750019 = 0x07050013;
constexpr qint32 Release76 = 0x07060000;
constexpr qint32 Release760002 = 0x07060002;
constexpr qint32 AutoExtendPercent = 90;

const QString ErrorTitle = QStringLiteral("Error");
const QString StepCheckName = QStringLiteral("Checking the database instance name ...");
const QString StepCheckInstallation = QStringLiteral("Checking installation path and version ...");
const QString StepCheckSource
    = QStringLiteral("Checking parameter source database instance ...");
const QString StepParameters = QStringLiteral("Setting parameters ...");
const QString StepVolumes = QStringLiteral("Setting volumes ...");
const QString StepMedia = QStringLiteral("Create backup templates ...");
const QString StepStart = QStringLiteral("Starting the database instance ...");
const QString StepInitConfig = QStringLiteral("Initializing configuration ...");
const QString StepAutoExtend = QStringLiteral("Enabling automatic volume extension ...");
const QString StepAutoStatistics = QStringLiteral("Enabling automatic statistics update ...");
const QString StepActivate = QStringLiteral("Activating the database instance ...");
const QString StepSystemTables = QStringLiteral("Loading system tables ...");
const QString StepTutorial = QStringLiteral("Loading tutorial ...");
const QString StepOverwrite = QStringLiteral("Activating overwrite mode for the log area ...");
const QString StepFirstBackup = QStringLiteral("Make initial complete data backup ...");
const QString StepAutoLog = QStringLiteral("Set automatic log backup on ...");
const QString StepFolders = QStringLiteral("Creating folders ...");

} // namespace

// Prepares according to the configuration type, then installs, and records the outcome in
// m_installResult. The return value alone is not enough for a caller: it can be true for a
// cancelled run and for an installation with errors. A configuration type without a case leaves
// result false and counts as failed.
bool Wizard::Run()
{
    // The state of an earlier run is cleared first; a leftover m_failedStep would turn a clean
    // installation into one with errors.
    m_cancel = false;
    SetInstallCanceled(false);
    SetInstallRunning(true);
    m_failedStep.clear();
    m_currentStep.clear();
    m_installResult = installResultNone;
    bool result = false;
    switch (m_configType) {
    case configTypeDesktop:
        result = PrepareDesktop();
        break;
    case configTypeCustom:
        result = PrepareCustom();
        break;
    case configTypeTemplate:
        result = PrepareTemplate();
        break;
    default:
        break;
    }
    // A cancel during the preparation leaves result as it was, so the flag has to be asked
    // separately.
    if (result && !m_cancel)
        result = Install();
    SetInstallRunning(false);
    SetInstallCanceled(m_cancel);
    // Cancelling outranks both success and failure, whatever the steps returned.
    if (m_cancel) {
        // A cancelled run is not an installed one: leaving the wizard offers the rollback.
        m_installResult = installResultCanceled;
        SetDatabaseInstalled(false);
        emit InstallCanceled();
    } else if (!result) {
        m_installResult = installResultFailed;
    } else {
        // A true result with a failed step comes from Install, when a later step went wrong but
        // the instance was already usable.
        m_installResult = m_failedStep.isEmpty() ? installResultInstalled
                                                 : installResultInstalledWithErrors;
    }
    return result;
}

// Brings the instance to the point where it can be started: parameters first, then volumes, then
// backup media. Each step needs the success of those before it. A cancel skips steps without
// making the result false; Run looks at m_cancel itself.
bool Wizard::PrepareDesktop()
{
    bool ok = true;
    if (!m_cancel) {
        Announce(StepParameters);
        ok = SetParameters();
    }
    if (ok && !m_cancel) {
        Announce(StepVolumes);
        ok = SetVolumes();
    }
    // Needs the volume list that SetVolumes has just refreshed, otherwise it would judge old
    // sizes.
    if (ok && !m_cancel)
        ok = VolumesCheck();
    if (ok)
        ok = CheckVolumesType();
    if (ok && !m_cancel && Template()->Media()->Count() > 0) {
        Announce(StepMedia);
        ok = SetMedia();
    }
    // An empty text with true closes the progress as failed; Install uses the same call with false
    // for success.
    if (!ok)
        Announce(QString(), true);
    return ok;
}

// Nothing is left to prepare here. Install writes the template's media itself if the automatic log
// backup needs them.
bool Wizard::PrepareCustom()
{
    return true;
}

// Only an unattended installation has work here; otherwise Run goes straight on to Install. The
// checks come before PrepareDesktop, so that a bad name, path or source is found before an
// instance is created.
bool Wizard::PrepareTemplate()
{
    if (!InstallUnattended())
        return true;
    bool ok = true;
    Announce(StepCheckName);
    if (!m_cancel)
        ok = CheckInstanceName();
    if (ok && !m_cancel) {
        Announce(StepCheckInstallation);
        // Path and version are checked only when the instance does not exist yet.
        if (!DatabaseExists())
            ok = CheckInstallation();
    }
    // The other modes do not read a source instance, so there is nothing to check for them.
    if (ok && !m_cancel && Template()->ParamInitMode() == zemsettings::intParamInitModeCopy) {
        Announce(StepCheckSource);
        ok = CheckParamsSource();
    }
    if (!ok) {
        Announce(QString(), true);
        return false;
    }
    return PrepareDesktop();
}

// Makes sure that an instance exists and is connected, fills its parameters in the way the
// template asks for, puts the template's own values on top and closes the parameters. An unknown
// mode fails.
bool Wizard::SetParameters()
{
    // Creates the instance only when it is neither a reinstallation nor already created, so a
    // second pass through this step does not create it again.
    if (!DatabaseReinstall() && !DatabaseCreated() && !CreateDatabase())
        return false;
    if (!DatabaseConnected() && !ConnectDatabase())
        return false;
    const auto tpl = Template();
    const auto database = Database();
    const auto parameters = database->Parameters();
    bool ok = false;
    switch (tpl->ParamInitMode()) {
    case zemsettings::intParamInitModeInit:
        ok = parameters->InitParams(
            zemobjects::ZEMDatabaseInstanceTypeConstants(InstanceType(tpl->InstanceType())),
            zemobjects::zemPGNone);
        break;
    case zemsettings::intParamInitModeCopy:
        if (!CheckName(QStringLiteral("source database instance"), tpl->ParamsFromDatabase()))
            return false;
        ok = parameters->CopyParams(tpl->ParamsFromDatabase(), zemobjects::zemPGNone);
        break;
    case zemsettings::intParamInitModeRestore:
        if (!CheckName(QStringLiteral("backup medium"), tpl->ParamsFromMedium()))
            return false;
        // The parameters are opened only if the restore succeeded, since && stops at the first
        // false.
        ok = database->Backup()->RestoreConfig(tpl->ParamsFromMedium())
             && parameters->OpenParams(zemobjects::zemPGExtended);
        break;
    // Keeps the present parameters: they are opened and closed again, and the template's values
    // are not applied. This way out also bypasses SetDatabaseParamInit below.
    case zemsettings::intParamInitModeCurrent:
        if (!parameters->OpenParams(zemobjects::zemPGExtended)) {
            ReportLastError(database->LastError().get());
            return false;
        }
        return parameters->CloseParams();
    default:
        return false;
    }
    if (!ok) {
        ReportLastError(database->LastError().get());
        return false;
    }
    // Set before the template's values go in, because the parameters have already been replaced.
    // If ParametersFromTemplate then fails on a reinstallation, Rollback still knows that it must
    // restore them.
    SetDatabaseParamInit(true);
    if (!ParametersFromTemplate())
        return false;
    return parameters->CloseParams();
}

// Only the init mode takes volumes from the template; the other modes keep those the instance has.
// The refresh runs in each mode, because the volume checks that follow read this list.
bool Wizard::SetVolumes()
{
    if (Template()->ParamInitMode() == zemsettings::intParamInitModeInit && !VolumesFromTemplate())
        return false;
    const auto database = Database();
    if (!database->Volumes()->Refresh(false, false)) {
        ReportLastError(database->LastError().get());
        return false;
    }
    return true;
}

bool Wizard::SetMedia()
{
    return MediaFromTemplate();
}

// Two release lines have separate minimums, so one comparison is not enough. 0x07050012 is refused
// and 0x07050013 accepted, while 0x07060001 is refused again although it is the higher number, and
// 0x07060002 accepted.
bool Wizard::CanLoadTutorial()
{
    const auto version = Database()->Version();
    const qint32 number = version->Number();
    if (number < Release75)
        return false;
    return number < Release76 ? number >= Release750019 : number >= Release760002;
}

// Puts a text of the wizard's own in the place of the last error, so that the common error display
// at the end of Install shows it like a server error.
void Wizard::SetLibraryError(const QString &text)
{
    Database()->LastError()->SetLibraryError(text);
}

// Starts the instance, switches on the chosen options and, in install mode, activates it and loads
// its tables. Once result is false the later steps are passed over and the end of the method sorts
// out the outcome. A true result can still include a failed step, which m_failedStep then names.
bool Wizard::Install()
{
    const auto tpl = Template();
    const auto database = Database();
    const qint32 version = database->Version()->Number();
    // Concerns a reinstallation that leaves the DUAL log mode: LastValue holds the mode before the
    // change and Value the new one. It has to be dealt with before ColdDB starts the instance.
    if (version < Release7403 && DatabaseReinstall()) {
        const auto logMode = database->Parameters()->Item(QStringLiteral("LOG_MODE"));
        if (logMode->LastValue() == u"DUAL"
            && (logMode->Value() == u"DEMO" || logMode->Value() == u"SINGLE"))
            DeleteMirroredLogVolumes();
    }
    bool result = true;
    if (!m_cancel) {
        Announce(StepStart);
        result = database->ColdDB(false);
        // Rollback takes the instance offline only if this flag is set.
        SetDatabaseStarted(result);
    }
    RefreshInstanceInfo();
    if (result && !m_cancel && version < Release7404) {
        Announce(StepInitConfig);
        result = database->InitConfig();
    }
    RefreshInstanceInfo();
    if (result) {
        // The option is switched on only if the server has the command for it. Otherwise the step
        // is left out and does not count as an error. The statistics step below works the same
        // way.
        if (!m_cancel && tpl->AutoVolumeExtension()
            && zemobjects::modCheckCommands::HasAutoExtend(database.get())) {
            Announce(StepAutoExtend);
            result = database->Volumes()->SetAutoExtendOn(AutoExtendPercent);
        }
        if (result && !m_cancel && tpl->AutoStatisticsUpdate()
            && zemobjects::modCheckCommands::HasAutoUpdateStatistics(database.get())) {
            Announce(StepAutoStatistics);
            result = database->Catalog()->UpdStat()->SetAutoUpdStatOn();
        }
    }
    // In any other mode the work ends with the start and the options above.
    if (tpl->InstallMode() == zemsettings::intInstallModeInstall) {
        if (result && !m_cancel) {
            Announce(StepActivate);
            // Must come before the system tables are loaded, as these are stored in the activated
            // database.
            result = database->Activate(tpl->DBAUsername(), tpl->DBAPassword());
        }
        RefreshInstanceInfo();
        if (result && !m_cancel) {
            Announce(StepSystemTables);
            // The administrator's password goes once; it is no domain password.
            result = database->LoadSysTab(tpl->DBAUsername(), tpl->DBAPassword(), QString());
            // The turning point for errors: once the system tables are in, a later failure no
            // longer makes the whole installation fail.
            SetDatabaseUsable(result);
        }
        RefreshInstanceInfo();
        // A server release that cannot load the tutorial skips it without a message.
        if (result && !m_cancel && tpl->LoadTutorial() && CanLoadTutorial()) {
            Announce(StepTutorial);
            result = database->LoadTutorial();
        }
        if (result && !m_cancel && tpl->LogOverwriteMode()) {
            Announce(StepOverwrite);
            result = database->LogMode()->SetAutoOverwrite(true, false);
        }
        // The complete data backup comes before the automatic log backup is switched on, since log
        // backups can only be applied on top of a data backup.
        if (result && !m_cancel && tpl->AutoLogBackup()) {
            Announce(StepFirstBackup);
            // On the custom road nothing has written the template's media yet.
            if (!m_mediaWritten && tpl->Media()->Count() > 0)
                result = MediaFromTemplate();
            const auto medium
                = result ? database->Backup()->Media()->ItemByName(tpl->AutoLogDataMediumName(),
                                                                   false)
                         : nullptr;
            // result is asked as well because medium is also null when writing the media failed.
            // That error must not be replaced by the message about a missing medium.
            if (result && !medium) {
                SetLibraryError(QStringLiteral("The backup medium '")
                                + tpl->AutoLogDataMediumName()
                                + QStringLiteral("' does not exist."));
                result = false;
            }
            if (result)
                result = database->Backup()->Save(medium.get(), zemobjects::zemSaveForRecovery);
        }
        if (result) {
            // Cancelled after the last successful step: automatic log backup is not switched on.
            // The true result does not stand, because Run sees m_cancel and marks the instance as
            // not installed.
            if (m_cancel) {
                SetDatabaseInstalled(result);
                return result;
            }
            if (tpl->AutoLogBackup()) {
                Announce(StepAutoLog);
                result = database->AutoLog()->AutoLogOn(tpl->AutoLogLogMediumName());
            }
        }
    }
    if (!m_cancel) {
        if (result) {
            Announce(QString(), false);
        } else {
            m_failedStep = m_currentStep;
            Announce(QString(), true);
            zemviews::modZEMError::ShowLastError(database->LastError().get(), ErrorTitle);
            // If loading the tutorial fails, for example, the instance is already usable: result
            // turns true, m_failedStep stays and Run reports an installation with errors. Before
            // that point the step name is cleared and the run counts as failed.
            if (DatabaseUsable())
                result = true;
            else
                m_failedStep.clear();
        }
    }
    SetDatabaseInstalled(result);
    return result;
}

bool Wizard::DeleteMirroredLogVolumes()
{
    for (const auto &volume : *Database()->Volumes()) {
        if (volume->DeviceClass() == zemobjects::zemVolumeClassLog && !volume->Delete(true))
            break;
    }
    return false;
}

// Undoes a run in reverse: offline, old parameters, drop, folders. The started and parameter flags
// are cleared as soon as their part is done, so a call repeated after a failure does not do those
// parts twice.
bool Wizard::Rollback()
{
    const auto database = Database();
    // Only a reinstallation has earlier parameters to go back to. An instance created by the
    // wizard is dropped as a whole.
    const bool restoreParameters = DatabaseReinstall() && DatabaseParamInit();
    // Worked out now, because the flags it reads are cleared further down.
    const bool undo = DatabaseStarted() || restoreParameters || DatabaseCreated();
    // A fresh session: the one of a cancelled or failed run may still be busy.
    if (database->Connected() && !DisconnectDatabase())
        return false;
    // A connection is needed only to take the instance offline or to restore parameters. If the
    // instance was merely created, the way leads straight to the drop.
    if ((DatabaseStarted() || restoreParameters) && !ConnectDatabase())
        return false;
    if (DatabaseStarted()) {
        if (!database->OfflineDB(false)) {
            zemviews::modZEMError::ShowLastError(database->LastError().get(), ErrorTitle);
            return false;
        }
        SetDatabaseStarted(false);
    }
    if (restoreParameters) {
        if (!database->Parameters()->FileRestore(1)) {
            zemviews::modZEMError::ShowLastError(database->LastError().get(), ErrorTitle);
            return false;
        }
        SetDatabaseParamInit(false);
        SetDatabaseReinstall(false);
    }
    // The session opened above must be closed again before the instance is dropped.
    if (database->Connected() && !DisconnectDatabase())
        return false;
    SetDatabaseConnected(false);
    if (DatabaseCreated() && !DropDatabase())
        return false;
    // Folders come last, after the instance that keeps its files in them is gone.
    if (undo || !m_createdFolders.isEmpty()) {
        zemviews::modScripting::RemoveCreatedFolders(m_createdFolders);
        m_createdFolders.clear();
    }
    // A new run has to write the media again.
    m_mediaWritten = false;
    return true;
}

// Makes the parent folders for the template's volume and media locations without touching the
// instance. It stops at the first folder that cannot be created; those made so far are in
// m_createdFolders and go with a rollback.
bool Wizard::PrepareFolders()
{
    Announce(StepFolders);
    const auto tpl = Template();
    QStringList locations;
    // The template's lists count from 1, so the last valid index is Count() itself.
    for (qint32 i = 1; i <= tpl->Volumes()->Count(); ++i)
        locations << tpl->Volumes()->Item(i)->Location();
    for (qint32 i = 1; i <= tpl->Media()->Count(); ++i)
        locations << tpl->Media()->Item(i)->Location();
    const QString indep = Server()->ZEMInfo()->IndepDataPath();
    for (const QString &location : locations) {
        const QString real = GetRealLocation(location);
        const QString parent
            = modLocation::ParentFolderName(real, modLocation::Separator(indep, real));
        // A location without a parent folder needs nothing made and is no error.
        if (!parent.isEmpty()
            && !zemviews::modScripting::CreateFolderPath(parent, m_createdFolders))
            return false;
    }
    return true;
}

} // namespace zeminstaller
