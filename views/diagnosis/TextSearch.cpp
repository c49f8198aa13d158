#include "views/diagnosis/TextSearch.h"

#include "platform/controls/RichTextBox.h"
#include "views/diagnosis/frmFind.h"

#include <QClipboard>
#include <QGuiApplication>

namespace zemviews {

using platform::controls::RichTextBox;

void TextSearch::CopyText()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard || !m_box)
        return;
    clipboard->clear();
    clipboard->setText(m_box->SelLength() > 0 ? m_box->SelText() : m_box->Text());
}

void TextSearch::FindText(QWidget *owner)
{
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

} // namespace zemviews
