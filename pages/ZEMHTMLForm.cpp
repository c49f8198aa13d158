/*
 * Switches the parts of a page through their inline display style: "none" hides a part, and an
 * empty string removes the inline value so that the style sheet decides. Init has to run first,
 * and again for a new document, because the other methods work on the elements it found.
 */
#include "pages/ZEMHTMLForm.h"

#include "platform/basic/Basic.h"

namespace zempages {

using platform::html::HtmlElement;

namespace {
const QString Hidden = QStringLiteral("none");
}

void ZEMHTMLForm::Init(platform::html::HtmlDocument *oDocument)
{
    m_document = oDocument;
    if (!oDocument) {
        // Without a document the old elements are dropped too, so none of them keeps referring to
        // a previous document.
        m_wait = m_content = m_footer = m_topWarning = HtmlElement();
        return;
    }
    HtmlElement body = oDocument->Body();
    m_wait = body.Item(QStringLiteral("divFrmWait"));
    m_content = body.Item(QStringLiteral("divFrmCnt"));
    m_footer = body.Item(QStringLiteral("divFrmFtr"));
    m_topWarning = body.Item(QStringLiteral("divTopWarning"));
}

void ZEMHTMLForm::ShowContent(bool bFooter)
{
    m_wait.SetStyleDisplay(Hidden);
    m_content.SetStyleDisplay(QString());
    if (bFooter)
        m_footer.SetStyleDisplay(QString());
}

void ZEMHTMLForm::ShowWait(bool bFooter)
{
    m_content.SetStyleDisplay(Hidden);
    if (bFooter)
        m_footer.SetStyleDisplay(Hidden);
    m_wait.SetStyleDisplay(QString());
}

void ZEMHTMLForm::ShowTopWarning(const QString &sText, const QString &sInfo)
{
    if (m_topWarning.IsNull())
        return;
    m_topWarning.Item(QStringLiteral("txtTopWarning")).SetInnerText(sText);
    if (!sInfo.isEmpty()) {
        HtmlElement row = m_topWarning.Item(QStringLiteral("rowTopWarningInfo"));
        if (!row.IsNull()) {
            // Set as mark-up, so the caller has to escape plain text in it; the warning text above
            // shows such characters literally.
            m_topWarning.Item(QStringLiteral("txtTopWarningInfo")).SetInnerHTML(sInfo);
            row.SetStyleDisplay(QString());
        }
    }
    m_topWarning.SetStyleDisplay(QString());
}

void ZEMHTMLForm::HideTopWarning()
{
    m_topWarning.SetStyleDisplay(Hidden);
}

void ZEMHTMLForm::SetCommand(const QString &sName, qint32 lCommand)
{
    if (!m_document)
        return;
    // The id itself is replaced: cmdStop with command 7 becomes cmdStop00007, and the old id no
    // longer finds the element.
    m_document->Item(sName).SetId(sName + platform::basic::FormatZeroPadded(lCommand, 5));
}

} // namespace zempages
