/*
 * Turns the chosen check type into the operational state it requires and the header to show.
 * InfoText and NextEnabled first take the setting over through TakeSetting and only then ask the
 * base rule, so a changed choice takes effect at the next call.
 */
#include "wizards/maintenance/MaintenanceDBState.h"

#include "wizards/maintenance/CheckData.h"
#include "wizards/maintenance/WizardData.h"

namespace zemmaintenance {

namespace {
const QString Title = QStringLiteral("Check Database Structure");
// Indexed by the check setting, as is Flags below: the order must follow KTXCheckDataConstants, 0
// ONLINE, 1 ADMIN, 2 table.
const QString Subtitles[] = {
    QStringLiteral("Check database structure in operation state ONLINE."),
    QStringLiteral("Check database structrue and clear converter in operational state ADMIN."),
    QStringLiteral("Check database structure for a selected table in operational state ONLINE."),
};
constexpr int Flags[] = {zemwizcommon::RequiredOnline, zemwizcommon::RequiredAdmin,
                         zemwizcommon::RequiredOnline};

// Guards both array accesses; a setting outside 0 to 2 gives empty texts and a disabled Next.
bool ValidSetting(int setting)
{
    return setting >= ktxCheckDataOnline && setting <= ktxCheckDataTable;
}
} // namespace

MaintenanceDBState::MaintenanceDBState(WizardData *data, std::function<void()> refresh)
    : RequiredStateRule([data] { return data->Database(); }, std::move(refresh))
    , m_data(data)
{}

bool MaintenanceDBState::TakeSetting()
{
    if (m_data->MaintenanceType != ktxMaintenanceTypeCheckData)
        return false;
    const int setting = m_data->CheckData()->Setting;
    if (!ValidSetting(setting))
        return false;
    SetRequiredStates(Flags[setting]);
    return true;
}

QString MaintenanceDBState::HeaderTitle() const
{
    return m_data->MaintenanceType == ktxMaintenanceTypeCheckData ? Title : QString();
}

QString MaintenanceDBState::HeaderSubtitle() const
{
    const int setting = m_data->CheckData()->Setting;
    return m_data->MaintenanceType == ktxMaintenanceTypeCheckData && ValidSetting(setting)
               ? Subtitles[setting]
               : QString();
}

QString MaintenanceDBState::InfoText()
{
    return TakeSetting() ? RequiredStateRule::InfoText() : QString();
}

bool MaintenanceDBState::NextEnabled()
{
    // The order matters: InRequiredState is asked only after the required state has been set for
    // the current choice.
    return TakeSetting() && InRequiredState();
}

} // namespace zemmaintenance
