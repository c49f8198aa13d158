#pragma once

#include "settings/Media.h"
#include "settings/Parameters.h"
#include "settings/Volumes.h"

#include <QString>

#include <memory>

namespace pugi {
class xml_node;
}

namespace zemobjects {
class Version;
}

namespace zemsettings {

enum InstallTemplateParamInitModeConstants {
    intParamInitModeNone = 0,
    intParamInitModeInit = 1,
    intParamInitModeCopy = 2,
    intParamInitModeRestore = 3,
    intParamInitModeCurrent = 4,
};

enum InstallTemplateInstanceTypeConstants {
    intInstanceTypeNone = 0,
    intInstanceTypeOLTP = 1,
    intInstanceTypeAmbrel = 2,
    intInstanceTypeKivora = 3,
    intInstanceTypeOLAP = 4,
    intInstanceTypeOLAPArchive = 5,
    intInstanceTypeTalven = 6,
    intInstanceTypeArchive = 7,
};

enum InstallTemplateInstallModeConstants {
    intInstallModeNone = 0,
    intInstallModeInstall = 1,
    intInstallModeRestore = 2,
};

// Every choice of one run of the installation wizard, with its media, parameters and
// volumes. The three passwords are held as typed and written through the password codec.
class InstallTemplate final
{
public:
    InstallTemplate();
    ~InstallTemplate();

    QString Description() const { return m_description; }
    void SetDescription(const QString &value) { m_description = value; }
    QString SYSUsername() const { return m_sysUsername; }
    void SetSYSUsername(const QString &value) { m_sysUsername = value; }
    QString SYSPassword() const { return m_sysPassword.plain; }
    void SetSYSPassword(const QString &value) { m_sysPassword.plain = value; }
    QString ZEMUsername() const { return m_zemUsername; }
    void SetZEMUsername(const QString &value) { m_zemUsername = value; }
    QString ZEMPassword() const { return m_zemPassword.plain; }
    void SetZEMPassword(const QString &value) { m_zemPassword.plain = value; }
    bool Encryption() const { return m_encryption; }
    void SetEncryption(bool value) { m_encryption = value; }
    QString DBAUsername() const { return m_dbaUsername; }
    void SetDBAUsername(const QString &value) { m_dbaUsername = value; }
    QString DBAPassword() const { return m_dbaPassword.plain; }
    void SetDBAPassword(const QString &value) { m_dbaPassword.plain = value; }
    // Created on first access; nullptr sets a new empty version.
    std::shared_ptr<zemobjects::Version> Version();
    void SetVersion(std::shared_ptr<zemobjects::Version> version);
    std::shared_ptr<zemobjects::Version> MinVersion();
    void SetMinVersion(std::shared_ptr<zemobjects::Version> version);
    QString InstallPath() const { return m_installPath; }
    void SetInstallPath(const QString &value) { m_installPath = value; }
    InstallTemplateParamInitModeConstants ParamInitMode() const { return m_paramInitMode; }
    void SetParamInitMode(InstallTemplateParamInitModeConstants value) { m_paramInitMode = value; }
    InstallTemplateInstanceTypeConstants InstanceType() const { return m_instanceType; }
    void SetInstanceType(InstallTemplateInstanceTypeConstants value) { m_instanceType = value; }
    InstallTemplateInstallModeConstants InstallMode() const { return m_installMode; }
    void SetInstallMode(InstallTemplateInstallModeConstants value) { m_installMode = value; }
    QString ParamsFromDatabase() const { return m_paramsFromDatabase; }
    void SetParamsFromDatabase(const QString &value) { m_paramsFromDatabase = value; }
    QString ParamsFromMedium() const { return m_paramsFromMedium; }
    void SetParamsFromMedium(const QString &value) { m_paramsFromMedium = value; }
    bool ServiceAccount() const { return m_serviceAccount; }
    void SetServiceAccount(bool value) { m_serviceAccount = value; }
    bool AutostartService() const { return m_autostartService; }
    void SetAutostartService(bool value) { m_autostartService = value; }
    bool LoadTutorial() const { return m_loadTutorial; }
    void SetLoadTutorial(bool value) { m_loadTutorial = value; }
    bool AutoStatisticsUpdate() const { return m_autoStatisticsUpdate; }
    void SetAutoStatisticsUpdate(bool value) { m_autoStatisticsUpdate = value; }
    bool AutoVolumeExtension() const { return m_autoVolumeExtension; }
    void SetAutoVolumeExtension(bool value) { m_autoVolumeExtension = value; }
    bool LogOverwriteMode() const { return m_logOverwriteMode; }
    void SetLogOverwriteMode(bool value) { m_logOverwriteMode = value; }
    bool AutoLogBackup() const { return m_autoLogBackup; }
    void SetAutoLogBackup(bool value) { m_autoLogBackup = value; }
    QString AutoLogDataMediumName() const { return m_autoLogDataMediumName; }
    void SetAutoLogDataMediumName(const QString &value) { m_autoLogDataMediumName = value; }
    QString AutoLogLogMediumName() const { return m_autoLogLogMediumName; }
    void SetAutoLogLogMediumName(const QString &value) { m_autoLogLogMediumName = value; }

