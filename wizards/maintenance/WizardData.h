#pragma once

#include "wizards/common/WizardDatabase.h"
#include "wizards/common/WizardTask.h"
#include "wizards/maintenance/MaintenanceConstants.h"

#include <memory>

namespace zemmaintenance {

class CheckData;

// The maintenance wizard's state, shared by its window and all its pages, and its task: Run
// runs the chosen maintenance, Cancel asks and cancels it.
class WizardData final : public zemwizcommon::WizardDatabase, public zemwizcommon::WizardTask
{
public:
    WizardData();
    ~WizardData() override;

    bool ShowConnect = false;
    bool ShowMaintenanceType = false;
    KTXMaintenanceTypeConstants MaintenanceType = ktxMaintenanceTypeCheckData;

    // Made on first read, with the wizard's session.
    zemmaintenance::CheckData *CheckData();

    bool Question() override;
    bool Run() override;
    bool Running() const override { return m_running; }
    bool Cancel() override;
    bool CloseWizard() const override;

private:
    std::unique_ptr<zemmaintenance::CheckData> m_checkData;
    bool m_running = false;
};

} // namespace zemmaintenance
