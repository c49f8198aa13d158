#pragma once

#include <QByteArray>
#include <QString>

// The backup wizard's own resources: its string table and the welcome document.
namespace zembackup::modResource {

// The text with that number; empty for a number the table does not hold.
QString LoadResString(int id);
// The text with Arg in place of its first "%s".
QString LoadResStringArg(int id, const QString &Arg);
// The text with the first argument in place of its first "%s" and then, when given, the
// second in place of the first "%s" left. An empty first argument leaves the text as it is.
QString LoadResStringArgs(int id, const QString &Arg1, const QString &Arg2);
// Text with Arg in place of its first "%s"; a text without one stays unchanged.
QString SubstituteArg(const QString &Text, const QString &Arg);
// The bytes of a data resource ("CUSTOM" 1000: the welcome document, RTF in code page 1252);
// empty for one the program does not hold.
QByteArray LoadResData(int id, const QString &type);

} // namespace zembackup::modResource
