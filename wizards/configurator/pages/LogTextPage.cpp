/*
 * Lays out a page whose subclass writes one label about a log setting. Showing it calls InitPage
 * only while Filled() is false, then places the label and sets the buttons. RefreshLogMode, meant
 * for subclasses, clears that flag when the read fails, so the next showing reads again.
 */
#include "wizards/configurator/pages/LogTextPage.h"

#include "controls/label/Label.h"
#include "objects/configuration/LogMode.h"
#include "objects/session/Database.h"
#include "wizards/configurator/WizardData.h"
#include "wizards/configurator/pages/ConfigPage_p.h"

#include <QResizeEvent>

namespace zemconfigurator {

namespace {
const QString Title = QStringLiteral("Log Settings");
const QString StartCaption = QStringLiteral("&Start");
} // namespace

LogTextPage::LogTextPage(zempagehost::Framework *framework, WizardData *data,
                         const QString &subtitle, QWidget *parent)
    : WizardPage(framework, parent), m_data(data), m_subtitle(subtitle)
{
    lblInfo = ConfigPage::NewLabel(this);
}

void LogTextPage::ShowPage(bool &Cancel)
{
    Cancel = false;
    SetHeader(Title, m_subtitle);
    if (!Filled() && !InitPage()) {
        Cancel = true;
        return;
    }
    ConfigPage::PlaceLabel(lblInfo, 0, 0, width());
    SetFocusTarget(nullptr);
    SetFrameworkButtons();
}

void LogTextPage::SetFrameworkButtons()
{
    SetButtons(Enabled, Hidden, Enabled, Enabled, Hidden, StartCaption);
}

bool LogTextPage::RefreshLogMode()
{
    const auto database = m_data->Database();
    if (database->LogMode()->Refresh())
        return true;
    ConfigPage::ShowError(*database);
    Filled() = false;
    return false;
}

void LogTextPage::resizeEvent(QResizeEvent *event)
{
    WizardPage::resizeEvent(event);
    // The label gets an explicit width here, as in ShowPage, so a new page width needs a new
    // placement to wrap the text again.
    ConfigPage::PlaceLabel(lblInfo, 0, 0, width());
}

} // namespace zemconfigurator
