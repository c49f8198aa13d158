/*
 * Cuts, searches and quotes text for the rest of the programs. Positions are 1-based as in VB and
 * are turned into Qt's 0-based ones inside each function, with 0 meaning "not found". The
 * functions work on views and copy only the text they return. The quoting functions do not check
 * whether a text may be quoted at all: callers ask HasControlCharacters or HasCommandBreakers
 * first.
 */
#include "platform/basic/Basic.h"

namespace platform::basic {

namespace {

// Returns a view into the caller's text. The bounds in both loops keep a text of blanks alone from
// running past its ends; it comes out empty.
QStringView TrimmedBlanks(QStringView text, bool left, bool right)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (left && begin < end && text[begin] == u' ')
        ++begin;
    while (right && end > begin && text[end - 1] == u' ')
        --end;
    return text.sliced(begin, end - begin);
}

QString DoubledQuotes(QStringView text, QChar quote)
{
    QString quoted;
    quoted.reserve(text.size() + 2);
    quoted += quote;
    for (const QChar c : text) {
        // Writes the quote twice, so it's becomes 'it''s'.
        if (c == quote)
            quoted += quote;
        quoted += c;
    }
    quoted += quote;
    return quoted;
}

} // namespace

QString Trim(QStringView text)
{
    return TrimmedBlanks(text, true, true).toString();
}

QString LTrim(QStringView text)
{
    return TrimmedBlanks(text, true, false).toString();
}

QString RTrim(QStringView text)
{
    return TrimmedBlanks(text, false, true).toString();
}

QString Left(QStringView text, qsizetype length)
{
    return length <= 0 ? QString() : text.first(qMin(length, text.size())).toString();
}

QString Right(QStringView text, qsizetype length)
{
    return length <= 0 ? QString() : text.last(qMin(length, text.size())).toString();
}

QString Mid(QStringView text, qsizetype start, qsizetype length)
{
    // A start below 1 counts as 1. The length is cut to what is left: "abc" from 2 with length 5
    // gives "bc".
    start = qMax<qsizetype>(start, 1);
    if (start > text.size() || length == 0)
        return QString();
    const QStringView rest = text.sliced(start - 1);
    return (length < 0 ? rest : rest.first(qMin(length, rest.size()))).toString();
}

qsizetype InStr(QStringView text, QStringView needle, qsizetype start, Qt::CaseSensitivity cs)
{
    start = qMax<qsizetype>(start, 1);
    if (text.isEmpty() || start > text.size())
        return 0;
    if (needle.isEmpty())
        return start;
    // indexOf gives -1 when nothing is found, so adding 1 yields both the 1-based position and the
    // 0 for absent.
    return text.indexOf(needle, start - 1, cs) + 1;
}

qsizetype InStrRev(QStringView text, QStringView needle, qsizetype start)
{
    if (start == -1)
        start = text.size();
    if (text.isEmpty() || start < 1 || start > text.size())
        return 0;
    if (needle.isEmpty())
        return start;
    // The match has to end at or before the start position.
    const QStringView head = text.first(start);
    // Without this the start index below would be negative, which Qt counts from the end of the
    // text.
    if (needle.size() > head.size())
        return 0;
    // The index limits where a match may begin: for "bc" in "abcabc" from 5, the head is "abcab"
    // and the search starts at index 3, finding position 2.
    return head.lastIndexOf(needle, head.size() - needle.size()) + 1;
}

QString SqlStringLiteral(QStringView text)
{
    return DoubledQuotes(text, u'\'');
}

QString SqlQuotedIdentifier(QStringView text)
{
    return DoubledQuotes(text, u'"');
}

bool HasCommandBreakers(QStringView text)
{
    for (const QChar c : text) {
        if (c == u'"' || c == u'\r' || c == u'\n' || c == u'\0')
            return true;
    }
    return false;
}

bool HasControlCharacters(QStringView text)
{
    for (const QChar c : text) {
        // Wider than HasCommandBreakers in that it catches tabs and other control characters, but
        // a double quote passes.
        if (c.category() == QChar::Other_Control)
            return true;
    }
    return false;
}

bool IsPlainWord(QStringView text)
{
    // An empty text is not plain, so SqlWord returns it as a pair of quotes instead of leaving a
    // gap in the statement.
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (!c.isLetterOrNumber() && c != u'_' && c != u'#' && c != u'@' && c != u'$')
            return false;
    }
    return true;
}

QString SqlWord(QStringView text)
{
    return IsPlainWord(text) ? text.toString() : SqlQuotedIdentifier(text);
}

QString CommandOptionValue(QStringView text)
{
    if (!text.contains(u' ') && !text.contains(u'\t'))
        return text.toString();
    // Quotes inside the text are not doubled here, unlike in the SQL helpers.
    return u'"' + text.toString() + u'"';
}

} // namespace platform::basic
