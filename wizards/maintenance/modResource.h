#pragma once

#include <QByteArray>
#include <QString>

// The maintenance wizard's own resources: the welcome document.
namespace zemmaintenance::modResource {

// The bytes of a data resource ("CUSTOM" 1000: the welcome document, RTF in code page 1252);
// empty for one the program does not hold.
QByteArray LoadResData(int id, const QString &type);

} // namespace zemmaintenance::modResource
