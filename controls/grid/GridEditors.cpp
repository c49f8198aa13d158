// The editing engine of Grid: editors per column type, keys, the drop-down list and the
// order of the events.

#include "controls/grid/Grid.h"

#include "controls/grid/Grid_p.h"
#include "platform/controls/FlexGrid.h"
#include "platform/win/Keys.h"
#include "platform/win/Twips.h"
#include "platform/win/Win.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyleOption>

#include <utility>

namespace zemgrid {

namespace {

// Windows virtual-key codes: eventFilter converts each Qt key with VirtualKeyFromQt before the key
// handlers compare it with these.
constexpr int VkEnter = 13;
constexpr int VkEscape = 27;
constexpr int VkSpace = 32;
constexpr int VkLeft = 37;
constexpr int VkUp = 38;
constexpr int VkRight = 39;
constexpr int VkDown = 40;
constexpr int VkDelete = 46;

// The cell positions and sizes of the inner grid are in twips, so pixel amounts are converted
// before they are added. At 96 dpi a pixel is 15 twips, so 16 pixels give 240.
double PixelsX(int pixels)
{
    return platform::win::PixelsToTwipsX(pixels);
}

double PixelsY(int pixels)
{
    return platform::win::PixelsToTwipsY(pixels);
}

} // namespace

ComboButton::ComboButton(QWidget *parent)
    : QWidget(parent)
{
    // The button must be able to hold the focus, because an open combo cell takes its keys here
    // and not in the edit box.
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(16, 16);
}

void ComboButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QStyleOptionButton panel;
    panel.initFrom(this);
    panel.rect = rect();
    style()->drawPrimitive(QStyle::PE_PanelButtonTool, &panel, &painter, this);
    QStyleOption arrow;
    arrow.initFrom(this);
    // Leaves the arrow 10 by 8 pixels of the 16 by 16 button.
    arrow.rect = rect().adjusted(3, 4, -3, -4);
    style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &painter, this);
}

// Defined here because Grid.h only declares ComboButton, and turning it into a QWidget pointer
// needs the full class from Grid_p.h.
QWidget *Grid::picGrid() const
{
    return m_dropButton;
}

// m_editBox points at whichever of the two boxes was opened last; these helpers hide the
// difference from the rest of the engine.
QString Grid::EditText() const
{
    return m_editBox == m_multi ? m_multi->toPlainText() : m_single->text();
}

void Grid::SetEditText(const QString &text)
{
    if (m_editBox == m_multi)
        m_multi->setPlainText(text);
    else
        m_single->setText(text);
}

int Grid::EditSelStart() const
{
    if (m_editBox == m_multi)
        return m_multi->textCursor().selectionStart();
    // QLineEdit reports -1 as the start when nothing is selected, so the cursor position stands in
    // for it, as QTextCursor does by itself.
    return m_single->hasSelectedText() ? m_single->selectionStart() : m_single->cursorPosition();
}

int Grid::EditSelLength() const
{
    if (m_editBox == m_multi) {
        const QTextCursor cursor = m_multi->textCursor();
        return cursor.selectionEnd() - cursor.selectionStart();
    }
    return static_cast<int>(m_single->selectedText().size());
}

void Grid::SetEditSel(int start, int length)
{
    if (m_editBox == m_multi) {
        QTextCursor cursor = m_multi->textCursor();
        cursor.setPosition(start);
        cursor.setPosition(start + length, QTextCursor::KeepAnchor);
        m_multi->setTextCursor(cursor);
    } else {
        m_single->setSelection(start, length);
        // A zero length selects nothing, so the cursor is placed explicitly.
        if (length == 0)
            m_single->setCursorPosition(start);
    }
}

bool Grid::EditVisible() const
{
    // Asks for the box's own hidden flag, not isVisible(), so an open editor still counts as open
    // while the grid itself is off screen.
    return !m_editBox->isHidden();
}

void Grid::OpenCellEditor()
{
    // An index outside the list yields 0 and opens nothing. Check and button columns open nothing
    // either: their keys and clicks are handled on the inner grid.
    switch (m_colTypes.value(Col())) {
    case flexText:
        OpenTextEditor(false);
        break;
    case flexPassword:
        OpenTextEditor(true);
        break;
    case flexCombo:
        OpenComboEditor();
        break;
    default:
        break;
    }
}

