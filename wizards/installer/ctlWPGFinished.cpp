/*
 * Shows how the creation ended and offers what can follow it. ShowPage fills the page through
 * InitPage, then announces the instance through the wizard, places the controls and sets the
 * buttons. The template's install mode decides whether the user button appears as a Next button,
 * whose UserClick starts the recovery wizard. The toolbar hands saving the template to the wizard,
 * and CleanUp takes the database away from the state view.
 */
#include "wizards/installer/ctlWPGFinished.h"

#include "assets/Resource.h"
#include "common/modWizard.h"
#include "controls/label/Label.h"
#include "controls/pagehost/Framework.h"
#include "objects/session/Database.h"
#include "objects/session/Version.h"
#include "settings/InstallTemplate.h"
#include "views/core/ZEMDocState.h"
#include "wizards/common/modDefaultConfig.h"
#include "wizards/installer/Wizard.h"

#include <QAction>
#include <QResizeEvent>
#include <QToolBar>

namespace zeminstaller {

namespace {
const QString TitleText = QStringLiteral("Finish");
const QString CanceledSubtitle = QStringLiteral("Creation canceled.");
const QString CreatedSubtitle = QStringLiteral("Database instance created successfully.");
const QString CanceledText
    = QStringLiteral("<img 2><xm 12><ym 4><li>The creation of the database instance has been canceled.");
const QString RecoveryText = QStringLiteral(
    "<img 1><xm 12><ym 4><li>To restore the database instance, choose 'Next'. The Recovery "
    "Wizard will be started for the restore process.<br>");
const QString PlainText = QStringLiteral("<br>");
const QString NextCaption = QStringLiteral("&Next >");
const QString SaveText = QStringLiteral("Save Template as ... ");
const QString SaveKey = QStringLiteral("SAVE");
const QString RecoveryMode = QStringLiteral(" -recoverymode INITNOMSG");
constexpr qint32 Release75 = 0x07050000;
constexpr int RecoveryWizard = 2;
constexpr int ViewHeight = 101; // pixels: 1515 twips
constexpr int Gap = 8;
constexpr qint32 LineSpace = 30;
} // namespace

ctlWPGFinished::ctlWPGFinished(zempagehost::Framework *framework, Wizard *wizard,
                               zemassets::Resource *resource, QWidget *parent)
    : WizardPage(framework, parent)
    , m_wizard(wizard)
    , m_resource(resource)
    , m_starter(zemcommon::modWizard::StartWizard)
{
    // The view, the label and the toolbar are children of the page, so Qt deletes them with it.
    // Without a resource the page works without its images.
    docState = new zemviews::ZEMDocState(this);
    if (m_resource)
        docState->SetResource(m_resource);
    docState->Init();
    docState->SetPreferredUnit(qint16(zemwizcommon::modDefaultConfig::GetPreferredUnit()));
    lblInfo = new zemlabel::Label(this);
    lblInfo->SetAppearance(zemlabel::aprFlat);
    lblInfo->SetBackStyle(zemlabel::basTransparent);
    lblInfo->SetLineSpace(LineSpace);
    lblInfo->SetAutoHeight(true);
    if (m_resource) {
        // The order matters: the texts name the images by number, 1 in RecoveryText for this one
        // and 2 in CanceledText for the warning.
        lblInfo->AddImage(m_resource->Message22(zemassets::zemResMsgImgInfo).value<QPixmap>());
        lblInfo->AddImage(m_resource->Message22(zemassets::zemResMsgImgWarning).value<QPixmap>());
    }
    tbrTemplate = new QToolBar(this);
    tbrTemplate->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tbrTemplate->setIconSize(QSize(16, 16));
    QAction *save = tbrTemplate->addAction(SaveText);
    save->setIconText(SaveText); // keeps the dots that the button would drop
    // The slot below passes this key on, so the handler does not depend on the caption.
    save->setData(SaveKey);
    if (m_resource)
        save->setIcon(m_resource->Image16(zemassets::zemResImg16FILE_SAVE));

    connect(tbrTemplate, &QToolBar::actionTriggered, this,
            [this](QAction *action) { tbrTemplate_ButtonClick(action->data().toString()); });
}

ctlWPGFinished::~ctlWPGFinished() = default;

void ctlWPGFinished::ShowPage(bool &Cancel)
{
    Cancel = false;
    if (Framework()) {
        Framework()->SetHeaderTitle(TitleText);
        Framework()->SetHeaderSubtitle(m_wizard->InstallCanceled_() ? CanceledSubtitle
                                                                    : CreatedSubtitle);
    }
    // Runs at each showing, with no flag to skip it, because the state and the result belong to
    // the latest run.
    InitPage();
    // The main program is told without the operator's password; it uses its stored logon or
    // asks for one.
    m_wizard->AnnounceInstalled();
    // Comes after InitPage so that the label's Refresh lays out the text just set.
    ArrangeControls();
    SetFrameworkButtons();
}

void ctlWPGFinished::InitPage()
{
    // Set before Refresh, which then works on the wizard's current database.
    docState->SetDatabase(m_wizard->Database());
    docState->Refresh();
    // Cancellation is tested first, so a canceled run in restore mode gets the canceled text and
    // not the invitation to restore.
    if (m_wizard->InstallCanceled_())
        lblInfo->SetText(CanceledText);
    else if (m_wizard->Template()->InstallMode() == zemsettings::intInstallModeRestore)
        lblInfo->SetText(RecoveryText);
    else
        lblInfo->SetText(PlainText);
}

// The password's place in the command line is filled with an empty string; UserClick hands the
// password to the starter separately.
QString ctlWPGFinished::RecoveryArguments() const
{
    const auto database = m_wizard->Database();
    QString arguments = zemcommon::modWizard::WizardCommandLine(
        database->Servername(), database->DatabaseName(), database->UserName().trimmed(),
        QString(), database->Encryption(), database->Console());
    // Releases from this number on get one more switch. The constant begins with a blank because
    // it is appended directly to the finished command line.
    if (database->Version()->Number() >= Release75)
        arguments += RecoveryMode;
    return arguments;
}

void ctlWPGFinished::UserClick(bool &Cancel)
{
    Cancel = false;
    // Calling an empty std::function would throw, so a starter set to nothing makes the click do
    // nothing.
    if (m_starter)
        m_starter(RecoveryWizard, RecoveryArguments(), m_wizard->Database()->Password());
}

// The view is cleaned up while it still has its database, and then the reference is dropped. The
// widget itself remains a child of the page.
void ctlWPGFinished::CleanUp()
{
    docState->CleanUp();
    docState->SetDatabase(nullptr);
}

void ctlWPGFinished::tbrTemplate_ButtonClick(const QString &key)
{
    if (key == SaveKey)
        m_wizard->TemplateSaveAs();
}

// The framework's own Next button stays at state 0. In restore mode the user button takes over its
// caption, so the click arrives in UserClick.
void ctlWPGFinished::SetFrameworkButtons()
{
    zempagehost::Framework *frame = Framework();
    if (!frame)
        return;
    frame->SetButtonBackState(0);
    frame->SetButtonNextState(0);
    if (m_wizard->Template()->InstallMode() == zemsettings::intInstallModeRestore) {
        frame->SetButtonUserCaption(NextCaption);
        frame->SetButtonUserState(2);
    } else {
        frame->SetButtonUserState(0);
    }
    frame->SetButtonCancelState(0);
    frame->SetButtonCloseState(2);
}

// The controls are placed by hand and not by a layout, so they must be placed again after each
// change of size.
void ctlWPGFinished::resizeEvent(QResizeEvent *event)
{
    WizardPage::resizeEvent(event);
    ArrangeControls();
}

// The view takes the top 101 pixels, the label starts at 101 + 8 = 109 and the toolbar sits at the
// bottom edge: with a page height of 400 and a bar height of 26 its top is at 374. The label keeps
// its present height here, and Refresh then lays out its text for the new width.
void ctlWPGFinished::ArrangeControls()
{
    docState->setGeometry(0, 0, width(), ViewHeight);
    lblInfo->setGeometry(0, ViewHeight + Gap, width(), lblInfo->height());
    lblInfo->Refresh();
    const int barHeight = tbrTemplate->sizeHint().height();
    tbrTemplate->setGeometry(0, height() - barHeight, width(), barHeight);
}

} // namespace zeminstaller
