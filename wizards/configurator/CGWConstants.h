#pragma once

// The configuration wizard's public enumerations.
namespace zemconfigurator {

enum CGWConfigTypeConstants : int {
    cgwConfigTypeLogSettings = 0,
    cgwConfigTypeHotStandby = 1,
    cgwConfigTypeSQLUser = 2,
    cgwConfigTypeZEMUSer = 3,
};

// A number outside the values (a test's, a caller's) is not undefined behaviour.
enum CGWLogSettingConstants : int {
    cgwLogSettingLogMode = 0,
    cgwLogSettingLogOverwrite = 1,
    cgwLogSettingLogWriter = 2,
};

enum CGWHotStandbySettingConstants : int {
    cgwHotStandbySetting1 = 0, // enable or disable
    cgwHotStandbySetting2 = 1, // add or remove standby instances
    cgwHotStandbySetting3 = 2, // set standby instances OFFLINE or STANDBY
};

enum CGWHotStandbyActionConstants : int {
    cgwHotStandbyActionNone = 0,
    cgwHotStandbyActionAdd = 1,
    cgwHotStandbyActionChange = 2,
    cgwHotStandbyActionDelete = 3,
    cgwHotStandbyActionOffline = 4,
    cgwHotStandbyActionStandby = 5,
};

} // namespace zemconfigurator
