/*
 * Runs copy, find and find-next on a rich-text box that may show just a part of a longer text. The
 * find dialog's answer goes through SetSearch into the option flags; FindNext then searches with
 * the box's own Find or, while the LongText reports a whole text, with FindIn on that string. Both
 * paths share the remembered match, kept in box positions, which tells a repeated search from one
 * that starts at a new caret.
 */
#include "views/diagnosis/TextSearch.h"

#include "platform/controls/RichTextBox.h"
#include "views/diagnosis/frmFind.h"

#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>

namespace zemviews {

using platform::controls::RichTextBox;

namespace {

bool IsWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// The box's search on a text it does not hold.
qsizetype FindIn(const QString &content, const QString &text, qsizetype start, qint32 options)
{
    if (text.isEmpty() || start < 0 || start >= content.size())
        return -1;
    const Qt::CaseSensitivity sensitivity
        = (options & platform::controls::rtfMatchCase) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (qsizetype at = content.indexOf(text, start, sensitivity); at >= 0;
         at = content.indexOf(text, at + 1, sensitivity)) {
        // Searching "log" as a whole word in "logs log": the hit at 0 is followed by "s" and
        // passed over, the hit at 5 ends the text and counts.
        const qsizetype after = at + text.size();
        const bool wholeWord = (at == 0 || !IsWordChar(content[at - 1]))
                               && (after >= content.size() || !IsWordChar(content[after]));
        if (!(options & platform::controls::rtfWholeWord) || wholeWord)
            return at;
    }
    return -1;
}

bool HoldsLongText(const LongText *longText)
{
    return longText && !longText->WholeText().isEmpty();
}

} // namespace

void TextSearch::CopyText()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard || !m_box)
        return;
    clipboard->clear();
    if (m_box->SelLength() > 0)
        clipboard->setText(m_box->SelText());
    else
        clipboard->setText(HoldsLongText(m_longText) ? m_longText->WholeText() : m_box->Text());
}

void TextSearch::FindText(QWidget *owner)
{
    // The dialog works on local copies, so a cancel leaves the stored search and its flags as they
    // were.
    QString searchText = m_searchText;
    bool wholeWord = m_wholeWord;
    bool matchCase = m_matchCase;
    if (!frmFind::Find(searchText, wholeWord, matchCase, owner))
        return;
    SetSearch(searchText, wholeWord, matchCase);
    FindNext();
}

void TextSearch::SetSearch(const QString &searchText, bool wholeWord, bool matchCase)
{
    m_searchText = searchText;
    m_wholeWord = wholeWord;
    m_matchCase = matchCase;
    m_optionFlags = (wholeWord ? platform::controls::rtfWholeWord : 0)
                    | (matchCase ? platform::controls::rtfMatchCase : 0);
}

void TextSearch::FindNext()
{
    if (!m_box)
        return;
    if (HoldsLongText(m_longText)) {
        FindNextInLongText();
        return;
    }
    // With the last match at 10 and length 3 still selected, the search starts at 13; from 10 it
    // would find the same match again.
    int start = m_box->SelStart();
    if (start == m_lastMatchStart && m_box->SelLength() == m_lastMatchLength)
        start += m_box->SelLength();
    m_lastMatchStart = m_box->Find(m_searchText, start, -1, m_optionFlags);
    if (m_lastMatchStart < 0 && start > 0)
        m_lastMatchStart = m_box->Find(m_searchText, 0, -1, m_optionFlags);
    if (m_lastMatchStart < 0) {
        m_lastMatchLength = 0;
        return;
    }
    m_lastMatchLength = m_box->SelLength();
}

void TextSearch::FindNextInLongText()
{
    int boxStart = m_box->SelStart();
    if (boxStart == m_lastMatchStart && m_box->SelLength() == m_lastMatchLength)
        boxStart += m_box->SelLength();
    // Box positions turn into whole-text positions by adding PartStart: caret 20 in a part
    // starting at 5000 searches from 5020.
    const QString &whole = m_longText->WholeText();
    // A caret on the closing line stands at the end of the part.
    const qsizetype start
        = m_longText->PartStart() + std::min<qsizetype>(boxStart, m_longText->PartLength());
    qsizetype found = FindIn(whole, m_searchText, start, m_optionFlags);
    if (found < 0 && start > 0)
        found = FindIn(whole, m_searchText, 0, m_optionFlags);
    if (found < 0) {
        m_lastMatchStart = -1;
        m_lastMatchLength = 0;
        return;
    }
    const qsizetype length = m_searchText.size();
    // A match cut by either edge of the part counts as outside, since the box could not select all
    // of it.
    if (found < m_longText->PartStart()
        || found + length > m_longText->PartStart() + m_longText->PartLength())
        m_longText->ShowPartWith(found, length);
    // PartStart is read again here because ShowPartWith may have moved the part.
    m_lastMatchStart = int(found - m_longText->PartStart());
    m_lastMatchLength = int(length);
    m_box->SetSelStart(m_lastMatchStart);
    m_box->SetSelLength(m_lastMatchLength);
}

} // namespace zemviews
