/*
 * Shows the start page in the work pane, reports it complete as soon as its document arrives, and
 * passes clicked ids on through Click.
 */
#include "pages/PageDefault.h"

#include "pages/Browser.h"

PAGE_PROPERTY(PageDefault, zemWebBrowserPageDefault)

namespace zempages {

void PageDefault::Show()
{
    if (Owner())
        Owner()->Show(this, zemWebBrowserWork);
}

void PageDefault::DocumentComplete(platform::html::HtmlDocument *oDocument)
{
    m_document = oDocument;
    if (Owner())
        Owner()->RaisePageComplete(this);
}

bool PageDefault::HandleOnClick(const QString &sID)
{
    if (!sID.isEmpty()) {
        // Click takes a non-const reference, so it gets a copy that a slot may change.
        QString id = sID;
        emit Click(id);
    }
    return false;
}

bool PageDefault::HandleOnKeyDown(qint32 &lKeyCode, platform::html::HtmlElement)
{
    if (lKeyCode != KeyF5)
        return false;
    if (Owner())
        Owner()->Refresh(zemWebBrowserWork);
    return true;
}

} // namespace zempages
