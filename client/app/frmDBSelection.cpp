/*
 * Lists the database instances of one server and lets the user pick one. GetDatabase is the entry:
 * Fill asks the server object for its databases, filters them into the list and preselects the
 * first, then the dialog runs modally. The list handlers keep m_selectedName up to date, and
 * m_cancelled stays true until OK or a double-click on an entry clears it, so closing the window
 * in another way returns no name.
 */
#include "client/app/frmDBSelection.h"

#include "common/modListViewUtil.h"
#include "objects/session/EnumDatabase.h"
#include "objects/session/EnumDatabases.h"
#include "objects/session/LastError.h"
#include "objects/session/Server.h"
#include "objects/session/Version.h"
#include "platform/com/AutomationError.h"
#include "platform/controls/ListView.h"
#include "platform/win/Win.h"
#include "views/core/modZEMError.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace zemclient {

namespace {

const QString DesignCaption = QStringLiteral("Select a Database Instance from Server ...");
const QString Caption = QStringLiteral("Select a database instance");
const QString NameColumn = QStringLiteral("Name");
const QString VersionColumn = QStringLiteral("Version");
const QString RootColumn = QStringLiteral("Inst Root");
const QString OKText = QStringLiteral("&OK");
const QString CancelText = QStringLiteral("&Cancel");
const QString ErrorTitle = QStringLiteral("Error");
// Every 7.0 release and older is left out.
constexpr qint32 NewestLeftOut = 0x0700FFFF;
// Added to each column after it has been sized to its content.
constexpr int ColumnPadding = 16;

} // namespace

frmDBSelection::frmDBSelection(QWidget *parent)
    : QDialog(parent)
    , m_server(std::make_shared<zemobjects::Server>())
{
    setWindowTitle(DesignCaption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    lvwDatabases = new platform::controls::ListView(this);
    lvwDatabases->SetFullRowSelect(true);
    lvwDatabases->SetHideSelection(false);
    lvwDatabases->ColumnHeaders().Add(NameColumn);
    lvwDatabases->ColumnHeaders().Add(VersionColumn);
    lvwDatabases->ColumnHeaders().Add(RootColumn);
    lvwDatabases->setMinimumSize(420, 200);
    cmdOK = new QPushButton(OKText, this);
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(CancelText, this);
    // OK stays the default button even when Cancel has the focus.
    cmdCancel->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lvwDatabases);
    layout->addLayout(buttons);

    connect(lvwDatabases, &platform::controls::ListView::ItemClick, this,
            &frmDBSelection::lvwDatabases_ItemClick);
    connect(lvwDatabases, &platform::controls::ListView::MouseDown, this,
            &frmDBSelection::lvwDatabases_MouseDown);
    connect(lvwDatabases, &platform::controls::ListView::DblClick, this,
            &frmDBSelection::lvwDatabases_DblClick);
    connect(cmdOK, &QPushButton::clicked, this, &frmDBSelection::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmDBSelection::cmdCancel_Click);
}

// The server object is cleaned up explicitly before the member releases its reference to it.
frmDBSelection::~frmDBSelection()
{
    m_server->CleanUp();
}

// The result is cleared first, so it is empty after a failure or a cancel. Returns true only with
// a confirmed choice.
bool frmDBSelection::GetDatabase(const QString &sServer, QString &sDatabase)
{
    platform::win::SetMousePointer(platform::win::vbHourglass);
    sDatabase.clear();
    // Fill has already restored the pointer and shown the error when it fails; after success the
    // pointer is restored here, before the dialog opens.
    if (!Fill(sServer))
        return false;
    platform::win::SetMousePointer(platform::win::vbDefault);
    exec();
    if (!m_cancelled) {
        sDatabase = m_selectedName;
        return true;
    }
    return false;
}

