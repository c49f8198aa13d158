#pragma once

namespace zemobjects {

class DatabaseLink;
class Version;

// Release gates of 7.6 for newer commands and options. Each holds for every later release too.
// A null database or version fails every gate.
namespace modCheckCommands {

// Comment column of the parameter history (7.6.00.11).
bool IsVersion760011(DatabaseLink *database);
// Options -permanent and -running of param_put: an ONLINE instance of 7.6.00.12 or later.
bool IsOnlineVersion760012(DatabaseLink *database);
// Automatic volume extension and statistics updates (7.6.00.10).
bool HasAutoExtend(DatabaseLink *database);
bool HasAutoExtendVersion(const Version *version);
bool HasAutoUpdateStatistics(DatabaseLink *database);
bool HasAutoUpdateStatisticsVersion(const Version *version);

} // namespace modCheckCommands
} // namespace zemobjects
