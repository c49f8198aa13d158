#pragma once

// The common-controls list view in report form: a flat QTreeView over a model of its own whose
// rows are the list items, held in one array (a sort reorders the array). Items carry a unique
// key (compared without case), a text, sub-items (the
// texts of columns 1..n), a small icon numbered in the attached ImageList, a tag, a fore
// colour, bold, an indent and a check mark. Positions (Index) count from 1, sub-items from 1
// (sub-item i is column i). Coordinates of the mouse events and of HitTest are in twips
// relative to the control's top left corner; column widths are in twips, 0 hides the column.
// Key codes are virtual-key numbers and Shift the 1/2/4 mask, as in FlexGrid.h. Events are
// signals with by-reference arguments where the control lets a handler change them; connect
// them directly. GUI thread only.
//
// Errors, as the control raises them (AutomationError): a key already present 35602, a key
// that is a number 35603, a position out of range 35600, an unknown key 35601.

#include <QAbstractItemView>
#include <QBrush>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QIcon>
#include <QListView>
#include <QString>
#include <QTreeView>
#include <QVariant>

#include <memory>
#include <vector>

namespace platform::controls {

class ImageList;
class ListView;
class ListItem;

// Error numbers of the common controls.
constexpr int ErrIndexOutOfBounds = 35600;
constexpr int ErrElementNotFound = 35601;
constexpr int ErrKeyNotUnique = 35602;
constexpr int ErrInvalidKey = 35603;

enum ListColumnAlignmentConstants { lvwColumnLeft = 0, lvwColumnRight = 1, lvwColumnCenter = 2 };
enum ListSortOrderConstants { lvwAscending = 0, lvwDescending = 1 };
enum ListLabelEditConstants { lvwAutomatic = 0, lvwManual = 1 };
enum ListViewConstants { lvwIcon = 0, lvwSmallIcon = 1, lvwList = 2, lvwReport = 3 };
// Mouse buttons of the mouse events (the 1/2/4 mask of VB).
enum MouseButtonConstants { vbLeftButton = 1, vbRightButton = 2, vbMiddleButton = 4 };

// A column of the report. Column Index 1 holds the items' own text; SubItemIndex is Index - 1.
class ColumnHeader final
{
public:
    ColumnHeader(ListView *owner, QString key);

    int Index() const { return m_index; }
    int SubItemIndex() const { return m_index - 1; }
    QString Key() const { return m_key; }
    QString Text() const;
    void SetText(const QString &text);
    // In twips; 0 hides the column, a positive width shows it again.
    double Width() const;
    void SetWidth(double twips);
    int WidthPixels() const;
    void SetWidthPixels(int pixels);
    int Alignment() const { return m_alignment; }
    void SetAlignment(int alignment);
    QVariant Tag() const { return m_tag; }
    void SetTag(const QVariant &tag) { m_tag = tag; }
    // The display place from 1 (the user may drag columns when AllowColumnReorder); setting
    // it moves the column there, the others close up. A place out of range is clamped.
    int Position() const;
    void SetPosition(int position);

    void SetIndex(int index) { m_index = index; }

private:
    friend class ListView;
    ListView *m_owner = nullptr;
    QString m_key;
    QVariant m_tag;
    int m_index = 0;
    int m_alignment = lvwColumnLeft;
    int m_widthPixels = -1; // as given; the last shown column may show wider
};

class ColumnHeaderCollection final
{
public:
    explicit ColumnHeaderCollection(ListView *owner)
        : m_owner(owner)
    {}

