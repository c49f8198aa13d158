/*
 * Stacks text labels in a column and keeps them stacked as things change. ArrangeLabels does the
 * placing, and AddLabel, a resize, a changed caption and a label shown or hidden all lead to it.
 */
#include "views/diagnosis/InfoPanel.h"

#include "platform/win/SysColors.h"
#include "platform/win/Twips.h"
#include "views/diagnosis/DrawText.h"

#include <QEvent>
#include <QPalette>

#include <algorithm>

namespace zemviews {

namespace {
constexpr int LabelLeft = 120; // twips
// Left and right margin together, twice LabelLeft.
constexpr int LabelMargins = 240;
constexpr int FirstLabelTop = 240;
} // namespace

InfoPanel::InfoPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("picInfo"));
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, platform::win::GetSysColor(platform::win::COLOR_WINDOW));
    colours.setColor(QPalette::WindowText,
                     platform::win::GetSysColor(platform::win::COLOR_WINDOWTEXT));
    setPalette(colours);
}

DrawText *InfoPanel::AddLabel(int gapTwips)
{
    auto *label = new DrawText(this);
    // The filter reports later show and hide calls on the label, so callers need not arrange the
    // column themselves.
    label->installEventFilter(this);
    m_labels.append({label, gapTwips});
    label->show();
    ArrangeLabels();
    return label;
}

QList<DrawText *> InfoPanel::Labels() const
{
    QList<DrawText *> labels;
    for (const Entry &entry : m_labels)
        labels.append(entry.label);
    return labels;
}

void InfoPanel::ArrangeLabels()
{
    // A call that arrives while labels are being moved returns at once, so the loop below is not
    // entered twice.
    if (m_arranging)
        return;
    m_arranging = true;
    const int left = platform::win::TwipsToPixelsX(LabelLeft);
    const int labelWidth = std::max(width() - platform::win::TwipsToPixelsX(LabelMargins), 0);
    int top = platform::win::TwipsToPixelsY(FirstLabelTop);
    bool first = true;
    for (const Entry &entry : m_labels) {
        // isHidden tells whether the label itself was hidden. isVisible would be false for every
        // label while the panel is not on screen.
        if (entry.label->isHidden())
            continue;
        // The first label shown ignores its own gap. At 96 dpi it starts at 16; if it is 13 high,
        // a next one with gap 120 starts at 16 + 13 + 8 = 37.
        if (!first)
            top += platform::win::TwipsToPixelsY(entry.gapTwips);
        entry.label->Move(left, top, labelWidth);
        top += entry.label->Height();
        first = false;
    }
    m_arranging = false;
}

void InfoPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    ArrangeLabels();
}

bool InfoPanel::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    // The ToParent events also come when a label changes inside a panel that is itself not
    // visible, where Show and Hide are not sent.
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
        ArrangeLabels();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zemviews
