#pragma once

#include "objects/session/Database.h"
#include "wizards/common/WizardPage.h"

#include <QMetaObject>

#include <memory>

class QLabel;

namespace zemstatus {
class ProgressBar;
}

namespace zemrecovery {

class WizardData;
struct ItemsHost;

// The page shown while a restore, check or restart command runs: the progress the instance
// reports and the item list; Cancel asks and stops the running command. Nothing is owned.
class ctlWPGRecoveryState final : public zemwizcommon::WizardPage
{
    Q_OBJECT

public:
    ctlWPGRecoveryState(zempagehost::Framework *framework, WizardData *data, ItemsHost *items,
                        QWidget *parent = nullptr);
    ~ctlWPGRecoveryState() override;

    void ShowPage(bool &Cancel) override;
    // Always sets Cancel; the wizard moves on when the command returns.
    void CancelClick(bool &Cancel) override;
    // The progress of the running command.
    void Refresh();
    // The user confirmed Cancel since the run began; the window clears it for every run.
    bool CancelRequested() const { return m_cancelRequested; }
    void ClearCancelRequest() { m_cancelRequested = false; }
    // The run ended; when a confirmed cancel came after its restore had finished, the page
    // shows the end and says so over the wizard before the result's page.
    void RestoreEnded(bool completed);

    zemstatus::ProgressBar *pgbState = nullptr;
    QLabel *lblState = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void oDB_BackupState(zemobjects::ZEMBackupStateActionConstants Action);
    void ArrangeControls();
    void AskToCancel();

    WizardData *m_data = nullptr;
    ItemsHost *m_items = nullptr;
    std::shared_ptr<zemobjects::Database> m_oDB;
    QMetaObject::Connection m_connection;
    bool m_cancelRequested = false;
    bool m_questionWaits = false;
};

} // namespace zemrecovery
