#pragma once

#include "objects/session/Database.h"
#include "wizards/common/WizardPage.h"

#include <QMetaObject>

#include <memory>

class QLabel;

namespace platform::controls {
class RichTextBox;
}
namespace zemstatus {
class ProgressBar;
}

namespace zembackup {

class WizardData;

// The page shown while a save command runs: the progress the instance reports and the
// summary; Cancel asks and stops the running command. The state is not owned.
class ctlWPGBackupState final : public zemwizcommon::WizardPage
{
    Q_OBJECT

public:
    ctlWPGBackupState(zempagehost::Framework *framework, WizardData *data,
                      QWidget *parent = nullptr);
    ~ctlWPGBackupState() override;

    void ShowPage(bool &Cancel) override;
    // Always sets Cancel; the wizard moves on when the command returns.
    void CancelClick(bool &Cancel);
    // After the save step returned: a stop the user asked for that came after the save had
    // completed is told, since the result page follows instead of the canceled page.
    void SaveStepEnded(bool completed);

    zemstatus::ProgressBar *pgbState = nullptr;
    QLabel *lblState = nullptr;
    platform::controls::RichTextBox *rtbState = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void oDB_BackupState(zemobjects::ZEMBackupStateActionConstants Action);
    // The cancel question and the stop on Yes.
    void AskToCancel();

    WizardData *m_data = nullptr;
    std::shared_ptr<zemobjects::Database> m_oDB;
    QMetaObject::Connection m_connection;
    bool m_stopAsked = false;
    bool m_questionWaits = false;
};

} // namespace zembackup
