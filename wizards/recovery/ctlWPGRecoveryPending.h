#pragma once

#include "wizards/common/WizardPage.h"

namespace zemrecovery {

// A page of the wizard's table whose controls are not built yet; the router never leads to it.
class ctlWPGRecoveryPending final : public zemwizcommon::WizardPage
{
    Q_OBJECT

public:
    using WizardPage::WizardPage;

    void ShowPage(bool &Cancel) override { Cancel = true; }
};

} // namespace zemrecovery
