#pragma once

#include "wizards/common/RequiredStateRule.h"

namespace zemmaintenance {

class WizardData;

// The maintenance wizard's rule for the operational-state page: the chosen check type names
// the state it needs (ONLINE, or ADMIN for the check that clears the converter) and the
// header. The state is not owned.
class MaintenanceDBState final : public zemwizcommon::RequiredStateRule
{
public:
    // refresh: where the window redraws its instance line.
    explicit MaintenanceDBState(WizardData *data, std::function<void()> refresh = {});

    QString HeaderTitle() const override;
    QString HeaderSubtitle() const override;
    QString InfoText() override;
    bool NextEnabled() override;

private:
    // Takes the required state of the chosen check type; false when no check type applies.
    bool TakeSetting();

    WizardData *m_data = nullptr;
};

} // namespace zemmaintenance
