/*
 * Keeps the mapping character sets of one database and fills the list from the catalog. ReQuery
 * first fetches the names as text and lets go of that session, then adds a set for each name and
 * has it read its own code type and entries over a new connection. Sets can be looked up by
 * position, counted from 1, or by name.
 */
#include "objects/configuration/MapcharSets.h"

#include "objects/configuration/CharacterSets_p.h"
#include "objects/configuration/ItemIndex_p.h"

namespace zemobjects {

namespace {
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
    return detail::IsPosition(Index) ? m_items.Item(Index.toInt()) : m_items.Item(Index.toString());
}

bool MapcharSets::Exists(const QVariant &Index) const
{
    return detail::IsPosition(Index) ? m_items.Exists(Index.toInt())
                                     : m_items.Exists(Index.toString());
}

void MapcharSets::CleanUp()
{
    Clear();
    m_parent = nullptr;
}

void MapcharSets::Remove(const QString &sName)
{
    detail::RemoveCharSet(m_items, sName);
}

std::shared_ptr<MapcharSet> MapcharSets::AddNewSet(const QString &sName)
{
    // Nothing is sent here; the new set reaches the server only with its own Save.
    const auto set = detail::NewCharSet<MapcharSet>(this, sName);
    m_items.Add(set, sName);
    return set;
}

bool MapcharSets::ReQuery(QString &sError)
{
    // The old list is dropped even if the new read fails.
    Clear();
    return ReadSets(sError);
}

bool MapcharSets::ReadSets(QString &sError)
{
    // Without a database the call fails and sError stays as it was.
    if (!m_parent)
        return false;
    if (!m_parent->SQLConnect()) {
        ReportWithLastData(*m_parent, sError);
        return false;
    }
    QString rows;
    // Sets with code type EBCDIC are not selected, so they do not appear in the list.
    if (!detail::SelectNamesAndRelease(*m_parent,
                                       QStringLiteral("SELECT DISTINCT MAPCHARSETNAME FROM "
                                                      "MAPCHARSETS WHERE CODE='ASCII' OR "
                                                      "CODE='UNICODE'"),
                                       rows,
                                       [this, &sError] { ReportWithLastData(*m_parent, sError); }))
        return false;
    // A set that cannot be read stays in the collection but turns the result false. All sets write
    // to the same sError, so it describes the latest failure.
    return detail::AddCharSets(this, m_items, rows,
                               [&sError](MapcharSet &set) { return set.ReQuery(sError); });
}

} // namespace zemobjects
