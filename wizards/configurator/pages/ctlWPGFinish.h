#pragma once

#include "wizards/common/WizardPage.h"

namespace platform::ipc {
class InstanceNotifier;
}
namespace zemassets {
class Resource;
}
namespace zemlabel {
class Label;
}

namespace zemconfigurator {

class WizardData;

// The task's result, each time it is shown announced to the main program as a refresh of the
// instance; Back lets every task page read the instance again. Nothing handed in is owned; a
// null notifier announces nothing.
class ctlWPGFinish final : public zemwizcommon::WizardPage
{
    Q_OBJECT

public:
    ctlWPGFinish(zempagehost::Framework *framework, WizardData *data, zemassets::Resource *resource,
                 platform::ipc::InstanceNotifier *notifier, QWidget *parent = nullptr);

    void ShowPage(bool &Cancel) override;
    void BackClick(bool &Cancel) override;

    zemlabel::Label *lblInfo = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    WizardData *m_data = nullptr;
    platform::ipc::InstanceNotifier *m_notifier = nullptr;
};

} // namespace zemconfigurator
