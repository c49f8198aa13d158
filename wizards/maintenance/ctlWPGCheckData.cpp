/*
 * Lets the user pick one of three check types and carries the choice into the shared
 * CheckData.Setting. A button's position doubles as the value of the setting: ShowPage uses the
 * setting to tick a button, a click changes m_index, and NextClick casts m_index back. Until Next,
 * the shared setting keeps its old value.
 */
#include "wizards/maintenance/ctlWPGCheckData.h"

#include "controls/label/Label.h"
#include "wizards/maintenance/CheckData.h"
#include "wizards/maintenance/CheckTexts_p.h"
#include "wizards/maintenance/MaintenancePage_p.h"
#include "wizards/maintenance/WizardData.h"

#include <QRadioButton>
#include <QResizeEvent>

namespace zemmaintenance {

namespace {
const QString Title = QStringLiteral("Check Database Structure");
const QString Subtitle
    = QStringLiteral("Select the type of check database structure you want to perform.");
// The order is fixed by use: the position is cast to KTXCheckDataConstants in NextClick and also
// selects the explanation that ShowPage puts below the option.
const QString Options[] = {
    QStringLiteral("&Check database structure in operational state ONLINE."),
    QStringLiteral("Check &database structure and clear converter in operational state ADMIN."),
    QStringLiteral("Check database structure for a selected &table in operational state ONLINE."),
};
} // namespace

ctlWPGCheckData::ctlWPGCheckData(zempagehost::Framework *framework, WizardData *data,
                                 QWidget *parent)
    : WizardPage(framework, parent)
    , m_data(data)
{
    for (int index = 0; index < 3; ++index) {
        optCheckData[index] = new QRadioButton(Options[index], this);
        lblInfo[index] = MaintenancePage::NewLabel(this);
    }
    optCheckData[0]->setChecked(true);
    // QRadioButton emits clicked for the user's clicks but not for setChecked, so ShowPage has to
    // set m_index itself when it ticks an option.
    for (int index = 0; index < 3; ++index)
        connect(optCheckData[index], &QRadioButton::clicked, this, [this, index] { m_index = index; });
}

void ctlWPGCheckData::ShowPage(bool &Cancel)
{
    Cancel = false;
    SetCaption(Title);
    SetHeader(Title, Subtitle);
    lblInfo[0]->SetText(CheckTexts::Online);
    lblInfo[1]->SetText(CheckTexts::Admin);
    lblInfo[2]->SetText(CheckTexts::Table);
    ArrangeControls();
    // The option of the preset (an automation client may have set one) is the chosen one.
    const int setting = m_data->CheckData()->Setting;
    // A setting outside 0 to 2 would index past the array; it leaves the ticked button and m_index
    // as they were.
    if (setting >= 0 && setting < 3) {
        optCheckData[setting]->setChecked(true);
        m_index = setting;
        SetFocusTarget(optCheckData[setting]);
    }
    SetButtons(Enabled, Enabled, Hidden, Enabled, Hidden);
}

void ctlWPGCheckData::NextClick(bool &Cancel)
{
    Cancel = false;
    m_data->CheckData()->Setting = KTXCheckDataConstants(m_index);
}

void ctlWPGCheckData::resizeEvent(QResizeEvent *event)
{
    WizardPage::resizeEvent(event);
    ArrangeControls();
}

void ctlWPGCheckData::ArrangeControls()
{
    using namespace MaintenancePage;
    int top = 0;
    for (int index = 0; index < 3; ++index) {
        // Each explanation is indented by Twips300 and narrowed by the same amount, so its right
        // edge stays level with the page's.
        top = Place(optCheckData[index], 0, top, width());
        top = Place(lblInfo[index], Twips300, top, width() - Twips300) + Twips240;
    }
}

} // namespace zemmaintenance
