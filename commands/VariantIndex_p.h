#pragma once

#include "platform/com/Collection.h"

#include <QVariant>

namespace zemcommands::detail {

// A Variant index of a collection: a string is a key, a number a 1-based position; anything
// else throws the invalid-argument error.
inline bool IsKeyIndex(const QVariant &index)
{
    return index.typeId() == QMetaType::QString;
}

inline int PositionIndex(const QVariant &index)
{
    bool isNumber = false;
    const int position = index.toInt(&isNumber);
    if (!isNumber)
        throw platform::com::AutomationError::InvalidProcedureCall();
    return position;
}

template <typename T>
const T &ItemByVariant(const platform::com::Collection<T> &items, const QVariant &index)
{
    return IsKeyIndex(index) ? items.Item(index.toString()) : items.Item(PositionIndex(index));
}

template <typename T> void RemoveByVariant(platform::com::Collection<T> &items, const QVariant &index)
{
    if (IsKeyIndex(index))
        items.Remove(index.toString());
    else
        items.Remove(PositionIndex(index));
}

} // namespace zemcommands::detail
