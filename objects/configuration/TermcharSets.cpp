#include "objects/configuration/TermcharSets.h"

#include "objects/configuration/ConfigStatements_p.h"

namespace zemobjects {

namespace {
bool IsPosition(const QVariant &index)
{
    return index.typeId() != QMetaType::QString && index.canConvert<int>();
}
} // namespace

std::shared_ptr<TermcharSet> TermcharSets::Item(const QVariant &Index) const
{
    return IsPosition(Index) ? m_items.Item(Index.toInt()) : m_items.Item(Index.toString());
}

void TermcharSets::CleanUp()
{
    Clear();
    m_parent = nullptr;
}

std::shared_ptr<TermcharSet> TermcharSets::AddNewSet(const QString &sSet)
{
    auto set = std::make_shared<TermcharSet>();
    set->SetParent(this);
    set->SetName(sSet);
    m_items.Add(set, sSet);
    return set;
}

void TermcharSets::RemoveSet(const QString &name)
{
    const std::shared_ptr<TermcharSet> set = m_items.Item(name);
    set->CleanUp();
    m_items.Remove(name);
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
    bool noRows = false;
    bool ok = detail::SelectAllParts(
        *m_parent, QStringLiteral("SELECT DISTINCT ASCII(TERMCHARSETNAME) FROM TERMCHARSETS"), rows,
        noRows);
    if (!ok && noRows)
        ok = m_parent->LastError()->ClearIfSQLError(100);
    const detail::LastErrorSnapshot error = detail::LastErrorSnapshot::Take(*m_parent);
    m_parent->SQLRelease();
    if (!ok) {
        error.Restore(*m_parent);
        return false;
    }

    Result list;
    list.Begin(rows);
    bool result = true;
    while (!list.EndOfData() && result) {
        const QString name = list.GetField2();
        list.NextLine();
        // The parts of a paged reply are joined with a line end of their own.
        if (name.isEmpty())
            continue;
        auto set = std::make_shared<TermcharSet>();
        set->SetParent(this);
        set->SetName(name);
        result = set->Refresh();
        if (m_items.Exists(name))
            continue;
        m_items.Add(set, name);
    }
    return result;
}

} // namespace zemobjects
