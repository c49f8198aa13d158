/*
 * Wraps a FlexGrid in a widget that adds password, check box and button columns, overlays edit
 * boxes, a list and a drop button, and saves its settings. Rows, columns, the current cell and the
 * displayed texts live in the inner grid; the real password texts, column types and picture
 * alignments are held beside it and have to follow when rows or columns come, go or move. Texts
 * set through Text, TextMatrix or Clip pass through WriteCell, which masks passwords, pads check
 * cells and refreshes an open editor. Saving and loading walk one shared table, so loaded values
 * go through the ordinary setters.
 */
#include "controls/grid/Grid.h"

#include "controls/grid/Grid_p.h"
#include "platform/basic/Basic.h"
#include "platform/com/AutomationError.h"
#include "platform/com/PropertyBag.h"
#include "platform/controls/FlexGrid.h"
#include "platform/win/Gdi.h"
#include "platform/win/SysColors.h"
#include "platform/win/Twips.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QStyleOptionButton>

#include <functional>
#include <utility>

namespace zemgrid {

namespace {

using platform::com::AutomationError;
using platform::controls::FlexGrid;

constexpr QStringView ButtonText = u" ... ";

// txtSingle shows "*" for each character of a password, whatever the platform style uses.
class PasswordStyle final : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == QStyle::SH_LineEdit_PasswordCharacter)
            return u'*';
        // Without a delay of 0 a style may show the typed character in clear for a moment before
        // it turns into the mask.
        if (hint == QStyle::SH_LineEdit_PasswordMaskDelay)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int Round(double value)
{
    return static_cast<int>(platform::basic::RoundHalfEven(value));
}

// The saved properties in their order of writing and reading.
struct SavedProperty
{
    const char *key;
    QVariant defaultValue; // null: written every time, read without a default
    std::function<QVariant(const Grid &)> read;
    std::function<void(Grid &, const QVariant &)> write;
};

// Builds an entry that goes through Setting and SetSetting under its own key. The lambdas capture
// the bare pointer, so key has to outlive the static table; a string literal does.
SavedProperty Inner(const char *key)
{
    return {key, QVariant(), [key](const Grid &grid) { return grid.Setting(QLatin1String(key)); },
            [key](Grid &grid, const QVariant &value) {
                grid.SetSetting(QLatin1String(key), value);
            }};
}

// The table is built once, on first use, and shared by WriteProperties and ReadProperties, so a
// property added here is both saved and loaded. Loading applies the setters from top to bottom, so
// moving an entry also changes the grid state its setter meets.
const std::vector<SavedProperty> &SavedProperties()
{
    static const std::vector<SavedProperty> table = {
        Inner("AllowBigSelection"),
        Inner("AllowUserResizing"),
        {"Appearance", 1, [](const Grid &grid) { return grid.Appearance(); },
         [](Grid &grid, const QVariant &value) { grid.SetAppearance(value.toInt()); }},
        Inner("BackColor"),
        Inner("BackColorBkg"),
        Inner("BackColorFixed"),
        Inner("BackColorSel"),
        {"BorderStyle", 0, [](const Grid &grid) { return grid.BorderStyle(); },
         [](Grid &grid, const QVariant &value) { grid.SetBorderStyle(value.toInt()); }},
        {"Cols", QVariant(), [](const Grid &grid) { return grid.Cols(); },
         [](Grid &grid, const QVariant &value) { grid.SetCols(value.toInt()); }},
        {"Enabled", QVariant(), [](const Grid &grid) { return grid.Enabled(); },
         [](Grid &grid, const QVariant &value) { grid.SetEnabled(value.toBool()); }},
        Inner("FillStyle"),
        {"FixedCols", QVariant(), [](const Grid &grid) { return grid.FixedCols(); },
         [](Grid &grid, const QVariant &value) { grid.SetFixedCols(value.toInt()); }},
        {"FixedRows", QVariant(), [](const Grid &grid) { return grid.FixedRows(); },
         [](Grid &grid, const QVariant &value) { grid.SetFixedRows(value.toInt()); }},
        {"FocusOnShow", QVariant(), [](const Grid &grid) { return grid.FocusOnShow(); },
         [](Grid &grid, const QVariant &value) { grid.SetFocusOnShow(value.toBool()); }},
        Inner("FocusRect"),
        {"Font", QVariant(), [](const Grid &grid) { return grid.Font().toString(); },
         [](Grid &grid, const QVariant &value) {
             // The font is saved as the text of QFont::toString. Text that cannot be parsed throws
             // here, which ReadProperties catches, so the grid keeps the font it had.
             QFont font;
             if (!font.fromString(value.toString()))
                 throw AutomationError::InvalidProcedureCall();
             grid.SetFont(font);
         }},
        Inner("ForeColor"),
        Inner("ForeColorFixed"),
        Inner("ForeColorSel"),
        Inner("FormatString"),
        Inner("GridColor"),
        Inner("GridColorFixed"),
        Inner("GridLines"),
        Inner("GridLinesFixed"),
        Inner("GridLineWidth"),
        Inner("HighLight"),
        Inner("MergeCells"),
        Inner("MouseIcon"),
        Inner("MousePointer"),
        Inner("Redraw"),
        Inner("RightToLeft"),
        Inner("RowHeightMin"),
        {"Rows", QVariant(), [](const Grid &grid) { return grid.Rows(); },
         [](Grid &grid, const QVariant &value) { grid.SetRows(value.toInt()); }},
        Inner("ScrollBars"),
        Inner("ScrollTrack"),
        Inner("SelectionMode"),
        Inner("TextStyle"),
        Inner("TextStyleFixed"),
        {"WordWrap", QVariant(), [](const Grid &grid) { return grid.WordWrap(); },
         [](Grid &grid, const QVariant &value) { grid.SetWordWrap(value.toBool()); }},
    };
    return table;
}

} // namespace

