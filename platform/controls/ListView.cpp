// The list view itself: columns shown, icons, check boxes, sorting, label editing, events.

#include "platform/controls/ListView.h"
#include "platform/controls/ListView_p.h"

#include "platform/com/AutomationError.h"
#include "platform/controls/ImageList.h"
#include "platform/win/Keys.h"
#include "platform/win/Twips.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QSet>
#include <QStyledItemDelegate>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace platform::controls {

using platform::com::AutomationError;
using detail::ColumnAlignmentToQt;
using detail::ElementNotFound;
using detail::IndentRole;
using platform::win::MouseButtonMask;
using platform::win::ShiftMaskFromQt;
using platform::win::VirtualKeyFromQt;

// Column alignment, the indent of the first column, grid lines and the label edit's hook.
class ListView::Delegate final : public QStyledItemDelegate
{
public:
    explicit Delegate(ListView *list)
        : QStyledItemDelegate(list)
        , m_list(list)
    {}

    // The cell's room right of its indent: where the box, icon and text go.
    QStyleOptionViewItem Indented(const QStyleOptionViewItem &option, const QModelIndex &index) const
    {
        // Works on a copy, so that callers can still use the full cell. With an indent of 2 and
        // small icons 16 pixels wide, the left edge moves 32 pixels to the right; other columns
        // and indents of 0 or less keep their rectangle.
        QStyleOptionViewItem shifted = option;
        if (index.column() == 0) {
            const int indent = index.data(IndentRole).toInt();
            if (indent > 0)
                shifted.rect.setLeft(shifted.rect.left() + indent * m_list->IndentWidth());
        }
        return shifted;
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        QStyledItemDelegate::paint(painter, Indented(option, index), index);
        if (m_list->m_gridLines) {
            painter->save();
            painter->setPen(option.palette.color(QPalette::Midlight));
            // The lines use the rectangle before indenting, so they run across the whole cell.
            // Only the bottom and right edges are drawn; the top and left ones come from the
            // neighbouring cells.
            painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
            painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
            painter->restore();
        }
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // Adds the same indent that Indented takes away, so that a column sized to its contents
        // still has room for the text.
        if (index.column() == 0)
            size.rwidth() += qMax(0, index.data(IndentRole).toInt()) * m_list->IndentWidth();
        return size;
    }

    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override
    {
        QStyledItemDelegate::updateEditorGeometry(editor, Indented(option, index), index);
    }

    // A click toggles the check box where it is drawn, right of the indent.
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override
    {
        return QStyledItemDelegate::editorEvent(event, model, Indented(option, index), index);
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override
    {
        // A handler that opens a dialog takes the focus from the editor, which commits again.
        if (m_committing)
            return;
        auto *line = qobject_cast<QLineEdit *>(editor);
        ListItem *item = m_list->itemFromIndex(index);
        if (!line || !item)
            return;
        m_committing = true;
        QString text = line->text();
        // The text goes by reference, so what is stored below is the text as CommitLabel leaves
        // it, not necessarily what was typed.
        const bool accepted = m_list->CommitLabel(item, text);
        m_committing = false;
        if (accepted)
            model->setData(index, text, Qt::EditRole);
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const int column = index.column();
        // Model columns count from 0 and m_columns from 1, so model column 2 is Item(3). Column 0
        // keeps the alignment set by the base class.
        if (column > 0 && column < m_list->m_columns.Count())
            option->displayAlignment = ColumnAlignmentToQt(m_list->m_columns.Item(column + 1).Alignment());
    }

private:
    ListView *m_list;
    mutable bool m_committing = false;
};

// The styles other than the report: the list's own items, selection and events, shown by a
// QListView laid over the table.
class IconView final : public QListView
{
public:
    explicit IconView(ListView *list)
        : QListView(list)
        , m_list(list)
    {
        // The view shares the model and the selection model of the list, so the current item and
        // the selection carry over between styles. setModel gives the view a selection model of
        // its own, which is why the shared one has to be set after it.
        setModel(list->model());
        setSelectionModel(list->selectionModel());
        setModelColumn(0);
        setEditTriggers(NoEditTriggers);
        setMovement(Static);
        setResizeMode(Adjust);
        setWrapping(true);
        setFrameShape(QFrame::NoFrame);
        setTextElideMode(Qt::ElideRight);
        setItemDelegate(new Delegate(list, this));
        QAbstractItemModel *items = list->model();
        for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
            connect(items, signal, this, [this] { FitGrid(); });
        connect(items, &QAbstractItemModel::dataChanged, this, [this] { FitGrid(); });
        connect(items, &QAbstractItemModel::modelReset, this, [this] { FitGrid(); });
    }

    // Large icons stand in cells as wide as the longest name, so that names show whole.
    void FitGrid()
    {
        // The other styles have no grid. The connections made in the constructor call this on
        // every change of the rows, so it must return early for them.
        if (m_view != lvwIcon)
            return;
        const QFontMetrics metrics(font());
        const int side = iconSize().width();
        // With icons of 32 pixels and an average character of 6, the cell is at least 96 wide. A
        // name 150 pixels long widens it to 166, and the cap below stops at 240, so one very long
        // name cannot stretch all the cells.
        int widest = qMax(side * 3, metrics.averageCharWidth() * 12);
        QAbstractItemModel *items = model();
        for (int row = 0; row < items->rowCount(); ++row)
            widest = qMax(widest, metrics.horizontalAdvance(items->index(row, 0).data().toString()) + 16);
        widest = qMin(widest, metrics.averageCharWidth() * 40);
        const QSize grid(widest, side + metrics.lineSpacing() * 2 + 12);
        // Setting the grid makes the view lay out its items again, so an unchanged size is left
        // alone.
        if (grid != gridSize())
            setGridSize(grid);
    }

