#pragma once

// What the page view's sources share: how tables are shown and which elements show.

#include <QPointer>
#include <QTextBlock>
#include <QTextFormat>
#include <QTextTable>

#include <pugixml.hpp>

#include <vector>

namespace platform::html::detail {

// The width of the left edge of a cell as written, that SeparateBorders took away or that
// collapsed borders gave the first column twice: measured widths count it as before.
constexpr int CollapsedLeftBorder = QTextFormat::UserProperty + 1;

// The tables of a frame and of its frames, in document order.
void CollectTables(QTextFrame *frame, std::vector<QPointer<QTextTable>> &tables);
// Shows a collapsed table with separate borders that look the same (see the source).
void SeparateBorders(QTextTable *table, bool top, bool bottom);
// Keeps the shaped glyphs of the blocks from block to the position end.
void KeepGlyphs(QTextBlock block, int end);
// Takes the room below a table away when chunks are added to it.
void DropCollapsedBottom(QTextTable *table);
// Whether the element itself is hidden: by its style, or by being out of the page.
bool Hides(pugi::xml_node node);
// Whether the element shows: in the body, and neither it nor a parent hidden.
bool Shown(pugi::xml_node node);

} // namespace platform::html::detail