Grid::Grid(QWidget *parent)
    : QWidget(parent)
    , m_flex(new FlexGrid(this))
    , m_single(new QLineEdit(this))
    , m_multi(new QPlainTextEdit(this))
    , m_list(new QListWidget(this))
    , m_dropButton(new ComboButton(this))
    , m_passwordStyle(std::make_unique<PasswordStyle>())
{
    m_single->setFrame(false);
    // QWidget::setStyle takes no ownership, so m_passwordStyle keeps the style object for as long
    // as the edit box may ask it for hints.
    m_single->setStyle(m_passwordStyle.get());
    m_multi->setFrameShape(QFrame::NoFrame);
    m_multi->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_multi->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // An explicitly hidden child stays hidden when its parent is shown; without this the editors
    // would appear together with the grid.
    for (QWidget *widget : {static_cast<QWidget *>(m_single), static_cast<QWidget *>(m_multi),
                            static_cast<QWidget *>(m_list), static_cast<QWidget *>(m_dropButton)})
        widget->hide();
    m_editBox = m_single;
    // Needs m_dropButton, whose font draws the button's caption, and has to come before a column
    // is given the check or button type, since those columns copy the pictures into their cells.
    BuildPictures();
    SetFont(font());

    ConnectInnerGrid();
    connect(m_single, &QLineEdit::textChanged, this, [this] {
        EditTextChanged();
        emit ChangeText();
    });
    // QPlainTextEdit also sends textChanged when only formatting changes, so the text is compared
    // with the last one seen. m_multiText is updated before EditTextChanged, so a signal raised
    // again from inside that call with the same text stops here.
    connect(m_multi, &QPlainTextEdit::textChanged, this, [this] {
        if (m_multi->toPlainText() == m_multiText)
            return;
        m_multiText = m_multi->toPlainText();
        EditTextChanged();
    });
    // The row is -1 when the list loses its current item, as on ComboClear; that is no choice.
    // Setting the current row from code also arrives here, so the first item added by ComboAddItem
    // runs ListClicked.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            ListClicked();
    });
    // A scroll area gets its mouse events on the viewport and its keys on the widget itself, hence
    // both entries for m_multi. For the inner grid only the viewport is watched.
    for (QObject *watched : {static_cast<QObject *>(m_single), static_cast<QObject *>(m_multi),
                             static_cast<QObject *>(m_multi->viewport()),
                             static_cast<QObject *>(m_list), static_cast<QObject *>(m_dropButton),
                             static_cast<QObject *>(m_flex->viewport())})
        watched->installEventFilter(this);
}

Grid::~Grid() = default;

