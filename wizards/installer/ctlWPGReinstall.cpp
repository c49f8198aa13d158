/*
 * Has the user confirm that an existing instance is to be initialised. Each showing sets the texts
 * anew and removes the tick, and the tick controls the wizard buttons through SetFrameworkButtons.
 * NextClick then marks the wizard for a reinstallation, which other pages query through
 * DatabaseReinstall, and may take path and version from the existing instance.
 */
#include "wizards/installer/ctlWPGReinstall.h"

#include "assets/Resource.h"
#include "controls/label/Label.h"
#include "controls/pagehost/Framework.h"
#include "objects/session/EnumDatabase.h"
#include "objects/session/EnumDatabases.h"
#include "objects/session/Server.h"
#include "objects/session/Version.h"
#include "objects/session/modDBName.h"
#include "platform/win/Twips.h"
#include "settings/InstallTemplate.h"
#include "wizards/installer/Wizard.h"
#include "wizards/installer/modPageRules.h"

#include <QCheckBox>

namespace zeminstaller {

namespace {
const QString TitleText = QStringLiteral("Initialize");
const QString SubtitleText = QStringLiteral("Do you want to initialize the database instance?");
const QString CheckText = QStringLiteral("&Initialize database instance");
constexpr int CheckLeft = 38;  // pixels
// 120 twips are 8 pixels at 96 dpi.
constexpr int CheckGap = 120;  // twips
constexpr qint32 LineSpace = 30;
} // namespace

ctlWPGReinstall::ctlWPGReinstall(zempagehost::Framework *framework, Wizard *wizard,
                                 zemassets::Resource *resource, QWidget *parent)
    : WizardPage(framework, parent)
    , m_wizard(wizard)
{
    lblInfo = new zemlabel::Label(this);
    lblInfo->SetAppearance(zemlabel::aprFlat);
    lblInfo->SetLineSpace(LineSpace);
    lblInfo->SetAutoHeight(true);
    // Picture 1 of the text; without a resource an empty one keeps the number valid.
    lblInfo->AddImage(resource ? resource->Message22(zemassets::zemResMsgImgWarning).value<QPixmap>()
                               : QPixmap());
    chkReinstall = new QCheckBox(CheckText, this);
    connect(chkReinstall, &QCheckBox::toggled, this, &ctlWPGReinstall::SetFrameworkButtons);
}

void ctlWPGReinstall::ShowPage(bool &Cancel)
{
    Cancel = false;
    if (Framework()) {
        Framework()->SetHeaderTitle(TitleText);
        Framework()->SetHeaderSubtitle(SubtitleText);
    }
    // The texts come first, because the label adjusts its height to its text and ArrangeControls
    // places the check box below it.
    InitPage();
    ArrangeControls();
    SetFocusTarget(chkReinstall);
    SetFrameworkButtons();
}

void ctlWPGReinstall::InitPage()
{
    const auto tpl = m_wizard->Template();
    // Server and instance, without the port.
    const QString name
        = zemobjects::modDBName::BuildName2(tpl->ServerName(), tpl->DatabaseName());
    lblInfo->SetText(
        modPageRules::ReinstallText(name, m_wizard->InstallType() == installTypeCreate));
    chkReinstall->setText(modPageRules::ReinstallCaption(name));
    // Every showing asks for a fresh confirmation, even if the box was ticked before.
    chkReinstall->setChecked(false);
}

void ctlWPGReinstall::NextClick(bool &Cancel)
{
    Cancel = false;
    // The tick is not read here; it acts only through the buttons.
    m_wizard->SetDatabaseReinstall(true);
    // In this case the template's path and version stay as they are.
    if (m_wizard->InstallType() == installTypeInitialize)
        return;
    const auto tpl = m_wizard->Template();
    const auto databases = m_wizard->Server()->EnumDatabases();
    // Either the list or the entry may be missing; both end in a null instance.
    const auto instance = databases ? databases->ItemByName(tpl->Name()) : nullptr;
    if (!instance)
        return; // the name page found it; a list read anew without it leaves the template
    // The reinstallation takes over the root directory and version of the instance found,
    // replacing what the template held.
    tpl->SetInstallPath(instance->InstRoot());
    tpl->Version()->SetText(instance->Version()->Text());
}

void ctlWPGReinstall::SetFrameworkButtons()
{
    SetButtons(2, chkReinstall->isChecked() ? 2 : 1, 0, 2);
}

void ctlWPGReinstall::resizeEvent(QResizeEvent *event)
{
    WizardPage::resizeEvent(event);
    ArrangeControls();
}

void ctlWPGReinstall::ArrangeControls()
{
    // The order matters: the label first gets the new width, Refresh lets it work out its height
    // for that width, and only then is the height read for the check box. With a label 100 pixels
    // high at 96 dpi, the box starts at 108.
    lblInfo->setGeometry(0, 0, width(), lblInfo->height());
    lblInfo->Refresh();
    const int top = lblInfo->height() + platform::win::TwipsToPixelsY(CheckGap);
    // On a page narrower than CheckLeft the width becomes 0 instead of negative; at 400 pixels it
    // is 362.
    chkReinstall->setGeometry(CheckLeft, top, qMax(0, width() - CheckLeft),
                              chkReinstall->sizeHint().height());
}

} // namespace zeminstaller
