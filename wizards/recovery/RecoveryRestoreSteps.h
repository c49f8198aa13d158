#pragma once

#include "wizards/recovery/RestoreDriver.h"

#include <functional>
#include <memory>

namespace zemobjects {
class Backup;
class Medium;
class RestoreItem;
} // namespace zemobjects

namespace zemrecovery {

class ctlWPGRecoveryItems;
class ctlWPGRecoveryState;

// What the steps show while a restore runs: the item list's rows and the progress page. The
// window's pages are one; a run without a window gives its own.
class RestoreView
{
public:
    virtual ~RestoreView() = default;
    virtual bool CancelRequested() = 0;
    virtual void RefreshProgress() = 0;
    // A row for the next file (name, location, device, file number) of the medium in use.
    virtual void ReplaceMedium(const QString &name, const QString &location,
                               zemobjects::ZEMDeviceTypeConstants device, qint32 fileNumber) = 0;
    virtual void SkipMedium() = 0;
    virtual void SetActItemStatus(qint32 status, const QString &label, const QString &text) = 0;
};

// The driver's steps over the wizard's session: the reply block of the last command, the
// plan's active step, the item list and the progress page. Nothing is owned but the view over
// the window's pages.
class RecoveryRestoreSteps final : public RestoreSteps
{
public:
    RecoveryRestoreSteps(WizardData &data, ctlWPGRecoveryItems &items,
                         ctlWPGRecoveryState &progress, std::function<void()> setCaption);
    RecoveryRestoreSteps(WizardData &data, RestoreView &view, std::function<void()> setCaption);
    ~RecoveryRestoreSteps() override;

    zemobjects::ZEMBackupResultTypeConstants ResultType() override;
    QString ResultLabel() override;
    QString StepLabel() override;
    std::optional<qint32> StepOfLabel(const QString &label) override;
    bool Canceled() override;
    bool CancelRequested() override;
    zemobjects::ZEMRestoreItemTypeConstants PlanType() override;
    zemobjects::ZEMBackupTypeConstants StepBackupType() override;
    zemobjects::ZEMDeviceTypeConstants MediumDeviceType() override;
    zemobjects::ZEMDeviceTypeConstants DeviceInUse() override;
    qint32 MediumFileNumber() override;
    qint32 FileNumberInUse() override;
    bool NextStep() override;
    bool HaveMoreSteps() override;
    bool NextRecordedReplacement() override;
    void StoreLabelNumber() override;
    void RecordNextFile() override;
    void SkipFile() override;
    void ShowReplaceTape() override;
    bool RefreshState() override;
    qint32 StateValue() override;
    bool RefreshRestartInfo() override;
    void ShowLastError() override;
    void SetSkippedError() override;
    void SetStoppedError(const QString &text) override;
    void SetActItemStatus(qint32 status, const QString &label, const QString &text) override;
    void RefreshProgress() override;
    void SetCaption() override;
    bool Restore() override;
    void RestoreReplace() override;
    void RestoreIgnore() override;
    // The planned steps and their recorded replacements, and every file of a multi-file
    // medium, once each.
    qint32 PassBound() override;

private:
    std::shared_ptr<zemobjects::Backup> Backup() const;
    std::shared_ptr<zemobjects::RestoreItem> Step() const;
    std::shared_ptr<zemobjects::Medium> StepMedium() const;

    WizardData &m_data;
    std::unique_ptr<RestoreView> m_pages;
    RestoreView &m_view;
    std::function<void()> m_setCaption;
};

} // namespace zemrecovery
