#pragma once

#include "wizards/common/RequiredStateRule.h"

namespace zemrecovery {

class WizardData;

// The recovery wizard's operational-state page: a recovery needs the instance in ADMIN. The
// state is not owned.
class RecoveryDBState final : public zemwizcommon::RequiredStateRule
{
public:
    RecoveryDBState(WizardData *data, std::function<void()> refresh);

    QString InfoText() override;

private:
    WizardData *m_data = nullptr;
};

} // namespace zemrecovery