void Grid::ConnectInnerGrid()
{
    connect(m_flex, &FlexGrid::EnterCell, this, &Grid::OnInnerEnterCell);
    connect(m_flex, &FlexGrid::LeaveCell, this, &Grid::OnInnerLeaveCell);
    connect(m_flex, &FlexGrid::Scroll, this, &Grid::OnInnerScroll);
    connect(m_flex, &FlexGrid::Click, this, &Grid::OnInnerClick);
    connect(m_flex, &FlexGrid::KeyDown, this, &Grid::OnInnerKeyDown);
    connect(m_flex, &FlexGrid::KeyPress, this, &Grid::KeyPress);
    connect(m_flex, &FlexGrid::KeyUp, this, &Grid::KeyUp);
    // The release that ends a double click is no click of its own.
    connect(m_flex, &FlexGrid::DblClick, this, [this] {
        m_doubleClickPending = true;
        emit DblClick();
    });
    connect(m_flex, &FlexGrid::MouseDown, this, &Grid::MouseDown);
    connect(m_flex, &FlexGrid::MouseMove, this, &Grid::MouseMove);
    // Has to be connected before the MouseUp relay below: slots run in the order of connection, so
    // m_releaseEndsDoubleClick is already up to date when the release is passed on. The exchange
    // clears the pending mark, so one double click accounts for one release only.
    connect(m_flex, &FlexGrid::MouseUp, this, [this](int &, int &, double &, double &) {
        m_releaseEndsDoubleClick = std::exchange(m_doubleClickPending, false);
    });
    connect(m_flex, &FlexGrid::MouseUp, this, &Grid::MouseUp);
    connect(m_flex, &FlexGrid::RowColChange, this, &Grid::RowColChange);
    connect(m_flex, &FlexGrid::SelChange, this, &Grid::SelChange);
    connect(m_flex, &FlexGrid::Compare, this, &Grid::Compare);
    connect(m_flex, &FlexGrid::RowsReordered, this, &Grid::RowsReordered);
    connect(m_flex, &FlexGrid::ColsReordered, this, &Grid::ColsReordered);
}

// The real password texts and the column tables follow the rows and columns the inner grid
// moved; an open editor would now lie over another row's or column's cell.
void Grid::RowsReordered(const QList<int> &from)
{
    // from[row] is the old index of the row that now stands at row. With from = {0, 2, 1}, row 1
    // takes the text of old row 2 and row 2 that of old row 1. The new list is filled from the
    // untouched member, because moving texts in place would overwrite some before they are read.
    // The asterisks have already moved inside the inner grid.
    if (m_passwordCol != -1) {
        QStringList texts = m_passwordTexts;
        while (texts.size() < from.size())
            texts.append(QString());
        for (int row = 0; row < from.size(); ++row)
            texts[row] = m_passwordTexts.value(from[row]);
        m_passwordTexts = texts;
    }
    HideEditors();
}

void Grid::ColsReordered(const QList<int> &from)
{
    // Copies again serve as the source while the members are overwritten. The tables have one
    // entry more than there are columns, and that spare entry stays where it is.
    const QList<int> types = m_colTypes;
    const QList<int> alignments = m_colPictureAlignments;
    for (int col = 0; col < from.size() && col < m_colTypes.size(); ++col) {
        m_colTypes[col] = types.value(from[col]);
        m_colPictureAlignments[col] = alignments.value(from[col]);
    }
    // Here the search runs the other way, from old index to new: with from = {1, 0, 2}, a password
    // column 0 is found at position 1 and becomes column 1.
    if (m_passwordCol != -1)
        m_passwordCol = static_cast<int>(from.indexOf(m_passwordCol));
    HideEditors();
}

void Grid::HideEditors()
{
    m_editBox->hide();
    m_dropButton->hide();
    m_list->hide();
}

// Draws the button picture and the two check boxes, unticked at index 0 and ticked at index 1.
// CheckValue recognises the unticked box by its cacheKey, so drawing the pictures anew while cells
// still hold the old ones would make unticked cells read as ticked.
void Grid::BuildPictures()
{
    // Drawn in the screen's pixels, at their size in device-independent pixels.
    const qreal ratio = devicePixelRatioF();
    const auto surface = [ratio](int width, int height) {
        // At a ratio of 1.5 the 16 by 16 surface has 24 by 24 real pixels, while the painter still
        // works in 16 by 16 coordinates.
        QImage image(QSize(width, height) * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(platform::win::GetSysColor(platform::win::COLOR_BTNFACE));
        return image;
    };
    QImage button = surface(16, 16);
    {
        // The braces end the painter before the image is converted; the check box loop calls end()
        // for the same reason.
        QPainter painter(&button);
        platform::win::DrawEdge(painter, QRect(0, 0, 16, 16), platform::win::EDGE_RAISED,
                                platform::win::BF_RECT | platform::win::BF_SOFT);
        painter.setFont(m_dropButton->font());
        painter.setPen(platform::win::GetSysColor(platform::win::COLOR_BTNTEXT));
        painter.drawText(QRect(0, 0, 16, 16), Qt::AlignLeft | Qt::AlignTop, ButtonText.toString());
    }
    m_button = QPixmap::fromImage(button);
    for (int ticked = 0; ticked < 2; ++ticked) {
        QImage check = surface(14, 13);
        QPainter painter(&check);
        QStyleOptionButton option;
        option.rect = QRect(0, 0, 14, 13);
        option.state = QStyle::State_Enabled | (ticked ? QStyle::State_On : QStyle::State_Off);
        option.palette = palette();
        style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, this);
        painter.end();
        m_check[ticked] = QPixmap::fromImage(check);
    }
}

