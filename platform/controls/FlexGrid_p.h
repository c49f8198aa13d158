#pragma once

// What the flex grid's sources share: the cell painter and the extent of the leading sections.

#include <QtGlobal>

class QHeaderView;
class QStyledItemDelegate;

namespace platform::controls {

class FlexGrid;

// The painter of the grid's cells (fixed ones in the fixed colour, pictures at their own
// alignment, texts at the cell's), owned by the grid.
QStyledItemDelegate *NewFlexDelegate(FlexGrid *grid);

// The size of the first count sections, hidden ones left out.
int LeadingExtent(const QHeaderView *header, int count);

} // namespace platform::controls