    // "server:DB", "server:port:DB" for a port above 0; "<Local>" for the local computer.
    QString Name() const;
    // The database name alone for the local computer, else "server:DB" without the port.
    QString Name2() const;
    QString ServerName() const { return m_serverName; }
    // Splits "server:port" at the last colon (see zemsettings::Server::SetName); an empty
    // server name becomes "<Local>".
    void SetServerName(const QString &newName);
    // "" for the local computer, else the server name.
    QString Servername2() const;
    qint32 Port() const { return m_port; }
    void SetPort(qint32 port) { m_port = port; }
    QString DatabaseName() const { return m_databaseName; }
    // Stored trimmed of blanks and in upper case.
    void SetDatabaseName(const QString &value);
    QString ParamInitModeStr() const;
    QString InstanceTypeStr() const;
    QString InstallModeStr() const;
    // "YES" or "NO".
    QString EncryptionStr() const;
    QString ServiceAccountStr() const;
    QString AutostartServiceStr() const;
    QString LoadTutorialStr() const;
    QString AutoStatisticsUpdateStr() const;
    QString AutoVolumeExtensionStr() const;
    QString LogOverwriteModeStr() const;
    QString AutoLogBackupStr() const;
    // The template media named by AutoLogDataMediumName and AutoLogLogMediumName, or nullptr.
    std::shared_ptr<Medium> AutoLogDataMedium();
    std::shared_ptr<Medium> AutoLogLogMedium();
    // Created empty on first access.
    std::shared_ptr<zemsettings::Media> Media();
    std::shared_ptr<zemsettings::Parameters> Parameters();
    std::shared_ptr<zemsettings::Volumes> Volumes();
    void Clear();

    // Library-internal: read from and write into the root element. WriteXml raises when the
    // password codec cannot encode a password.
    void ReadXml(pugi::xml_node rootElement);
    void WriteXml(pugi::xml_node rootElement);

private:
    // A password as typed, with the stored form last read or written for it, so that an
    // unchanged password is written with the same text again.
    struct Password
    {
        QString plain;
        QString storedFor; // the plain text that stored belongs to
        QString stored;
    };

    void ReadChild(pugi::xml_node child);
    static void ReadPassword(pugi::xml_node element, Password &password);
    static void WritePassword(pugi::xml_node parent, const char *name, Password &password);

    QString m_description;
    QString m_serverName;
    qint32 m_port = 0;
    QString m_databaseName;
    QString m_sysUsername;
    Password m_sysPassword;
    QString m_zemUsername;
    Password m_zemPassword;
    bool m_encryption = false;
    QString m_dbaUsername;
    Password m_dbaPassword;
    std::shared_ptr<zemobjects::Version> m_version;
    std::shared_ptr<zemobjects::Version> m_minVersion;
    QString m_installPath;
    InstallTemplateParamInitModeConstants m_paramInitMode = intParamInitModeNone;
    InstallTemplateInstanceTypeConstants m_instanceType = intInstanceTypeOLTP;
    InstallTemplateInstallModeConstants m_installMode = intInstallModeNone;
    QString m_paramsFromDatabase;
    QString m_paramsFromMedium;
    bool m_serviceAccount = false;
    bool m_autostartService = false;
    bool m_loadTutorial = false;
    bool m_autoStatisticsUpdate = false;
    bool m_autoVolumeExtension = false;
    bool m_logOverwriteMode = false;
    bool m_autoLogBackup = false;
    QString m_autoLogDataMediumName;
    QString m_autoLogLogMediumName;
    std::shared_ptr<zemsettings::Media> m_media;
    std::shared_ptr<zemsettings::Parameters> m_parameters;
    std::shared_ptr<zemsettings::Volumes> m_volumes;
};

} // namespace zemsettings
