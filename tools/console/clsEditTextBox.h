#pragma once

class QPlainTextEdit;
class QString;

namespace zemconsole {

// The edit commands of one text box and what they can do right now. The text box is not
// owned and is set once.
class clsEditTextBox final
{
public:
    void SetTextBox(QPlainTextEdit *textBox);
    QPlainTextEdit *TextBox() const { return m_textBox; }

    void Cut();
    void Copy();
    void Paste();
    void Undo();
    bool CanCut() const;
    bool CanCopy() const;
    bool CanPaste() const;
    bool CanUndo() const;
    // With a selection: replaces it; undo says whether that can be undone.
    void ReplaceSelection(const QString &text, bool undo = false);
    void Delete(bool undo = false);

private:
    QPlainTextEdit *m_textBox = nullptr;
};

} // namespace zemconsole
