#pragma once

#include "wizards/common/WizardPage.h"

#include <array>

class QLabel;
class QLineEdit;
class QRadioButton;

namespace zemlabel {
class Label;
}

namespace zeminstaller {

class Wizard;

// The creation mode: create and start the instance with its database system administrator,
// or create it for a restore by the recovery wizard. The engine is not owned.
class ctlWPGInstallMode final : public zemwizcommon::WizardPage
{
    Q_OBJECT

public:
    ctlWPGInstallMode(zempagehost::Framework *framework, Wizard *wizard, QWidget *parent = nullptr);

    void ShowPage(bool &Cancel) override;
    void InitPage();
    void NextClick(bool &Cancel) override;

    std::array<QRadioButton *, 2> optMode{};
    QLabel *imgUser = nullptr;
    QLabel *lblDBA = nullptr;
    QLabel *lblDBAUser = nullptr;
    QLineEdit *txtDBAUser = nullptr;
    QLabel *lblDBAPassword = nullptr;
    QLineEdit *txtDBAPassword = nullptr;
    QLabel *lblDBAConfirm = nullptr;
    QLineEdit *txtDBAConfirm = nullptr;
    zemlabel::Label *lblInfo = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void SetFrameworkButtons();
    void ArrangeControls();
    void optMode_Click(int Index);
    void SelectMode(int index);

    Wizard *m_wizard = nullptr;
};

} // namespace zeminstaller