    void ApplyStyle(int view)
    {
        setSelectionMode(m_list->selectionMode());
        const QFontMetrics metrics(font());
        if (view == lvwIcon) {
            const ImageList *large = m_list->m_icons;
            const int side = large && large->ImageWidth() > 0 ? large->ImageWidth() : 32;
            // Changing the view mode also resets layout properties that were not set explicitly,
            // so it comes before the flow, the spacing and the wrapping.
            setViewMode(IconMode);
            setFlow(LeftToRight);
            setIconSize(QSize(side, side));
            setWordWrap(true);
            setSpacing(0);
        } else {
            setViewMode(ListMode);
            setFlow(view == lvwList ? TopToBottom : LeftToRight);
            setIconSize(m_list->iconSize());
            setWordWrap(false);
            // An empty size switches the grid off, and the items take their own sizes again after
            // the Icon style.
            setGridSize(QSize());
            setSpacing(2);
        }
        setWrapping(true);
        // Must be set before FitGrid, which does nothing unless m_view is lvwIcon.
        m_view = view;
        FitGrid();
        doItemsLayout();
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        // The order is MouseDown, then the change of selection by the base class, then ItemClick.
        // A handler of ItemClick thus finds the new selection, while one of MouseDown still sees
        // the old.
        m_list->RaiseMouseAt(event, ToList(event), true);
        QListView::mousePressEvent(event);
        emitItemClick(indexAt(event->position().toPoint()));
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        QListView::mouseReleaseEvent(event);
        emit m_list->Click();
        m_list->RaiseMouseAt(event, ToList(event), false);
    }

    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        // The base class is not called, as in the report style: the second press raises MouseDown
        // and DblClick and nothing else.
        m_list->RaiseMouseAt(event, ToList(event), true);
        emit m_list->DblClick();
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        if (m_list->SwallowKey(event, true))
            return;
        // ItemClick is raised for keys too, but only when they move the current item; at the end
        // of the list an arrow key raises none.
        const QModelIndex before = currentIndex();
        QListView::keyPressEvent(event);
        if (currentIndex() != before)
            emitItemClick(currentIndex());
        // The list has raised the key already; passed on to it, it would raise it again.
        event->accept();
    }

    void keyReleaseEvent(QKeyEvent *event) override
    {
        if (!m_list->SwallowKey(event, false))
            QListView::keyReleaseEvent(event);
    }

    // The list's own watchers learn that it has the focus.
    void focusInEvent(QFocusEvent *event) override
    {
        QListView::focusInEvent(event);
        // The focus rests with this view, the focus proxy of the list, so the list gets no event
        // of its own. sendEvent delivers before it returns, so the event can live on the stack.
        QFocusEvent own(QEvent::FocusIn, event->reason());
        QCoreApplication::sendEvent(m_list, &own);
    }

private:
    // The large icons in place of the small ones in the Icon style.
    class Delegate final : public QStyledItemDelegate
    {
    public:
        Delegate(ListView *list, QObject *parent)
            : QStyledItemDelegate(parent)
            , m_list(list)
        {}

    protected:
        void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
        {
            QStyledItemDelegate::initStyleOption(option, index);
            // Done before the test of the style, so none of the styles shown by this view draws a
            // check box.
            option->features &= ~QStyleOptionViewItem::HasCheckIndicator;
            if (m_list->m_view != lvwIcon)
                return;
            option->displayAlignment = Qt::AlignHCenter | Qt::AlignTop;
            ListItem *item = m_list->itemFromIndex(index);
            // The item's small icon number also picks the entry of the large list. Where that list
            // has no such entry, the icon set by the base class stays.
            const QIcon large = item ? m_list->LargeIcon(item->SmallIcon()) : QIcon();
            if (!large.isNull()) {
                option->icon = large;
                // Not null here: LargeIcon returns a null icon when no list is set.
                const ImageList *images = m_list->m_icons;
                option->decorationSize = QSize(images->ImageWidth(), images->ImageHeight());
            }
        }

    private:
        ListView *m_list;
    };

    QPoint ToList(QMouseEvent *event) const
    {
        // Event positions are relative to the viewport of this view, while the mouse events of the
        // list count from the corner of the whole control.
        return viewport()->mapTo(m_list, event->position().toPoint());
    }

    void emitItemClick(const QModelIndex &index)
    {
        // A click on empty space has no item and raises nothing.
        if (ListItem *item = m_list->itemFromIndex(index))
            emit m_list->ItemClick(item);
    }

    ListView *m_list;
    int m_view = lvwReport;
};

// ---- The rows ------------------------------------------------------------------------------

int ListView::topLevelItemCount() const
{
    return int(m_model->rows.size());
}

ListItem *ListView::topLevelItem(int row) const
{
    return row >= 0 && size_t(row) < m_model->rows.size() ? m_model->rows[size_t(row)] : nullptr;
}

int ListView::indexOfTopLevelItem(const ListItem *item) const
{
    // An item of another list, or of none, has no row here; the owner is checked before the model
    // is asked for the row.
    return item && item->m_owner == this ? RowOf(item) : -1;
}

int ListView::columnCount() const
{
    return m_model->columns;
}

