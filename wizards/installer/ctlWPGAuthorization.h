#pragma once

#include "wizards/common/WizardPage.h"

class QLabel;
class QLineEdit;

namespace zeminstaller {

class Wizard;

// The name and password of the instance's first operator; for an instance that is initialised
// Next logs on to it at once. The engine is not owned.
class ctlWPGAuthorization final : public zemwizcommon::WizardPage
{
    Q_OBJECT

public:
    ctlWPGAuthorization(zempagehost::Framework *framework, Wizard *wizard,
                        QWidget *parent = nullptr);

    void ShowPage(bool &Cancel) override;
    void InitPage();
    void NextClick(bool &Cancel) override;

    QLabel *imgUser = nullptr;
    QLabel *lblZEM = nullptr;
    QLineEdit *txtZEMUser = nullptr;
    QLineEdit *txtZEMPassword = nullptr;
    QLabel *lblZEMConfirm = nullptr;
    QLineEdit *txtZEMConfirm = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void SetFrameworkButtons();

    Wizard *m_wizard = nullptr;
};

} // namespace zeminstaller
