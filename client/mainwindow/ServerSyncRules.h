#pragma once

#include <QString>
#include <QtGlobal>

#include <vector>

namespace zemsettings {
class Server;
}

namespace zemclient {

// One instance as a server's enumeration reports it.
struct ReportedInstance
{
    QString name; // host[:port]:instance, the port only when given
    QString servername;
    qint32 port = 0;
    QString databaseName;
    qint32 versionNumber = 0; // major << 24 | minor << 16 | revision << 8 | patch
    QString versionText;
    QString instRoot;
};

// The lowest version that is registered or updated from a report (7.1).
constexpr qint32 LowestSyncedVersion = (7 << 24) | (1 << 16);

// Brings a server's registered instances in line with a successful report: unreported ones
// go, case twins of a reported name keep only the first, reported ones of 7.1 and later are
// added (empty logon) or get version and installation path. An empty report removes nothing:
// a server that lists no instance is more likely misconfigured than emptied.
void ApplyServerReport(zemsettings::Server &server, const std::vector<ReportedInstance> &reported);

} // namespace zemclient
