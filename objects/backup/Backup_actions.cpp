// The save and restore steps of Backup, their result handling and the label check.

#include "objects/backup/Backup.h"

#include "objects/backup/BackupManager.h"
#include "objects/backup/BackupResult.h"
#include "objects/backup/BackupState.h"
#include "objects/backup/History.h"
#include "objects/backup/HistoryItem.h"
#include "objects/backup/Media.h"
#include "objects/backup/Medium.h"
#include "objects/backup/RestartInfo.h"
#include "objects/backup/RestoreItem.h"
#include "objects/backup/RestoreManager2.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "objects/session/Result.h"
#include "objects/session/SessionErrors_p.h"
#include "objects/session/State.h"
#include "objects/session/Version.h"
#include "objects/session/ZEMServer.h"
#include "objects/session/ZEMServerConstants.h"

#include "platform/basic/Basic.h"

namespace zemobjects {

namespace {

constexpr qint32 Release75 = 0x07050000;
// Set by CheckMediumLabel when a label was read but is not the expected one.
constexpr qint32 WrongLabel = -24999;
constexpr qint32 ShownReplyLength = 200;

const QString NoRestoreText = QStringLiteral("The server's answer to %1 reports no restore: %2");
const QString NoBlockText = QStringLiteral("it holds no reply block.");
const QString UnreadLabelText = QStringLiteral(
    "The label of the medium could not be read, so it is not known whether the medium holds "
    "the backup %1. The restore was not started. %2");

// What came back, on one line and short enough for a message.
QString ReplyShown(const QString &reply)
{
    // Blank lines are dropped and the others joined, so two lines of name and value read as "Label
    // X | Pages 5" with blanks for the tabs.
    QStringList lines;
    for (const QString &line : reply.split(u'\n')) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            lines.append(trimmed);
    }
    if (lines.isEmpty())
        return NoBlockText;
    // The opening quote counts towards the limit, so at most 199 characters of the reply are shown
    // before the dots.
    QString shown = u'"' + lines.join(QStringLiteral(" | ")).replace(u'\t', u' ');
    if (shown.size() > ShownReplyLength)
        shown = shown.left(ShownReplyLength) + QStringLiteral("...");
    return shown + QStringLiteral("\".");
}

// Whether the reply block begins with one of its name-tab-value lines. A status line other than
// OK (which the session takes off) stays in front of the block: such a reply reports nothing.
bool BeginsWithBlockLine(const QString &reply)
{
    // Only the first line that is not blank decides. A tab with nothing but blanks before it does
    // not make a block line.
    for (const QString &line : reply.split(u'\n')) {
        if (!line.trimmed().isEmpty())
            return line.contains(u'\t') && !line.section(u'\t', 0, 0).trimmed().isEmpty();
    }
    return false;
}

// A restore is done only when its answer says so: a return code, and for a restored step the
// label of what was restored.
bool ReportsRestore(const zemobjects::BackupResult &result, const QString &reply)
{
    if (!BeginsWithBlockLine(reply) || !result.HasReturnCode())
        return false;
    // A request for the next volume or an error needs no label, but an OK with a return code of 0
    // and no label is not taken as a restore.
    return result.ResultType() != zemBackupResultTypeOK
           || !platform::basic::Trim(result.Label()).isEmpty();
}

QString Quoted(const QString &text)
{
    return u'"' + text + u'"';
}

QString FileNumberText(qint32 fileNumber)
{
    // Pads to three digits, 5 becoming 005; longer numbers are not cut.
    return QString::number(fileNumber).rightJustified(3, u'0');
}

// A release that keeps the error of the step before it.
template <class Release> void KeepingError(Database &database, Release release)
{
    // Taken before the release, whose own commands may overwrite the error the caller is about to
    // report.
    const detail::LastErrorSnapshot error = detail::LastErrorSnapshot::Take(database);
    release();
    error.Restore(database);
}

} // namespace

// Created on first use and again after BackupReset; it gets a plain pointer back to this Backup,
// which CleanUp clears.
std::shared_ptr<zemobjects::BackupState> Backup::BackupState()
{
    if (!m_backupState) {
        m_backupState = std::make_shared<zemobjects::BackupState>();
        m_backupState->SetParent(this);
    }
    return m_backupState;
}

