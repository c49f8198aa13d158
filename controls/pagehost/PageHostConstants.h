#pragma once

// The enumerations of the wizard frame; names and values are its interface.

namespace zempagehost {

enum WizardFrameworkPageTypeConstants { wptWelcome = 0, wptInterior = 1, wptCompletion = 2 };

enum WizardFrameworkButtonConstants {
    wbtBack = 0,
    wbtNext = 1,
    wbtFinish = 2,
    wbtUser = 3,
    wbtCancel = 4,
    wbtClose = 5,
    wbtHelp = 6,
    wbtUser2 = 7,
};

enum WizardFrameworkButtonStateConstants { wbsHidden = 0, wbsVisible = 1, wbsEnabled = 2 };

} // namespace zempagehost
