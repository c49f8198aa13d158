/*
 * Offers three hot standby jobs as radio buttons and stores the chosen one in the task. ShowPage
 * calls InitPage on each showing, which works out from the cluster which jobs are possible and
 * what the label below each says. A click keeps its index in m_selected, and NextClick writes that
 * index as the task's Setting. The same index, 0 to 2, links captions, buttons, labels, m_offered
 * and the setting.
 */
#include "wizards/configurator/pages/ctlWPGHotStandbySettings.h"

#include "controls/label/Label.h"
#include "objects/configuration/HotStandby.h"
#include "objects/session/Database.h"
#include "wizards/configurator/WizardData.h"
#include "wizards/configurator/pages/ConfigPage_p.h"
#include "wizards/configurator/tasks/HotStandbyTask.h"

#include <QRadioButton>
#include <QResizeEvent>

namespace zemconfigurator {

namespace {

const QString Title = QStringLiteral("Hot Standby");
const QString Subtitle = QStringLiteral("Configure the Hot Standby System.");
const char *const Captions[]
    = {"&Enable or disable the Hot Standby System.", "&Add or remove standby instances.",
       "&Start or stop standby instances."};
const QString EnableText = QStringLiteral("Enable / disable ... ");
const QString NodesText = QStringLiteral("Add / remove ... ");
const QString StatesText = QStringLiteral("Start / stop ... ");
const QString NoStandbys = QStringLiteral("There are no available standby instances.");
const QString NotEnabled = QStringLiteral("The Hot Standby System is not enabled. ");
const QString NodesOff
    = QStringLiteral("To add or remove standby instances enable the Hot Standby System.");
const QString StatesOff
    = QStringLiteral("To start or stop standby instances enable the Hot Standby System.");
constexpr int IndentTwips = 300;
constexpr int OptionGapTwips = 180;

} // namespace

ctlWPGHotStandbySettings::ctlWPGHotStandbySettings(zempagehost::Framework *framework,
                                                   WizardData *data, QWidget *parent)
    : WizardPage(framework, parent), m_data(data)
{
    for (int index = 0; index < 3; ++index) {
        optHotStandbySetting[index] = new QRadioButton(QString::fromLatin1(Captions[index]), this);
        lblInfo[index] = ConfigPage::NewLabel(this);
        // The index is captured by value, as the loop variable is gone when the click comes.
        connect(optHotStandbySetting[index], &QRadioButton::clicked, this,
                [this, index] { m_selected = index; });
    }
    // setChecked does not emit clicked, so m_selected is not set from here; its initial 0 matches
    // this option.
    optHotStandbySetting[0]->setChecked(true);
}

void ctlWPGHotStandbySettings::ShowPage(bool &Cancel)
{
    Cancel = false;
    SetHeader(Title, Subtitle);
    InitPage();
    ArrangeControls();
    // The remainder keeps the index inside the array of three whatever value Setting holds.
    SetFocusTarget(optHotStandbySetting[size_t(m_data->HotStandby()->Setting) % 3]);
    SetButtons(Enabled, Enabled, Hidden, Enabled, Hidden);
}

void ctlWPGHotStandbySettings::InitPage()
{
    const auto cluster = m_data->Database()->HotStandby();
    lblInfo[0]->SetText(EnableText);
    if (cluster->Enabled()) {
        int standbys = 0;
        for (qint32 i = 1; i <= cluster->NodeCount(); ++i) {
            if (cluster->NodeType(i) == zemobjects::zemHSNTStandby)
                ++standbys;
        }
        // Starting and stopping needs a standby to act on: with the system enabled and a count of
        // 0, the first two jobs are offered and the third is off, with NoStandbys as its
        // explanation.
        m_offered = {true, true, standbys > 0};
        lblInfo[1]->SetText(NodesText);
        lblInfo[2]->SetText(standbys > 0 ? StatesText : NoStandbys);
    } else {
        m_offered = {true, false, false};
        lblInfo[1]->SetText(NotEnabled + NodesOff);
        lblInfo[2]->SetText(NotEnabled + StatesOff);
    }
    for (int index = 0; index < 3; ++index)
        optHotStandbySetting[index]->setEnabled(m_offered[index]);
}

void ctlWPGHotStandbySettings::NextClick(bool &Cancel)
{
    Cancel = false;
    // The cast relies on the constants having the values 0 to 2 in the order of the options.
    m_data->HotStandby()->Setting = CGWHotStandbySettingConstants(m_selected);
}

void ctlWPGHotStandbySettings::resizeEvent(QResizeEvent *event)
{
    WizardPage::resizeEvent(event);
    ArrangeControls();
}

void ctlWPGHotStandbySettings::ArrangeControls()
{
    const int indent = platform::win::TwipsToPixelsX(IndentTwips);
    int top = 0;
    // Stacks option, label and gap from the top down, each round starting where the last one
    // ended. At 96 dpi the indent of 300 twips is 20 pixels and the gap of 180 twips is 12.
    for (int index = 0; index < 3; ++index) {
        QRadioButton *option = optHotStandbySetting[index];
        option->setGeometry(0, top, width(), option->sizeHint().height());
        top = ConfigPage::PlaceLabel(lblInfo[index], indent, option->y() + option->height(),
                                     std::max(0, width() - indent))
              + platform::win::TwipsToPixelsY(OptionGapTwips);
    }
}

} // namespace zemconfigurator