void Grid::OpenTextEditor(bool mask)
{
    m_editCol = Col();
    m_editRow = Row();
    // The multi-line box cannot hide what is typed, so a password is always edited in the
    // single-line box.
    m_editBox = WordWrap() && !mask ? static_cast<QWidget *>(m_multi) : m_single;
    // Both openers set the echo mode because they share txtSingle; otherwise a text cell opened
    // after a password cell would stay masked.
    m_single->setEchoMode(mask ? QLineEdit::Password : QLineEdit::Normal);
    // For a password the inner grid holds only the stars, so the real text comes from the separate
    // list. The box is normally still hidden here, and WriteEditText then writes nothing back.
    SetEditText(mask ? PasswordText(Row()) : m_flex->Text());
    QPalette colours = m_editBox->palette();
    colours.setColor(QPalette::Base, m_flex->BackColor());
    colours.setColor(QPalette::Text, m_flex->ForeColor());
    m_editBox->setPalette(colours);
    // The box starts 45 twips in and 15 down, and is smaller by the same amounts, so its right and
    // bottom edges stay on those of the cell.
    m_editBox->setGeometry(TwipsRect(m_flex->CellLeft() + 45,
                                     m_flex->CellTop() + 15, m_flex->CellWidth() - 45,
                                     m_flex->CellHeight() - 15));
    // OpenComboEditor makes both boxes read-only, so that has to be undone here.
    m_single->setReadOnly(false);
    m_multi->setReadOnly(false);
    m_editBox->show();
    m_editBox->raise();
    // With everything selected, typing replaces the text. EditorKeyDown also relies on it: the
    // first Left or Right collapses the selection, and Delete empties the selected cells.
    SetEditSel(0, static_cast<int>(EditText().size()));
    if (m_editBox->isVisible())
        m_editBox->setFocus(Qt::OtherFocusReason);
}

// The box only displays the text; the button beside it gets the focus, and its keys go to
// ComboButtonKey.
void Grid::OpenComboEditor()
{
    m_editCol = Col();
    m_editRow = Row();
    m_editBox = WordWrap() ? static_cast<QWidget *>(m_multi) : m_single;
    m_single->setEchoMode(QLineEdit::Normal);
    QPalette colours = m_editBox->palette();
    colours.setColor(QPalette::Base, m_flex->BackColor());
    colours.setColor(QPalette::Text, m_flex->ForeColor());
    m_editBox->setPalette(colours);
    // The box ends where the button begins. At 96 dpi, 19 pixels are 285 twips; less the 45 of the
    // left inset, that leaves 240, the button's 16 pixels.
    m_editBox->setGeometry(TwipsRect(m_flex->CellLeft() + 45, m_flex->CellTop() + 15,
                                     m_flex->CellWidth() - PixelsX(19),
                                     m_flex->CellHeight() - 15));
    SetEditText(m_flex->Text());
    m_single->setReadOnly(true);
    m_multi->setReadOnly(true);
    m_editBox->show();
    const double buttonWidth = PixelsX(16);
    m_dropButton->setGeometry(TwipsRect(m_flex->CellLeft() + m_flex->CellWidth() - buttonWidth,
                                        m_flex->CellTop(), buttonWidth, PixelsY(16)));
    m_dropButton->show();
    m_dropButton->raise();
    if (m_dropButton->isVisible())
        m_dropButton->setFocus(Qt::OtherFocusReason);
    m_dropButton->update();
}

