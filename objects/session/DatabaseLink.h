#pragma once

#include "objects/session/CommandOwner.h"
#include "objects/session/ZEMDatabaseStateConstants.h"

namespace zemobjects {

class Version;

// What the session and the release gates need of a Database beyond its command entry.
// Database implements it.
class DatabaseLink : public CommandOwner
{
public:
    // The server version of the database; null before the server information exists.
    virtual std::shared_ptr<zemobjects::Version> Version() = 0;
    // State.Value as last refreshed; the gates never refresh it.
    virtual ZEMDatabaseStateConstants StateValue() = 0;
    // The session marks a full area while it classifies a reply (-24798 data, -24882 log).
    virtual void SetDatabaseFull() = 0;
    virtual void SetLogFull() = 0;
};

} // namespace zemobjects
