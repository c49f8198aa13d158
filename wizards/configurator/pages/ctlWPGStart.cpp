/*
 * Shows the start text from the task data and offers Start in place of Next, fitting the label to
 * the page width on showing and on every resize.
 */
#include "wizards/configurator/pages/ctlWPGStart.h"

#include "controls/label/Label.h"
#include "wizards/configurator/WizardData.h"
#include "wizards/configurator/pages/ConfigPage_p.h"

#include <QResizeEvent>

namespace zemconfigurator {

namespace {
const QString StartCaption = QStringLiteral("&Start");
} // namespace

ctlWPGStart::ctlWPGStart(zempagehost::Framework *framework, WizardData *data, QWidget *parent)
    : WizardPage(framework, parent), m_data(data)
{
    lblInfo = ConfigPage::NewLabel(this);
}

void ctlWPGStart::ShowPage(bool &Cancel)
{
    Cancel = false;
    // The header stays that of the page shown before.
    lblInfo->SetText(m_data->StartText());
    // Placed after the text is set, because the text is read anew at each showing and no resize
    // need follow.
    ConfigPage::PlaceLabel(lblInfo, 0, 0, width());
    SetButtons(Enabled, Hidden, Enabled, Enabled, Hidden, StartCaption);
}

void ctlWPGStart::resizeEvent(QResizeEvent *event)
{
    WizardPage::resizeEvent(event);
    ConfigPage::PlaceLabel(lblInfo, 0, 0, width());
}

} // namespace zemconfigurator
