#pragma once

#include "wizards/common/WizardPage.h"

#include <functional>

namespace zemassets {
class Resource;
}
namespace zemlabel {
class Label;
}

namespace zemrecovery {

class WizardData;
struct ItemsHost;

// After a failed restore command: the error, the failed step marked in the item list, Start
// or Continue to repeat the command, Back to the page it was sent from, Cancel. Nothing is
// owned.
class ctlWPGRecoveryError final : public zemwizcommon::WizardPage
{
    Q_OBJECT

public:
    ctlWPGRecoveryError(zempagehost::Framework *framework, WizardData *data, ItemsHost *items,
                        zemassets::Resource *resource, QWidget *parent = nullptr);

    void ShowPage(bool &Cancel) override;
    void BackClick(bool &Cancel) override;
    void UserClick(bool &Cancel) override;
    void CancelClick(bool &Cancel) override;
    void SetAfterCancel(std::function<void()> after) { m_afterCancel = std::move(after); }

    zemlabel::Label *lblError = nullptr;
    zemlabel::Label *lblInfo = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void ArrangeControls();

    WizardData *m_data = nullptr;
    ItemsHost *m_items = nullptr;
    std::function<void()> m_afterCancel;
};

} // namespace zemrecovery
