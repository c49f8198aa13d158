#include "objects/configuration/MapcharSets.h"

#include "objects/configuration/ConfigStatements_p.h"

namespace zemobjects {

namespace {
bool IsPosition(const QVariant &index)
{
    return index.typeId() != QMetaType::QString && index.canConvert<int>();
}

// The session's error text and the whole reply of the failed command.
void ReportWithLastData(zemobjects::Database &database, QString &sError)
{
    const auto session = database.GetZEMServer();
    sError = session ? session->ErrorText() + QStringLiteral("\r\n") + session->LastData()
                     : database.LastError()->Text();
}
} // namespace

std::shared_ptr<MapcharSet> MapcharSets::Item(const QVariant &Index) const
{
    return IsPosition(Index) ? m_items.Item(Index.toInt()) : m_items.Item(Index.toString());
}

bool MapcharSets::Exists(const QVariant &Index) const
{
    return IsPosition(Index) ? m_items.Exists(Index.toInt()) : m_items.Exists(Index.toString());
}

void MapcharSets::CleanUp()
{
    Clear();
    m_parent = nullptr;
}

void MapcharSets::Remove(const QString &sName)
{
    const std::shared_ptr<MapcharSet> set = m_items.Item(sName);
    set->CleanUp();
    m_items.Remove(sName);
}

std::shared_ptr<MapcharSet> MapcharSets::AddNewSet(const QString &sName)
{
    auto set = std::make_shared<MapcharSet>();
    set->SetParent(this);
    set->SetName(sName);
    m_items.Add(set, sName);
    return set;
}

bool MapcharSets::ReQuery(QString &sError)
{
    Clear();
    return ReadSets(sError);
}

bool MapcharSets::ReadSets(QString &sError)
{
    if (!m_parent)
        return false;
    if (!m_parent->SQLConnect()) {
        ReportWithLastData(*m_parent, sError);
        return false;
    }
    QString rows;
    bool noRows = false;
    bool ok = detail::SelectAllParts(*m_parent,
                                     QStringLiteral("SELECT DISTINCT MAPCHARSETNAME FROM MAPCHARSETS "
                                                    "WHERE CODE='ASCII' OR CODE='UNICODE'"),
                                     rows, noRows);
    if (!ok && noRows)
        ok = m_parent->LastError()->ClearIfSQLError(100);
    if (!ok)
        ReportWithLastData(*m_parent, sError);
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
        auto set = std::make_shared<MapcharSet>();
        set->SetParent(this);
        set->SetName(name);
        result = set->ReQuery(sError);
        if (!m_items.Exists(name))
            m_items.Add(set, name);
    }
    return result;
}

} // namespace zemobjects
