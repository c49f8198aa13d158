#pragma once

#include "wizards/common/WizardPage.h"

#include <array>

class QRadioButton;

namespace zemlabel {
class Label;
}

namespace zemmaintenance {

class WizardData;

// The check-type page: the check of all data in ONLINE, of all data clearing the converter in
// ADMIN, or of one table. Showing it ticks the option of CheckData.Setting; Next stores the
// option ticked then or clicked since. The state is not owned.
class ctlWPGCheckData final : public zemwizcommon::WizardPage
{
    Q_OBJECT

public:
    ctlWPGCheckData(zempagehost::Framework *framework, WizardData *data,
                    QWidget *parent = nullptr);

    void ShowPage(bool &Cancel) override;
    void NextClick(bool &Cancel) override;

    std::array<QRadioButton *, 3> optCheckData{};
    std::array<zemlabel::Label *, 3> lblInfo{};

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void ArrangeControls();

    WizardData *m_data = nullptr;
    int m_index = 0;
};

} // namespace zemmaintenance
