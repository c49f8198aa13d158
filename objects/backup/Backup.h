#pragma once

#include "objects/backup/BackupConstants.h"
#include "objects/backup/BackupState.h"
#include "objects/backup/DatabaseOwner.h"

#include <QDateTime>
#include <QString>

#include <memory>

namespace zemobjects {

class BackupManager;
class BackupResult;
class BackupState;
class Medium;
class Database;
class ExternalIDs;
class History;
class Media;
class RestoreManager2;

// The backups of an instance: media, history, external ids, the last saves, the restore
// planner, the save and restore steps with their progress, and the conversions of the
// server's backup words. Children are created on first read and kept until CleanUp; the
// Database is not owned and CleanUp clears it.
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
    // The progress poller of the running save or restore.
    std::shared_ptr<zemobjects::BackupState> BackupState();

    bool InitForBackup(bool Always = false);
    bool InitForRestoreInit(bool bGetRestartInfo = false);
    bool InitForRestore();

    // Fetches the external backup ids of a medium from its tool into ExternalIDs; the server's
    // list is always forgotten after a successful request.
    bool GetExternalIDs(const QString &sMediumName, const QString &sDatabaseName = QString(),
                        const QString &sServerName = QString());

    // A save step; true when done or when the medium is full (ToReplace of the medium then
    // names the location to replace). A failed step leaves the utility session to SaveCancel.
    bool Save(zemobjects::Medium *Medium, ZEMBackupForConstants lBackupFor = zemSaveForRecovery);
    bool SaveReplace(zemobjects::Medium *Medium);
    bool SaveIgnore(zemobjects::Medium *Medium);
    bool SaveCancel();
    // A restore step; a skipped save counts as restored.
    bool Restore(zemobjects::Medium *Medium, bool bCreateInstance = false,
                 bool bUseUntilDate = false, const QDateTime &dUntilDate = QDateTime(),
                 bool bCheckOnly = false);
    bool RestoreReplace(zemobjects::Medium *Medium);
    bool RestoreIgnore(zemobjects::Medium *Medium);
    // Ends the restore and releases the session (utility or service) that its first step opened.
    bool RestoreCancel();
    // Asks the server whether it holds a restore (a check after a check-only step) that waits
    // for its next command or was interrupted: waits is true when it answers with the
    // restore's figures. When it refuses the question, the answer is not known: waits then
    // tells whether the steps sent so far may have left one (a step waiting for its follow-up,
    // or one stopped, lost or refused on the way), and answered is false. False when the
    // session could not ask, with LastError set; otherwise LastError is kept.
    bool RestoreWaits(bool &waits, bool *answered = nullptr);
    // Asks the server whether it holds a restore that no step of this object sent (one that
    // a lost connection or an ended program left): held with the label it names. A refused
    // question counts as none held. False when the session could not ask, with LastError set;
    // otherwise LastError is kept.
    bool HeldRestore(bool &held, QString &label);
    // Ends a restore that the server holds, in a utility session opened for it when none is
    // open; as RestoreCancel.
    bool CancelHeldRestore();
    // The server may hold a restore that a step of this object left behind.
    bool RestoreMayBeHeld() const { return m_restoreMayBeHeld; }
    // The server refused to tell of a restore and to end one: none is taken as held any more.
    void ForgetHeldRestore() { m_restoreMayBeHeld = false; }
    // The restore ended without a cancel (the server holds none): releases the sessions that
    // its first step opened, keeping LastError.
    void RestoreEnded();
    // Drops the result, the poller and the last saves; the next read makes new ones.
    void BackupReset();
    // The medium name is sent as it stands.
    bool RestoreConfig(const QString &sMediumName);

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
    bool EndSave();
    bool EndRestore();
    // False with -24999 when the medium's label is not the one its history entry names.
    bool CheckMediumLabel(zemobjects::Medium *Medium);
    // EBID "<ids>" of the medium's external ids, or "".
    static QString ExternalIDList(const zemobjects::Medium *Medium);

private:
    // Starts the poller, sends the command and stores its reply (in the medium's result too
    // when withMediumResult), stops the poller; false when the command failed.
    bool RunStep(const QString &command, ZEMBackupStateTypeConstants progress,
                 zemobjects::Medium *medium, bool withMediumResult);
    // The result of a cancel step, then the release of the sessions opened here.
    bool EndCancel(const QString &command, bool restore);
    // The utility session opened here, and with withService the service session.
    void ReleaseOpened(bool withService);
    // What the answer of a restore step leaves on the server: a first step that the server
    // refused started nothing.
    void NoteRestoreHeld(bool firstStep);

    zemobjects::Database *m_parent = nullptr;
    std::shared_ptr<zemobjects::Media> m_media;
    std::shared_ptr<zemobjects::History> m_history;
    std::shared_ptr<zemobjects::ExternalIDs> m_externalIds;
    std::shared_ptr<zemobjects::BackupManager> m_backupManager;
    std::shared_ptr<zemobjects::RestoreManager2> m_restoreManager;
    std::shared_ptr<zemobjects::BackupResult> m_backupResult;
    std::shared_ptr<zemobjects::BackupState> m_backupState;
    zemobjects::Medium *m_current = nullptr; // not owned; the medium of the last step
    bool m_utilOpened = false;
    bool m_serviceOpened = false;
    bool m_checkOnly = false;
    bool m_restoreMayBeHeld = false;
};

} // namespace zemobjects
