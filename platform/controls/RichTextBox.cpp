/*
 * Keeps a text with coloured runs in a QTextEdit and edits it through the selection. Inserted text
 * has its line breaks reduced to "\n" and takes the format at the caret, overridden by the pending
 * colour in m_insertColor. MoveCaret, which the selection setters and a highlighting Find go
 * through, drops that colour, as do handled keys and mouse releases. A colour therefore has to be
 * set after the caret is placed and before the text goes in.
 */
#include "platform/controls/RichTextBox.h"

#include "platform/win/Keys.h"
#include "platform/win/Twips.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextCursor>

#include <algorithm>

namespace platform::controls {

namespace {

bool IsWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// Both ends of the text count as word borders. In "data_cache" a match of "data" at 0 is refused,
// because position 4 holds "_", which IsWordChar takes as part of a word.
bool IsWholeWordAt(const QString &text, qsizetype position, qsizetype length)
{
    if (position > 0 && IsWordChar(text[position - 1]))
        return false;
    const qsizetype after = position + length;
    return after >= text.size() || !IsWordChar(text[after]);
}

int MouseButtonNumber(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        return 0;
    }
}

} // namespace

QString NormalizeLineBreaks(const QString &text)
{
    if (!text.contains(u'\r'))
        return text;
    QString result = text;
    // The pair has to go first: replacing each "\r" first would turn "\r\n" into "\n\n", two
    // breaks.
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.replace(u'\r', u'\n');
    return result;
}

RichTextBox::RichTextBox(QWidget *parent)
    : QTextEdit(parent)
{
    setAcceptRichText(false);
    // With this policy a right click reaches mouseReleaseEvent instead of opening a menu, so
    // MouseUp can report button 2.
    setContextMenuPolicy(Qt::PreventContextMenu);
    setTabChangesFocus(true);
    // Default tab stops every half inch, as the control has them.
    setTabStopDistance(logicalDpiX() / 2.0);
}

QString RichTextBox::Text() const
{
    return toPlainText();
}

void RichTextBox::SetText(const QString &text)
{
    // Clearing leaves m_insertColor alone, so the insertion below still uses it; the final
    // MoveCaret drops it.
    setPlainText(QString());
    QTextCursor cursor(document());
    cursor.insertText(NormalizeLineBreaks(text), InsertFormat());
    MoveCaret(0, 0);
}

int RichTextBox::TextLength() const
{
    return static_cast<int>(toPlainText().size());
}

int RichTextBox::SelStart() const
{
    return textCursor().selectionStart();
}

void RichTextBox::SetSelStart(int position)
{
    const int clamped = std::clamp(position, 0, TextLength());
    MoveCaret(clamped, clamped);
}

int RichTextBox::SelLength() const
{
    const QTextCursor cursor = textCursor();
    return cursor.selectionEnd() - cursor.selectionStart();
}

void RichTextBox::SetSelLength(int length)
{
    const int start = SelStart();
    const int end = std::clamp(start + std::max(length, 0), start, TextLength());
    MoveCaret(end, start);
}

QString RichTextBox::SelText() const
{
    // The cursor's own selectedText() would separate paragraphs with U+2029; the fragment gives
    // "\n".
    return NormalizeLineBreaks(textCursor().selection().toPlainText());
}

void RichTextBox::SetSelText(const QString &text)
{
    QTextCursor cursor = textCursor();
    cursor.insertText(NormalizeLineBreaks(text), InsertFormat());
    // Not MoveCaret, which would drop m_insertColor: several insertions in a row keep one colour.
    setTextCursor(cursor);
}

QColor RichTextBox::SelColor() const
{
    const QTextCursor cursor = textCursor();
    if (!cursor.hasSelection() && m_insertColor)
        return *m_insertColor;
    QTextCursor probe(document());
    // charFormat() describes the character before the cursor, so for a selection from 14 the probe
    // goes to 15 to read character 14.
    probe.setPosition(cursor.hasSelection() ? cursor.selectionStart() + 1 : cursor.position());
    const QBrush brush = probe.charFormat().foreground();
    // A run without a foreground brush of its own is painted in the palette's text colour.
    return brush.style() == Qt::NoBrush ? palette().color(QPalette::Text) : brush.color();
}

void RichTextBox::SetSelColor(const QColor &colour)
{
    QTextCursor cursor = textCursor();
    if (cursor.hasSelection()) {
        QTextCharFormat format;
        format.setForeground(colour);
        cursor.mergeCharFormat(format);
    }
    m_insertColor = colour;
}