int Grid::Rows() const { return m_flex->Rows(); }
int Grid::Cols() const { return m_flex->Cols(); }
int Grid::FixedRows() const { return m_flex->FixedRows(); }
int Grid::FixedCols() const { return m_flex->FixedCols(); }
int Grid::Row() const { return m_flex->Row(); }
void Grid::SetRow(int row) { m_flex->SetRow(row); }
int Grid::Col() const { return m_flex->Col(); }
void Grid::SetCol(int col) { m_flex->SetCol(col); }
int Grid::ColWidth(int col) const { return m_flex->ColWidth(col); }
void Grid::SetColWidth(int col, int twips) { m_flex->SetColWidth(col, twips); }
int Grid::ColAlignment(int col) const { return m_flex->ColAlignment(col); }
void Grid::SetColAlignment(int col, int alignment) { m_flex->SetColAlignment(col, alignment); }
bool Grid::WordWrap() const { return m_flex->WordWrap(); }
QFont Grid::Font() const { return m_flex->font(); }

void Grid::SetRows(int rows)
{
    // The inner grid comes first, so if it throws on the count, the password texts are still
    // untouched.
    m_flex->SetRows(rows);
    FollowCells();
    if (m_passwordCol != -1) {
        // The texts of removed rows go with them; rows added later start empty.
        while (m_passwordTexts.size() > rows)
            m_passwordTexts.removeLast();
        // The list keeps one entry more than there are rows. Going from 5 rows to 3 cuts it from 6
        // entries to 3 and then adds an empty one, so no old text is left in the spare entry for a
        // later row 3 to pick up.
        while (m_passwordTexts.size() < rows + 1)
            m_passwordTexts.append(QString());
    }
    emit PropertyChanged(QStringLiteral("Rows"));
}

void Grid::SetCols(int cols)
{
    // Has to run before the inner grid shrinks, because unmasking writes the real texts back only
    // into a column that still exists.
    if (m_passwordCol >= cols)
        UnmaskPasswordColumn(); // the column goes; its real texts go with it
    m_flex->SetCols(cols);
    m_colTypes.resize(cols + 1, flexDefault);
    m_colPictureAlignments.resize(cols + 1, 0);
    FollowCells();
    emit PropertyChanged(QStringLiteral("Cols"));
}

void Grid::SetFixedRows(int rows)
{
    m_flex->SetFixedRows(rows);
    emit PropertyChanged(QStringLiteral("FixedRows"));
}

void Grid::SetFixedCols(int cols)
{
    m_flex->SetFixedCols(cols);
    emit PropertyChanged(QStringLiteral("FixedCols"));
}

ColumnTypeSettings Grid::ColType(int col) const
{
    // The check is against the table, not the grid: with its spare entry, index Cols() is accepted
    // too. SetColType therefore tests a password column against Cols() separately.
    if (col < 0 || col >= m_colTypes.size())
        throw AutomationError::SubscriptOutOfRange();
    return static_cast<ColumnTypeSettings>(m_colTypes[col]);
}

void Grid::SetColType(int col, ColumnTypeSettings type)
{
    if (col < 0 || col >= m_colTypes.size())
        throw AutomationError::SubscriptOutOfRange();
    if (type == flexPassword && m_passwordCol != -1 && m_passwordCol != col)
        throw AutomationError::InvalidProcedureCall(); // one password column at a time
    if (type == flexPassword && col >= Cols())
        throw AutomationError::SubscriptOutOfRange();
    m_colTypes[col] = type;
    if (col == m_passwordCol && type != flexPassword)
        UnmaskPasswordColumn();
    switch (type) {
    case flexPassword:
        // Setting flexPassword again on the masked column must do nothing. Masking it a second
        // time would read the asterisks as the real texts and lose the passwords.
        if (m_passwordCol != col)
            MaskPasswordColumn(col);
        break;
    case flexCheck:
        // Puts the unticked box in each data row, so setting flexCheck again clears the ticks in
        // that column.
        FillPictureColumn(col, m_check[0]);
        break;
    case flexButton:
        FillPictureColumn(col, m_button);
        break;
    default:
        break;
    }
}

// Moves the column's texts into m_passwordTexts and leaves asterisks of the same length in the
// grid: "abc" is shown as "***". Texts in fixed rows are copied as well but stay readable, since
// they are headings.
void Grid::MaskPasswordColumn(int col)
{
    m_passwordCol = col;
    m_passwordTexts = QStringList(Rows() + 1, QString());
    for (int row = 0; row < Rows(); ++row) {
        // Reads the inner grid directly. The class's own TextMatrix would already treat the column
        // as masked and return the still empty entry for a data row.
        const QString text = m_flex->TextMatrix(row, col);
        m_passwordTexts[row] = text;
        if (row >= FixedRows())
            m_flex->SetTextMatrix(row, col, QString(text.size(), u'*'));
    }
}