int ListView::RowOf(const ListItem *item) const
{
    return m_model->RowOf(item);
}

QModelIndex ListView::indexFromItem(const ListItem *item, int column) const
{
    const int row = indexOfTopLevelItem(item);
    if (row < 0 || column < 0 || column >= m_model->columns)
        return QModelIndex();
    return m_model->Cell(const_cast<ListItem *>(item), row, column);
}

ListItem *ListView::itemFromIndex(const QModelIndex &index) const
{
    // An index of another model must not reach ItemOf, so it counts as no item, just like an
    // invalid one.
    if (!index.isValid() || index.model() != m_model)
        return nullptr;
    return Model::ItemOf(index);
}

ListItem *ListView::currentItem() const
{
    return itemFromIndex(currentIndex());
}

void ListView::setCurrentItem(ListItem *item)
{
    setCurrentItem(item, 0);
}

void ListView::setCurrentItem(ListItem *item, int column)
{
    setCurrentIndex(indexFromItem(item, column));
}

void ListView::setCurrentItem(ListItem *item, int column, QItemSelectionModel::SelectionFlags command)
{
    selectionModel()->setCurrentIndex(indexFromItem(item, column), command);
}

QList<ListItem *> ListView::selectedItems() const
{
    // In the order of the selection, each row once, none hidden.
    QList<ListItem *> items;
    // Whole rows are selected, so the selection holds one index per column: a selected row of
    // three columns turns up three times.
    QSet<const ListItem *> seen;
    for (const QModelIndex &index : selectionModel()->selectedIndexes()) {
        ListItem *item = itemFromIndex(index);
        if (!item || seen.contains(item) || isRowHidden(index.row(), QModelIndex()))
            continue;
        seen.insert(item);
        items.push_back(item);
    }
    return items;
}

ListItem *ListView::itemAt(const QPoint &viewportPoint) const
{
    return itemFromIndex(indexAt(viewportPoint));
}

QRect ListView::visualItemRect(const ListItem *item) const
{
    // Across the columns shown, from the first on screen to the last.
    const QModelIndex base = indexFromItem(item, 0);
    if (!base.isValid())
        return QRect();
    const QHeaderView *columns = header();
    // logicalIndexAt adds the scroll offset to the position it is given, so the offset is taken
    // off first. With an offset of 50 and a length of 300, the positions -50 and 249 stand for 0
    // and 299, the first and last pixel of the columns, even when scrolled.
    const int first = columns->logicalIndexAt(-columns->offset());
    const int last = columns->logicalIndexAt(columns->length() - columns->offset() - 1);
    return visualRect(base.sibling(base.row(), first)) | visualRect(base.sibling(base.row(), last));
}

void ListView::scrollToItem(const ListItem *item, ScrollHint hint)
{
    const QModelIndex index = indexFromItem(item, 0);
    if (index.isValid())
        scrollTo(index, hint);
}

QList<ListItem *> ListView::findItems(const QString &text, Qt::MatchFlags flags, int column) const
{
    QList<ListItem *> items;
    if (m_model->rows.empty() || column < 0 || column >= m_model->columns)
        return items;
    // The search starts from a cell in row 0, which is why an empty list returns earlier. The -1
    // asks for all matches, and the recursive flag is dropped because the rows have no children.
    const QModelIndexList found = m_model->match(m_model->index(0, column), Qt::DisplayRole, text, -1,
                                                 flags & ~Qt::MatchRecursive);
    for (const QModelIndex &index : found)
        items.push_back(itemFromIndex(index));
    return items;
}

QString ListView::headerText(int column) const
{
    return m_model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

void ListView::InsertRow(int row, ListItem *item)
{
    m_model->Insert(row, item);
}

void ListView::RemoveRow(ListItem *item)
{
    const int row = RowOf(item);
    if (row >= 0)
        m_model->Remove(row);
}

void ListView::CellChanged(ListItem *item, int column, int role)
{
    // While redrawing is off, changes are only noted. SetRedraw then sends one notice for all
    // cells when the last lock goes, instead of one for each change.
    if (m_redrawLocks > 0) {
        m_quietTexts = true;
        return;
    }
    const QModelIndex cell = indexFromItem(item, column);
    if (cell.isValid())
        emit m_model->dataChanged(cell, cell, role == Qt::DisplayRole || role == Qt::EditRole
                                                  ? QList<int>{Qt::DisplayRole, Qt::EditRole}
                                                  : QList<int>{role});
}

// ---- ListView ------------------------------------------------------------------------------

ListView::ListView(QWidget *parent)
    : QTreeView(parent)
    , m_model(new Model(this))
{
    // Comes first because setModel creates the selection model to which the connections below
    // attach.
    setModel(m_model);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    // Lets the view measure one row and use its height for the rest, which matters for long lists.
    setUniformRowHeights(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAllColumnsShowFocus(true);
    header()->setStretchLastSection(false); // FitColumns stretches it, never below its width
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(false);
    header()->setSectionsMovable(false);
    m_delegate = new Delegate(this);
    setItemDelegate(m_delegate);
    // FitColumns changes widths with m_fitting set, so the widths it gives are not recorded as the
    // columns' own, and it is not called again from within itself.
    connect(header(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        // Size 0 is a column going hidden, whose hide is not complete yet: its caller fits.
        if (m_fitting || size <= 0)
            return;
        // A width set from outside or dragged by the user becomes the column's own.
        if (section < m_columns.Count())
            m_columns.Item(section + 1).m_widthPixels = size;
        FitColumns();
    });
    connect(header(), &QHeaderView::sectionMoved, this, [this] { FitColumns(); });
    connect(header(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (section >= 0 && section < m_columns.Count())
            emit ColumnClick(&m_columns.Item(section + 1));
    });
    SetHideSelection(true);
    // The tree widget's own signals.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { emit itemSelectionChanged(); });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current, const QModelIndex &previous) {
                emit currentItemChanged(itemFromIndex(current), itemFromIndex(previous));
            });
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        if (ListItem *item = itemFromIndex(index))
            emit itemClicked(item, index.column());
    });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (ListItem *item = itemFromIndex(index))
            emit itemDoubleClicked(item, index.column());
    });
    // A notice covering many cells is passed on as one itemChanged, for its top left cell.
    connect(m_model, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex &topLeft) {
        if (ListItem *item = itemFromIndex(topLeft))
            emit itemChanged(item, topLeft.column());
    });
    // A sort that runs over several events starts again on the rows of now when they change.
    QAbstractItemModel *rows = m_model;
    // StepSort compares this counter with the number its job started from; any difference makes it
    // collect the rows again, so it never works on pointers to removed rows.
    const auto changed = [this] { ++m_rowsGeneration; };
    connect(rows, &QAbstractItemModel::rowsInserted, this, changed);
    connect(rows, &QAbstractItemModel::rowsRemoved, this, changed);
    connect(rows, &QAbstractItemModel::rowsMoved, this, changed);
    connect(rows, &QAbstractItemModel::layoutChanged, this, changed);
    connect(rows, &QAbstractItemModel::modelReset, this, changed);
}

