/*
 * Keeps one terminal character set in memory and moves it between the catalog and the client.
 * Refresh empties the entries and reads code type, state and entries by SELECT; Save checks the
 * input and sends CREATE, ALTER or DROP as a utility statement. m_onServer, set by both, decides
 * between CREATE and ALTER, and m_toDelete asks for the DROP. Codes and comments are stored padded
 * with blanks to a fixed width, so they are trimmed before they are tested for content or handed
 * out.
 */
#include "objects/configuration/TermcharSet.h"

#include "objects/configuration/CharacterSets_p.h"
#include "objects/configuration/TermcharSets.h"

#include "platform/basic/Basic.h"

namespace zemobjects {

namespace basic = platform::basic;

namespace {
constexpr qsizetype CodeWidth = 2;
constexpr qsizetype CommentWidth = 8;

// Pads only and does not cut, so SetCode checks the lengths first: "4" becomes "4 ".
QString Filled(const QString &value, qsizetype width)
{
    return value.leftJustified(width, u' ');
}

// The catalog reads compare the stored name with the name given, upper-cased by the server.
QString NameCondition(const QString &name)
{
    return QStringLiteral(" FROM TERMCHARSETS WHERE TERMCHARSETNAME = UPPER(")
           + basic::SqlStringLiteral(name) + u')';
}
} // namespace

zemobjects::Database *TermcharSet::Database() const
{
    return m_parent ? m_parent->Database() : nullptr;
}

TermcharCodeTypeConstants TermcharSet::CodeType() const
{
    return m_codeType == u"EBCDIC" ? zemTermcharCodeTypeEBCDIC : zemTermcharCodeTypeASCII;
}

void TermcharSet::SetCodeType(TermcharCodeTypeConstants codeType)
{
    m_codeType = codeType == zemTermcharCodeTypeEBCDIC ? QStringLiteral("EBCDIC")
                                                       : QStringLiteral("ASCII");
}

void TermcharSet::SetCodeTypeStr(const QString &codeType)
{
    const QString upper = codeType.toUpper();
    m_codeType = upper == u"EBCDIC" ? upper : QStringLiteral("ASCII");
}

void TermcharSet::SetEnabled(bool enabled)
{
    m_state = enabled ? QStringLiteral("ENABLED") : QStringLiteral("DISABLED");
}

void TermcharSet::Clear()
{
    // Entries only; name, code type, state and both flags stay.
    m_entries.fill(Entry{});
}

bool TermcharSet::SetCode(qint32 Index, const QString &Comment, const QString &Extern,
                          const QString &Intern)
{
    // Checked before the first write, so a refused call leaves the entry whole. Only index and
    // lengths are judged here: "4'" is stored and refused later by CheckStatementInput.
    if (Index < 1 || Index > Codes || Comment.size() > CommentWidth || Extern.size() > CodeWidth
        || Intern.size() > CodeWidth)
        return false;
    Entry &entry = m_entries[size_t(Index - 1)];
    entry.intern = Filled(Intern, CodeWidth);
    entry.external = Filled(Extern, CodeWidth);
    entry.comment = Filled(Comment, CommentWidth);
    return true;
}

bool TermcharSet::GetCode(qint32 Index, QString &Comment, QString &Extern, QString &Intern) const
{
    if (Index < 1 || Index > Codes)
        return false;
    const Entry &entry = m_entries[size_t(Index - 1)];
    Comment = basic::Trim(entry.comment);
    Extern = basic::Trim(entry.external);
    Intern = basic::Trim(entry.intern);
    return true;
}

bool TermcharSet::Used(const Entry &entry) const
{
    return !basic::Trim(entry.intern).isEmpty() && !basic::Trim(entry.external).isEmpty();
}

QString TermcharSet::EntryList() const
{
    QString list;
    bool first = true;
    for (const Entry &entry : m_entries) {
        if (!Used(entry))
            continue;
        // A flag and not the index decides on the comma, because unused entries may come first:
        // with entries 3 and 5 in use, 3 gets none.
        if (!first)
            list += u',';
        first = false;
        list += QStringLiteral(" X'") + entry.intern.toUpper() + QStringLiteral("' TO X'")
                + entry.external.toUpper() + u'\'';
        const QString comment = basic::Trim(entry.comment);
        if (!comment.isEmpty())
            list += QStringLiteral(" FOR ") + basic::SqlStringLiteral(comment);
    }
    return list;
}

bool TermcharSet::Refresh()
{
    // ReadEntries writes only the rows it gets, so without this, entries past the last row would
    // keep old values.
    Clear();
    return ReadSet();
}

bool TermcharSet::ReadSet()
{
    zemobjects::Database *database = Database();
    if (!database || !database->SQLConnect())
        return false;
    Result result;
    bool ok = database->SQLExecute(
        QStringLiteral("SELECT DISTINCT UPPER(ASCII(CODE)), UPPER(ASCII(STATE))")
            + NameCondition(m_name),
        &result);
    if (ok) {
        // Each GetField2 call takes the next field of the row, so the code type must be read
        // before the state.
        SetCodeType(result.GetField2() == u"EBCDIC" ? zemTermcharCodeTypeEBCDIC
                                                    : zemTermcharCodeTypeASCII);
        SetEnabled(result.GetField2() == u"ENABLED");
        ok = ReadEntries(*database);
    }
    // Runs after a failure too, so the session is released either way; a set whose entries failed
    // counts as not on the server.
    m_onServer = detail::ReleaseSQLSession(*database, ok);
    return m_onServer;
}

bool TermcharSet::ReadEntries(zemobjects::Database &database)
{
    // The query selects no position: the line number becomes the index, so two entries saved from
    // 3 and 5 come back at 1 and 2.
    return detail::ReadAllLines(
        database,
        QStringLiteral("SELECT HEX(INTERN), HEX(EXTERN), ASCII(COMMENT)") + NameCondition(m_name),
        [this](Result &result, qint32 number) {
            // A missing comment comes as "(null)", which must not become its text.
            const QString intern = result.GetField3();
            // The fields go into locals in SELECT order, since SetCode takes them in reverse and
            // C++ leaves the order of argument evaluation open.
            const QString external = result.GetField3();
            const QString comment = result.GetField3();
            return SetCode(number, comment, external, intern);
        },
        [] {});
}

bool TermcharSet::CheckStatementInput(zemobjects::Database &database, bool withEntries) const
{
    return detail::CheckCharSetInput(
        database, m_name, m_entries, withEntries, [this](const Entry &entry) {
            // True marks an entry to refuse; unused entries pass whatever they hold, as EntryList
            // leaves them out.
            return Used(entry)
                   && (!detail::IsFilledHex(entry.intern) || !detail::IsFilledHex(entry.external));
        });
}

bool TermcharSet::WriteSet(const QString &verb)
{
    zemobjects::Database *database = Database();
    if (!database || !CheckStatementInput(*database, true))
        return false;
    // The name stands in the statement without quotes, which is why the check above demands a
    // simple identifier. A disabled set gets no word for its state.
    const QString statement = verb + QStringLiteral(" TERMCHAR SET ") + m_name
                              + QStringLiteral(" AS ")
                              + (CodeType() == zemTermcharCodeTypeEBCDIC ? QStringLiteral("EBCDIC")
                                                                         : QStringLiteral("ASCII"))
                              + (Enabled() ? QStringLiteral(" ENABLE ") : QString())
                              + QStringLiteral(" WITH ") + EntryList();
    return detail::RunUtilityStatement(*database, statement);
}

bool TermcharSet::CreateSet()
{
    return WriteSet(QStringLiteral("CREATE"));
}

bool TermcharSet::AlterSet()
{
    return WriteSet(QStringLiteral("ALTER"));
}

bool TermcharSet::DropSet()
{
    zemobjects::Database *database = Database();
    // Entries are not checked, so a set with bad codes can still be dropped.
    if (!database || !CheckStatementInput(*database, false))
        return false;
    return detail::RunUtilityStatement(*database, QStringLiteral("DROP TERMCHAR SET ") + m_name);
}

bool TermcharSet::Save()
{
    zemobjects::Database *database = Database();
    // Input that cannot be sent is refused before the on-server flag can change.
    if (!database || (!(m_toDelete && !m_onServer) && !CheckStatementInput(*database, !m_toDelete)))
        return false;
    if (!m_onServer) {
        // Never created or already dropped: there is nothing to send, and the check above was
        // skipped so that the last error stays.
        if (m_toDelete)
            return false;
        m_onServer = CreateSet();
        return m_onServer;
    }
    if (!m_toDelete)
        return m_onServer = AlterSet();
    // A failed DROP leaves the set on the server, so the next Save tries it again.
    const bool dropped = DropSet();
    m_onServer = !dropped;
    return dropped;
}

} // namespace zemobjects