void Grid::UnmaskPasswordColumn()
{
    // m_passwordCol is cleared first, so the column no longer counts as masked during the writes.
    // They go straight to the inner grid, because WriteCell follows the column type, which is
    // still flexPassword when SetCols calls this, and would mask the texts again.
    const int col = std::exchange(m_passwordCol, -1);
    for (int row = FixedRows(); row < Rows() && col < Cols(); ++row)
        m_flex->SetTextMatrix(row, col, m_passwordTexts.value(row));
    m_passwordTexts = QStringList{QString()};
}

QString Grid::PasswordText(int row) const
{
    // A row outside the list gives an empty string instead of an error.
    return m_passwordTexts.value(row);
}

void Grid::SetPasswordText(int row, const QString &text)
{
    // Fills the gap with empty entries when the row lies past the end of the list. The row must
    // not be negative.
    while (m_passwordTexts.size() <= row)
        m_passwordTexts.append(QString());
    m_passwordTexts[row] = text;
}

// The inner grid sets pictures on its current cell only, so the current cell walks down the column
// and is put back afterwards. Fixed rows get no picture.
void Grid::FillPictureColumn(int col, const QPixmap &picture)
{
    const int oldCol = Col();
    const int oldRow = Row();
    SetCol(col);
    for (int row = FixedRows(); row < Rows(); ++row) {
        SetRow(row);
        m_flex->SetCellPictureAlignment(m_colPictureAlignments[col]);
        m_flex->SetCellPicture(picture);
    }
    RestoreCell(oldCol, oldRow);
}

// Takes the column first, unlike WriteCell and TextMatrix. The two are checked separately, so one
// that no longer fits does not keep the other from being restored.
void Grid::RestoreCell(int col, int row)
{
    // Without data rows the current cell lies in the fixed row, where no write can put it back.
    if (col >= FixedCols() && col < Cols())
        SetCol(col);
    if (row >= FixedRows() && row < Rows())
        SetRow(row);
}

void Grid::FollowCells()
{
    // An editor over a row or column that went would write into whichever cell is current now.
    if ((EditVisible() || !m_dropButton->isHidden() || !m_list->isHidden())
        && (m_editRow >= Rows() || m_editCol >= Cols()))
        CloseEditors();
    // Data rows back after a grid had none: the current cell comes out of the fixed row.
    if (Row() < FixedRows() && Rows() > FixedRows() && Cols() > FixedCols())
        SetRow(FixedRows());
}

int Grid::ColPictureAlignment(int col) const
{
    if (col < 0 || col >= m_colPictureAlignments.size())
        throw AutomationError::SubscriptOutOfRange();
    return m_colPictureAlignments[col];
}

void Grid::SetColPictureAlignment(int col, int alignment)
{
    if (col < 0 || col >= m_colPictureAlignments.size())
        throw AutomationError::SubscriptOutOfRange();
    // Changes no cell by itself; FillPictureColumn applies the value when SetColType next fills
    // the column, so set it before the type.
    m_colPictureAlignments[col] = alignment;
}

bool Grid::CheckValue() const
{
    if (m_colTypes.value(Col()) != flexCheck)
        return false;
    // Copies of a pixmap share its cacheKey, while a separately drawn one has another even if it
    // looks the same. The test is for "not the unticked box", so a different picture in the cell
    // counts as ticked.
    return m_flex->CellPicture().cacheKey() != m_check[0].cacheKey();
}

void Grid::SetCheckValue(bool value)
{
    if (m_colTypes.value(Col()) == flexCheck)
        m_flex->SetCellPicture(m_check[value ? 1 : 0]);
}

QString Grid::Text() const
{
    return TextMatrix(Row(), Col());
}

void Grid::SetText(const QString &text)
{
    WriteCell(Row(), Col(), text);
}

QString Grid::TextMatrix(int row, int col) const
{
    const QString shown = m_flex->TextMatrix(row, col); // checks the cell
    // Headings in the password column are not masked, so their text comes from the inner grid like
    // that of an ordinary cell.
    if (col == m_passwordCol && row >= FixedRows())
        return PasswordText(row);
    return shown;
}

void Grid::SetTextMatrix(int row, int col, const QString &text)
{
    WriteCell(row, col, text);
}

