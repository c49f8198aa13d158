#pragma once

#include "objects/backup/BackupConstants.h"
#include "objects/backup/DatabaseOwner.h"

#include <QString>

#include <memory>

namespace zemobjects {

class BackupManager;
class BackupResult;
class Database;
class ExternalIDs;
class History;
class Media;
class RestoreManager2;

// Backup media, the backup history, external backup ids, the last saves, the restore planner
// and the results of the backup commands of an instance, with the conversions between the server's backup words and the enumerations. Children are
// created on first read and kept until CleanUp. The Database is not owned; CleanUp clears it.
class Backup final : public DatabaseOwner
{
public:
    Backup();
    ~Backup() override;

    zemobjects::Database *Parent() const { return m_parent; }
    zemobjects::Database *Database() const override { return m_parent; }
    std::shared_ptr<zemobjects::Media> Media();
    std::shared_ptr<zemobjects::History> History();
    std::shared_ptr<zemobjects::ExternalIDs> ExternalIDs();
    std::shared_ptr<zemobjects::BackupManager> BackupManager();
    std::shared_ptr<zemobjects::RestoreManager2> RestoreManager();
    // The reply of the last backup or restore command.
    std::shared_ptr<zemobjects::BackupResult> BackupResult();

    // Fetches the external backup ids of a medium from its tool into ExternalIDs; the server's
    // list is always forgotten after a successful request.
    bool GetExternalIDs(const QString &sMediumName, const QString &sDatabaseName = QString(),
                        const QString &sServerName = QString());

    // Word conversions: a text is trimmed and upper-cased first and gives 0 when it is no known
    // word; a value outside the table gives "".
    static QString DeviceTypeText(qint32 lDevicetype);
    static ZEMDeviceTypeConstants DeviceTypeConstant(const QString &sDeviceTypeText,
                                                     bool bFromHistory = false);
    static QString OverwriteText(qint32 lOverwrite);
    static ZEMOverwriteConstants OverwriteConstant(const QString &sOverwriteString);
    static QString AutoLoaderText(qint32 lAutoLoader);
    static ZEMAutoLoaderConstants AutoLoaderConstant(const QString &sAutoLoaderText);
    static QString BackupTypeText(qint32 lBackupType);
    // "AUTO" reads as LOG.
    static ZEMBackupTypeConstants BackupTypeConstant(const QString &sBackupTypeText);
    static bool AutoLogValue(const QString &sAutoLogString);
    static QString AutoLogText(bool bAutoLogValue);
    static QString BackupForText(qint32 lBackupFor);
    static ZEMBackupForConstants BackupForConstant(const QString &sBackupForText);
    static QString BackupActionKindString(qint32 BackupActionKind);
    static ZEMBackupActionKindConstants BackupActionKindConstant(
        const QString &BackupActionKindString);

    void CleanUp();

    // Library-internal.
    void SetParent(zemobjects::Database *parent) { m_parent = parent; }

private:
    zemobjects::Database *m_parent = nullptr;
    std::shared_ptr<zemobjects::Media> m_media;
    std::shared_ptr<zemobjects::History> m_history;
    std::shared_ptr<zemobjects::ExternalIDs> m_externalIds;
    std::shared_ptr<zemobjects::BackupManager> m_backupManager;
    std::shared_ptr<zemobjects::RestoreManager2> m_restoreManager;
    std::shared_ptr<zemobjects::BackupResult> m_backupResult;
};

} // namespace zemobjects
