/*
 * Holds the chosen maintenance type and the check's settings, and turns the wizard's run, question
 * and close calls into calls on that check. A maintenance type other than the data check makes
 * Question, Run and CloseWizard all answer false.
 */
#include "wizards/maintenance/WizardData.h"

#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "wizards/maintenance/CheckData.h"

namespace zemmaintenance {

namespace {
const QString CancelQuestion = QStringLiteral("Are you sure you want cancel the running action?");
const QString CancelTitle = QStringLiteral("Confirm Cancel");
} // namespace

WizardData::WizardData() = default;

WizardData::~WizardData() = default;

CheckData *WizardData::CheckData()
{
    if (!m_checkData) {
        m_checkData = std::make_unique<zemmaintenance::CheckData>();
        m_checkData->Database = Database();
    }
    return m_checkData.get();
}

bool WizardData::Question()
{
    return MaintenanceType == ktxMaintenanceTypeCheckData;
}

bool WizardData::Run()
{
    const zemwizcommon::RunningFlag running(m_running);
    // The result page takes any number other than zero in LastError as a failed check, so an error
    // left by an earlier call has to go first.
    Database()->LastError()->Clear();
    if (MaintenanceType != ktxMaintenanceTypeCheckData)
        return false;
    return CheckData()->Run();
}

bool WizardData::Cancel()
{
    return zemwizcommon::ConfirmCancel(Database().get(), CancelQuestion, CancelTitle);
}

// Tests m_checkData directly, since a const method cannot create it; before the first CheckData()
// call the answer is false.
bool WizardData::CloseWizard() const
{
    return MaintenanceType == ktxMaintenanceTypeCheckData && m_checkData
           && m_checkData->CloseWizard;
}

} // namespace zemmaintenance