// The common path for cell texts. It stores what the column type needs, then brings an editor open
// over the same cell up to date.
void Grid::WriteCell(int row, int col, const QString &text)
{
    switch (m_colTypes.value(col)) {
    case flexPassword:
        // The asterisks are written first: if the inner grid throws on the cell, the stored
        // password is not changed.
        m_flex->SetTextMatrix(row, col,
                              row >= FixedRows() ? QString(text.size(), u'*') : text);
        if (row >= FixedRows())
            SetPasswordText(row, text);
        break;
    case flexCheck: {
        const int alignment = m_flex->CellAlignment();
        const QPixmap picture = m_flex->CellPicture();
        // Works out how many spaces cover the width of the check box, so that text on the same
        // side does not run under it. At 15 twips a pixel, a 14 pixel box is 210 twips and a 4
        // pixel space 60; 210 / 60 = 3.5, rounded to 4 spaces.
        const int blankWidth = Round(platform::win::PixelsToTwipsX(
            QFontMetrics(Font()).horizontalAdvance(QLatin1Char(' '))));
        const int pictureWidth
            = Round(platform::win::PixelsToTwipsX(picture.deviceIndependentSize().width()));
        // A font whose space has no width gives no blanks instead of a division by zero.
        const int blanks = blankWidth > 0 ? Round(double(pictureWidth) / blankWidth) : 0;
        QString shown = text;
        // Alignments 0 to 2 are the left ones and get the spaces in front; 6 to 8 are the right
        // ones and get them behind. Centred and general alignment leave the text as it is. The
        // spaces become part of the cell's text, and TextMatrix returns them.
        if (alignment >= 0 && alignment <= 2)
            shown = QString(blanks, u' ') + text;
        else if (alignment >= 6 && alignment <= 8)
            shown = text + QString(blanks, u' ');
        m_flex->SetTextMatrix(row, col, shown);
        break;
    }
    default:
        m_flex->SetTextMatrix(row, col, text);
        break;
    }
    // The editor gets the real password, not the asterisks, so that editing continues from the
    // true text.
    if (EditVisible() && m_editCol == col && m_editRow == row)
        SetEditText(col == m_passwordCol ? PasswordText(row) : m_flex->TextMatrix(row, col));
}

void Grid::SetWordWrap(bool wrap)
{
    m_flex->SetWordWrap(wrap);
    // Wrapped text needs the multi-line box, unwrapped text the single-line one. The setting is
    // read back from the inner grid, so the box follows what the grid actually took.
    m_editBox = m_flex->WordWrap() ? static_cast<QWidget *>(m_multi) : m_single;
    emit PropertyChanged(QStringLiteral("WordWrap"));
}

void Grid::SetFocusOnShow(bool focus)
{
    m_focusOnShow = focus;
    emit PropertyChanged(QStringLiteral("FocusOnShow"));
}

void Grid::SetFont(const QFont &font)
{
    setFont(font);
    for (QWidget *widget : {static_cast<QWidget *>(m_flex), static_cast<QWidget *>(m_single),
                            static_cast<QWidget *>(m_multi), static_cast<QWidget *>(m_list)})
        widget->setFont(font);
    const QFontMetrics metrics(font);
    // In twips: at 15 twips a pixel, a font 16 pixels high gives 240 + 30 = 270. ComboAddItem
    // multiplies this to size the list.
    m_listItemHeight = Round(platform::win::PixelsToTwipsY(metrics.height()) + 30); // a line of "X"
    m_list->setUniformItemSizes(true);
    emit PropertyChanged(QStringLiteral("Font"));
}

void Grid::SetAppearance(int appearance)
{
    if (appearance != aprFlat && appearance != apr3D)
        throw AutomationError::InvalidProcedureCall();
    m_appearance = appearance;
    // Only the shadow is set here and SetBorderStyle sets the shape; without a border the frame is
    // not drawn, so the shadow does not show.
    m_flex->setFrameShadow(appearance == apr3D ? QFrame::Sunken : QFrame::Plain);
    emit PropertyChanged(QStringLiteral("Appearance"));
}

void Grid::SetBorderStyle(int style)
{
    if (style != brdNone && style != brdFixedSingle)
        throw AutomationError::InvalidProcedureCall();
    m_borderStyle = style;
    m_flex->setFrameShape(style == brdFixedSingle ? QFrame::StyledPanel : QFrame::NoFrame);
    emit PropertyChanged(QStringLiteral("BorderStyle"));
}

void Grid::SetEnabled(bool enabled)
{
    setEnabled(enabled);
    emit PropertyChanged(QStringLiteral("Enabled"));
}

