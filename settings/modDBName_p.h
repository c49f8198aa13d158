#pragma once

// Names of servers and instances, as the settings library uses them. Library-internal.

#include "common/modDBName.h"
#include "objects/session/modDBName.h"

#include <QString>

namespace zemsettings {

namespace modDBName {
using zemcommon::modDBName::MakeDBNameByPort;
using zemcommon::modDBName::MakeServerNameByPort;
using zemcommon::modDBName::SplitDBName;
using zemcommon::modDBName::SplitDBNameWithPort;
using zemcommon::modDBName::SplitServerName;
using zemobjects::modDBName::BuildName2;
} // namespace modDBName

// The host name of the local computer in server and instance names.
inline QString LocalServer()
{
    return QStringLiteral("<Local>");
}

inline bool IsLocalServer(const QString &host)
{
    return host.compare(LocalServer(), Qt::CaseInsensitive) == 0;
}

} // namespace zemsettings
