/*
 * Answers the restore driver's questions and sends its commands through the wizard's session. The
 * plan's active item is looked up anew on a call, and its medium and history entry are read from
 * there, so nothing here goes stale once NextStep has moved the plan on. A medium carries its
 * replacements under an index: a negative ReplaceIndex means that the medium itself is in use.
 * After Restore, RestoreReplace or RestoreIgnore the outcome is read with ResultType, ResultLabel
 * and Canceled, which refer to the last command. What the user sees goes through a RestoreView,
 * either the window's pages or the one the caller gave.
 */
#include "wizards/recovery/RecoveryRestoreSteps.h"

#include "objects/backup/Backup.h"
#include "objects/backup/BackupResult.h"
#include "objects/backup/HistoryItem.h"
#include "objects/backup/Medium.h"
#include "objects/backup/RestartInfo.h"
#include "objects/backup/RestoreItem.h"
#include "objects/backup/RestoreItems.h"
#include "objects/backup/RestoreManager2.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "objects/session/State.h"
#include "objects/session/ZEMServerConstants.h"
#include "platform/basic/Basic.h"
#include "platform/win/MsgBox.h"
#include "wizards/recovery/RecoveryPage_p.h"
#include "wizards/recovery/ctlWPGRecoveryItems.h"
#include "wizards/recovery/ctlWPGRecoveryState.h"

