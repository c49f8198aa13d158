#pragma once

#include "wizards/common/WizardPage.h"

#include <memory>

class QLabel;

namespace zemobjects {
class RestoreItem;
}
namespace zemlabel {
class Label;
}
namespace zemstatus {
class ProgressBar;
}

namespace zemrecovery {

class WizardData;
struct ItemsHost;
class ctlUntilTime;

// After a step of a history plan while more steps follow: what the step transferred, the next
// step made the active one, Continue to restore it and, for a restartable instance, Restart.
// Nothing is owned.
class ctlWPGRecoveryContinue final : public zemwizcommon::WizardPage
{
    Q_OBJECT

public:
    ctlWPGRecoveryContinue(zempagehost::Framework *framework, WizardData *data, ItemsHost *items,
                           QWidget *parent = nullptr);

    void ShowPage(bool &Cancel) override;
    void UserClick(bool &Cancel) override;
    void User2Click(bool &Cancel) override;
    void CancelClick(bool &Cancel) override;
    // Runs after a confirmed Cancel ended the restore on the server: the instance line and
    // the announcement of the refreshed instance.
    void SetAfterCancel(std::function<void()> after) { m_afterCancel = std::move(after); }

    zemstatus::ProgressBar *pgbState = nullptr;
    QLabel *lblState = nullptr;
    zemlabel::Label *lblInfo = nullptr;
    ctlUntilTime *ctlUntil = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void ArrangeControls();
    void StoreUntil();

    WizardData *m_data = nullptr;
    ItemsHost *m_items = nullptr;
    std::function<void()> m_afterCancel;
    bool m_showUntil = false;
    // The backup whose restore the server refused: shown again, it stays the next one.
    std::weak_ptr<zemobjects::RestoreItem> m_refused;
};

} // namespace zemrecovery