bool Backup::InitForBackup(bool Always)
{
    if (!m_parent)
        return false;
    // The outcome of the history refresh is not looked at; only opening the media decides the
    // result.
    BackupManager()->BackupHistory()->Refresh(zemHFBackup, Always);
    return Media()->OpenMedia(Always);
}

bool Backup::InitForRestoreInit(bool bGetRestartInfo)
{
    zemobjects::Database *database = m_parent;
    if (!database)
        return false;
    RestoreManager()->CompDataHistory()->Refresh(zemHFRestoreInit, false);
    const bool opened = Media()->OpenMedia(false);
    // With restart information wanted, its refresh alone decides the result, and whether the media
    // opened is not reported.
    if (bGetRestartInfo)
        return database->RestartInfo()->Refresh();
    database->RestartInfo()->Clear();
    return opened;
}

bool Backup::InitForRestore()
{
    if (!m_parent)
        return false;
    return RestoreManager()->RestoreHistory()->Refresh(zemHFRestore, false);
}

// Runs one save or restore command with progress polling around it and leaves the outcome in
// BackupResult. The callers ignore the returned value and let EndSave or EndRestore judge
// BackupResult, so a failure has to be written there as well.
bool Backup::RunStep(const QString &command, ZEMBackupStateTypeConstants progress,
                     zemobjects::Medium *medium, bool withMediumResult)
{
    zemobjects::Database *database = m_parent;
    // Kept for EndSave and EndRestore, which mark this medium when the server asks for another
    // volume.
    m_current = medium;
    // Without a poller the step runs without progress.
    BackupState()->StateStart(progress);
    Result reply;
    bool ok = database->Command(command, &reply);
    if (ok) {
        BackupResult()->SetData(reply.Data());
        const bool restore = progress != zemBackupStateSave;
        if (restore && !ReportsRestore(*BackupResult(), reply.Data())) {
            ok = false;
            // The message names only the first word of the command, such as backup_restore,
            // followed by the shortened reply.
            database->LastError()->SetLibraryError(
                NoRestoreText.arg(command.section(u' ', 0, 0), ReplyShown(reply.Data())));
            // Replaces the reply's own return code, which may be 0, so that EndRestore does not
            // take the step for done.
            BackupResult()->SetReturnCode(database->LastError()->Number());
        } else if (withMediumResult && medium) {
            medium->Result()->SetData(reply.Data());
        }
    } else {
        detail::CopySessionError(*database);
        if (const std::shared_ptr<ZEMServer> session = database->GetZEMServer())
            BackupResult()->SetError(*session);
        else
            BackupResult()->Clear();
    }
    // Runs on success and failure alike, so the second session does not outlive the command.
    BackupState()->StateStop();
    return ok;
}

// Opens a utility session if there is none and remembers that in m_utilOpened, so that a session
// the caller already had is not released at the end. A medium DATA1 gives a command such as
// backup_save "DATA1" DATA RECOVERY.
bool Backup::Save(zemobjects::Medium *Medium, ZEMBackupForConstants lBackupFor)
{
    zemobjects::Database *database = m_parent;
    m_utilOpened = false;
    if (!database || !Medium)
        return false;
    if (!database->ConnectedUtil() && database->UtilConnect())
        m_utilOpened = true;
    if (!database->ConnectedUtil())
        return false;
    RunStep(u"backup_save " + Quoted(Medium->Name()) + u' '
                + BackupTypeText(Medium->BackupType(0)) + u' ' + BackupForText(lBackupFor),
            zemBackupStateSave, Medium, true);
    return EndSave();
}

bool Backup::SaveReplace(zemobjects::Medium *Medium)
{
    if (!m_parent || !Medium)
        return false;
    // A negative index means the medium itself is sent again; otherwise the name and location come
    // from the replacement at that index. m_utilOpened is left as Save set it, since this step
    // continues that save.
    const qint32 index = Medium->ReplaceIndex();
    const QString name = index < 0 ? Medium->Name() : Medium->ReplaceName(index);
    const QString location = index < 0 ? Medium->Location(0) : Medium->ReplaceLocation(index);
    RunStep(u"backup_save_replace " + Quoted(name) + u' ' + Quoted(location), zemBackupStateSave,
            Medium, true);
    return EndSave();
}

