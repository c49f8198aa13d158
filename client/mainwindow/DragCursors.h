#pragma once

#include <QCursor>
#include <QPixmap>
#include <QtGlobal>

namespace zemclient {

// The seven drag cursors of the main window (ids 101 to 107 of FolderRules), drawn black and
// white at 32 by 32 with their hot spots; an unknown id gives the prohibition sign.
QPixmap DragCursorPixmap(qint32 id);
QPoint DragCursorHotSpot(qint32 id);
QCursor DragCursorShape(qint32 id);

} // namespace zemclient
