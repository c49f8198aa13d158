#pragma once

#include "objects/session/Database.h"
#include "objects/session/SessionErrors_p.h"

namespace zemobjects::detail {

// Releases a sub-session after a step; when the step failed, LastError keeps its error
// whatever the release does.
template <class Release> void ReleaseAfter(Database &database, bool stepOk, Release release)
{
    const auto error = LastErrorSnapshot::Take(database);
    (database.*release)();
    if (!stepOk)
        error.Restore(database);
}

} // namespace zemobjects::detail