    int Count() const { return int(m_columns.size()); }
    // By position from 1 or by key; a bad one throws.
    ColumnHeader &Item(int index) const;
    ColumnHeader &Item(const QString &key) const;
    bool Exists(const QString &key) const;
    // Appends a column; width in twips, negative for the default width.
    ColumnHeader &Add(const QString &text = QString(), double width = -1,
                      int alignment = lvwColumnLeft, const QString &key = QString());
    void Remove(int index);
    // Removes every column; the items stay, without sub-items shown.
    void Clear();

private:
    ListView *m_owner = nullptr;
    std::vector<std::unique_ptr<ColumnHeader>> m_columns;
};

// A sub-item of an item (column Index of the item's row), as a light handle.
class ListSubItem final
{
public:
    ListSubItem(ListItem *item, int index)
        : m_item(item)
        , m_index(index)
    {}

    int Index() const { return m_index; }
    QString Text() const;
    void SetText(const QString &text);
    QColor ForeColor() const;
    void SetForeColor(const QColor &colour);
    bool Bold() const;
    void SetBold(bool bold);
    // Image number in the list's small icons, 0 for none.
    int ReportIcon() const;
    void SetReportIcon(int image);
    QVariant Tag() const;
    void SetTag(const QVariant &tag);
    // What sorting by the column compares in place of the text; empty: the text itself.
    void SetSortText(const QString &text);

private:
    ListItem *m_item = nullptr;
    int m_index = 0;
};

class ListItem final
{
public:
    ListItem(ListView *owner, QString key);
    // Takes the row out of its list.
    ~ListItem();
    ListItem(const ListItem &) = delete;
    ListItem &operator=(const ListItem &) = delete;

    ListView *Owner() const { return m_owner; }
    QString Key() const { return m_key; }
    // A new key, under the rules of Add: a key held by another item or a number throws and
    // the item keeps its key.
    void SetKey(const QString &key);
    // The position from 1 in the list's current order, 0 once removed.
    int Index() const;
    QString Text() const { return text(0); }
    void SetText(const QString &text) { setText(0, text); }
    // The text of column index (1-based); "" outside the columns.
    QString SubItems(int index) const;
    void SetSubItems(int index, const QString &text);
    ListSubItem ListSubItems(int index) { return ListSubItem(this, index); }
    // Image number in the list's small icons (ImageList entry from 1), 0 for none. A number
    // outside the image list throws when the list has images attached.
    int SmallIcon() const { return m_smallIcon; }
    void SetSmallIcon(int image);
    void SetSmallIcon(const QString &imageKey);
    QVariant Tag() const { return m_tag; }
    void SetTag(const QVariant &tag) { m_tag = tag; }
    QColor ForeColor() const;
    void SetForeColor(const QColor &colour);
    bool Bold() const;
    void SetBold(bool bold);
    // In image widths.
    int Indent() const;
    void SetIndent(int indent);
    // Setting the mark raises the list's ItemCheck when it changes, as a click does.
    bool Checked() const;
    void SetChecked(bool checked);
    bool Selected() const { return isSelected(); }
    void SetSelected(bool selected);
    void EnsureVisible();

    // The text sorting by the column compares, folded.
    QString SortText(int column) const;

