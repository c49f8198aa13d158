/*
 * Joins and splits names at the colon: host and DB1 give host:DB1, whose server part is host.
 */
#include "objects/session/modDBName.h"

namespace zemobjects::modDBName {

QString BuildName2(const QString &server, const QString &name)
{
    return server.isEmpty() ? name : server + u':' + name;
}

QString GetServerPart(const QString &name)
{
    const qsizetype colon = name.indexOf(u':');
    return colon < 0 ? name : name.left(colon);
}

} // namespace zemobjects::modDBName
