/*
 * Decides whether two settings entries lead to one instance. ReachOf copies the fields that matter
 * out of an entry, and ReachSameInstance compares two such copies, first by host, port and
 * instance, then by their hot standby system. The comparison gives the same answer in either
 * order.
 */
#include "client/mainwindow/SameInstance.h"

#include "settings/Database.h"

#include <QRegularExpression>

namespace zemclient {

namespace {

constexpr qint32 DefaultPort = 7575;

bool Same(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool IsMember(const InstanceReach &entry)
{
    // The official entry itself, type 1, is not a member; it is matched by its name instead.
    return !entry.official.isEmpty() && (entry.nodeType == 2 || entry.nodeType == 3);
}

// One spelling per host: the local host by any of its names or loopback addresses, an
// address with or without its brackets, a name in any case.
QString HostKey(const QString &server)
{
    QString host = server.trimmed().toLower();
    if (host.startsWith(u'[') && host.endsWith(u']'))
        host = host.mid(1, host.size() - 2);
    // A fully qualified name may end in a dot: "dbhost." and "dbhost" give one key.
    if (host.endsWith(u'.'))
        host.chop(1);
    static const QRegularExpression loopback4(QStringLiteral("^127(\\.\\d{1,3}){3}$"));
    if (host.isEmpty() || host == u"<local>" || host == u"localhost" || host == u"::1"
        || host == u"0:0:0:0:0:0:0:1" || loopback4.match(host).hasMatch())
        return QStringLiteral("localhost");
    return host;
}

} // namespace

InstanceReach ReachOf(const zemsettings::Database &entry)
{
    return {entry.Name(),         entry.ServerName(),  entry.Port(),
            entry.DatabaseName(), entry.HSSOfficial(), entry.HSSNodeType()};
}

bool ReachSameInstance(const InstanceReach &a, const InstanceReach &b)
{
    if (Same(a.name, b.name))
        return false;
    if (!a.instance.isEmpty() && Same(a.instance, b.instance)
        && HostKey(a.server) == HostKey(b.server)
        && (a.port > 0 ? a.port : DefaultPort) == (b.port > 0 ? b.port : DefaultPort))
        return true;
    // A member's official holds the full entry name of its system, such as "hsvirt:PROD", so it is
    // compared with name and not with server.
    if (IsMember(b) && Same(b.official, a.name))
        return true;
    if (IsMember(a) && Same(a.official, b.name))
        return true;
    return IsMember(a) && IsMember(b) && Same(a.official, b.official);
}

} // namespace zemclient