bool Backup::SaveIgnore(zemobjects::Medium *Medium)
{
    if (!m_parent || !Medium)
        return false;
    // The last argument keeps the answer out of the medium's own result; the medium is marked as
    // ignored whatever the server answers.
    RunStep(QStringLiteral("backup_save_ignore"), zemBackupStateSave, Medium, false);
    Medium->SetIgnored(true, 0);
    return EndSave();
}

bool Backup::SaveCancel()
{
    return EndCancel(QStringLiteral("backup_save_cancel"), false);
}

// Turns the type of the last answer into the result of the step. OK ends the save and releases the
// utility session Save opened. A next volume also counts as success, but the session stays open
// because a replace, ignore or cancel has to follow in it. A skipped result is a failure here,
// unlike in EndRestore.
bool Backup::EndSave()
{
    switch (BackupResult()->ResultType()) {
    case zemBackupResultTypeOK:
        if (m_utilOpened && m_parent)
            m_parent->UtilRelease();
        m_utilOpened = false;
        return true;
    case zemBackupResultTypeNextVolume:
        if (m_current)
            m_current->SetToReplace(BackupResult()->Location());
        return true;
    default:
        return false;
    }
}

bool Backup::Restore(zemobjects::Medium *Medium, bool bCreateInstance, bool bUseUntilDate,
                     const QDateTime &dUntilDate, bool bCheckOnly)
{
    zemobjects::Database *database = m_parent;
    if (!database || !Medium)
        return false;
    // Checked before a session is opened or a command sent, so a wrong medium leaves the server
    // untouched by the restore.
    if (!CheckMediumLabel(Medium)) {
        // The answer of an earlier step must not stand for this one.
        BackupResult()->SetReturnCode(database->LastError()->Number());
        return false;
    }
    // Remembered for the replace and ignore steps, which must ask for the same kind of progress,
    // and for EndRestore, which must release the matching session.
    m_checkOnly = bCheckOnly;
    m_utilOpened = false;
    // A check runs in a service session, a real restore in a utility session. Only m_utilOpened is
    // cleared beforehand, so a service session left from an earlier check is still known as opened
    // here.
    if (bCheckOnly) {
        if (!database->ConnectedService() && database->ServiceConnect())
            m_serviceOpened = true;
    } else if (!database->ConnectedUtil() && database->UtilConnect()) {
        m_utilOpened = true;
    }
    if (!database->ConnectedUtil() && !database->ConnectedService())
        return false;
    // Older releases get their instance through InitConfig before the restore; newer ones create
    // it within db_activate RECOVER.
    const bool recent = database->Version()->Number() >= Release75;
    if (!recent && bCreateInstance && !database->InitConfig())
        return false;

    QString command;
    if (bCheckOnly)
        command = QStringLiteral("backup_restore_check");
    else if (bCreateInstance && recent)
        command = QStringLiteral("db_activate RECOVER");
    else
        command = QStringLiteral("backup_restore");
    // Builds for example backup_restore "DATA1" DATA 005. External ids take the place of the file
    // number, as in EBID "EB1,EB2", and a file number of 0 is left out.
    command += u' ' + Quoted(Medium->Name()) + u' ' + Medium->BackupTypeText(0);
    const QString ids = ExternalIDList(Medium);
    if (!ids.isEmpty())
        command += u' ' + ids;
    else if (Medium->FileNumber() > 0)
        command += u' ' + FileNumberText(Medium->FileNumber());
    // Only a log restore can stop at a point in time; the suffix then reads UNTIL 20240131 134500.
    if (Medium->BackupType(0) == zemBackupTypeLog && bUseUntilDate)
        command += u" UNTIL " + dUntilDate.toString(u"yyyyMMdd") + u' '
                   + dUntilDate.toString(u"HHmmss");
    RunStep(command, bCheckOnly ? zemBackupStateCheck : zemBackupStateRestore, Medium, true);
    NoteRestoreHeld(true);
    return EndRestore();
}

