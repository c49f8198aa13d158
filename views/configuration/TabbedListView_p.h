#pragma once

#include "views/core/ZEMDocView.h"

#include <functional>

class QResizeEvent;

namespace platform::com {
class PropertyBag;
}
namespace platform::controls {
class ListView;
class SepLine;
class TabStrip;
} // namespace platform::controls

namespace zemviews {

// What the parameter and volume views share: a tab strip under a top line with the list over
// its client area, the library's small images and the reading of their numeric properties.
// The controls are children of the view.
class TabbedListView : public ZEMDocView
{
public:
    void FitColumnSize() override;

    // Library-internal, for tests and renderings.
    platform::controls::ListView *List() const { return m_list; }
    platform::controls::TabStrip *TabStrip() const { return m_tabs; }

protected:
    explicit TabbedListView(QWidget *parent);

    void resizeEvent(QResizeEvent *event) override;
    // Places the lines, the tab strip and the list; again whenever the tabs change.
    virtual void LayoutControls();
    // The library's 16-pixel images for the list and the tabs, on the button-face colour.
    void SetControlImages();
    bool Online() const;
    // Calls set with the whole number stored under name, if there is one.
    static void ReadNumber(const platform::com::PropertyBag &bag, const QString &name,
                           const std::function<void(qint32)> &set);

    platform::controls::SepLine *m_sepTop = nullptr;
    platform::controls::TabStrip *m_tabs = nullptr;
    platform::controls::SepLine *m_sepTabs = nullptr;
    platform::controls::ListView *m_list = nullptr;
};

} // namespace zemviews