    // The cells as the views read them, by column from 0.
    // The list that shows the row, nullptr once it is taken out.
    ListView *treeWidget() const;
    QVariant data(int column, int role) const;
    void setData(int column, int role, const QVariant &value);
    QString text(int column) const;
    void setText(int column, const QString &text);
    QIcon icon(int column) const { return qvariant_cast<QIcon>(data(column, Qt::DecorationRole)); }
    void setIcon(int column, const QIcon &icon) { setData(column, Qt::DecorationRole, icon); }
    QFont font(int column) const;
    void setFont(int column, const QFont &font) { setData(column, Qt::FontRole, font); }
    QBrush foreground(int column) const { return qvariant_cast<QBrush>(data(column, Qt::ForegroundRole)); }
    void setForeground(int column, const QBrush &brush) { setData(column, Qt::ForegroundRole, brush); }
    Qt::CheckState checkState(int column) const
    {
        return Qt::CheckState(data(column, Qt::CheckStateRole).toInt());
    }
    void setCheckState(int column, Qt::CheckState state) { setData(column, Qt::CheckStateRole, int(state)); }
    Qt::ItemFlags flags() const { return m_flags; }
    void setFlags(Qt::ItemFlags flags);
    bool isSelected() const;
    void setSelected(bool selected);

private:
    friend class ListItemCollection;
    friend class ListSubItem;
    friend class ListView;
    struct Value
    {
        int column;
        int role;
        QVariant value;
    };
    ListView *m_owner = nullptr;
    int m_row = -1; // the row in the list (a hint once rows moved), -1 when not in it
    QString m_key;
    QVariant m_tag;
    int m_smallIcon = 0;
    Qt::ItemFlags m_flags;
    // The texts by column; a change tells the model of the one cell, or nothing under the
    // list's redraw lock.
    std::vector<QString> m_texts;
    std::vector<Value> m_values; // the other roles of the cells that have them
    std::unique_ptr<QHash<int, QVariant>> m_subTags;
    // Keeps the value; true when it changed.
    bool Store(int column, int role, const QVariant &value);
    void SetCellText(int column, const QString &text);
    void Changed(int column, int role);
};

class ListItemCollection final
{
public:
    explicit ListItemCollection(ListView *owner)
        : m_owner(owner)
    {}

    int Count() const;
    // By position from 1 or by key; a bad one throws.
    ListItem &Item(int index) const;
    ListItem &Item(const QString &key) const;
    // A QVariant holding a number counts as a position, else as a key.
    ListItem &Item(const QVariant &index) const;
    bool Exists(const QString &key) const { return Find(key) != nullptr; }
    // The item under the key, nullptr when there is none; never throws.
    ListItem *Find(const QString &key) const;
    // Appends an item (into its sorted place while the list is Sorted). The key may be empty;
    // a duplicate or numeric key throws and adds nothing.
    ListItem &Add(const QString &key = QString(), const QString &text = QString(),
                  int smallIcon = 0);
    // Inserts before position index (1 .. Count + 1).
    ListItem &Insert(int index, const QString &key = QString(), const QString &text = QString(),
                     int smallIcon = 0);
    void Remove(int index);
    void Remove(const QString &key);
    void Remove(ListItem *item);
    void Clear();

private:
    friend class ListView;
    friend class ListItem;
    // The folded key; throws for a bad or taken one.
    QString CheckKey(const QString &key) const;
    void Rekey(ListItem *item, const QString &key);
    void Forget(ListItem *item);
    ListItem &Place(ListItem *item, int offset);
    ListView *m_owner = nullptr;
    QHash<QString, ListItem *> m_byKey;
};

class ListView final : public QTreeView
{
    Q_OBJECT

public:
    explicit ListView(QWidget *parent = nullptr);
    ~ListView() override;

    // The rows as a tree widget gives them: from 0, nullptr outside.
    int topLevelItemCount() const;
    ListItem *topLevelItem(int row) const;
    int indexOfTopLevelItem(const ListItem *item) const;
    int columnCount() const;
    ListItem *currentItem() const;
    void setCurrentItem(ListItem *item);
    void setCurrentItem(ListItem *item, int column);
    void setCurrentItem(ListItem *item, int column, QItemSelectionModel::SelectionFlags command);
    QList<ListItem *> selectedItems() const;
    ListItem *itemAt(const QPoint &viewportPoint) const;
    ListItem *itemAt(int x, int y) const { return itemAt(QPoint(x, y)); }
    QRect visualItemRect(const ListItem *item) const;
    void scrollToItem(const ListItem *item, ScrollHint hint = EnsureVisible);
    QModelIndex indexFromItem(const ListItem *item, int column = 0) const;
    ListItem *itemFromIndex(const QModelIndex &index) const;
    // The rows whose text in the column matches (Qt::MatchExactly, MatchContains, ...).
    QList<ListItem *> findItems(const QString &text, Qt::MatchFlags flags, int column = 0) const;
    // The caption of a column from 0.
    QString headerText(int column) const;

