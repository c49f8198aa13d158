/*
 * Lets the user choose the medium for the recovery from a media view with its own tool bar.
 * MediaSelection follows the view and drives the Back and Next buttons; accepting a medium there
 * presses Next through the framework. NextClick puts the medium into the wizard state and, when it
 * is a different one, clears the flags of the pages that depend on it. CleanUp releases the view
 * and the bar.
 */
#include "wizards/recovery/ctlWPGRecoveryMedia.h"

#include "commands/CommandList.h"
#include "commands/ToolBar.h"
#include "controls/pagehost/Framework.h"
#include "controls/pagehost/PageHostConstants.h"
#include "objects/backup/Medium.h"
#include "objects/session/Database.h"
#include "views/backup/ZEMDocMedia.h"
#include "wizards/common/MediaSelection.h"
#include "wizards/common/PageCommandBar.h"
#include "wizards/common/modDefaultConfig.h"
#include "wizards/recovery/WizardData.h"
#include "wizards/recovery/modMain.h"

#include <QResizeEvent>

namespace zemrecovery {

ctlWPGRecoveryMedia::ctlWPGRecoveryMedia(zempagehost::Framework *framework, WizardData *data,
                                         zemassets::Resource *resource, QWidget *parent)
    : WizardPage(framework, parent), m_data(data)
{
    docMedia = new zemviews::ZEMDocMedia(this);
    m_bar = std::make_unique<zemwizcommon::PageCommandBar>(this, resource);
    tbrMedia = m_bar->ToolBar();
    setTabOrder(docMedia, tbrMedia);

    m_selection = new zemwizcommon::MediaSelection(docMedia, this);
    connect(m_selection, &zemwizcommon::MediaSelection::Changed, this,
            &ctlWPGRecoveryMedia::SetFrameworkButtons);
    connect(m_selection, &zemwizcommon::MediaSelection::Accepted, this, [this] {
        if (Framework())
            Framework()->ClickButton(zempagehost::wbtNext);
    });
    connect(docMedia, &zemviews::ZEMDocMedia::MediumEdit, this, &ctlWPGRecoveryMedia::MediumEdited);
}

// Defined here because the header only forward-declares PageCommandBar, and the unique_ptr needs
// the complete type to delete it.
ctlWPGRecoveryMedia::~ctlWPGRecoveryMedia() = default;

std::shared_ptr<zemobjects::Medium> ctlWPGRecoveryMedia::ChosenMedium() const
{
    return m_selection->Selected();
}

void ctlWPGRecoveryMedia::Init()
{
    docMedia->Init();
    docMedia->SetPreferredUnit(zemwizcommon::modDefaultConfig::GetPreferredUnit());
}

void ctlWPGRecoveryMedia::InitPage()
{
    docMedia->SetDatabase(m_data->Database());
    m_bar->Bind(docMedia);
    // The mode is set before Refresh, so that the view loads its list for the right kind of
    // recovery.
    docMedia->SetMode(m_data->RecoveryMode == remInitialize ? zemviews::zemMediaModeComplete
                                                            : zemviews::zemMediaModeDefault);
    docMedia->Refresh();
    // Taken after Refresh, so that the selection matches the reloaded list.
    m_selection->TakeViewSelection();
    m_data->InitMedia = true;
}

void ctlWPGRecoveryMedia::ShowPage(bool &Cancel)
{
    Cancel = false;
    SetHeader(modMain::ModeString(*m_data, 2500), modMain::ModeString(*m_data, 2501));
    if (!m_data->InitMedia)
        InitPage();
    SetFocusTarget(docMedia);
    SetFrameworkButtons();
}

void ctlWPGRecoveryMedia::SetFrameworkButtons()
{
    // While the properties are open both Back and Next are disabled, even with a medium selected,
    // so the page can't be left in the middle of an edit.
    const bool open = m_selection->PropertiesOpen();
    SetButtons(open ? Disabled : Enabled, m_selection->Selected() && !open ? Enabled : Disabled,
               Hidden, Enabled);
}

void ctlWPGRecoveryMedia::ClearLaterPages()
{
    m_data->InitExternalIDs = false;
    m_data->InitLogNum = false;
    m_data->InitStart = false;
}

void ctlWPGRecoveryMedia::MediumEdited(zemobjects::Medium *medium)
{
    // Only an edit of the medium already handed to the state matters here; before the first Next
    // there is none, and the later pages have nothing to forget.
    if (medium && m_data->Medium && m_selection->Selected()
        && medium->Name() == m_data->Medium->Name())
        ClearLaterPages();
}

void ctlWPGRecoveryMedia::NextClick(bool &Cancel)
{
    Cancel = false;
    const auto chosen = m_selection->Selected();
    if (!chosen) {
        Cancel = true;
        return;
    }
    // Media are compared by name. Going from medium A to B resets the later pages, while choosing
    // A again keeps their entries.
    if (!m_data->Medium || m_data->Medium->Name() != chosen->Name())
        ClearLaterPages();
    m_data->Medium = chosen;
}

void ctlWPGRecoveryMedia::CleanUp()
{
    docMedia->SetCommandList(nullptr);
    docMedia->CleanUp();
    m_bar->CleanUp();
}

void ctlWPGRecoveryMedia::resizeEvent(QResizeEvent *event)
{
    WizardPage::resizeEvent(event);
    docMedia->setGeometry(0, 0, width(), m_bar->Place(*this));
}

} // namespace zemrecovery
