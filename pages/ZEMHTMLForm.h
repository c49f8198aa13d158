#pragma once

#include "platform/html/Html.h"

#include <QString>

namespace zempages {

// The frame of a page template: switches its wait notice, content and footer and its warning
// strip. A division the template lacks counts as absent and is skipped. One per page object.
class ZEMHTMLForm final
{
public:
    // Keeps the document (not owned) and looks up the four divisions in its body.
    void Init(platform::html::HtmlDocument *oDocument);
    void ShowContent(bool bFooter);
    void ShowWait(bool bFooter);
    // The warning text as text, the information as mark-up in its row (shown only when the
    // information is not empty), then the strip.
    void ShowTopWarning(const QString &sText, const QString &sInfo);
    void HideTopWarning();
    // Gives the element named or identified by sName the id sName followed by the command
    // number in five digits.
    void SetCommand(const QString &sName, qint32 lCommand);

private:
    platform::html::HtmlDocument *m_document = nullptr;
    platform::html::HtmlElement m_wait;
    platform::html::HtmlElement m_content;
    platform::html::HtmlElement m_footer;
    platform::html::HtmlElement m_topWarning;
};

} // namespace zempages
