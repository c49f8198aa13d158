#pragma once

#include <QString>

namespace zemobjects::detail {

// The executable of a program name "name.exe": "name" in the folder and nowhere else (the copy
// program receives the operator's password); empty when it is not there.
QString ProgramIn(const QString &folder, QString program);

} // namespace zemobjects::detail
