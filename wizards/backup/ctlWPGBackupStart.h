#pragma once

#include "wizards/common/WizardPage.h"

class QLabel;

namespace platform::controls {
class RichTextBox;
}

namespace zembackup {

class WizardData;

// The summary of the chosen settings and the User button "Start", which runs the save. The
// state is not owned.
class ctlWPGBackupStart final : public zemwizcommon::WizardPage
{
    Q_OBJECT

public:
    ctlWPGBackupStart(zempagehost::Framework *framework, WizardData *data,
                      QWidget *parent = nullptr);

    void ShowPage(bool &Cancel) override;
    // Runs the save while the progress page is shown; Cancel when it failed for another
    // reason than the user's cancel (reported in a message box).
    void UserClick(bool &Cancel) override;

    QLabel *lblText = nullptr;
    platform::controls::RichTextBox *rtbStart = nullptr;
    QLabel *lblStart = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    WizardData *m_data = nullptr;
};

} // namespace zembackup
