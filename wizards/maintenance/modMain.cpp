/*
 * Supplies the maintenance wizard's one option of its own, maintenancetype, and the entry object
 * on which the start functions of the header are built.
 */
#include "wizards/maintenance/modMain.h"

#include "wizards/common/modWizardMain.h"

namespace zemmaintenance::modMain {

namespace {
constexpr zemwizcommon::modWizardMain::Option MaintenanceType
    = {"maintenancetype", "CHECKDATA", "Indicate the maintenance type."};
} // namespace

zemwizcommon::WizardEntry &Entry()
{
    // Built on the first call in a thread; later calls in that thread return the same object.
    thread_local zemwizcommon::WizardEntry entry(zemwizcommon::MaintenanceWizard,
                                                 &MaintenanceType);
    return entry;
}

} // namespace zemmaintenance::modMain
