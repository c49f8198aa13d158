/*
 * Collects the settings of the coming run into a modPageRules::SummaryInput and shows the lines
 * SummaryLines makes of it. InitPage runs on each showing, so changes made on earlier pages appear
 * when the user comes back. Most values come from the install template, while the volumes and
 * media can come from the database object instead. The page changes no setting; its toolbar passes
 * saving on to the wizard, and its User button takes the place of Next.
 */
#include "wizards/installer/ctlWPGSummary.h"

#include "assets/Resource.h"
#include "controls/pagehost/Framework.h"
#include "objects/backup/Backup.h"
#include "objects/backup/Media.h"
#include "objects/backup/Medium.h"
#include "objects/configuration/Volume.h"
#include "objects/configuration/Volumes.h"
#include "objects/session/Database.h"
#include "settings/InstallTemplate.h"
#include "settings/Volume.h"
#include "settings/Volumes.h"
#include "wizards/installer/Wizard.h"
#include "wizards/installer/modPageRules.h"

#include <QAction>
#include <QHeaderView>
#include <QResizeEvent>
#include <QToolBar>
#include <QTreeWidget>

namespace zeminstaller {

namespace {
const QString TitleText = QStringLiteral("Summary of Database Configuration");
const QString SubtitleText
    = QStringLiteral("The database instance will be created with the following settings:");
const QString StartText = QStringLiteral("&Start");
const QString SaveText = QStringLiteral("Save Template as ... ");
const QString SaveKey = QStringLiteral("SAVE");
} // namespace

ctlWPGSummary::ctlWPGSummary(zempagehost::Framework *framework, Wizard *wizard,
                             zemassets::Resource *resource, QWidget *parent)
    : WizardPage(framework, parent)
    , m_wizard(wizard)
{
    tvwSummary = new QTreeWidget(this);
    tvwSummary->setHeaderHidden(true);
    tvwSummary->setRootIsDecorated(false);
    tvwSummary->setColumnCount(1);
    tvwSummary->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tbrTemplate = new QToolBar(this);
    tbrTemplate->setIconSize(QSize(16, 16));
    tbrTemplate->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QAction *save = tbrTemplate->addAction(SaveText);
    save->setObjectName(SaveKey);
    save->setIconText(SaveText); // keeps the dots that the button text would drop
    save->setToolTip(SaveText.trimmed());
    if (resource)
        save->setIcon(QIcon(resource->Image16(zemassets::zemResImg16FILE_SAVE)));
    // Saving is left to the wizard; the page only passes the click on.
    connect(save, &QAction::triggered, this, [this] { m_wizard->TemplateSaveAs(); });
}

void ctlWPGSummary::ShowPage(bool &Cancel)
{
    Cancel = false;
    if (Framework()) {
        Framework()->SetHeaderTitle(TitleText);
        Framework()->SetHeaderSubtitle(SubtitleText);
    }
    InitPage();
    ArrangeControls();
    SetFocusTarget(tvwSummary);
    SetFrameworkButtons();
}

void ctlWPGSummary::InitPage()
{
    const auto tpl = m_wizard->Template();
    modPageRules::SummaryInput input;
    input.databaseName = tpl->DatabaseName();
    input.operatorName = tpl->ZEMUsername();
    // This is true only for the desktop configuration.
    input.operatorHasAdministratorPassword = m_wizard->ConfigType() == configTypeDesktop;
    input.administrator = tpl->DBAUsername();
    input.loadTutorial = tpl->LoadTutorial();
    const auto database = m_wizard->Database();
    // The volumes have two sources. In an attended installation that is not a desktop one they are
    // read from the database. A desktop or unattended run takes them from the template.
    if (m_wizard->ConfigType() != configTypeDesktop && !m_wizard->InstallUnattended()) {
        // The earlier pages defined the instance's volumes already.
        const auto volumes = database->Volumes();
        // Slots count from 1, and a slot can be empty or hold a volume that does not exist; both
        // are skipped. Without a volume collection the loop does not run at all.
        for (qint32 slot = 1; volumes && slot <= volumes->Count(); ++slot) {
            const auto volume = volumes->Item(slot);
            if (!volume || !volume->Exists())
                continue;
            // Volumes of other classes do not appear in the summary. The first field tells the two
            // kinds apart: a data volume of 32000 pages at "/data/d1" becomes {true, "/data/d1",
            // 32000}, a log volume starts with false.
            if (volume->DeviceClass() == zemobjects::zemVolumeClassData
                || volume->DeviceClass() == zemobjects::zemVolumeClassLog)
                input.volumes.push_back({volume->DeviceClass() == zemobjects::zemVolumeClassData,
                                         volume->Location(), volume->SizePages()});
        }
    } else {
        const auto volumes = tpl->Volumes();
        for (qint32 index = 1; index <= volumes->Count(); ++index) {
            const auto volume = volumes->Item(index);
            // The same choice of classes as above, but a template's location first goes through
            // GetRealLocation, so that the summary shows the resolved place.
            if (volume->Class() == zemsettings::intVolumeClassData
                || volume->Class() == zemsettings::intVolumeClassLog)
                input.volumes.push_back({volume->Class() == zemsettings::intVolumeClassData,
                                         m_wizard->GetRealLocation(volume->Location()),
                                         volume->SizePages()});
        }
    }
    input.autostartService = tpl->AutostartService();
    input.autoVolumeExtension = tpl->AutoVolumeExtension();
    input.autoStatisticsUpdate = tpl->AutoStatisticsUpdate();
    input.logOverwriteMode = tpl->LogOverwriteMode();
    input.autoLogBackup = tpl->AutoLogBackup();
    // With automatic log backup off, the media names and locations stay empty in the input.
    if (input.autoLogBackup) {
        // The media as last loaded; a name that is no single medium is shown as chosen.
        input.dataMediumName = tpl->AutoLogDataMediumName();
        // The names of the template are set first as a fallback. If a medium is found below, its
        // own name and location replace them; if not, the location stays empty.
        input.logMediumName = tpl->AutoLogLogMediumName();
        const auto media = database->Backup()->Media();
        if (const auto medium = media->ItemByName(tpl->AutoLogDataMediumName(), false)) {
            input.dataMediumLocation = medium->Location();
            input.dataMediumName = medium->Name();
        }
        if (const auto medium = media->ItemByName(tpl->AutoLogLogMediumName(), false)) {
            input.logMediumLocation = medium->Location();
            input.logMediumName = medium->Name();
        }
    }
    // The list is rebuilt from nothing, otherwise each return to the page would add the lines
    // again.
    tvwSummary->clear();
    for (const QString &line : modPageRules::SummaryLines(input))
        tvwSummary->addTopLevelItem(new QTreeWidgetItem(QStringList{line}));
    m_wizard->SetInitSummary(true);
}

QStringList ctlWPGSummary::Lines() const
{
    QStringList lines;
    for (int index = 0; index < tvwSummary->topLevelItemCount(); ++index)
        lines << tvwSummary->topLevelItem(index)->text(0);
    return lines;
}

void ctlWPGSummary::UserClick(bool &Cancel)
{
    // The page has nothing to check or store, so it lets the start go ahead.
    Cancel = false;
}

void ctlWPGSummary::SetFrameworkButtons()
{
    if (!Framework())
        return;
    // The states are set one by one because this page also needs its own caption on the User
    // button. Next is at 0 here, which leaves Start as the way forward.
    Framework()->SetButtonBackState(2);
    Framework()->SetButtonNextState(0);
    Framework()->SetButtonUserCaption(StartText);
    Framework()->SetButtonUserState(2);
    Framework()->SetButtonCancelState(2);
}

void ctlWPGSummary::resizeEvent(QResizeEvent *event)
{
    WizardPage::resizeEvent(event);
    ArrangeControls();
}

void ctlWPGSummary::ArrangeControls()
{
    // The toolbar keeps its preferred height at the bottom and the list gets the rest. With a
    // height of 300 and a bar of 26, the list is 274 high and the bar starts at 274. On a page
    // lower than the bar the list height stops at 0.
    const int barHeight = tbrTemplate->sizeHint().height();
    tbrTemplate->setGeometry(0, height() - barHeight, width(), barHeight);
    tvwSummary->setGeometry(0, 0, width(), qMax(0, height() - barHeight));
}

} // namespace zeminstaller
