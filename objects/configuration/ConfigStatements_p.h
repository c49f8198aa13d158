#pragma once

// Helpers of the configuration objects that send SQL and utility statements built from names
// and values that users type: checks of what may go into a statement, and one statement over
// the utility or the SQL session.

#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "objects/session/ReplyParts_p.h"
#include "objects/session/Result.h"
#include "objects/session/SessionErrors_p.h"
#include "objects/session/ZEMServer.h"

#include <QString>
#include <QStringView>

namespace zemobjects::detail {

inline bool IsAsciiLetter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

inline bool IsAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

inline bool IsHexDigit(QChar c)
{
    return IsAsciiDigit(c) || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

// A simple SQL identifier: a letter, then letters, digits and "_", "#", "@", "$".
inline bool IsSimpleIdentifier(QStringView text)
{
    if (text.isEmpty() || !IsAsciiLetter(text.front()))
        return false;
    for (const QChar c : text) {
        if (!IsAsciiLetter(c) && !IsAsciiDigit(c) && c != u'_' && c != u'#' && c != u'@'
            && c != u'$')
            return false;
    }
    return true;
}

// Hexadecimal digits, possibly followed by the blanks that fill a fixed-width field; at least
// one digit.
inline bool IsFilledHex(QStringView text)
{
    qsizetype digits = 0;
    while (digits < text.size() && IsHexDigit(text.at(digits)))
        ++digits;
    if (digits == 0)
        return false;
    for (qsizetype i = digits; i < text.size(); ++i) {
        if (text.at(i) != u' ')
            return false;
    }
    return true;
}

// Decimal digits with an optional leading minus sign.
inline bool IsWholeNumber(QStringView text)
{
    if (text.startsWith(u'-'))
        text = text.sliced(1);
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (!IsAsciiDigit(c))
            return false;
    }
    return true;
}

// Line ends and NUL would end a command or statement early on the wire.
inline bool HasLineBreakers(QStringView text)
{
    return text.contains(u'\r') || text.contains(u'\n') || text.contains(QChar(u'\0'));
}

inline bool RefuseInput(zemobjects::Database &database, const QString &text)
{
    database.LastError()->SetLibraryError(text);
    return false;
}

// One utility statement inside a utility session of its own; the error of a failed connect or
// statement stays in LastError, whatever the release does.
inline bool RunUtilityStatement(zemobjects::Database &database, const QString &statement)
{
    if (HasLineBreakers(statement))
        return RefuseInput(database,
                           QStringLiteral("The statement holds a line break and cannot be sent."));
    if (!database.UtilConnect())
        return false;
    const bool ok = database.UtilExecute(statement);
    const LastErrorSnapshot error = LastErrorSnapshot::Take(database);
    database.UtilRelease();
    if (!ok)
        error.Restore(database);
    return ok;
}

// Releases the SQL session and gives back ok; after a failure the error that made it stays in
// LastError, whatever the release does.
inline bool ReleaseSQLSession(zemobjects::Database &database, bool ok)
{
    const LastErrorSnapshot error = LastErrorSnapshot::Take(database);
    database.SQLRelease();
    if (!ok)
        error.Restore(database);
    return ok;
}

// One SQL statement without result inside an SQL session of its own.
inline bool RunSQLStatement(zemobjects::Database &database, const QString &statement)
{
    if (HasLineBreakers(statement))
        return RefuseInput(database,
                           QStringLiteral("The statement holds a line break and cannot be sent."));
    if (!database.SQLConnect())
        return false;
    return ReleaseSQLSession(database, database.SQLExecute(statement));
}

// Runs a SELECT in the open SQL session and joins the rows of all its parts with CR LF.
// On failure noRows tells whether the server answered SQL error 100 (no row) to the SELECT.
inline bool SelectAllParts(zemobjects::Database &database, const QString &statement, QString &rows,
                           bool &noRows)
{
    rows.clear();
    noRows = false;
    Result result;
    bool more = false;
    if (!database.SQLExecute(statement, &result, &more)) {
        const auto session = database.GetZEMServer();
        noRows = session && session->SQLErrorNumber() == 100;
        return false;
    }
    rows = result.GetText(0);
    for (int parts = 1; more && parts < MaxReplyParts; ++parts) {
        Result part;
        if (!database.SQLFetch(part, &more))
            return false;
        rows += QStringLiteral("\r\n") + part.GetText(0);
    }
    return true;
}

} // namespace zemobjects::detail