void Grid::DropList(bool closesOnClick)
{
    // Set before an entry is selected below, since ListClicked reads it.
    m_listClosesOnClick = closesOnClick;
    m_list->setGeometry(TwipsRect(m_flex->CellLeft(), m_flex->CellTop() + m_flex->CellHeight(),
                                  m_flex->CellWidth(), m_listHeight));
    const QString text = EditText();
    if (!text.isEmpty()) {
        // A text that matches no entry leaves the list's current entry as it was.
        const QList<QListWidgetItem *> found = m_list->findItems(text, Qt::MatchExactly);
        if (!found.isEmpty())
            m_list->setCurrentItem(found.first());
    } else if (m_list->count() > 0) {
        if (m_list->currentRow() == 0)
            ListClicked(); // selecting the selected entry again still takes its text
        else
            m_list->setCurrentRow(0);
    }
    // Shown after the selection, because ListClicked hides the list when it was dropped by mouse;
    // in the other order the list would vanish as it opens.
    m_list->show();
    m_list->raise();
    if (m_list->isVisible())
        m_list->setFocus(Qt::OtherFocusReason);
}

void Grid::ListClicked()
{
    if (const QListWidgetItem *entry = m_list->currentItem())
        SetEditText(entry->text());
    // Dropped by mouse, the list closes on the first selection. Dropped with Enter, it stays open
    // so that the arrow keys can walk through the entries.
    if (m_listClosesOnClick)
        m_list->hide();
}

// The edit box's text into the current cell; the password column keeps the real text and
// shows one "*" per character.
void Grid::WriteEditText()
{
    // A hidden box holds no edit, so filling or emptying it leaves the cells alone.
    if (!EditVisible())
        return;
    const QString text = EditText();
    // Writes to the current cell, not to the one remembered at opening, so it has to run before
    // the current cell moves on.
    if (Col() == m_passwordCol) {
        SetPasswordText(Row(), text);
        m_flex->SetText(QString(text.size(), u'*'));
    } else {
        m_flex->SetText(text);
    }
}

// The cell is written first, so a handler of ChangeText already reads the new text from it.
void Grid::EditTextChanged()
{
    WriteEditText();
    emit ChangeText();
}

void Grid::CommitEditor()
{
    WriteEditText();
    // An open list has the last word: its current entry replaces what the box wrote. Only the
    // combo button drops the list, so no masking is needed.
    if (!m_list->isHidden() && m_list->currentItem())
        m_flex->SetText(m_list->currentItem()->text());
}

// Stores the pending edit and leaves the editor open, unlike leaving the cell.
void Grid::Update()
{
    CommitEditor();
}

void Grid::CloseEditors()
{
    // Hidden before it is emptied, so that emptying it does not write "" into whatever cell
    // is current after a removal.
    m_editBox->hide();
    SetEditText(QString());
    m_dropButton->hide();
    // Empties the list for all combo columns; leaving a cell or scrolling only hides it.
    // ComboAddItem has to fill it again.
    m_list->clear();
    m_list->hide();
}

void Grid::Clear()
{
    m_flex->Clear();
    // Closed without a commit, so the old edit does not return to a cleared cell.
    CloseEditors();
}

// Raises neither ColChanged nor RowChanged and leaves the remembered cell alone, so the next real
// move is still compared with the cell before it.
void Grid::EnterCell_()
{
    OpenCellEditor();
    emit EnterCell();
}

void Grid::ToggleCheck()
{
    // Copies of a QPixmap share their cache key, which identifies the picture without comparing
    // pixels. Whatever is not the empty box becomes the empty box, so a cell without a picture
    // counts as ticked.
    const bool empty = m_flex->CellPicture().cacheKey() == m_check[0].cacheKey()
                       && !m_flex->CellPicture().isNull();
    m_flex->SetCellPicture(m_check[empty ? 1 : 0]);
}

void Grid::ClearSelectedCells()
{
    const int rowSel = m_flex->RowSel();
    const int colSel = m_flex->ColSel();
    // The selection may run either way from the current cell: with Row 3 and RowSel 1, rows 1 to 3
    // are emptied.
    for (int row = std::min(Row(), rowSel); row <= std::max(Row(), rowSel); ++row) {
        for (int col = std::min(Col(), colSel); col <= std::max(Col(), colSel); ++col) {
            if (col == m_passwordCol)
                WriteCell(row, col, QString()); // the real text goes too
            else
                m_flex->SetTextMatrix(row, col, QString());
        }
    }
}

