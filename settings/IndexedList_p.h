#pragma once

// The 1-based lists behind the collections of the settings library: each member's Index is
// its position. Library-internal.

#include "platform/com/AutomationError.h"

#include <QtGlobal>

#include <memory>
#include <vector>

namespace zemsettings::IndexedList {

template <typename T> using List = std::vector<std::shared_ptr<T>>;

// The member at a 1-based position; outside 1..Count the caller gets the automation error
// "Subscript out of range".
template <typename T> std::shared_ptr<T> At(const List<T> &list, qint32 position)
{
    if (position < 1 || position > qint32(list.size()))
        throw platform::com::AutomationError::SubscriptOutOfRange();
    return list[size_t(position - 1)];
}

// Sets Index = position for the members from position `from` to the end.
template <typename T> void Renumber(List<T> &list, qint32 from = 1)
{
    for (size_t i = size_t(qMax(from, 1) - 1); i < list.size(); ++i)
        list[i]->SetIndex(qint32(i + 1));
}

template <typename T> std::shared_ptr<T> Append(List<T> &list, std::shared_ptr<T> member)
{
    list.push_back(member);
    member->SetIndex(qint32(list.size()));
    return member;
}

// Inserts at a 1-based position (0 appends) and renumbers the whole list.
template <typename T>
std::shared_ptr<T> Insert(List<T> &list, qint32 position, std::shared_ptr<T> member)
{
    if (position < 1 || position > qint32(list.size()))
        list.push_back(member);
    else
        list.insert(list.begin() + (position - 1), member);
    Renumber(list);
    return member;
}

// Removes the member at a position and renumbers from the Index it had; raises as At does.
template <typename T> void Remove(List<T> &list, qint32 position)
{
    const qint32 from = At(list, position)->Index();
    list.erase(list.begin() + (position - 1));
    Renumber(list, from);
}

} // namespace zemsettings::IndexedList
