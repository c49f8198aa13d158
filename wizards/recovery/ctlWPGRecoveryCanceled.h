#pragma once

#include "wizards/common/WizardPage.h"

namespace zemassets {
class Resource;
}
namespace zemlabel {
class Label;
}

namespace zemrecovery {

class WizardData;
struct ItemsHost;

// The last page after a canceled restore: the item list as the restore left it, and Close.
// It releases the session's backup objects. Nothing is owned.
class ctlWPGRecoveryCanceled final : public zemwizcommon::WizardPage
{
    Q_OBJECT

public:
    ctlWPGRecoveryCanceled(zempagehost::Framework *framework, WizardData *data, ItemsHost *items,
                           zemassets::Resource *resource, QWidget *parent = nullptr);

    void ShowPage(bool &Cancel) override;

    zemlabel::Label *lblCanceled = nullptr;
    zemlabel::Label *lblInfo = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void ArrangeControls();

    WizardData *m_data = nullptr;
    ItemsHost *m_items = nullptr;
};

} // namespace zemrecovery
