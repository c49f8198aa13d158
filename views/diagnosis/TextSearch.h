#pragma once

#include <QString>

class QWidget;

namespace platform::controls {
class RichTextBox;
}

namespace zemviews {

// A text longer than its box holds: the box shows one part of it. Positions count in the
// whole text.
class LongText
{
public:
    virtual ~LongText() = default;
    // Empty while the box holds the whole text.
    virtual const QString &WholeText() const = 0;
    virtual qsizetype PartStart() const = 0;
    virtual qsizetype PartLength() const = 0;
    // Makes the box show the part that holds the text from position over length.
    virtual void ShowPartWith(qsizetype position, qsizetype length) = 0;
};

// The text commands Copy, Find and Find Next of a text view on its rich-text box, with the
// view's own search state. The state lives as long as the view (it survives Reset).
// The box is not owned and must outlive this object.
class TextSearch final
{
public:
    explicit TextSearch(platform::controls::RichTextBox *box)
        : m_box(box)
    {}

    // A long text the box shows in parts: Copy and the searches then take the whole text.
    // Not owned; it must outlive this object.
    void SetLongText(LongText *longText) { m_longText = longText; }

    // Puts the selection, or the whole text without one, on the clipboard as plain text.
    void CopyText();
    // Asks for the text with frmFind; after Find Next there, takes it and searches.
    void FindText(QWidget *owner = nullptr);
    // Searches from the caret, behind the last match when that is still selected, and wraps
    // once to the top; a miss changes nothing but the remembered match.
    void FindNext();

    // What the find dialog confirmed last; sets the option flags from the two boxes.
    void SetSearch(const QString &searchText, bool wholeWord, bool matchCase);

    QString SearchText() const { return m_searchText; }
    bool WholeWord() const { return m_wholeWord; }
    bool MatchCase() const { return m_matchCase; }
    qint32 OptionFlags() const { return m_optionFlags; }
    qint32 LastMatchStart() const { return m_lastMatchStart; }
    qint32 LastMatchLength() const { return m_lastMatchLength; }

private:
    void FindNextInLongText();

    platform::controls::RichTextBox *m_box = nullptr;
    LongText *m_longText = nullptr;
    QString m_searchText;
    bool m_wholeWord = false;
    bool m_matchCase = false;
    qint32 m_optionFlags = 0;
    qint32 m_lastMatchStart = 0;
    qint32 m_lastMatchLength = 0;
};

} // namespace zemviews
