#include "views/configuration/CharSetGrid.h"

#include "platform/basic/Basic.h"
#include "platform/controls/FlexGrid.h"
#include "platform/win/ScreenMetrics.h"
#include "platform/win/Twips.h"
#include "platform/win/Win.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>

#include <utility>

namespace zemviews {

namespace {

using platform::controls::FlexGrid;

constexpr int NoLimit = 32767;

int WholeTwips(double twips)
{
    return static_cast<int>(platform::basic::RoundHalfEven(twips));
}

} // namespace

CharSetGrid::CharSetGrid(int captionWidthExtra, QWidget *parent)
    : QWidget(parent)
    , m_grid(new FlexGrid(this))
    , m_edit(new QLineEdit(this))
    , m_captionWidthExtra(captionWidthExtra)
{
    m_grid->SetCols(3);
    m_grid->SetRows(2);
    m_grid->SetFixedRows(1);
    m_grid->SetFixedCols(0);
    m_grid->SetCol(0);
    // The header row is drawn by the view's own header, so that it stays in place while the
    // data rows scroll; row 0 keeps its texts and stays hidden among the rows.
    m_grid->setRowHidden(0, true);
    QHeaderView *header = m_grid->horizontalHeader();
    header->show();
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setMinimumSectionSize(1);
    m_grid->verticalHeader()->setMinimumSectionSize(1);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    m_edit->setFrame(false);
    m_edit->setFixedHeight(m_grid->verticalHeader()->defaultSectionSize() - 1);
    m_edit->hide();
    m_edit->installEventFilter(this);
    setFocusProxy(m_grid);

    connect(m_grid, &FlexGrid::EnterCell, this, &CharSetGrid::OnEnterCell);
    connect(m_grid, &FlexGrid::Scroll, this, &CharSetGrid::OnScroll);
    connect(m_edit, &QLineEdit::textChanged, this, &CharSetGrid::OnTextChanged);
    m_focusConnection
        = connect(qApp, &QApplication::focusChanged, this, &CharSetGrid::OnFocusChanged);
}

// The focus moves while the children go; by then this part of the object is gone.
CharSetGrid::~CharSetGrid()
{
    disconnect(m_focusConnection);
}

void CharSetGrid::SetEnabled(bool enabled)
{
    m_edit->setEnabled(enabled);
    m_grid->setEnabled(enabled);
}

int CharSetGrid::DataRowHeight() const
{
    return WholeTwips(platform::win::PixelsToTwipsY(m_edit->height())
                      + platform::win::TwipsPerPixelY());
}

void CharSetGrid::Grid_Clear()
{
    m_grid->AddItem(QString());
    const int added = m_grid->Rows() - 1;
    m_grid->SetRowHeight(added, DataRowHeight());
    m_grid->SetTextMatrix(added, 1, QString());
    m_grid->SetTextMatrix(added, 2, QString());
    KeepOneDataRow();
    SizeColumns();
}

void CharSetGrid::KeepOneDataRow()
{
    // An open editor belongs to a row that is about to go: its text is dropped.
    const bool wasMoving = std::exchange(m_movingFocus, true);
    m_edit->hide();
    m_movingFocus = wasMoving;
    m_editRow = 0;
    while (m_grid->Rows() > 2)
        m_grid->RemoveItem(1);
}

void CharSetGrid::BeginRows(const QString &col0, const QString &col1, const QString &col2)
{
    KeepOneDataRow();
    SetHeader(col0, col1, col2);
}

void CharSetGrid::EndRows()
{
    DropOldRow();
    SizeColumns();
    m_grid->SetRow(1);
    m_grid->SetCol(0);
    StartEdit();
}

void CharSetGrid::SetHeader(const QString &col0, const QString &col1, const QString &col2)
{
    const QString texts[] = {col0, col1, col2};
    const int alignments[] = {platform::controls::flexAlignRightCenter,
                              platform::controls::flexAlignRightCenter,
                              platform::controls::flexAlignLeftCenter};
    for (int col = 0; col < 3; ++col) {
        m_grid->SetTextMatrix(0, col, texts[col]);
        m_grid->SetColAlignment(col, alignments[col]);
        auto *item = new QTableWidgetItem(texts[col]);
        item->setTextAlignment(platform::controls::FlexAlignmentToQt(alignments[col]));
        m_grid->setHorizontalHeaderItem(col, item);
    }
    m_grid->SetRowHeight(0, WholeTwips(platform::win::PixelsToTwipsY(m_edit->height())));
    m_grid->horizontalHeader()->setFixedHeight(m_edit->height());
}

void CharSetGrid::AppendRow(const QString &col0, const QString &col1, const QString &col2)
{
    m_grid->AddItem(col0);
    const int row = m_grid->Rows() - 1;
    m_grid->SetRowHeight(row, DataRowHeight());
    m_grid->SetTextMatrix(row, 1, col1);
    m_grid->SetTextMatrix(row, 2, col2);
}

void CharSetGrid::DropOldRow()
{
    if (m_grid->Rows() > 2)
        m_grid->RemoveItem(1);
}

void CharSetGrid::FlushEditor()
{
    if (m_edit->isVisibleTo(this) && m_editRow >= 1 && m_editRow < m_grid->Rows())
        m_grid->SetTextMatrix(m_editRow, m_editCol, m_edit->text());
}

void CharSetGrid::SizeColumns()
{
    m_fittingRows = CountVisibleRows();
    const double twipsX = platform::win::TwipsPerPixelX();
    const double scroll
        = m_fittingRows < m_grid->Rows() - 1
              ? platform::win::GetSystemMetrics(platform::win::SM_CXVSCROLL) * twipsX
              : 0;
    const QFontMetrics metrics(font());
    const double width0
        = platform::win::PixelsToTwipsX(metrics.horizontalAdvance(m_grid->TextMatrix(0, 0)))
          + m_captionWidthExtra;
    const double width1
        = platform::win::PixelsToTwipsX(metrics.horizontalAdvance(m_grid->TextMatrix(0, 1)))
          + m_captionWidthExtra;
    // The view's frame stands in for the three-dimensional border of the window.
    const double border = 2 * twipsX * m_grid->frameWidth();
    const double width2
        = platform::win::PixelsToTwipsX(m_grid->width()) - scroll - width0 - width1 - border;
    m_grid->SetColWidth(0, WholeTwips(width0));
    m_grid->SetColWidth(1, WholeTwips(width1));
    m_grid->SetColWidth(2, std::max(0, WholeTwips(width2)));
}

// The data rows that fit below the header when the grid shows its first data row on top.
int CharSetGrid::CountVisibleRows()
{
    const int height = m_grid->height() - 2 * m_grid->frameWidth()
                       - m_grid->horizontalHeader()->height();
    int used = 0;
    int count = 0;
    for (int row = 1; row < m_grid->Rows(); ++row) {
        used += m_grid->rowHeight(row);
        if (used > height)
            break;
        ++count;
    }
    return count;
}

void CharSetGrid::PlaceEditor()
{
    const QRect cell(platform::win::TwipsToPixelsX(m_grid->CellLeft()),
                     platform::win::TwipsToPixelsY(m_grid->CellTop()),
                     platform::win::TwipsToPixelsX(m_grid->CellWidth()), m_edit->height());
    m_edit->move(m_grid->x() + cell.left(), m_grid->y() + cell.top());
    // The last pixel of a cell is the grid line, which stays visible.
    m_edit->resize(std::max(1, cell.width() - (m_grid->showGrid() ? 1 : 0)), m_edit->height());
    m_edit->setAlignment(
        platform::controls::FlexAlignmentToQt(m_grid->ColAlignment(m_grid->Col())));
}

void CharSetGrid::StartEdit()
{
    if (m_grid->Row() < m_grid->TopRow())
        return;
    if (m_grid->Col() < 0) {
        m_grid->SetCol(0);
        return;
    }
    if (m_grid->Col() > 2) {
        m_grid->SetCol(2);
        return;
    }
    m_editRow = m_grid->Row();
    m_editCol = m_grid->Col();
    PlaceEditor();
    const QString text = m_grid->TextMatrix(m_editRow, m_editCol);
    const int limit = MaxLength(m_editCol);
    // A limit never cuts a text that is already longer.
    m_edit->setMaxLength(limit > 0 ? std::max<int>(limit, text.size()) : NoLimit);
    m_edit->setText(text);
    m_edit->selectAll();
    m_edit->show();
    m_edit->raise();
    if (m_edit->isVisible())
        m_edit->setFocus(Qt::OtherFocusReason);
}

void CharSetGrid::EndEdit()
{
    if (!m_edit->isVisibleTo(this))
        return;
    if (m_edit->hasFocus()) {
        const bool wasMoving = std::exchange(m_movingFocus, true);
        m_grid->setFocus(Qt::OtherFocusReason); // the focus stays inside the control
        m_movingFocus = wasMoving;
    }
    m_edit->hide();
    if (m_editRow >= 1 && m_editRow < m_grid->Rows())
        m_grid->SetTextMatrix(m_editRow, m_editCol, m_edit->text());
}

bool CharSetGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers modifiers
            = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        if (EditKeyDown(key->key(), modifiers))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The navigation keys of the edit box move the grid's current cell as the grid would.
bool CharSetGrid::EditKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    const bool none = modifiers == Qt::NoModifier;
    const bool ctrlAlone = modifiers == Qt::ControlModifier;
    const bool caretFree = !m_edit->hasSelectedText() && m_edit->isVisible();
    bool pass = false;
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        pass = none;
        break;
    case Qt::Key_Home:
    case Qt::Key_End:
        pass = ctrlAlone;
        break;
    case Qt::Key_Left:
        pass = none && caretFree && m_edit->cursorPosition() == 0;
        break;
    case Qt::Key_Right:
        pass = none && caretFree && m_edit->cursorPosition() == m_edit->text().size();
        break;
    default:
        break;
    }
    if (!pass)
        return false;
    const bool wasMoving = std::exchange(m_movingFocus, true);
    EndEdit();
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(m_grid, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QCoreApplication::sendEvent(m_grid, &release);
    platform::win::DoEvents();
    m_movingFocus = wasMoving;
    if (!m_edit->isVisibleTo(this))
        StartEdit();
    return true;
}

