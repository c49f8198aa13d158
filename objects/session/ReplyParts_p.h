#pragma once

// The one bound of every paged read of the library ("CONTINUE" ... "END").

#include "objects/session/CommandOwner.h"
#include "objects/session/LastError.h"

#include <QString>

namespace zemobjects::detail {

// A paged reply is followed for this many parts at most: a server that keeps saying CONTINUE
// must not keep the client reading for ever.
constexpr int MaxReplyParts = 10000;

// Whether a paged read that has read parts parts, the last of them announcing more, may ask for
// the next one. It may not when that part carried no rows or the limit is reached: the read
// ends with a library error in the owner's LastError.
inline bool MayReadNextPart(CommandOwner &owner, int parts, bool lastPartHadRows)
{
    if (!lastPartHadRows) {
        owner.LastError()->SetLibraryError(
            QStringLiteral("The server announced more of its reply in a part without rows."));
        return false;
    }
    if (parts >= MaxReplyParts) {
        owner.LastError()->SetLibraryError(
            QStringLiteral("The server's reply did not end after %1 parts.").arg(MaxReplyParts));
        return false;
    }
    return true;
}

} // namespace zemobjects::detail
