#pragma once

// The editable grid: a flex grid with a type per column (text, password, combo, check,
// button), in-place editors that open on entering a cell, one drop-down list shared by the
// combo columns, and the real texts of the password column kept apart from the "*" that its
// cells show. Errors of the inner grid reach the caller as platform::com::AutomationError.
// GUI thread only.

#include <QPixmap>
#include <QStringList>
#include <QWidget>

#include <memory>

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProxyStyle;

namespace platform::com {
class PropertyBag;
}
namespace platform::controls {
class FlexGrid;
}

namespace zemgrid {

enum ColumnTypeSettings {
    flexDefault = 0,
    flexText = 1,
    flexPassword = 2,
    flexCombo = 3,
    flexCheck = 4,
    flexButton = 5,
};

enum AppearanceConstants { aprFlat = 0, apr3D = 1 };
enum BorderStyleConstants { brdNone = 0, brdFixedSingle = 1 };

class ComboButton;

class Grid final : public QWidget
{
    Q_OBJECT

public:
    explicit Grid(QWidget *parent = nullptr);
    ~Grid() override;

    // The inner grid, for the members handed straight through (ColWidth, ColAlignment,
    // RowHeight, TopRow, CellLeft ...).
    platform::controls::FlexGrid *flxGrid() const { return m_flex; }

    int Rows() const;
    void SetRows(int rows);
    int Cols() const;
    void SetCols(int cols);
    int FixedRows() const;
    void SetFixedRows(int rows);
    int FixedCols() const;
    void SetFixedCols(int cols);
    int Row() const;
    void SetRow(int row);
    int Col() const;
    void SetCol(int col);
    int ColWidth(int col) const;
    void SetColWidth(int col, int twips);
    int ColAlignment(int col) const;
    void SetColAlignment(int col, int alignment);

    // Cell-level and indexed members of the inner grid. Sizes and widths are whole points
    // (the nearest, halves to even). Clip writes go through the cell writer, so that a
    // password column keeps its real texts and shows "*".
    QString CellFontName() const;
    void SetCellFontName(const QString &name);
    qint32 CellFontSize() const;
    void SetCellFontSize(qint32 points);
    bool CellFontBold() const;
    void SetCellFontBold(bool bold);
    bool CellFontItalic() const;
    void SetCellFontItalic(bool italic);
    bool CellFontUnderline() const;
    void SetCellFontUnderline(bool underline);
    bool CellFontStrikeThrough() const;
    void SetCellFontStrikeThrough(bool strikeThrough);
    qint32 CellFontWidth() const;
    void SetCellFontWidth(qint32 points);
    int CellTextStyle() const;
    void SetCellTextStyle(int style);
    qint32 FontWidth() const;
    void SetFontWidth(qint32 points);
    QString Clip() const;
    void SetClip(const QString &clip);
    qint32 ColData(int col) const;
    void SetColData(int col, qint32 value);
    qint32 RowData(int row) const;
    void SetRowData(int row, qint32 value);
    void SetColPosition(int col, qint32 position);
    void SetRowPosition(int row, qint32 position);
    bool MergeCol(int col) const;
    void SetMergeCol(int col, bool merge);
    bool MergeRow(int row) const;
    void SetMergeRow(int row, bool merge);
    int PictureType() const;
    void SetPictureType(int type);
    QPixmap Picture() const;
    // Sorts the data rows (FlexSortSettings); each row keeps its real password text.
    void SetSort(int sort);

    // Bad indexes throw AutomationError (subscript out of range).
    ColumnTypeSettings ColType(int col) const;
    // A second password column is refused with AutomationError (invalid call).
    void SetColType(int col, ColumnTypeSettings type);
    int ColPictureAlignment(int col) const;
    void SetColPictureAlignment(int col, int alignment);
    bool CheckValue() const;
    void SetCheckValue(bool value);

    QString Text() const;
    void SetText(const QString &text);
    QString TextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, const QString &text);

