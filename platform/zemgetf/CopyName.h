#pragma once

#include <QString>

namespace platform::zemgetf {

// The file a running zemgetf writes before it renames it to the destination; named after the
// process, so that whoever stops the program can remove what it left.
inline QString TemporaryCopyName(const QString &destination, qint64 processId)
{
    return destination + QStringLiteral(".zemgetf-") + QString::number(processId);
}

} // namespace platform::zemgetf
