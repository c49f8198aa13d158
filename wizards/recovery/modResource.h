#pragma once

#include <QByteArray>
#include <QString>

// The recovery wizard's string table and its two welcome documents.
namespace zemrecovery::modResource {

// The text of the number; empty for a number the table does not hold.
QString LoadResString(int id);
// The text with its first "%s" replaced by Arg when Arg is not empty.
QString LoadResStringArg(int id, const QString &Arg);
// The text with its first "%s" replaced; a text without one comes back unchanged.
QString SubstituteArg(const QString &Text, const QString &Arg);
// The resource of type "CUSTOM": 1000 the welcome document of a recovery, 1001 of a backup
// check (RTF in code page 1252); empty for any other.
QByteArray LoadResData(int id, const QString &type);

} // namespace zemrecovery::modResource