void Grid::OnInnerEnterCell()
{
    // The remembered cell is not updated either, so the first entry after the inner grid is shown
    // still reports its change.
    if (m_flex->isHidden())
        return;
    if (Col() != m_lastCol)
        emit ColChanged();
    if (Row() != m_lastRow)
        emit RowChanged();
    OpenCellEditor();
    emit EnterCell();
    // Read again after the signals, since a handler may have moved the current cell.
    m_lastCol = Col();
    m_lastRow = Row();
}

void Grid::OnInnerLeaveCell()
{
    if (EditVisible()) {
        CommitEditor();
        // Hidden before it is emptied, or the empty text would overwrite what was just committed.
        m_editBox->hide();
        SetEditText(QString());
    }
    if (!m_dropButton->isHidden())
        m_dropButton->hide();
    if (!m_list->isHidden()) {
        if (m_list->currentItem())
            m_flex->SetText(m_list->currentItem()->text());
        m_list->hide();
    }
    // Raised last, when the cell holds its final text and the editors are gone.
    emit LeaveCell();
}

void Grid::OnInnerScroll()
{
    // An editor keeps the position it was opened at and would end up over another cell. Nothing is
    // committed here: typing has already been written change by change.
    m_editBox->hide();
    m_dropButton->hide();
    m_list->hide();
    emit Scroll();
}

bool Grid::IsDataCell(int row, int col) const
{
    // With one row that is fixed, no row qualifies, so keys and clicks leave the cells alone.
    return row >= FixedRows() && row < Rows() && col >= FixedCols() && col < Cols();
}

void Grid::OnInnerClick()
{
    // Reading the flag also resets it, so one click is swallowed and the next counts again.
    if (std::exchange(m_releaseEndsDoubleClick, false))
        return;
    // A check or button cell acts only when the click hit it; elsewhere, on the fixed cells
    // for one, the click is a plain one.
    const bool onCurrent = IsDataCell(Row(), Col()) && m_flex->MouseRow() == Row()
                           && m_flex->MouseCol() == Col();
    switch (onCurrent ? m_colTypes.value(Col()) : flexDefault) {
    case flexCheck:
        // Toggled before the signal, so a handler of ClickCheck reads the new CheckValue.
        // OnInnerKeyDown keeps the same order for KeyDown.
        ToggleCheck();
        emit ClickCheck();
        break;
    case flexButton:
        emit ClickButton();
        break;
    default:
        emit Click();
        break;
    }
}

void Grid::OnInnerKeyDown(int &keyCode, int &shift)
{
    if (m_colTypes.value(Col()) == flexCheck && IsDataCell(Row(), Col())) {
        if (keyCode == VkEnter || keyCode == VkSpace)
            ToggleCheck();
        else if (keyCode == VkDelete)
            ClearSelectedCells();
    }
    emit KeyDown(keyCode, shift);
}

void Grid::MoveByArrow(int keyCode)
{
    // A move stops at the first data row or column and at the last one: with 4 rows, Down in row 3
    // does nothing.
    if (keyCode == VkDown && Row() < Rows() - 1)
        SetRow(Row() + 1);
    else if (keyCode == VkUp && Row() > FixedRows())
        SetRow(Row() - 1);
    else if (keyCode == VkLeft && Col() > FixedCols())
        SetCol(Col() - 1);
    else if (keyCode == VkRight && Col() < Cols() - 1)
        SetCol(Col() + 1);
}

void Grid::EditorKeyDown(int keyCode)
{
    const int length = static_cast<int>(EditText().size());
    switch (keyCode) {
    case VkEscape:
        // Closes the box but undoes nothing, since each change is already in the cell.
        m_editBox->hide();
        break;
    case VkDown:
    case VkUp:
        // The grid takes the focus before the move hides the box; hiding a focused widget makes Qt
        // pass the focus on by itself. Pending events run first, and MoveByArrow then reads the
        // position afresh.
        m_flex->setFocus(Qt::OtherFocusReason);
        platform::win::DoEvents();
        MoveByArrow(keyCode);
        break;
    case VkLeft:
        // Leaves the cell only with the cursor at the start and nothing selected. From the fully
        // selected state the first press just puts the cursor there.
        if (EditSelLength() == 0 && EditSelStart() == 0)
            MoveByArrow(VkLeft);
        else if (EditSelStart() == 0 && EditSelLength() == length)
            SetEditSel(0, 0);
        break;
    case VkRight:
        if (EditSelStart() == length)
            MoveByArrow(VkRight);
        else if (EditSelStart() == 0 && EditSelLength() == length)
            SetEditSel(length, 0);
        break;
    case VkDelete:
        // With only part of the text selected, the box deletes that part itself.
        if (EditSelLength() == length || length == 0)
            ClearSelectedCells();
        break;
    default:
        break;
    }
}

