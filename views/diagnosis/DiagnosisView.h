#pragma once

#include "views/core/ZEMDocView.h"

#include <QFont>

namespace platform::com {
class PropertyBag;
}
namespace zempanes {
class SplitterBox;
}

namespace zemviews {

class InfoPanel;

// The protocol font of the text views until the host sets its own: Courier New 8.25 points,
// or the nearest fixed-pitch font.
QFont DefaultProtocolFont();

// The frame of the diagnosis and command views on the view core: the information panel
// "picInfo" beside the view's main control on a splitter box, the layout that gives the top
// child control the whole view, and the persisted properties. The panels and the splitter box
// are children of the view; CleanUp unsplits them.
class DiagnosisView : public ZEMDocView
{
    Q_OBJECT

public:
    explicit DiagnosisView(QWidget *parent = nullptr);

    // UnSplit of the splitter box (when the view has one), then the core's CleanUp.
    void CleanUp() override;

    // "Appearance", "BorderStyle", "Enabled", one at a time; a failure keeps the old value.
    void ReadProperties(const platform::com::PropertyBag &bag);
    void WriteProperties(platform::com::PropertyBag &bag) const;

    // nullptr in the views without panels.
    zempanes::SplitterBox *SplitterBox() const { return m_splitterBox; }
    InfoPanel *picInfo() const { return m_picInfo; }

protected:
    // From Init: moves mainControl (found in the box by its objectName) into a new splitter box
    // beside a new information panel: "INF" "picInfo" 20 % at the left, mainKey 80 %, split
    // side by side with a 4-pixel bar. The splitter box becomes the top control.
    void SplitPanels(QWidget *mainControl, const QString &mainKey);
    // The child that the view's resize moves to 0, 0 with the whole client size.
    void SetTopControl(QWidget *control) { m_topControl = control; }
    QWidget *TopControl() const { return m_topControl; }

    void resizeEvent(QResizeEvent *event) override;

private:
    zempanes::SplitterBox *m_splitterBox = nullptr; // child
    InfoPanel *m_picInfo = nullptr;                 // child of the splitter box
    QWidget *m_topControl = nullptr;                // child
};

} // namespace zemviews
