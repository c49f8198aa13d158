/*
 * Converts between a rich-text box and a small subset of RTF. BoxRtf writes the plain text with
 * one font and size; SetBoxRtf empties the box and lets Reader walk the RTF once, character by
 * character. Reader keeps a stack of formats, one for each open group: control words change the
 * top one, and Text inserts with it. Paragraph breaks, tab stops and the colour table belong to
 * the Reader and not to a group, so a closing brace does not undo them.
 */
#include "wizards/common/RichTextRtf.h"

#include "platform/controls/RichTextBox.h"

#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextOption>
#include <QTextCursor>
#include <QHash>
#include <QTextDocument>

#include <vector>

namespace zemwizcommon::RichTextRtf {

namespace {

// The character state of one RTF group. An opening brace copies it and a closing brace drops the
// copy, so changes inside a group end with it.
struct Format
{
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int colour = 0;    // index in the colour table, 0 the automatic colour
    int halfPoints = 0; // 0: the box's size
    bool skip = false; // inside a destination that shows nothing
    bool colourTable = false;
};

// Makes plain text fit to stand in RTF: the three syntax characters get a backslash, and line ends
// and tabs become control words.
QString Escaped(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        if (c == u'\\' || c == u'{' || c == u'}') {
            out += u'\\';
            out += c;
        } else if (c == u'\n') {
            out += QStringLiteral("\\par ");
        } else if (c == u'\t') {
            out += QStringLiteral("\\tab ");
        } else if (c.unicode() > 0x7f) {
            out += QStringLiteral("\\u") + QString::number(qint16(c.unicode())) + u'?';
        } else {
            out += c;
        }
    }
    return out;
}

// Reads the RTF into the cursor's document.
class Reader
{
public:
    Reader(const QString &rtf, QTextCursor &cursor, const QTextCharFormat &base)
        : m_rtf(rtf)
        , m_cursor(cursor)
        , m_base(base)
    {}

    void Read()
    {
        // The outermost format is never popped, so back() stays valid even with more closing than
        // opening braces.
        m_stack.push_back(Format());
        while (m_at < m_rtf.size()) {
            const QChar c = m_rtf.at(m_at++);
            if (c == u'{') {
                m_stack.push_back(m_stack.back());
                // A group nested in the colour table is not read as colour entries, but it
                // inherits skip and so still shows nothing.
                m_stack.back().colourTable = false;
                continue;
            }
            if (c == u'}') {
                // Saves a last colour that has no closing semicolon.
                if (m_stack.back().colourTable && !m_colourEntry.isEmpty())
                    EndColour();
                if (m_stack.size() > 1)
                    m_stack.pop_back();
            } else if (c == u'\\') {
                Control();
            } else if (c == u'\r' || c == u'\n') {
                // Raw line ends only wrap the RTF source; paragraphs come from "\par".
                continue;
            } else if (m_stack.back().colourTable) {
                if (c == u';')
                    EndColour();
            } else {
                Text(QString(c));
            }
        }
        // The last "\par" ends the final paragraph and opens no new one, so n trailing breaks add
        // n - 1 blocks. Text "A" written by BoxRtf as "A\par }" thus comes back as one block.
        for (int i = 1; i < m_pendingBreaks; ++i)
            m_cursor.insertBlock();
    }

private:
    // Handles what follows a backslash: either one symbol, or a word of letters with an optional
    // signed number. Symbols not listed here are passed over.
    void Control()
    {
        if (m_at >= m_rtf.size())
            return;
        const QChar c = m_rtf.at(m_at);
        if (!c.isLetter()) {
            ++m_at;
            if (c == u'\'') {
                bool ok = false;
                // Two hexadecimal digits name a character code: "\'e9" gives 233, the letter é.
                const int code = m_rtf.mid(m_at, 2).toInt(&ok, 16);
                m_at += 2;
                if (ok)
                    Text(QString(QChar(code)));
            } else if (c == u'*') {
                // "\*" marks a destination that a reader may ignore, so the rest of the group is
                // hidden.
                m_stack.back().skip = true;
            } else if (c == u'~') {
                Text(QString(QChar(0xa0)));
            } else if (c == u'\\' || c == u'{' || c == u'}') {
                Text(QString(c));
            }
            return;
        }
        const qsizetype start = m_at;
        while (m_at < m_rtf.size() && m_rtf.at(m_at).isLetter())
            ++m_at;
        const QString word = m_rtf.mid(start, m_at - start);
        const qsizetype numberStart = m_at;
        if (m_at < m_rtf.size() && m_rtf.at(m_at) == u'-')
            ++m_at;
        while (m_at < m_rtf.size() && m_rtf.at(m_at).isDigit())
            ++m_at;
        const bool hasNumber = m_at > numberStart;
        const int number = hasNumber ? m_rtf.mid(numberStart, m_at - numberStart).toInt() : 1;
        // One space after a control word is its delimiter and not text: "\b Word" shows "Word"
        // without a leading space.
        if (m_at < m_rtf.size() && m_rtf.at(m_at) == u' ')
            ++m_at;
        Word(word, number, hasNumber);
    }

