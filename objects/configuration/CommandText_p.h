#pragma once

// Checks and quoting for the texts that the configuration objects put into administration
// commands: a name is one word, a value never holds a double quote or a line break, and a
// blank only on the releases that take values in double quotes; a comment loses its double
// quotes. A text that cannot be sent is refused with a library error before anything goes to
// the server.

#include "objects/session/CommandOwner.h"
#include "objects/session/DatabaseLink.h"
#include "objects/session/LastError.h"
#include "objects/session/SessionErrors_p.h"
#include "objects/session/Version.h"

#include "platform/basic/Basic.h"

#include <QString>
#include <QStringView>

#include <initializer_list>

namespace zemobjects::detail {

inline bool HasBlank(QStringView text)
{
    return text.contains(u' ') || text.contains(u'\t');
}

// A name that goes into a command as one word.
inline bool IsCommandWord(QStringView text)
{
    return !text.isEmpty() && !HasBlank(text) && !platform::basic::HasCommandBreakers(text);
}

// A value that goes into a command, in double quotes where a blank would split it.
inline bool IsCommandValue(QStringView text)
{
    return !platform::basic::HasCommandBreakers(text);
}

// From 7.6, and from 7.5 with patch 12, the server reads values in double quotes.
inline bool TakesQuotedValues(DatabaseLink &database)
{
    const auto version = database.Version();
    if (!version)
        return false;
    return version->Number() >= zemVersion76
           || (version->Number() >= zemVersion75 && version->Patch().toInt() >= 12);
}

// The value as it goes into the command: in double quotes when asked or when it holds a blank
// (which CheckQuotableValues allows only where the release takes quotes).
inline QString CommandValue(const QString &value, bool quote)
{
    return quote || HasBlank(value) ? u'"' + value + u'"' : value;
}

// A comment between double quotes: its own double quotes are left out.
inline QString CommentText(QString comment)
{
    return comment.remove(u'"');
}

struct CommandText
{
    const char16_t *what; // "name", "value", ... for the message
    QString text;
    bool word = false; // must be one word
};

// True when every text can be sent; otherwise the owner's LastError holds a library error
// that names the first one that cannot.
inline bool CheckCommandTexts(CommandOwner &owner, std::initializer_list<CommandText> texts)
{
    for (const CommandText &entry : texts) {
        const bool ok = entry.word ? IsCommandWord(entry.text) : IsCommandValue(entry.text);
        if (!ok) {
            owner.LastError()->SetLibraryError(
                entry.word ? QStringLiteral("The %1 \"%2\" cannot be sent to the server: it must "
                                            "be one word without double quotes or line breaks.")
                                 .arg(QString::fromUtf16(entry.what), entry.text)
                           : QStringLiteral("The %1 cannot be sent to the server: it holds a "
                                            "double quote or a line break.")
                                 .arg(QString::fromUtf16(entry.what)));
            return false;
        }
    }
    return true;
}

// A value with a blank stays one value only in double quotes, which a release before 7.6 (7.5
// before patch 12) does not read: true when every text can go; otherwise LastError holds a
// library error that names the first one that cannot.
inline bool CheckQuotableValues(DatabaseLink &database, std::initializer_list<CommandText> texts)
{
    if (TakesQuotedValues(database))
        return true;
    for (const CommandText &entry : texts) {
        if (HasBlank(entry.text)) {
            const auto version = database.Version();
            database.LastError()->SetLibraryError(
                QStringLiteral("The %1 holds a blank: the server (release %2) cannot take such "
                               "a value in a command. Nothing was sent.")
                    .arg(QString::fromUtf16(entry.what),
                         version ? version->Text() : QStringLiteral("unknown")));
            return false;
        }
    }
    return true;
}

// Runs a procedure that leaves the session's error to its caller but may refuse a text with a
// library error of its own: on failure LastError holds that library error or else the
// session's error; on success LastError is as it was.
template <class Call> bool CallFillingError(CommandOwner &owner, Call call)
{
    const LastErrorSnapshot before = LastErrorSnapshot::Take(owner);
    owner.LastError()->Clear();
    if (call()) {
        before.Restore(owner);
        return true;
    }
    if (owner.LastError()->Number() == 0)
        CopySessionError(owner);
    return false;
}

} // namespace zemobjects::detail
