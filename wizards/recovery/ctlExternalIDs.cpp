/*
 * Shows the external backup ids of a medium in a grid and lets the user tick as many as the medium
 * has parts. Show stores the database and the medium, derives the tick limits and fills the grid
 * from the ExternalIDs collection; Apply reads that collection again for a typed database and
 * server and refills the grid. Ticks live in the zero-width column 0 and in m_selectedCount until
 * GetSelection writes them back to the collection. Show has to come before Apply and GetSelection,
 * which use the stored database. SetButtons tells the host whether the number of ticks fits.
 */
#include "wizards/recovery/ctlExternalIDs.h"

#include "assets/Resource.h"
#include "client/app/frmDBSelection.h"
#include "controls/label/Label.h"
#include "objects/backup/Backup.h"
#include "objects/backup/ExternalID.h"
#include "objects/backup/ExternalIDs.h"
#include "objects/backup/Medium.h"
#include "objects/session/Database.h"
#include "platform/controls/FlexGrid.h"
#include "platform/win/MsgBox.h"
#include "views/core/modZEMError.h"
#include "wizards/recovery/RecoveryGridPictures.h"
#include "wizards/recovery/RecoveryLogNumber.h"
#include "wizards/recovery/RecoveryPage_p.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>

namespace zemrecovery {

namespace {
using namespace zemobjects;

constexpr int TwipsPerPixel = 15;
// Positions in the two-character key that column 0 keeps for each id row: "10" is selectable
// without a tick, "11" is ticked, and "00" belongs to an id of another backup type.
constexpr int KeySelectable = 0;
constexpr int KeyTicked = 1;
constexpr int CaptionWidth = 110;
constexpr int ButtonWidth = 28;
constexpr int ApplyWidth = 72;

const char *const BackupTypeTexts[] = {"Complete Data", "Incremental Data", "Log"};

QLineEdit *NewBox(QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    SelectAllOnFocus(box);
    return box;
}
} // namespace

ctlExternalIDs::ctlExternalIDs(zemassets::Resource *resource, QWidget *parent) : QWidget(parent)
{
    lblInfo = new zemlabel::Label(this);
    lblInfo->SetBackStyle(0);
    lblWarning = new zemlabel::Label(this);
    lblWarning->SetBackStyle(0);
    if (resource)
        lblWarning->AddImage(resource->Message22(3).value<QPixmap>());
    lblWarning->hide();
    fraDatabase = new QWidget(this);
    txtServer = NewBox(fraDatabase);
    txtDatabase = NewBox(fraDatabase);
    cmdDatabase = new QPushButton(QStringLiteral("..."), fraDatabase);
    cmdApply = new QPushButton(QStringLiteral("&Apply"), fraDatabase);
    auto *lblServer = new QLabel(QStringLiteral("Database &Server:"), fraDatabase);
    lblServer->setObjectName(QStringLiteral("lblServer"));
    lblServer->setBuddy(txtServer);
    auto *lblDatabase = new QLabel(QStringLiteral("Database &Name:"), fraDatabase);
    lblDatabase->setObjectName(QStringLiteral("lblDatabase"));
    lblDatabase->setBuddy(txtDatabase);
    grdExternal = new platform::controls::FlexGrid(this);
    // Focus given to this control, as its page does when there are ids, lands in the grid.
    setFocusProxy(grdExternal);
    setTabOrder(txtServer, txtDatabase);
    setTabOrder(txtDatabase, cmdDatabase);
    setTabOrder(cmdDatabase, cmdApply);
    setTabOrder(cmdApply, grdExternal);
    Clear();

    m_databaseDialog = [this](const QString &server, QString &database) {
        zemclient::frmDBSelection chooser(window());
        return chooser.GetDatabase(server, database);
    };
    connect(txtServer, &QLineEdit::textChanged, this, &ctlExternalIDs::UpdateButtons);
    connect(txtDatabase, &QLineEdit::textChanged, this, &ctlExternalIDs::UpdateButtons);
    connect(cmdApply, &QPushButton::clicked, this, &ctlExternalIDs::cmdApply_Click);
    connect(cmdDatabase, &QPushButton::clicked, this, [this] {
        QString database;
        if (m_databaseDialog && m_databaseDialog(txtServer->text().trimmed(), database))
            txtDatabase->setText(database);
    });
    connect(grdExternal, &platform::controls::FlexGrid::KeyDown, this,
            [this](int &keyCode, int &shift) {
                if (keyCode == Qt::Key_Space && !(shift & 1))
                    ToggleIdRow(grdExternal->Row());
                UpdateButtons();
            });
    // Only a click in the picture column 1 below the header toggles. ToggleIdRow does not emit
    // SetButtons itself, so the handler calls UpdateButtons afterwards.
    connect(grdExternal, &platform::controls::FlexGrid::MouseDown, this,
            [this](int &, int &, double &, double &) {
                if (grdExternal->MouseCol() == 1 && grdExternal->MouseRow() >= 1)
                    ToggleIdRow(grdExternal->MouseRow());
                UpdateButtons();
            });
    // Column 0 holds the row keys, so its width goes back to zero after each mouse release in case
    // a drag has widened it.
    connect(grdExternal, &platform::controls::FlexGrid::MouseUp, this,
            [this](int &, int &, double &, double &) { grdExternal->SetColWidth(0, 0); });
}

ctlExternalIDs::~ctlExternalIDs() = default;

// Refuses at the first unfit character: "PROD01" passes, "my db" fails at the blank. An empty name
// passes, which cmdApply_Click needs for the local server.
bool ctlExternalIDs::IsTypedName(const QString &name)
{
    for (const QChar c : name) {
        if (c.isSpace() || c == u'"' || c == u'\'' || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

// Leaves just the header row, so that AddIdRow can append the first id as row 1. The tick counters
// are not touched here; Show and FillList reset them.
void ctlExternalIDs::Clear()
{
    grdExternal->setUpdatesEnabled(false);
    grdExternal->SetFixedCols(0);
    grdExternal->SetRows(1);
    grdExternal->SetCols(6);
    grdExternal->SetFixedRows(1);
    static const char *const Headers[]
        = {"", "", "Backup Type", "Date", "External Backup ID", "State"};
    for (int col = 0; col < 6; ++col)
        grdExternal->SetTextMatrix(0, col, QString::fromLatin1(Headers[col]));
    grdExternal->SetColWidth(0, 0);
    // Widths are in twips, 15 to the pixel: 16 pixels give 240 here, and the 1800 below is 120
    // pixels.
    grdExternal->SetColWidth(1, 16 * TwipsPerPixel);
    // Wide enough for "Incremental Data" and a date with its time.
    grdExternal->SetColWidth(2, 1800);
    grdExternal->SetColWidth(3, 2100);
    grdExternal->SetColAlignment(3, 1);
    grdExternal->SetColWidth(4, 2200);
    grdExternal->SetColWidth(5, 1400);
    grdExternal->setUpdatesEnabled(true);
}

// Expects a database, since the list is read from it; a null medium counts as backup type 0 with
// one part.
void ctlExternalIDs::Show(std::shared_ptr<Database> database, std::shared_ptr<Medium> medium,
                          bool selectOnly)
{
    m_database = std::move(database);
    m_medium = std::move(medium);
    m_selectOnly = selectOnly;
    m_wantedBackupType = m_medium ? m_medium->BackupType(0) : 0;
    // Both limits are the same number, so a medium with three parts needs exactly three ticks; a
    // part count of 0 is raised to 1. They have to be set before FillList, because AddIdRow checks
    // the ids against them.
    m_minCount = m_maxCount = m_medium ? qMax(1, m_medium->ParallelCount()) : 1;
    m_selectedCount = 0;
    m_lastSelectedRow = 0;
    ShowTexts();
    FillList();
    ArrangeControls();
    UpdateButtons();
}

void ctlExternalIDs::ShowTexts()
{
    fraDatabase->setVisible(!m_selectOnly);
    if (m_selectOnly) {
        lblInfo->SetText(QStringLiteral("Select the backup to be restored."));
    } else {
        lblInfo->SetText(
            QStringLiteral("If you want to restore a backup that was made in a different database, "
                           "substitute the name of your current database by the name of the "
                           "database where the backup was made."
                           "<br><br>"
                           "To display all backups on the medium choose 'Apply'. Then select the "
                           "backup to be restored."));
        // Setting the texts can fire textChanged and so emit SetButtons(false) while the list is
        // not filled yet; the UpdateButtons call at the end of Show sends the valid state.
        txtServer->setText(m_database->Servername().isEmpty() ? QStringLiteral("<Local>")
                                                              : m_database->Servername());
        txtDatabase->setText(m_database->DatabaseName());
    }
    lblWarning->SetText(QStringLiteral("<img 1><xm 12><ym 4><li><b>There are no backups of the "
                                       "indicated database available on this medium.</b>"));
}

void ctlExternalIDs::FillList()
{
    const auto ids = m_database->Backup()->ExternalIDs();
    // The ticks start again with every list, also an empty one.
    m_selectedCount = 0;
    m_lastSelectedRow = 0;
    if (ids->Count() == 0) {
        Clear();
        lblWarning->show();
        grdExternal->hide();
        return;
    }
    lblWarning->hide();
    grdExternal->show();
    grdExternal->setUpdatesEnabled(false);
    Clear();
    // Collection positions count from 1 and the header is row 0, so position and row number are
    // equal; GetSelection relies on that.
    for (int position = 1; position <= ids->Count(); ++position)
        AddIdRow(position, ids->Item(position)->BackupType() == m_wantedBackupType);
    grdExternal->SetRow(1);
    grdExternal->SetCol(1);
    grdExternal->SetRowSel(1);
    grdExternal->SetColSel(5);
    grdExternal->setUpdatesEnabled(true);
}

// Appends one row and brings the id's Selected flag into line with it: an id of the wrong type or
// beyond the limit loses the flag. With a limit of 2 and three matching ids marked selected, the
// first two are ticked and the third is cleared.
void ctlExternalIDs::AddIdRow(int position, bool selectable)
{
    const auto id = m_database->Backup()->ExternalIDs()->Item(position);
    const int row = grdExternal->Rows();
    grdExternal->SetRows(row + 1);
    if (!selectable)
        id->SetSelected(false);
    bool ticked = false;
    if (id->Selected()) {
        if (m_selectedCount < m_maxCount) {
            ticked = true;
            ++m_selectedCount;
            m_lastSelectedRow = row;
        } else {
            id->SetSelected(false);
        }
    }
    grdExternal->SetTextMatrix(row, 0, QString(selectable ? u'1' : u'0') + (ticked ? u'1' : u'0'));
    if (selectable)
        SetTick(row, ticked);
    const int type = id->BackupType();
    grdExternal->SetTextMatrix(row, 2,
                               type >= 0 && type < 3 ? QString::fromLatin1(BackupTypeTexts[type])
                                                     : QStringLiteral("Unknown"));
    grdExternal->SetTextMatrix(row, 3, id->Stamp());
    grdExternal->SetTextMatrix(row, 4, id->Text());
    grdExternal->SetTextMatrix(row, 5, id->StateText());
}

// Updates the key and the picture together. m_selectedCount and m_lastSelectedRow are left to the
// caller.
void ctlExternalIDs::SetTick(int row, bool ticked)
{
    QString key = grdExternal->TextMatrix(row, 0);
    key[KeyTicked] = ticked ? u'1' : u'0';
    grdExternal->SetTextMatrix(row, 0, key);
    // The picture goes to the current cell, so the current cell is moved to the row and then back.
    // If the header was current before, there is no move back.
    const int oldRow = grdExternal->Row();
    const int oldCol = grdExternal->Col();
    grdExternal->SetRow(row);
    grdExternal->SetCol(1);
    grdExternal->SetCellPicture(
        GridPictures::Draw(ticked ? GridPictures::Checked : GridPictures::Unchecked, grdExternal));
    grdExternal->SetCellPictureAlignment(3);
    if (oldRow >= grdExternal->FixedRows()) {
        grdExternal->SetRow(oldRow);
        grdExternal->SetCol(oldCol);
    }
}

// Changes the grid and the counters only; the Selected flags of the collection follow in
// GetSelection. The header, rows out of range and unselectable ids are ignored.
void ctlExternalIDs::ToggleIdRow(int row)
{
    if (row < 1 || row >= grdExternal->Rows())
        return;
    const QString key = grdExternal->TextMatrix(row, 0);
    if (key.size() < 2 || key[KeySelectable] != u'1')
        return;
    if (key[KeyTicked] == u'1') {
        SetTick(row, false);
        // m_lastSelectedRow may keep its old value here: it is read only while a single-part
        // medium has one tick, and setting that tick stores the row anew.
        --m_selectedCount;
        return;
    }
    // With one part a new tick replaces the old one: if row 2 is ticked, choosing row 5 clears row
    // 2 and ticks row 5. With more parts a tick beyond the limit is ignored until another is
    // removed.
    if (m_minCount == 1 && m_maxCount == 1 && m_selectedCount == 1 && m_lastSelectedRow > 0) {
        SetTick(m_lastSelectedRow, false);
        m_selectedCount = 0;
    }
    if (m_selectedCount < m_maxCount) {
        SetTick(row, true);
        ++m_selectedCount;
        m_lastSelectedRow = row;
    }
}

void ctlExternalIDs::UpdateButtons()
{
    cmdApply->setEnabled(!txtDatabase->text().trimmed().isEmpty());
    Q_EMIT SetButtons(m_selectedCount >= m_minCount && m_selectedCount <= m_maxCount);
}

void ctlExternalIDs::cmdApply_Click()
{
    const QString database = txtDatabase->text().trimmed();
    QString server = txtServer->text().trimmed();
    if (server.startsWith(QStringLiteral("<Local>"), Qt::CaseInsensitive))
        server.clear();
    // Both names are checked before ApplyBefore goes out: the page disables its window on that
    // signal and enables it again on ApplyDone, so no return may lie between the two.
    for (const auto &[name, what] : {std::pair{database, QStringLiteral("database name")},
                                     std::pair{server, QStringLiteral("server name")}}) {
        if (!IsTypedName(name)) {
            platform::win::MsgBox(
                QStringLiteral(
                    "The %1 \"%2\" must be one word without quotes or control characters.")
                    .arg(what, name),
                platform::win::vbExclamation, QStringLiteral("Error"));
            return;
        }
    }
    Q_EMIT ApplyBefore();
    const auto backup = m_database->Backup();
    if (!backup->GetExternalIDs(m_medium ? m_medium->Name() : QString(), database, server))
        zemviews::modZEMError::ShowLastError(m_database->LastError().get(),
                                             QStringLiteral("Error"));
    FillList();
    // The ticks are gone with the old list: the host's OK or Next follows.
    UpdateButtons();
    Q_EMIT ApplyDone();
}

// Writes the flag of every id, so those without a tick are cleared as well. Ticks in rows 2 and 4
// give lItemIndex 2.
void ctlExternalIDs::GetSelection(qint32 &lItemIndex)
{
    lItemIndex = 0;
    const auto ids = m_database->Backup()->ExternalIDs();
    for (int position = 1; position <= ids->Count(); ++position) {
        const QString key
            = position < grdExternal->Rows() ? grdExternal->TextMatrix(position, 0) : QString();
        const bool selected = key == u"11";
        ids->Item(position)->SetSelected(selected);
        if (selected && lItemIndex == 0)
            lItemIndex = position;
    }
}

// Works downwards: top moves on by the height of each part placed, and in select-only mode the
// database fields take no room. The qMax calls keep sizes from going negative in a narrow window.
void ctlExternalIDs::ArrangeControls()
{
    const int inner = width();
    const int infoHeight = RecoveryPage::Place(lblInfo, RecoveryPage::Gap, RecoveryPage::Gap,
                                               qMax(0, inner - RecoveryPage::Gap), 30);
    int top = RecoveryPage::Gap + infoHeight + RecoveryPage::DoubleGap;
    if (!m_selectOnly) {
        const int row = txtServer->sizeHint().height();
        const int fieldWidth = qMax(0, inner - RecoveryPage::Gap - CaptionWidth - ButtonWidth
                                           - ApplyWidth - 2 * RecoveryPage::Gap);
        fraDatabase->findChild<QLabel *>(QStringLiteral("lblServer"))
            ->setGeometry(0, 0, CaptionWidth, row);
        txtServer->setGeometry(CaptionWidth, 0, fieldWidth, row);
        const int second = row + RecoveryPage::Gap;
        fraDatabase->findChild<QLabel *>(QStringLiteral("lblDatabase"))
            ->setGeometry(0, second, CaptionWidth, row);
        txtDatabase->setGeometry(CaptionWidth, second, fieldWidth, row);
        cmdDatabase->setGeometry(CaptionWidth + fieldWidth + RecoveryPage::Gap, second, ButtonWidth,
                                 row);
        cmdApply->setGeometry(CaptionWidth + fieldWidth + 2 * RecoveryPage::Gap + ButtonWidth,
                              second, ApplyWidth, row);
        fraDatabase->setGeometry(RecoveryPage::Gap, top, qMax(0, inner - RecoveryPage::Gap),
                                 second + row);
        top += second + row + RecoveryPage::Gap;
    }
    // Warning and grid start at the same top, because FillList shows just one of them at a time.
    RecoveryPage::Place(lblWarning, RecoveryPage::Gap, top, qMax(0, inner - RecoveryPage::Gap), 30);
    grdExternal->setGeometry(0, top, inner, qMax(0, height() - top));
}

void ctlExternalIDs::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    ArrangeControls();
}

} // namespace zemrecovery
