#include "wizards/installer/ctlWPGMedia.h"

#include "assets/Resource.h"
#include "commands/CommandItems.h"
#include "commands/CommandList.h"
#include "commands/ToolBar.h"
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

    connect(docMedia, &zemviews::ZEMDocMedia::NothingClick, this, [this] {
        m_selected = nullptr;
        SetFrameworkButtons();
    });
    connect(docMedia, &zemviews::ZEMDocMedia::MediumClick, this, [this](zemobjects::Medium *) {
        m_selected = docMedia->SelectedMedium();
        SetFrameworkButtons();
    });
    connect(docMedia, &zemviews::ZEMDocMedia::MediumDblClick, this, [this](zemobjects::Medium *) {
        m_selected = docMedia->SelectedMedium();
        SetFrameworkButtons();
        if (Framework())
            Framework()->ClickButton(zempagehost::wbtNext);
    });
    connect(docMedia, &zemviews::ZEMDocMedia::MediumPropertiesOpen, this, [this] {
        m_propertiesOpen = true;
        SetFrameworkButtons();
    });
    connect(docMedia, &zemviews::ZEMDocMedia::MediumPropertiesClose, this, [this] {
        m_propertiesOpen = false;
        SetFrameworkButtons();
    });
}

ctlWPGMedia::~ctlWPGMedia() = default;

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
    zemcommands::CommandItems *items = m_commands->CommandItems();
    if (items && items->Count() == 0) {
        docMedia->SetCommandList(m_commands);
        tbrMedia->SetCommandList(m_commands.get());
        tbrMedia->AddCommandItems(m_commands->CommandItems());
    }
    bool ok = database->Backup()->Media()->OpenMedia(true);
    if (ok && !m_wizard->DatabaseReinstall())
        ok = m_wizard->MediaFromTemplate();
    docMedia->Show();
    m_wizard->SetInitMedia(ok);
    return ok;
}

void ctlWPGMedia::NextClick(bool &Cancel)
{
    Cancel = false;
    if (m_restoreMode && m_selected) {
        m_wizard->Template()->SetParamsFromMedium(m_selected->IsParallel() ? m_selected->FullName(0)
                                                                           : m_selected->Name());
    }
    m_wizard->MediaToTemplate();
}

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
    parameters->Clear();
    m_wizard->SetDatabaseParamInit(false);
    m_wizard->SetInitParameters(false);
    m_wizard->SetInitMedia(false);
    Cancel = !result;
}

void ctlWPGMedia::CleanUp()
{
    docMedia->SetCommandList(nullptr);
    docMedia->CleanUp();
    tbrMedia->CleanUp();
    m_commands->CleanUp();
}

void ctlWPGMedia::SetFrameworkButtons()
{
    const bool next = !m_propertiesOpen && (!m_restoreMode || m_selected);
    SetButtons(2, next ? 2 : 1, 0, 2);
}

void ctlWPGMedia::resizeEvent(QResizeEvent *event)
{
    WizardPage::resizeEvent(event);
    ArrangeControls();
}

void ctlWPGMedia::ArrangeControls()
{
    const int barHeight = qMax(tbrMedia->sizeHint().height(), tbrMedia->height());
    tbrMedia->setGeometry(0, height() - barHeight, width(), barHeight);
    docMedia->setGeometry(0, 0, width(), qMax(0, height() - barHeight));
}

} // namespace zeminstaller
