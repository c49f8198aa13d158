/*
 * Brings the instance to the point where its parameters can be edited, and takes that back when
 * the user returns. ShowPage runs PrepareParameters until it has succeeded once, which the
 * wizard's InitParameters flag records; after that ReopenParameters is enough. PrepareParameters
 * creates and connects the instance if needed, binds the view and loads the parameters from the
 * source named in the template. NextClick closes them and passes them to the template, while
 * BackClick, outside restore mode, undoes the work and resets the flags of this page and later
 * steps. The view and the toolbar share one command list.
 */
#include "wizards/installer/ctlWPGParameters.h"

#include "assets/Resource.h"
#include "commands/CommandItems.h"
#include "commands/CommandList.h"
#include "commands/ToolBar.h"
#include "controls/pagehost/Framework.h"
#include "objects/backup/Backup.h"
#include "objects/configuration/Parameter.h"
#include "objects/configuration/Parameters.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "platform/win/MsgBox.h"
#include "platform/win/Twips.h"
#include "settings/InstallTemplate.h"
#include "views/configuration/ZEMDocParameters.h"
#include "views/core/modGlobal.h"
#include "views/core/modZEMError.h"
#include "wizards/installer/Wizard.h"

#include <QResizeEvent>

namespace zeminstaller {

namespace {
const QString TitleText = QStringLiteral("Adjust Parameters");
const QString SubtitleText = QStringLiteral("If required, adjust the parameters now.");
const QString LoseText = QStringLiteral("Changes in parameters and volumes will be lost.");
const QString LoseTitle = QStringLiteral("Zemwork");
const QString ErrorTitle = QStringLiteral("Error");
const QString LogModeName = QStringLiteral("LOG_MODE");
constexpr int ToolBarHeight = 390; // twips
constexpr qint32 NewGroups = 1;     // the General and Extended tabs
} // namespace

ctlWPGParameters::ctlWPGParameters(zempagehost::Framework *framework, Wizard *wizard,
                                   zemassets::Resource *resource, QWidget *parent)
    : WizardPage(framework, parent)
    , m_wizard(wizard)
    , m_resource(resource)
    , m_commands(std::make_shared<zemcommands::CommandList>())
{
    docParameters = new zemviews::ZEMDocParameters(this);
    docParameters->SetMode(zemviews::zemParametersModeInit);
    docParameters->SetBorderStyle(1);
    docParameters->SetShowLocked(false);
    tbrParameters = new zemcommands::ToolBar(this);
    tbrParameters->SetBorderStyle(4);
    tbrParameters->SetStyleFlat(true);
    tbrParameters->SetShowCaptions(false);
    tbrParameters->SetStyleList(false);
    if (resource)
        m_commands->SetImageList(resource->ImageList16());

    connect(docParameters, &zemviews::ZEMDocParameters::ParameterChange, this,
            &ctlWPGParameters::docParameters_ParameterChange);
}

ctlWPGParameters::~ctlWPGParameters() = default;

void ctlWPGParameters::Init()
{
    // The view library takes its pictures (list, toolbar) from the program's resource.
    if (m_resource)
        zemviews::modGlobal::SetResource(m_resource);
    docParameters->Init();
}

void ctlWPGParameters::ShowPage(bool &Cancel)
{
    Cancel = false;
    if (Framework()) {
        Framework()->SetHeaderTitle(TitleText);
        Framework()->SetHeaderSubtitle(SubtitleText);
    }
    // Both branches return false on failure, and the page then cancels its own showing. A failed
    // preparation leaves InitParameters off, so the next showing tries it again from the start.
    const bool ok = m_wizard->InitParameters() ? ReopenParameters() : PrepareParameters();
    if (!ok) {
        Cancel = true;
        return;
    }
    ArrangeControls();
    SetFocusTarget(docParameters);
    SetFrameworkButtons();
}

// Reads the error from the database object at the time of the call, so it belongs directly after
// the step that failed, before other database calls.
void ctlWPGParameters::ShowLastError()
{
    zemviews::modZEMError::ShowLastError(m_wizard->Database()->LastError().get(), ErrorTitle);
}

// Needed because NextClick closes the parameters: a return to this page has to open them again.
// Nothing is initialised, copied or restored here, so the values are not overwritten from the
// source a second time.
bool ctlWPGParameters::ReopenParameters()
{
    if (!m_wizard->Database()->Parameters()->OpenParams(zemobjects::zemPGNone)) {
        ShowLastError();
        return false;
    }
    return true;
}

void ctlWPGParameters::BindView()
{
    docParameters->SetDatabase(m_wizard->Database());
    zemcommands::CommandItems *items = m_commands->CommandItems();
    // PrepareParameters can run more than once, for example after Back. The database is set each
    // time, but the commands are bound only while the list is empty, otherwise the toolbar would
    // receive its buttons twice. The view gets the list first, because the toolbar then takes over
    // the items found in it.
    if (items && items->Count() == 0) {
        docParameters->SetCommandList(m_commands);
        tbrParameters->SetCommandList(m_commands.get());
        tbrParameters->AddCommandItems(m_commands->CommandItems());
    }
}

bool ctlWPGParameters::PrepareParameters()
{
    bool ok = true;
    // A reinstalled instance exists already, and one marked as created by an earlier attempt must
    // not be created again. If creation worked but the connection failed, the next showing can
    // thus go straight to ConnectDatabase.
    if (!m_wizard->DatabaseReinstall() && !m_wizard->DatabaseCreated())
        ok = m_wizard->CreateDatabase();
    if (ok && !m_wizard->DatabaseConnected())
        ok = m_wizard->ConnectDatabase();
    if (!ok) {
        m_wizard->SetInitParameters(false);
        return false;
    }
    bool result = false;
    BindView();
    const auto tpl = m_wizard->Template();
    const auto database = m_wizard->Database();
    const auto parameters = database->Parameters();
    // Kept apart from result: after a failed InitParams or CopyParams the view is still shown
    // although the method returns false. A failed RestoreConfig, a failed opening of the current
    // parameters and an unknown mode leave it alone.
    bool show = true;
    switch (tpl->ParamInitMode()) {
    case zemsettings::intParamInitModeInit:
        if (parameters->InitParams(static_cast<zemobjects::ZEMDatabaseInstanceTypeConstants>(
                                       Wizard::InstanceType(tpl->InstanceType())),
                                   zemobjects::zemPGExtended)) {
            m_wizard->SetDatabaseParamInit(true);
            // For a reinstallation the left side is already true, so ParametersFromTemplate is not
            // called. For a new instance its return value decides whether the page counts as
            // prepared.
            result = m_wizard->DatabaseReinstall() || m_wizard->ParametersFromTemplate();
        } else {
            ShowLastError();
        }
        break;
    case zemsettings::intParamInitModeCopy:
        if (parameters->CopyParams(tpl->ParamsFromDatabase(), zemobjects::zemPGExtended)) {
            m_wizard->SetDatabaseParamInit(true);
            result = true;
        } else {
            ShowLastError();
        }
        break;
    case zemsettings::intParamInitModeRestore:
        // The configuration has to be restored before OpenParams, which then reads the restored
        // parameters.
        if (!database->Backup()->RestoreConfig(tpl->ParamsFromMedium())) {
            ShowLastError();
            show = false;
        } else if (parameters->OpenParams(zemobjects::zemPGExtended)) {
            m_wizard->SetDatabaseParamInit(true);
            result = true;
        } else {
            ShowLastError();
        }
        break;
    case zemsettings::intParamInitModeCurrent:
        // Only opens what is there, so DatabaseParamInit is not set in this mode.
        if (parameters->OpenParams(zemobjects::zemPGExtended)) {
            result = true;
        } else {
            ShowLastError();
            show = false;
        }
        break;
    default:
        show = false;
        break;
    }
    if (show)
        docParameters->Show(NewGroups);
    m_wizard->SetInitParameters(result);
    return result;
}

void ctlWPGParameters::NextClick(bool &Cancel)
{
    // If closing fails, the user stays on the page and the template remains untouched. Current
    // mode also leaves the template as it is, since the parameters belong to the existing
    // instance.
    Cancel = !m_wizard->Database()->Parameters()->CloseParams();
    if (!Cancel && m_wizard->Template()->ParamInitMode() != zemsettings::intParamInitModeCurrent)
        m_wizard->ParametersToTemplate();
}

void ctlWPGParameters::BackClick(bool &Cancel)
{
    Cancel = false;
    if (m_wizard->Template()->ParamInitMode() == zemsettings::intParamInitModeRestore)
        return;
    if (platform::win::MsgBox(LoseText, platform::win::vbExclamation | platform::win::vbOKCancel,
                              LoseTitle)
        == platform::win::vbCancel) {
        Cancel = true;
        return;
    }
    const auto parameters = m_wizard->Database()->Parameters();
    // Each step runs only if the one before it succeeded. A new instance goes through CloseParams,
    // DisconnectDatabase and DropDatabase; a reinstalled one through CloseParams, FileRestore(1)
    // and DisconnectDatabase, and is never dropped.
    bool ok = parameters->CloseParams();
    if (ok && m_wizard->DatabaseReinstall())
        ok = parameters->FileRestore(1);
    if (ok) {
        ok = m_wizard->DisconnectDatabase();
        if (ok && !m_wizard->DatabaseReinstall())
            ok = m_wizard->DropDatabase();
    } else {
        ShowLastError();
    }
    parameters->Clear();
    m_wizard->SetDatabaseParamInit(false);
    // With this flag off, the next ShowPage takes the PrepareParameters path instead of reopening
    // parameters that were just cleared.
    m_wizard->SetInitParameters(false);
    m_wizard->SetInitVolumes(false);
    m_wizard->SetInitInstallMode(false);
    m_wizard->SetInitSettings(false);
    m_wizard->SetInitSummary(false);
    Cancel = !ok;
}

// Called for each change the view reports. A null parameter or a name other than LOG_MODE leaves
// the volumes flag as it is.
void ctlWPGParameters::docParameters_ParameterChange(std::shared_ptr<zemobjects::Parameter> parameter)
{
    // The log mode decides which log volumes there are.
    if (parameter && parameter->Name() == LogModeName)
        m_wizard->SetInitVolumes(false);
}

// The view lets go of the command list before it is cleaned up, and the list itself comes last
// because the toolbar holds a plain pointer to it.
void ctlWPGParameters::CleanUp()
{
    docParameters->SetCommandList(nullptr);
    docParameters->CleanUp();
    tbrParameters->CleanUp();
    m_commands->CleanUp();
}

void ctlWPGParameters::SetFrameworkButtons()
{
    SetButtons(2, 2, 0, 2);
}

void ctlWPGParameters::resizeEvent(QResizeEvent *event)
{
    WizardPage::resizeEvent(event);
    ArrangeControls();
}

// Puts the toolbar at the bottom and gives the view the rest. At 96 dpi 390 twips are 26 pixels,
// so on a page 400 pixels high the view gets 374 and the bar starts there. A page lower than the
// bar gives the view height 0 instead of a negative one.
void ctlWPGParameters::ArrangeControls()
{
    const int barHeight = platform::win::TwipsToPixelsY(ToolBarHeight);
    tbrParameters->setGeometry(0, height() - barHeight, width(), barHeight);
    docParameters->setGeometry(0, 0, width(), qMax(0, height() - barHeight));
}

} // namespace zeminstaller
