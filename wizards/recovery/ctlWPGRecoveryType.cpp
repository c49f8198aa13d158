/*
 * Offers up to four kinds of recovery and turns the choice into a plan. While InitType is false,
 * ShowPage has InitPage read the database state and history, enable the options that fit and
 * preselect one. NextClick stores the choice and the until time in WizardData, clears the flags of
 * the later pages and prepares the planner where the kind of recovery needs no further input. The
 * option index is also used as the RecoveryTypeConstants value, so the order of the buttons and
 * texts must match that type.
 */
#include "wizards/recovery/ctlWPGRecoveryType.h"

#include "objects/backup/Backup.h"
#include "objects/backup/History.h"
#include "objects/backup/HistoryItem.h"
#include "objects/backup/HistoryItems.h"
#include "objects/backup/RestoreManager2.h"
#include "objects/session/Database.h"
#include "objects/backup/RestartInfo.h"
#include "objects/session/State.h"
#include "objects/session/Version.h"
#include "platform/win/MsgBox.h"
#include "wizards/recovery/RecoveryPage_p.h"
#include "wizards/recovery/WizardData.h"
#include "wizards/recovery/ctlUntilTime.h"
#include "wizards/recovery/modMain.h"

#include <QRadioButton>
#include <QResizeEvent>