void CharSetGrid::OnEnterCell()
{
    if (m_grid->Row() < m_grid->TopRow()) {
        m_scrollGuard = true;
        m_grid->SetTopRow(m_grid->Row());
        m_scrollGuard = false;
    }
    if (m_edit->isVisibleTo(this))
        EndEdit();
    StartEdit();
}

void CharSetGrid::OnScroll()
{
    if (m_scrollGuard || m_editRow < 1 || m_editRow >= m_grid->Rows())
        return;
    // The view scrolls to a new current cell before the grid reports it entered; that cell
    // gets the editor then.
    const QModelIndex moving = m_grid->currentIndex();
    if (moving.isValid() && (moving.row() != m_grid->Row() || moving.column() != m_grid->Col()))
        return;
    const int top = m_grid->TopRow();
    int target = m_editRow;
    if (m_editRow < top)
        target = top;
    else if (m_editRow >= top + m_fittingRows)
        target = top + m_fittingRows - 1;
    target = std::clamp(target, 1, m_grid->Rows() - 1);
    if (target != m_editRow)
        m_grid->SetRow(target);
    else if (m_edit->isVisibleTo(this))
        PlaceEditor();
}

void CharSetGrid::OnTextChanged(const QString &text)
{
    if (m_editRow < 1 || m_editRow >= m_grid->Rows())
        return;
    if (text != m_grid->TextMatrix(m_editRow, m_editCol))
        emit Change();
    EditTextChanged(text);
}

void CharSetGrid::OnFocusChanged(QWidget *, QWidget *now)
{
    // Tracked here rather than read from the old widget: the moves inside the control happen
    // while the application still reports the widget outside as the old one.
    const bool isInside = now && (now == this || isAncestorOf(now));
    if (!isInside) {
        if (m_focusInside) {
            m_focusInside = false;
            EndEdit();
        }
        return;
    }
    const bool entering = !m_focusInside;
    m_focusInside = true;
    if (now == m_edit || m_movingFocus)
        return;
    // The grid itself got the focus: the editor opens on its current cell.
    if (entering)
        m_edit->hide(); // its text is not written back
    else
        EndEdit();
    if (m_grid->isEnabled())
        StartEdit();
}

void CharSetGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_grid->setGeometry(rect());
    // The page is laid out after it was filled: the last column follows the final width.
    SizeColumns();
    if (m_edit->isVisibleTo(this))
        PlaceEditor();
}

} // namespace zemviews
