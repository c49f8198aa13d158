#pragma once

#include "wizards/common/WizardPage.h"

class QLabel;

namespace zemlabel {
class Label;
}

namespace zemrecovery {

class LogNumberBox;
class WizardData;

// The first log file number of a restore from a log medium that no external backup tool
// serves. The state is not owned.
class ctlWPGRecoveryLogNum final : public zemwizcommon::WizardPage
{
    Q_OBJECT

public:
    ctlWPGRecoveryLogNum(zempagehost::Framework *framework, WizardData *data,
                         QWidget *parent = nullptr);

    void ShowPage(bool &Cancel) override;
    void NextClick(bool &Cancel) override;

    zemlabel::Label *lblMedium = nullptr;
    QLabel *lblLogNum = nullptr;
    LogNumberBox *updLogNum = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void InitPage();
    void ArrangeControls();
    void SetFrameworkButtons();

    WizardData *m_data = nullptr;
};

} // namespace zemrecovery
