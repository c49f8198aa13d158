/*
 * Lists the instances of a server with version and root directory, and hands the name of the
 * selected one to the template as the source for copying parameters. FillDatabases builds the rows
 * from the server object's list, which it has enumerated anew only for installTypeInitialize. The
 * selection drives the wizard buttons through SetFrameworkButtons, and a double click on a row
 * stands for Next.
 */
#include "wizards/installer/ctlWPGParamsFromDB.h"

#include "assets/Resource.h"
#include "common/modDBName.h"
#include "common/modListViewUtil.h"
#include "controls/pagehost/Framework.h"
#include "controls/pagehost/PageHostConstants.h"
#include "objects/session/EnumDatabase.h"
#include "objects/session/EnumDatabases.h"
#include "objects/session/LastError.h"
#include "objects/session/Server.h"
#include "objects/session/Version.h"
#include "platform/controls/ImageList.h"
#include "platform/controls/ListView.h"
#include "settings/InstallTemplate.h"
#include "views/core/modZEMError.h"
#include "wizards/installer/Wizard.h"

#include <QResizeEvent>

namespace zeminstaller {

namespace {
const QString TitleText = QStringLiteral("Parameters Database");
const QString SubtitleText
    = QStringLiteral("Specify a database whose parameters you want to use.");
const QString NameText = QStringLiteral("Name");
const QString VersionText = QStringLiteral("Version");
const QString RootText = QStringLiteral("InstRoot");
const QString ErrorTitle = QStringLiteral("Error");
} // namespace

ctlWPGParamsFromDB::ctlWPGParamsFromDB(zempagehost::Framework *framework, Wizard *wizard,
                                       QWidget *parent)
    : WizardPage(framework, parent)
    , m_wizard(wizard)
    , m_imlInstType(std::make_unique<platform::controls::ImageList>())
{
    {
        // The resource is needed only to fetch the picture, so it lives just for this block.
        const zemassets::Resource resource;
        // The one image of the list; the 1 that FillDatabases passes with each row refers to it.
        m_imlInstType->Images().Add(
            resource.InstancePicture(1, zemassets::zemResBMPInstTypeOLTP));
    }
    lvwDatabases = new platform::controls::ListView(this);
    lvwDatabases->SetFullRowSelect(true);
    lvwDatabases->SetHideSelection(false);
    lvwDatabases->ColumnHeaders().Add(NameText);
    lvwDatabases->ColumnHeaders().Add(VersionText);
    lvwDatabases->ColumnHeaders().Add(RootText);
    lvwDatabases->SetSmallIcons(m_imlInstType.get());

    connect(lvwDatabases, &platform::controls::ListView::MouseDown, this,
            [this](int, int, double x, double y) {
                if (lvwDatabases->HitTest(x, y))
                    m_rowHit = true;
            });
    // Goes through the Next button and respects its state, so a double click cannot move on when
    // the button is not enabled.
    connect(lvwDatabases, &platform::controls::ListView::DblClick, this, [this] {
        if (m_rowHit && Framework() && Framework()->ButtonNextState() == zempagehost::wbsEnabled)
            Framework()->ClickButton(zempagehost::wbtNext);
    });
    connect(lvwDatabases, &platform::controls::ListView::itemSelectionChanged, this,
            &ctlWPGParamsFromDB::SetFrameworkButtons);
}

// The list is a child widget and is deleted only by the QWidget base, after m_imlInstType is gone.
// Without the disconnect, a selection change during its teardown could still call
// SetFrameworkButtons on a page already partly destroyed.
ctlWPGParamsFromDB::~ctlWPGParamsFromDB()
{
    // The images and the page go before the list.
    lvwDatabases->disconnect(this);
    lvwDatabases->SetSmallIcons(nullptr);
}

void ctlWPGParamsFromDB::ShowPage(bool &Cancel)
{
    Cancel = false;
    if (Framework()) {
        Framework()->SetHeaderTitle(TitleText);
        Framework()->SetHeaderSubtitle(SubtitleText);
    }
    if (!m_wizard->InitParamsFromDB() && !FillDatabases()) {
        Cancel = true;
        return;
    }
    // Again on every showing: the first instance is selected anew.
    FillDatabases();
    lvwDatabases->setGeometry(0, 0, width(), height());
    SetFocusTarget(lvwDatabases);
    SetFrameworkButtons();
}

bool ctlWPGParamsFromDB::FillDatabases()
{
    auto &items = lvwDatabases->ListItems();
    // Cleared before anything can fail, so a failed enumeration leaves an empty list rather than
    // rows of an earlier server.
    items.Clear();
    const auto server = m_wizard->Server();
    // Here the server comes from the name and port in the template and must be asked for its
    // instances. For other install types the list the server object already holds is used.
    if (m_wizard->InstallType() == installTypeInitialize) {
        const auto tpl = m_wizard->Template();
        server->SetName(zemcommon::modDBName::MakeServerNameByPort(tpl->ServerName(), tpl->Port()));
        if (!server->EnumerateDatabases()) {
            zemviews::modZEMError::ShowLastError(server->LastError().get(), ErrorTitle);
            m_wizard->SetInitParamsFromDB(false);
            return false;
        }
    }
    for (const auto &database : *server->EnumDatabases()) {
        // The name is the row's own text, which NextClick reads back; sub-items 1 and 2 fill the
        // version and root columns.
        platform::controls::ListItem &row = items.Add(QString(), database->DatabaseName(), 1);
        row.SetSubItems(1, database->Version()->Text());
        row.SetSubItems(2, database->InstRoot());
    }
    // Rows count from 1. A server without instances is no error: nothing is selected, the flag is
    // still set and the method returns true.
    if (items.Count() > 0) {
        lvwDatabases->SetSelectedItem(&items.Item(1));
        zemcommon::modListViewUtil::AutoSizeColumns(lvwDatabases, true, false, 0);
    }
    m_wizard->SetInitParamsFromDB(true);
    return true;
}

void ctlWPGParamsFromDB::SetFrameworkButtons()
{
    // Without a selected row the second value drops from 2 to 1; it is worked out again at each
    // selection change.
    SetButtons(2, lvwDatabases->SelectedItem() ? 2 : 1, 0, 2);
}

void ctlWPGParamsFromDB::NextClick(bool &Cancel)
{
    Cancel = false;
    // With no row selected the template keeps the source it had.
    if (const platform::controls::ListItem *row = lvwDatabases->SelectedItem())
        m_wizard->Template()->SetParamsFromDatabase(row->Text());
}

void ctlWPGParamsFromDB::resizeEvent(QResizeEvent *event)
{
    WizardPage::resizeEvent(event);
    lvwDatabases->setGeometry(0, 0, width(), height());
}

} // namespace zeminstaller
