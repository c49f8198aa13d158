#pragma once

#include <QString>

#include <memory>

namespace zemobjects {

class LastError;
class Result;
class ZEMServer;

// What the objects of the library call on their owner, a Database or a Server: its command
// entry, its LastError and its session. Database and Server implement it.
class CommandOwner
{
public:
    virtual ~CommandOwner() = default;

    // Sends one command through the owner's session; the reply data goes to result when given.
    // Does not touch LastError.
    virtual bool Command(const QString &command, Result *result = nullptr) = 0;
    // Never null.
    virtual std::shared_ptr<zemobjects::LastError> LastError() = 0;
    // The owner's session; null when it has none.
    virtual std::shared_ptr<ZEMServer> GetZEMServer() = 0;
};

} // namespace zemobjects
