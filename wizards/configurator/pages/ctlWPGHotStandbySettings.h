#pragma once

#include "wizards/common/WizardPage.h"

#include <array>

class QRadioButton;

namespace zemlabel {
class Label;
}

namespace zemconfigurator {

class WizardData;

// The choice of the hot standby job (page 10): enable or disable the system, add or remove
// standby instances, start or stop them; each offered as the instance's hot standby
// configuration allows, with its explanation below it. The state is not owned.
class ctlWPGHotStandbySettings final : public zemwizcommon::WizardPage
{
    Q_OBJECT

public:
    ctlWPGHotStandbySettings(zempagehost::Framework *framework, WizardData *data,
                             QWidget *parent = nullptr);

    void ShowPage(bool &Cancel) override;
    // Offers the jobs of the configuration as last read; the selection stays where it is.
    void InitPage();
    void NextClick(bool &Cancel) override;

    std::array<QRadioButton *, 3> optHotStandbySetting{};
    std::array<zemlabel::Label *, 3> lblInfo{};
    int SelectedIndex() const { return m_selected; }
    // Whether the configuration offers each job (the options read as disabled while the
    // window is, during a step).
    bool Offered(int index) const { return m_offered[size_t(index)]; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void ArrangeControls();

    WizardData *m_data = nullptr;
    int m_selected = 0;
    std::array<bool, 3> m_offered{true, false, false};
};

} // namespace zemconfigurator
