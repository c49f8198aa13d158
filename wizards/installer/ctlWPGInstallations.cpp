/*
 * Lists the installed software versions that the template can use and stores the chosen one.
 * FillInstallations builds the rows from the wizard's server and selects one, and NextClick reads
 * version and path back from the selected row. The selection drives the Next button, and a double
 * click on a row acts as Next. The wizard's Init flags tie the page to others: they keep the list
 * between showings and, when cleared, mark pages that depend on the version for filling again.
 */
#include "wizards/installer/ctlWPGInstallations.h"

#include "assets/Resource.h"
#include "common/modListViewUtil.h"
#include "controls/pagehost/Framework.h"
#include "controls/pagehost/PageHostConstants.h"
#include "objects/session/EnumInstallation.h"
#include "objects/session/EnumInstallations.h"
#include "objects/session/Server.h"
#include "objects/session/Version.h"
#include "platform/controls/ListView.h"
#include "settings/InstallTemplate.h"
#include "wizards/installer/Wizard.h"

#include <QResizeEvent>

namespace zeminstaller {

namespace {
const QString TitleText = QStringLiteral("Installations");
const QString SubtitleText = QStringLiteral("Select the software version to be used.");
const QString VersionText = QStringLiteral("Version");
const QString PathText = QStringLiteral("Installation Path");
constexpr int FirstImage = 156;
constexpr int LaterImage = 155;
} // namespace

ctlWPGInstallations::ctlWPGInstallations(zempagehost::Framework *framework, Wizard *wizard,
                                         QWidget *parent)
    : WizardPage(framework, parent)
    , m_wizard(wizard)
    , m_resource(std::make_unique<zemassets::Resource>())
{
    lvwInstallations = new platform::controls::ListView(this);
    lvwInstallations->SetFullRowSelect(true);
    lvwInstallations->SetHideSelection(false);
    lvwInstallations->ColumnHeaders().Add(VersionText);
    lvwInstallations->ColumnHeaders().Add(PathText);
    lvwInstallations->SetSmallIcons(m_resource->ImageList16());

    // The double click slot gets no position, so the last left press is remembered for it. Other
    // buttons leave the point unchanged.
    connect(lvwInstallations, &platform::controls::ListView::MouseDown, this,
            [this](int button, int, double x, double y) {
                if (button != platform::controls::vbLeftButton)
                    return;
                m_mouseX = x;
                m_mouseY = y;
            });
    connect(lvwInstallations, &platform::controls::ListView::DblClick, this,
            &ctlWPGInstallations::lvwInstallations_DblClick);
    connect(lvwInstallations, &platform::controls::ListView::itemSelectionChanged, this,
            &ctlWPGInstallations::SetFrameworkButtons);
}

// Members are destroyed before the QWidget base deletes its children, so the list outlives
// m_resource and must let go of its images here. Disconnecting keeps a late selection change from
// reaching a page that is already being taken down.
ctlWPGInstallations::~ctlWPGInstallations()
{
    // The images and the page go before the list.
    lvwInstallations->disconnect(this);
    lvwInstallations->SetSmallIcons(nullptr);
}

void ctlWPGInstallations::ShowPage(bool &Cancel)
{
    Cancel = false;
    if (Framework()) {
        Framework()->SetHeaderTitle(TitleText);
        Framework()->SetHeaderSubtitle(SubtitleText);
    }
    if (!m_wizard->InitInstallations()) {
        FillInstallations();
        // Filling may select a different row than before, so the flag of the advanced settings is
        // cleared with it.
        m_wizard->SetInitAdvanced(false);
    }
    lvwInstallations->setGeometry(0, 0, width(), height());
    SetFocusTarget(lvwInstallations);
    // Also covers an empty or kept list, for which no selection change needs to occur.
    SetFrameworkButtons();
}

void ctlWPGInstallations::FillInstallations()
{
    auto &items = lvwInstallations->ListItems();
    items.Clear();
    const auto tpl = m_wizard->Template();
    const qint32 minimum = tpl->MinVersion()->Number();
    const qint32 wanted = tpl->Version()->Number();
    platform::controls::ListItem *remembered = nullptr;
    const auto installations = m_wizard->Server()->EnumInstallations();
    for (const auto &installation : *installations) {
        const qint32 number = installation->Version()->Number();
        // Both lower limits apply, the fixed one of this wizard and the template's minimum, so the
        // higher of them counts.
        if (number < zemobjects::zemVersion71 || number < minimum)
            continue;
        // The count is taken before the row is added, so the first row listed gets FirstImage even
        // if installations before it were skipped.
        const int image = m_resource->Image16ID(items.Count() == 0 ? FirstImage : LaterImage);
        platform::controls::ListItem &row
            = items.Add(QString(), installation->Version()->Text(), image);
        row.SetSubItems(1, installation->InstRoot());
        // If several installations have the wanted version, the last one listed is selected.
        if (number == wanted)
            remembered = &row;
    }
    if (items.Count() > 0) {
        // Items count from 1, so without a match the first row is selected. An empty list is
        // skipped, as it has no such item.
        lvwInstallations->SetSelectedItem(remembered ? remembered : &items.Item(1));
        zemcommon::modListViewUtil::AutoSizeColumns(lvwInstallations, true, false, 0);
    }
    m_wizard->SetInitInstallations(true);
}

void ctlWPGInstallations::SetFrameworkButtons()
{
    SetButtons(2, lvwInstallations->SelectedItem() ? 2 : 1, 0, 2);
}

void ctlWPGInstallations::NextClick(bool &Cancel)
{
    Cancel = false;
    const platform::controls::ListItem *row = lvwInstallations->SelectedItem();
    if (!row)
        return;
    const auto tpl = m_wizard->Template();
    const QString path = row->SubItems(1);
    // Version and path must both be unchanged; the same version under another path counts as a new
    // choice. Returning here leaves the flags set, so the dependent pages keep their entries.
    if (row->Text() == tpl->Version()->Text() && path == tpl->InstallPath())
        return;
    tpl->Version()->SetText(row->Text());
    tpl->SetInstallPath(path);
    // The advanced settings and the instance type depend on the chosen software, so both are
    // marked for filling again.
    m_wizard->SetInitAdvanced(false);
    m_wizard->SetInitInstanceType(false);
}

// The press must have hit a row, so a double click on the empty part of the list does nothing.
// Going through the framework's button keeps the same path as a click on Next, and its state is
// respected.
void ctlWPGInstallations::lvwInstallations_DblClick()
{
    if (!lvwInstallations->HitTest(m_mouseX, m_mouseY))
        return;
    if (Framework() && Framework()->ButtonNextState() == zempagehost::wbsEnabled)
        Framework()->ClickButton(zempagehost::wbtNext);
}

void ctlWPGInstallations::resizeEvent(QResizeEvent *event)
{
    WizardPage::resizeEvent(event);
    lvwInstallations->setGeometry(0, 0, width(), height());
}

} // namespace zeminstaller