    // Applies one control word to the current group or to the Reader's paragraph state. Unknown
    // words, "\f" among them, have no effect, so the text keeps the box's own font family.
    void Word(const QString &word, int number, bool hasNumber)
    {
        Format &format = m_stack.back();
        if (word == u"colortbl") {
            format.colourTable = true;
            // Skip hides the table's characters while Read watches for its semicolons. Entry 0 is
            // put in at once as the automatic colour.
            format.skip = true;
            m_colourEntry.clear();
            m_colours.clear();
            m_colours.push_back(QColor());
            m_firstColourEntry = true;
        } else if (format.colourTable) {
            if (word == u"red" || word == u"green" || word == u"blue")
                m_colourEntry[word] = number;
        } else if (word == u"fonttbl" || word == u"stylesheet" || word == u"info"
                   || word == u"pict") {
            format.skip = true;
        }
        if (word == u"par") {
            // Breaks are only counted here and inserted by the next visible text, which lets Read
            // drop the final one.
            ++m_pendingBreaks;
        } else if (word == u"line") {
            Text(QString(QChar::LineSeparator));
        } else if (word == u"tab") {
            Text(QStringLiteral("\t"));
        } else if (word == u"tx" && hasNumber) {
            // Twips, 15 to the pixel at 96 dpi.
            m_tabs.append(QTextOption::Tab(number / 15.0, QTextOption::LeftTab));
        } else if (word == u"pard") {
            m_tabs.clear();
        } else if (word == u"b") {
            // "\b" alone switches on and "\b0" off; italic and underline work the same way.
            format.bold = !hasNumber || number != 0;
        } else if (word == u"i") {
            format.italic = !hasNumber || number != 0;
        } else if (word == u"ul") {
            format.underline = !hasNumber || number != 0;
        } else if (word == u"ulnone") {
            format.underline = false;
        } else if (word == u"cf") {
            format.colour = number;
        } else if (word == u"fs") {
            format.halfPoints = number;
        } else if (word == u"plain") {
            const bool skip = format.skip;
            // Resets the character format, but a hidden group must stay hidden, so skip is carried
            // over.
            format = Format();
            format.skip = skip;
        } else if (word == u"u") {
            // Undoes the signed form: -255 + 65536 = 65281, U+FF01.
            Text(QString(QChar(char16_t(number < 0 ? number + 65536 : number))));
            // The stand-in character for readers without Unicode.
            if (m_at < m_rtf.size() && m_rtf.at(m_at) != u'\\' && m_rtf.at(m_at) != u'{'
                && m_rtf.at(m_at) != u'}')
                ++m_at;
        }
    }

    // Closes one colour entry at its semicolon. In "\colortbl;\red255\green0\blue0;" the first
    // semicolon stands for the automatic colour and the second adds red at index 1, the one "\cf1"
    // picks. A component not given counts as 0, and a later empty entry is still added so that the
    // indices behind it hold.
    void EndColour()
    {
        if (m_firstColourEntry && m_colourEntry.isEmpty()) {
            m_firstColourEntry = false;
            return; // the automatic colour, already entry 0
        }
        m_firstColourEntry = false;
        m_colours.push_back(QColor(m_colourEntry.value(QStringLiteral("red")),
                                   m_colourEntry.value(QStringLiteral("green")),
                                   m_colourEntry.value(QStringLiteral("blue"))));
        m_colourEntry.clear();
    }

    void Text(const QString &text)
    {
        const Format &format = m_stack.back();
        if (format.skip)
            return;
        // The breaks come before the tab stops, so that new stops land on the new paragraph and
        // not on the one just finished.
        for (; m_pendingBreaks > 0; --m_pendingBreaks)
            m_cursor.insertBlock();
        // A new block takes over the format of the one before it, so the stops are also set when
        // "\pard" has emptied the list.
        if (m_cursor.blockFormat().tabPositions() != m_tabs) {
            QTextBlockFormat block = m_cursor.blockFormat();
            block.setTabPositions(m_tabs);
            m_cursor.setBlockFormat(block);
        }
        QTextCharFormat charFormat = m_base;
        charFormat.setFontWeight(format.bold ? QFont::Bold : QFont::Normal);
        charFormat.setFontItalic(format.italic);
        charFormat.setFontUnderline(format.underline);
        // Colour 0 or an index outside the table leaves the base colour.
        if (format.colour > 0 && format.colour < int(m_colours.size()))
            charFormat.setForeground(m_colours[size_t(format.colour)]);
        // "\fs18" means 9 points; without a size the base font's applies.
        if (format.halfPoints > 0)
            charFormat.setFontPointSize(format.halfPoints / 2.0);
        m_cursor.insertText(text, charFormat);
    }

    const QString &m_rtf;
    QTextCursor &m_cursor;
    QTextCharFormat m_base;
    qsizetype m_at = 0;
    std::vector<Format> m_stack;
    std::vector<QColor> m_colours{QColor()};
    QHash<QString, int> m_colourEntry;
    bool m_firstColourEntry = true;
    int m_pendingBreaks = 0;
    QList<QTextOption::Tab> m_tabs; // the paragraph's tab stops, in pixels
};

} // namespace

QString BoxRtf(const platform::controls::RichTextBox &box)
{
    const QFont font = box.Font();
    // A font set in pixels reports a point size of -1; 9 points then stand in, giving "\fs18".
    const int halfPoints = qRound((font.pointSizeF() > 0 ? font.pointSizeF() : 9.0) * 2);
    return QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil ") + Escaped(font.family())
           + QStringLiteral(";}}\\viewkind4\\uc1\\pard\\f0\\fs") + QString::number(halfPoints)
           + u' ' + Escaped(box.Text()) + QStringLiteral("\\par }");
}

void SetBoxRtf(platform::controls::RichTextBox &box, const QString &rtf)
{
    if (!rtf.trimmed().startsWith(u"{\\rtf")) {
        box.SetText(rtf);
        return;
    }
    QTextDocument *document = box.document();
    document->clear();
    QTextCursor cursor(document);
    QTextCharFormat base;
    base.setFont(box.Font());
    // A box filled while its window is disabled must not keep the greyed colour.
    base.setForeground(box.palette().color(QPalette::Active, QPalette::Text));
    Reader(rtf, cursor, base).Read();
    box.moveCursor(QTextCursor::Start);
}

} // namespace zemwizcommon::RichTextRtf
