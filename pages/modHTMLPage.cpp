/*
 * Small setters for template elements, found by id in a container or document.
 */
#include "pages/modHTMLPage.h"

namespace zempages::modHTMLPage {

void ShowRow(platform::html::HtmlElement container, const QString &id)
{
    // In CSS terms an empty value drops the inline display setting instead of forcing one, so a
    // table row stays a row.
    container.Item(id).SetStyleDisplay(QString());
}

void SetText(platform::html::HtmlElement container, const QString &id, const QString &text)
{
    container.Item(id).SetInnerText(text);
}

void SetCell(platform::html::HtmlElement cell, const QString &text, const QString &itemId)
{
    cell.SetInnerText(text);
    // Replaces the cell's former id: after a call with item id "7" the cell is found as ITEM7, and
    // a second SetCellByID with the old id misses it.
    if (!itemId.isEmpty())
        cell.SetId(QStringLiteral("ITEM") + itemId);
}

void SetCellByID(platform::html::HtmlDocument *document, const QString &cellId,
                 const QString &text, const QString &itemId)
{
    if (document)
        SetCell(document->Item(cellId), text, itemId);
}

} // namespace zempages::modHTMLPage