ListView::~ListView()
{
    // Without this, the signals sent while the rows go would run the handlers above on a list
    // already being destroyed.
    disconnect(m_model, nullptr, this, nullptr);
    // The job holds plain pointers to the items and may hold the wait cursor, so it ends before
    // the items are cleared.
    CancelSort();
    // The items reach back into the key table while they go.
    m_items.Clear();
}

void ListView::SetSmallIcons(ImageList *images)
{
    m_smallIcons = images;
    // The cache goes by entry number, and the same number means another picture in the new list.
    m_iconCache.clear();
    // Folds the notices of all the icons set below into one and repaints once, when the lock goes
    // at the end of the method.
    RedrawLock lock(this);
    for (ListItem *item : m_model->rows) {
        if (item->m_smallIcon != 0)
            item->setIcon(0, SmallIcon(item->m_smallIcon));
    }
    if (images && images->ImageWidth() > 0)
        setIconSize(QSize(images->ImageWidth(), images->ImageHeight()));
}

namespace {

// Entry image of the list, made an icon once.
QIcon CachedIcon(const ImageList *images, QHash<int, QIcon> &cache, int image)
{
    // Numbers outside 1 to Count give a null icon here, before the cache is asked, so Item below
    // is not reached with a number that would make it throw. An item with icon 0 simply has no
    // icon.
    if (image <= 0 || !images || image > images->Images().Count())
        return QIcon();
    const auto cached = cache.constFind(image);
    if (cached != cache.constEnd())
        return cached.value();
    QIcon icon(images->Images().Item(image).ExtractIcon());
    cache.insert(image, icon);
    return icon;
}

} // namespace

QIcon ListView::SmallIcon(int image) const
{
    return CachedIcon(m_smallIcons, m_iconCache, image);
}

void ListView::SetIcons(ImageList *images)
{
    m_icons = images;
    m_largeIconCache.clear();
    // The size of the large icons decides the cells of the Icon style, so the style is applied
    // again.
    if (m_iconView)
        static_cast<IconView *>(m_iconView)->ApplyStyle(m_view);
}

QIcon ListView::LargeIcon(int image) const
{
    return CachedIcon(m_icons, m_largeIconCache, image);
}

void ListView::SetView(int view)
{
    // A value outside the known styles falls back to the report.
    view = view >= lvwIcon && view <= lvwReport ? view : lvwReport;
    m_view = view;
    if (view == lvwReport) {
        if (m_iconView) {
            // The proxy goes first, or the setFocus below would be handed back to the view just
            // hidden. The focus is read before hide(), because hiding a widget takes its focus
            // away.
            setFocusProxy(nullptr);
            const bool focused = m_iconView->hasFocus();
            m_iconView->hide();
            if (focused)
                setFocus(Qt::OtherFocusReason);
        }
        return;
    }
    // Made on first use and then kept; a return to the report only hides it.
    if (!m_iconView)
        m_iconView = new IconView(this);
    // hasFocus() follows the focus proxy, so this also holds when one icon style replaces another
    // and the focus is already in the icon view.
    const bool focused = hasFocus();
    static_cast<IconView *>(m_iconView)->ApplyStyle(view);
    m_iconView->setGeometry(contentsRect());
    m_iconView->raise();
    m_iconView->show();
    setFocusProxy(m_iconView);
    if (focused)
        m_iconView->setFocus(Qt::OtherFocusReason);
}

QWidget *ListView::ItemArea() const
{
    return m_view != lvwReport && m_iconView ? m_iconView->viewport() : viewport();
}

QRect ListView::ItemRect(const ListItem *item) const
{
    if (!item)
        return QRect();
    // The rectangle is in the coordinates of the widget that ItemArea returns for the same style.
    if (m_view != lvwReport && m_iconView)
        return m_iconView->visualRect(indexFromItem(item, 0));
    return visualItemRect(item);
}

