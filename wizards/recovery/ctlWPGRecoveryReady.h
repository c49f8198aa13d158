#pragma once

#include "wizards/common/WizardPage.h"

class QLabel;

namespace platform::ipc {
class InstanceNotifier;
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

// The end of a restore or check: the final figures, the item list and where the instance
// stands (online, restartable, not yet restartable, checked); Restart brings a restartable
// instance online, optionally up to a time. Back starts another recovery at the type page.
// Nothing is owned.
class ctlWPGRecoveryReady final : public zemwizcommon::WizardPage
{
    Q_OBJECT

public:
    ctlWPGRecoveryReady(zempagehost::Framework *framework, WizardData *data, ItemsHost *items,
                        platform::ipc::InstanceNotifier *notifier, QWidget *parent = nullptr);

    void ShowPage(bool &Cancel) override;
    void BackClick(bool &Cancel) override;
    void UserClick(bool &Cancel) override;

    zemstatus::ProgressBar *pgbState = nullptr;
    QLabel *lblState = nullptr;
    zemlabel::Label *lblReady = nullptr;
    ctlUntilTime *ctlUntil = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void ArrangeControls();
    void StoreUntil();
    void AnnounceRefresh();

    WizardData *m_data = nullptr;
    ItemsHost *m_items = nullptr;
    platform::ipc::InstanceNotifier *m_notifier = nullptr;
    bool m_untilOffered = false;
};

} // namespace zemrecovery
