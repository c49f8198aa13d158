#include "wizards/recovery/RestoreDriver.h"

#include "objects/session/ZEMDatabaseStateConstants.h"

namespace zemrecovery {

namespace {
using namespace zemobjects;

constexpr qint32 Arrow = 1;
constexpr qint32 Clock = 2;
constexpr qint32 Check = 3;
const QString UnfollowedText
    = QStringLiteral("The server skipped a backup that the restore cannot pass over.");
const QString EndlessText = QStringLiteral(
    "The server went on asking for further backups after every step of the restore.");
const QString LastFileText = QStringLiteral(
    "The server asked for a file beyond file 999 of the medium, the last one a restore command "
    "can name.");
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
            page = m_steps.Canceled() ? CanceledPage : ErrorPage;
            break;
        }
        if (pass == Pass::Done)
            return page == 0 ? Stop(UnfollowedText) : page;
        if (++followUps >= bound)
            return Stop(EndlessText);
    }
}

qint32 RestoreDriver::Stop(const QString &reason)
{
    m_steps.SetStoppedError(reason);
    return ErrorPage;
}

RestoreDriver::Pass RestoreDriver::Restored(qint32 &page)
{
    const bool check = m_data.RecoveryMode == remCheckBackup;
    m_steps.SetActItemStatus(Check, m_steps.ResultLabel(),
                             check ? QStringLiteral("Checked") : QStringLiteral("Restored"));
    bool online = false;
    if (!check) {
        if (!m_steps.RefreshState()) {
            m_steps.ShowLastError();
        } else {
            const qint32 state = m_steps.StateValue();
            online = state == zemDBStateOnline;
            if (state == zemDBStateAdmin && !m_steps.RefreshRestartInfo())
                m_steps.ShowLastError();
        }
    }
    if (m_data.RecoveryMode == remInitialize) {
        m_data.RecoveryMode = remNormal;
        m_data.NoInitializeMsg = true;
        m_steps.SetCaption();
    }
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
    m_data.RecoveryCommand = recCmdStart;
    if (!m_steps.Restore()) {
        m_steps.SetActItemStatus(Arrow);
        m_steps.ShowLastError();
    }
}

RestoreDriver::Pass RestoreDriver::Skipped(qint32 &page)
{
    m_steps.SetActItemStatus(Check, m_steps.ResultLabel(), QStringLiteral("Skipped"));
    const bool log = m_steps.StepBackupType() == zemBackupTypeLog;
    if (m_steps.PlanType() == zemRITHistory && log) {
        if (!m_steps.NextStep()) {
            page = ReadyPage;
            return Pass::Done;
        }
    } else if (m_steps.PlanType() == zemRITMedium && log) {
        if (m_steps.MediumDeviceType() != zemDTFile) {
            m_steps.SetSkippedError();
            page = ErrorPage;
            return Pass::Done;
        }
    } else {
        page = 0;
        return Pass::Done;
    }
    if (m_steps.CancelRequested()) {
        page = CanceledPage;
        return Pass::Done;
    }
    if (m_steps.PlanType() == zemRITMedium) {
        if (m_steps.MediumFileNumber() >= MaxFileNumber) {
            page = Stop(LastFileText);
            return Pass::Done;
        }
        m_steps.SkipFile();
    }
    m_steps.RefreshProgress();
    m_steps.SetActItemStatus(Clock);
    RestoreActive();
    return Pass::FollowUp;
}

RestoreDriver::Pass RestoreDriver::NextVolume(qint32 &page)
{
    m_steps.SetActItemStatus(Check, m_steps.ResultLabel(), QStringLiteral("Restored"));
    const bool log = m_steps.StepBackupType() == zemBackupTypeLog;
    switch (m_steps.PlanType()) {
    case zemRITHistory:
        break;
    case zemRITMedium:
        if (!log) {
            page = ReplacePage;
            return Pass::Done;
        }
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
        m_data.RecoveryCommand = recCmdIgnore;
        m_steps.RestoreIgnore();
    }
    return Pass::FollowUp;
}

} // namespace zemrecovery
