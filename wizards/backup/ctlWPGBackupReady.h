#pragma once

#include "wizards/common/WizardPage.h"

class QLabel;

namespace platform::controls {
class RichTextBox;
}
namespace zemstatus {
class ProgressBar;
}
namespace zemwizcommon {
class clsRichText;
}
namespace platform::ipc {
class InstanceNotifier;
}

namespace zembackup {

class WizardData;

// The end of a successful backup action: what the server reported of the new backup, or the
// new state of the automatic log backup. The state and the notifier are not owned.
class ctlWPGBackupReady final : public zemwizcommon::WizardPage
{
    Q_OBJECT

public:
    ctlWPGBackupReady(zempagehost::Framework *framework, WizardData *data,
                      platform::ipc::InstanceNotifier *notifier, QWidget *parent = nullptr);

    void ShowPage(bool &Cancel) override;

    zemstatus::ProgressBar *pgbState = nullptr;
    QLabel *lblState = nullptr;
    platform::controls::RichTextBox *rtbReady = nullptr;
    QLabel *lblText = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void AddResult(zemwizcommon::clsRichText &oRichText);

    WizardData *m_data = nullptr;
    platform::ipc::InstanceNotifier *m_notifier = nullptr;
};

} // namespace zembackup
