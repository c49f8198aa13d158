#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>

namespace platform::ipc {
class InstanceNotifier;
}
namespace zemobjects {
class Database;
class LastError;
class Server;
} // namespace zemobjects
namespace zemsettings {
class Document;
class InstallTemplate;
} // namespace zemsettings

namespace zeminstaller {

enum ConfigTypeConstants { configTypeDesktop = 0, configTypeCustom = 1, configTypeTemplate = 2 };
enum InstallTypeConstants { installTypeCreate = 0, installTypeInitialize = 1 };

// How the last Run ended.
enum InstallResultConstants {
    installResultNone = 0,
    installResultFailed = 1,
    installResultInstalled = 2,
    installResultInstalledWithErrors = 3, // usable, but a step after the system tables failed
    installResultCanceled = 4,
};

// The flags of the engine, in the order of its interface; CleanUp clears a range of them.
enum WizardFlag {
    flagShowConnect,
    flagUserDesktopTemplate,
    flagUserCustomTemplate,
    flagInitConfigType,
    flagInitDesktop1,
    flagInitDesktop2,
    flagInitTemplates,
    flagInitName,
    flagInitAdvanced,
    flagInitInstallations,
    flagInitAuthorization,
    flagInitParamInitMode,
    flagInitInstanceType,
    flagInitParamsFromDB,
    flagInitParameters,
    flagInitVolumes,
    flagInitMedia,
    flagInitInstallMode,
    flagInitSettings,
    flagInitSummary,
    flagInstallUnattended,
    flagDatabaseExists,
    flagDatabaseReinstall,
    flagDatabaseCreated,
    flagDatabaseConnected,
    flagDatabaseParamInit,
    flagDatabaseStarted,
    flagDatabaseUsable,
    flagDatabaseInstalled,
    flagInstallRunning,
    flagInstallError,
    flagInstallCanceled,
    flagCount
};

#define ZEMINSTALLER_FLAG(Name)                                                                    \
    bool Name() const { return m_flags[flag##Name]; }                                              \
    void Set##Name(bool value) { m_flags[flag##Name] = value; }

// The installation engine: the template of one configuration, the server and instance it
// works on, and every operation that turns the template into server commands. One per
// program; the window and the pages share it. Events are raised synchronously.
class Wizard final : public QObject
{
    Q_OBJECT

public:
    explicit Wizard(QObject *parent = nullptr);
    ~Wizard() override;

    ZEMINSTALLER_FLAG(ShowConnect)
    qint32 ConfigType() const { return m_configType; }
    void SetConfigType(qint32 type) { m_configType = type; }
    qint32 InstallType() const { return m_installType; }
    void SetInstallType(qint32 type) { m_installType = type; }
    ZEMINSTALLER_FLAG(UserDesktopTemplate)
    ZEMINSTALLER_FLAG(UserCustomTemplate)
    // Created on first use.
    std::shared_ptr<zemobjects::Server> Server();
    void SetServer(std::shared_ptr<zemobjects::Server> server) { m_server = std::move(server); }
    std::shared_ptr<zemobjects::Database> Database();
    void SetDatabase(std::shared_ptr<zemobjects::Database> database);
    ZEMINSTALLER_FLAG(InitConfigType)
    ZEMINSTALLER_FLAG(InitDesktop1)
    ZEMINSTALLER_FLAG(InitDesktop2)
    ZEMINSTALLER_FLAG(InitTemplates)
    ZEMINSTALLER_FLAG(InitName)
    ZEMINSTALLER_FLAG(InitAdvanced)
    ZEMINSTALLER_FLAG(InitInstallations)
    ZEMINSTALLER_FLAG(InitAuthorization)
    ZEMINSTALLER_FLAG(InitParamInitMode)
    ZEMINSTALLER_FLAG(InitInstanceType)
    ZEMINSTALLER_FLAG(InitParamsFromDB)
    ZEMINSTALLER_FLAG(InitParameters)
    ZEMINSTALLER_FLAG(InitVolumes)
    ZEMINSTALLER_FLAG(InitMedia)
    ZEMINSTALLER_FLAG(InitInstallMode)
    ZEMINSTALLER_FLAG(InitSettings)
    ZEMINSTALLER_FLAG(InitSummary)
    ZEMINSTALLER_FLAG(InstallUnattended)
    ZEMINSTALLER_FLAG(DatabaseExists)
    ZEMINSTALLER_FLAG(DatabaseReinstall)
    ZEMINSTALLER_FLAG(DatabaseCreated)
    ZEMINSTALLER_FLAG(DatabaseConnected)
    ZEMINSTALLER_FLAG(DatabaseParamInit)
    ZEMINSTALLER_FLAG(DatabaseStarted)
    ZEMINSTALLER_FLAG(DatabaseUsable)
    ZEMINSTALLER_FLAG(DatabaseInstalled)
    ZEMINSTALLER_FLAG(InstallRunning)
    // The fields InstallError and InstallCanceled share their names with events: they carry
    // a trailing underscore. InstallError_ is set by the first report and never cleared.
    bool InstallError_() const { return m_flags[flagInstallError]; }
    void SetInstallError(bool value) { m_flags[flagInstallError] = value; }
    bool InstallCanceled_() const { return m_flags[flagInstallCanceled]; }
    void SetInstallCanceled(bool value) { m_flags[flagInstallCanceled] = value; }

    std::shared_ptr<zemsettings::Document> Document();
    std::shared_ptr<zemsettings::InstallTemplate> Template();

    void Cancel();
    bool RefreshServer(const QString &sServername, bool bShowError);
    bool InitInstallation();
    void InitDesktopInstallation();
    void InitCustomInstallation();
    bool InitTemplateInstallation();
    void CheckCustomTemplate();
    bool IsLocalInstallation();
    bool CreateDatabase();
    bool ConnectDatabase();
    bool DisconnectDatabase();
    bool DropDatabase();
    static qint32 InstanceType(qint32 lTemplateInstanceType);

    bool ParametersFromTemplate();
    void ParametersToTemplate();
    bool VolumesFromTemplate();
    void VolumesToTemplate();
    bool CheckVolumesType();
    bool VolumesCheck();
    bool MediaFromTemplate();
    void MediaToTemplate();
    QString GetRealLocation(const QString &sLocation);
    QString GetPlaceholderLocation(const QString &sLocation);

    bool Run();
    bool PrepareFolders();
    bool PrepareDesktop();
    bool PrepareCustom();
    bool PrepareTemplate();
    bool Install();
    bool Rollback();

    // Opens the template properties dialog that SetTemplatePropertiesDialog installed.
    void TemplateProperties(zemsettings::InstallTemplate *oTemplate = nullptr);
    bool TemplateSaveAs();
    void CleanUp();

    // How the last Run ended, and that as a text: "installed", "cancelled", "failed" or
    // "installed with errors: " and the step that failed.
    InstallResultConstants InstallResult() const { return m_installResult; }
    QString InstallResultText() const;
    // Announces the installed instance to the main program (full name, operator, and an empty
    // password: no secret goes over the bus);
    // a run that was cancelled or did not install announces nothing. False when nothing went.
    bool AnnounceInstalled();

    // Program-wide wiring, set by the start-up (tests set their own).
    // The folder of "Desktop.dbi" and "Custom.dbi"; empty: the program's folder.
    void SetProgramFolder(const QString &folder) { m_programFolder = folder; }
    // The option "c": sessions of the engine show their commands in the console.
    void SetConsole(bool console) { m_console = console; }
    // Not owned; null: a notifier of the platform is made on first use.
    void SetNotifier(platform::ipc::InstanceNotifier *notifier) { m_notifier = notifier; }
    // Called where the window updates the instance picture and text.
    void SetRefreshInstanceInfo(std::function<void()> refresh) { m_refreshInstanceInfo = std::move(refresh); }
    // Shows the template properties dialog for a template and its name.
    using TemplatePropertiesDialog
        = std::function<void(zemsettings::InstallTemplate *, const QString &)>;
    void SetTemplatePropertiesDialog(TemplatePropertiesDialog dialog) { m_templateProperties = std::move(dialog); }
    // The folder in which the template file dialogs start; one per program.
    QString LastTemplateFolder() const { return m_lastTemplateFolder; }
    void SetLastTemplateFolder(const QString &folder) { m_lastTemplateFolder = folder; }
    // The folders the engine created, in creation order.
    QStringList CreatedFolders() const { return m_createdFolders; }

signals:
    void InstallStateChange(QString &Text, bool &Error);
    void InstallError(QString &Text);
    void InstallCanceled();

private:
    bool CheckInstanceName();
    bool CheckInstallation();
    bool CheckParamsSource();
    bool SetParameters();
    bool SetVolumes();
    bool SetMedia();
    bool ExplainInstanceExists(const QString &name);
    bool ExplainInstallationMismatch(qint32 kind, const QString &version, const QString &path,
                                     qint32 first, qint32 second, qint32 fallback);
    bool DeleteMirroredLogVolumes();
    void ReportLastError(const zemobjects::LastError *error);
    void ReportMessage(const QString &text);
    // The error path of ReportLastError for a text made already.
    void ReportError(const QString &text);

    void Announce(const QString &text, bool error = false);
    bool Canceled() const { return m_cancel; }
    void RefreshInstanceInfo();
    bool CanLoadTutorial();
    QString ProgramFolder() const;
    // Checks a name or value from the template before it goes into a command; reports it.
    bool CheckName(const QString &what, const QString &name);
    bool CheckValue(const QString &what, const QString &value);
    bool CreateParentFolder(const QString &location);
    // The failure of an install step that the session did not report (no medium, ...).
    void SetLibraryError(const QString &text);

    std::array<bool, flagCount> m_flags{};
    qint32 m_configType = configTypeDesktop;
    qint32 m_installType = installTypeCreate;
    std::shared_ptr<zemobjects::Server> m_server;
    std::shared_ptr<zemobjects::Database> m_database;
    std::shared_ptr<zemsettings::Document> m_document;
    bool m_cancel = false;
    bool m_mediaWritten = false; // the template's media are on the server
    QStringList m_createdFolders;
    QString m_currentStep;
    QString m_failedStep;
    InstallResultConstants m_installResult = installResultNone;
    QString m_programFolder;
    bool m_console = false;
    platform::ipc::InstanceNotifier *m_notifier = nullptr;
    std::unique_ptr<platform::ipc::InstanceNotifier> m_ownNotifier;
    std::function<void()> m_refreshInstanceInfo;
    TemplatePropertiesDialog m_templateProperties;
    QString m_lastTemplateFolder;
};

#undef ZEMINSTALLER_FLAG

} // namespace zeminstaller
