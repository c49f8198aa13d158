#pragma once

// The tokenizer of the label mark-up: cuts a text into words, line breaks and tags, and
// stores tag arguments in the tag state. Pure: no drawing, no widgets. Any thread.

#include <QString>
#include <QStringView>

#include <cstdint>

namespace zemlabel {

enum LabelTokenKind {
    tokEnd = 0,
    tokWord = 1,
    tokBold = 2,
    tokBoldEnd = 3,
    tokItalic = 4,
    tokItalicEnd = 5,
    tokUnderline = 6,
    tokUnderlineEnd = 7,
    tokLink = 8,
    tokLinkEnd = 9,
    tokLineBreak = 10,
    tokSeparator = 11,
    tokForeColor = 12,
    tokForeColorEnd = 13,
    tokBackColor = 14,
    tokBackColorEnd = 15,
    tokButton = 16,
    tokButtonEnd = 17,
    tokXPosition = 18,
    tokYPosition = 19,
    tokXMove = 20,
    tokYMove = 21,
    tokImage = 22,
    tokFontName = 23,
    tokFontNameEnd = 24,
    tokFontSize = 25,
    tokFontSizeEnd = 26,
    tokIndent = 27,
};

// Arguments of the last tags, and the two flags the tokenizer switches itself.
struct LabelTagState
{
    QString linkName;
    QString buttonName;
    uint32_t tagColor = 0;
    bool backColorOn = false;
    uint32_t boxColor = 0;
    bool inButton = false;
    qint32 xPosition = 0; // pixels
    qint32 yPosition = 0;
    qint32 xMove = 0;
    qint32 yMove = 0;
    qint32 pictureNumber = 0;
    QString fontName;
    qint32 fontSize = 0; // points
};

class LabelMarkup final
{
public:
    // The text is copied; the state is not owned and must outlive the tokenizer.
    LabelMarkup(const QString &text, LabelTagState &state)
        : m_text(text)
        , m_state(state)
    {}

    // The next token; text is the word to print for tokWord, empty otherwise.
    LabelTokenKind NextToken(QString &text);

    static LabelTokenKind ClassifyTag(QStringView tag, LabelTagState &state);
    static QString TagTextArgument(QStringView tag);
    // Clamped to the 32-bit range; a tag without a number gives 0.
    static qint32 TagNumberArgument(QStringView tag);
    static uint32_t TagColorArgument(QStringView tag);

    // Outside text (server messages, names) made safe to put into mark-up: every "<" shows as
    // itself and starts no tag.
    static QString Literal(QStringView text);

private:
    QString NextWord();

    QString m_text;
    LabelTagState &m_state;
    qsizetype m_position = 0; // 0-based scan position
};

} // namespace zemlabel