// Returns false only if the server cannot be enumerated. A server without suitable instances still
// succeeds and gives an empty list with OK disabled.
bool frmDBSelection::Fill(const QString &sServer)
{
    // Set on each fill, so a confirmation from an earlier run cannot count for this one.
    m_cancelled = true;
    setWindowTitle(sServer.isEmpty() ? Caption
                                     : Caption + QStringLiteral(" from '") + sServer
                                           + QStringLiteral("'"));
    m_server->SetName(sServer);
    if (!m_server->EnumerateDatabases()) {
        platform::win::SetMousePointer(platform::win::vbDefault);
        zemviews::modZEMError::ShowLastError(m_server->LastError().get(), ErrorTitle);
        return false;
    }
    lvwDatabases->ListItems().Clear();
    for (const auto &entry : *m_server->EnumDatabases()) {
        const auto version = entry->Version();
        // The limit itself is left out too: 0x07000500 is skipped, 0x07010000 is listed. Of
        // several entries with the same name the first suitable one is kept, because the name is
        // also the list key.
        if (version->Number() <= NewestLeftOut || ItemExists(entry->DatabaseName()))
            continue;
        platform::controls::ListItem *item = nullptr;
        try {
            item = &lvwDatabases->ListItems().Add(entry->DatabaseName(), entry->DatabaseName());
        } catch (const platform::com::AutomationError &) {
            continue; // a name the list cannot take as a key
        }
        item->SetSubItems(1, version->Text());
        item->SetSubItems(2, entry->InstRoot());
    }
    zemcommon::modListViewUtil::AutoSizeColumns(lvwDatabases, true, false, 0);
    // Column headers and list items are counted from 1, unlike the Qt containers.
    for (int column = 1; column <= lvwDatabases->ColumnHeaders().Count(); ++column) {
        auto &header = lvwDatabases->ColumnHeaders().Item(column);
        header.SetWidthPixels(header.WidthPixels() + ColumnPadding);
    }
    const bool any = lvwDatabases->ListItems().Count() > 0;
    // The first entry is selected and its name recorded together, so OK works without a click.
    // With an empty list m_selectedName keeps its old value, which the disabled OK button cannot
    // confirm.
    if (any) {
        platform::controls::ListItem &first = lvwDatabases->ListItems().Item(1);
        lvwDatabases->SetSelectedItem(&first);
        m_selectedName = first.Text();
    }
    // An empty list offers nothing to confirm.
    cmdOK->setEnabled(any);
    return true;
}

// A lookup that raises an error counts as not found. Fill then goes on to add the name, and its
// own handler skips the entry if the list refuses it.
bool frmDBSelection::ItemExists(const QString &key) const
{
    try {
        return lvwDatabases->ListItems().Find(key) != nullptr;
    } catch (const platform::com::AutomationError &) {
        return false;
    }
}

void frmDBSelection::lvwDatabases_ItemClick(platform::controls::ListItem *item)
{
    if (item)
        m_selectedName = item->Text();
}

// Remembers where the press landed, because the double-click signal carries no position.
void frmDBSelection::lvwDatabases_MouseDown(int, int, double x, double y)
{
    m_pressOnItem = lvwDatabases->HitTest(x, y) != nullptr;
}

// A double-click on the empty area would otherwise confirm the entry that is still selected. On an
// entry it does the work of OK, taking the name from the selected item.
void frmDBSelection::lvwDatabases_DblClick()
{
    if (!m_pressOnItem)
        return;
    if (platform::controls::ListItem *item = lvwDatabases->SelectedItem()) {
        m_selectedName = item->Text();
        m_cancelled = false;
        accept();
    }
}

// The name is already in m_selectedName, from Fill or from the last click.
void frmDBSelection::cmdOK_Click()
{
    m_cancelled = false;
    accept();
}

// Leaves m_cancelled as Fill set it, which makes GetDatabase return false.
void frmDBSelection::cmdCancel_Click()
{
    reject();
}

} // namespace zemclient