bool Backup::RestoreReplace(zemobjects::Medium *Medium)
{
    if (!m_parent || !Medium)
        return false;
    // As in SaveReplace, a negative index stands for the medium itself, and all four values have
    // to come from the same source.
    const qint32 index = Medium->ReplaceIndex();
    const bool own = index < 0;
    const QString name = own ? Medium->Name() : Medium->ReplaceName(index);
    const QString extId = own ? Medium->ExtID(0) : Medium->ReplaceExtID(index);
    const QString location = own ? Medium->Location(0) : Medium->ReplaceLocation(index);
    const qint32 fileNumber = own ? Medium->FileNumber() : Medium->ReplaceFileNumber(index);
    QString command = u"backup_restore_replace " + Quoted(name);
    // The external id goes before the location and rules out the file number, which goes last:
    // backup_restore_replace "DATA1" "/backup/data1" 005.
    if (!extId.isEmpty())
        command += u" EBID " + Quoted(extId);
    command += u' ' + Quoted(location);
    if (extId.isEmpty() && fileNumber > 0)
        command += u' ' + FileNumberText(fileNumber);
    RunStep(command, m_checkOnly ? zemBackupStateCheck : zemBackupStateRestore, Medium, true);
    NoteRestoreHeld(false);
    return EndRestore();
}

bool Backup::RestoreIgnore(zemobjects::Medium *Medium)
{
    if (!m_parent || !Medium)
        return false;
    RunStep(QStringLiteral("backup_restore_ignore"),
            m_checkOnly ? zemBackupStateCheck : zemBackupStateRestore, Medium, false);
    // Noted before EndRestore, with false because a restore is already under way at this step.
    NoteRestoreHeld(false);
    Medium->SetIgnored(true, 0);
    return EndRestore();
}

bool Backup::RestoreCancel()
{
    return EndCancel(QStringLiteral("backup_restore_cancel"), true);
}

// Keeps m_restoreMayBeHeld, which tells whether the server may still be waiting inside a restore.
// A finished or skipped step clears it and a request for the next volume sets it. After an error
// it depends on the step: a refused first step leaves the flag as it was, while an error in a
// later step sets it, because the restore had already begun.
void Backup::NoteRestoreHeld(bool firstStep)
{
    switch (BackupResult()->ResultType()) {
    case zemBackupResultTypeOK:
    case zemBackupResultTypeSkipped:
        m_restoreMayBeHeld = false;
        return;
    case zemBackupResultTypeNextVolume:
        m_restoreMayBeHeld = true;
        return;
    default:
        break;
    }
    // The client library's own failures (a cancel, a lost session) leave the step unknown.
    const qint32 code = m_parent ? m_parent->LastError()->Number() : 0;
    // Codes from zemServerReturnCodeCanceled up to -1 come from the client library, not from the
    // server.
    const bool library = code < 0 && code >= zemServerReturnCodeCanceled;
    m_restoreMayBeHeld = m_restoreMayBeHeld || !firstStep || library;
}

// Returns whether the question could be put at all; waits holds the answer. If the server refuses
// the query, answered becomes false and waits falls back on m_restoreMayBeHeld. When the call
// returns false, answered has not been changed from true and says nothing.
bool Backup::RestoreWaits(bool &waits, bool *answered)
{
    waits = false;
    if (answered)
        *answered = true;
    zemobjects::Database *database = m_parent;
    if (!database)
        return false;
    const detail::LastErrorSnapshot error = detail::LastErrorSnapshot::Take(*database);
    Result reply;
    const bool replied
        = database->Command(m_checkOnly ? QStringLiteral("backup_restore_state_check")
                                        : QStringLiteral("backup_restore_state"),
                            &reply);
    if (!replied) {
        detail::CopySessionError(*database);
        if (!database->GetZEMServer())
            return false;
        // With the connection gone there is no answer to derive, and the new error is left in
        // LastError for the caller.
        switch (database->LastError()->Number()) {
        case zemServerReturnCodeCommunicationError:
        case zemServerReturnCodeInvalidSession:
        case zemServerReturnCodeSessionReleased:
        case zemServerReturnCodeCanceled:
            return false;
        default:
            break;
        }
    }
    if (answered && !replied)
        *answered = false;
    waits = replied || m_restoreMayBeHeld;
    // The query was only a question, so a refusal must not replace the error that stood before it.
    error.Restore(*database);
    return true;
}

