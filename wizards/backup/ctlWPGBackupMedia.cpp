#include "wizards/backup/ctlWPGBackupMedia.h"

#include "assets/Resource.h"
#include "commands/CommandItems.h"
#include "commands/CommandList.h"
#include "commands/ToolBar.h"
#include "controls/pagehost/Framework.h"
#include "controls/pagehost/PageHostConstants.h"
#include "objects/backup/Medium.h"
#include "objects/session/Database.h"
#include "views/backup/ZEMDocMedia.h"
#include "wizards/backup/BackupPage_p.h"
#include "wizards/backup/WizardData.h"
#include "wizards/backup/modResource.h"
#include "wizards/common/MediaSelection.h"
#include "wizards/common/modDefaultConfig.h"

#include <QResizeEvent>

namespace zembackup {

ctlWPGBackupMedia::ctlWPGBackupMedia(zempagehost::Framework *framework, WizardData *data,
                                     zemassets::Resource *resource, QWidget *parent)
    : WizardPage(framework, parent)
    , m_data(data)
    , m_commands(std::make_shared<zemcommands::CommandList>())
{
    docMedia = new zemviews::ZEMDocMedia(this);
    tbrMedia = new zemcommands::ToolBar(this);
    tbrMedia->SetBorderStyle(4);
    tbrMedia->SetStyleFlat(true);
    tbrMedia->SetShowCaptions(false);
    tbrMedia->SetStyleList(false);
    if (resource)
        m_commands->SetImageList(resource->ImageList16());
    setTabOrder(docMedia, tbrMedia);

    m_selection = new zemwizcommon::MediaSelection(docMedia, this);
    connect(m_selection, &zemwizcommon::MediaSelection::Changed, this,
            &ctlWPGBackupMedia::SetFrameworkButtons);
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
    if (!m_data->InitMedia)
        FillMedia();
    SetFocusTarget(docMedia);
    SetFrameworkButtons();
    ArrangeControls();
}

void ctlWPGBackupMedia::FillMedia()
{
    docMedia->SetDatabase(m_data->Database());
    zemcommands::CommandItems *items = m_commands->CommandItems();
    if (items && items->Count() == 0) {
        docMedia->SetCommandList(m_commands);
        tbrMedia->SetCommandList(m_commands.get());
        tbrMedia->AddCommandItems(m_commands->CommandItems());
    }
    if (m_data->AutoLog)
        docMedia->SetMode(zemviews::zemMediaModeLog);
    else if (m_data->BackupType >= 0 && m_data->BackupType <= 2)
        docMedia->SetMode(m_data->BackupType + 1);
    docMedia->Refresh();
    // A medium of the list before is not in this one.
    m_selection->TakeViewSelection();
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
    tbrMedia->CleanUp();
    m_commands->CleanUp();
}

void ctlWPGBackupMedia::SetFrameworkButtons()
{
    SetButtons(2, m_selection->Selected() && !m_selection->PropertiesOpen() ? 2 : 1, 0, 2, 0);
}

void ctlWPGBackupMedia::resizeEvent(QResizeEvent *event)
{
    WizardPage::resizeEvent(event);
    ArrangeControls();
}

void ctlWPGBackupMedia::ArrangeControls()
{
    const int barHeight = qMax(tbrMedia->sizeHint().height(), tbrMedia->height());
    tbrMedia->setGeometry(0, height() - barHeight, width(), barHeight);
    docMedia->setGeometry(0, 0, width(), qMax(0, height() - barHeight));
}

} // namespace zembackup
