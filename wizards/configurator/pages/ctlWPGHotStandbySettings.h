#pragma once

#include "wizards/common/WizardPage.h"

#include <array>

class QRadioButton;

namespace zemlabel {
class Label;
}

namespace zemconfigurator {

class WizardData;

// The choice of the hot standby job: enable or disable, add or remove standby instances, or
// start and stop them, each offered as far as the instance's cluster allows. The state is not
// owned.
class ctlWPGHotStandbySettings final : public zemwizcommon::WizardPage
{
    Q_OBJECT

public:
    ctlWPGHotStandbySettings(zempagehost::Framework *framework, WizardData *data,
                             QWidget *parent = nullptr);

    void ShowPage(bool &Cancel) override;
    void InitPage();
    void NextClick(bool &Cancel) override;

    std::array<QRadioButton *, 3> optHotStandbySetting{};
    std::array<zemlabel::Label *, 3> lblInfo{};

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void ArrangeControls();

    WizardData *m_data = nullptr;
    int m_selected = 0;
};

} // namespace zemconfigurator
