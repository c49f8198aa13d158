#pragma once

#include "wizards/common/ctlWPGConnect.h"

#include <functional>

namespace zembackup {

class WizardData;

// The backup wizard's side of the connect page: the fields are those of the wizard's
// instance, and a failed logon keeps what the user typed. The state is not owned.
class BackupConnect final : public zemwizcommon::ConnectTarget
{
public:
    explicit BackupConnect(WizardData *data)
        : m_data(data)
    {}

    zemwizcommon::ConnectFields Load() override;
    std::shared_ptr<zemobjects::Database> Database() override;
    bool Disconnect() override;
    void Store(const zemwizcommon::ConnectFields &fields) override;
    bool Connect() override;
    void Connected() override {}
    void Failed() override {}

private:
    WizardData *m_data = nullptr;
};

} // namespace zembackup
