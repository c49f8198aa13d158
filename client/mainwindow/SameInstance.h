#pragma once

#include <QString>
#include <QtGlobal>

namespace zemsettings {
class Database;
}

namespace zemclient {

// What tells of a settings entry which instance it reaches.
struct InstanceReach
{
    QString name;
    QString server;
    qint32 port = 0; // 0: the default port
    QString instance;
    QString official;    // the system a member entry belongs to
    qint32 nodeType = 0; // 0 none, 1 official, 2 master, 3 standby
};

InstanceReach ReachOf(const zemsettings::Database &entry);

// True when two different entries reach the same instance: the same server (the local host by
// any of its names or loopback addresses, a name in any case, a port given or left to the
// default) and instance; a hot standby system's virtual server and a member of it; or two
// members of one system. Names are not looked up: two names of one remote host stay apart.
bool ReachSameInstance(const InstanceReach &a, const InstanceReach &b);

} // namespace zemclient
