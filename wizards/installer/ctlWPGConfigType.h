#pragma once

#include "wizards/common/WizardPage.h"

#include <array>

class QRadioButton;

namespace zemlabel {
class Label;
}

namespace zeminstaller {

class Wizard;

// Desktop, custom or saved template: how a new instance is configured. Next starts the
// configuration afresh. The engine is not owned.
class ctlWPGConfigType final : public zemwizcommon::WizardPage
{
    Q_OBJECT

public:
    ctlWPGConfigType(zempagehost::Framework *framework, Wizard *wizard, QWidget *parent = nullptr);

    void ShowPage(bool &Cancel) override;
    void InitPage();
    void NextClick(bool &Cancel) override;

    std::array<QRadioButton *, 3> optType{};
    std::array<zemlabel::Label *, 3> lblInfo{};

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void SetFrameworkButtons();
    void ArrangeControls();

    Wizard *m_wizard = nullptr;
};

} // namespace zeminstaller