// Unlike RestoreWaits, this takes a refusal by the server as a plain no, giving true with held
// false, and it does not consult m_restoreMayBeHeld. It asks about real restores only, whatever
// m_checkOnly says.
bool Backup::HeldRestore(bool &held, QString &label)
{
    held = false;
    label.clear();
    zemobjects::Database *database = m_parent;
    if (!database)
        return false;
    const detail::LastErrorSnapshot error = detail::LastErrorSnapshot::Take(*database);
    Result reply;
    if (!database->Command(QStringLiteral("backup_restore_state"), &reply)) {
        detail::CopySessionError(*database);
        const qint32 code = database->LastError()->Number();
        // The client library's own failures: the question did not reach the server.
        if (!database->GetZEMServer() || (code < 0 && code >= zemServerReturnCodeCanceled))
            return false;
        error.Restore(*database);
        return true;
    }
    // A block of its own, so that BackupResult keeps the answer of the last step.
    zemobjects::BackupResult block;
    block.SetData(reply.Data());
    held = true;
    label = block.Label();
    m_restoreMayBeHeld = true;
    error.Restore(*database);
    return true;
}

bool Backup::CancelHeldRestore()
{
    zemobjects::Database *database = m_parent;
    if (!database)
        return false;
    // The held restore is a real one, so EndRestore has to release the utility session and not the
    // service session.
    m_checkOnly = false;
    if (!database->ConnectedUtil()) {
        if (!database->UtilConnect())
            return false;
        m_utilOpened = true;
    }
    return RestoreCancel();
}

// Releases whatever sessions a restore opened here once it is over, without sending a cancel; the
// error of the last step survives.
void Backup::RestoreEnded()
{
    m_restoreMayBeHeld = false;
    if (m_parent)
        KeepingError(*m_parent, [this] { ReleaseOpened(true); });
}

bool Backup::EndRestore()
{
    switch (BackupResult()->ResultType()) {
    case zemBackupResultTypeOK:
        if (m_parent) {
            // Only the session kind that belongs to this run is released, and only if it was
            // opened here.
            if (m_checkOnly && m_serviceOpened)
                m_parent->ServiceRelease();
            else if (!m_checkOnly && m_utilOpened)
                m_parent->UtilRelease();
        }
        (m_checkOnly ? m_serviceOpened : m_utilOpened) = false;
        return true;
    // Success, but the sessions and their flags stay as they are for the steps that follow.
    case zemBackupResultTypeSkipped:
        return true;
    case zemBackupResultTypeNextVolume:
        if (m_current)
            m_current->SetToReplace(BackupResult()->Location());
        return true;
    default:
        return false;
    }
}

// Sends the cancel and judges its answer like that of a step. A save gives up its sessions even if
// the cancel fails, whereas a restore does so only on success. The release keeps the error of the
// cancel, and the state is read again only after a successful cancel.
bool Backup::EndCancel(const QString &command, bool restore)
{
    zemobjects::Database *database = m_parent;
    if (!database)
        return false;
    Result reply;
    if (database->Command(command, &reply)) {
        BackupResult()->SetData(reply.Data());
    } else {
        detail::CopySessionError(*database);
        if (const std::shared_ptr<ZEMServer> session = database->GetZEMServer())
            BackupResult()->SetError(*session);
    }
    const bool result = restore ? EndRestore() : EndSave();
    if (result && restore)
        m_restoreMayBeHeld = false;
    // A restore whose cancel the server refused goes on: it keeps its sessions.
    if (result || !restore)
        KeepingError(*database, [this, restore] { ReleaseOpened(restore); });
    if (result)
        database->State()->Refresh(true);
    return result;
}

// Releases only what the flags say was opened here and clears them, so a second call does nothing.
void Backup::ReleaseOpened(bool withService)
{
    if (m_utilOpened && m_parent)
        m_parent->UtilRelease();
    m_utilOpened = false;
    // A check that is given up must not leave the service session it opened behind.
    if (!withService)
        return;
    if (m_serviceOpened && m_parent)
        m_parent->ServiceRelease();
    m_serviceOpened = false;
}

