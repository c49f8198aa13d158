#pragma once

#include <QString>

namespace zemobjects::modDBName {

// server:name, or the name alone for an empty server.
QString BuildName2(const QString &server, const QString &name);
// The text before the first colon, or the whole text.
QString GetServerPart(const QString &name);

} // namespace zemobjects::modDBName
