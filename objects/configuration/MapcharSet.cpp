/*
 * Holds one mapping character set in memory and moves it to and from the server. The setters
 * change only the object; ReQuery, Save and Delete talk to the database reached through the owning
 * collection, and fail without one. A read empties the entries, then fetches the code type and the
 * numbered entries in one SQL session. A write first checks the name and the codes in the form
 * they will be sent, then joins them into a utility statement. m_onServer links the two paths:
 * reads and Save set it, and Save uses it to choose between CREATE and ALTER.
 */
#include "objects/configuration/MapcharSet.h"

#include "objects/configuration/CharacterSets_p.h"
#include "objects/configuration/MapcharSets.h"

#include "platform/basic/Basic.h"

namespace zemobjects {

namespace basic = platform::basic;

namespace {
// Widths in hexadecimal digits. SetCode refuses longer codes and pads shorter ones, so every
// stored code has exactly this length, like the blank defaults of Entry.
constexpr qsizetype InternWidth = 4;
constexpr qsizetype MapCodeWidth = 8;

// Starts with a space so that it can follow a select list directly. UPPER lets a name in lower
// case find its catalog row.
QString NameCondition(const QString &name)
{
    return QStringLiteral(" FROM MAPCHARSETS WHERE MAPCHARSETNAME = UPPER(")
           + basic::SqlStringLiteral(name) + u')';
}

// The session's error text and the reply after its error line.
void ReportWithErrorData(zemobjects::Database &database, QString &sError)
{
    const auto session = database.GetZEMServer();
    sError = session ? session->ErrorText() + QStringLiteral("\r\n") + session->ErrorData()
                     : database.LastError()->Text();
}
} // namespace

zemobjects::Database *MapcharSet::Database() const
{
    return m_parent ? m_parent->Database() : nullptr;
}

MapcharCodeTypeConstants MapcharSet::CodeType() const
{
    if (m_codeType == u"EBCDIC")
        return zemMapcharCodeTypeEBCDIC;
    if (m_codeType == u"UNICODE")
        return zemMapcharCodeTypeUNICODE;
    // Both setters store only the three known spellings, so just "ASCII" gets here.
    return zemMapcharCodeTypeASCII;
}

void MapcharSet::SetCodeType(qint32 codeType)
{
    switch (codeType) {
    case zemMapcharCodeTypeASCII:
        m_codeType = QStringLiteral("ASCII");
        break;
    case zemMapcharCodeTypeEBCDIC:
        m_codeType = QStringLiteral("EBCDIC");
        break;
    case zemMapcharCodeTypeUNICODE:
        m_codeType = QStringLiteral("UNICODE");
        break;
    default:
        break;
    }
}

void MapcharSet::SetCodeTypeStr(const QString &codeType)
{
    const QString upper = codeType.toUpper();
    m_codeType = upper == u"EBCDIC" || upper == u"UNICODE" ? upper : QStringLiteral("ASCII");
}

void MapcharSet::Clear()
{
    // Only the entries are reset; name, code type and m_onServer keep their values.
    m_entries.fill(Entry{});
}

bool MapcharSet::SetCode(qint32 nIndex, const QString &sIntern, const QString &sMapCode)
{
    // Only index and lengths are checked here. Whether the codes are hexadecimal is tested when a
    // statement is about to be sent.
    if (nIndex < 1 || nIndex > Codes || sIntern.size() > InternWidth
        || sMapCode.size() > MapCodeWidth)
        return false;
    Entry &entry = m_entries[size_t(nIndex - 1)];
    entry.intern = sIntern.leftJustified(InternWidth, u' ');
    entry.mapCode = sMapCode.leftJustified(MapCodeWidth, u' ');
    return true;
}

bool MapcharSet::GetCode(qint32 nIndex, QString &sIntern, QString &sMapCode) const
{
    if (nIndex < 1 || nIndex > Codes)
        return false;
    const Entry &entry = m_entries[size_t(nIndex - 1)];
    sIntern = basic::Trim(entry.intern);
    sMapCode = basic::Trim(entry.mapCode);
    return true;
}

bool MapcharSet::Used(const Entry &entry) const
{
    // An entry with one blank half counts as unused and is left out of the statement, just like
    // one never set.
    return !basic::Trim(entry.intern).isEmpty() && !basic::Trim(entry.mapCode).isEmpty();
}

QString MapcharSet::InternSent(const Entry &entry) const
{
    // The cut happens on output only, so a later change to UNICODE brings the full code back. "41"
    // is stored as "41  " and sent as "41" for ASCII, but with its blanks for UNICODE.
    return (CodeType() == zemMapcharCodeTypeUNICODE ? entry.intern : entry.intern.left(2)).toUpper();
}

QString MapcharSet::MapCodeSent(const Entry &entry) const
{
    return (CodeType() == zemMapcharCodeTypeUNICODE ? entry.mapCode : entry.mapCode.left(4))
        .toUpper();
}

QString MapcharSet::EntryList() const
{
    QString list;
    bool first = true;
    for (const Entry &entry : m_entries) {
        if (!Used(entry))
            continue;
        if (!first)
            list += u',';
        first = false;
        // Each element brings its own leading space, so a statement has two spaces after WITH.
        list += QStringLiteral(" X'") + InternSent(entry) + QStringLiteral("' TO X'")
                + MapCodeSent(entry) + u'\'';
    }
    return list;
}

bool MapcharSet::ReQuery(QString &sError)
{
    // Old entries must go first, since a shorter result would leave the higher ones in place. A
    // failed read therefore does not restore them.
    Clear();
    return ReadSet(sError);
}

bool MapcharSet::ReadSet(QString &sError)
{
    zemobjects::Database *database = Database();
    if (!database)
        return false;
    if (!database->SQLConnect()) {
        ReportWithErrorData(*database, sError);
        return false;
    }
    Result result;
    // The catalog has one row per entry, each with the code type; DISTINCT folds them into one.
    bool ok = database->SQLExecute(QStringLiteral("SELECT DISTINCT CODE") + NameCondition(m_name),
                                   &result);
    if (ok) {
        SetCodeTypeStr(result.GetField2());
        ok = ReadEntries(*database, sError);
    } else {
        // The error text is taken before the session is released, while the failed command is
        // still the latest.
        ReportWithErrorData(*database, sError);
    }
    // A failed read or release leaves the set marked as not on the server, so the next Save sends
    // CREATE.
    m_onServer = detail::ReleaseSQLSession(*database, ok);
    return m_onServer;
}

bool MapcharSet::ReadEntries(zemobjects::Database &database, QString &sError)
{
    // The row number, counted from 1 across all replies, becomes the entry index.
    return detail::ReadAllLines(
        database, QStringLiteral("SELECT HEX(INTERN), HEX(MAP_CODE)") + NameCondition(m_name),
        [this](Result &result, qint32 number) {
            // Each GetField2 call moves on to the next field. Keep these as two statements: as
            // arguments of one call their order would be unspecified and the codes could be
            // swapped.
            const QString intern = result.GetField2();
            const QString mapCode = result.GetField2();
            return SetCode(number, intern, mapCode);
        },
        [&database, &sError] { ReportWithErrorData(database, sError); });
}

bool MapcharSet::CheckStatementInput(zemobjects::Database &database, bool withEntries) const
{
    // The predicate returns true for a bad entry. It tests the cut form, because that is what goes
    // into the statement.
    return detail::CheckCharSetInput(database, m_name, m_entries, withEntries,
                                     [this](const Entry &entry) {
                                         return Used(entry)
                                                && (!detail::IsFilledHex(InternSent(entry))
                                                    || !detail::IsFilledHex(MapCodeSent(entry)));
                                     });
}

bool MapcharSet::WriteSet(const QString &verb)
{
    zemobjects::Database *database = Database();
    if (!database || !CheckStatementInput(*database, true))
        return false;
    return detail::RunUtilityStatement(*database, verb + QStringLiteral(" MAPCHAR SET ") + m_name
                                                      + QStringLiteral(" AS ") + m_codeType
                                                      + QStringLiteral(" WITH ") + EntryList());
}

bool MapcharSet::CreateSet()
{
    return WriteSet(QStringLiteral("CREATE"));
}

bool MapcharSet::AlterSet()
{
    return WriteSet(QStringLiteral("ALTER"));
}

bool MapcharSet::DropSet()
{
    zemobjects::Database *database = Database();
    // DROP carries no codes, so unsuitable ones do not block it.
    if (!database || !CheckStatementInput(*database, false))
        return false;
    return detail::RunUtilityStatement(*database, QStringLiteral("DROP MAPCHAR SET ") + m_name);
}

bool MapcharSet::Save()
{
    if (m_onServer)
        return AlterSet();
    // A refused CREATE leaves the flag false and the next Save tries CREATE again; a failed ALTER
    // leaves it true.
    m_onServer = CreateSet();
    return m_onServer;
}

bool MapcharSet::Delete()
{
    if (!DropSet())
        return false;
    // Removal comes after the drop, so a set the server refuses to drop stays listed. Exists is
    // asked first because Remove throws for an unknown name.
    if (m_parent && m_parent->Exists(m_name))
        m_parent->Remove(m_name);
    return true;
}

} // namespace zemobjects
