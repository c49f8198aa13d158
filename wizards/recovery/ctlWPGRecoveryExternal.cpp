/*
 * Lets the user pick, for each restore step, which of its external backup media to use. FillGrid
 * turns the plan into rows: a step with several media becomes a head row followed directly by one
 * row per medium. The grid itself holds the page's state, since a key string in the hidden column
 * 0 records each row's kind, index, head row and flags, and the click and expand handlers work
 * from it. Choices stay in the grid until NextClick writes them to the plan.
 */
#include "wizards/recovery/ctlWPGRecoveryExternal.h"

#include "controls/label/Label.h"
#include "objects/backup/Backup.h"
#include "objects/backup/HistoryItem.h"
#include "objects/backup/HistoryMedia.h"
#include "objects/backup/Medium.h"
#include "objects/backup/RestoreItem.h"
#include "objects/backup/RestoreItems.h"
#include "objects/backup/RestoreManager2.h"
#include "objects/session/Database.h"
#include "platform/controls/FlexGrid.h"
#include "platform/win/Twips.h"
#include "wizards/recovery/RecoveryGridPictures.h"
#include "wizards/recovery/RecoveryPage_p.h"
#include "wizards/recovery/WizardData.h"
#include "wizards/recovery/modResource.h"

#include <QAction>
#include <QResizeEvent>
#include <QToolBar>

