/*
 * Holds one node of the splitter tree and turns a leaf into a split. Control lookup, twips and
 * bars all come from the owner box, so a panel needs its box before it can take a control name or
 * be split. A split creates two halves, registers them with the box and gives up the panel's own
 * control; the box does the layout later from the values stored here.
 */
#include "controls/panes/Panel.h"

#include "controls/panes/SplitterBox.h"
#include "platform/com/AutomationError.h"

#include <QWidget>

#include <algorithm>

namespace zempanes {

void Panel::SetControlName(const QString &name)
{
    if (!name.isEmpty() && !m_ownerBox)
        throw platform::com::AutomationError::InvalidProcedureCall();
    m_controlName = name;
    if (name.isEmpty()) {
        m_controlIndex = -1;
        return;
    }
    // An unknown name gives -1, for which ControlAt returns null, and the measured minimums then
    // keep their earlier values.
    m_controlIndex = m_ownerBox->FindControl(name);
    if (QWidget *control = m_ownerBox->ControlAt(m_controlIndex)) {
        // The smallest size the control accepts: shrink it as far as it goes and read back.
        control->resize(control->width(), 0);
        control->resize(0, control->height());
        m_minControlWidth = control->width() * m_ownerBox->TwipsPerPixelX();
        m_minControlHeight = control->height() * m_ownerBox->TwipsPerPixelY();
    }
}

void Panel::SetHidden(bool hidden)
{
    m_hidden = hidden;
    // Both halves take the value, down to the leaves, so showing a panel also shows a half that
    // was hidden by itself.
    if (m_isSplitted) {
        m_panel1->SetHidden(hidden);
        m_panel2->SetHidden(hidden);
    }
}

void Panel::SetCaptionText(const QString &text)
{
    m_captionText = text;
    if (m_ownerBox)
        m_ownerBox->DrawCaption(this);
}

std::shared_ptr<Panel> Panel::MakeHalf(const QString &controlName, const QString &key)
{
    auto half = std::make_shared<Panel>();
    // The owner must be set first, since SetControlName throws for a non-empty name without it.
    half->m_ownerBox = m_ownerBox;
    half->SetControlName(controlName);
    half->m_key = key;
    return half;
}

void Panel::Split(const QString &controlName1, const QString &controlName2, double percent1,
                  double, const QString &panelKey1, const QString &panelKey2,
                  SplitTypeConstants splitType, int splitSize, int minSize)
{
    if (!m_ownerBox)
        throw platform::com::AutomationError::InvalidProcedureCall();
    // The second percentage passed in is not used: 30 gives shares of 30 and 70, and 120 is cut to
    // 100 and 0.
    percent1 = std::clamp(percent1, 0.0, 100.0);
    m_minPanelWidth = minSize * m_ownerBox->TwipsPerPixelX();
    m_minPanelHeight = minSize * m_ownerBox->TwipsPerPixelY();
    if (splitType == spbSplitTypeHorizontaly)
        m_barThickness = splitSize * m_ownerBox->TwipsPerPixelY();
    else if (splitType == spbSplitTypeVerticaly)
        m_barThickness = splitSize * m_ownerBox->TwipsPerPixelX();
    m_panel1 = MakeHalf(controlName1, panelKey1);
    m_panel2 = MakeHalf(controlName2, panelKey2);
    m_panel1->m_percent = percent1;
    m_panel2->m_percent = 100 - percent1;
    m_splitType = splitType;
    m_rawSplitType = splitType;
    // The order of registration sets the positions by which the box's percent and hidden strings
    // address the panels.
    m_ownerBox->Register(m_panel1, panelKey1);
    m_ownerBox->Register(m_panel2, panelKey2);
    m_bar = m_ownerBox->TakeBar(splitType);
    // The tag leads from a dragged bar back to this panel; with an empty key the bar cannot be
    // dragged.
    m_bar->SetTag(m_key);
    m_isSplitted = true;
    m_controlName.clear();
    m_controlIndex = -1;
}

void Panel::SetRect(qint32 left, qint32 top, qint32 width, qint32 height)
{
    m_left = left;
    m_top = top;
    // The box may pass a negative rest when the bar is thicker than the space left for a half.
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
}

void Panel::CleanUp()
{
    m_ownerBox = nullptr;
    m_panel1.reset();
    m_panel2.reset();
    m_controlName.clear();
    m_controlIndex = -1;
    m_bar = nullptr;
    m_captionPicture = QPixmap();
}

} // namespace zempanes
