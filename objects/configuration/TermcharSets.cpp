/*
 * Holds the terminal character sets by name and rebuilds the list from the catalog, reading the
 * names first and then the content set by set.
 */
#include "objects/configuration/TermcharSets.h"

#include "objects/configuration/CharacterSets_p.h"
#include "objects/configuration/ItemIndex_p.h"

namespace zemobjects {

std::shared_ptr<TermcharSet> TermcharSets::Item(const QVariant &Index) const
{
    // What IsPosition accepts is looked up as a number, anything else as a name.
    return detail::IsPosition(Index) ? m_items.Item(Index.toInt()) : m_items.Item(Index.toString());
}

void TermcharSets::CleanUp()
{
    Clear();
    m_parent = nullptr;
}

std::shared_ptr<TermcharSet> TermcharSets::AddNewSet(const QString &sSet)
{
    const auto set = detail::NewCharSet<TermcharSet>(this, sSet);
    m_items.Add(set, sSet);
    return set;
}

void TermcharSets::RemoveSet(const QString &name)
{
    detail::RemoveCharSet(m_items, name);
}

bool TermcharSets::Refresh()
{
    Clear();
    return ReadSets();
}

bool TermcharSets::ReadSets()
{
    if (!m_parent || !m_parent->SQLConnect())
        return false;
    QString rows;
    // The names are complete and the session is released before the first set is read, since each
    // set opens one of its own.
    if (!detail::SelectNamesAndRelease(
            *m_parent, QStringLiteral("SELECT DISTINCT ASCII(TERMCHARSETNAME) FROM TERMCHARSETS"),
            rows, [] {}))
        return false;
    return detail::AddCharSets(this, m_items, rows, [](TermcharSet &set) { return set.Refresh(); });
}

} // namespace zemobjects
