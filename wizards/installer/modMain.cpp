/*
 * Hands out the installer's wizard entry, built on a thread's first call to Entry and returned
 * again on that thread's later calls.
 */
#include "wizards/installer/modMain.h"

#include "wizards/common/WizardEntry.h"
#include "wizards/common/modWizardMain.h"
#include "wizards/installer/Application.h"
#include "wizards/installer/modGlobalUtil.h"

namespace zeminstaller::modMain {

namespace {

using zemwizcommon::modWizardMain::Option;
constexpr Option CreateType = {"createtype", "CREATE|INIT", "Indicate the creation type."};

} // namespace

zemwizcommon::WizardEntry &Entry()
{
    // CreateType is handed over by address; its static storage outlasts the entry.
    thread_local zemwizcommon::WizardEntry entry(zemwizcommon::InstallationWizard, &CreateType,
                                                 [] { modGlobalUtil::InitTwipsPerPixel(); });
    return entry;
}

} // namespace zeminstaller::modMain
