#pragma once

#include "wizards/common/WizardPage.h"

class QLabel;
class QLineEdit;

namespace zemlabel {
class Label;
}

namespace zemconfigurator {

class WizardData;

// The database administrator's logon of the database-user task (page 14): Next logs on to the
// instance's SQL layer, refuses a user who is not an administrator and opens the list of the
// users this administrator owns for the next page. The logon stays in the task data. The state
// is not owned.
class ctlWPGSQLUserConnect final : public zemwizcommon::WizardPage
{
    Q_OBJECT

public:
    ctlWPGSQLUserConnect(zempagehost::Framework *framework, WizardData *data,
                         QWidget *parent = nullptr);

    void ShowPage(bool &Cancel) override;
    void NextClick(bool &Cancel) override;

    QLabel *lblDBA = nullptr;
    QLabel *lblUser = nullptr;
    QLineEdit *txtUser = nullptr;
    QLabel *lblPassword = nullptr;
    QLineEdit *txtPassword = nullptr;
    zemlabel::Label *lblInfo = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void txtUser_Change();
    void SetFrameworkButtons();
    void ArrangeControls();

    WizardData *m_data = nullptr;
};

} // namespace zemconfigurator
