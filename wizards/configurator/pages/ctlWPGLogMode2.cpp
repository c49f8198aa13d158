/*
 * Shows the log volumes in a view where their mirrored locations are entered, with a toolbar below
 * it for the view's commands. The view and the toolbar share one command list, held by the page.
 * ShowPage fills the page through InitPage while the InitLogMode2 flag is false. Whenever a
 * volume's property sheet closes, the view is asked again whether the mirrored log is complete,
 * and Start is enabled or disabled accordingly. CleanUp unties the parts again.
 */
#include "wizards/configurator/pages/ctlWPGLogMode2.h"

#include "assets/Resource.h"
#include "commands/CommandItems.h"
#include "commands/CommandList.h"
#include "commands/ToolBar.h"
#include "controls/label/Label.h"
#include "views/configuration/ZEMDocDevSpaces.h"
#include "views/configuration/frmPPGVolumeRules.h"
#include "views/core/modGlobal.h"
#include "wizards/common/modDefaultConfig.h"
#include "wizards/configurator/WizardData.h"
#include "wizards/configurator/pages/ConfigPage_p.h"
#include "wizards/configurator/tasks/LogSettings.h"

#include <QResizeEvent>

namespace zemconfigurator {

namespace {
const QString Title = QStringLiteral("Log Settings");
const QString Subtitle = QStringLiteral("Set the log mode.");
const QString StartCaption = QStringLiteral("&Start");
const QString TopText = QStringLiteral("Currently you have a <b>single</b> log area. To mirror the "
                                       "log area, specify the log volume information for the "
                                       "mirrored volumes.");
const QString BottomText = QStringLiteral("To <b>mirror</b> the log area, choose 'Start'.");
} // namespace

ctlWPGLogMode2::ctlWPGLogMode2(zempagehost::Framework *framework, WizardData *data,
                               zemassets::Resource *resource, QWidget *parent)
    : WizardPage(framework, parent), m_data(data), m_resource(resource),
      m_commands(std::make_shared<zemcommands::CommandList>())
{
    lblInfo[0] = ConfigPage::NewLabel(this);
    docVolumes = new zemviews::ZEMDocDevSpaces(this);
    docVolumes->SetBorderStyle(1);
    docVolumes->SetMode(zemviews::zemVolumesModeLogMode);
    lblInfo[1] = ConfigPage::NewLabel(this);
    tbrVolumes = new zemcommands::ToolBar(this);
    tbrVolumes->SetBorderStyle(4);
    tbrVolumes->SetStyleFlat(true);
    tbrVolumes->SetShowCaptions(false);
    tbrVolumes->SetStyleList(false);
    if (resource)
        m_commands->SetImageList(resource->ImageList16());
    docVolumes->SetPreferredUnit(zemwizcommon::modDefaultConfig::GetPreferredUnit());

    // Closing the sheet may have completed the last missing location, so Start has to be worked
    // out again at that point.
    connect(docVolumes, &zemviews::ZEMDocDevSpaces::DevSpacePropertiesClose, this,
            &ctlWPGLogMode2::SetFrameworkButtons);
}

ctlWPGLogMode2::~ctlWPGLogMode2() = default;

void ctlWPGLogMode2::Init()
{
    // The view library takes its pictures (list, toolbar) from the program's resource.
    if (m_resource)
        zemviews::modGlobal::SetResource(m_resource);
    docVolumes->Init();
    // The unit is read again here, so a preference changed since the constructor ran takes effect.
    docVolumes->SetPreferredUnit(zemwizcommon::modDefaultConfig::GetPreferredUnit());
}

void ctlWPGLogMode2::ShowPage(bool &Cancel)
{
    Cancel = false;
    SetHeader(Title, Subtitle);
    // With the flag set the view is not filled again, only laid out and given the focus.
    if (!m_data->LogSettings()->InitLogMode2 && !InitPage()) {
        Cancel = true;
        return;
    }
    ArrangeControls();
    SetFocusTarget(docVolumes);
    SetFrameworkButtons();
}

bool ctlWPGLogMode2::InitPage()
{
    lblInfo[0]->SetText(TopText);
    lblInfo[1]->SetText(BottomText);
    docVolumes->SetDatabase(m_data->Database());
    docVolumes->SetMode(zemviews::zemVolumesModeLogMode);
    zemcommands::CommandItems *items = m_commands->CommandItems();
    // The list is tied in only while it is empty, so a later InitPage does not add the buttons to
    // the toolbar a second time. The view gets the list before the toolbar takes its items from
    // it.
    if (items && items->Count() == 0) {
        docVolumes->SetCommandList(m_commands);
        // The toolbar gets a plain pointer, so m_commands must keep the list alive for as long as
        // the toolbar uses it.
        tbrVolumes->SetCommandList(m_commands.get());
        tbrVolumes->AddCommandItems(m_commands->CommandItems());
    }
    // The volumes were read by the page before.
    docVolumes->Show();
    m_data->LogSettings()->InitLogMode2 = true;
    return true;
}

void ctlWPGLogMode2::CleanUp()
{
    // The view lets go of the database and the commands before it is cleaned up itself; the
    // command list comes last, as view and toolbar work with it.
    docVolumes->SetDatabase(nullptr);
    docVolumes->SetCommandList(nullptr);
    docVolumes->CleanUp();
    tbrVolumes->CleanUp();
    m_commands->CleanUp();
}

void ctlWPGLogMode2::SetFrameworkButtons()
{
    // Next stays hidden, as the work starts from this page; Start is shown from the beginning but
    // disabled until the mirrored log is complete.
    SetButtons(Enabled, Hidden, docVolumes->CompleteMirroredLog() ? Enabled : Disabled, Enabled,
               Hidden, StartCaption);
}

void ctlWPGLogMode2::resizeEvent(QResizeEvent *event)
{
    WizardPage::resizeEvent(event);
    ArrangeControls();
}

void ctlWPGLogMode2::ArrangeControls()
{
    const int gap = ConfigPage::Gap();
    const int top = ConfigPage::PlaceLabel(lblInfo[0], 0, 0, width()) + gap;
    const int barHeight = qMax(tbrVolumes->sizeHint().height(), tbrVolumes->height());
    // The view takes what the labels, the bar and three gaps leave. With a height of 400, labels
    // of 40 and 20, a bar of 24 and a gap of 8 that is 292: the view runs from 48 to 340, the
    // lower label from 348 to 368, and the bar starts at 376. On a very low page the height stops
    // at 0.
    const int viewHeight
        = qMax(0, height() - lblInfo[0]->height() - lblInfo[1]->height() - barHeight - 3 * gap);
    docVolumes->setGeometry(0, top, width(), viewHeight);
    ConfigPage::PlaceLabel(lblInfo[1], 0, top + viewHeight + gap, width());
    tbrVolumes->setGeometry(0, height() - barHeight, width(), barHeight);
}

} // namespace zemconfigurator