// The key-press step of an edit box: the host may change or drop the character.
bool Grid::EditorKeyPress(QKeyEvent *event)
{
    const QString text = event->text();
    // False lets the box handle the key itself; arrows and other keys without a single character
    // pass without KeyPress.
    if (text.size() != 1 || !(text[0].isPrint() || text[0] == u'\r' || text[0] == u'\b'))
        return false;
    const int original = text[0].unicode();
    int keyAscii = original;
    emit KeyPress(keyAscii);
    if (keyAscii == original)
        return false;
    // The replacement goes in at the cursor in place of the typed key. A 0 or an unprintable code
    // inserts nothing, and the key is still consumed.
    if (keyAscii != 0 && QChar(keyAscii).isPrint()) {
        if (m_editBox == m_multi)
            m_multi->insertPlainText(QString(QChar(keyAscii)));
        else
            m_single->insert(QString(QChar(keyAscii)));
    }
    return true;
}

bool Grid::ComboButtonKey(int keyCode)
{
    switch (keyCode) {
    case VkEnter:
        // Enter drops a list that stays open; a mouse press on the button drops one that closes on
        // selection.
        DropList(false);
        return true;
    case VkEscape:
        m_dropButton->hide();
        return true;
    case VkDown:
    case VkUp:
    case VkLeft:
    case VkRight:
        m_flex->setFocus(Qt::OtherFocusReason);
        platform::win::DoEvents();
        MoveByArrow(keyCode);
        return true;
    default:
        return false;
    }
}

bool Grid::ListKey(int keyCode)
{
    if (keyCode == VkEnter) {
        if (m_list->currentItem())
            SetEditText(m_list->currentItem()->text());
        m_list->hide();
        return true;
    }
    if (keyCode == VkEscape) {
        // Only closes: an entry already taken with the arrow keys stays in the box.
        m_list->hide();
        return true;
    }
    return false;
}

void Grid::FirstPaint()
{
    // Several paints can queue this call before the first one runs; only that one acts.
    if (!m_firstPaint)
        return;
    m_firstPaint = false;
    if (m_focusOnShow)
        OpenCellEditor();
}

bool Grid::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == m_flex->viewport()) {
        // Queued, so that the editor is shown and focused after the paint event has ended.
        if (type == QEvent::Paint && m_firstPaint)
            QMetaObject::invokeMethod(this, &Grid::FirstPaint, Qt::QueuedConnection);
        return false;
    }
    if (type == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const int keyCode = platform::win::VirtualKeyFromQt(key->key());
        if (watched == m_single || watched == m_multi) {
            // The key-down step runs first and may move to another cell; the key-press step alone
            // decides whether the box still gets the key.
            EditorKeyDown(keyCode);
            return EditorKeyPress(key);
        }
        if (watched == m_dropButton)
            return ComboButtonKey(keyCode);
        if (watched == m_list)
            return ListKey(keyCode);
    }
    if (type == QEvent::MouseButtonPress) {
        // A press in the single-line box runs the change step too, and the box still gets the
        // press. The multi-line box is watched through its viewport, where a QPlainTextEdit
        // receives its mouse events.
        if (watched == m_single)
            EditTextChanged();
        else if (watched == m_multi->viewport() && !m_list->isHidden())
            m_list->hide();
        else if (watched == m_dropButton) {
            if (!m_list->isHidden())
                m_list->hide();
            else
                DropList(true);
            return true;
        }
    }
    return false;
}

} // namespace zemgrid
