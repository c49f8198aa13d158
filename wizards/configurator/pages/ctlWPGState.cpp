/*
 * Shows progress text in a single label, starting with a placeholder each time the page is shown
 * and fitting the label again after each new text or resize.
 */
#include "wizards/configurator/pages/ctlWPGState.h"

#include "controls/label/Label.h"
#include "wizards/configurator/pages/ConfigPage_p.h"

#include <QResizeEvent>

namespace zemconfigurator {

namespace {
const QString Waiting = QStringLiteral("...");
const QString StartCaption = QStringLiteral("Start");
constexpr qint32 LineSpace = 30;
} // namespace

ctlWPGState::ctlWPGState(zempagehost::Framework *framework, QWidget *parent)
    : WizardPage(framework, parent)
{
    lblInfo = ConfigPage::NewLabel(this, LineSpace);
}

void ctlWPGState::ShowPage(bool &Cancel)
{
    Cancel = false;
    SetText(Waiting);
    // Start stays visible but disabled, so it cannot be pressed again from this page.
    SetButtons(Hidden, Hidden, Disabled, Enabled, Hidden, StartCaption);
}

void ctlWPGState::SetText(const QString &Text)
{
    lblInfo->SetText(Text);
    // A new text can need another height, so the label is placed again at once.
    ConfigPage::PlaceLabel(lblInfo, 0, 0, width());
}

void ctlWPGState::resizeEvent(QResizeEvent *event)
{
    WizardPage::resizeEvent(event);
    ConfigPage::PlaceLabel(lblInfo, 0, 0, width());
}

} // namespace zemconfigurator
