#pragma once

// The 1-based lists behind the collections of the settings library: each member's Index is
// its position. Library-internal.

#include "platform/com/AutomationError.h"

#include <QString>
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

// The search behind the sorted inserts of a load: the first member, from the 0-based position
// `first` on, whose Name() is greater than a name by character code. It keeps the greatest name
// of that range, so that a name not below it, as every name of a file written in order is, is
// placed at the end without a search. Valid while members are only inserted, each one noted.
template <typename T> class InsertSearch
{
public:
    InsertSearch(const List<T> &list, size_t first) : m_list(list), m_first(first)
    {
        for (size_t i = first; i < list.size(); ++i)
            Note(list[i]->Name());
    }
    // The 1-based position of that member; 0 (append) when there is none.
    qint32 Position(const QString &name) const
    {
        if (!m_hasGreatest || QString::compare(m_greatest, name, Qt::CaseSensitive) <= 0)
            return 0;
        for (size_t i = m_first; i < m_list.size(); ++i) {
            if (QString::compare(m_list[i]->Name(), name, Qt::CaseSensitive) > 0)
                return qint32(i + 1);
        }
        return 0;
    }
    // A name that came into the range.
    void Note(const QString &name)
    {
        if (!m_hasGreatest || QString::compare(m_greatest, name, Qt::CaseSensitive) < 0) {
            m_greatest = name;
            m_hasGreatest = true;
        }
    }

private:
    const List<T> &m_list;
    size_t m_first = 0;
    QString m_greatest;
    bool m_hasGreatest = false;
};

// Inserts the member at the first position that the search finds (append when none), without
// renumbering, and notes its name.
template <typename T>
void InsertSorted(List<T> &list, InsertSearch<T> &search, std::shared_ptr<T> member)
{
    const QString name = member->Name();
    const qint32 position = search.Position(name);
    if (position < 1)
        list.push_back(std::move(member));
    else
        list.insert(list.begin() + (position - 1), std::move(member));
    search.Note(name);
}

// Removes the member at a position and renumbers from the Index it had; raises as At does.
template <typename T> void Remove(List<T> &list, qint32 position)
{
    const qint32 from = At(list, position)->Index();
    list.erase(list.begin() + (position - 1));
    Renumber(list, from);
}

} // namespace zemsettings::IndexedList
