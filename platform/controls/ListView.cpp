#include "platform/controls/ListView.h"

#include "platform/com/AutomationError.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/ImageList.h"
#include "platform/win/Twips.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>
#include <utility>

namespace platform::controls {

using platform::com::AutomationError;

namespace {

constexpr int IndentRole = Qt::UserRole + 0x101;
constexpr int DefaultColumnPixels = 96;
constexpr int ErrInvalidPropertyValue = 380;

AutomationError IndexOutOfBounds()
{
    return AutomationError(ErrIndexOutOfBounds, QStringLiteral("Index out of bounds"));
}

AutomationError ElementNotFound()
{
    return AutomationError(ErrElementNotFound, QStringLiteral("Element not found"));
}

AutomationError KeyNotUnique()
{
    return AutomationError(ErrKeyNotUnique, QStringLiteral("Key is not unique in collection"));
}

AutomationError InvalidKey()
{
    return AutomationError(ErrInvalidKey, QStringLiteral("Invalid key"));
}

// The control refuses keys that read as a number ("12", " 3.5"); "inf" and "nan" are words.
bool IsNumericKey(const QString &key)
{
    // A number starts with a digit, a sign or a point after any blanks.
    const auto first = std::find_if(key.begin(), key.end(), [](QChar c) { return !c.isSpace(); });
    if (first == key.end() || !(first->isDigit() || *first == u'+' || *first == u'-' || *first == u'.'))
        return false;
    if (!std::any_of(key.begin(), key.end(), [](QChar c) { return c.isDigit(); }))
        return false;
    bool number = false;
    key.trimmed().toDouble(&number);
    return number;
}

Qt::Alignment ColumnAlignmentToQt(int alignment)
{
    switch (alignment) {
    case lvwColumnRight:
        return Qt::AlignRight | Qt::AlignVCenter;
    case lvwColumnCenter:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

int MouseButtonMask(Qt::MouseButtons buttons)
{
    return (buttons & Qt::LeftButton ? vbLeftButton : 0)
           | (buttons & Qt::RightButton ? vbRightButton : 0)
           | (buttons & Qt::MiddleButton ? vbMiddleButton : 0);
}

} // namespace

// Column alignment, the indent of the first column, grid lines and the label edit's hook.
class ListView::Delegate final : public QStyledItemDelegate
{
public:
    explicit Delegate(ListView *list)
        : QStyledItemDelegate(list)
        , m_list(list)
    {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        QStyleOptionViewItem shifted = option;
        if (index.column() == 0) {
            const int indent = index.data(IndentRole).toInt();
            if (indent > 0)
                shifted.rect.setLeft(shifted.rect.left() + indent * m_list->IndentWidth());
        }
        QStyledItemDelegate::paint(painter, shifted, index);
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
        QStyleOptionViewItem shifted = option;
        const int indent = index.data(IndentRole).toInt();
        if (indent > 0)
            shifted.rect.setLeft(shifted.rect.left() + indent * m_list->IndentWidth());
        QStyledItemDelegate::updateEditorGeometry(editor, shifted, index);
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override
    {
        // A handler that opens a dialog takes the focus from the editor, which commits again.
        if (m_committing)
            return;
        auto *line = qobject_cast<QLineEdit *>(editor);
        auto *item = static_cast<ListItem *>(m_list->itemFromIndex(index));
        if (!line || !item || item->type() != ListItem::ItemType)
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

// ---- ColumnHeader ------------------------------------------------------------------------

ColumnHeader::ColumnHeader(ListView *owner, QString key)
    : m_owner(owner)
    , m_key(std::move(key))
{}

QString ColumnHeader::Text() const
{
    return m_owner->headerItem()->text(m_index - 1);
}

void ColumnHeader::SetText(const QString &text)
{
    m_owner->headerItem()->setText(m_index - 1, text);
}

double ColumnHeader::Width() const
{
    return platform::win::PixelsToTwipsX(WidthPixels());
}

void ColumnHeader::SetWidth(double twips)
{
    SetWidthPixels(twips <= 0 ? 0 : qMax(1, platform::win::TwipsToPixelsX(twips)));
}

int ColumnHeader::WidthPixels() const
{
    const int column = m_index - 1;
    if (m_owner->isColumnHidden(column))
        return 0;
    return m_widthPixels > 0 ? m_widthPixels : m_owner->columnWidth(column);
}

void ColumnHeader::SetWidthPixels(int pixels)
{
    const int column = m_index - 1;
    // The header keeps a minimum section size: width 0 is a hidden section.
    if (pixels <= 0) {
        m_owner->setColumnHidden(column, true);
        m_owner->FitColumns();
        return;
    }
    m_widthPixels = pixels;
    m_owner->setColumnHidden(column, false);
    m_owner->setColumnWidth(column, pixels);
    m_owner->FitColumns();
}

void ColumnHeader::SetAlignment(int alignment)
{
    // The first column stays left-aligned, as in the control.
    m_alignment = m_index == 1 ? lvwColumnLeft : alignment;
    m_owner->headerItem()->setTextAlignment(m_index - 1, ColumnAlignmentToQt(m_alignment));
    m_owner->viewport()->update();
}

int ColumnHeader::Position() const
{
    return m_owner->header()->visualIndex(m_index - 1) + 1;
}

void ColumnHeader::SetPosition(int position)
{
    QHeaderView *header = m_owner->header();
    const int to = qBound(0, position - 1, header->count() - 1);
    const int from = header->visualIndex(m_index - 1);
    if (from >= 0 && from != to)
        header->moveSection(from, to);
}

// ---- ColumnHeaderCollection ----------------------------------------------------------------

ColumnHeader &ColumnHeaderCollection::Item(int index) const
{
    if (index < 1 || index > Count())
        throw IndexOutOfBounds();
    return *m_columns[size_t(index - 1)];
}

ColumnHeader &ColumnHeaderCollection::Item(const QString &key) const
{
    for (const auto &column : m_columns) {
        if (!key.isEmpty() && column->Key().compare(key, Qt::CaseInsensitive) == 0)
            return *column;
    }
    throw ElementNotFound();
}

bool ColumnHeaderCollection::Exists(const QString &key) const
{
    return std::any_of(m_columns.begin(), m_columns.end(), [&key](const auto &column) {
        return !key.isEmpty() && column->Key().compare(key, Qt::CaseInsensitive) == 0;
    });
}

ColumnHeader &ColumnHeaderCollection::Add(const QString &text, double width, int alignment,
                                          const QString &key)
{
    if (!key.isEmpty() && IsNumericKey(key))
        throw InvalidKey();
    if (Exists(key))
        throw KeyNotUnique();
    m_columns.push_back(std::make_unique<ColumnHeader>(m_owner, key));
    ColumnHeader &column = *m_columns.back();
    column.SetIndex(Count());
    m_owner->SyncColumnCount();
    column.SetText(text);
    column.SetAlignment(alignment);
    if (width < 0)
        column.SetWidthPixels(DefaultColumnPixels);
    else
        column.SetWidth(width);
    return column;
}

void ColumnHeaderCollection::Remove(int index)
{
    Item(index);
    const int column = index - 1;
    QTreeWidgetItem *header = m_owner->headerItem();
    const int count = Count();
    // The texts of the later columns move one column to the left.
    for (int i = 0; i < m_owner->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = m_owner->topLevelItem(i);
        for (int c = column; c + 1 < count; ++c)
            item->setText(c, item->text(c + 1));
    }
    {
        // Each column keeps its own width; FitColumns puts them back afterwards.
        const bool fitting = std::exchange(m_owner->m_fitting, true);
        for (int c = column; c + 1 < count; ++c) {
            header->setText(c, header->text(c + 1));
            m_owner->setColumnHidden(c, m_owner->isColumnHidden(c + 1));
            m_owner->setColumnWidth(c, m_owner->columnWidth(c + 1));
        }
        m_owner->m_fitting = fitting;
    }
    m_columns.erase(m_columns.begin() + column);
    for (int i = 0; i < Count(); ++i)
        m_columns[size_t(i)]->SetIndex(i + 1);
    m_owner->SyncColumnCount();
    m_owner->FitColumns();
}

void ColumnHeaderCollection::Clear()
{
    m_columns.clear();
    m_owner->SyncColumnCount();
    m_owner->headerItem()->setText(0, QString());
    m_owner->setColumnHidden(0, false);
}

// ---- ListSubItem ---------------------------------------------------------------------------

QString ListSubItem::Text() const
{
    return m_item->SubItems(m_index);
}

void ListSubItem::SetText(const QString &text)
{
    m_item->SetSubItems(m_index, text);
}

QColor ListSubItem::ForeColor() const
{
    const QVariant brush = m_item->data(m_index, Qt::ForegroundRole);
    return brush.isValid() ? brush.value<QBrush>().color()
                           : m_item->m_owner->palette().color(QPalette::Text);
}

void ListSubItem::SetForeColor(const QColor &colour)
{
    m_item->setForeground(m_index, colour);
}

bool ListSubItem::Bold() const
{
    return m_item->font(m_index).bold();
}

void ListSubItem::SetBold(bool bold)
{
    QFont font = m_item->m_owner->font();
    font.setBold(bold);
    m_item->setFont(m_index, font);
}

int ListSubItem::ReportIcon() const
{
    return m_item->m_subTags ? m_item->m_subTags->value(-m_index - 1).toInt() : 0;
}

void ListSubItem::SetReportIcon(int image)
{
    // No picture for a cell that has none: nothing to keep and nothing to redraw.
    if (image == 0 && ReportIcon() == 0)
        return;
    if (!m_item->m_subTags)
        m_item->m_subTags = std::make_unique<QHash<int, QVariant>>();
    m_item->m_subTags->insert(-m_index - 1, image);
    m_item->setIcon(m_index, m_item->m_owner->SmallIcon(image));
}

QVariant ListSubItem::Tag() const
{
    return m_item->m_subTags ? m_item->m_subTags->value(m_index) : QVariant();
}

void ListSubItem::SetTag(const QVariant &tag)
{
    if (!m_item->m_subTags)
        m_item->m_subTags = std::make_unique<QHash<int, QVariant>>();
    m_item->m_subTags->insert(m_index, tag);
}

// ---- ListItem ------------------------------------------------------------------------------

ListItem::ListItem(ListView *owner, QString key)
    : QTreeWidgetItem(ItemType)
    , m_owner(owner)
    , m_key(std::move(key))
{
    Qt::ItemFlags itemFlags = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
    if (owner->m_checkboxes) {
        itemFlags |= Qt::ItemIsUserCheckable;
        setCheckState(0, Qt::Unchecked);
    }
    setFlags(itemFlags);
}

ListItem::~ListItem()
{
    if (!m_key.isEmpty() && m_owner)
        m_owner->m_items.Forget(this);
}

int ListItem::Index() const
{
    QTreeWidget *tree = treeWidget();
    return tree ? tree->indexOfTopLevelItem(const_cast<ListItem *>(this)) + 1 : 0;
}

QString ListItem::SubItems(int index) const
{
    if (index < 1)
        throw AutomationError(ErrInvalidPropertyValue, QStringLiteral("Invalid property value"));
    return text(index);
}

void ListItem::SetSubItems(int index, const QString &text)
{
    if (index < 1 || index >= m_owner->m_columns.Count())
        throw AutomationError(ErrInvalidPropertyValue, QStringLiteral("Invalid property value"));
    setText(index, text);
}

void ListItem::SetSmallIcon(int image)
{
    const ImageList *images = m_owner->m_smallIcons;
    if (images && image != 0 && (image < 0 || image > images->Images().Count()))
        throw IndexOutOfBounds();
    m_smallIcon = image;
    setIcon(0, m_owner->SmallIcon(image));
}

void ListItem::SetSmallIcon(const QString &imageKey)
{
    const ImageList *images = m_owner->m_smallIcons;
    if (!images || !images->Images().Exists(imageKey))
        throw ElementNotFound();
    SetSmallIcon(images->Images().Item(imageKey).Index());
}

QColor ListItem::ForeColor() const
{
    return ListSubItem(const_cast<ListItem *>(this), 0).ForeColor();
}

void ListItem::SetForeColor(const QColor &colour)
{
    setForeground(0, colour);
}

bool ListItem::Bold() const
{
    return font(0).bold();
}

void ListItem::SetBold(bool bold)
{
    ListSubItem(this, 0).SetBold(bold);
}

int ListItem::Indent() const
{
    return data(0, IndentRole).toInt();
}

void ListItem::SetIndent(int indent)
{
    setData(0, IndentRole, qMax(0, indent));
}

bool ListItem::Checked() const
{
    return checkState(0) == Qt::Checked;
}

void ListItem::SetChecked(bool checked)
{
    setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

void ListItem::SetSelected(bool selected)
{
    setSelected(selected);
}

void ListItem::EnsureVisible()
{
    if (treeWidget())
        treeWidget()->scrollToItem(this);
}

bool ListItem::operator<(const QTreeWidgetItem &other) const
{
    const int column = m_owner->m_sortKey;
    return text(column).toCaseFolded() < other.text(column).toCaseFolded();
}

void ListItem::setData(int column, int role, const QVariant &value)
{
    if (role != Qt::CheckStateRole || column != 0) {
        QTreeWidgetItem::setData(column, role, value);
        return;
    }
    const bool before = Checked();
    QTreeWidgetItem::setData(column, role, value);
    if (before != Checked() && treeWidget() == m_owner && !m_owner->m_quietChecks)
        emit m_owner->ItemCheck(this);
}

// ---- ListItemCollection ----------------------------------------------------------------------

int ListItemCollection::Count() const
{
    return m_owner->topLevelItemCount();
}

ListItem &ListItemCollection::Item(int index) const
{
    if (index < 1 || index > Count())
        throw IndexOutOfBounds();
    return *static_cast<ListItem *>(m_owner->topLevelItem(index - 1));
}

ListItem &ListItemCollection::Item(const QString &key) const
{
    ListItem *item = Find(key);
    if (!item)
        throw ElementNotFound();
    return *item;
}

ListItem &ListItemCollection::Item(const QVariant &index) const
{
    const auto type = index.typeId();
    if (type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::Short
        || type == QMetaType::Double || type == QMetaType::UInt)
        return Item(index.toInt());
    return Item(index.toString());
}

ListItem *ListItemCollection::Find(const QString &key) const
{
    if (key.isEmpty())
        return nullptr;
    return m_byKey.value(key.toCaseFolded(), nullptr);
}

QString ListItemCollection::CheckKey(const QString &key) const
{
    if (key.isEmpty())
        return QString();
    if (IsNumericKey(key))
        throw InvalidKey();
    QString folded = key.toCaseFolded();
    if (m_byKey.contains(folded))
        throw KeyNotUnique();
    return folded;
}

ListItem &ListItemCollection::Add(const QString &key, const QString &text, int smallIcon)
{
    return Insert(Count() + 1, key, text, smallIcon);
}

ListItem &ListItemCollection::Insert(int index, const QString &key, const QString &text,
                                     int smallIcon)
{
    if (index < 1 || index > Count() + 1)
        throw IndexOutOfBounds();
    const QString folded = CheckKey(key);
    auto item = std::make_unique<ListItem>(m_owner, key);
    // Room for every column at once, before the item is in the tree.
    const int columns = m_owner->m_columns.Count();
    if (columns > 1)
        item->setText(columns - 1, QString());
    item->setText(0, text);
    if (smallIcon != 0)
        item->SetSmallIcon(smallIcon);
    ListItem *raw = item.release();
    if (!folded.isEmpty())
        m_byKey.insert(folded, raw);
    return Place(raw, index - 1);
}

ListItem &ListItemCollection::Place(ListItem *item, int offset)
{
    if (m_owner->m_sorted && m_owner->m_sortKey < m_owner->columnCount()) {
        // Into its place after the equal ones, as a sorted list takes new items. Items often
        // come in their order: one that is not before the last one goes to the end at once.
        const bool descending = m_owner->m_sortOrder == lvwDescending;
        const QString text = item->text(m_owner->m_sortKey).toCaseFolded();
        const auto before = [&](int row) {
            const QString other = m_owner->topLevelItem(row)->text(m_owner->m_sortKey).toCaseFolded();
            return descending ? other < text : text < other;
        };
        int low = 0;
        int high = Count();
        if (high > 0 && !before(high - 1))
            low = high;
        while (low < high) {
            const int middle = (low + high) / 2;
            if (before(middle))
                high = middle;
            else
                low = middle + 1;
        }
        offset = low;
    }
    if (offset >= Count())
        m_owner->addTopLevelItem(item);
    else
        m_owner->insertTopLevelItem(offset, item);
    return *item;
}

void ListItemCollection::Remove(int index)
{
    delete &Item(index);
}

void ListItemCollection::Remove(const QString &key)
{
    delete &Item(key);
}

void ListItemCollection::Remove(ListItem *item)
{
    if (!item || item->treeWidget() != m_owner)
        throw ElementNotFound();
    delete item;
}

void ListItemCollection::Clear()
{
    m_byKey.clear();
    m_owner->clear();
}

void ListItemCollection::Forget(ListItem *item)
{
    const auto found = m_byKey.find(item->Key().toCaseFolded());
    if (found != m_byKey.end() && found.value() == item)
        m_byKey.erase(found);
}

// ---- ListView ------------------------------------------------------------------------------

ListView::ListView(QWidget *parent)
    : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAllColumnsShowFocus(true);
    setColumnCount(1);
    headerItem()->setText(0, QString());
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
}

ListView::~ListView()
{
    // The items reach back into the key table while they go.
    m_items.Clear();
}

void ListView::SetSmallIcons(ImageList *images)
{
    m_smallIcons = images;
    m_iconCache.clear();
    RedrawLock lock(this);
    for (int i = 0; i < topLevelItemCount(); ++i) {
        auto *item = static_cast<ListItem *>(topLevelItem(i));
        if (item->m_smallIcon != 0)
            item->setIcon(0, SmallIcon(item->m_smallIcon));
    }
    if (images && images->ImageWidth() > 0)
        setIconSize(QSize(images->ImageWidth(), images->ImageHeight()));
}

QIcon ListView::SmallIcon(int image) const
{
    if (image <= 0 || !m_smallIcons || image > m_smallIcons->Images().Count())
        return QIcon();
    const auto cached = m_iconCache.constFind(image);
    if (cached != m_iconCache.constEnd())
        return cached.value();
    QIcon icon(m_smallIcons->Images().Item(image).ExtractIcon());
    m_iconCache.insert(image, icon);
    return icon;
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
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = topLevelItem(i);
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
    QTreeWidgetItem *current = currentItem();
    if (current && current->isSelected())
        return static_cast<ListItem *>(current);
    const QList<QTreeWidgetItem *> selected = selectedItems();
    return selected.isEmpty() ? nullptr : static_cast<ListItem *>(selected.first());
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

void ListView::SetSorted(bool sorted)
{
    m_sorted = sorted;
    if (m_sorted)
        ApplySort();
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
    m_sortKey = qMax(0, subItemIndex);
    m_sortOrder = order == lvwDescending ? lvwDescending : lvwAscending;
    m_sorted = true;
    ApplySort();
}

void ListView::ApplySort()
{
    if (m_sortKey >= columnCount() || topLevelItemCount() < 2)
        return;
    // Out of the tree, ordered on the texts read once, and back in one insertion: the model's
    // own sort reads both texts through a variant at every comparison.
    QTreeWidgetItem *current = currentItem();
    const QList<QTreeWidgetItem *> selected = selectedItems();
    RedrawLock lock(this);
    QList<QTreeWidgetItem *> items = invisibleRootItem()->takeChildren();
    struct Entry {
        QString text;
        QTreeWidgetItem *item;
    };
    std::vector<Entry> entries;
    entries.reserve(size_t(items.size()));
    for (QTreeWidgetItem *item : items)
        entries.push_back({item->text(m_sortKey).toCaseFolded(), item});
    const bool descending = m_sortOrder == lvwDescending;
    std::stable_sort(entries.begin(), entries.end(),
                     [descending](const Entry &a, const Entry &b) {
                         return descending ? b.text < a.text : a.text < b.text;
                     });
    for (qsizetype i = 0; i < items.size(); ++i)
        items[i] = entries[size_t(i)].item;
    invisibleRootItem()->addChildren(items);
    if (current)
        setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
    for (QTreeWidgetItem *item : selected)
        item->setSelected(true);
}

ListItem *ListView::HitTest(double x, double y) const
{
    return HitTestPixels(
        QPoint(platform::win::TwipsToPixelsX(x), platform::win::TwipsToPixelsY(y)));
}

ListItem *ListView::HitTestPixels(const QPoint &controlPoint) const
{
    const QPoint inViewport = viewport()->mapFrom(this, controlPoint);
    if (!viewport()->rect().contains(inViewport))
        return nullptr;
    return static_cast<ListItem *>(itemAt(inViewport));
}

void ListView::StartLabelEdit()
{
    QTreeWidgetItem *item = currentItem();
    if (!item)
        return;
    setFocus(Qt::OtherFocusReason);
    edit(indexFromItem(item, 0), AllEditTriggers, nullptr);
}

void ListView::SetRedraw(bool on)
{
    if (!on) {
        if (m_redrawLocks++ == 0)
            setUpdatesEnabled(false);
        return;
    }
    if (m_redrawLocks > 0 && --m_redrawLocks == 0)
        setUpdatesEnabled(true);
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
    setColumnCount(qMax(1, m_columns.Count()));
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

bool ListView::viewportEvent(QEvent *event)
{
    const bool handled = QTreeWidget::viewportEvent(event);
    if (event->type() == QEvent::Resize)
        FitColumns();
    return handled;
}

bool ListView::CommitLabel(ListItem *item, QString &text)
{
    bool cancel = false;
    emit AfterLabelEdit(cancel, text);
    return !cancel && item->treeWidget() == this;
}

bool ListView::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // The delayed edit of a click on the selected item comes back here with AllEditTriggers.
    const bool starts = trigger == AllEditTriggers
                        || (trigger != SelectedClicked && (editTriggers() & trigger));
    if (!starts || state() == EditingState || !index.isValid())
        return QTreeWidget::edit(index, trigger, event);
    if (index.column() != 0)
        return false;
    bool cancel = false;
    emit BeforeLabelEdit(cancel);
    if (cancel)
        return false;
    return QTreeWidget::edit(index, trigger, event);
}

void ListView::RaiseMouse(QMouseEvent *event, bool down)
{
    const QPoint inControl = viewport()->mapTo(this, event->position().toPoint());
    const int button = MouseButtonMask(Qt::MouseButtons(event->button()));
    const int shift = ShiftMaskFromQt(event->modifiers());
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
    QTreeWidget::mousePressEvent(event);
    QTreeWidgetItem *pressed = itemAt(event->position().toPoint());
    if (pressed && pressed->type() == ListItem::ItemType)
        emit ItemClick(static_cast<ListItem *>(pressed));
}

void ListView::mouseReleaseEvent(QMouseEvent *event)
{
    QTreeWidget::mouseReleaseEvent(event);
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
    if (state() == EditingState) {
        QTreeWidget::keyPressEvent(event);
        return;
    }
    const int original = VirtualKeyFromQt(event->key());
    int keyCode = original;
    emit KeyDown(keyCode, ShiftMaskFromQt(event->modifiers()));
    if (original != 0 && keyCode == 0) {
        event->accept();
        return;
    }
    QTreeWidgetItem *before = currentItem();
    QTreeWidget::keyPressEvent(event);
    QTreeWidgetItem *after = currentItem();
    if (after && after != before && after->type() == ListItem::ItemType)
        emit ItemClick(static_cast<ListItem *>(after));
}

void ListView::keyReleaseEvent(QKeyEvent *event)
{
    const int original = VirtualKeyFromQt(event->key());
    int keyCode = original;
    emit KeyUp(keyCode, ShiftMaskFromQt(event->modifiers()));
    if (original != 0 && keyCode == 0) {
        event->accept();
        return;
    }
    QTreeWidget::keyReleaseEvent(event);
}

void ListView::focusInEvent(QFocusEvent *event)
{
    QTreeWidget::focusInEvent(event);
}

void ListView::focusOutEvent(QFocusEvent *event)
{
    QTreeWidget::focusOutEvent(event);
}

} // namespace platform::controls
