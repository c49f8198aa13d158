#pragma once

#include "objects/session/CommandOwner.h"
#include "objects/session/LastError.h"
#include "objects/session/ZEMServer.h"

namespace zemobjects::detail {

inline const QString NoSessionText = QStringLiteral("No session to the server is open.");

// Copies the error of the owner's session into its LastError after a failed command; an owner
// without a session object gets a library error instead.
inline void CopySessionError(CommandOwner &owner)
{
    const std::shared_ptr<ZEMServer> session = owner.GetZEMServer();
    if (session)
        owner.LastError()->SetServerError(*session);
    else
        owner.LastError()->SetLibraryError(NoSessionText);
}

// The fields of a LastError, kept across clean-up steps whose own failures would overwrite the
// error the caller must see.
struct LastErrorSnapshot
{
    LastError fields;

    static LastErrorSnapshot Take(CommandOwner &owner) { return {*owner.LastError()}; }
    void Restore(CommandOwner &owner) const { *owner.LastError() = fields; }
};

} // namespace zemobjects::detail
