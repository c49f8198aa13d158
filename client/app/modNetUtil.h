#pragma once

#include <QString>

// The comment that the network layer publishes for a host.
namespace zemclient::modNetUtil {

// The comment of a host; empty when it cannot be read. This platform publishes no host
// comments, so the answer is always empty.
QString GetServerComment(const QString &sServer);

// A published comment as the program keeps it: at most its first 256 code units, each taken
// as the character of its low byte, ending at the first unit whose low byte is 0.
QString CommentFromUnits(const QString &units);

} // namespace zemclient::modNetUtil
