#pragma once

#include <QString>
#include <QWidget>

class QLineEdit;

namespace platform::controls {
class FlexGrid;
}

namespace zemviews {

// The grid of a character-set editor: a flex grid with one header row and three columns, and
// an edit box that follows the current cell and is the only way to change a cell. The two
// editors (ctlMapChar, ctlTermChar) supply the captions, length limits and sister columns.
class CharSetGrid : public QWidget
{
    Q_OBJECT

public:
    ~CharSetGrid() override;

    // Enables or disables the edit box and the grid together.
    void SetEnabled(bool enabled);
    // The header row and one empty data row.
    void Grid_Clear();

    platform::controls::FlexGrid *Grid() const { return m_grid; }
    QLineEdit *EditBox() const { return m_edit; }
    int EditedRow() const { return m_editRow; }
    int EditedCol() const { return m_editCol; }
    int FittingRows() const { return m_fittingRows; }

protected:
    // captionWidthExtra: twips added to the measured captions of columns 0 and 1.
    CharSetGrid(int captionWidthExtra, QWidget *parent);

    // Length limit of the edit box for a column; 0 means none.
    virtual int MaxLength(int col) const = 0;
    // After Change was considered: the typed text of the edited cell.
    virtual void EditTextChanged(const QString &) {}

    // A new filling: the header row with the captions and the one data row it replaces.
    void BeginRows(const QString &col0, const QString &col1, const QString &col2);
    // Appends a data row with the given texts and the data row height.
    void AppendRow(const QString &col0, const QString &col1, const QString &col2);
    // After the rows of a filling: the replaced row goes, the columns fit and the editor opens
    // on the first cell.
    void EndRows();
    // Writes an open editor's text into its cell; the editor stays open.
    void FlushEditor();
    void SizeColumns();
    void StartEdit();
    void EndEdit();
    int DataRowHeight() const;

    void resizeEvent(QResizeEvent *event) override;

signals:
    void Change();

private:
    // Removes data rows from the top until one is left.
    void KeepOneDataRow();
    void SetHeader(const QString &col0, const QString &col1, const QString &col2);
    // Removes the row that stood before the appended ones, when rows were appended.
    void DropOldRow();
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool EditKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void PlaceEditor();
    int CountVisibleRows();
    void OnEnterCell();
    void OnScroll();
    void OnTextChanged(const QString &text);
    void OnFocusChanged(QWidget *old, QWidget *now);

    platform::controls::FlexGrid *m_grid = nullptr; // child
    QLineEdit *m_edit = nullptr;                    // child
    int m_captionWidthExtra = 0;
    int m_editRow = 0;
    int m_editCol = 0;
    int m_fittingRows = 0;
    bool m_scrollGuard = false;
    bool m_focusInside = false;
    bool m_movingFocus = false; // the control itself moves the focus to the grid
    QMetaObject::Connection m_focusConnection;
};

} // namespace zemviews
