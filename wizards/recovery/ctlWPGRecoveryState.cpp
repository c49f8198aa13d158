#include "wizards/recovery/ctlWPGRecoveryState.h"

#include "controls/status/ProgressBar.h"
#include "objects/backup/Backup.h"
#include "objects/backup/BackupState.h"
#include "platform/win/MsgBox.h"
#include "wizards/recovery/RecoveryPage_p.h"
#include "wizards/recovery/WizardData.h"
#include "wizards/recovery/ctlWPGRecoveryItems.h"
#include "wizards/recovery/modMain.h"
#include "wizards/recovery/modResource.h"

#include <QLabel>
#include <QResizeEvent>

namespace zemrecovery {

namespace {
const QString Key = QStringLiteral("STATE");
const QString StartCaption = QStringLiteral("Start");
const QString ConfirmTitle = QStringLiteral("Confirm");
const QString RestartingSubtitle = QStringLiteral("Restarting database instance.");
const QString RestartingText = QStringLiteral("Please wait while restarting database instance.");
constexpr int BarHeight = 20;
constexpr int LabelHeight = 20;
} // namespace

ctlWPGRecoveryState::ctlWPGRecoveryState(zempagehost::Framework *framework, WizardData *data,
                                         ItemsHost *items, QWidget *parent)
    : WizardPage(framework, parent)
    , m_data(data)
    , m_items(items)
{
    pgbState = new zemstatus::ProgressBar(this);
    pgbState->SetPercent(0);
    lblState = RecoveryPage::NewBoldLabel(this);
    lblState->setText(QStringLiteral("<State>"));
}

ctlWPGRecoveryState::~ctlWPGRecoveryState()
{
    QObject::disconnect(m_connection);
}

void ctlWPGRecoveryState::ShowPage(bool &Cancel)
{
    Cancel = false;
    const bool check = m_data->RecoveryMode == remCheckBackup;
    const bool restart = m_data->RecoveryCommand == recCmdRestart;
    SetHeader(modMain::ModeString(*m_data, 2700),
              check     ? modResource::LoadResString(2711)
              : restart ? RestartingSubtitle
                        : modResource::LoadResString(2701));
    m_items->Take(this, Key);
    const auto database = m_data->Database();
    if (m_oDB != database) {
        QObject::disconnect(m_connection);
        m_oDB = database;
        m_connection = connect(database.get(), &zemobjects::Database::BackupState, this,
                               &ctlWPGRecoveryState::oDB_BackupState, Qt::DirectConnection);
    }
    if (restart) {
        pgbState->SetPercent(100);
        lblState->setText(RestartingText);
    } else {
        RecoveryPage::ShowProgress(pgbState, lblState, *m_data, 0, 0);
    }
    ArrangeControls();
    SetButtons(0, 0, 1, 2, 0, StartCaption);
}

void ctlWPGRecoveryState::Refresh()
{
    if (!m_oDB)
        return;
    const auto state = m_oDB->Backup()->BackupState();
    RecoveryPage::ShowProgress(pgbState, lblState, *m_data, state->Percent(),
                               state->TransferredPages());
}

void ctlWPGRecoveryState::oDB_BackupState(zemobjects::ZEMBackupStateActionConstants Action)
{
    if (Action == zemobjects::zemBSRefresh)
        Refresh();
}

void ctlWPGRecoveryState::CancelClick(bool &Cancel)
{
    using namespace platform::win;
    if (MsgBox(modMain::ModeString(*m_data, 1100), vbQuestion | vbYesNo, ConfirmTitle) == vbYes
        && m_oDB) {
        m_cancelRequested = true;
        m_oDB->Cancel();
    }
    Cancel = true;
}

void ctlWPGRecoveryState::resizeEvent(QResizeEvent *event)
{
    WizardPage::resizeEvent(event);
    ArrangeControls();
}

void ctlWPGRecoveryState::ArrangeControls()
{
    pgbState->setGeometry(0, 0, width(), BarHeight);
    lblState->setGeometry(0, BarHeight + RecoveryPage::Gap, width(), LabelHeight);
    const int top = lblState->y() + LabelHeight + RecoveryPage::DoubleGap;
    if (m_items->HeldBy(Key) && m_items->list)
        m_items->list->setGeometry(0, top,
                                   width(), qMax(0, height() - top - RecoveryPage::DoubleGap));
}

} // namespace zemrecovery
