#pragma once

#include <QString>
#include <QStringView>

namespace zemobjects::detail {

// The arguments of a command as traces and error texts show them: "..." for the logon-type
// words, the values of parameter writes and the passwords inside SQL statements hidden; the
// word inside hss_execute is tested the same way.
QString MaskArguments(QStringView word, QStringView arguments);

} // namespace zemobjects::detail
