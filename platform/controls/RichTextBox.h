#pragma once

// The rich-text box on a QTextEdit: a text with coloured runs, a selection (SelStart,
// SelLength, SelText, SelColor) through which text is inserted, a find that selects its match,
// a save of the text as plain text, Locked, the right margin (65535 = no wrapping) and a font.
// Line breaks count as one character: "\r\n", "\r" and "\n" inserted all become one break,
// and Text() gives them back as "\n". Positions are UTF-16 positions from 0. GUI thread only.

#include <QColor>
#include <QFont>
#include <QString>
#include <QTextEdit>

#include <optional>

namespace platform::controls {

enum FindConstants { rtfWholeWord = 2, rtfMatchCase = 4, rtfNoHighlight = 8 };

// The right margin that switches wrapping off.
constexpr int RichTextNoWrapMargin = 65535;

class RichTextBox final : public QTextEdit
{
    Q_OBJECT

public:
    explicit RichTextBox(QWidget *parent = nullptr);

    QString Text() const;
    // Replaces the whole text, in the insertion colour; the caret goes to 0.
    void SetText(const QString &text);
    int TextLength() const;

    int SelStart() const;
    // Moves the caret to the position (clamped to the text) and empties the selection.
    void SetSelStart(int position);
    int SelLength() const;
    // Selects from SelStart over the length (clamped to the text).
    void SetSelLength(int length);
    QString SelText() const;
    // Replaces the selection with the text in the insertion colour; the caret goes behind it.
    void SetSelText(const QString &text);
    // The colour of the selection's first character, or the insertion colour at the caret.
    QColor SelColor() const;
    // Colours the selection, and the text that the next SetSelText inserts. A later move of
    // the caret drops the insertion colour (the text then takes its neighbour's colour).
    void SetSelColor(const QColor &colour);
    // Puts the caret at the end, then inserts the text in the colour: the protocol's append.
    void AppendText(const QString &text, const QColor &colour);

    // Searches text between start and end (-1: to the end of the text) with the FindConstants
    // options; selects the match unless rtfNoHighlight and answers its position, else -1.
    // An empty text or a start outside the text finds nothing.
    int Find(const QString &text, int start = 0, int end = -1, int options = 0);

    // Writes the text as plain UTF-8 text ("\n" line breaks); false with LastError when the
    // file cannot be written, which leaves an existing file unchanged.
    bool SaveFile(const QString &path);
    QString LastError() const { return m_lastError; }

    bool Locked() const { return isReadOnly(); }
    // Locked refuses the user's edits; the caret, the selection and the members above work.
    void SetLocked(bool locked);
    // In twips; RichTextNoWrapMargin (or more) switches wrapping off, 0 wraps at the window.
    int RightMargin() const { return m_rightMargin; }
    void SetRightMargin(int twips);
    QFont Font() const { return font(); }
    void SetFont(const QFont &font);
    QColor BackColor() const;
    void SetBackColor(const QColor &colour);

signals:
    // Before the box handles a key: a handler that sets KeyCode to 0 consumes the key.
    // KeyCode is the virtual-key code, Shift the 1 Shift, 2 Ctrl, 4 Alt mask.
    void KeyDown(int &KeyCode, int &Shift);
    // Button 1 left, 2 right, 4 middle; x and y in pixels of the box.
    void MouseUp(int Button, int Shift, int x, int y);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    QTextCharFormat InsertFormat() const;
    void MoveCaret(int position, int anchor);

    std::optional<QColor> m_insertColor; // dropped when the caret moves
    int m_rightMargin = 0;
    QString m_lastError;
};

// The text with "\r\n" and lone "\r" turned into "\n".
QString NormalizeLineBreaks(const QString &text);

} // namespace platform::controls
