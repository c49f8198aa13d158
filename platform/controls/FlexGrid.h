#pragma once

// The flex grid: a table whose fixed rows and columns are cells like the others, addressed by
// TextMatrix(row, col), that stay in place when the other cells scroll, with a current cell (Row, Col) that never lies in the fixed area, a
// picture per cell with its own alignment, and geometry in twips. Every change of the current
// cell, by the user or through Row/Col writes, reports LeaveCell while Row/Col still name the
// old cell, then EnterCell and RowColChange with the new one. Key codes are the window
// system's virtual-key numbers, Shift its 1/2/4 mask. GUI thread only.

#include <QPixmap>
#include <QTableWidget>

class QHeaderView;
class QTableView;

#include <cstdint>

namespace platform::controls {

// Alignments of the flex grid (flexAlignLeftTop .. flexAlignGeneral).
enum FlexAlignmentSettings {
    flexAlignLeftTop = 0,
    flexAlignLeftCenter = 1,
    flexAlignLeftBottom = 2,
    flexAlignCenterTop = 3,
    flexAlignCenterCenter = 4,
    flexAlignCenterBottom = 5,
    flexAlignRightTop = 6,
    flexAlignRightCenter = 7,
    flexAlignRightBottom = 8,
    flexAlignGeneral = 9,
};

enum FlexSortSettings {
    flexSortNone = 0,
    flexSortGenericAscending = 1,
    flexSortGenericDescending = 2,
    flexSortNumericAscending = 3,
    flexSortNumericDescending = 4,
    flexSortStringNoCaseAscending = 5,
    flexSortStringNoCaseDescending = 6,
    flexSortStringAscending = 7,
    flexSortStringDescending = 8,
    flexSortCustom = 9,
};

enum FlexTextStyleSettings {
    flexTextFlat = 0,
    flexTextRaised = 1,
    flexTextInset = 2,
    flexTextRaisedLight = 3,
    flexTextInsetLight = 4,
};

enum FlexMergeSettings {
    flexMergeNever = 0,
    flexMergeFree = 1,
    flexMergeRestrictRows = 2,
    flexMergeRestrictColumns = 3,
    flexMergeRestrictAll = 4,
};

enum FlexPictureTypeSettings {
    flexPictureColor = 0,
    flexPictureMonochrome = 1,
};

// Qt alignment flags for a flex alignment value; flexAlignGeneral is left-centred.
Qt::Alignment FlexAlignmentToQt(int alignment);

class FlexGrid final : public QTableWidget
{
    Q_OBJECT

public:
    explicit FlexGrid(QWidget *parent = nullptr);
    ~FlexGrid() override;

    int Rows() const { return rowCount(); }
    // Throws AutomationError (invalid call) for a negative count.
    void SetRows(int rows);
    int Cols() const { return columnCount(); }
    void SetCols(int cols);
    int FixedRows() const { return m_fixedRows; }
    void SetFixedRows(int rows);
    int FixedCols() const { return m_fixedCols; }
    void SetFixedCols(int cols);

    // The current cell; writes outside the data area throw AutomationError.
    int Row() const { return m_row; }
    void SetRow(int row);
    int Col() const { return m_col; }
    void SetCol(int col);
    int RowSel() const { return m_rowSel; }
    void SetRowSel(int row);
    int ColSel() const { return m_colSel; }
    void SetColSel(int col);
    int TopRow() const;
    void SetTopRow(int row);
    int LeftCol() const;
    void SetLeftCol(int col);

    // A bad row or column throws AutomationError (subscript out of range).
    QString TextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, const QString &text);
    QString Text() const { return TextMatrix(m_row, m_col); }
    void SetText(const QString &text) { SetTextMatrix(m_row, m_col, text); }
    QString TextArray(int index) const;
    void SetTextArray(int index, const QString &text);

    // Widths and heights in twips; -1 as a width restores the default.
    int ColWidth(int col) const;
    void SetColWidth(int col, int twips);
    int RowHeight(int row) const;
    void SetRowHeight(int row, int twips);
    int RowHeightMin() const { return m_rowHeightMin; }
    void SetRowHeightMin(int twips);
    int ColAlignment(int col) const;
    void SetColAlignment(int col, int alignment);
    int FixedAlignment(int col) const;
    void SetFixedAlignment(int col, int alignment);

