#pragma once

#include "wizards/common/RequiredStateRule.h"
#include "wizards/configurator/modRouter.h"

namespace zempagehost {
class Framework;
}

namespace zemconfigurator {

class WizardData;

// What the routing reads of the task: the task, its setting and the instance's state and
// release; the window adds its own fields.
modRouter::RouteState TaskRouteState(WizardData &data);

// The configuration wizard's rule for the state page: the states the following page needs by
// task and setting, and after the wrong-state line what the setting needs and which button
// sets it. The log settings task gives the page its header; every other task leaves the header
// as the page before set it. The state and the frame are not owned.
class ConfigDBState final : public zemwizcommon::RequiredStateRule
{
public:
    // refresh: where the window redraws its instance line; frame: whose header is kept.
    explicit ConfigDBState(WizardData *data, std::function<void()> refresh = {},
                           const zempagehost::Framework *frame = nullptr);

    QString HeaderTitle() const override;
    QString HeaderSubtitle() const override;
    // Takes the required states of the task's setting first.
    QString InfoText() override;
    bool NextEnabled() override;

private:
    WizardData *m_data = nullptr;
    const zempagehost::Framework *m_frame = nullptr;
};

} // namespace zemconfigurator
