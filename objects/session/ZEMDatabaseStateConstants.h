#pragma once

namespace zemobjects {

// Operational state of an instance, as State::Value gives it.
enum ZEMDatabaseStateConstants {
    zemDBStateUnknown = 0,
    zemDBStateStoppedIncorrectly = 1,
    zemDBStateOffline = 2,
    zemDBStateAdmin = 3,
    zemDBStateStandby = 4,
    zemDBStateOnline = 5,
};

} // namespace zemobjects
