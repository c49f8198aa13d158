#pragma once

// What the list view's sources share: the indent role of the items, the error of a missing
// element and the alignment of a column.

#include "platform/com/AutomationError.h"

#include <Qt>

namespace platform::controls::detail {

constexpr int IndentRole = Qt::UserRole + 0x101;
constexpr int SortTextRole = Qt::UserRole + 0x102;

platform::com::AutomationError ElementNotFound();
// Set while the model orders the rows of a list whose items are all list items by the ranks a
// sort gave them (GUI thread only).
inline bool g_rankSorting = false;
Qt::Alignment ColumnAlignmentToQt(int alignment);

} // namespace platform::controls::detail
