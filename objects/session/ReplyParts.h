#pragma once

// The bounds of a paged read ("CONTINUE" ... "END"). The library's readers follow a reply for
// MaxReplyParts parts at most; the lists and pages that show what they read stop at
// MaxShownParts, so that a server that keeps saying CONTINUE ends them in seconds. Either ends
// with the same library error in the owner's LastError.

#include "objects/session/CommandOwner.h"
#include "objects/session/LastError.h"

#include <QString>

namespace zemobjects {

constexpr int MaxReplyParts = 10000;
constexpr int MaxShownParts = 1000;

// Whether a paged read that has read parts parts, the last of them announcing more, may ask for
// the next one. It may not when that part carried no rows or the limit is reached: the read
// ends with a library error in the owner's LastError.
inline bool MayReadNextPart(CommandOwner &owner, int parts, bool lastPartHadRows,
                            int limit = MaxReplyParts)
{
    if (!lastPartHadRows) {
        owner.LastError()->SetLibraryError(
            QStringLiteral("The server announced more of its reply in a part without rows."));
        return false;
    }
    if (parts >= limit) {
        owner.LastError()->SetLibraryError(
            QStringLiteral("The server's reply did not end after %1 parts.").arg(limit));
        return false;
    }
    return true;
}

} // namespace zemobjects