namespace zemrecovery {

namespace {
using namespace zemobjects;

const char *const DesignTexts[] = {"Restore &last backup.", "Restore a &specified backup from history.",
                                   "Restore a &medium.", "&Continue restoring pages/log."};
const char *const CheckTexts[] = {"Check &last backup", "Check a &specified backup from history",
                                  "Check a &medium"};
const char *const RecoveryTexts[] = {"Restore &last backup",
                                     "Restore a &specified backup from history",
                                     "Restore a &medium", "&Continue restoring increment/Log"};
const QString UntilCaption = QStringLiteral("Restore database &until a specific time.");
const QString DateCaption = QStringLiteral("&Date:");
const QString TimeCaption = QStringLiteral("&Time:");
const QString WizardTitle = QStringLiteral("Recovery Wizard");
const QString NoBackupText = QStringLiteral("No complete data backup found in history.");
const QString CheckDateText = QStringLiteral(" Check the specified date and time.");
constexpr qint32 Release74 = 0x07040000;
constexpr int Left = 8;
constexpr int RowHeight = 24;
} // namespace

ctlWPGRecoveryType::ctlWPGRecoveryType(zempagehost::Framework *framework, WizardData *data,
                                       QWidget *parent)
    : WizardPage(framework, parent)
    , m_data(data)
{
    for (int index = 0; index < int(optType.size()); ++index) {
        optType[index] = new QRadioButton(QString::fromLatin1(DesignTexts[index]), this);
        optType[index]->setProperty("Tag", index);
        // The options stay disabled until InitPage has found out which of them apply.
        optType[index]->setEnabled(false);
    }
    optType[0]->setChecked(true);
    ctlUntil = new ctlUntilTime(UntilCaption, DateCaption, TimeCaption, this);
    for (int index = 1; index < int(optType.size()); ++index)
        setTabOrder(optType[index - 1], optType[index]);
    setTabOrder(optType.back(), ctlUntil);

    // Qt emits clicked for the user's action but not for setChecked, so the changes made in Choose
    // do not come back here.
    for (int index = 0; index < int(optType.size()); ++index)
        connect(optType[index], &QRadioButton::clicked, this, [this, index] {
            Choose(index);
            SetFrameworkButtons();
        });
    connect(ctlUntil, &ctlUntilTime::Changed, this, &ctlWPGRecoveryType::ArrangeControls);
}

void ctlWPGRecoveryType::ShowPage(bool &Cancel)
{
    Cancel = false;
    SetHeader(modMain::ModeString(*m_data, 2200), modMain::ModeString(*m_data, 2201));
    if (!m_data->InitType && !InitPage()) {
        Cancel = true;
        return;
    }
    ctlUntil->Load(m_data->UseUntilDate, m_data->UntilDate);
    ArrangeControls();
    SetFrameworkButtons();
    // With no usable option m_chosen is -1, which must not be used as an index.
    if (m_chosen >= 0)
        SetFocusTarget(optType[size_t(m_chosen)]);
}

void ctlWPGRecoveryType::SetFrameworkButtons()
{
    SetButtons(2, m_chosen >= 0 ? 2 : 1, 0, 2, 0);
}

// Returns the preferred option if it is usable, else the first usable one, else -1. With 3
// preferred but only 1 and 2 usable, the result is 1.
int ctlWPGRecoveryType::Preselect(int preferred) const
{
    // The window may be disabled while the page is made ready: the option's own state counts.
    const auto usable = [this](int index) {
        // isHidden tells whether the option itself was hidden; isVisible would also be false while
        // the page is not yet on screen.
        return optType[size_t(index)]->isEnabledTo(this) && !optType[size_t(index)]->isHidden();
    };
    if (preferred >= 0 && usable(preferred))
        return preferred;
    for (int index = 0; index < int(optType.size()); ++index) {
        if (usable(index))
            return index;
    }
    return -1;
}

void ctlWPGRecoveryType::Choose(int index)
{
    m_chosen = index;
    for (int option = 0; option < int(optType.size()); ++option) {
        // Qt does not let the checked button of an exclusive group be unchecked, so for index -1
        // the exclusiveness is taken off before each button is cleared.
        optType[size_t(option)]->setAutoExclusive(index >= 0);
        optType[size_t(option)]->setChecked(option == index);
    }
}

bool ctlWPGRecoveryType::InitPage()
{
    const bool check = m_data->RecoveryMode == remCheckBackup;
    const bool initialize = m_data->RecoveryMode == remInitialize;
    // CheckTexts has three entries, so the fourth option is handled apart: it gets its text
    // outside a check and is hidden during one.
    for (int index = 0; index < 3; ++index)
        optType[size_t(index)]->setText(
            QString::fromLatin1(check ? CheckTexts[index] : RecoveryTexts[index]));
    if (!check)
        optType[3]->setText(QString::fromLatin1(RecoveryTexts[3]));
    optType[3]->setVisible(!check);

    const auto database = m_data->Database();
    const auto backup = database->Backup();
    const bool restartInfo = !initialize && database->State()->Value() == zemDBStateAdmin;
    // On failure InitType is still false, so the next showing tries the whole preparation again.
    if (!backup->InitForRestoreInit(restartInfo)) {
        RecoveryPage::ShowLastError(*m_data);
        m_data->NextType = false;
        return false;
    }
    const auto restart = database->RestartInfo();
    // NextClick passes this same value when it repeats the search with the until time, so both
    // searches treat the history alike.
    m_histLost = !(initialize || restart->LogEmpty());
    // The search runs without a time limit, because here it only matters whether there is a backup
    // to offer at all.
    m_data->HistoryItem
        = backup->RestoreManager()->CompDataHistory()->LastSaveData(m_histLost, false, QDateTime());
    const bool found = m_data->HistoryItem != nullptr;
    // Each bit of m_offered stands for the type of that number: a mask of 5 offers types 0 and 2
    // but not 1 and 3.
    const auto offered = [this](int type) { return ((m_offered >> type) & 1u) != 0; };
    optType[0]->setEnabled(found && offered(retLast));
    optType[1]->setEnabled(found && offered(retSelect));
    optType[2]->setEnabled(offered(retMedium));
    optType[3]->setEnabled(m_data->RecoveryMode == remNormal && restart->LogEmpty()
                           && offered(retContinue));

    // This is only a wish, since Preselect passes over options that are disabled or hidden.
    // Without a backup in the history it is the medium. With one it is to continue, except when
    // the instance is restartable and either the mode is not normal or the log is not empty; then
    // it is the last backup.
    int preferred = retMedium;
    if (found) {
        if (restart->Restartable())
            preferred = m_data->RecoveryMode == remNormal && restart->LogEmpty() ? retContinue
                                                                                 : retLast;
        else
            preferred = retContinue;
    }
    Choose(Preselect(preferred));

    // Only the AMB instance type needs at least the version number Release74 for an until time;
    // the others get it without a version test.
    const bool untilAllowed = database->InstanceType() != zemInstanceTypeAMB
                              || database->Version()->Number() >= Release74;
    ctlUntil->setVisible(!check && untilAllowed);
    m_data->InitType = true;
    // Makes the next NextClick run in full, even if the same option is chosen again.
    m_data->NextType = false;
    return true;
}

void ctlWPGRecoveryType::NextClick(bool &Cancel)
{
    Cancel = false;
    if (m_chosen < 0) {
        Cancel = true;
        return;
    }
    const QDateTime until = ctlUntil->Value();
    // During a check the control is hidden, and a choice left in it must not limit the search.
    const bool chosenUntil = ctlUntil->Chosen() && !ctlUntil->isHidden();
    // Going on again with an unchanged choice keeps the plan and what the later pages hold, such
    // as the selected incrementals. The dates are compared only if an until time is in use.
    if (m_chosen == m_data->RecoveryType && m_data->NextType
        && chosenUntil == m_data->UseUntilDate && (!chosenUntil || until == m_data->UntilDate))
        return;
    // What the later pages prepared belongs to the former choice, so each has to start again.
    m_data->InitMedia = false;
    m_data->InitHistory = false;
    m_data->InitSelect = false;
    m_data->InitExternal = false;
    m_data->InitStart = false;
    m_data->RecoveryType = RecoveryTypeConstants(m_chosen);
    m_data->RecoveryTypeText = modMain::GetRecoveryTypeText(m_chosen);
    m_data->UseUntilDate = chosenUntil;
    m_data->UntilDate = until;

    const auto database = m_data->Database();
    const auto backup = database->Backup();
    const auto planner = backup->RestoreManager();
    // InitPage searched without a time limit; with an until time another backup, or none, may be
    // the right one.
    if (m_chosen == retLast || m_chosen == retSelect) {
        m_data->HistoryItem
            = planner->CompDataHistory()->LastSaveData(m_histLost, chosenUntil, until);
        if (!m_data->HistoryItem) {
            platform::win::MsgBox(NoBackupText + (chosenUntil ? CheckDateText : QString()),
                                  platform::win::vbExclamation, WizardTitle);
            Cancel = true;
            return;
        }
    }
    if (m_chosen == retLast || m_chosen == retContinue) {
        if (!RecoveryPage::ReadRestoreHistory(*m_data)) {
            Cancel = true;
            return;
        }
        // The item came from the complete data history; the planner is given the entry with the
        // same key and label from the restore history just read.
        if (m_data->HistoryItem)
            m_data->HistoryItem = planner->RestoreHistory()->ItemBySysKeyAndLabel(
                m_data->HistoryItem->SysKey(), m_data->HistoryItem->Label());
    }
    // The old plan is dropped for every kind of recovery, but only the last backup and the
    // continued restore are prepared here. For a medium, the start page prepares the plan once the
    // medium is known.
    planner->Reset();
    if (m_chosen == retLast || m_chosen == retContinue) {
        if (m_chosen == retLast)
            planner->PrepareForRestoreSelectedSave(m_data->HistoryItem, true, chosenUntil, until);
        else
            planner->PrepareForRestoreContinue(true, chosenUntil, until);
        m_data->SelectMedium = planner->CheckForSelectMedium();
    }
    m_data->NextType = true;
}

void ctlWPGRecoveryType::resizeEvent(QResizeEvent *event)
{
    WizardPage::resizeEvent(event);
    ArrangeControls();
}

// The four rows start at 0, 24, 48 and 72, and the until area at 96 plus QuadGap. A hidden option
// keeps its row, so nothing moves up during a check.
void ctlWPGRecoveryType::ArrangeControls()
{
    int top = 0;
    for (QRadioButton *option : optType) {
        option->setGeometry(Left, top, qMax(0, width() - Left), RowHeight);
        top += RowHeight;
    }
    top += RecoveryPage::QuadGap;
    ctlUntil->setGeometry(Left, top, qMax(0, width() - 2 * Left), ctlUntil->AreaHeight());
}

} // namespace zemrecovery
