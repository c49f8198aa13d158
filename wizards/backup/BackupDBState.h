#pragma once

#include "wizards/common/RequiredStateRule.h"

namespace zembackup {

class WizardData;

// The backup wizard's rule for the state page: a backup needs the instance ADMIN or ONLINE,
// and the page says whether it runs. The state is not owned.
class BackupDBState final : public zemwizcommon::RequiredStateRule
{
public:
    // refresh: where the window redraws its instance line.
    explicit BackupDBState(WizardData *data, std::function<void()> refresh = {});

    QString InfoText() override;
};

} // namespace zembackup
