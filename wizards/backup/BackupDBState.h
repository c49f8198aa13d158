#pragma once

#include "wizards/common/ctlWPGDBState.h"

#include <functional>

namespace zembackup {

class WizardData;

// The backup wizard's rule for the state page: a backup needs the instance ADMIN or ONLINE.
// The state is not owned.
class BackupDBState final : public zemwizcommon::DBStateRule
{
public:
    // refresh: where the window redraws its instance line.
    explicit BackupDBState(WizardData *data, std::function<void()> refresh = {})
        : m_data(data)
        , m_refresh(std::move(refresh))
    {}

    QString HeaderTitle() const override;
    QString HeaderSubtitle() const override;
    std::shared_ptr<zemobjects::Database> Database() override;
    QString InfoText() override;
    bool NextEnabled() override;
    void RefreshInstanceInfo() override;

private:
    WizardData *m_data = nullptr;
    std::function<void()> m_refresh;
};

} // namespace zembackup
