#pragma once

#include "wizards/common/WizardPage.h"

class QLabel;
class QLineEdit;
class QRadioButton;

namespace zemstatus {
class ProgressBar;
}

namespace zembackup {

class WizardData;

// The medium is full: the user names a new location (or ignores the medium where that is
// allowed) and continues the save with "Continue". The state is not owned.
class ctlWPGBackupReplace final : public zemwizcommon::WizardPage
{
    Q_OBJECT

public:
    ctlWPGBackupReplace(zempagehost::Framework *framework, WizardData *data,
                        QWidget *parent = nullptr);

    void ShowPage(bool &Cancel) override;
    // Continues the save while the progress page is shown; Cancel when a replace failed for
    // another reason than the user's cancel (reported in a message box).
    void UserClick(bool &Cancel) override;
    // Asks; Yes cancels the interrupted save, No sets Cancel.
    void CancelClick(bool &Cancel);

    zemstatus::ProgressBar *pgbState = nullptr;
    QLabel *lblState = nullptr;
    QLabel *lblText = nullptr;
    QRadioButton *optReplace = nullptr;
    QLabel *lblLocation = nullptr;
    QLineEdit *txtLocation = nullptr;
    QRadioButton *optIgnore = nullptr;
    QLabel *lblIgnore = nullptr;
    QLabel *lblContinue = nullptr;

    // Yes on the cancel question cancels the interrupted save; the canceled page follows.
    static bool ConfirmCancel(WizardData &data);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void SetFrameworkButtons();

    WizardData *m_data = nullptr;
};

} // namespace zembackup