// Returns true when the restore may start, which includes the cases with nothing to compare:
// external ids, pipes, a medium without a history entry, and backups that are neither complete nor
// incremental. On false, LastError holds the number and text that Restore reports.
bool Backup::CheckMediumLabel(zemobjects::Medium *Medium)
{
    zemobjects::Database *database = m_parent;
    if (!Medium || !database || Medium->ExtIDState(0) != zemExtIDStateNone
        || Medium->DeviceType(0) == zemDTPipe)
        return true;
    std::shared_ptr<RestoreItem> item = Medium->RestoreItem();
    // A medium of a history entry belongs to the planner's active step, not to the medium.
    if (!item && m_restoreManager) {
        const std::shared_ptr<RestoreItem> active = m_restoreManager->ActRestoreItem();
        // Compared by address: the active step counts only if it uses this very object, not
        // another medium of the same name.
        if (active && active->Medium().get() == Medium)
            item = active;
    }
    const std::shared_ptr<HistoryItem> entry = item ? item->HistoryItem() : nullptr;
    if (!entry
        || (entry->BackupType() != zemBackupTypeComplete
            && entry->BackupType() != zemBackupTypeIncremental))
        return true;
    // Both labels are trimmed and put in upper case, so dat_000000001 matches DAT_000000001.
    const QString expected = platform::basic::Trim(entry->Label()).toUpper();
    if (expected.isEmpty())
        return true;
    const std::shared_ptr<LastError> error = database->LastError();
    // An unread label proves nothing: the user learns it and the restore does not start.
    const bool read = Medium->ReadLabel(0);
    // A failed read may leave the label of an earlier read in place, so the text is trusted only
    // together with read.
    const QString current = platform::basic::Trim(Medium->Label()->Label()).toUpper();
    if (!read || current.isEmpty()) {
        // The read succeeded but gave an empty label, so there is no error yet; this supplies one
        // whose text the next step replaces.
        if (read)
            error->SetLibraryError(QString());
        // After a failed read its own number stays and its text is appended to the message.
        error->SetText(UnreadLabelText.arg(expected, error->Text()).trimmed());
        return false;
    }
    if (current == expected)
        return true;
    error->SetNumber(WrongLabel);
    error->SetText(u"Incorrect label. The current medium has the label " + current
                   + u". A medium with the label " + expected + u" was expected.");
    return false;
}

// Joins the ids of a parallel medium in member order and skips members without one. EB1 and EB2
// give EBID "EB1,EB2", and with no id at all the result is empty, which makes Restore use the file
// number.
QString Backup::ExternalIDList(const zemobjects::Medium *Medium)
{
    if (!Medium)
        return QString();
    QStringList ids;
    if (Medium->IsParallel()) {
        for (qint32 member = 0; member < Medium->ParallelCount(); ++member) {
            if (!Medium->ExtID(member).isEmpty())
                ids.append(Medium->ExtID(member));
        }
    } else if (!Medium->ExtID(0).isEmpty()) {
        ids.append(Medium->ExtID(0));
    }
    return ids.isEmpty() ? QString() : u"EBID " + Quoted(ids.join(u','));
}

bool Backup::RestoreConfig(const QString &sMediumName)
{
    zemobjects::Database *database = m_parent;
    if (!database || !database->ServiceConnect())
        return false;
    const bool ok = database->Command(u"backup_restore_config " + sMediumName);
    // Copied into LastError before the service session is released, since KeepingError preserves
    // only what is already there.
    if (!ok)
        detail::CopySessionError(*database);
    KeepingError(*database, [database] { database->ServiceRelease(); });
    return ok;
}

// CleanUp runs before the pointers are dropped because others may still share these objects; it
// cuts their links and, for the progress object, stops the timer and closes its session.
void Backup::BackupReset()
{
    if (m_backupResult)
        m_backupResult->CleanUp();
    if (m_backupState)
        m_backupState->CleanUp();
    if (m_backupManager)
        m_backupManager->CleanUp();
    m_backupResult.reset();
    m_backupState.reset();
    m_backupManager.reset();
}

} // namespace zemobjects
