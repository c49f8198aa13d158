#include "wizards/backup/ctlWPGBackupState.h"

#include "controls/status/ProgressBar.h"
#include "objects/backup/Backup.h"
#include "objects/backup/BackupResult.h"
#include "objects/backup/BackupState.h"
#include "objects/backup/modBackupState.h"
#include "platform/controls/RichTextBox.h"
#include "platform/win/MsgBox.h"
#include "wizards/backup/BackupPage_p.h"
#include "wizards/backup/WizardData.h"
#include "wizards/backup/modResource.h"
#include "wizards/common/StateQuestion.h"

#include <QLabel>
#include <QResizeEvent>
#include <QTimer>

#include <utility>

namespace zembackup {

namespace {
const QString StartCaption = QStringLiteral("Start");
const QString ConfirmTitle = QStringLiteral("Confirm");
const QString EndedText = QStringLiteral("The backup had already finished; it was not canceled.");
constexpr int FullPercent = 100;
constexpr int BarHeight = 20;
constexpr int LabelHeight = 20;
constexpr int QuestionRetryMs = 10;
} // namespace

ctlWPGBackupState::ctlWPGBackupState(zempagehost::Framework *framework, WizardData *data,
                                     QWidget *parent)
    : WizardPage(framework, parent)
    , m_data(data)
{
    pgbState = new zemstatus::ProgressBar(this);
    pgbState->SetPercent(0);
    lblState = BackupPage::NewBoldLabel(this);
    rtbState = BackupPage::NewTextBox(this);
}

ctlWPGBackupState::~ctlWPGBackupState()
{
    QObject::disconnect(m_connection);
}

void ctlWPGBackupState::ShowPage(bool &Cancel)
{
    Cancel = false;
    SetHeader(modResource::LoadResString(2600),
                          modResource::LoadResStringArg(2601, m_data->BackupTypeText));
    const auto database = m_data->Database();
    if (m_oDB != database) {
        QObject::disconnect(m_connection);
        m_oDB = database;
        m_connection = connect(database.get(), &zemobjects::Database::BackupState, this,
                               &ctlWPGBackupState::oDB_BackupState, Qt::DirectConnection);
    }
    const auto result = database->Backup()->BackupResult();
    BackupPage::ShowTransferred(pgbState, lblState, *m_data, result->Percent(),
                                result->TransferredPages());
    BackupPage::ShowSummary(rtbState, *m_data);
    SetButtons(0, 0, 1, 2, 0, StartCaption);
}

void ctlWPGBackupState::oDB_BackupState(zemobjects::ZEMBackupStateActionConstants Action)
{
    if (Action != zemobjects::zemBSRefresh || !m_oDB)
        return;
    const auto state = m_oDB->Backup()->BackupState();
    BackupPage::ShowTransferred(pgbState, lblState, *m_data, state->Percent(),
                                state->TransferredPages());
}

void ctlWPGBackupState::CancelClick(bool &Cancel)
{
    Cancel = true;
    // A question open inside a reading of the progress would hold every further read until it
    // is answered: it waits for the read, and the progress goes on behind it.
    zemwizcommon::AskWhenNotPolling(this, m_questionWaits, QuestionRetryMs,
                                    [this] { AskToCancel(); });
}

void ctlWPGBackupState::AskToCancel()
{
    using namespace platform::win;
    if (MsgBox(modResource::LoadResString(1100), vbQuestion | vbYesNo, ConfirmTitle) != vbYes
        || !m_oDB)
        return;
    // The question held the save's reply back, and the stop may also cross a reply already
    // on its way: the session keeps a reply that came first as the save's own result.
    m_stopAsked = true;
    m_oDB->Cancel();
}

void ctlWPGBackupState::SaveStepEnded(bool completed)
{
    if (!std::exchange(m_stopAsked, false) || !completed)
        return;
    // The box stands over this page: it shows the save's end, not the last progress read.
    if (m_oDB)
        BackupPage::ShowTransferred(pgbState, lblState, *m_data, FullPercent,
                                    m_oDB->Backup()->BackupResult()->TransferredPages());
    platform::win::MsgBox(EndedText, platform::win::vbInformation, ConfirmTitle);
}

void ctlWPGBackupState::resizeEvent(QResizeEvent *event)
{
    WizardPage::resizeEvent(event);
    pgbState->setGeometry(0, 0, width(), BarHeight);
    lblState->setGeometry(0, BarHeight + 4, width(), LabelHeight);
    const int top = lblState->y() + LabelHeight + BackupPage::Gap;
    rtbState->setGeometry(0, top, width(), qMax(0, height() - top - BackupPage::Gap));
}

} // namespace zembackup
