// The list view itself: its rows as the views read them, construction, the columns shown,
// small icons, check boxes, the selection's look and the redraw lock.

#include "platform/controls/ListView.h"
#include "platform/controls/ListView_p.h"

#include "platform/com/AutomationError.h"
#include "platform/controls/ImageList.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QSet>
#include <QStyledItemDelegate>

#include <algorithm>
#include <utility>

namespace platform::controls {

using detail::ColumnAlignmentToQt;
using detail::ElementNotFound;
using detail::IndentRole;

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
            painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
            painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
            painter->restore();
        }
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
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
        if (column > 0 && column < m_list->m_columns.Count())
            option->displayAlignment = ColumnAlignmentToQt(m_list->m_columns.Item(column + 1).Alignment());
    }

private:
    ListView *m_list;
    mutable bool m_committing = false;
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
    SetAnchor(currentIndex());
}

void ListView::setCurrentItem(ListItem *item, int column, QItemSelectionModel::SelectionFlags command)
{
    selectionModel()->setCurrentIndex(indexFromItem(item, column), command);
    SetAnchor(currentIndex());
}

QList<ListItem *> ListView::selectedItems() const
{
    // In the order of the selection, each row once, none hidden.
    QList<ListItem *> items;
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
    setModel(m_model);
    setRootIsDecorated(false);
    setItemsExpandable(false);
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
    connect(m_model, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex &topLeft) {
        if (ListItem *item = itemFromIndex(topLeft))
            emit itemChanged(item, topLeft.column());
    });
    // A sort that runs over several events starts again on the rows of now when they change.
    QAbstractItemModel *rows = m_model;
    const auto changed = [this] { ++m_rowsGeneration; };
    connect(rows, &QAbstractItemModel::rowsInserted, this, changed);
    connect(rows, &QAbstractItemModel::rowsRemoved, this, changed);
    connect(rows, &QAbstractItemModel::rowsMoved, this, changed);
    connect(rows, &QAbstractItemModel::layoutChanged, this, changed);
    connect(rows, &QAbstractItemModel::modelReset, this, changed);
}

ListView::~ListView()
{
    disconnect(m_model, nullptr, this, nullptr);
    CancelSort();
    // The items reach back into the key table while they go.
    m_items.Clear();
}

void ListView::SetSmallIcons(ImageList *images)
{
    m_smallIcons = images;
    m_iconCache.clear();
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

QIcon ListView::LargeIcon(int image) const
{
    return CachedIcon(m_icons, m_largeIconCache, image);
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
    m_labelEdit = mode == lvwAutomatic ? lvwAutomatic : lvwManual;
    setEditTriggers(m_labelEdit == lvwAutomatic
                        ? QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed
                        : QAbstractItemView::NoEditTriggers);
}

ListItem *ListView::SelectedItem() const
{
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
    if (item->treeWidget() != this)
        throw ElementNotFound();
    setCurrentItem(item, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void ListView::SetRedraw(bool on)
{
    if (!on) {
        if (m_redrawLocks++ == 0)
            setUpdatesEnabled(false);
        return;
    }
    if (m_redrawLocks > 0 && --m_redrawLocks == 0) {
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
    for (int visual = count - 1; visual >= 0 && last < 0; --visual) {
        const int column = header()->logicalIndex(visual);
        if (column >= 0 && column < count && shown(column))
            last = column;
    }
    if (last < 0)
        return;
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
    header()->setFirstSectionMovable(allow);
}

} // namespace platform::controls