    // The current cell's alignment, picture and picture alignment.
    int CellAlignment() const;
    void SetCellAlignment(int alignment);
    QPixmap CellPicture() const;
    void SetCellPicture(const QPixmap &picture);
    int CellPictureAlignment() const;
    void SetCellPictureAlignment(int alignment);
    QColor CellBackColor() const;
    void SetCellBackColor(const QColor &colour);
    QColor CellForeColor() const;
    void SetCellForeColor(const QColor &colour);
    // The current cell's font; a cell without one of its own shows the grid's. Sizes and widths
    // are in points; a width of 0 is the font's own.
    QString CellFontName() const;
    void SetCellFontName(const QString &name);
    float CellFontSize() const;
    void SetCellFontSize(float points);
    bool CellFontBold() const;
    void SetCellFontBold(bool bold);
    bool CellFontItalic() const;
    void SetCellFontItalic(bool italic);
    bool CellFontUnderline() const;
    void SetCellFontUnderline(bool underline);
    bool CellFontStrikeThrough() const;
    void SetCellFontStrikeThrough(bool strikeThrough);
    float CellFontWidth() const;
    void SetCellFontWidth(float points);
    // A cell without a text style of its own takes TextStyle (TextStyleFixed in the fixed area).
    int CellTextStyle() const;
    void SetCellTextStyle(int style);
    // The average character width of the grid's font in points; 0 is the font's own.
    float FontWidth() const { return m_fontWidth; }
    void SetFontWidth(float points);

    // The texts of the selected cells, a tab between cells and a carriage return between rows.
    // A write fills the selected cells from such a text; cells it has no text for keep theirs.
    QString Clip() const;
    void SetClip(const QString &clip);

    // A number kept with each row and column; it moves with them.
    qint32 RowData(int row) const;
    void SetRowData(int row, qint32 value);
    qint32 ColData(int col) const;
    void SetColData(int col, qint32 value);
    // Moves a row or column, with its texts, pictures, formats, size and data, to position.
    void SetRowPosition(int row, int position);
    void SetColPosition(int col, int position);
    // Whether neighbouring cells of equal text in the row or column are shown as one cell,
    // as the MergeCells setting allows.
    bool MergeRow(int row) const;
    void SetMergeRow(int row, bool merge);
    bool MergeCol(int col) const;
    void SetMergeCol(int col, bool merge);
    int MergeCells() const { return m_settings.value(QStringLiteral("MergeCells")).toInt(); }
    void SetMergeCells(int merge);

    // A picture of the grid as it is shown, in colour or black and white by PictureType.
    QPixmap Picture() const;
    int PictureType() const { return m_pictureType; }
    void SetPictureType(int type);

    // The current cell's rectangle in twips, relative to the grid's top left corner.
    int CellLeft() const;
    int CellTop() const;
    int CellWidth() const;
    int CellHeight() const;
    int ColPos(int col) const;
    int RowPos(int row) const;
    bool ColIsVisible(int col) const;
    bool RowIsVisible(int row) const;
    int MouseRow() const { return m_mouseRow; }
    int MouseCol() const { return m_mouseCol; }

    // Inserts a row with the tab-separated texts at index (-1: at the end).
    void AddItem(const QString &item, int index = -1);
    void RemoveItem(int index);
    // Empties every cell's text and picture; sizes and structure stay.
    void Clear();
    // Sorts the data rows by the current column (Compare decides for flexSortCustom).
    void SetSort(int sort);

    bool WordWrap() const { return wordWrap(); }
    void SetWordWrap(bool wrap) { setWordWrap(wrap); }
    QColor BackColor() const;
    void SetBackColor(const QColor &colour);
    QColor ForeColor() const;
    void SetForeColor(const QColor &colour);