QString Grid::CellFontName() const { return m_flex->CellFontName(); }
void Grid::SetCellFontName(const QString &name) { m_flex->SetCellFontName(name); }
// Whole points only: a size of 8.25 is reported as 8, so writing back the value just read can
// change the font.
qint32 Grid::CellFontSize() const { return Round(m_flex->CellFontSize()); }
void Grid::SetCellFontSize(qint32 points) { m_flex->SetCellFontSize(static_cast<float>(points)); }
bool Grid::CellFontBold() const { return m_flex->CellFontBold(); }
void Grid::SetCellFontBold(bool bold) { m_flex->SetCellFontBold(bold); }
bool Grid::CellFontItalic() const { return m_flex->CellFontItalic(); }
void Grid::SetCellFontItalic(bool italic) { m_flex->SetCellFontItalic(italic); }
bool Grid::CellFontUnderline() const { return m_flex->CellFontUnderline(); }
void Grid::SetCellFontUnderline(bool underline) { m_flex->SetCellFontUnderline(underline); }
bool Grid::CellFontStrikeThrough() const { return m_flex->CellFontStrikeThrough(); }
void Grid::SetCellFontStrikeThrough(bool strikeThrough)
{
    m_flex->SetCellFontStrikeThrough(strikeThrough);
}
qint32 Grid::CellFontWidth() const { return Round(m_flex->CellFontWidth()); }
void Grid::SetCellFontWidth(qint32 points) { m_flex->SetCellFontWidth(static_cast<float>(points)); }
int Grid::CellTextStyle() const { return m_flex->CellTextStyle(); }
void Grid::SetCellTextStyle(int style) { m_flex->SetCellTextStyle(style); }
qint32 Grid::FontWidth() const { return Round(m_flex->FontWidth()); }
qint32 Grid::ColData(int col) const { return m_flex->ColData(col); }
void Grid::SetColData(int col, qint32 value) { m_flex->SetColData(col, value); }
qint32 Grid::RowData(int row) const { return m_flex->RowData(row); }
void Grid::SetRowData(int row, qint32 value) { m_flex->SetRowData(row, value); }
void Grid::SetColPosition(int col, qint32 position) { m_flex->SetColPosition(col, position); }
void Grid::SetRowPosition(int row, qint32 position) { m_flex->SetRowPosition(row, position); }
bool Grid::MergeCol(int col) const { return m_flex->MergeCol(col); }
void Grid::SetMergeCol(int col, bool merge) { m_flex->SetMergeCol(col, merge); }
bool Grid::MergeRow(int row) const { return m_flex->MergeRow(row); }
void Grid::SetMergeRow(int row, bool merge) { m_flex->SetMergeRow(row, merge); }
int Grid::PictureType() const { return m_flex->PictureType(); }
void Grid::SetPictureType(int type) { m_flex->SetPictureType(type); }
QPixmap Grid::Picture() const { return m_flex->Picture(); }
QString Grid::Clip() const { return m_flex->Clip(); }

void Grid::SetFontWidth(qint32 points)
{
    m_flex->SetFontWidth(static_cast<float>(points));
    emit PropertyChanged(QStringLiteral("FontWidth"));
}

void Grid::SetClip(const QString &clip)
{
    // The selection may have been dragged up or to the left, so RowSel and ColSel can be smaller
    // than Row and Col.
    const int top = std::min(Row(), m_flex->RowSel());
    const int bottom = std::max(Row(), m_flex->RowSel());
    const int left = std::min(Col(), m_flex->ColSel());
    const int right = std::max(Col(), m_flex->ColSel());
    QString lines = clip;
    // Rows end with a carriage return, with or without a line feed after it; a line feed alone
    // does not start a new row.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    const QStringList rows = lines.split(QLatin1Char('\r'));
    // Text beyond the selection is dropped, and cells the clip has no text for keep theirs.
    // "a\tb\rc" on a 2 by 2 selection fills the top row with a and b, puts c below a and leaves
    // the last cell alone. Going through WriteCell keeps password cells masked.
    for (int i = 0; i < rows.size() && top + i <= bottom; ++i) {
        const QStringList texts = rows[i].split(QLatin1Char('\t'));
        for (int j = 0; j < texts.size() && left + j <= right; ++j)
            WriteCell(top + i, left + j, texts[j]);
    }
}

void Grid::SetSort(int sort)
{
    m_flex->SetSort(sort);
}

QVariant Grid::Setting(const QString &name) const
{
    if (name == u"BackColor")
        return platform::win::ColorToValue(m_flex->BackColor());
    if (name == u"ForeColor")
        return platform::win::ColorToValue(m_flex->ForeColor());
    const QVariant value = m_flex->Setting(name);
    // Other colours arrive as QColor and leave as the same kind of number as BackColor, which
    // SetSetting can translate back.
    if (value.typeId() == QMetaType::QColor)
        return platform::win::ColorToValue(value.value<QColor>());
    return value;
}

void Grid::SetSetting(const QString &name, const QVariant &value)
{
    // Clip goes to SetClip so that its texts pass through WriteCell. The exact names BackColor and
    // ForeColor must be tested before the prefixes, which they match as well; the prefixes then
    // catch names such as BackColorSel and GridColorFixed.
    if (name == u"Clip")
        SetClip(value.toString());
    else if (name == u"BackColor")
        m_flex->SetBackColor(platform::win::TranslateColor(value.toUInt()));
    else if (name == u"ForeColor")
        m_flex->SetForeColor(platform::win::TranslateColor(value.toUInt()));
    else if (name.startsWith(u"BackColor") || name.startsWith(u"ForeColor")
             || name.startsWith(u"GridColor"))
        m_flex->SetSetting(name, platform::win::TranslateColor(value.toUInt()));
    else
        m_flex->SetSetting(name, value);
    emit PropertyChanged(name);
}