int ListView::IndentWidth() const
{
    return m_smallIcons && m_smallIcons->ImageWidth() > 0 ? m_smallIcons->ImageWidth() : 16;
}

void ListView::SetCheckboxes(bool on)
{
    if (on == m_checkboxes)
        return;
    m_checkboxes = on;
    m_quietChecks = true;
    RedrawLock lock(this);
    for (ListItem *item : m_model->rows) {
        // Switching on starts every row unchecked. Switching off has to remove the state as well
        // as the flag, because the delegate draws a box wherever a check state is present, even an
        // unchecked one.
        if (on) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, Qt::Unchecked);
        } else {
            item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
            item->setData(0, Qt::CheckStateRole, QVariant());
        }
    }
    m_quietChecks = false;
}

bool ListView::MultiSelect() const
{
    return selectionMode() == QAbstractItemView::ExtendedSelection;
}

void ListView::SetMultiSelect(bool on)
{
    setSelectionMode(on ? QAbstractItemView::ExtendedSelection
                        : QAbstractItemView::SingleSelection);
    // The views share the selection but not the selection mode, so both have to be set.
    if (m_iconView)
        m_iconView->setSelectionMode(selectionMode());
}

void ListView::SetHideSelection(bool hide)
{
    m_hideSelection = hide;
    ApplySelectionLook();
}

void ListView::ApplySelectionLook()
{
    // Away from macOS, Qt paints the rows of a view without the focus in the inactive colours, so
    // only that group changes. Base and text colours make a selected row look like any other;
    // button colours keep it visible but muted.
    QPalette look = palette();
    if (m_hideSelection) {
        look.setColor(QPalette::Inactive, QPalette::Highlight,
                      look.color(QPalette::Inactive, QPalette::Base));
        look.setColor(QPalette::Inactive, QPalette::HighlightedText,
                      look.color(QPalette::Inactive, QPalette::Text));
    } else {
        look.setColor(QPalette::Inactive, QPalette::Highlight,
                      look.color(QPalette::Inactive, QPalette::Button));
        look.setColor(QPalette::Inactive, QPalette::HighlightedText,
                      look.color(QPalette::Inactive, QPalette::ButtonText));
    }
    setPalette(look);
}

void ListView::SetFullRowSelect(bool on)
{
    m_fullRowSelect = on;
    setAllColumnsShowFocus(on);
}

void ListView::SetGridLines(bool on)
{
    m_gridLines = on;
    viewport()->update();
}

void ListView::SetLabelEdit(int mode)
{
    // Any value other than lvwAutomatic means manual, where no click or key opens the editor but
    // StartLabelEdit still does.
    m_labelEdit = mode == lvwAutomatic ? lvwAutomatic : lvwManual;
    setEditTriggers(m_labelEdit == lvwAutomatic
                        ? QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed
                        : QAbstractItemView::NoEditTriggers);
}