    // The pass-through settings that change nothing the grid draws (FillStyle, FocusRect,
    // GridLines, HighLight, ...): kept by name and given back. The names of the members
    // above reach those members; the indexed ones (RowData, ColPosition, MergeRow ...) need
    // their index and are refused (invalid call).
    QVariant Setting(const QString &name) const;
    void SetSetting(const QString &name, const QVariant &value);

    // Scrolls only the cells outside the fixed area, up to the fixed area's edge.
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;

    // Cell roles of the items, for the delegate.
    static constexpr int PictureRole = Qt::UserRole + 1;
    static constexpr int PictureAlignmentRole = Qt::UserRole + 2;
    static constexpr int AlignmentRole = Qt::UserRole + 3;
    static constexpr int TextStyleRole = Qt::UserRole + 4;
    static constexpr int FontWidthRole = Qt::UserRole + 5;

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyboardSearch(const QString &) override {}
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

signals:
    void LeaveCell();
    void EnterCell();
    void RowColChange();
    void SelChange();
    void Scroll();
    void Click();
    void DblClick();
    void KeyDown(int &keyCode, int &shift);
    void KeyPress(int &keyAscii);
    void KeyUp(int &keyCode, int &shift);
    void MouseDown(int &button, int &shift, double &x, double &y);
    void MouseMove(int &button, int &shift, double &x, double &y);
    void MouseUp(int &button, int &shift, double &x, double &y);
    void Compare(qint32 row1, qint32 row2, int &cmp);
    // Rows or columns were moved (Sort, RowPosition, ColPosition): from[i] is the index that
    // row or column i had before.
    void RowsReordered(const QList<int> &from);
    void ColsReordered(const QList<int> &from);

private:
    QTableWidgetItem *Cell(int row, int col) const;
    QTableWidgetItem *WritableCell(int row, int col);
    void CheckCell(int row, int col) const;
    void ApplyAlignment(QList<int> &alignments, int col, int alignment, int first, int end);
    void MoveCurrent(int row, int col);
    void RefreshFixedCells();
    void UpdateMouseCell(const QPoint &position);
    void RaiseMouse(QMouseEvent *event, int which);
    QRect CellRectPixels(int row, int col) const;
    void SyncSelection();
    int FixedHeight() const;
    int FixedWidth() const;
    QTableView *MakeFixedView();
    void SyncFixedSizes();
    void PlaceFixedViews();
    void SyncFixedOffsets();
    QFont CellFont() const;
    void SetCellFont(const QFont &font);
    QTableWidgetItem *RowHead(int row);
    QTableWidgetItem *ColHead(int col);
    void ReorderRows(const QList<int> &from);
    void ReorderCols(const QList<int> &from);
    void CellRange(int &top, int &left, int &bottom, int &right) const;
    void MarkMergesDirty();
    void EnsureMerges();
    void PaintMergeEdges(QTableView *view, const QRegion &region);
    QList<QRect> ComputeMerges() const;
    std::vector<int> ScrollStops(Qt::Orientation axis) const;
    int SnapStop(Qt::Orientation axis, int value, int direction) const;
    void ScrollAction(Qt::Orientation axis, int action);
    void KeepOnColumnStop(int value);
    void KeepLastRowsWhole();

    int m_fixedRows = 1;
    int m_fixedCols = 1;
    int m_row = 1;
    int m_col = 1;
    int m_rowSel = 1;
    int m_colSel = 1;
    int m_mouseRow = 0;
    int m_mouseCol = 0;
    int m_rowHeightMin = 0;
    bool m_moving = false;
    QList<int> m_colAlignments;
    QList<int> m_fixedAlignments;
    QHash<QString, QVariant> m_settings;
    float m_fontWidth = 0;
    int m_pictureType = flexPictureColor;
    bool m_mergesDirty = false;
    QList<QRect> m_merges; // x column, y row, width and height in cells
    int m_lastHorizontalValue = 0;
    bool m_layingOut = false;
    // Views over the same cells that paint the fixed rows, the fixed columns and their corner
    // above the scrolling cells; mouse input passes through them to the grid.
    QTableView *m_fixedRowsView = nullptr;
    QTableView *m_fixedColsView = nullptr;
    QTableView *m_fixedCornerView = nullptr;
};

} // namespace platform::controls
