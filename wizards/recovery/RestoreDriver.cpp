/*
 * Turns the server's answer to a restore command into the wizard page to show next. Run reads the
 * result type and hands it to Restored, Skipped or NextVolume, which either settle on a page or
 * send a follow-up command whose answer the next turn of the loop reads. Restored and NextVolume
 * first let TakeAnswer compare the label in the answer with the active step. RecoveryCommand in
 * the shared wizard data carries over which command an answer belongs to. A restore command must
 * have been sent before Run, because the loop begins by reading an answer.
 */
#include "wizards/recovery/RestoreDriver.h"

#include "objects/session/ZEMDatabaseStateConstants.h"
#include "platform/basic/Basic.h"

namespace zemrecovery {

namespace {
using namespace zemobjects;

// Row marks: Arrow for a step whose command was refused, Clock for one that is running, Check for
// one that was answered.
constexpr qint32 Arrow = 1;
constexpr qint32 Clock = 2;
constexpr qint32 Check = 3;
const QString UnfollowedText
    = QStringLiteral("The server skipped a backup that the restore cannot pass over.");
const QString EndlessText = QStringLiteral(
    "The server went on asking for further backups after every step of the restore.");
const QString IgnoredText = QStringLiteral("Ignored");
const QString ForeignText = QStringLiteral(
    "The server reported the restore of %1, but this step restores %2: the step was not "
    "restored.");
const QString LastFileText = QStringLiteral(
    "The server asked for a file beyond file 999 of the medium, the last one a restore command "
    "can name.");
// Expects a label in upper case, as Normal returns it: LOG_000000002 gives a log backup, and an
// empty or unfamiliar prefix gives the unknown type.
ZEMBackupTypeConstants KindOfLabel(const QString &label)
{
    const QString prefix = label.left(3);
    if (prefix == u"DAT")
        return zemBackupTypeComplete;
    if (prefix == u"PAG")
        return zemBackupTypeIncremental;
    if (prefix == u"LOG")
        return zemBackupTypeLog;
    return zemBackupTypeUnknown;
}

QString KindWord(ZEMBackupTypeConstants type)
{
    switch (type) {
    case zemBackupTypeComplete:
        return QStringLiteral("a complete data backup");
    case zemBackupTypeIncremental:
        return QStringLiteral("an incremental backup");
    case zemBackupTypeLog:
        return QStringLiteral("a log backup");
    default:
        return QStringLiteral("a backup");
    }
}

// Both sides of a comparison go through this, so blanks around a label or a difference in case do
// not make a backup foreign.
QString Normal(const QString &label)
{
    return platform::basic::Trim(label).toUpper();
}
} // namespace

qint32 RestoreDriver::Run()
{
    const qint32 bound = m_steps.PassBound();
    qint32 followUps = 0;
    for (;;) {
        qint32 page = 0;
        Pass pass = Pass::Done;
        switch (m_steps.ResultType()) {
        case zemBackupResultTypeOK:
            pass = Restored(page);
            break;
        case zemBackupResultTypeSkipped:
            pass = Skipped(page);
            break;
        case zemBackupResultTypeNextVolume:
            pass = NextVolume(page);
            break;
        default:
            // A failed command ends the run. The cancel is told apart here so that the user's own
            // wish is not shown as an error.
            page = m_steps.Canceled() ? CanceledPage : ErrorPage;
            break;
        }
        // Page 0 is the handlers' sign that the plan has no way to go on from this answer; it
        // never leaves Run.
        if (pass == Pass::Done)
            return page == 0 ? Stop(UnfollowedText) : page;
        // Keeps a server that asks without end from holding the wizard. With a bound of 3 the
        // third follow-up is still sent, and then the run stops.
        if (++followUps >= bound)
            return Stop(EndlessText);
    }
}

qint32 RestoreDriver::Stop(const QString &reason)
{
    m_steps.SetStoppedError(reason);
    return ErrorPage;
}

// Takes a normalized label. Next and Earlier are possible only after an ignore, because the server
// may then report a step other than the active one.
RestoreDriver::Owner RestoreDriver::OwnerOf(const QString &label, bool ended)
{
    if (label.isEmpty())
        return Owner::Foreign;
    const QString own = Normal(m_steps.StepLabel());
    if (own.isEmpty()) {
        // Without a history entry only the kind of backup can be compared.
        const ZEMBackupTypeConstants type = m_steps.StepBackupType();
        // A step of unknown kind accepts whatever label is given; a log step without a history
        // entry accepts LOG_000000003 but not DAT_000000001.
        return type == zemBackupTypeUnknown || KindOfLabel(label) == type ? Owner::Own
                                                                          : Owner::Foreign;
    }
    if (label == own)
        return Owner::Own;
    if (m_data.RecoveryCommand != recCmdIgnore)
        return Owner::Foreign;
    const std::optional<qint32> at = m_steps.StepOfLabel(label);
    if (at && *at == 1)
        return Owner::Next;
    // An earlier step counts only in a final answer. While the server still asks for more, a label
    // from before the active step is foreign.
    if (at && *at < 0 && ended)
        return Owner::Earlier;
    return Owner::Foreign;
}

// Sets page only when it returns false; on success the caller chooses the page.
bool RestoreDriver::TakeAnswer(const QString &state, bool ended, qint32 &page)
{
    const QString label = Normal(m_steps.ResultLabel());
    switch (OwnerOf(label, ended)) {
    case Owner::Own:
        m_steps.SetActItemStatus(Check, m_steps.ResultLabel(), state);
        return true;
    case Owner::Next:
        // The ignored step is passed over; what the server restored is the next one.
        m_steps.SetActItemStatus(Check, QString(), IgnoredText);
        // The marks go to the active step, so the ignored row is marked before this move and the
        // restored one after it.
        m_steps.NextStep();
        m_steps.SetActItemStatus(Check, m_steps.ResultLabel(), state);
        return true;
    case Owner::Earlier:
        // The ignore ended the restore after a step that was restored before.
        m_steps.SetActItemStatus(Check, QString(), IgnoredText);
        return true;
    case Owner::Foreign:
        break;
    }
    const QString own = Normal(m_steps.StepLabel());
    // Both texts are filled in by one call, so a percent sign inside a label is not taken for a
    // placeholder.
    page = Stop(ForeignText.arg(
        label.isEmpty() ? QStringLiteral("no backup") : QStringLiteral("the backup ") + label,
        own.isEmpty() ? KindWord(m_steps.StepBackupType()) : QStringLiteral("the backup ") + own));
    return false;
}

RestoreDriver::Pass RestoreDriver::Restored(qint32 &page)
{
    const bool check = m_data.RecoveryMode == remCheckBackup;
    if (!TakeAnswer(check ? QStringLiteral("Checked") : QStringLiteral("Restored"), true, page))
        return Pass::Done;
    bool online = false;
    if (!check) {
        // The backup is restored already, so a failed refresh shows its error but does not fail
        // the step; the page then follows from the plan.
        if (!m_steps.RefreshState()) {
            m_steps.ShowLastError();
        } else {
            const qint32 state = m_steps.StateValue();
            online = state == zemDBStateOnline;
            if (state == zemDBStateAdmin && !m_steps.RefreshRestartInfo())
                m_steps.ShowLastError();
        }
    }
    // Only the first step initializes. The change comes before the return for an online instance,
    // so the mode is normal there too.
    if (m_data.RecoveryMode == remInitialize) {
        m_data.RecoveryMode = remNormal;
        m_data.NoInitializeMsg = true;
        m_steps.SetCaption();
    }
    // An online instance takes no further backups, so it is ready even if steps remain.
    if (online) {
        page = ReadyPage;
        return Pass::Done;
    }
    switch (m_steps.PlanType()) {
    case zemRITHistory:
        page = m_steps.HaveMoreSteps() ? ContinuePage : ReadyPage;
        break;
    case zemRITMedium:
        page = ReadyPage;
        break;
    default:
        page = 0;
        break;
    }
    return Pass::Done;
}

void RestoreDriver::RestoreActive()
{
    // Set before the command, so that OwnerOf judges the answer as one to a plain restore and not
    // to an earlier ignore.
    m_data.RecoveryCommand = recCmdStart;
    if (!m_steps.Restore()) {
        m_steps.SetActItemStatus(Arrow);
        // A step the user canceled needs no box: the canceled page follows.
        if (!m_steps.Canceled())
            m_steps.ShowLastError();
    }
}

RestoreDriver::Pass RestoreDriver::Skipped(qint32 &page)
{
    m_steps.SetActItemStatus(Check, m_steps.ResultLabel(), QStringLiteral("Skipped"));
    // Read before NextStep, which changes the active step.
    const bool log = m_steps.StepBackupType() == zemBackupTypeLog;
    if (m_steps.PlanType() == zemRITHistory && log) {
        if (!m_steps.NextStep()) {
            page = ReadyPage;
            return Pass::Done;
        }
    } else if (m_steps.PlanType() == zemRITMedium && log) {
        // Only a file medium has a next file number to try without the user.
        if (m_steps.MediumDeviceType() != zemDTFile) {
            m_steps.SetSkippedError();
            page = ErrorPage;
            return Pass::Done;
        }
    } else {
        page = 0;
        return Pass::Done;
    }
    // Checked just before the next command, so a cancel between two commands sends nothing more.
    if (m_steps.CancelRequested()) {
        page = CanceledPage;
        return Pass::Done;
    }
    if (m_steps.PlanType() == zemRITMedium) {
        // File 998 may still move on to 999; at 999 the run stops with a reason.
        if (m_steps.MediumFileNumber() >= MaxFileNumber) {
            page = Stop(LastFileText);
            return Pass::Done;
        }
        m_steps.SkipFile();
    }
    m_steps.RefreshProgress();
    m_steps.SetActItemStatus(Clock);
    RestoreActive();
    // Also returned when the command was refused: Run then reads the failure and picks the error
    // or canceled page.
    return Pass::FollowUp;
}

RestoreDriver::Pass RestoreDriver::NextVolume(qint32 &page)
{
    if (!TakeAnswer(QStringLiteral("Restored"), false, page))
        return Pass::Done;
    const bool log = m_steps.StepBackupType() == zemBackupTypeLog;
    switch (m_steps.PlanType()) {
    case zemRITHistory:
        break;
    case zemRITMedium:
        // A data backup that continues on another medium needs the user to name it.
        if (!log) {
            page = ReplacePage;
            return Pass::Done;
        }
        // Comes before the limit check and RecordNextFile, which both work from the file number in
        // use.
        m_steps.StoreLabelNumber();
        if (m_steps.DeviceInUse() != zemDTFile) {
            page = ReplacePage;
            return Pass::Done;
        }
        break;
    default:
        page = 0;
        return Pass::Done;
    }
    if (m_steps.CancelRequested()) {
        page = CanceledPage;
        return Pass::Done;
    }
    bool replace = false;
    if (m_steps.PlanType() == zemRITMedium) {
        if (m_steps.FileNumberInUse() >= MaxFileNumber) {
            page = Stop(LastFileText);
            return Pass::Done;
        }
        m_steps.RecordNextFile();
        replace = true;
    } else if (log) {
        // Each log is a step of its own, so the next volume is the next step. A data backup stays
        // in its step and moves on to its next recorded medium.
        replace = m_steps.NextStep();
    } else {
        replace = m_steps.NextRecordedReplacement();
    }
    if (replace)
        m_steps.RefreshProgress();
    m_steps.SetActItemStatus(Clock);
    if (replace) {
        const ZEMDeviceTypeConstants device = m_steps.MediumDeviceType();
        if (m_steps.PlanType() == zemRITHistory && !log && device != zemDTFile
            && device != zemDTPipe)
            m_steps.ShowReplaceTape();
        m_data.RecoveryCommand = recCmdReplace;
        m_steps.RestoreReplace();
    } else {
        // Remembered so that the next answer may name the following or an earlier step.
        m_data.RecoveryCommand = recCmdIgnore;
        m_steps.RestoreIgnore();
    }
    return Pass::FollowUp;
}

} // namespace zemrecovery