void Grid::AddItem(const QString &item, int index)
{
    m_flex->AddItem(item, index);
    if (m_passwordCol == -1)
        return;
    // An index of -1 appends, so the new row is then the last one.
    const int row = index == -1 ? Rows() - 1 : index;
    const QString text = item.split(QLatin1Char('\t')).value(m_passwordCol);
    // Inserting moves the later texts down along with their rows. With 3 rows the list has 4
    // entries; appending puts the new text at index 3 and the spare entry moves to 4. An item with
    // too few tab-separated fields gives an empty text.
    m_passwordTexts.insert(std::min<qsizetype>(row, m_passwordTexts.size()), text);
    // The inner grid took the item with the password in clear, so the cell is overwritten at once:
    // "ann\tpw12" with password column 1 shows "****".
    if (row >= FixedRows())
        m_flex->SetTextMatrix(row, m_passwordCol, QString(text.size(), u'*'));
}

void Grid::RemoveItem(int index)
{
    // A FlexGrid does not let RemoveItem take its last data row, so the row count is lowered to
    // the fixed rows instead. SetRows trims the password texts itself; the other branch has to do
    // it by hand.
    if (Rows() == FixedRows() + 1) {
        SetRows(FixedRows());
    } else {
        m_flex->RemoveItem(index);
        if (m_passwordCol != -1 && index < m_passwordTexts.size())
            m_passwordTexts.removeAt(index);
    }
    // The rows below have moved up, so an open editor would now lie over a different row's cell.
    CloseEditors();
}

void Grid::ComboClear()
{
    m_list->clear();
}

void Grid::ComboAddItem(const QString &item)
{
    m_list->addItem(item);
    if (m_list->count() == 1)
        m_list->setCurrentRow(0);
    // In twips, for at most 8 items plus 30 extra. With an item height of 270, 3 items give 840,
    // while 10 items give 2190, the same as 8.
    m_listHeight = m_listItemHeight * std::min(m_list->count(), 8) + 30;
}

void Grid::FitLastColumn()
{
    const int oldCol = Col();
    const int oldRow = Row();
    // CellLeft belongs to the current cell, so the last column has to be current while it is
    // measured.
    SetCol(Cols() - 1);
    const double clientWidth = platform::win::PixelsToTwipsX(width());
    // A last column that starts at or past the right edge keeps its width, as the result would not
    // be positive. Otherwise, at 15 twips a pixel, a 400 pixel grid is 6000 twips wide, and a
    // column starting at 4500 gets 6000 - 4500 - 15 = 1485.
    if (clientWidth > m_flex->CellLeft())
        SetColWidth(Cols() - 1,
                    Round(clientWidth - m_flex->CellLeft() - platform::win::PixelsToTwipsX(1)));
    RestoreCell(oldCol, oldRow);
}

void Grid::WriteProperties(platform::com::PropertyBag &bag) const
{
    for (const SavedProperty &property : SavedProperties())
        bag.WriteProperty(QLatin1String(property.key), property.read(*this), property.defaultValue);
}

void Grid::ReadProperties(const platform::com::PropertyBag &bag)
{
    for (const SavedProperty &property : SavedProperties()) {
        const QString key = QLatin1String(property.key);
        // A property without a default keeps its current value when the bag lacks it. Appearance
        // and BorderStyle have defaults and are set even then.
        if (property.defaultValue.isNull() && !bag.Contains(key))
            continue;
        // The try block stands inside the loop, so one refused value does not stop the properties
        // after it from loading.
        try {
            property.write(*this, bag.ReadProperty(key, property.defaultValue));
        } catch (const AutomationError &) {
            // a value the member refuses is skipped
        }
    }
}

void Grid::resizeEvent(QResizeEvent *)
{
    m_flex->setGeometry(rect());
}

QRect Grid::TwipsRect(double left, double top, double width, double height) const
{
    // At 15 twips a pixel, a left of 150 becomes 10. A negative width or height, as when a cell is
    // narrower than the margins taken off it, becomes 0 and gives an empty rectangle.
    return QRect(platform::win::TwipsToPixelsX(left), platform::win::TwipsToPixelsY(top),
                 std::max(0, platform::win::TwipsToPixelsX(width)),
                 std::max(0, platform::win::TwipsToPixelsY(height)));
}

} // namespace zemgrid
