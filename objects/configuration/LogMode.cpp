/*
 * Reads and changes the log settings of an instance through commands whose wording depends on the
 * server version. Refresh resets the fields, reads the log mode in a parameter session and then
 * lets the info section (online) or the restart version (admin) refine the result. Each setter
 * hands the work to a Change or Put method and stores the new value just when that succeeded.
 * Cleanup commands can overwrite LastError, so the methods take a snapshot of the error before
 * they close a session and put it back after a failure.
 */
#include "objects/configuration/LogMode.h"

#include "objects/configuration/CommandText_p.h"
#include "objects/configuration/Parameters.h"
#include "objects/configuration/Volume.h"
#include "objects/configuration/Volumes.h"
#include "objects/session/Database.h"
#include "objects/session/Info.h"
#include "objects/session/Infos.h"
#include "objects/session/Result.h"
#include "objects/session/SessionErrors_p.h"
#include "objects/session/State.h"
#include "objects/session/Version.h"
#include "objects/session/ZEMServer.h"

#include "platform/basic/Basic.h"

#include <QSet>

namespace zemobjects {

namespace {
// The first line of a parameter's value, upper-cased; false when the command failed.
bool ReadParameter(zemobjects::Database &database, const QString &name, QString &value)
{
    // The caller needs an open parameter session. Upper-casing lets the callers compare with fixed
    // words such as YES or DEMO whatever case the server uses.
    Result result;
    if (!database.Command(QStringLiteral("param_getvalue ") + name, &result)) {
        detail::CopySessionError(database);
        return false;
    }
    value = result.GetLine().toUpper();
    return true;
}

// A utility statement in the open utility session, else in one of its own; a failure keeps
// the statement's error in LastError whatever the release does.
bool RunUtilityStatement(zemobjects::Database &database, const QString &statement,
                         Result *result = nullptr)
{
    // A session that is already open belongs to someone else, so it is used and not released here.
    if (database.ConnectedUtil())
        return database.UtilExecute(statement, result);
    if (!database.UtilConnect())
        return false;
    const bool ok = database.UtilExecute(statement, result);
    // The snapshot has to be taken before the release, which is a command of its own and may
    // replace the error. The release does not influence the return value.
    const detail::LastErrorSnapshot error = detail::LastErrorSnapshot::Take(database);
    database.UtilRelease();
    if (!ok)
        error.Restore(database);
    return ok;
}
} // namespace

bool LogMode::ReadLogModeParameter()
{
    // DEMO tells about overwriting but not about mirroring, so the log mode stays Unknown with it.
    // Any other unexpected word leaves both fields as Refresh reset them and still counts as a
    // successful read.
    QString value;
    if (!ReadParameter(*m_parent, QStringLiteral("LOG_MODE"), value))
        return false;
    if (value == u"DEMO")
        m_overwriteMode = zemLMLogOverwriteModeOverwrite;
    else if (value == u"SINGLE")
        m_logMode = zemLMLogModeSingle;
    else if (value == u"DUAL")
        m_logMode = zemLMLogModeMirrored;
    return true;
}

bool LogMode::ReadLogMirroredParameter()
{
    QString value;
    if (!ReadParameter(*m_parent, QStringLiteral("LOG_MIRRORED"), value))
        return false;
    // Whatever is not YES, an empty value included, counts as a single log.
    m_logMode = value == u"YES" ? zemLMLogModeMirrored : zemLMLogModeSingle;
    return true;
}

void LogMode::ReadInfoSection()
{
    const auto info = m_parent->Infos()->Item(zemInfoLog);
    if (!info->Refresh())
        return;
    // These defaults are set after the section has been read, so a failed read keeps what the
    // parameter gave. From here on the writer counts as active and overwriting as normal unless a
    // line says otherwise.
    m_overwriteMode = zemLMLogOverwriteModeNormal;
    m_logWriter = zemLMLogWriterActivated;
    info->BeginReadLines();
    while (!info->EndOfReadLines()) {
        const QString line = info->ReadLine();
        qint32 position = 1;
        QString value;
        const QString name = ZEMServer::GetProp(line, position, value).toUpper();
        value = value.toUpper();
        // The values are matched with their inner blanks, three of them in "DUAL   /DEMO". A plain
        // SINGLE or DUAL matches neither case and leaves the log mode as the parameter gave it.
        if (name == u"LOG MODE") {
            if (value == u"SINGLE /DEMO" || value == u"SINGLE/OFF") {
                m_logMode = zemLMLogModeSingle;
                m_overwriteMode = zemLMLogOverwriteModeOverwrite;
            } else if (value == u"DUAL   /DEMO" || value == u"DUAL/OFF") {
                m_logMode = zemLMLogModeMirrored;
                m_overwriteMode = zemLMLogOverwriteModeOverwrite;
            }
        } else if (name == u"LOG AUTOMATIC OVERWRITE" && value == u"ON") {
            // Only ON is looked at. An OFF does not take back the overwrite mode that a /DEMO or
            // /OFF log mode has set, so the order of the two lines does not matter.
            m_overwriteMode = zemLMLogOverwriteModeOverwrite;
        } else if (name == u"LOG WRITING" && value == u"OFF") {
            m_logWriter = zemLMLogWriterDeactivated;
        }
    }
}

void LogMode::ReadRestartVersion()
{
    Result result;
    if (!RunUtilityStatement(*m_parent, QStringLiteral("GET RESTART VERSION"), &result))
        return;
    // The default for the writer is the reverse of the one in ReadInfoSection: here it counts as
    // inactive until a line with the value 1 enables it. The log mode is not touched, since this
    // reply is not searched for it.
    m_overwriteMode = zemLMLogOverwriteModeNormal;
    m_logWriter = zemLMLogWriterDeactivated;
    while (!result.EndOfData()) {
        QString value;
        const QString name = result.GetProp(value);
        value = value.toUpper();
        // Either name enables the writer, whether the server speaks of devspaces or of volumes.
        // Just the value was upper-cased, so the names must arrive in capitals.
        if ((name == u"LOG DEVSPACE ENABLED" || name == u"LOG VOLUME ENABLED") && value == u"1")
            m_logWriter = zemLMLogWriterActivated;
        else if (name == u"LOG AUTO OVERWRITE" && value == u"1")
            m_overwriteMode = zemLMLogOverwriteModeOverwrite;
    }
}

bool LogMode::Refresh()
{
    // Resetting first means that a failed refresh leaves Unknown behind and not the values of an
    // earlier one.
    m_changedParams = false;
    m_logMode = zemLMLogModeUnknown;
    m_overwriteMode = zemLMLogOverwriteModeUnknown;
    m_logWriter = zemLMLogWriterUnknown;
    zemobjects::Database *database = m_parent;
    if (!database)
        return false;

    const auto parameters = database->Parameters();
    bool openedParams = false;
    bool ok = true;
    // A parameter session opened by the caller is used and left open; openedParams remembers
    // whether this method has to close one.
    if (!parameters->IsOpen()) {
        ok = parameters->OpenParams(zemPGNone);
        openedParams = ok;
    }
    if (ok) {
        // A failure to read the change count leaves the flag false and does not fail the refresh;
        // the result hangs on the log mode parameter alone.
        QString changed;
        // The server counts the changes not yet active; "0" means none.
        if (ReadParameter(*database, QStringLiteral("__PARAM_CHANGED___"), changed))
            m_changedParams = platform::basic::Val(changed) != 0;
        ok = database->Version()->Number() > zemVersion740310 ? ReadLogMirroredParameter()
                                                              : ReadLogModeParameter();
        // This comes after the parameter because the info section may override the log mode. When
        // the instance is full or in another state, neither source is asked, and the log writer
        // stays Unknown.
        const auto state = database->State();
        if (state->Value() == zemDBStateOnline && !state->IsFull())
            ReadInfoSection();
        else if (state->Value() == zemDBStateAdmin)
            ReadRestartVersion();
    }
    // A failed open or parameter read has filled LastError itself; the steps after it may
    // have run further commands, so the session no longer holds that error.
    if (openedParams)
        parameters->CloseParams();
    return ok;
}

namespace {

// The SQL code for "row not found", which ends the search for bad volumes without being a failure.
constexpr qint32 SqlNoRow = 100;
// Bad log volumes restored in one change at most; a server that names more is not believed.
constexpr int MaxBadLogVolumes = 4096;

QString OnOff(bool value)
{
    return value ? QStringLiteral("ON") : QStringLiteral("OFF");
}

qint32 VersionNumber(zemobjects::Database &database)
{
    // Without a version the number is 0, so each comparison with a minimum release picks the
    // wording for old servers.
    const auto version = database.Version();
    return version ? version->Number() : 0;
}

} // namespace

bool LogMode::Send(const QString &command)
{
    if (m_parent->Command(command))
        return true;
    detail::CopySessionError(*m_parent);
    return false;
}

bool LogMode::AddMirroredLogVolumes()
{
    const auto volumes = m_parent->Volumes();
    // The server knows the volume words from 7.4.04, as for the parameter session.
    const QString word = VersionNumber(*m_parent) >= zemVersion7404
                             ? QStringLiteral("param_addvolume ")
                             : QStringLiteral("param_adddevspace ");
    // The count has 16 bits but the position 32, so the loop also ends at a count of 32767, where
    // a 16-bit position could never pass the limit.
    const qint16 count = volumes->Count();
    for (qint32 position = 1; position <= count; ++position) {
        const auto volume = volumes->Item(position);
        // A mirror is added where its location and type are set, the log volume itself exists and
        // the mirror does not exist yet. Other volumes are passed over without an error.
        if (volume->DeviceClass() != zemVolumeClassLog || volume->MirroredLocation().isEmpty()
            || volume->MirroredDeviceType() == zemVolumeTypeUnknown || !volume->Exists()
            || volume->MirroredExists())
            continue;
        // The location becomes part of a command line, so it is checked before it is sent. A
        // refusal stops here, but the commands for earlier volumes have already gone out.
        if (!detail::CheckCommandTexts(*m_parent,
                                       {{u"mirror location", volume->MirroredLocation()}})
            || !detail::CheckQuotableValues(*m_parent,
                                            {{u"mirror location", volume->MirroredLocation()}}))
            return false;
        // The mark is what ReintegrateDevspaces looks for later, on servers below 7.4.
        volume->SetReintegrate(true);
        // The parts are number, class, location, type and size in pages, for instance
        // "param_addvolume 1 MLOG /mlog1 F 1000".
        if (!Send(word + QString::number(volume->Number()) + u' '
                  + Volume::GetDeviceClassShortName(zemVolumeClassLog, true) + u' '
                  + detail::CommandValue(volume->MirroredLocation(), false) + u' '
                  + volume->MirroredDeviceTypeShortName() + u' '
                  + QString::number(volume->SizePages())))
            return false;
    }
    return true;
}

bool LogMode::RemoveMirroredLogVolumes()
{
    const auto volumes = m_parent->Volumes();
    // The server knows the volume words from 7.4.04, as for the parameter session.
    const QString word = VersionNumber(*m_parent) >= zemVersion7404
                             ? QStringLiteral("param_delvolume ")
                             : QStringLiteral("param_deldevspace ");
    const qint16 count = volumes->Count();
    for (qint32 position = 1; position <= count; ++position) {
        const auto volume = volumes->Item(position);
        // The reverse of the test for adding: volume and mirror must both exist. Number and class
        // identify the mirror, as in "param_delvolume 1 MLOG", so no location has to be checked.
        if (volume->DeviceClass() != zemVolumeClassLog || !volume->Exists()
            || !volume->MirroredExists())
            continue;
        if (!Send(word + QString::number(volume->Number()) + u' '
                  + Volume::GetDeviceClassShortName(zemVolumeClassLog, true)))
            return false;
    }
    return true;
}

bool LogMode::PutLogMirrored(bool value)
{
    if (!Send(QStringLiteral("param_startsession")))
        return false;
    const QString put = VersionNumber(*m_parent) >= zemVersion7403
                            ? QStringLiteral("param_put LOG_MIRRORED ")
                                  + (value ? QStringLiteral("YES") : QStringLiteral("NO"))
                            : QStringLiteral("param_put LOG_MODE ")
                                  + (value ? QStringLiteral("DUAL") : QStringLiteral("SINGLE"));
    // The chain stops at the first failure, so nothing is committed that param_checkall has not
    // accepted.
    if (Send(put) && Send(QStringLiteral("param_checkall"))
        && Send(QStringLiteral("param_commitsession")))
        return true;
    // Aborting drops the uncommitted value and ends the session. The caller should see why the
    // change was rejected and not the outcome of the abort, hence the snapshot around it.
    const auto error = detail::LastErrorSnapshot::Take(*m_parent);
    m_parent->Command(QStringLiteral("param_abortsession"));
    error.Restore(*m_parent);
    return false;
}

bool LogMode::ReintegrateDevspaces()
{
    // Without the utility session no mirror can be brought into use: that is no success.
    if (!m_parent->UtilConnect())
        return false;
    bool ok = true;
    for (const auto &volume : *m_parent->Volumes()) {
        // Just the log volumes marked by AddMirroredLogVolumes are restored. The first failure
        // ends the loop, but the utility session is still released below.
        if (volume->DeviceClass() != zemVolumeClassLog || !volume->Reintegrate())
            continue;
        ok = detail::CheckCommandTexts(*m_parent,
                                       {{u"mirror location", volume->MirroredLocation()}})
             && detail::CheckQuotableValues(*m_parent,
                                            {{u"mirror location", volume->MirroredLocation()}})
             && Send(QStringLiteral("backup_restore_devspace ")
                     + detail::CommandValue(volume->MirroredLocation(), false));
        if (!ok)
            break;
    }
    const auto error = detail::LastErrorSnapshot::Take(*m_parent);
    m_parent->UtilRelease();
    if (!ok)
        error.Restore(*m_parent);
    return ok;
}

bool LogMode::RestoreBadLogVolumes()
{
    if (!m_parent->UtilConnect())
        return false;
    bool failed = false;
    // A server that keeps naming a volume although it was restored would otherwise hold the loop
    // forever.
    QSet<QString> restored;
    for (int round = 0;; ++round) {
        // Rounds 0 to 4095 may each restore one volume; reaching round 4096 is reported as an
        // error.
        if (round == MaxBadLogVolumes) {
            m_parent->LastError()->SetLibraryError(
                QStringLiteral("The server names more bad log volumes than it can hold."));
            failed = true;
            break;
        }
        Result reply;
        if (!m_parent->UtilExecute(QStringLiteral("GET BAD LOG VOLUME"), &reply)) {
            // No row means that no bad volume is left. This is the normal end, so its error is
            // cleared and failed stays false.
            if (m_parent->LastError()->SQLNumber() == SqlNoRow)
                m_parent->LastError()->Clear();
            else
                failed = true;
            break;
        }
        // One query names one volume: a reply of "VOLUME=/log1" yields /log1. The query is
        // therefore repeated after each restore.
        QString volume;
        reply.GetProp(volume);
        // No volume, or one restored already: there is nothing more to restore.
        if (volume.isEmpty() || restored.contains(volume))
            break;
        restored.insert(volume);
        if (!m_parent->UtilExecute(QStringLiteral("RESTORE LOG VOLUME ")
                                   + platform::basic::SqlStringLiteral(volume))) {
            failed = true;
            break;
        }
    }
    const auto error = detail::LastErrorSnapshot::Take(*m_parent);
    m_parent->UtilRelease();
    if (failed)
        error.Restore(*m_parent);
    return !failed;
}

bool LogMode::ChangeMirroring(bool value, bool restart)
{
    zemobjects::Database &database = *m_parent;
    // The volumes are changed before the parameter. If a volume command fails, the parameter is
    // not written and no step below runs except resetting the flag.
    bool ok = value ? AddMirroredLogVolumes() : RemoveMirroredLogVolumes();
    if (ok && !PutLogMirrored(value)) {
        const auto error = detail::LastErrorSnapshot::Take(database);
        // The volume commands have already gone through at this point, so the parameter file is
        // restored to undo them along with the rejected log mode.
        database.Parameters()->FileRestore(1);
        error.Restore(database);
        ok = false;
    }
    const auto state = database.State();
    // The flag holds during the state changes below and is cleared at the end. Nothing between the
    // two may return early, or it would stay set.
    state->SetNoRestartInfo(true);
    const bool from74 = VersionNumber(database) >= zemversion74;
    // Switching mirroring on from 7.4 takes the instance offline and into the admin state, whether
    // or not a restart is wanted, because the new mirrors are filled there. Otherwise a restart
    // happens just on request.
    if (ok) {
        if (!from74 || !value)
            ok = !restart || database.RestartDB(false, false, QDateTime());
        else
            ok = database.OfflineDB(false) && database.AdminDB(false);
    }
    if (ok && value) {
        // Below 7.4 the mirrors are brought into use after the optional restart. From 7.4 the bad
        // volumes are restored first and the restart follows; without Restart the instance is left
        // in the admin state.
        if (!from74) {
            ok = ReintegrateDevspaces();
            if (ok)
                state->Refresh(true);
        } else {
            ok = RestoreBadLogVolumes()
                 && (!restart || database.RestartDB(false, false, QDateTime()));
        }
    }
    state->SetNoRestartInfo(false);
    return ok;
}

bool LogMode::SetMirrored(bool Value, bool Restart)
{
    if (!m_parent || !ChangeMirroring(Value, Restart))
        return false;
    // Reached after all steps succeeded. A change that broke off halfway leaves the last known
    // mode here, even if some commands took effect.
    m_logMode = Value ? zemLMLogModeMirrored : zemLMLogModeSingle;
    return true;
}

bool LogMode::PutAutoOverwrite(bool value, bool restart)
{
    const auto version = m_parent->Version();
    bool ok = true;
    // Releases above 7.3 have a statement for both directions. For older ones, or without a
    // version, just switching on sends a statement; switching off sends none and goes straight to
    // the optional restart.
    if (version && version->NumberMain() > zemversion73)
        ok = RunUtilityStatement(*m_parent, QStringLiteral("SET LOG AUTO OVERWRITE ") + OnOff(value));
    else if (value)
        ok = RunUtilityStatement(*m_parent, QStringLiteral("SET LOG MODE DEMO"));
    return ok && (!restart || m_parent->RestartDB(false, false, QDateTime()));
}

bool LogMode::SetAutoOverwrite(bool Value, bool Restart)
{
    if (!m_parent || !PutAutoOverwrite(Value, Restart))
        return false;
    m_overwriteMode = Value ? zemLMLogOverwriteModeOverwrite : zemLMLogOverwriteModeNormal;
    return true;
}

bool LogMode::PutLogWriter(bool value, bool restart)
{
    const QString statement = VersionNumber(*m_parent) >= zemVersion7403
                                  ? QStringLiteral("SET LOG WRITER ")
                                  : QStringLiteral("SET LOG DEVSPACE ");
    // The restart is tried just after the statement succeeded, so a rejected setting does not
    // interrupt the instance.
    return RunUtilityStatement(*m_parent, statement + OnOff(value))
           && (!restart || m_parent->RestartDB(false, false, QDateTime()));
}

bool LogMode::SetLogWriter(bool Value, bool Restart)
{
    if (!m_parent || !PutLogWriter(Value, Restart))
        return false;
    m_logWriter = Value ? zemLMLogWriterActivated : zemLMLogWriterDeactivated;
    return true;
}

} // namespace zemobjects
