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

// Qt alignment flags for a flex alignment value; flexAlignGeneral is left-centred.
Qt::Alignment FlexAlignmentToQt(int alignment);

// The virtual-key code of a Qt key (VK_RETURN 13, VK_SPACE 32, VK_LEFT 37 ...), 0 for none.
int VirtualKeyFromQt(int qtKey);
// The 1 (Shift), 2 (Ctrl), 4 (Alt) mask of Qt modifiers.
int ShiftMaskFromQt(Qt::KeyboardModifiers modifiers);

class FlexGrid final : public QTableWidget
{
    Q_OBJECT

public:
    explicit FlexGrid(QWidget *parent = nullptr);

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
    // GridLines, HighLight, MergeCells, ...): kept by name and given back.
    QVariant Setting(const QString &name) const;
    void SetSetting(const QString &name, const QVariant &value);

    // Scrolls only the cells outside the fixed area, up to the fixed area's edge.
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;

    // Cell roles of the items, for the delegate.
    static constexpr int PictureRole = Qt::UserRole + 1;
    static constexpr int PictureAlignmentRole = Qt::UserRole + 2;
    static constexpr int AlignmentRole = Qt::UserRole + 3;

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
    // Views over the same cells that paint the fixed rows, the fixed columns and their corner
    // above the scrolling cells; mouse input passes through them to the grid.
    QTableView *m_fixedRowsView = nullptr;
    QTableView *m_fixedColsView = nullptr;
    QTableView *m_fixedCornerView = nullptr;
};

} // namespace platform::controls
