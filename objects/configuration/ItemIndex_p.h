#pragma once

// The Index argument of the configuration collections: a number is a position from 1, a text a
// key.

#include <QMetaType>
#include <QVariant>

namespace zemobjects::detail {

inline bool IsPosition(const QVariant &index)
{
    return index.typeId() != QMetaType::QString && index.canConvert<int>();
}

} // namespace zemobjects::detail
