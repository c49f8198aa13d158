/*
 * Lets the user pick the medium for a backup or for the automatic log. ShowPage fills the list
 * only while the shared InitMedia flag is false, so coming back keeps the list until WizardData is
 * reset. MediaSelection reports changes, which update the buttons, and an accepted medium, which
 * acts as a click on Next. NextClick then puts the selected medium into WizardData, where later
 * steps find it.
 */
#include "wizards/backup/ctlWPGBackupMedia.h"

#include "assets/Resource.h"
#include "commands/CommandList.h"
#include "commands/ToolBar.h"
#include "controls/pagehost/Framework.h"
#include "controls/pagehost/PageHostConstants.h"
#include "objects/backup/Medium.h"
#include "platform/controls/ListView.h"
#include "objects/session/Database.h"
#include "views/backup/ZEMDocMedia.h"
#include "wizards/backup/BackupPage_p.h"
#include "wizards/backup/WizardData.h"
#include "wizards/backup/modResource.h"
#include "wizards/common/MediaSelection.h"
#include "wizards/common/PageCommandBar.h"
#include "wizards/common/modDefaultConfig.h"

#include <QResizeEvent>
#include <QTimer>

namespace zembackup {

ctlWPGBackupMedia::ctlWPGBackupMedia(zempagehost::Framework *framework, WizardData *data,
                                     zemassets::Resource *resource, QWidget *parent)
    : WizardPage(framework, parent)
    , m_data(data)
{
    docMedia = new zemviews::ZEMDocMedia(this);
    m_bar = std::make_unique<zemwizcommon::PageCommandBar>(this, resource);
    tbrMedia = m_bar->ToolBar();
    setTabOrder(docMedia, tbrMedia);

    m_selection = new zemwizcommon::MediaSelection(docMedia, this);
    connect(m_selection, &zemwizcommon::MediaSelection::Changed, this,
            &ctlWPGBackupMedia::SetFrameworkButtons);
    // Accepting a medium goes through the frame's own Next button rather than calling NextClick
    // directly, which would store the medium without asking the frame to move on.
    connect(m_selection, &zemwizcommon::MediaSelection::Accepted, this, [this] {
        if (Framework())
            Framework()->ClickButton(zempagehost::wbtNext);
    });
}

ctlWPGBackupMedia::~ctlWPGBackupMedia() = default;

std::shared_ptr<zemobjects::Medium> ctlWPGBackupMedia::SelectedMedium() const
{
    return m_selection->Selected();
}

void ctlWPGBackupMedia::Init()
{
    docMedia->Init();
    docMedia->SetPreferredUnit(zemwizcommon::modDefaultConfig::GetPreferredUnit());
}

void ctlWPGBackupMedia::ShowPage(bool &Cancel)
{
    Cancel = false;
    SetHeader(modResource::LoadResString(2300),
                          m_data->AutoLog
                              ? modResource::LoadResString(2302)
                              : modResource::LoadResStringArg(2301, m_data->BackupTypeText));
    // The flag lives in the shared state, not in the page, so WizardData::Reset can force a new
    // fill.
    if (!m_data->InitMedia)
        FillMedia();
    // The list itself: the view passes no focus on, so typed keys would go nowhere.
    QWidget *list = docMedia->lvwMedia();
    SetFocusTarget(list);
    SetFrameworkButtons();
    ArrangeControls();
    // Once the frame has moved its buttons about, which takes the focus off the page.
    QTimer::singleShot(0, list, [this, list] {
        if (isVisible())
            list->setFocus(Qt::OtherFocusReason);
    });
}

void ctlWPGBackupMedia::FillMedia()
{
    docMedia->SetDatabase(m_data->Database());
    m_bar->Bind(docMedia);
    // AutoLog is tested first, so it wins over whatever BackupType holds. Otherwise types 0 to 2
    // become modes 1 to 3, for example incremental, 1, gives mode 2. Type 3, nothing chosen,
    // leaves the view's mode as it was.
    if (m_data->AutoLog)
        docMedia->SetMode(zemviews::zemMediaModeLog);
    else if (m_data->BackupType >= 0 && m_data->BackupType <= 2)
        docMedia->SetMode(m_data->BackupType + 1);
    docMedia->Refresh();
    // A medium of the list before is not in this one.
    m_selection->TakeViewSelection();
    // Set last, once the list and the selection match the current database and mode.
    m_data->InitMedia = true;
}

void ctlWPGBackupMedia::NextClick(bool &Cancel)
{
    Cancel = false;
    m_data->Medium = m_selection->Selected();
}

void ctlWPGBackupMedia::CleanUp()
{
    docMedia->SetCommandList(nullptr);
    docMedia->CleanUp();
    m_bar->CleanUp();
}

void ctlWPGBackupMedia::SetFrameworkButtons()
{
    // The second value is 2 only while a medium is selected and its properties are not open, and 1
    // otherwise. This runs on every selection change as well as on showing.
    SetButtons(2, m_selection->Selected() && !m_selection->PropertiesOpen() ? 2 : 1, 0, 2, 0);
}

void ctlWPGBackupMedia::resizeEvent(QResizeEvent *event)
{
    WizardPage::resizeEvent(event);
    ArrangeControls();
}

void ctlWPGBackupMedia::ArrangeControls()
{
    // Place positions the command bar and its result serves as the height of the media view, so
    // both are laid out in one step.
    docMedia->setGeometry(0, 0, width(), m_bar->Place(*this));
}

} // namespace zembackup
