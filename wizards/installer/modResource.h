#pragma once

#include <QByteArray>
#include <QString>

// The installation wizard's own resources: its string table and its raw data resources.
namespace zeminstaller::modResource {

// The text with that number from the string table; empty for a number it does not hold.
QString LoadResString(int id);
// The bytes of a data resource of a type ("CUSTOM": the welcome texts 1000 and 1001, RTF in
// code page 1252); empty for one it does not hold.
QByteArray LoadResData(int id, const QString &type);

} // namespace zeminstaller::modResource
