/*
 * Reads a server reply piece by piece: as lines, name and value pairs, fields or columns. The
 * getters share one reading position, so the order of calls decides what each of them sees, and
 * GetText alone of them leaves it in place. Positions count from 1, while the indexes of the
 * string count from 0, which explains the added and subtracted ones. The next line feed is
 * remembered between calls, so that many short fields on a long line do not search it again and
 * again.
 */
#include "objects/session/Result.h"

#include "platform/basic/Basic.h"

namespace zemobjects {

namespace basic = platform::basic;

void Result::SetData(const QString &data)
{
    m_data = data;
    m_pos = 1;
    // -2 means that no search was made yet, while -1 means that there is no further line feed.
    m_lineFeed = -2;
}

qsizetype Result::NextLineFeed() const
{
    const qsizetype from = m_pos - 1;
    // The remembered place holds while the position lies between the start of the search and the
    // line feed found. In "a\nb\nc" the search from 0 finds 1, which also serves index 1; from
    // index 2 a new search finds 3.
    const bool known = m_lineFeed != -2 && from >= m_searchedFrom
                       && (m_lineFeed == -1 || from <= m_lineFeed);
    if (!known) {
        m_searchedFrom = from;
        m_lineFeed = m_data.indexOf(u'\n', from);
    }
    return m_lineFeed;
}

qsizetype Result::LineEnd(qsizetype lineFeed, qsizetype from) const
{
    // The first condition keeps the end from falling before the start when the position is on the
    // line feed itself.
    if (lineFeed > from && m_data.at(lineFeed - 1) == u'\r')
        return lineFeed - 1;
    return lineFeed;
}

qsizetype Result::FindBeforeLineFeed(QStringView needle, qsizetype from, qsizetype lineFeed) const
{
    if (needle.isEmpty())
        return -1;
    // A match may run over the line feed, but it must start before it.
    qsizetype limit = m_data.size();
    // With a needle of 2 characters and a line feed at 5 the limit is 6, so the last match that
    // counts starts at 4.
    if (lineFeed >= 0)
        limit = std::min(limit, lineFeed + needle.size() - 1);
    if (limit - from < needle.size())
        return -1;
    const qsizetype found = QStringView(m_data).sliced(from, limit - from).indexOf(needle);
    return found < 0 ? -1 : from + found;
}

QString Result::GetLineNoTrim()
{
    if (!AtText())
        return QString();
    const qsizetype from = m_pos - 1;
    const qsizetype lineFeed = NextLineFeed();
    QString line;
    if (lineFeed >= 0) {
        line = m_data.mid(from, LineEnd(lineFeed, from) - from);
        // The line feed has a 0-based index, so the next line starts 2 higher in 1-based counting.
        // In "ab\ncd" the feed is at 2 and the position becomes 4, the "c".
        m_pos = qint32(lineFeed + 2);
    } else {
        line = m_data.mid(from);
        m_pos = qint32(m_data.size() + 1);
    }
    // The line is cut at a NUL only after the position has moved, so the rest of the line is
    // skipped too.
    const qsizetype nul = line.indexOf(QChar(u'\0'));
    if (nul >= 0)
        line.truncate(nul);
    return line;
}

QString Result::GetLine()
{
    return basic::Trim(GetLineNoTrim());
}

QString Result::GetText(qint32 length) const
{
    if (m_pos <= 0 || m_pos > m_data.size())
        return QString();
    const qsizetype from = m_pos - 1;
    // A length of 0 or less, or one beyond the end, gives all the remaining text.
    if (length > 0 && m_data.size() - from >= length)
        return m_data.mid(from, length);
    return m_data.mid(from);
}

QString Result::GetProp(QString &value, const QString &separator)
{
    value.clear();
    const QString line = GetLine();
    if (line.isEmpty())
        return QString();
    // The first separator counts: with "=", the line "a = 1 = 2" gives the name "a" and the value
    // "1 = 2". Without a separator the whole line is the name and the value stays empty.
    const qsizetype at = separator.isEmpty() ? -1 : line.indexOf(separator);
    if (at < 0)
        return line;
    value = basic::Trim(QStringView(line).sliced(at + separator.size()));
    return basic::Trim(QStringView(line).first(at));
}

qint32 Result::GetPropValueLong()
{
    QString value;
    const QString name = GetProp(value);
    // A missing line, a missing value and a value that is no number all give 0, so callers can not
    // tell them from a real 0.
    if (name.isEmpty() || !basic::IsNumeric(QStringView(value)))
        return 0;
    return basic::CLng(basic::Val(value));
}

QString Result::GetPropValueString()
{
    QString value;
    GetProp(value);
    return value;
}

bool Result::GetPropValueBoolean()
{
    QString value;
    const QString name = GetProp(value);
    if (name.isEmpty())
        return false;
    const QString upper = value.toUpper();
    // Any other value is false, "1" included.
    return upper == u"TRUE" || upper == u"ON" || upper == u"YES";
}

QString Result::GetField1(const QString &separator)
{
    if (!AtText())
        return QString();
    const qsizetype from = m_pos - 1;
    const qsizetype lineFeed = NextLineFeed();
    const qsizetype found = FindBeforeLineFeed(separator, from, lineFeed);
    QStringView field;
    if (found >= 0) {
        field = QStringView(m_data).sliced(from, found - from);
        qsizetype next = found;
        // A run of blanks counts as one separator. Any other separator is skipped once, so two in
        // a row enclose an empty field.
        if (separator == u" ") {
            while (next < m_data.size() && m_data.at(next) == u' ')
                ++next;
        } else {
            next += separator.size();
        }
        m_pos = qint32(next + 1);
    } else if (lineFeed >= 0) {
        const qsizetype end = LineEnd(lineFeed, from);
        field = QStringView(m_data).sliced(from, end - from);
        // The position stays on the line end, so further calls give empty fields until NextLine is
        // called. In "a;b\nc" the "c" is not read as a third field.
        m_pos = qint32(end + 1);
    } else {
        field = QStringView(m_data).sliced(from);
        m_pos = qint32(m_data.size() + 1);
    }
    return basic::Trim(field);
}

QString Result::GetField2()
{
    if (!AtText())
        return QString();
    qsizetype from = m_pos - 1;
    QStringView endMark = u";";
    // A quoted field ends only at a quote followed by a semicolon, so it may hold semicolons. From
    // "'a;b';c" comes "a;b", and the position becomes 7, the "c".
    if (m_data.at(from) == u'\'') {
        ++from;
        endMark = u"';";
    }
    const qsizetype lineFeed = NextLineFeed();
    const qsizetype found = FindBeforeLineFeed(endMark, from, lineFeed);
    QStringView field;
    if (found >= 0) {
        field = QStringView(m_data).sliced(from, found - from);
        m_pos = qint32(found + endMark.size() + 1);
    } else if (lineFeed >= 0) {
        const qsizetype end = LineEnd(lineFeed, from);
        field = QStringView(m_data).sliced(from, end - from);
        m_pos = qint32(end + 1);
    } else {
        field = QStringView(m_data).sliced(from);
        m_pos = qint32(m_data.size() + 1);
    }
    // The last field of a line may have no semicolon behind its closing quote, which is then still
    // in the text.
    if (field.startsWith(u'\''))
        field = field.sliced(1);
    if (field.endsWith(u'\''))
        field.chop(1);
    return basic::Trim(field);
}

QString Result::GetField3()
{
    const QString field = GetField2();
    // The quotes are gone by now, so a quoted "(null)" gives a null string as well.
    return field == u"(null)" ? QString() : field;
}

QString Result::GetColumn(qint32 &position, qint32 &length)
{
    position = m_pos;
    length = 0;
    if (!AtText())
        return QString();
    const qsizetype from = m_pos - 1;
    const qsizetype lineFeed = NextLineFeed();
    const qsizetype blank = FindBeforeLineFeed(u" ", from, lineFeed);
    QStringView column;
    if (blank >= 0 || lineFeed >= 0) {
        const qsizetype end = blank >= 0 ? blank : lineFeed;
        column = QStringView(m_data).sliced(from, (blank >= 0 ? end : LineEnd(end, from)) - from);
        // Unlike the field getters, this steps over the line feed and any blanks at the start of
        // the next line.
        qsizetype next = end + 1;
        while (next < m_data.size() && m_data.at(next) == u' ')
            ++next;
        m_pos = qint32(next + 1);
    } else {
        column = QStringView(m_data).sliced(from);
        m_pos = qint32(m_data.size() + 1);
    }
    // The width takes in the gap except for its last blank. In "ab  cd" the first column starts at
    // 1, the next at 5, and the length is 3.
    length = m_pos - position - 1;
    return basic::Trim(column);
}

void Result::SkipBlanks()
{
    while (AtText() && m_data.at(m_pos - 1) == u' ')
        ++m_pos;
}

void Result::NextLine()
{
    if (m_pos <= 0)
        return;
    // Behind the last character there is nothing to search, and the position stays at the end.
    const qsizetype lineFeed = m_pos > m_data.size() ? -1 : NextLineFeed();
    m_pos = qint32(lineFeed >= 0 ? lineFeed + 2 : m_data.size() + 1);
}

bool Result::GetContinue()
{
    if (m_pos <= 0)
        return false;
    const qint32 saved = m_pos;
    const QString line = GetLine();
    if (line.isEmpty() || line == u"END")
        return false;
    if (line == u"CONTINUE")
        return true;
    // The line was no paging line but already content, so it is given back for the next reader. An
    // empty line or END stays consumed.
    m_pos = saved;
    return false;
}

bool Result::GetContinueFile(qint32 *handle, qint64 *size, qint32 *part)
{
    const QString handleLine = GetLine();
    if (!handleLine.isEmpty() && handle)
        *handle = basic::CLng(basic::Val(handleLine));
    // The three lines must be read in this order. The middle one is used up whatever it says,
    // unlike in GetContinue.
    const bool more = GetLine() == u"CONTINUE";
    const QString sizeLine = GetLine();
    if (!sizeLine.isEmpty()) {
        // The line holds two numbers in fixed places: the size in its first 20 characters and the
        // part in its last 20. When the line is empty, the caller's values stay unchanged.
        if (size)
            *size = basic::CLngLong(basic::Val(basic::Trim(basic::Left(sizeLine, 20))));
        if (part)
            *part = basic::CLng(basic::Val(basic::Trim(basic::Right(sizeLine, 20))));
    }
    return more;
}

bool Result::EndOfData() const
{
    return !AtText();
}

void Result::Clear()
{
    m_data.clear();
    // Position 0 marks a reply without data, unlike the 1 of SetData. NextLine and GetContinue do
    // nothing in this state.
    m_pos = 0;
    m_lineFeed = -2;
}

} // namespace zemobjects
