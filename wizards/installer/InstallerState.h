#pragma once

#include "wizards/common/ctlWPGDBState.h"

#include <functional>

namespace zeminstaller {

class Wizard;

// The installer's rule for the state page: initializing needs the instance OFFLINE. The
// engine is not owned.
class InstallerState final : public zemwizcommon::DBStateRule
{
public:
    // refresh: where the window updates its instance picture and text.
    explicit InstallerState(Wizard *wizard, std::function<void()> refresh = {})
        : m_wizard(wizard)
        , m_refresh(std::move(refresh))
    {}

    QString HeaderTitle() const override;
    QString HeaderSubtitle() const override;
    std::shared_ptr<zemobjects::Database> Database() override;
    QString InfoText() override;
    bool NextEnabled() override;
    void RefreshInstanceInfo() override;

private:
    bool Offline();

    Wizard *m_wizard = nullptr;
    std::function<void()> m_refresh;
};

} // namespace zeminstaller
