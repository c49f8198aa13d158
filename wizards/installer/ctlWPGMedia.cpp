/*
 * Shows the backup media of the database being set up and hands the chosen medium and the media to
 * the wizard. One control serves two pages: ShowPage stores the mode, which SetFrameworkButtons
 * and NextClick then read. InitPage works on a database, so for a new instance it first creates
 * and connects one if that has not happened yet; BackClick takes this back after asking. The
 * selection helper reports changes, which update the buttons, and acceptance, which presses Next.
 */
#include "wizards/installer/ctlWPGMedia.h"

#include "assets/Resource.h"
#include "controls/pagehost/Framework.h"
#include "objects/backup/Backup.h"
#include "objects/backup/Media.h"
#include "objects/backup/Medium.h"
#include "objects/configuration/Parameters.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "platform/win/MsgBox.h"
#include "settings/InstallTemplate.h"
#include "views/backup/ZEMDocMedia.h"
#include "views/core/modZEMError.h"
#include "wizards/common/MediaSelection.h"
#include "wizards/common/PageCommandBar.h"
#include "wizards/common/modDefaultConfig.h"
#include "wizards/installer/Wizard.h"

#include <QResizeEvent>

namespace zeminstaller {

namespace {
const QString RestoreTitle = QStringLiteral("Parameters from a Backup");
const QString RestoreSubtitle
    = QStringLiteral("Specify/Select a backup template you want to use to restore parameters.");
const QString TemplateTitle = QStringLiteral("Backup Template");
const QString TemplateSubtitle = QStringLiteral("Specify backup templates.");
const QString LoseText = QStringLiteral("Changes in parameters and volumes and media will be lost.");
const QString LoseTitle = QStringLiteral("Zemwork");
const QString ErrorTitle = QStringLiteral("Error");
} // namespace

ctlWPGMedia::ctlWPGMedia(zempagehost::Framework *framework, Wizard *wizard,
                         zemassets::Resource *resource, QWidget *parent)
    : WizardPage(framework, parent)
    , m_wizard(wizard)
{
    docMedia = new zemviews::ZEMDocMedia(this);
    m_bar = std::make_unique<zemwizcommon::PageCommandBar>(this, resource);
    tbrMedia = m_bar->ToolBar();

    m_selection = new zemwizcommon::MediaSelection(docMedia, this);
    connect(m_selection, &zemwizcommon::MediaSelection::Changed, this,
            &ctlWPGMedia::SetFrameworkButtons);
    connect(m_selection, &zemwizcommon::MediaSelection::Accepted, this, [this] {
        if (Framework())
            Framework()->ClickButton(zempagehost::wbtNext);
    });
}

// Defined here, where PageCommandBar is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
ctlWPGMedia::~ctlWPGMedia() = default;

zemcommands::CommandList *ctlWPGMedia::Commands() const
{
    return m_bar->Commands();
}

void ctlWPGMedia::Init()
{
    docMedia->Init();
    docMedia->SetPreferredUnit(zemwizcommon::modDefaultConfig::GetPreferredUnit());
}

void ctlWPGMedia::ShowPage(bool RestoreMode, bool &Cancel)
{
    Cancel = false;
    m_restoreMode = RestoreMode;
    if (Framework()) {
        Framework()->SetHeaderTitle(RestoreMode ? RestoreTitle : TemplateTitle);
        Framework()->SetHeaderSubtitle(RestoreMode ? RestoreSubtitle : TemplateSubtitle);
    }
    if (!m_wizard->InitMedia() && !InitPage()) {
        Cancel = true;
        return;
    }
    ArrangeControls();
    SetFocusTarget(nullptr);
    SetFrameworkButtons();
}

bool ctlWPGMedia::InitPage()
{
    if (!m_wizard->DatabaseReinstall() && !m_wizard->DatabaseCreated()) {
        if (m_wizard->CreateDatabase())
            m_wizard->ConnectDatabase();
    }
    const auto database = m_wizard->Database();
    docMedia->SetDatabase(database);
    m_bar->Bind(docMedia);
    bool ok = database->Backup()->Media()->OpenMedia(true);
    // A reinstall needs only the opened media; a new instance must also take over those of the
    // template.
    if (ok && !m_wizard->DatabaseReinstall())
        ok = m_wizard->MediaFromTemplate();
    docMedia->Show();
    // Stores the result rather than true, so a failed run is repeated at the next ShowPage.
    m_wizard->SetInitMedia(ok);
    return ok;
}

void ctlWPGMedia::NextClick(bool &Cancel)
{
    Cancel = false;
    const std::shared_ptr<zemobjects::Medium> selected = m_selection->Selected();
    // Template mode records no parameter source, and without a selection the template keeps the
    // one it has.
    if (m_restoreMode && selected) {
        m_wizard->Template()->SetParamsFromMedium(selected->IsParallel() ? selected->FullName(0)
                                                                         : selected->Name());
    }
    m_wizard->MediaToTemplate();
}

// Asks only if the parameters come from a backup. Going back then closes the parameters, restores
// their file for a reinstall, disconnects and, for a new instance, drops the database; each step
// runs only if the one before it succeeded.
void ctlWPGMedia::BackClick(bool &Cancel)
{
    Cancel = false;
    if (m_wizard->Template()->ParamInitMode() != zemsettings::intParamInitModeRestore)
        return;
    if (platform::win::MsgBox(LoseText, platform::win::vbExclamation | platform::win::vbOKCancel,
                              LoseTitle)
        == platform::win::vbCancel) {
        Cancel = true;
        return;
    }
    const auto database = m_wizard->Database();
    const auto parameters = database->Parameters();
    bool result = parameters->CloseParams();
    if (result && m_wizard->DatabaseReinstall())
        result = parameters->FileRestore(1);
    if (result) {
        result = m_wizard->DisconnectDatabase();
        if (result && !m_wizard->DatabaseReinstall())
            result = m_wizard->DropDatabase();
    } else {
        zemviews::modZEMError::ShowLastError(database->LastError().get(), ErrorTitle);
    }
    // This part runs after a failure too: with the flags cleared, the next visit goes through
    // InitPage again, while Cancel still reports the failed step.
    parameters->Clear();
    m_wizard->SetDatabaseParamInit(false);
    m_wizard->SetInitParameters(false);
    m_wizard->SetInitMedia(false);
    Cancel = !result;
}

void ctlWPGMedia::CleanUp()
{
    // The view lets go of its command list before the bar is cleaned up.
    docMedia->SetCommandList(nullptr);
    docMedia->CleanUp();
    m_bar->CleanUp();
}

// Open properties bar the way to the next page. Restore mode also needs a selected medium,
// template mode does not.
void ctlWPGMedia::SetFrameworkButtons()
{
    const bool next
        = !m_selection->PropertiesOpen() && (!m_restoreMode || m_selection->Selected());
    SetButtons(2, next ? 2 : 1, 0, 2);
}

void ctlWPGMedia::resizeEvent(QResizeEvent *event)
{
    WizardPage::resizeEvent(event);
    ArrangeControls();
}

void ctlWPGMedia::ArrangeControls()
{
    // Place returns the height that is left for the view.
    docMedia->setGeometry(0, 0, width(), m_bar->Place(*this));
}

} // namespace zeminstaller
