#pragma once

// What the parameter and volume views share: a tab strip under a top line with a list over
// its client area, the library's small images, and the view's Mode and View properties.

#include <QtGlobal>

#include <functional>

class QString;
class QWidget;

namespace platform::com {
class PropertyBag;
}
namespace platform::controls {
class ListView;
class SepLine;
class TabStrip;
} // namespace platform::controls
namespace zemobjects {
class Database;
}

namespace zemviews::tabbedlist {

// The controls of the view; not owned.
struct Controls
{
    platform::controls::SepLine *topLine = nullptr;
    platform::controls::TabStrip *tabs = nullptr;
    platform::controls::SepLine *tabLine = nullptr;
    platform::controls::ListView *list = nullptr;
};

// A flat top line, the tab strip and, over the strip's client area, its line and the list.
Controls Create(QWidget *view);
// The library's 16-pixel images for the list and the tabs, on the button-face colour.
void SetImages(const Controls &controls);
// Places the lines, the tab strip and the list over the view's area.
void Layout(const Controls &controls, const QSize &area);
bool Online(zemobjects::Database *database);
// Calls set with the whole number stored under name, if there is one.
void ReadNumber(const platform::com::PropertyBag &bag, const QString &name,
                const std::function<void(qint32)> &set);

} // namespace zemviews::tabbedlist
