/*
 * Reads one info section through the session of the parent database, joins its paged replies into
 * one text, and lets callers walk the header's columns and the data lines with two cursors.
 * Refresh gathers everything in a local part and stores it only on success, so a failure leaves
 * the previous section readable. It does not move the cursors: call BeginReadColumns and
 * BeginReadLines before reading a new section.
 */
#include "objects/session/Info.h"

#include "objects/session/Database.h"
#include "objects/session/ReplyParts_p.h"
#include "objects/session/Result.h"
#include "objects/session/SessionErrors_p.h"

#include "platform/basic/Basic.h"

namespace zemobjects {

namespace {

// The order must match ZEMInfoTypeConstants, which starts at 1: zemInfoLog is 7 and picks element
// 6, "LOG".
constexpr const char16_t *SectionNames[] = {
    u"STATE", u"USERS",    u"DEVSPACES",    u"IO",        u"CACHES", u"DATA",   u"LOG",
    u"LOCKS", u"VERSIONS", u"BADDEVSPACES", u"OMSCACHES", u"OMSMON", u"CLSCON",
};

ZEMInfoColumnTypeConstants ColumnType(QChar letter)
{
    switch (letter.unicode()) {
    case u'N':
        return zemInfoColTypeNumeric;
    case u'S':
        return zemInfoColTypeString;
    case u'D':
        return zemInfoColTypeDate;
    case u'B':
        return zemInfoColTypeBoolean;
    default:
        return zemInfoColTypeUnknown;
    }
}

// Data lines of one reply of a section: paging line, description (first reply only), header,
// separator, data.
struct SectionPart
{
    bool more = false;
    QString description;
    QString header;
    QString text;
};

// The calls consume the reply in its line order. A wrong withDescription would shift every later
// line by one, so that the description would be taken for the header or the reverse.
SectionPart ReadPart(Result &result, bool withDescription)
{
    SectionPart part;
    part.more = result.GetContinue();
    if (withDescription)
        part.description = result.GetLine();
    part.header = result.GetLine();
    result.SkipLine();
    part.text = result.GetText();
    return part;
}

} // namespace

QString Info::SectionName(ZEMInfoTypeConstants infoType)
{
    if (infoType < zemInfoState || infoType > zemInfoOMSClasscontainers)
        return {};
    return QString::fromUtf16(SectionNames[infoType - 1]);
}

bool Info::Refresh()
{
    zemobjects::Database *database = m_parent;
    if (!database)
        return false;
    // Remembers whether this call opened the SQL session, as only then is it released at the end;
    // a session the caller had open stays open.
    bool openedSql = false;
    if (!database->ConnectedSQL()) {
        if (!database->SQLConnect())
            return false;
        openedSql = true;
    }

    Result result;
    bool ok = database->Command(
        QStringLiteral("info ") + SectionName(m_infoType) + QStringLiteral(" -d"), &result);
    SectionPart whole;
    if (ok) {
        whole = ReadPart(result, true);
        // Later parts repeat the header without the description; only their data lines count.
        for (int part = 1; ok && whole.more && part < detail::MaxReplyParts; ++part) {
            ok = database->Command(QStringLiteral("info_next"), &result);
            if (!ok)
                break;
            const SectionPart next = ReadPart(result, false);
            // Without the line feed, the last line of one part and the first line of the next
            // would run together.
            if (!whole.text.isEmpty() && !whole.text.endsWith(u'\n'))
                whole.text += u'\n';
            whole.text += next.text;
            // A part without data ends the loop even if the server announces more.
            whole.more = next.more && !next.text.isEmpty();
        }
    }
    if (ok) {
        // Still true only when the loop stopped at MaxReplyParts with more data announced.
        m_continue = whole.more;
        m_description = whole.description;
        m_header = whole.header;
        m_text = whole.text;
    } else {
        detail::CopySessionError(*database);
    }
    if (openedSql) {
        // A failing release must not hide why the section could not be read.
        const detail::LastErrorSnapshot error = detail::LastErrorSnapshot::Take(*database);
        database->SQLRelease();
        if (!ok)
            error.Restore(*database);
    }
    return ok;
}

void Info::BeginReadColumns()
{
    m_columnPos = 1;
    m_columnNumber = 1;
}

QString Info::ReadColumn(qint16 &ColNum, ZEMInfoColumnTypeConstants &ColType, qint16 &ColPos,
                         qint16 &ColLen)
{
    if (m_columnPos > m_header.size())
        return {};
    ColNum = m_columnNumber;
    // The description holds one type letter per column, by column number; a column beyond its end
    // is of unknown type.
    ColType = m_columnNumber >= 1 && m_columnNumber <= m_description.size()
                  ? ColumnType(m_description.at(m_columnNumber - 1))
                  : zemInfoColTypeUnknown;
    ColPos = qint16(m_columnPos);
    const qsizetype start = m_columnPos - 1;
    const qsizetype bar = m_header.indexOf(u'|', start);
    const qsizetype end = bar >= 0 ? bar : m_header.size();
    // The width is measured before trimming, so it includes the padding blanks.
    ColLen = qint16(end - start);
    const QString column = m_header.mid(start, end - start);
    // Goes from the 0-based bar to the 1-based position behind it. With the header "ID|NAME" the
    // bar is at 2, so the next column starts at 4; that one has no bar, and the cursor becomes 8,
    // past the 7 characters, which ends the reading.
    m_columnPos = qint32(bar >= 0 ? bar + 2 : m_header.size() + 1);
    ++m_columnNumber;
    return platform::basic::Trim(column);
}

bool Info::EndOfReadColumns() const
{
    return m_columnPos > m_header.size();
}

void Info::BeginReadLines()
{
    m_linePos = 1;
}

QString Info::ReadLine()
{
    // A blank data line also returns "", so callers need EndOfReadLines to recognise the end.
    if (m_linePos < 1 || m_linePos > m_text.size())
        return {};
    const qsizetype start = m_linePos - 1;
    const qsizetype lineFeed = m_text.indexOf(u'\n', start);
    const qsizetype end = lineFeed >= 0 ? lineFeed : m_text.size();
    QString line = m_text.mid(start, end - start);
    m_linePos = qint32(lineFeed >= 0 ? lineFeed + 2 : m_text.size() + 1);
    // The cut comes after the cursor has moved to the next line, so the characters behind a NUL
    // are skipped and not returned by the next call.
    const qsizetype nul = line.indexOf(QChar(0));
    if (nul >= 0)
        line.truncate(nul);
    return line;
}

bool Info::EndOfReadLines() const
{
    return m_linePos > m_text.size();
}

} // namespace zemobjects
