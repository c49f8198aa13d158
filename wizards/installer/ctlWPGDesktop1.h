#pragma once

#include "wizards/common/WizardPage.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;

namespace zeminstaller {

class Wizard;

// First desktop page: instance name, data size in MB, tutorial and the database system
// administrator. The engine is not owned.
class ctlWPGDesktop1 final : public zemwizcommon::WizardPage
{
    Q_OBJECT

public:
    ctlWPGDesktop1(zempagehost::Framework *framework, Wizard *wizard, QWidget *parent = nullptr);

    void ShowPage(bool &Cancel) override;
    void InitPage();
    void NextClick(bool &Cancel) override;

    QLineEdit *txtDatabase = nullptr;
    QLineEdit *txtSize = nullptr;
    QCheckBox *chkLoadTutorial = nullptr;
    QGroupBox *fraUser = nullptr;
    QLineEdit *txtDBAUser = nullptr;
    QLineEdit *txtDBAPassword = nullptr;
    QLineEdit *txtDBAConfirm = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void SetFrameworkButtons();

    Wizard *m_wizard = nullptr;
};

} // namespace zeminstaller
