#pragma once

#include "wizards/common/RequiredStateRule.h"

namespace zeminstaller {

class Wizard;

// The installer's rule for the state page: initializing needs the instance OFFLINE. The
// engine is not owned.
class InstallerState final : public zemwizcommon::RequiredStateRule
{
public:
    // refresh: where the window updates its instance picture and text.
    explicit InstallerState(Wizard *wizard, std::function<void()> refresh = {});

    QString InfoText() override;

private:
    Wizard *m_wizard = nullptr;
};

} // namespace zeminstaller
