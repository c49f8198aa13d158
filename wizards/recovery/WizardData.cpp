/*
 * Decides whether the active restore step may use its medium. CheckActRestoreItem collects the
 * differences between the step's medium and the server's definition, accepts what needs no
 * decision and passes the rest to SettleDifference, which asks the installed dialog or applies a
 * default. The outcome is also kept in CheckMediumCancel.
 */
#include "wizards/recovery/WizardData.h"

#include "objects/backup/Backup.h"
#include "objects/backup/HistoryItem.h"
#include "objects/backup/Medium.h"
#include "objects/backup/RestoreItem.h"
#include "objects/backup/RestoreManager2.h"
#include "objects/session/Database.h"
#include "views/core/modZEMError.h"

namespace zemrecovery {

namespace {
const QString ErrorTitle = QStringLiteral("Error");
} // namespace

WizardData::WizardData() = default;

WizardData::~WizardData() = default;

// With no active step the result is false, so CheckMediumCancel ends up true just as after a
// refusal.
bool WizardData::CheckActRestoreItem()
{
    CheckMediumCancel = false;
    const auto step = Database()->Backup()->RestoreManager()->ActRestoreItem();
    bool result = false;
    if (step) {
        MediumDifference difference;
        const bool same = step->CheckMedium(
            difference.medium, difference.existing, difference.notExists, difference.wrongType,
            difference.wrongParallel, difference.wrongLocation, difference.wrongBackupType,
            difference.wrongDeviceType, difference.wrongToolType);
        const QString tool = difference.existing ? difference.existing->ToolType(0) : QString();
        // The location of an external backup tool's medium may differ.
        const bool toolLocation = difference.existing
                                  && (tool == u"TSM" || tool == u"BACK")
                                  && difference.wrongLocation && !difference.notExists
                                  && !difference.wrongType && !difference.wrongParallel
                                  && !difference.wrongToolType;
        // The order of the operands matters: SettleDifference may call the dialog or save a
        // medium, so it runs only when neither earlier test holds. A TSM medium that differs just
        // in location passes without it.
        result = same || toolLocation || SettleDifference(difference);
    }
    CheckMediumCancel = !result;
    return result;
}

bool WizardData::SettleDifference(const MediumDifference &difference)
{
    if (m_checkMedium)
        return m_checkMedium(difference);
    if (!difference.notExists || !difference.medium)
        return true;
    if (difference.medium->Save())
        return true;
    zemviews::modZEMError::ShowLastError(Database()->LastError().get(), ErrorTitle);
    return false;
}

} // namespace zemrecovery
