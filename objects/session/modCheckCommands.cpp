/*
 * Answers whether a server's release is new enough for a feature. The database variants check for
 * null and pass the version on, so that all gates end in one comparison.
 */
#include "objects/session/modCheckCommands.h"

#include "objects/session/DatabaseLink.h"
#include "objects/session/Version.h"

namespace zemobjects::modCheckCommands {

namespace {

constexpr qint32 Version760010 = zemVersion76 + 10;
constexpr qint32 Version760011 = zemVersion76 + 11;
constexpr qint32 Version760012 = zemVersion76 + 12;

bool Reaches(const Version *version, qint32 release)
{
    // Both the main release and the full number must reach their limits. For the 7.6 base plus 11,
    // a number of base plus 10 fails, and base plus 11 or more passes.
    return version && version->NumberMain() >= zemVersion76 && version->Number() >= release;
}

bool DatabaseReaches(DatabaseLink *database, qint32 release)
{
    return database && Reaches(database->Version().get(), release);
}

} // namespace

bool IsVersion760011(DatabaseLink *database)
{
    return DatabaseReaches(database, Version760011);
}

bool IsOnlineVersion760012(DatabaseLink *database)
{
    // The state is asked first; an instance that is not online fails whatever its version.
    return database && database->StateValue() == zemDBStateOnline
           && DatabaseReaches(database, Version760012);
}

bool HasAutoExtend(DatabaseLink *database)
{
    return database && HasAutoExtendVersion(database->Version().get());
}

bool HasAutoExtendVersion(const Version *version)
{
    return Reaches(version, Version760010);
}

bool HasAutoUpdateStatistics(DatabaseLink *database)
{
    return database && HasAutoUpdateStatisticsVersion(database->Version().get());
}

bool HasAutoUpdateStatisticsVersion(const Version *version)
{
    return Reaches(version, Version760010);
}

} // namespace zemobjects::modCheckCommands
