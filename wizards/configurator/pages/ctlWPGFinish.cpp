/*
 * Shows the closing text of the chosen task and offers the start button. ShowPage asks the task
 * selected by ConfigType for its text and header subtitle, then announces the instance to the
 * notifier, while BackClick resets the fill flags in the shared WizardData so that earlier pages
 * load afresh.
 */
#include "wizards/configurator/pages/ctlWPGFinish.h"

#include "assets/Resource.h"
#include "assets/ResourceConstants.h"
#include "controls/label/Label.h"
#include "controls/pagehost/Framework.h"
#include "objects/session/Database.h"
#include "platform/ipc/InstanceNotifier.h"
#include "wizards/configurator/WizardData.h"
#include "wizards/configurator/pages/ConfigPage_p.h"
#include "wizards/configurator/tasks/HotStandbyTask.h"
#include "wizards/configurator/tasks/LogSettings.h"

#include <QResizeEvent>

namespace zemconfigurator {

namespace {
const QString StartCaption = QStringLiteral("&Start");
} // namespace

ctlWPGFinish::ctlWPGFinish(zempagehost::Framework *framework, WizardData *data,
                           zemassets::Resource *resource, platform::ipc::InstanceNotifier *notifier,
                           QWidget *parent)
    : WizardPage(framework, parent), m_data(data), m_notifier(notifier)
{
    lblInfo = ConfigPage::NewLabel(this);
    if (resource) {
        // Pictures are numbered in the order they are added, so these two calls must not be
        // swapped.
        lblInfo->AddImage(resource->Message22(zemassets::zemResMsgImgWarning).value<QPixmap>());
        lblInfo->AddImage(resource->Image16(zemassets::zemResImg16INFO));
    }
}

void ctlWPGFinish::ShowPage(bool &Cancel)
{
    Cancel = false;
    // With another ConfigType the label and subtitle keep what they had, but the refresh is still
    // announced and the buttons are still set.
    if (m_data->ConfigType == cgwConfigTypeLogSettings
        || m_data->ConfigType == cgwConfigTypeHotStandby) {
        QString subtitle;
        lblInfo->SetText(m_data->ConfigType == cgwConfigTypeLogSettings
                             ? m_data->LogSettings()->TextFinish(subtitle)
                             : m_data->HotStandby()->TextFinish(subtitle));
        if (Framework())
            Framework()->SetHeaderSubtitle(subtitle);
    }
    if (m_notifier)
        m_notifier->AnnounceRefresh(m_data->Database()->Name());
    ConfigPage::PlaceLabel(lblInfo, 0, 0, width());
    SetButtons(Enabled, Hidden, Disabled, Hidden, Enabled, StartCaption);
}

void ctlWPGFinish::BackClick(bool &Cancel)
{
    Cancel = false;
    m_data->ClearFillFlags();
}

void ctlWPGFinish::resizeEvent(QResizeEvent *event)
{
    WizardPage::resizeEvent(event);
    // The label is placed again with the new width, since its text has to fit the page.
    ConfigPage::PlaceLabel(lblInfo, 0, 0, width());
}

} // namespace zemconfigurator