    ColumnHeaderCollection &ColumnHeaders() { return m_columns; }
    const ColumnHeaderCollection &ColumnHeaders() const { return m_columns; }
    ListItemCollection &ListItems() { return m_items; }
    const ListItemCollection &ListItems() const { return m_items; }

    // The small icons; not owned, must outlive the list (or be detached first).
    ImageList *SmallIcons() const { return m_smallIcons; }
    void SetSmallIcons(ImageList *images);

    // The large icons of the Icon style, numbered as the small ones; not owned, as SmallIcons.
    ImageList *Icons() const { return m_icons; }
    void SetIcons(ImageList *images);

    // The style: large icons with the name below (lvwIcon), small icons in rows (lvwSmallIcon)
    // or in columns (lvwList), or the report table with its headers (lvwReport).
    int View() const { return m_view; }
    void SetView(int view);

    // The rectangle of an item as the current style shows it, in the viewport of ItemArea.
    QRect ItemRect(const ListItem *item) const;
    // The widget that shows the items in the current style (the viewport of the report table
    // or of the icon view).
    QWidget *ItemArea() const;

    bool Checkboxes() const { return m_checkboxes; }
    void SetCheckboxes(bool on);
    bool MultiSelect() const;
    void SetMultiSelect(bool on);
    // True: the selection is not shown while the list has no focus.
    bool HideSelection() const { return m_hideSelection; }
    void SetHideSelection(bool hide);
    bool FullRowSelect() const { return m_fullRowSelect; }
    void SetFullRowSelect(bool on);
    bool GridLines() const { return m_gridLines; }
    void SetGridLines(bool on);
    bool AllowColumnReorder() const;
    void SetAllowColumnReorder(bool allow);
    bool HideColumnHeaders() const { return isHeaderHidden(); }
    void SetHideColumnHeaders(bool hide) { setHeaderHidden(hide); }
    int LabelEdit() const { return m_labelEdit; }
    void SetLabelEdit(int mode);

    // The current item (focused and selected), nullptr for none. Setting nullptr clears the
    // selection; setting an item selects it without raising ItemClick.
    ListItem *SelectedItem() const;
    void SetSelectedItem(ListItem *item);

    // Sorting by column text; SortKey is the sub-item index (0 the items' own text).
    bool Sorted() const { return m_sorted; }
    void SetSorted(bool sorted);
    int SortKey() const { return m_sortKey; }
    void SetSortKey(int subItemIndex);
    int SortOrder() const { return m_sortOrder; }
    void SetSortOrder(int order);
    // Key and order at once, Sorted on: one sort.
    void SetSort(int subItemIndex, int order);
    // A long list sorts over several turns of the event loop, under the wait cursor; until it
    // is done the rows keep their order before it. Reading an item by position, adding one
    // and Index finish it at once. SortDone is raised once the rows are in order.
    bool SortRunning() const { return m_sortJob != nullptr; }
    void FinishSort();

    // The item at (x, y) twips from the control's top left corner, nullptr for none.
    ListItem *HitTest(double x, double y) const;
    ListItem *HitTestPixels(const QPoint &controlPoint) const;

    // Starts the in-place edit of the current item's text (BeforeLabelEdit first).
    void StartLabelEdit();
    bool IsEditingLabel() const { return state() == EditingState; }

    // Redraw lock for bulk fills; nests.
    void SetRedraw(bool on);
    class RedrawLock final
    {
    public:
        explicit RedrawLock(ListView *list);
        ~RedrawLock();
        RedrawLock(const RedrawLock &) = delete;
        RedrawLock &operator=(const RedrawLock &) = delete;

    private:
        ListView *m_list;
    };

