#pragma once

#include "wizards/common/WizardPage.h"

namespace platform::controls {
class ListItem;
class ListView;
} // namespace platform::controls
namespace zemlabel {
class Label;
}

namespace zemrecovery {

class WizardData;

// Which incremental backups of the plan the restore uses; every tick goes straight to the
// planner, and the list shows the planner's selection after each. The state is not owned.
class ctlWPGRecoverySelect final : public zemwizcommon::WizardPage
{
    Q_OBJECT

public:
    ctlWPGRecoverySelect(zempagehost::Framework *framework, WizardData *data,
                         QWidget *parent = nullptr);

    void ShowPage(bool &Cancel) override;

    zemlabel::Label *lblInfo = nullptr;
    platform::controls::ListView *lvwSelect = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void InitPage();
    void ItemChecked(platform::controls::ListItem *row);
    void ShowSelection();
    void ArrangeControls();

    WizardData *m_data = nullptr;
    bool m_filling = false;
};

} // namespace zemrecovery