namespace zemrecovery {

namespace {
using namespace zemobjects;

// Number and text that SetSkippedError puts into the session's last error; they are made up here
// and do not come from a server reply.
constexpr qint32 SkippedNumber = -7075;
const QString SkippedText = QStringLiteral("Log backup was skipped");
const QString TapeTitle = QStringLiteral("Replace Tape");
const QString TapeText
    = QStringLiteral("Replace the tape with the next tape to continue the restore process.");
const QString LineEnd = QStringLiteral("\r\n");

// Passes the view's calls on to the item list and the progress page. It holds references, so both
// pages must outlive the steps that own this view.
class PagesView final : public RestoreView
{
public:
    PagesView(ctlWPGRecoveryItems &items, ctlWPGRecoveryState &progress)
        : m_items(items)
        , m_progress(progress)
    {}
    bool CancelRequested() override { return m_progress.CancelRequested(); }
    void RefreshProgress() override { m_progress.Refresh(); }
    void ReplaceMedium(const QString &name, const QString &location, ZEMDeviceTypeConstants device,
                       qint32 fileNumber) override
    {
        m_items.ReplaceMedium(name, location, device, fileNumber);
    }
    void SkipMedium() override { m_items.SkipMedium(); }
    void SetActItemStatus(qint32 status, const QString &label, const QString &text) override
    {
        m_items.SetActItemStatus(status, label, text);
    }

private:
    ctlWPGRecoveryItems &m_items;
    ctlWPGRecoveryState &m_progress;
};
} // namespace

// m_pages is declared before m_view and so is initialized first; swapping the two members would
// bind m_view through an empty pointer.
RecoveryRestoreSteps::RecoveryRestoreSteps(WizardData &data, ctlWPGRecoveryItems &items,
                                           ctlWPGRecoveryState &progress,
                                           std::function<void()> setCaption)
    : m_data(data)
    , m_pages(std::make_unique<PagesView>(items, progress))
    , m_view(*m_pages)
    , m_setCaption(std::move(setCaption))
{}

// m_pages stays empty here: the view belongs to the caller and must live as long as these steps.
RecoveryRestoreSteps::RecoveryRestoreSteps(WizardData &data, RestoreView &view,
                                           std::function<void()> setCaption)
    : m_data(data)
    , m_view(view)
    , m_setCaption(std::move(setCaption))
{}

RecoveryRestoreSteps::~RecoveryRestoreSteps() = default;

// The return type stands before the class scope opens, so Backup there is still the zemobjects
// class; inside the class the name means this method.
std::shared_ptr<Backup> RecoveryRestoreSteps::Backup() const
{
    return m_data.Database()->Backup();
}

// The result may be null when the plan has no active item, so the callers test it before use.
std::shared_ptr<RestoreItem> RecoveryRestoreSteps::Step() const
{
    return Backup()->RestoreManager()->ActRestoreItem();
}

std::shared_ptr<Medium> RecoveryRestoreSteps::StepMedium() const
{
    const auto step = Step();
    return step ? step->Medium() : nullptr;
}

ZEMBackupResultTypeConstants RecoveryRestoreSteps::ResultType()
{
    return Backup()->BackupResult()->ResultType();
}

QString RecoveryRestoreSteps::ResultLabel()
{
    return Backup()->BackupResult()->Label();
}

// The label from the history, unlike ResultLabel, which gives the one in the last reply. Empty
// without an active step or when the step has no history entry.
QString RecoveryRestoreSteps::StepLabel()
{
    const auto step = Step();
    const auto entry = step ? step->HistoryItem() : nullptr;
    return entry ? entry->Label() : QString();
}

// The distance from the active step to the one with this label, counted in selected steps. With
// the active step at position 1, a label at position 3 gives 2 and one at position 0 gives -1; the
// active step's own label gives 0. No value when either of the two is not among the selected
// items.
std::optional<qint32> RecoveryRestoreSteps::StepOfLabel(const QString &label)
{
    const auto active = Step();
    std::optional<qint32> activeAt;
    std::optional<qint32> labelAt;
    qint32 position = 0;
    for (const auto &item : *Backup()->RestoreManager()->RestoreItems()) {
        // Unselected items are passed over before position moves, so they do not add to the
        // distance.
        if (!item || !item->Selected())
            continue;
        if (item == active)
            activeAt = position;
        // The first step with the label wins when it occurs twice. Blanks around the entry's label
        // and the case of letters do not matter, but the label asked for is not trimmed.
        const auto entry = item->HistoryItem();
        if (entry && !labelAt
            && platform::basic::Trim(entry->Label()).compare(label, Qt::CaseInsensitive) == 0)
            labelAt = position;
        ++position;
    }
    if (!activeAt || !labelAt)
        return std::nullopt;
    return *labelAt - *activeAt;
}

bool RecoveryRestoreSteps::Canceled()
{
    // The error of this command, not one an earlier command left behind.
    return m_data.Database()->LastError()->Canceled()
           && Backup()->BackupResult()->ReturnCode() == zemServerReturnCodeCanceled;
}

bool RecoveryRestoreSteps::CancelRequested()
{
    return m_view.CancelRequested();
}

ZEMRestoreItemTypeConstants RecoveryRestoreSteps::PlanType()
{
    return Backup()->RestoreManager()->RestoreItemsType();
}

// A history plan knows the type from the step's history entry; with another plan the medium has to
// tell it. Unknown when the step, the entry or the medium is missing.
ZEMBackupTypeConstants RecoveryRestoreSteps::StepBackupType()
{
    const auto step = Step();
    if (!step)
        return zemBackupTypeUnknown;
    if (PlanType() == zemRITHistory) {
        const auto entry = step->HistoryItem();
        return entry ? entry->BackupType() : zemBackupTypeUnknown;
    }
    const auto medium = step->Medium();
    return medium ? medium->BackupType(0) : zemBackupTypeUnknown;
}

ZEMDeviceTypeConstants RecoveryRestoreSteps::MediumDeviceType()
{
    const auto medium = StepMedium();
    return medium ? medium->DeviceType(0) : zemDTUnknown;
}

// The device the next command works with, where MediumDeviceType stays with the planned medium.
// With ReplaceIndex -1 both give the same; with 0 or more this one gives the device of that
// replacement.
ZEMDeviceTypeConstants RecoveryRestoreSteps::DeviceInUse()
{
    const auto medium = StepMedium();
    if (!medium)
        return zemDTUnknown;
    const qint32 current = medium->ReplaceIndex();
    return current < 0 ? medium->DeviceType(0) : medium->ReplaceDeviceType(current);
}

qint32 RecoveryRestoreSteps::MediumFileNumber()
{
    const auto medium = StepMedium();
    return medium ? medium->FileNumber() : 0;
}

// Chosen as in DeviceInUse: the medium's own file number until a replacement is in use, then that
// replacement's. 0 when there is no medium.
qint32 RecoveryRestoreSteps::FileNumberInUse()
{
    const auto medium = StepMedium();
    if (!medium)
        return 0;
    const qint32 current = medium->ReplaceIndex();
    return current < 0 ? medium->FileNumber() : medium->ReplaceFileNumber(current);
}

bool RecoveryRestoreSteps::NextStep()
{
    return Backup()->RestoreManager()->SetNextToRestore();
}

bool RecoveryRestoreSteps::HaveMoreSteps()
{
    return Backup()->RestoreManager()->HaveMoreToRestore();
}

// Describes no medium of its own: name, location, device and file number are left blank, in
// contrast to RecordNextFile, which passes all four. False without an active step.
bool RecoveryRestoreSteps::NextRecordedReplacement()
{
    const auto step = Step();
    return step && step->Replace(QString(), QString(), zemDTUnknown, 0, QString(), zemEBIDUnknown);
}

// Takes the label number of the medium's last result as the file number of whatever is in use.
// With replacement 1 in use the number goes to that replacement, and the medium's own file number
// stays as it was.
void RecoveryRestoreSteps::StoreLabelNumber()
{
    const auto medium = StepMedium();
    if (!medium)
        return;
    const qint32 number = medium->Result()->LabelNum();
    const qint32 current = medium->ReplaceIndex();
    if (current < 0)
        medium->SetFileNumber(number);
    else
        medium->SetReplaceFileNumber(number, current);
}

// Name, location and device stay those of the medium or replacement in use; just the file number
// goes up by one. A replacement at file 3 gives a row for file 4 at the same location.
void RecoveryRestoreSteps::RecordNextFile()
{
    const auto medium = StepMedium();
    if (!medium)
        return;
    const qint32 current = medium->ReplaceIndex();
    if (current < 0)
        m_view.ReplaceMedium(medium->Name(), medium->Location(0), medium->DeviceType(0),
                              medium->FileNumber() + 1);
    else
        m_view.ReplaceMedium(medium->ReplaceName(current), medium->ReplaceLocation(current),
                              medium->ReplaceDeviceType(current),
                              medium->ReplaceFileNumber(current) + 1);
}

// The medium's file number is moved on before the view is told, from 2 to 3 for example. The view
// is told even when there is no medium.
void RecoveryRestoreSteps::SkipFile()
{
    if (const auto medium = StepMedium())
        medium->SetFileNumber(medium->FileNumber() + 1);
    m_view.SkipMedium();
}

// Label and medium lines stay blank when the step has no history entry; without a step or a medium
// no box appears. The box has just an OK button, so there is no answer to evaluate.
void RecoveryRestoreSteps::ShowReplaceTape()
{
    const auto step = Step();
    const auto medium = StepMedium();
    if (!step || !medium)
        return;
    const auto entry = step->HistoryItem();
    const qint32 current = medium->ReplaceIndex();
    const QString text = TapeText + LineEnd + LineEnd + QStringLiteral("Label: ")
                         + (entry ? entry->Label() : QString()) + LineEnd
                         + QStringLiteral("Medium: ") + (entry ? entry->MediaName() : QString())
                         + LineEnd + QStringLiteral("Device/File: ")
                         + medium->ReplaceLocation(current) + LineEnd
                         + QStringLiteral("External ID: ") + medium->ReplaceExtID(current)
                         + LineEnd;
    platform::win::MsgBox(text, platform::win::vbInformation | platform::win::vbOKOnly, TapeTitle);
}

bool RecoveryRestoreSteps::RefreshState()
{
    return m_data.Database()->State()->Refresh(true);
}

// Asks for no refresh itself; call RefreshState first where the state may have changed since.
qint32 RecoveryRestoreSteps::StateValue()
{
    return m_data.Database()->State()->Value();
}

bool RecoveryRestoreSteps::RefreshRestartInfo()
{
    return m_data.Database()->RestartInfo()->Refresh();
}

void RecoveryRestoreSteps::ShowLastError()
{
    RecoveryPage::ShowLastError(m_data);
}

// Stored as an SQL error, so that a message made from the last error shows this number and text.
void RecoveryRestoreSteps::SetSkippedError()
{
    m_data.Database()->LastError()->SetSQLError(SkippedNumber, SkippedText);
}

// Stored as a library error, since the text comes from the driver and no SQL number belongs to it.
void RecoveryRestoreSteps::SetStoppedError(const QString &text)
{
    m_data.Database()->LastError()->SetLibraryError(text);
}

void RecoveryRestoreSteps::SetActItemStatus(qint32 status, const QString &label,
                                            const QString &text)
{
    m_view.SetActItemStatus(status, label, text);
}

void RecoveryRestoreSteps::RefreshProgress()
{
    m_view.RefreshProgress();
}

// The callback is optional, and calling an empty std::function would throw.
void RecoveryRestoreSteps::SetCaption()
{
    if (m_setCaption)
        m_setCaption();
}

// The local pointer keeps the medium alive while the command runs on the raw one; it is null
// without an active step. The last argument is true when the wizard merely checks a backup.
bool RecoveryRestoreSteps::Restore()
{
    const auto medium = StepMedium();
    return Backup()->Restore(medium.get(), false, m_data.UseUntilDate, m_data.UntilDate,
                             m_data.RecoveryMode == remCheckBackup);
}

// Returns nothing, as RestoreIgnore does: the driver has to read the reply through ResultType.
void RecoveryRestoreSteps::RestoreReplace()
{
    const auto medium = StepMedium();
    Backup()->RestoreReplace(medium.get());
}

void RecoveryRestoreSteps::RestoreIgnore()
{
    const auto medium = StepMedium();
    Backup()->RestoreIgnore(medium.get());
}

// An upper limit for the driver's passes: 1, plus 2 for a selected step, plus the replacements
// recorded for its medium, plus RestoreDriver::MaxFileNumber. Three selected steps, one of them
// with two replacements, give 1 + 6 + 2 = 9 and the file limit on top. Replacements are counted as
// they stand at the time of the call.
qint32 RecoveryRestoreSteps::PassBound()
{
    qint32 bound = 1;
    for (const auto &item : *Backup()->RestoreManager()->RestoreItems()) {
        if (!item || !item->Selected())
            continue;
        bound += 2;
        if (const auto medium = item->Medium())
            bound += medium->ReplaceCount();
    }
    return bound + RestoreDriver::MaxFileNumber;
}

} // namespace zemrecovery
