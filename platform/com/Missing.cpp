/*
 * Wraps the marker in a QVariant and recognises it by type alone.
 */
#include "platform/com/Missing.h"

namespace platform::com {

QVariant MissingValue()
{
    return QVariant::fromValue(Missing{});
}

bool IsMissing(const QVariant &value)
{
    return value.metaType() == QMetaType::fromType<Missing>();
}

} // namespace platform::com
