/*
 * Gives pages the behaviour they fall back on: commands do nothing, clicks and keys count as not
 * handled, and an empty text is written as a blank.
 */
#include "pages/Page.h"

#include "pages/Browser.h"

namespace zempages {

Page::~Page() = default;

void Page::Hide()
{
    m_document = nullptr;
}

void Page::Command(qint32) {}

void Page::CleanUp()
{
    m_document = nullptr;
    // From here on ShowWorkPane does nothing, since it needs the owner.
    m_owner = nullptr;
}

bool Page::HandleOnClick(const QString &)
{
    return false;
}

bool Page::HandleOnKeyDown(qint32 &, platform::html::HtmlElement)
{
    return false;
}

void Page::SetInnerText(platform::html::HtmlElement element, const QString &text)
{
    element.SetInnerText(text.isEmpty() ? QStringLiteral(" ") : text);
}

void Page::SetCellValue(platform::html::HtmlElement cell, const QString &text, const QString &noValue)
{
    cell.SetInnerText(text.isEmpty() || text == noValue ? QStringLiteral(" ") : text);
}

void Page::ShowWorkPane()
{
    if (m_owner)
        m_owner->ShowOnTop(zemWebBrowserWork);
}

} // namespace zempages
