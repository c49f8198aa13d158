/*
 * Prepares the volumes of the engine's database and shows them in an editable view above a
 * toolbar. ShowPage runs InitPage until the engine's InitVolumes flag records a success; later
 * visits only set the header, layout, focus and buttons. View and toolbar share one command list,
 * and Next passes on to the template only after the engine's check has succeeded.
 */
#include "wizards/installer/ctlWPGVolumes.h"

#include "assets/Resource.h"
#include "commands/CommandItems.h"
#include "commands/CommandList.h"
#include "commands/ToolBar.h"
#include "controls/pagehost/Framework.h"
#include "objects/configuration/Volumes.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "platform/win/Twips.h"
#include "settings/InstallTemplate.h"
#include "views/configuration/ZEMDocDevSpaces.h"
#include "views/core/modGlobal.h"
#include "views/core/modZEMError.h"
#include "wizards/common/modDefaultConfig.h"
#include "wizards/installer/Wizard.h"

#include <QResizeEvent>

namespace zeminstaller {

namespace {
const QString TitleText = QStringLiteral("Volumes");
const QString SubtitleText = QStringLiteral("Specify data and log volumes.");
const QString ErrorTitle = QStringLiteral("Error");
constexpr int ToolBarHeight = 390; // twips
} // namespace

ctlWPGVolumes::ctlWPGVolumes(zempagehost::Framework *framework, Wizard *wizard,
                             zemassets::Resource *resource, QWidget *parent)
    : WizardPage(framework, parent)
    , m_wizard(wizard)
    , m_resource(resource)
    , m_commands(std::make_shared<zemcommands::CommandList>())
{
    docVolumes = new zemviews::ZEMDocDevSpaces(this);
    docVolumes->SetMode(zemviews::zemVolumesModeInit);
    docVolumes->SetBorderStyle(1);
    tbrVolumes = new zemcommands::ToolBar(this);
    tbrVolumes->SetBorderStyle(4);
    tbrVolumes->SetStyleFlat(true);
    tbrVolumes->SetShowCaptions(false);
    tbrVolumes->SetStyleList(false);
    if (resource)
        m_commands->SetImageList(resource->ImageList16());

    // Deleting a volume or closing its properties can change what Complete() returns, so both
    // signals set the buttons again.
    connect(docVolumes, &zemviews::ZEMDocDevSpaces::DevSpaceDeleted, this,
            &ctlWPGVolumes::SetFrameworkButtons);
    connect(docVolumes, &zemviews::ZEMDocDevSpaces::DevSpacePropertiesClose, this,
            &ctlWPGVolumes::SetFrameworkButtons);
}

ctlWPGVolumes::~ctlWPGVolumes() = default;

void ctlWPGVolumes::Init()
{
    // The view library takes its pictures (list, toolbar) from the program's resource.
    if (m_resource)
        zemviews::modGlobal::SetResource(m_resource);
    docVolumes->Init();
    docVolumes->SetPreferredUnit(zemwizcommon::modDefaultConfig::GetPreferredUnit());
}

void ctlWPGVolumes::ShowPage(bool &Cancel)
{
    Cancel = false;
    if (Framework()) {
        Framework()->SetHeaderTitle(TitleText);
        Framework()->SetHeaderSubtitle(SubtitleText);
    }
    // The flag is tested first, so InitPage is skipped once it has succeeded. After a failure the
    // flag stays false and the next visit tries again.
    if (!m_wizard->InitVolumes() && !InitPage()) {
        Cancel = true;
        return;
    }
    ArrangeControls();
    SetFocusTarget(docVolumes);
    SetFrameworkButtons();
}

// Each step runs only if the one before it succeeded, and the view gets the database last, after
// the volumes have been read and checked.
bool ctlWPGVolumes::InitPage()
{
    bool result = true;
    // Volumes come from the template only in init mode and not for a reinstall; otherwise the page
    // goes straight to reading the volumes of the database.
    if (m_wizard->Template()->ParamInitMode() == zemsettings::intParamInitModeInit
        && !m_wizard->DatabaseReinstall())
        result = m_wizard->VolumesFromTemplate();
    if (result) {
        const auto database = m_wizard->Database();
        if (database->Volumes()->Refresh(false, false)) {
            result = m_wizard->CheckVolumesType();
        } else {
            zemviews::modZEMError::ShowLastError(database->LastError().get(), ErrorTitle);
            result = false;
        }
    }
    if (result) {
        docVolumes->SetDatabase(m_wizard->Database());
        zemcommands::CommandItems *items = m_commands->CommandItems();
        // InitPage can run more than once, so the commands are bound only while the list is empty;
        // a second pass would add the toolbar entries again.
        if (items && items->Count() == 0) {
            docVolumes->SetCommandList(m_commands);
            tbrVolumes->SetCommandList(m_commands.get());
            tbrVolumes->AddCommandItems(m_commands->CommandItems());
        }
        docVolumes->Show();
    }
    m_wizard->SetInitVolumes(result);
    return result;
}

void ctlWPGVolumes::NextClick(bool &Cancel)
{
    const bool ok = m_wizard->VolumesCheck();
    Cancel = !ok;
    if (ok)
        m_wizard->VolumesToTemplate();
}

void ctlWPGVolumes::CleanUp()
{
    // The view lets go of the shared list and the toolbar, which was given a plain pointer, is
    // cleaned up before the list itself.
    docVolumes->SetCommandList(nullptr);
    docVolumes->CleanUp();
    tbrVolumes->CleanUp();
    m_commands->CleanUp();
}

void ctlWPGVolumes::SetFrameworkButtons()
{
    SetButtons(2, docVolumes->Complete() ? 2 : 1, 0, 2);
}

void ctlWPGVolumes::resizeEvent(QResizeEvent *event)
{
    WizardPage::resizeEvent(event);
    ArrangeControls();
}

void ctlWPGVolumes::ArrangeControls()
{
    const int barHeight = platform::win::TwipsToPixelsY(ToolBarHeight);
    tbrVolumes->setGeometry(0, height() - barHeight, width(), barHeight);
    // At 96 dpi 390 twips are 26 pixels: a page 300 pixels high gives the view 274 and the toolbar
    // the rest. On a page lower than the bar, qMax keeps the height at 0 instead of negative.
    docVolumes->setGeometry(0, 0, width(), qMax(0, height() - barHeight));
}

} // namespace zeminstaller
