#pragma once

#include "wizards/common/RequiredStateRule.h"
#include "wizards/configurator/modRouter.h"

namespace zemconfigurator {

class WizardData;

// The configuration wizard's rule for the state page: the states the following page needs by
// task and setting, and after the wrong-state line what the setting needs and which button
// sets it. The state is not owned.
class ConfigDBState final : public zemwizcommon::RequiredStateRule
{
public:
    // refresh: where the window redraws its instance line.
    explicit ConfigDBState(WizardData *data, std::function<void()> refresh = {});

    QString HeaderTitle() const override;
    QString HeaderSubtitle() const override;
    // Takes the required states of the task's setting first.
    QString InfoText() override;
    bool NextEnabled() override;

private:
    modRouter::RouteState Route() const;

    WizardData *m_data = nullptr;
};

} // namespace zemconfigurator
