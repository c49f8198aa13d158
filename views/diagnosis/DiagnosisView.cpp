/*
 * Builds a two-pane layout at most once and keeps it fitted to the view. SplitPanels puts the
 * information panel and the main control into a new box and makes the box the top control;
 * resizeEvent then sizes the top control and has a split box lay out its panes again. Properties
 * pass through modGlobal in both directions.
 */
#include "views/diagnosis/DiagnosisView.h"

#include "controls/panes/SplitterBox.h"
#include "platform/com/PropertyBag.h"
#include "platform/win/Gdi.h"
#include "views/core/modGlobal.h"
#include "views/diagnosis/InfoPanel.h"

#include <QResizeEvent>

namespace zemviews {

namespace {
const QString InfoPanelKey = QStringLiteral("INF");
constexpr double InfoPercent = 20;
constexpr double MainPercent = 80;
constexpr int SplitBarSize = 4; // pixels
} // namespace

QFont DefaultProtocolFont()
{
    return platform::win::FaceFont(QStringLiteral("Courier New"), 8.25);
}

DiagnosisView::DiagnosisView(QWidget *parent)
    : ZEMDocView(parent)
{}

void DiagnosisView::CleanUp()
{
    // The box itself stays as a child of the view, so SplitterBox() still returns it afterwards,
    // unsplit.
    if (m_splitterBox)
        m_splitterBox->UnSplit();
    ZEMDocView::CleanUp();
}

void DiagnosisView::ReadProperties(const platform::com::PropertyBag &bag)
{
    modGlobal::ReadViewProperties(bag, *this);
}

void DiagnosisView::WriteProperties(platform::com::PropertyBag &bag) const
{
    modGlobal::WriteViewProperties(bag, *this);
}

void DiagnosisView::SplitPanels(QWidget *mainControl, const QString &mainKey)
{
    // A second call changes nothing, so an existing box is not replaced.
    if (m_splitterBox || !mainControl)
        return;
    m_splitterBox = new zempanes::SplitterBox(this);
    m_splitterBox->setObjectName(QStringLiteral("spbView"));
    m_picInfo = new InfoPanel(m_splitterBox);
    mainControl->setParent(m_splitterBox);
    m_splitterBox->Split(m_picInfo->objectName(), mainControl->objectName(), InfoPercent,
                         MainPercent, InfoPanelKey, mainKey, zempanes::spbSplitTypeVerticaly,
                         SplitBarSize);
    m_picInfo->show();
    mainControl->show();
    m_splitterBox->show();
    SetTopControl(m_splitterBox);
    // The view may already have its size, so the box is fitted now and does not wait for the next
    // resizeEvent.
    m_splitterBox->setGeometry(rect());
}

void DiagnosisView::resizeEvent(QResizeEvent *event)
{
    ZEMDocView::resizeEvent(event);
    if (m_topControl)
        m_topControl->setGeometry(0, 0, width(), height());
    if (m_splitterBox && m_splitterBox->IsSplit())
        m_splitterBox->Refresh(); // the core gives an attached list the whole view first
}

} // namespace zemviews
