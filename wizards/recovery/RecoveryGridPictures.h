#pragma once

// The small pictures the grids of the recovery wizard draw in their cells: check boxes, the
// expand marks of a group and the marks of an external backup id's state.

#include <QPixmap>

class QWidget;

namespace zemrecovery::GridPictures {

enum Picture { Plus, Minus, Unchecked, Checked, Unavailable, Unknown };

// 16 x 16 device-independent pixels, drawn for the widget's device pixel ratio.
QPixmap Draw(Picture picture, const QWidget *widget);

} // namespace zemrecovery::GridPictures
