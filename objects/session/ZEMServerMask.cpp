/*
 * Replaces the secret parts of a command with "..." so that the command can be shown in texts.
 * MaskCommand splits off the command word, and MaskArguments picks a rule by that word: hide all
 * arguments, hide what follows a parameter name, search a statement for passwords, or unwrap an
 * hss_execute and apply the rules to the inner command. Arguments that need no masking come back
 * unchanged, and the callers compare the texts to see whether anything was hidden.
 */
#include "objects/session/ZEMServer_p.h"
#include "objects/session/CommandMask.h"

#include <QStringList>

#include <algorithm>
#include <iterator>

namespace zemobjects::detail {

namespace {

constexpr QStringView Hidden = u"...";

constexpr QStringView LogonWords[] = {
    u"DB_CONNECT",  u"DB_CREATE",  u"UTIL_CONNECT", u"UTIL_ACTIVATE", u"SQL_CONNECT",
    u"LOAD_SYSTAB", u"USER_CREATE", u"USER_LOGON",  u"USER_SYSTEM",   u"USER_PUT",
    u"HSS_ADDSTANDBY",
};
constexpr QStringView ParameterWrites[] = {u"PARAM_PUT", u"PARAM_DIRECTPUT"};
// Every command word whose arguments are an SQL or utility statement; all are masked alike.
constexpr QStringView SqlWords[] = {u"SQL_EXECUTE", u"SQL_INFO",     u"DB_EXECUTE",
                                    u"DB_EXECUTENICE", u"UTIL_EXECUTE"};

// The comparison is exact, so the caller must pass the word in upper case, as the tables are
// written.
template <size_t N>
bool IsOneOf(QStringView upperWord, const QStringView (&words)[N])
{
    return std::find(std::begin(words), std::end(words), upperWord) != std::end(words);
}

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// End of the token that starts at from: a quoted text up to its closing quote (a doubled
// quote stands for one inside it, as in SQL), else up to the next blank.
qsizetype TokenEnd(QStringView text, qsizetype from)
{
    if (from >= text.size())
        return from;
    const QChar quote = text.at(from);
    if (quote == u'\'' || quote == u'"') {
        // For 'a''b' the first hit is index 2; a quote follows at 3, so the search goes on from 4
        // and finds 5, and the token ends at 6. Without a closing quote the token takes the rest
        // of the text, so a broken value is hidden whole.
        qsizetype close = text.indexOf(quote, from + 1);
        while (close >= 0 && close + 1 < text.size() && text.at(close + 1) == quote)
            close = text.indexOf(quote, close + 2);
        return close < 0 ? text.size() : close + 1;
    }
    qsizetype end = from;
    while (end < text.size() && !IsBlank(text.at(end)))
        ++end;
    return end;
}

qsizetype SkipBlanks(QStringView text, qsizetype from)
{
    while (from < text.size() && IsBlank(text.at(from)))
        ++from;
    return from;
}

// param_put [-options] <name> <value> ["comment"]: everything behind the name is hidden.
QString MaskParameterWrite(QStringView arguments)
{
    qsizetype at = SkipBlanks(arguments, 0);
    // Passes each token that starts with a minus and stops behind the first other one, the name.
    // "-x CACHE 100" becomes "-x CACHE ...", and a value such as -5 is not taken for an option.
    while (at < arguments.size()) {
        const qsizetype end = TokenEnd(arguments, at);
        const bool option = arguments.at(at) == u'-';
        at = end;
        if (!option)
            break;
        at = SkipBlanks(arguments, at);
    }
    if (SkipBlanks(arguments, at) >= arguments.size())
        return arguments.toString();
    return arguments.first(at).toString() + u' ' + Hidden;
}

bool IsWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// SQL and utility statements: a value given as <word>PASSWORD=<value> is hidden, and in CREATE
// and ALTER statements the value behind the word PASSWORD too; everything behind ALTER
// PASSWORD is hidden. Quoted texts are passed over.
QString MaskStatement(QStringView statement)
{
    const QStringView firstWord = statement.trimmed().first(
        std::min(statement.trimmed().size(), TokenEnd(statement.trimmed(), 0)));
    // Only these statements may give a password without an equals sign. In others, such as SELECT
    // PASSWORD FROM T, the word can be a column and the text behind it stays.
    const bool definition = firstWord.compare(u"CREATE", Qt::CaseInsensitive) == 0
                            || firstWord.compare(u"ALTER", Qt::CaseInsensitive) == 0;
    QString masked;
    // Everything before copied is already in masked or replaced; at is the scan position and runs
    // ahead of it.
    qsizetype copied = 0;
    qsizetype at = 0;
    QStringView previousWord;
    while (at < statement.size()) {
        const QChar c = statement.at(at);
        if (c == u'\'' || c == u'"') {
            at = TokenEnd(statement, at);
            // A quoted text breaks the word sequence, so an ALTER before it does not count as
            // standing directly before PASSWORD.
            previousWord = {};
            continue;
        }
        if (!IsWordCharacter(c)) {
            ++at;
            continue;
        }
        qsizetype end = at;
        while (end < statement.size() && IsWordCharacter(statement.at(end)))
            ++end;
        const QStringView word = statement.sliced(at, end - at);
        // Must be read before previousWord is overwritten with the current word.
        const bool alter = previousWord.compare(u"ALTER", Qt::CaseInsensitive) == 0;
        previousWord = word;
        at = end;
        if (!word.endsWith(u"PASSWORD", Qt::CaseInsensitive))
            continue;
        qsizetype valueStart = SkipBlanks(statement, end);
        if (valueStart < statement.size() && statement.at(valueStart) == u'=')
            valueStart = SkipBlanks(statement, valueStart + 1);
        else if (!definition || word.compare(u"PASSWORD", Qt::CaseInsensitive) != 0)
            continue;
        if (valueStart >= statement.size())
            continue;
        // Behind ALTER PASSWORD more than one value may follow, so the rest is hidden and not just
        // one token. The word ends with PASSWORD here, so a length of 8 means it is exactly that
        // word.
        const qsizetype valueEnd = alter && word.size() == 8 ? statement.size()
                                                             : TokenEnd(statement, valueStart);
        // With PASSWORD hush DBA, the copy runs up to the h, "..." stands for hush, and copying
        // resumes at the blank before DBA.
        masked += statement.sliced(copied, valueStart - copied) + Hidden;
        copied = valueEnd;
        at = valueEnd;
        previousWord = {};
    }
    // A hidden value lies behind its keyword, so copied is above 0 once anything was replaced.
    if (copied == 0)
        return statement.toString();
    masked += statement.sliced(copied);
    return masked;
}

} // namespace

// The word may come in any case. For the logon words the result is "..." even when there are no
// arguments.
QString MaskArguments(QStringView word, QStringView arguments)
{
    const QString upper = word.toString().toUpper();
    if (upper == u"DB_ACTIVATE")
        return arguments.startsWith(u"RECOVER") ? arguments.toString() : Hidden.toString();
    if (IsOneOf(upper, LogonWords))
        return Hidden.toString();
    if (IsOneOf(upper, ParameterWrites))
        return MaskParameterWrite(arguments);
    if (IsOneOf(upper, SqlWords))
        return MaskStatement(arguments);
    if (upper == u"HSS_EXECUTE") {
        // <node> <word> <arguments>
        const qsizetype afterNode = arguments.indexOf(u' ');
        if (afterNode < 0)
            return arguments.toString();
        const QStringView inner = arguments.sliced(afterNode + 1);
        const qsizetype afterWord = inner.indexOf(u' ');
        const QStringView innerWord = afterWord < 0 ? inner : inner.first(afterWord);
        const QStringView innerArguments = afterWord < 0 ? QStringView() : inner.sliced(afterWord + 1);
        // The inner command follows the same rules: "2 user_logon a,b" becomes "2 user_logon ...",
        // while the node and the inner word stay readable.
        const QString maskedInner = MaskArguments(innerWord, innerArguments);
        if (maskedInner == innerArguments)
            return arguments.toString();
        return arguments.first(afterNode + 1).toString() + innerWord + u' ' + maskedInner;
    }
    return arguments.toString();
}

} // namespace zemobjects::detail

namespace zemobjects {

// Leading blanks are kept in the result, and a command with nothing to hide is returned exactly as
// it came.
QString MaskCommand(const QString &command)
{
    qsizetype start = 0;
    while (start < command.size() && command.at(start) == u' ')
        ++start;
    const qsizetype blank = command.indexOf(u' ', start);
    const QStringView word = blank < 0 ? QStringView(command).sliced(start)
                                       : QStringView(command).sliced(start, blank - start);
    const QStringView arguments
        = blank < 0 ? QStringView() : QStringView(command).sliced(blank + 1);
    const QString masked = detail::MaskArguments(word, arguments);
    if (masked == arguments)
        return command;
    return command.left(start) + word + u' ' + masked;
}

} // namespace zemobjects
