/*
 * Turns a mark-up text into tokens in one forward pass, one token for each call of NextToken.
 * NextToken looks at the character under the scan position and lets NextWord take a run of plain
 * text, takes a line break itself, or cuts out a tag for ClassifyTag. ClassifyTag matches the tag
 * against two tables and has the Tag...Argument helpers read its argument into the caller's
 * LabelTagState. A caller must use an argument before asking for further tokens, since a later tag
 * of the same kind overwrites it. Literal works the other way round and escapes plain text for
 * this scanner.
 */
#include "controls/label/LabelMarkup.h"

#include "platform/basic/Basic.h"

#include <cmath>
#include <limits>
#include <utility>

namespace zemlabel {

namespace {

constexpr QChar TagOpen = u'<';
constexpr QChar TagClose = u'>';
constexpr QChar Blank = u' ';
constexpr QChar CarriageReturn = u'\r';
constexpr QChar LineFeed = u'\n';

// Shows one "<"; the escape of Literal.
constexpr QStringView LessThanTag = u"<lt>";

// Compared with the whole tag, case included, so "<B>" and "<b >" match nothing and are shown as
// words.
constexpr std::pair<QStringView, LabelTokenKind> WholeTags[] = {
    {u"<b>", tokBold},           {u"</b>", tokBoldEnd},           {u"<i>", tokItalic},
    {u"</i>", tokItalicEnd},     {u"<u>", tokUnderline},          {u"</u>", tokUnderlineEnd},
    {u"</l>", tokLinkEnd},       {u"<br>", tokLineBreak},         {u"<sep>", tokSeparator},
    {u"</bc>", tokBackColorEnd}, {u"</fc>", tokForeColorEnd},     {u"</btn>", tokButtonEnd},
    {u"</fn>", tokFontNameEnd},  {u"</fs>", tokFontSizeEnd},      {u"<li>", tokIndent},
};

// The blank is part of each prefix: "<img1>" and "<lname>" are no tags, while "<l >" is a link
// with an empty name.
constexpr std::pair<QStringView, LabelTokenKind> PrefixTags[] = {
    {u"<l ", tokLink},       {u"<btn ", tokButton},   {u"<fc ", tokForeColor},
    {u"<bc ", tokBackColor}, {u"<xp ", tokXPosition}, {u"<yp ", tokYPosition},
    {u"<xm ", tokXMove},     {u"<ym ", tokYMove},     {u"<img ", tokImage},
    {u"<fn ", tokFontName},  {u"<fs ", tokFontSize},
};

// Reads up to the first character that is no hex digit and keeps what it has: "C>" gives 12, "G1"
// gives 0.
int HexPair(QStringView pair)
{
    int value = 0;
    for (QChar c : pair) {
        // ASCII digits only: other scripts' digits are no hex digits (and would overflow).
        const int digit = (c >= u'0' && c <= u'9') ? c.unicode() - u'0'
                          : (c >= u'a' && c <= u'f') ? c.unicode() - u'a' + 10
                          : (c >= u'A' && c <= u'F') ? c.unicode() - u'A' + 10
                                                     : -1;
        if (digit < 0)
            break;
        value = value * 16 + digit;
    }
    return value;
}

} // namespace

// A call that does not return tokEnd moves m_position on by at least one character, so a loop
// until tokEnd comes to an end.
LabelTokenKind LabelMarkup::NextToken(QString &text)
{
    text.clear();
    if (m_position >= m_text.size())
        return tokEnd;
    const QChar c = m_text.at(m_position);
    if (c != TagOpen && c != CarriageReturn) {
        text = NextWord();
        return tokWord;
    }
    if (c == CarriageReturn) {
        ++m_position;
        // A carriage return with its line feed is one break, not two. A line feed alone stays
        // inside a word.
        if (m_position < m_text.size() && m_text.at(m_position) == LineFeed)
            ++m_position;
        return tokLineBreak;
    }
    // A "<" as the last character belongs to the word before it; alone it is a word too.
    if (m_position == m_text.size() - 1) {
        text = NextWord();
        return tokWord;
    }
    const qsizetype close = m_text.indexOf(TagClose, m_position + 1);
    // A tag that is never closed drops the rest of the text: "before <rest" gives "before " and
    // then the end.
    if (close < 0) {
        m_position = m_text.size();
        return tokEnd;
    }
    const QStringView tag = QStringView(m_text).mid(m_position, close - m_position + 1);
    m_position = close + 1;
    // Tested before ClassifyTag, which does not know this tag and would have it shown as written.
    if (tag == LessThanTag) {
        text = QString(TagOpen);
        return tokWord;
    }
    const LabelTokenKind kind = ClassifyTag(tag, m_state);
    switch (kind) {
    // An unknown tag is printed as it stands, brackets included.
    case tokWord:
        text = tag.toString();
        break;
    // The flags are switched here because ClassifyTag only stores arguments.
    case tokBackColor:
        m_state.backColorOn = true;
        break;
    case tokBackColorEnd:
        m_state.backColorOn = false;
        break;
    case tokButton:
        m_state.inButton = true;
        break;
    case tokButtonEnd:
        m_state.inButton = false;
        break;
    default:
        break;
    }
    return kind;
}

// A word ends after the next blank, which stays part of it, or before the next tag or carriage
// return. "a  b" thus gives "a ", " " and "b", so joining the words restores the blanks.
QString LabelMarkup::NextWord()
{
    const qsizetype start = m_position;
    qsizetype at = m_position;
    while (at < m_text.size()) {
        const QChar c = m_text.at(at);
        if (c == Blank) {
            m_position = at + 1;
            return m_text.mid(start, at + 1 - start);
        }
        if ((c == TagOpen || c == CarriageReturn) && at > start && at < m_text.size() - 1) {
            m_position = at;
            return m_text.mid(start, at - start);
        }
        if ((c == TagOpen || c == CarriageReturn) && at > start && at == m_text.size() - 1) {
            // the last character of the text belongs to the word
            ++at;
            break;
        }
        ++at;
    }
    m_position = m_text.size();
    return m_text.mid(start);
}

// Expects the tag with both brackets. One that is in neither table comes back as tokWord and
// leaves the state untouched.
LabelTokenKind LabelMarkup::ClassifyTag(QStringView tag, LabelTagState &state)
{
    for (const auto &[name, kind] : WholeTags) {
        if (tag == name)
            return kind;
    }
    for (const auto &[prefix, kind] : PrefixTags) {
        if (!tag.startsWith(prefix))
            continue;
        switch (kind) {
        case tokLink:
            state.linkName = TagTextArgument(tag);
            break;
        case tokButton:
            state.buttonName = TagTextArgument(tag);
            break;
        case tokForeColor:
            state.tagColor = TagColorArgument(tag);
            break;
        case tokBackColor:
            state.boxColor = TagColorArgument(tag);
            break;
        case tokXPosition:
            state.xPosition = TagNumberArgument(tag);
            break;
        case tokYPosition:
            state.yPosition = TagNumberArgument(tag);
            break;
        case tokXMove:
            state.xMove = TagNumberArgument(tag);
            break;
        case tokYMove:
            state.yMove = TagNumberArgument(tag);
            break;
        case tokImage:
            state.pictureNumber = TagNumberArgument(tag);
            break;
        case tokFontName:
            state.fontName = TagTextArgument(tag);
            break;
        case tokFontSize:
            state.fontSize = TagNumberArgument(tag);
            break;
        default:
            break;
        }
        return kind;
    }
    return tokWord;
}

QString LabelMarkup::TagTextArgument(QStringView tag)
{
    // Only the first blank separates: "<fn  Serif>" keeps the second one and gives " Serif".
    const qsizetype blank = tag.indexOf(Blank);
    if (blank < 0)
        return QString();
    QStringView argument = tag.mid(blank + 1);
    if (argument.endsWith(TagClose))
        argument.chop(1);
    return argument.toString();
}

qint32 LabelMarkup::TagNumberArgument(QStringView tag)
{
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    const double value = platform::basic::RoundHalfEven(platform::basic::Val(TagTextArgument(tag)));
    // NaN and the range must be dealt with before the cast, because converting such a double to an
    // integer is undefined in C++.
    if (std::isnan(value))
        return 0;
    constexpr double Low = std::numeric_limits<qint32>::min();
    constexpr double High = std::numeric_limits<qint32>::max();
    return static_cast<qint32>(value < Low ? Low : value > High ? High : value);
}

uint32_t LabelMarkup::TagColorArgument(QStringView tag)
{
    const qsizetype hash = tag.indexOf(u'#');
    if (hash < 0)
        return 0;
    // May take in the closing bracket, where HexPair stops; missing pairs count as 0. "#ABC>"
    // gives 0xAB for red, 0xC for green and 0 for blue.
    const QStringView digits = tag.mid(hash + 1, 6);
    const auto pair = [digits](qsizetype offset) {
        return offset < digits.size() ? HexPair(digits.mid(offset, 2)) : 0;
    };
    // The first pair goes into the lowest byte, so "#FF0000" gives 255.
    return static_cast<uint32_t>(pair(0) + 256 * pair(2) + 65536 * pair(4));
}

// Only "<" needs the escape, as ">" has a meaning only after it. Carriage returns pass through and
// still break lines.
QString LabelMarkup::Literal(QStringView text)
{
    QString literal;
    literal.reserve(text.size());
    for (QChar c : text) {
        if (c == TagOpen)
            literal += LessThanTag;
        else
            literal += c;
    }
    return literal;
}

} // namespace zemlabel
