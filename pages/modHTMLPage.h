#pragma once

#include "platform/html/Html.h"

#include <QString>

// Texts, ids and visibility of template elements; a missing element is skipped.
namespace zempages::modHTMLPage {

// Shows the element with this id of the container (a table, a division or a document body).
void ShowRow(platform::html::HtmlElement container, const QString &id);
void SetText(platform::html::HtmlElement container, const QString &id, const QString &text);
// The cell's text and, for a non-empty item id, the cell's id "ITEM" & item id.
void SetCell(platform::html::HtmlElement cell, const QString &text, const QString &itemId);
void SetCellByID(platform::html::HtmlDocument *document, const QString &cellId,
                 const QString &text, const QString &itemId);

} // namespace zempages::modHTMLPage