namespace zemrecovery {

namespace {
using namespace zemobjects;
using GridPictures::Picture;

constexpr int TwipsPerPixel = 15;
constexpr int ColumnCount = 8;
// The key is 13 characters: kind at 0, index at 1 to 5, head row at 6 to 10, then these two flags.
// The chosen medium 2 under head row 3 reads 2000020000301.
constexpr int KeyExpanded = 11; // 0-based positions of the key
constexpr int KeyChosen = 12;

// Pads to five digits because the key is read by fixed positions. A value above 99999 would shift
// everything behind it.
QString Digits(qint32 value)
{
    return QStringLiteral("%1").arg(value, 5, 10, QLatin1Char('0'));
}

// Keeps the current cell and selection and the grid's drawing off while rows change.
class GridHold
{
public:
    // Filling cells moves the grid's current cell, so the position is saved here and put back by
    // the destructor. Holds should not be nested: the end of the inner one would switch drawing on
    // again too early.
    explicit GridHold(platform::controls::FlexGrid *grid)
        : m_grid(grid), m_row(grid->Row()), m_col(grid->Col()), m_rowSel(grid->RowSel()),
          m_colSel(grid->ColSel())
    {
        m_grid->setUpdatesEnabled(false);
    }
    ~GridHold()
    {
        // The saved row may be gone after a refill, in which case the position is left alone. The
        // cell is set before the selection, since moving the current cell of a FlexGrid collapses
        // the selection.
        if (m_row >= m_grid->FixedRows() && m_row < m_grid->Rows()) {
            m_grid->SetRow(m_row);
            m_grid->SetCol(m_col);
            m_grid->SetRowSel(m_rowSel);
            m_grid->SetColSel(m_colSel);
        }
        m_grid->setUpdatesEnabled(true);
    }
    GridHold(const GridHold &) = delete;
    GridHold &operator=(const GridHold &) = delete;

private:
    platform::controls::FlexGrid *m_grid;
    int m_row, m_col, m_rowSel, m_colSel;
};
} // namespace

ctlWPGRecoveryExternal::ctlWPGRecoveryExternal(zempagehost::Framework *framework, WizardData *data,
                                               QWidget *parent)
    : WizardPage(framework, parent), m_data(data)
{
    lblInfo = new zemlabel::Label(this);
    lblInfo->SetBackStyle(0);
    tbrExternal = new QToolBar(this);
    tbrExternal->setIconSize(QSize(16, 16));
    QAction *expand = tbrExternal->addAction(QIcon(GridPictures::Draw(GridPictures::Plus, this)),
                                             QStringLiteral("Expand all Items"));
    QAction *collapse = tbrExternal->addAction(QIcon(GridPictures::Draw(GridPictures::Minus, this)),
                                               QStringLiteral("Collapse all Items"));
    connect(expand, &QAction::triggered, this, [this] { ExpandAll(true); });
    connect(collapse, &QAction::triggered, this, [this] { ExpandAll(false); });

    grdExternal = new platform::controls::FlexGrid(this);
    grdExternal->SetFixedCols(0);
    grdExternal->SetRows(1);
    grdExternal->SetCols(ColumnCount);
    grdExternal->SetFixedRows(1);
    static const char *const Headers[]
        = {"", "", "", "Label", "Medium", "Device/File", "External Backup ID", "State"};
    for (int col = 0; col < ColumnCount; ++col)
        grdExternal->SetTextMatrix(0, col, QString::fromLatin1(Headers[col]));
    // Width 0 hides the key column. Widths are in twips, so 16 * 15 gives the two picture columns
    // 240 twips, or 16 pixels at 96 dpi.
    grdExternal->SetColWidth(0, 0);
    grdExternal->SetColWidth(1, 16 * TwipsPerPixel);
    grdExternal->SetColWidth(2, 16 * TwipsPerPixel);
    grdExternal->SetColWidth(3, 2000);
    grdExternal->SetColWidth(4, 1300);
    grdExternal->SetColWidth(5, 2200);
    grdExternal->SetColWidth(6, 2200);
    grdExternal->SetColWidth(7, 1400);

    connect(grdExternal, &platform::controls::FlexGrid::KeyDown, this,
            [this](int &keyCode, int &shift) {
                // Column -1 tells ToggleRow that the key applies to the row as a whole, whichever
                // cell is current.
                if (keyCode == Qt::Key_Space && !(shift & 1))
                    ToggleRow(grdExternal->Row(), -1);
            });
    connect(grdExternal, &platform::controls::FlexGrid::MouseDown, this,
            [this](int &, int &, double &, double &) {
                ToggleRow(grdExternal->MouseRow(), grdExternal->MouseCol());
            });
    // Dragging a column border could have widened the key column, so its width is set back to 0
    // after each mouse release.
    connect(grdExternal, &platform::controls::FlexGrid::MouseUp, this,
            [this](int &, int &, double &, double &) { grdExternal->SetColWidth(0, 0); });
}

void ctlWPGRecoveryExternal::ShowPage(bool &Cancel)
{
    Cancel = false;
    SetHeader(modResource::LoadResString(2450), modResource::LoadResString(2451));
    // Filled only while InitExternal is false, so coming back to the page keeps the user's
    // choices. Refilling would set the default media again.
    if (!m_data->InitExternal)
        FillGrid();
    SetFocusTarget(grdExternal);
    SetButtons(Enabled, Enabled, Hidden, Enabled);
}

// Reads the first character of the key: 0 is a step without a choice of media, 1 a head row, 2 a
// medium under a head. A row without a key, such as the header row, gives -1.
int ctlWPGRecoveryExternal::RowKind(int row) const
{
    const QString key = grdExternal->TextMatrix(row, 0);
    return key.isEmpty() ? -1 : key[0].digitValue();
}

void ctlWPGRecoveryExternal::FillGrid()
{
    lblInfo->SetText(QStringLiteral("To use external backup media for recovery, "
                                    "you need to select which medium you want to use. "
                                    "As a default, the first available medium is selected."));
    const auto planner = m_data->Database()->Backup()->RestoreManager();
    // Has to come before the steps are read, because their medium and medium index shown below are
    // to reflect this default.
    planner->SetFirstAvailableMedium();
    {
        // The enclosing block ends the hold before row 1 is selected below; otherwise its
        // destructor could put the old position back over that selection.
        GridHold hold(grdExternal);
        grdExternal->SetRows(1);
        const auto items = planner->RestoreItems();
        for (qint32 position = 1; position <= items->Count(); ++position) {
            const auto step = items->Item(position);
            const auto entry = step->HistoryItem();
            const auto media = entry ? entry->HistoryMedia() : nullptr;
            const auto medium = step->Medium();
            const QString label = entry ? entry->Label() : QString();
            // With fewer than two media there is nothing to choose, so the step gets a single
            // plain row. A plan of one such step and one with three media yields row 1 of kind 0,
            // row 2 of kind 1 and rows 3 to 5 of kind 2 with head 2.
            if (!media || media->Count() < 2) {
                AddRow(0, label, medium.get(), step->Index(), 0, false);
                continue;
            }
            const int head = AddRow(1, label, medium.get(), step->Index(), 0, false);
            for (const auto &member : *media)
                AddRow(2, QString(), member.get(), member->Index(), head,
                       step->MediumIndex() == member->Index());
        }
    }
    if (grdExternal->Rows() > 1) {
        grdExternal->SetCol(0);
        grdExternal->SetRow(1);
        grdExternal->SetRowSel(1);
        grdExternal->SetColSel(ColumnCount - 1);
    }
    ArrangeControls();
    m_data->InitExternal = true;
}

// Appends a row and returns its number, which the rows of a step's media store as their head. Rows
// must therefore not be inserted, removed or sorted after the fill. The current cell moves when a
// picture is set, so the caller needs a GridHold.
int ctlWPGRecoveryExternal::AddRow(int kind, const QString &label, const Medium *medium,
                                   qint32 index, int head, bool chosen)
{
    const int row = grdExternal->Rows();
    grdExternal->SetRows(row + 1);
    grdExternal->SetTextMatrix(row, 0,
                               QString::number(kind) + Digits(index) + Digits(head) + u'0'
                                   + (chosen ? u'1' : u'0'));
    grdExternal->SetTextMatrix(row, 3, label);
    // A step without a medium shows its label alone.
    if (medium) {
        grdExternal->SetTextMatrix(row, 4, medium->Name());
        grdExternal->SetTextMatrix(row, 5, medium->Location(0));
        grdExternal->SetTextMatrix(row, 6, medium->ExtID(0));
        // Only these two states get a picture and a text; for others both cells stay blank, and
        // ChooseMediumRow relies on that.
        const auto state = medium->ExtIDState(0);
        if (state == zemExtIDStateUnavailable || state == zemExtIDStateUnknown) {
            SetPicture(row, 2,
                       state == zemExtIDStateUnavailable ? GridPictures::Unavailable
                                                         : GridPictures::Unknown);
            grdExternal->SetTextMatrix(row, 7, medium->ExtIDStateText(0));
        }
    }
    if (kind == 1)
        SetPicture(row, 1, GridPictures::Plus);
    if (kind == 2) {
        SetPicture(row, 3, chosen ? GridPictures::Checked : GridPictures::Unchecked);
        // Media rows start folded, which matches the expanded flag 0 in the head's key.
        grdExternal->SetRowHeight(row, 0);
    }
    return row;
}

// The picture goes to the grid's current cell, so this moves it, and callers protect the position
// with a GridHold. A negative picture clears the cell.
void ctlWPGRecoveryExternal::SetPicture(int row, int col, int picture)
{
    grdExternal->SetRow(row);
    grdExternal->SetCol(col);
    grdExternal->SetCellPicture(picture < 0 ? QPixmap()
                                            : GridPictures::Draw(Picture(picture), grdExternal));
    if (col == 3)
        grdExternal->SetCellPictureAlignment(3);
}

void ctlWPGRecoveryExternal::SetKey(int row, int position, QChar value)
{
    QString key = grdExternal->TextMatrix(row, 0);
    // A row with no key or a shorter one is left unchanged.
    if (position < key.size()) {
        key[position] = value;
        grdExternal->SetTextMatrix(row, 0, key);
    }
}

// Unfolds or folds the media rows that follow a head by giving them the head's height or 0. The
// loop relies on these rows standing directly below the head and stops at the first row of another
// kind.
void ctlWPGRecoveryExternal::ExpandRow(int row, bool expand)
{
    GridHold hold(grdExternal);
    SetKey(row, KeyExpanded, expand ? u'1' : u'0');
    SetPicture(row, 1, expand ? GridPictures::Minus : GridPictures::Plus);
    const int height = expand ? grdExternal->RowHeight(row) : 0;
    for (int next = row + 1; next < grdExternal->Rows() && RowKind(next) == 2; ++next)
        grdExternal->SetRowHeight(next, height);
}

void ctlWPGRecoveryExternal::ExpandAll(bool expand)
{
    for (int row = 1; row < grdExternal->Rows(); ++row)
        if (RowKind(row) == 1)
            ExpandRow(row, expand);
}

// Acts like a radio button: the given row is checked and the other media rows of the same head are
// unchecked. The head then takes over the medium's details, so the choice is visible when folded.
// The plan itself is not changed here.
void ctlWPGRecoveryExternal::ChooseMediumRow(int row)
{
    // From the key 2000020000301 this takes 00003, the head row 3. Rows of kind 0 and 1 store 0
    // and are turned away by the next test.
    const int head = grdExternal->TextMatrix(row, 0).mid(6, 5).toInt();
    if (head < 1)
        return;
    GridHold hold(grdExternal);
    for (int next = head + 1; next < grdExternal->Rows() && RowKind(next) == 2; ++next) {
        SetPicture(next, 3, next == row ? GridPictures::Checked : GridPictures::Unchecked);
        SetKey(next, KeyChosen, next == row ? u'1' : u'0');
    }
    // The state is recovered from the displayed text, so the icon depends on how ExtIDStateText
    // words it: its first four letters must be UNAV or UNKN in either case. A blank cell gives -1
    // and clears the head's picture.
    const QString state = grdExternal->TextMatrix(row, 7).left(4).toUpper();
    SetPicture(head, 2,
               state == u"UNAV"   ? GridPictures::Unavailable
               : state == u"UNKN" ? GridPictures::Unknown
                                  : -1);
    // Starts at column 4 because column 3 holds the step's own label, which stays.
    for (int col = 4; col <= 7; ++col)
        grdExternal->SetTextMatrix(head, col, grdExternal->TextMatrix(row, col));
}

// Gives the last column the width left to the page's right edge, less 5 pixels. At 15 twips per
// pixel, a page of 600 pixels and a cell starting at 7000 twips give 9000 - 7000 - 75 = 1925.
// CellLeft refers to the current cell, hence the SetCol and the hold.
void ctlWPGRecoveryExternal::FitLastColumn()
{
    GridHold hold(grdExternal);
    const int last = grdExternal->Cols() - 1;
    grdExternal->SetCol(last);
    const double twips = platform::win::TwipsPerPixelX();
    const int inner = int(width() * twips);
    const int left = grdExternal->CellLeft();
    if (inner > left)
        grdExternal->SetColWidth(last, inner - left - int(5 * twips));
}

// Clicks count only on the expand picture in column 1 of a head or the check picture in column 3
// of a medium; a negative column skips that test. The header row, positions outside the grid and
// rows of kind 0 have no effect.
void ctlWPGRecoveryExternal::ToggleRow(int row, int col)
{
    if (row < 1 || row >= grdExternal->Rows())
        return;
    const int kind = RowKind(row);
    if (kind == 1 && (col < 0 || col == 1))
        ExpandRow(row, grdExternal->TextMatrix(row, 0).mid(KeyExpanded, 1) != u"1");
    else if (kind == 2 && (col < 0 || col == 3))
        ChooseMediumRow(row);
}

// Walks the rows from top to bottom and remembers the step of the last plain or head row, to which
// the media rows below it belong. The key's index means the step in those rows but the medium in a
// media row. If step 2 uses medium 1 and the row of medium 3 is chosen, its medium index becomes
// 3.
void ctlWPGRecoveryExternal::NextClick(bool &Cancel)
{
    Cancel = false;
    const auto items = m_data->Database()->Backup()->RestoreManager()->RestoreItems();
    std::shared_ptr<RestoreItem> step;
    for (int row = 1; row < grdExternal->Rows(); ++row) {
        const QString key = grdExternal->TextMatrix(row, 0);
        const qint32 index = key.mid(1, 5).toInt();
        if (RowKind(row) != 2) {
            step = items->Item(index);
        } else if (step && key.mid(KeyChosen, 1) == u"1" && step->MediumIndex() != index) {
            step->SetMediumIndex(index);
            // Cleared only when a choice really differs from the plan, so passing through without
            // changes leaves the flag as it was.
            m_data->InitStart = false;
        }
    }
}

void ctlWPGRecoveryExternal::ArrangeControls()
{
    const QSize bar = tbrExternal->sizeHint();
    const int labelWidth = qMax(0, width() - bar.width() - RecoveryPage::DoubleGap);
    const int labelHeight = RecoveryPage::Place(lblInfo, 0, 0, labelWidth, 30);
    // Lines up the toolbar's bottom edge with the label's: a 40 pixel label and a 26 pixel bar put
    // the bar at 14. A bar taller than the label starts at 0.
    tbrExternal->setGeometry(labelWidth + RecoveryPage::DoubleGap,
                             qMax(0, labelHeight - bar.height()), bar.width(), bar.height());
    const int top = labelHeight + RecoveryPage::DoubleGap;
    grdExternal->setGeometry(0, top, width(), qMax(0, height() - top));
}

void ctlWPGRecoveryExternal::resizeEvent(QResizeEvent *event)
{
    WizardPage::resizeEvent(event);
    ArrangeControls();
}

} // namespace zemrecovery
