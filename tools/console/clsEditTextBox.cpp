/*
 * Wraps one text box for the Edit menu: the Can methods tell whether a command would have an
 * effect, and Undo and ReplaceSelection check them before touching the box. Without a text box the
 * commands do nothing.
 */
#include "tools/console/clsEditTextBox.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPlainTextEdit>

namespace zemconsole {

void clsEditTextBox::SetTextBox(QPlainTextEdit *textBox)
{
    // The first non-null box stays; later calls are ignored.
    if (!m_textBox)
        m_textBox = textBox;
}

void clsEditTextBox::Cut()
{
    if (m_textBox)
        m_textBox->cut();
}

void clsEditTextBox::Copy()
{
    if (m_textBox)
        m_textBox->copy();
}

void clsEditTextBox::Paste()
{
    if (m_textBox)
        m_textBox->paste();
}

void clsEditTextBox::Undo()
{
    if (CanUndo())
        m_textBox->undo();
}

bool clsEditTextBox::CanCut() const
{
    return CanCopy() && !m_textBox->isReadOnly();
}

bool clsEditTextBox::CanCopy() const
{
    return m_textBox && m_textBox->textCursor().hasSelection();
}

bool clsEditTextBox::CanPaste() const
{
    // Looks at the clipboard alone, not at the text box.
    const QClipboard *clipboard = QGuiApplication::clipboard();
    const QMimeData *data = clipboard ? clipboard->mimeData() : nullptr;
    return data && data->hasText();
}

bool clsEditTextBox::CanUndo() const
{
    return m_textBox && m_textBox->document()->isUndoAvailable();
}

void clsEditTextBox::ReplaceSelection(const QString &text, bool undo)
{
    if (!CanCopy())
        return;
    QTextDocument *document = m_textBox->document();
    // Switching undo off also clears the history, so earlier edits can't be undone afterwards
    // either.
    if (!undo)
        document->setUndoRedoEnabled(false);
    QTextCursor cursor = m_textBox->textCursor();
    cursor.insertText(text);
    m_textBox->setTextCursor(cursor);
    if (!undo)
        document->setUndoRedoEnabled(true);
}

void clsEditTextBox::Delete(bool undo)
{
    ReplaceSelection(QString(), undo);
}

} // namespace zemconsole
