/*
 * Passes the question on to Qt's QSysInfo and keeps nothing.
 */
#include "objects/session/modKernel32.h"

#include <QSysInfo>

namespace zemobjects::modKernel32 {

QString ComputerName()
{
    return QSysInfo::machineHostName();
}

} // namespace zemobjects::modKernel32