    bool WordWrap() const;
    void SetWordWrap(bool wrap);
    bool FocusOnShow() const { return m_focusOnShow; }
    void SetFocusOnShow(bool focus);
    QFont Font() const;
    void SetFont(const QFont &font);
    int Appearance() const { return m_appearance; }
    void SetAppearance(int appearance);
    int BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(int style);
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool enabled);
    // Inner-grid settings by name (BackColor as a colour value, GridLines, FocusRect ...).
    QVariant Setting(const QString &name) const;
    void SetSetting(const QString &name, const QVariant &value);

    void AddItem(const QString &item, int index = -1);
    void Clear();
    void RemoveItem(int index);
    void ComboClear();
    void ComboAddItem(const QString &item);
    void FitLastColumn();
    void Update();
    // The EnterCell method: opens the current cell's editor and raises EnterCell.
    void EnterCell_();

    // Saved properties, in their fixed order; reading skips what fails.
    void WriteProperties(platform::com::PropertyBag &bag) const;
    void ReadProperties(const platform::com::PropertyBag &bag);

    // Library-internal state, read by tests and the engine.
    int PasswordCol() const { return m_passwordCol; }
    int ListItemHeight() const { return m_listItemHeight; }
    int ListHeight() const { return m_listHeight; }
    QWidget *EditBox() const { return m_editBox; }
    QLineEdit *txtSingle() const { return m_single; }
    QPlainTextEdit *txtMulti() const { return m_multi; }
    QListWidget *lstGrid() const { return m_list; }
    QWidget *picGrid() const;
    QPixmap CheckPicture(bool ticked) const { return m_check[ticked ? 1 : 0]; }
    QPixmap ButtonPicture() const { return m_button; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void Click();
    void ClickCheck();
    void ClickButton();
    void Compare(qint32 row1, qint32 row2, int &cmp);
    void DblClick();
    void EnterCell();
    void KeyDown(int &keyCode, int &shift);
    void KeyPress(int &keyAscii);
    void KeyUp(int &keyCode, int &shift);
    void LeaveCell();
    void MouseDown(int &button, int &shift, double &x, double &y);
    void MouseMove(int &button, int &shift, double &x, double &y);
    void MouseUp(int &button, int &shift, double &x, double &y);
    void RowColChange();
    void Scroll();
    void SelChange();
    void ColChanged();
    void RowChanged();
    void ChangeText();
    // A saved property was written.
    void PropertyChanged(const QString &name);

private:
    void ConnectInnerGrid();
    void BuildPictures();
    void WriteCell(int row, int col, const QString &text);
    void FillPictureColumn(int col, const QPixmap &picture);
    void MaskPasswordColumn(int col);
    void RowsReordered(const QList<int> &from);
    void ColsReordered(const QList<int> &from);
    void HideEditors();
    void UnmaskPasswordColumn();
    QString PasswordText(int row) const;
    void SetPasswordText(int row, const QString &text);

    void OpenCellEditor();
    void OpenTextEditor(bool mask);
    void OpenComboEditor();
    void DropList(bool closesOnClick);
    void ListClicked();
    void WriteEditText();
    void EditTextChanged();
    void CommitEditor();
    void CloseEditors();
    void ToggleCheck();
    void ClearSelectedCells();
    void OnInnerEnterCell();
    void OnInnerLeaveCell();
    void OnInnerScroll();
    void OnInnerClick();
    bool IsDataCell(int row, int col) const;
    // The current cell back where it was, where a write can put it.
    void RestoreCell(int col, int row);
    // The current cell and an open editor after the rows or columns changed.
    void FollowCells();
    void OnInnerKeyDown(int &keyCode, int &shift);
    void EditorKeyDown(int keyCode);
    bool EditorKeyPress(QKeyEvent *event);
    bool ComboButtonKey(int keyCode);
    bool ListKey(int keyCode);
    void MoveByArrow(int keyCode);
    void FirstPaint();

    QString EditText() const;
    void SetEditText(const QString &text);
    int EditSelStart() const;
    int EditSelLength() const;
    void SetEditSel(int start, int length);
    bool EditVisible() const;
    QRect TwipsRect(double left, double top, double width, double height) const;

    platform::controls::FlexGrid *m_flex = nullptr;
    QLineEdit *m_single = nullptr;
    QPlainTextEdit *m_multi = nullptr;
    QListWidget *m_list = nullptr;
    ComboButton *m_dropButton = nullptr;
    std::unique_ptr<QProxyStyle> m_passwordStyle; // gives txtSingle its "*"
    QPixmap m_check[2];
    QPixmap m_button;

    QList<int> m_colTypes{0, 0, 0};
    QList<int> m_colPictureAlignments{0, 0, 0};
    int m_passwordCol = -1;
    QStringList m_passwordTexts{QString()};
    QWidget *m_editBox = nullptr; // txtSingle or txtMulti; not owned
    QString m_multiText;          // txtMulti's text as its change step last saw it
    int m_listItemHeight = 0;     // twips
    int m_listHeight = 0;         // twips, set by ComboAddItem
    bool m_listClosesOnClick = false;
    bool m_doubleClickPending = false; // until the release after DblClick
    bool m_releaseEndsDoubleClick = false; // the inner grid's next Click is that release's
    int m_lastCol = -1;
    int m_lastRow = -1;
    int m_editCol = 0;
    int m_editRow = 0;
    bool m_focusOnShow = false;
    bool m_firstPaint = true;
    int m_appearance = apr3D;
    int m_borderStyle = brdNone;
};

} // namespace zemgrid