    // Width of one indent step in pixels: the small icons' width, 16 without images.
    int IndentWidth() const;

signals:
    // As a tree widget raises them.
    void itemSelectionChanged();
    void currentItemChanged(platform::controls::ListItem *current, platform::controls::ListItem *previous);
    void itemClicked(platform::controls::ListItem *item, int column);
    void itemDoubleClicked(platform::controls::ListItem *item, int column);
    void itemChanged(platform::controls::ListItem *item, int column);

    void ItemClick(platform::controls::ListItem *item);
    void ItemCheck(platform::controls::ListItem *item);
    void Click();
    void DblClick();
    void MouseDown(int button, int shift, double x, double y);
    void MouseUp(int button, int shift, double x, double y);
    void KeyDown(int &keyCode, int shift);
    void KeyUp(int &keyCode, int shift);
    void ColumnClick(platform::controls::ColumnHeader *column);
    void SortDone();
    void BeforeLabelEdit(bool &cancel);
    void AfterLabelEdit(bool &cancel, QString &newString);

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    friend class ColumnHeader;
    friend class ColumnHeaderCollection;
    friend class ListItem;
    friend class ListItemCollection;
    friend class ListSubItem;
    class Delegate;
    class Model;
    struct SortJob;

    // The row of an item of the list, -1 for none; renumbers the rows when they moved.
    int RowOf(const ListItem *item) const;
    void InsertRow(int row, ListItem *item);
    void RemoveRow(ListItem *item);
    void CellChanged(ListItem *item, int column, int role);

    QIcon SmallIcon(int image) const;
    void SyncColumnCount();
    // Gives every shown column its own width and the last one also the room left of the
    // viewport, so that the header leaves no empty strip.
    void FitColumns();
    void ApplySort();
    // Works on the running sort for at most budgetMs (negative: until it is done).
    void StepSort(qint64 budgetMs);
    void CancelSort();
    void ShowSortIndicator();
    void ApplySelectionLook();
    void RaiseMouse(QMouseEvent *event, bool down);
    void RaiseMouseAt(QMouseEvent *event, const QPoint &inControl, bool down);
    // Raises KeyDown or KeyUp; true when the handler swallowed the key.
    bool SwallowKey(QKeyEvent *event, bool down);
    QIcon LargeIcon(int image) const;
    friend class IconView;
    bool CommitLabel(ListItem *item, QString &text);
    // The row a selection with Shift starts from: set by a move or click without Shift and by
    // selecting from code; it goes with its row and is gone with it.
    void SetAnchor(const QModelIndex &index);
    // With several rows selectable: the rows from the anchor (else from where the focus was)
    // to the focus become the selection, and only they.
    void SelectFromAnchor(const QModelIndex &previous);
    // The leftmost column on screen, -1 when every column is hidden.
    int FirstShownColumn() const;

    Model *m_model = nullptr;
    ColumnHeaderCollection m_columns{this};
    ListItemCollection m_items{this};
    ImageList *m_smallIcons = nullptr;
    ImageList *m_icons = nullptr;
    QListView *m_iconView = nullptr;
    int m_view = lvwReport;
    mutable QHash<int, QIcon> m_iconCache;
    mutable QHash<int, QIcon> m_largeIconCache;
    Delegate *m_delegate = nullptr;
    std::unique_ptr<SortJob> m_sortJob;
    QPersistentModelIndex m_anchor; // column 0 of its row
    quint64 m_rowsGeneration = 0; // counts the changes of the rows' set and order
    int m_redrawLocks = 0;
    int m_sortKey = 0;
    int m_sortOrder = lvwAscending;
    int m_labelEdit = lvwManual;
    bool m_sorted = false;
    bool m_checkboxes = false;
    bool m_hideSelection = true;
    bool m_fullRowSelect = false;
    bool m_gridLines = false;
    bool m_quietChecks = false;
    bool m_fitting = false;
    bool m_quietTexts = false; // cells changed under the redraw lock, not told yet
};

} // namespace platform::controls