void RichTextBox::AppendText(const QString &text, const QColor &colour)
{
    SetSelStart(TextLength());
    SetSelColor(colour);
    SetSelText(text);
}

int RichTextBox::Find(const QString &text, int start, int end, int options)
{
    const QString content = toPlainText();
    const qsizetype limit = end < 0 ? content.size() : std::min<qsizetype>(end, content.size());
    if (text.isEmpty() || start < 0 || start >= limit)
        return -1;
    const Qt::CaseSensitivity sensitivity
        = (options & rtfMatchCase) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // A refused candidate advances the search by one character, so overlapping matches are tried
    // too. Matches come in rising order, so the first one ending past the limit ends the search.
    for (qsizetype at = content.indexOf(text, start, sensitivity);
         at >= 0 && at + text.size() <= limit; at = content.indexOf(text, at + 1, sensitivity)) {
        if ((options & rtfWholeWord) && !IsWholeWordAt(content, at, text.size()))
            continue;
        const int found = static_cast<int>(at);
        if (!(options & rtfNoHighlight))
            MoveCaret(found + static_cast<int>(text.size()), found);
        return found;
    }
    return -1;
}

bool RichTextBox::SaveFile(const QString &path)
{
    QSaveFile file(path);
    // QSaveFile writes to a temporary file, and commit() puts it in place of the old one. An empty
    // text writes 0 bytes, which is no error here and gives an empty file.
    if (!file.open(QIODevice::WriteOnly) || file.write(toPlainText().toUtf8()) < 0
        || !file.commit()) {
        m_lastError = QStringLiteral("Cannot write the file \"%1\": %2")
                          .arg(path, file.errorString());
        return false;
    }
    m_lastError.clear();
    return true;
}

void RichTextBox::SetLocked(bool locked)
{
    setReadOnly(locked);
    // setReadOnly(true) sets the flags itself and allows selection by mouse only, so the keyboard
    // is added after it. Unlocking brings back the editor's flags without a second call.
    if (locked)
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void RichTextBox::SetRightMargin(int twips)
{
    m_rightMargin = std::max(twips, 0);
    if (m_rightMargin >= RichTextNoWrapMargin) {
        setLineWrapMode(QTextEdit::NoWrap);
    } else if (m_rightMargin == 0) {
        setLineWrapMode(QTextEdit::WidgetWidth);
    } else {
        setLineWrapMode(QTextEdit::FixedPixelWidth);
        setLineWrapColumnOrWidth(platform::win::TwipsToPixelsX(m_rightMargin));
    }
}

void RichTextBox::SetFont(const QFont &font)
{
    setFont(font);
    document()->setDefaultFont(font);
}

QColor RichTextBox::BackColor() const
{
    return palette().color(QPalette::Base);
}

void RichTextBox::SetBackColor(const QColor &colour)
{
    QPalette changed = palette();
    changed.setColor(QPalette::Base, colour);
    setPalette(changed);
}

void RichTextBox::keyPressEvent(QKeyEvent *event)
{
    const int original = platform::win::VirtualKeyFromQt(event->key());
    int keyCode = original;
    int shift = platform::win::ShiftMaskFromQt(event->modifiers());
    emit KeyDown(keyCode, shift);
    // A key whose code is 0 from the start would look consumed, hence the test of original. A
    // handler's change to shift has no effect.
    if (original != 0 && keyCode == 0) {
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
    m_insertColor.reset(); // the user's own typing takes the neighbour's colour
}

void RichTextBox::mouseReleaseEvent(QMouseEvent *event)
{
    // The base class goes first, so a MouseUp handler sees the selection as the click left it.
    QTextEdit::mouseReleaseEvent(event);
    m_insertColor.reset();
    const QPoint at = event->position().toPoint();
    emit MouseUp(MouseButtonNumber(event->button()), platform::win::ShiftMaskFromQt(event->modifiers()), at.x(),
                 at.y());
}

void RichTextBox::insertFromMimeData(const QMimeData *source)
{
    if (source && source->hasText())
        SetSelText(source->text()); // pasted text stays plain, with single line breaks
}

QTextCharFormat RichTextBox::InsertFormat() const
{
    QTextCharFormat format = textCursor().charFormat();
    if (m_insertColor)
        format.setForeground(*m_insertColor);
    return format;
}

void RichTextBox::MoveCaret(int position, int anchor)
{
    QTextCursor cursor(document());
    cursor.setPosition(anchor);
    // The anchor is set first, because setPosition without KeepAnchor moves both ends. Equal
    // values leave an empty selection.
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    m_insertColor.reset();
}

} // namespace platform::controls
