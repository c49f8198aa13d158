#pragma once

#include "objects/backup/BackupConstants.h"
#include "wizards/recovery/WizardData.h"

#include <QString>

#include <optional>

namespace zemrecovery {

// What the restore-result driver reads and does: the answer of the last restore command, the
// plan's active step, the follow-up commands, the item list and the progress page. The window
// gives one over the session's Backup object; tests give a scripted one.
class RestoreSteps
{
public:
    virtual ~RestoreSteps() = default;

    virtual zemobjects::ZEMBackupResultTypeConstants ResultType() = 0;
    virtual QString ResultLabel() = 0;
    // The label of the active step's history entry; empty when the step has none.
    virtual QString StepLabel() = 0;
    // Where the step whose history entry has the label stands among the selected steps,
    // counted from the active step (0 the active step, 1 the next one, -1 the one before);
    // nothing when no selected step has it.
    virtual std::optional<qint32> StepOfLabel(const QString &label) = 0;
    // The last command failed because it was canceled (not an earlier command's cancel).
    virtual bool Canceled() = 0;
    // The user asked to cancel while the driver was between two commands.
    virtual bool CancelRequested() = 0;
    virtual zemobjects::ZEMRestoreItemTypeConstants PlanType() = 0;
    // The backup type of the active step: its history entry's, or its medium's first part's.
    virtual zemobjects::ZEMBackupTypeConstants StepBackupType() = 0;
    // The device type of the active step's medium itself (part 0).
    virtual zemobjects::ZEMDeviceTypeConstants MediumDeviceType() = 0;
    // The device type of the medium in use: the current replacement, else the medium.
    virtual zemobjects::ZEMDeviceTypeConstants DeviceInUse() = 0;
    // The file number of the active step's medium itself, and of the medium in use.
    virtual qint32 MediumFileNumber() = 0;
    virtual qint32 FileNumberInUse() = 0;
    virtual bool NextStep() = 0;         // SetNextToRestore
    virtual bool HaveMoreSteps() = 0;    // HaveMoreToRestore
    // Moves the step's medium to its next recorded replacement; false when none is recorded.
    virtual bool NextRecordedReplacement() = 0;
    // The label number of the restored log becomes the file number of the medium in use.
    virtual void StoreLabelNumber() = 0;
    // The next file of the medium in use is recorded as a replacement (item list row).
    virtual void RecordNextFile() = 0;
    // The medium's file number moves on by one and the item list shows the new file.
    virtual void SkipFile() = 0;
    virtual void ShowReplaceTape() = 0;
    virtual bool RefreshState() = 0;
    virtual qint32 StateValue() = 0;
    virtual bool RefreshRestartInfo() = 0;
    virtual void ShowLastError() = 0;
    // LastError: -7075 "Log backup was skipped".
    virtual void SetSkippedError() = 0;
    // LastError: the driver gave up on an answer it cannot follow, or on an endless conversation.
    virtual void SetStoppedError(const QString &text) = 0;
    virtual void SetActItemStatus(qint32 status, const QString &label = QString(),
                                  const QString &text = QString()) = 0;
    virtual void RefreshProgress() = 0;
    virtual void SetCaption() = 0;
    virtual bool Restore() = 0;
    virtual void RestoreReplace() = 0;
    virtual void RestoreIgnore() = 0;
    // How many follow-up commands one run may send at most.
    virtual qint32 PassBound() = 0;
};

// Reads the answer of every restore command, answers the server itself where no decision of
// the user is needed, and returns the page to show: 13 continue, 14 replace, 15 ready, 16
// error, 17 canceled. Keeps nothing between runs.
class RestoreDriver final
{
public:
    static constexpr qint32 ContinuePage = 13;
    static constexpr qint32 ReplacePage = 14;
    static constexpr qint32 ReadyPage = 15;
    static constexpr qint32 ErrorPage = 16;
    static constexpr qint32 CanceledPage = 17;
    // File numbers of a multi-file medium have at most three digits.
    static constexpr qint32 MaxFileNumber = 999;

    RestoreDriver(RestoreSteps &steps, WizardData &data)
        : m_steps(steps)
        , m_data(data)
    {}

    qint32 Run();

private:
    enum class Pass { Done, FollowUp };
    // Whose restore an answer reports: the active step's, the next step's (after an ignore of
    // the active one), an earlier step's (an ignore that ended the restore), or none of them.
    enum class Owner { Own, Next, Earlier, Foreign };
    Owner OwnerOf(const QString &label, bool ended);
    // Marks the step that the answer reports; false, with the error page's reason, when it
    // reports another backup than the step's.
    bool TakeAnswer(const QString &state, bool ended, qint32 &page);
    Pass Restored(qint32 &page);
    Pass Skipped(qint32 &page);
    Pass NextVolume(qint32 &page);
    // Sends the restore of the active step; a refused command marks the step and shows why.
    void RestoreActive();
    // The page for an answer the plan cannot follow: the error page with a reason.
    qint32 Stop(const QString &reason);

    RestoreSteps &m_steps;
    WizardData &m_data;
};

} // namespace zemrecovery