ListItem *ListView::SelectedItem() const
{
    // The current item wins when several are selected. It can be current without being selected,
    // for instance after a Ctrl+click took it out, and then the first visible selected item is
    // returned.
    ListItem *current = currentItem();
    if (current && current->isSelected())
        return current;
    const QList<ListItem *> selected = selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

void ListView::SetSelectedItem(ListItem *item)
{
    if (!item) {
        clearSelection();
        setCurrentItem(nullptr);
        return;
    }
    // Checked before anything changes, so an item of another list leaves the selection as it was.
    if (item->treeWidget() != this)
        throw ElementNotFound();
    setCurrentItem(item, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void ListView::SetSorted(bool sorted)
{
    m_sorted = sorted;
    if (m_sorted) {
        ApplySort();
    } else {
        // Ends a sort still running between events. The rows keep the order they have at this
        // moment; nothing puts back an earlier one.
        CancelSort();
        ShowSortIndicator();
    }
}

void ListView::SetSortKey(int subItemIndex)
{
    m_sortKey = qMax(0, subItemIndex);
    if (m_sorted)
        ApplySort();
}

void ListView::SetSortOrder(int order)
{
    m_sortOrder = order == lvwDescending ? lvwDescending : lvwAscending;
    if (m_sorted)
        ApplySort();
}

void ListView::SetSort(int subItemIndex, int order)
{
    // Sets key, order and state together so that the list is sorted once, where the single setters
    // could each start a sort.
    m_sortKey = qMax(0, subItemIndex);
    m_sortOrder = order == lvwDescending ? lvwDescending : lvwAscending;
    m_sorted = true;
    ApplySort();
}

// A sort of the whole list: the texts read once, folded, ordered in sorted runs merged pass by
// pass, the texts let go and the ranks given, and the rows put back in one go. A long list does
// it in slices between events, each of a bounded number of rows.
struct ListView::SortJob
{
    struct Entry
    {
        QString text;
        ListItem *item = nullptr;
    };
    // The phases run in this order, except that a change of the rows sends any of them back to
    // Keys.
    enum Phase { Keys, Runs, Merge, Release, Apply };

    std::vector<Entry> entries;
    // The target of a merge pass: rows move here from entries, and the two are swapped at the end
    // of the pass, so entries holds the latest order between passes.
    std::vector<Entry> merged;
    quint64 generation = 0;
    Phase phase = Keys;
    size_t next = 0;     // the next row, run or pair of runs of the phase
    size_t width = 0;    // the length of the sorted runs
    size_t left = 0;     // within the pair of runs being merged: the next row of each
    size_t right = 0;
    size_t out = 0;      // and where the merged rows go on
    bool descending = false;
    bool waitCursor = false;
    // Part of the job, so that dropping the job also stops a slice still waiting to run.
    QTimer timer;
};

namespace {

// Rows a sort orders at once; longer lists sort between events.
constexpr int SortAtOnceRows = 20000;
// Both the length of the first sorted runs and the number of rows handled between two looks at the
// clock. For 50000 rows there are 13 runs, and four passes double the length from 4096 to 65536,
// which covers the list.
constexpr size_t SortRunRows = 4096;
// The time is looked at only between steps, so a slice can run over by the length of one step.
constexpr qint64 SortSliceMs = 12;

} // namespace

void ListView::ApplySort()
{
    ShowSortIndicator();
    CancelSort();
    // With nothing to order, the method ends here without a job, and SortDone is not raised.
    if (m_sortKey >= columnCount() || topLevelItemCount() < 2)
        return;
    m_sortJob = std::make_unique<SortJob>();
    SortJob &job = *m_sortJob;
    job.generation = m_rowsGeneration;
    job.descending = m_sortOrder == lvwDescending;
    if (topLevelItemCount() <= SortAtOnceRows) {
        // A negative budget means no time limit, so the sort is complete when this call returns.
        StepSort(-1);
        return;
    }
    // Override cursors stack, so each one set needs exactly one restore; this flag tells
    // CancelSort that one is due.
    job.waitCursor = true;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    job.timer.setSingleShot(true);
    // An interval of 0 fires as soon as the event loop comes round, so that input and painting get
    // their turn between slices.
    job.timer.setInterval(0);
    connect(&job.timer, &QTimer::timeout, this, [this] { StepSort(SortSliceMs); });
    job.timer.start();
}

void ListView::FinishSort()
{
    // Finishes a sort that is running in slices within this call, for callers that need the final
    // order at once; without a running sort it does nothing.
    if (m_sortJob)
        StepSort(-1);
}

void ListView::CancelSort()
{
    if (!m_sortJob)
        return;
    // Read before the job is destroyed, which takes the flag with it.
    const bool waitCursor = m_sortJob->waitCursor;
    m_sortJob.reset();
    if (waitCursor)
        QGuiApplication::restoreOverrideCursor();
}

void ListView::StepSort(qint64 budgetMs)
{
    SortJob &job = *m_sortJob;
    QElapsedTimer clock;
    clock.start();
    const auto spent = [&] { return budgetMs >= 0 && clock.elapsed() >= budgetMs; };
    // Rows added, removed or moved since the start: the rows of now are sorted afresh.
    if (job.generation != m_rowsGeneration || job.entries.empty()) {
        // The first step of a new job also comes through here, because its entries are still
        // empty.
        job.generation = m_rowsGeneration;
        job.entries.clear();
        job.merged.clear();
        job.entries.reserve(m_model->rows.size());
        for (ListItem *item : m_model->rows)
            job.entries.push_back({QString(), item});
        job.phase = SortJob::Keys;
        job.next = 0;
    }
    const size_t count = job.entries.size();
    const bool descending = job.descending;
    const auto before = [descending](const SortJob::Entry &a, const SortJob::Entry &b) {
        // Descending swaps the operands instead of negating the result, so equal texts stay equal
        // and keep their earlier order both ways: b1, a, b2 with b1 and b2 equal becomes b1, b2,
        // a.
        return descending ? b.text < a.text : a.text < b.text;
    };
    while (job.phase != SortJob::Apply) {
        if (spent()) {
            job.timer.start();
            return;
        }
        switch (job.phase) {
        case SortJob::Keys:
            for (size_t end = std::min(count, job.next + SortRunRows); job.next < end; ++job.next) {
                SortJob::Entry &entry = job.entries[job.next];
                entry.text = entry.item->SortText(m_sortKey);
            }
            if (job.next == count) {
                job.phase = SortJob::Runs;
                job.next = 0;
            }
            break;
        case SortJob::Runs: {
            const size_t end = std::min(count, job.next + SortRunRows);
            std::stable_sort(job.entries.begin() + qsizetype(job.next),
                             job.entries.begin() + qsizetype(end), before);
            job.next = end;
            if (job.next == count) {
                job.phase = SortJob::Merge;
                // The first pair starts at row 0. For 10000 rows the runs begin at 0, 4096 and
                // 8192, so left starts at 0 and right at 4096.
                job.next = job.left = job.out = 0;
                job.right = std::min(count, SortRunRows);
                job.width = SortRunRows;
                job.merged.resize(count);
            }
            break;
        }
        case SortJob::Merge: {
            // One run now covers the whole list. For 10000 rows this holds after the passes with
            // widths 4096 and 8192, when the width has become 16384.
            if (job.width >= count) {
                job.merged = {};
                job.phase = SortJob::Release;
                job.next = 0;
                break;
            }
            // Two neighbouring runs into one, the earlier one first among equals, a slice of
            // rows at a time.
            const size_t middle = std::min(count, job.next + job.width);
            // The last pair may be short or lack its right run. With 10000 rows and a width of
            // 4096, the pair at 8192 has both middle and end at 10000, so its rows are just moved
            // across and merged is complete before the swap.
            const size_t end = std::min(count, job.next + 2 * job.width);
            // At most 4096 rows go over in one round. The places in both runs are kept in the job,
            // so the next round, perhaps in a later event, goes on from there.
            for (size_t room = SortRunRows; room > 0 && job.out < end; --room) {
                const bool right = job.right < end
                                   && (job.left == middle || before(job.entries[job.right], job.entries[job.left]));
                job.merged[job.out++] = std::move(job.entries[right ? job.right++ : job.left++]);
            }
            if (job.out == end) {
                job.next = end;
                if (job.next == count) {
                    job.entries.swap(job.merged);
                    job.width *= 2;
                    job.next = 0;
                }
                job.left = job.out = job.next;
                job.right = std::min(count, job.next + job.width);
            }
            break;
        }
        case SortJob::Release:
            // The texts go in slices too, so that putting the rows in order frees nothing.
            for (size_t end = std::min(count, job.next + SortRunRows); job.next < end; ++job.next)
                job.entries[job.next].text = QString();
            if (job.next == count) {
                // The rows move in an event of their own.
                job.phase = SortJob::Apply;
                if (budgetMs >= 0) {
                    // The next call finds the phase at Apply, compares the generation once more
                    // and, if the rows have not changed, goes straight past the loop.
                    job.timer.start();
                    return;
                }
            }
            break;
        case SortJob::Apply:
            break;
        }
    }
    // The rows in their new order at once: the current item, the selection and every other
    // index kept by the views go with their rows.
    std::vector<ListItem *> order;
    order.reserve(count);
    for (const SortJob::Entry &entry : job.entries)
        order.push_back(entry.item);
    m_model->Reorder(std::move(order));
    // Destroys the job, so the reference to it must not be used from here on. SortDone comes after
    // that, and a handler that starts another sort finds none running.
    CancelSort();
    m_rowsGeneration++;
    emit SortDone();
}

void ListView::ShowSortIndicator()
{
    // A key beyond the last column sorts nothing, so no arrow is shown for it either.
    const bool shown = m_sorted && m_sortKey < columnCount();
    header()->setSortIndicatorShown(shown);
    if (shown)
        header()->setSortIndicator(m_sortKey, m_sortOrder == lvwDescending ? Qt::DescendingOrder
                                                                           : Qt::AscendingOrder);
}

ListItem *ListView::HitTest(double x, double y) const
{
    return HitTestPixels(
        QPoint(platform::win::TwipsToPixelsX(x), platform::win::TwipsToPixelsY(y)));
}

ListItem *ListView::HitTestPixels(const QPoint &controlPoint) const
{
    if (m_view != lvwReport && m_iconView) {
        const QPoint inArea = m_iconView->viewport()->mapFrom(this, controlPoint);
        // A point over the frame or a scroll bar lies outside the viewport and hits no item; in
        // the report the same test below also rules out the header.
        if (!m_iconView->viewport()->rect().contains(inArea))
            return nullptr;
        return itemFromIndex(m_iconView->indexAt(inArea));
    }
    const QPoint inViewport = viewport()->mapFrom(this, controlPoint);
    if (!viewport()->rect().contains(inViewport))
        return nullptr;
    return itemAt(inViewport);
}

void ListView::StartLabelEdit()
{
    ListItem *item = currentItem();
    if (!item)
        return;
    setFocus(Qt::OtherFocusReason);
    // AllEditTriggers forces the editor open in manual mode too, and the edit method still raises
    // BeforeLabelEdit, which can cancel it.
    edit(indexFromItem(item, 0), AllEditTriggers, nullptr);
}

void ListView::SetRedraw(bool on)
{
    if (!on) {
        // Calls nest: only the first one to switch off stops the painting, and only the last to
        // switch on resumes it. An extra call to switch on is ignored, so the count does not fall
        // below 0.
        if (m_redrawLocks++ == 0)
            setUpdatesEnabled(false);
        return;
    }
    if (m_redrawLocks > 0 && --m_redrawLocks == 0) {
        // The notice goes out while painting is still off, so the views take in all the changes
        // and then repaint together.
        if (std::exchange(m_quietTexts, false) && topLevelItemCount() > 0)
            m_model->TellCells(0, topLevelItemCount() - 1, 0, columnCount() - 1, {});
        setUpdatesEnabled(true);
    }
}

ListView::RedrawLock::RedrawLock(ListView *list)
    : m_list(list)
{
    m_list->SetRedraw(false);
}

ListView::RedrawLock::~RedrawLock()
{
    m_list->SetRedraw(true);
}

void ListView::SyncColumnCount()
{
    // The model keeps one column even when the collection is empty, so that column 0, which
    // carries the icon and the check box, exists.
    m_model->SetColumns(qMax(1, m_columns.Count()));
}

void ListView::FitColumns()
{
    if (m_fitting)
        return;
    const int count = qMin(columnCount(), m_columns.Count());
    const auto shown = [this](int column) {
        return !isColumnHidden(column) && columnWidth(column) > 0;
    };
    // The last column on screen takes the room left, whatever its place in the collection.
    int last = -1;
    // Goes from right to left in the order on screen, which differs from the collection once the
    // user has moved columns.
    for (int visual = count - 1; visual >= 0 && last < 0; --visual) {
        const int column = header()->logicalIndex(visual);
        if (column >= 0 && column < count && shown(column))
            last = column;
    }
    if (last < 0)
        return;
    // Set while the widths change, so that the resize handler neither stores these widths nor
    // calls back into this method.
    const bool fitting = std::exchange(m_fitting, true);
    int others = 0;
    for (int column = 0; column < count; ++column) {
        if (column == last || !shown(column))
            continue;
        const int own = m_columns.Item(column + 1).m_widthPixels;
        if (own > 0 && columnWidth(column) != own)
            setColumnWidth(column, own);
        others += columnWidth(column);
    }
    const int own = m_columns.Item(last + 1).m_widthPixels;
    // In a viewport of 400 with other columns of 100 and 120, a last column of its own width 80 is
    // stretched to 180. With its own width 200 it stays at 200, and the list scrolls sideways.
    const int width = qMax(own > 0 ? own : columnWidth(last), viewport()->width() - others);
    if (columnWidth(last) != width)
        setColumnWidth(last, width);
    m_fitting = fitting;
}

bool ListView::AllowColumnReorder() const
{
    return header()->sectionsMovable();
}

void ListView::SetAllowColumnReorder(bool allow)
{
    header()->setSectionsMovable(allow);
    // The header of a tree view holds back its first column even when sections are movable, so it
    // needs this separate call.
    header()->setFirstSectionMovable(allow);
}

bool ListView::viewportEvent(QEvent *event)
{
    const bool handled = QTreeView::viewportEvent(event);
    if (event->type() == QEvent::Resize) {
        // Both the room left for the last column and the place of the icon view follow from the
        // size of the control.
        FitColumns();
        if (m_iconView)
            m_iconView->setGeometry(contentsRect());
    }
    return handled;
}

bool ListView::CommitLabel(ListItem *item, QString &text)
{
    bool cancel = false;
    // The handler can refuse the edit through cancel; setModelData then leaves the old label in
    // place.
    emit AfterLabelEdit(cancel, text);
    return !cancel && item->treeWidget() == this;
}

bool ListView::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // The delayed edit of a click on the selected item comes back here with AllEditTriggers.
    const bool starts = trigger == AllEditTriggers
                        || (trigger != SelectedClicked && (editTriggers() & trigger));
    // Qt also calls this for triggers that are not enabled, and for a first click that only starts
    // the delay. Those go to the base class without BeforeLabelEdit, so the event is raised only
    // when an editor is about to open.
    if (!starts || state() == EditingState || !index.isValid())
        return QTreeView::edit(index, trigger, event);
    // Only the label in the first column can be edited; a key pressed in another column opens
    // nothing and raises no event.
    if (index.column() != 0)
        return false;
    bool cancel = false;
    emit BeforeLabelEdit(cancel);
    if (cancel)
        return false;
    return QTreeView::edit(index, trigger, event);
}

void ListView::RaiseMouse(QMouseEvent *event, bool down)
{
    // Positions arrive relative to the viewport, below the header. With a header of 24 pixels and
    // no frame, a press at 10 in the viewport is reported as 34 in the control.
    RaiseMouseAt(event, viewport()->mapTo(this, event->position().toPoint()), down);
}

void ListView::RaiseMouseAt(QMouseEvent *event, const QPoint &inControl, bool down)
{
    // button() is the one button that was pressed or released, while buttons() would also include
    // others still held down.
    const int button = MouseButtonMask(Qt::MouseButtons(event->button()));
    const int shift = ShiftMaskFromQt(event->modifiers());
    // HitTest takes these same units and the same origin, so a handler can pass on the coordinates
    // it receives.
    const double x = platform::win::PixelsToTwipsX(inControl.x());
    const double y = platform::win::PixelsToTwipsY(inControl.y());
    if (down)
        emit MouseDown(button, shift, x, y);
    else
        emit MouseUp(button, shift, x, y);
}

void ListView::mousePressEvent(QMouseEvent *event)
{
    RaiseMouse(event, true);
    QTreeView::mousePressEvent(event);
    if (ListItem *pressed = itemAt(event->position().toPoint()))
        emit ItemClick(pressed);
}

void ListView::mouseReleaseEvent(QMouseEvent *event)
{
    QTreeView::mouseReleaseEvent(event);
    // Click comes before MouseUp, and both come after the base class has dealt with the release.
    emit Click();
    RaiseMouse(event, false);
}

void ListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click, without the view's own double-click handling.
    RaiseMouse(event, true);
    emit DblClick();
}

void ListView::keyPressEvent(QKeyEvent *event)
{
    // While a label is being edited, the keys go to the base class without KeyDown or ItemClick.
    if (state() == EditingState) {
        QTreeView::keyPressEvent(event);
        return;
    }
    if (SwallowKey(event, true))
        return;
    ListItem *before = currentItem();
    QTreeView::keyPressEvent(event);
    ListItem *after = currentItem();
    if (after && after != before)
        emit ItemClick(after);
}

void ListView::keyReleaseEvent(QKeyEvent *event)
{
    if (!SwallowKey(event, false))
        QTreeView::keyReleaseEvent(event);
}

bool ListView::SwallowKey(QKeyEvent *event, bool down)
{
    const int original = VirtualKeyFromQt(event->key());
    int keyCode = original;
    if (down)
        emit KeyDown(keyCode, ShiftMaskFromQt(event->modifiers()));
    else
        emit KeyUp(keyCode, ShiftMaskFromQt(event->modifiers()));
    // A handler swallows a key by setting its code to 0; a change to any other code has no effect.
    // A key without a virtual code starts at 0 and so cannot be swallowed.
    if (original != 0 && keyCode == 0) {
        event->accept();
        return true;
    }
    return false;
}

void ListView::focusInEvent(QFocusEvent *event)
{
    QTreeView::focusInEvent(event);
}

void ListView::focusOutEvent(QFocusEvent *event)
{
    QTreeView::focusOutEvent(event);
}

} // namespace platform::controls
