// The list view's columns and items, their sub-items, and the collections that hold them.

#include "platform/controls/ListView.h"
#include "platform/controls/ListView_p.h"

#include "platform/com/AutomationError.h"
#include "platform/controls/ImageList.h"
#include "platform/win/Twips.h"

#include <QHeaderView>

#include <algorithm>
#include <utility>

namespace platform::controls {

using platform::com::AutomationError;
using detail::ColumnAlignmentToQt;
using detail::ElementNotFound;
using detail::IndentRole;

namespace detail {

// The error is returned, not thrown, so the throw stands in the calling function and visibly ends
// its path.
AutomationError ElementNotFound()
{
    return AutomationError(ErrElementNotFound, QStringLiteral("Element not found"));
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

} // namespace detail

namespace {

constexpr int DefaultColumnPixels = 96;
constexpr int ErrInvalidPropertyValue = 380;

AutomationError IndexOutOfBounds()
{
    return AutomationError(ErrIndexOutOfBounds, QStringLiteral("Index out of bounds"));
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

// Keys and sort texts compare case-folded. Folding ASCII is lowering A to Z, which skips the
// general folding, costly on the long lists that look up every key on their fill.
QString Folded(const QString &text)
{
    // The first pass only looks for a capital. A text without one is returned as it is, sharing
    // its data, so keys already in lower case cost no copy.
    const QChar *chars = text.constData();
    qsizetype upper = 0;
    for (; upper < text.size(); ++upper) {
        const char16_t c = chars[upper].unicode();
        if (c >= 0x80)
            return text.toCaseFolded();
        if (c >= u'A' && c <= u'Z')
            break;
    }
    if (upper == text.size())
        return text;
    QString folded = text;
    QChar *out = folded.data();
    // Starts at the first capital, as everything before it has been checked: in "abC" that is
    // position 2. A character beyond ASCII found later discards the partial work and folds the
    // original text in full.
    for (qsizetype at = upper; at < folded.size(); ++at) {
        const char16_t c = out[at].unicode();
        if (c >= 0x80)
            return text.toCaseFolded();
        if (c >= u'A' && c <= u'Z')
            out[at] = QChar(char16_t(c + (u'a' - u'A')));
    }
    return folded;
}

} // namespace

// ---- ColumnHeader ------------------------------------------------------------------------

ColumnHeader::ColumnHeader(ListView *owner, QString key)
    : m_owner(owner)
    , m_key(std::move(key))
{}

QString ColumnHeader::Text() const
{
    // m_index counts from 1 while the model counts columns from 0. The caption lives in the model,
    // so the number must be right before it is read or written.
    return m_owner->headerText(m_index - 1);
}

void ColumnHeader::SetText(const QString &text)
{
    m_owner->m_model->SetCaption(m_index - 1, text);
}

double ColumnHeader::Width() const
{
    return platform::win::PixelsToTwipsX(WidthPixels());
}

void ColumnHeader::SetWidth(double twips)
{
    // A small positive width may round to 0 pixels, which SetWidthPixels takes as an order to hide
    // the column. At 15 twips to the pixel, 5 twips therefore become 1 pixel.
    SetWidthPixels(twips <= 0 ? 0 : qMax(1, platform::win::TwipsToPixelsX(twips)));
}

int ColumnHeader::WidthPixels() const
{
    const int column = m_index - 1;
    if (m_owner->isColumnHidden(column))
        return 0;
    // The width that was asked for comes before the one on screen, which serves only while none
    // has been set.
    return m_widthPixels > 0 ? m_widthPixels : m_owner->columnWidth(column);
}

void ColumnHeader::SetWidthPixels(int pixels)
{
    const int column = m_index - 1;
    // The header keeps a minimum section size: width 0 is a hidden section.
    if (pixels <= 0) {
        // m_widthPixels keeps its earlier value, but WidthPixels reports 0 for as long as the
        // section is hidden.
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
    m_owner->m_model->SetAlignment(m_index - 1, QVariant::fromValue(ColumnAlignmentToQt(m_alignment)));
    m_owner->viewport()->update();
}

int ColumnHeader::Position() const
{
    return m_owner->header()->visualIndex(m_index - 1) + 1;
}

void ColumnHeader::SetPosition(int position)
{
    QHeaderView *header = m_owner->header();
    // Positions out of range are taken to the nearest end: with four columns, 9 moves the header
    // to the last place and 0 to the first. Only the order on screen changes; the column's index
    // and the cells' numbers stay.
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
        // Several columns may have no key, so an empty key matches none of them instead of the
        // first.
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

// Both key checks come before anything is added, so a refused key leaves the columns as they were.
// An empty key passes both, and any number of columns may go without one.
ColumnHeader &ColumnHeaderCollection::Add(const QString &text, double width, int alignment,
                                          const QString &key)
{
    if (!key.isEmpty() && IsNumericKey(key))
        throw InvalidKey();
    if (Exists(key))
        throw KeyNotUnique();
    m_columns.push_back(std::make_unique<ColumnHeader>(m_owner, key));
    ColumnHeader &column = *m_columns.back();
    // The setters below write to the model through the index, so the index must be set and the
    // model must have the new column before they are called.
    column.SetIndex(Count());
    m_owner->SyncColumnCount();
    column.SetText(text);
    column.SetAlignment(alignment);
    // A negative width stands for the default, whereas 0 goes to SetWidth and adds a hidden
    // column.
    if (width < 0)
        column.SetWidthPixels(DefaultColumnPixels);
    else
        column.SetWidth(width);
    return column;
}

void ColumnHeaderCollection::Remove(int index)
{
    // Called just for its range check, which throws before any text or width has been moved.
    Item(index);
    const int column = index - 1;
    const int count = Count();
    // The texts of the later columns move one column to the left.
    {
        ListView::RedrawLock lock(m_owner);
        for (int i = 0; i < m_owner->topLevelItemCount(); ++i) {
            ListItem *item = m_owner->topLevelItem(i);
            // Going upward, each text is read before it is overwritten. With four columns,
            // removing the second copies cell 2 to 1 and then cell 3 to 2, counted from 0.
            for (int c = column; c + 1 < count; ++c)
                item->setText(c, item->text(c + 1));
        }
    }
    {
        // Each column keeps its own width; FitColumns puts them back afterwards.
        const bool fitting = std::exchange(m_owner->m_fitting, true);
        for (int c = column; c + 1 < count; ++c) {
            m_owner->m_model->SetCaption(c, m_owner->headerText(c + 1));
            m_owner->setColumnHidden(c, m_owner->isColumnHidden(c + 1));
            m_owner->setColumnWidth(c, m_owner->columnWidth(c + 1));
        }
        m_owner->m_fitting = fitting;
    }
    m_columns.erase(m_columns.begin() + column);
    // The later headers have moved down one place. Their numbers are put right before FitColumns,
    // since a header finds its section through its index.
    for (int i = 0; i < Count(); ++i)
        m_columns[size_t(i)]->SetIndex(i + 1);
    m_owner->SyncColumnCount();
    m_owner->FitColumns();
}

void ColumnHeaderCollection::Clear()
{
    m_columns.clear();
    m_owner->SyncColumnCount();
    // Column 0 is given an empty caption and shown again, so that the first header leaves neither
    // its text nor its hidden state behind.
    m_owner->m_model->SetCaption(0, QString());
    m_owner->setColumnHidden(0, false);
}

// ---- ListSubItem ---------------------------------------------------------------------------

QString ListSubItem::Text() const
{
    // A sub-item holds no text of its own: it is an item and a column number, and reads and writes
    // go through to the item. Column 0 is used this way for the item's own colour and weight.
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
    // Built from the list's font, so a font stored earlier for this cell is replaced as a whole.
    // From here on the cell has its own font and no longer takes the list's.
    QFont font = m_item->m_owner->font();
    font.setBold(bold);
    m_item->setFont(m_index, font);
}

int ListSubItem::ReportIcon() const
{
    // One hash serves both tags and pictures: a tag is stored under the column, a picture under
    // minus the column minus 1. Column 2 uses 2 and -3, column 0 uses 0 and -1, so the two never
    // meet. The hash is absent until something is stored.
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

void ListSubItem::SetSortText(const QString &text)
{
    // An empty text stores an invalid value, which removes the entry, and the cell sorts by its
    // visible text again.
    m_item->setData(m_index, detail::SortTextRole, text.isEmpty() ? QVariant() : QVariant(text));
}

// ---- ListItem ------------------------------------------------------------------------------

QString ListItem::SortText(int column) const
{
    const QVariant own = data(column, detail::SortTextRole);
    return Folded(own.isValid() ? own.toString() : text(column));
}

ListItem::ListItem(ListView *owner, QString key)
    : m_owner(owner)
    , m_key(std::move(key))
{
    // A row never has rows below it.
    m_flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable | Qt::ItemNeverHasChildren;
    if (owner->m_checkboxes) {
        m_flags |= Qt::ItemIsUserCheckable;
        // Stored directly, as the item is not in the list yet and its first state is no change to
        // report.
        Store(0, Qt::CheckStateRole, int(Qt::Unchecked));
    }
}

// Deleting an item is how it leaves the list: the destructor takes out its key and then its row.
// An item that was not placed, or was already taken out, has a negative row and skips the second
// step.
ListItem::~ListItem()
{
    if (!m_owner)
        return;
    if (!m_key.isEmpty())
        m_owner->m_items.Forget(this);
    if (m_row >= 0)
        m_owner->RemoveRow(this);
}

ListView *ListItem::treeWidget() const
{
    // The owner is known from construction on, so the row is what tells whether the item is in the
    // list. Other methods use this as their test before they touch the model or the selection.
    return m_row >= 0 ? m_owner : nullptr;
}

void ListItem::SetKey(const QString &key)
{
    // The collection finds items by key, so its index has to change together with the key. It
    // throws on a key that is taken or reads as a number, and the item then keeps the old one.
    if (m_owner)
        m_owner->m_items.Rekey(this, key);
    else
        m_key = key;
}

int ListItem::Index() const
{
    if (!treeWidget())
        return 0;
    // A sort still pending would move the row, so it is finished before the position is read. An
    // item outside the list answers 0.
    m_owner->FinishSort();
    return m_owner->RowOf(this) + 1;
}

// Sub-item 1 is the second column. Reading past the last column gives an empty string, while
// SetSubItems throws there: with four columns it accepts 1 to 3.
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
    SetCellText(index, text);
}

QString ListItem::text(int column) const
{
    return column >= 0 && size_t(column) < m_texts.size() ? m_texts[size_t(column)] : QString();
}

void ListItem::setText(int column, const QString &text)
{
    if (column >= 0)
        SetCellText(column, text);
}

void ListItem::SetCellText(int column, const QString &text)
{
    // The texts reach only as far as the last column written, and a missing entry means the same
    // as a null text. Writing null beyond the end therefore changes nothing and needs no room.
    if (m_texts.size() <= size_t(column)) {
        if (text.isNull())
            return;
        m_texts.resize(size_t(column) + 1);
    }
    QString &own = m_texts[size_t(column)];
    // A null and an empty string compare equal, yet data() reports no value for null and an empty
    // text for the other, so the change between them has to count.
    if (own == text && own.isNull() == text.isNull())
        return;
    own = text;
    Changed(column, Qt::DisplayRole);
}

void ListItem::Changed(int column, int role)
{
    // An item still being filled is not in the list and changes without notice to the view.
    if (treeWidget())
        m_owner->CellChanged(this, column, role);
}

QFont ListItem::font(int column) const
{
    const QVariant own = data(column, Qt::FontRole);
    return own.isValid() ? qvariant_cast<QFont>(own) : (m_owner ? m_owner->font() : QFont());
}

QVariant ListItem::data(int column, int role) const
{
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        if (column >= 0 && size_t(column) < m_texts.size() && !m_texts[size_t(column)].isNull())
            return m_texts[size_t(column)];
        return QVariant();
    }
    for (const Value &value : m_values)
        if (value.column == column && value.role == role)
            return value.value;
    return QVariant();
}

// Keeps at most one entry for a column and role, and removes it when the value is invalid. The
// result tells whether anything changed, which setData needs to decide about redrawing and events.
bool ListItem::Store(int column, int role, const QVariant &value)
{
    for (auto it = m_values.begin(); it != m_values.end(); ++it) {
        if (it->column != column || it->role != role)
            continue;
        if (!value.isValid()) {
            m_values.erase(it);
            return true;
        }
        // Values of different types can compare equal, such as the integer 1 and the double 1.0;
        // the type check lets the new type replace the old.
        if (it->value == value && it->value.typeId() == value.typeId())
            return false;
        it->value = value;
        return true;
    }
    if (!value.isValid())
        return false;
    m_values.push_back({column, role, value});
    return true;
}

void ListItem::setData(int column, int role, const QVariant &value)
{
    if (column < 0)
        return;
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        SetCellText(column, value.toString());
        return;
    }
    // A check box's state is a number whatever the caller gave.
    const QVariant stored = role == Qt::CheckStateRole && value.isValid() ? QVariant(value.toInt()) : value;
    // Taken before the store, so that ItemCheck reports a real switch. Storing an unchecked state
    // where there was none is a change of data, but the box reads as unchecked before and after,
    // so no event goes out.
    const bool before = Checked();
    if (!Store(column, role, stored))
        return;
    Changed(column, role);
    if (role == Qt::CheckStateRole && column == 0 && before != Checked() && treeWidget()
        && !m_owner->m_quietChecks)
        emit m_owner->ItemCheck(this);
}

void ListItem::setFlags(Qt::ItemFlags flags)
{
    flags |= Qt::ItemNeverHasChildren;
    if (flags == m_flags)
        return;
    m_flags = flags;
    if (!treeWidget())
        return;
    // The model keeps a copy of the flags for each row, which must be changed along with the
    // item's.
    m_owner->m_model->rowFlags[size_t(m_owner->RowOf(this))] = flags;
    Changed(0, Qt::DisplayRole);
}

bool ListItem::isSelected() const
{
    // Selection is kept by the selection model, by row, not in the item. An item outside the list
    // is therefore not selected, and setSelected on it has no effect.
    const QModelIndex index = treeWidget() ? m_owner->indexFromItem(this, 0) : QModelIndex();
    return index.isValid() && m_owner->selectionModel()->isSelected(index);
}

void ListItem::setSelected(bool selected)
{
    const QModelIndex index = treeWidget() ? m_owner->indexFromItem(this, 0) : QModelIndex();
    if (!index.isValid())
        return;
    m_owner->selectionModel()->select(index, (selected ? QItemSelectionModel::Select
                                                       : QItemSelectionModel::Deselect)
                                                 | QItemSelectionModel::Rows);
}

void ListItem::SetSmallIcon(int image)
{
    const ImageList *images = m_owner->m_smallIcons;
    // 0 means no picture, and 1 up to the number of images are valid. Without an image list any
    // number is accepted and kept. The check comes before the assignment, so a refused number
    // leaves the old icon.
    if (images && image != 0 && (image < 0 || image > images->Images().Count()))
        throw IndexOutOfBounds();
    m_smallIcon = image;
    setIcon(0, m_owner->SmallIcon(image));
}

void ListItem::SetSmallIcon(const QString &imageKey)
{
    const ImageList *images = m_owner->m_smallIcons;
    // A key can be resolved only through an image list, so a missing list is an error here, unlike
    // for a number.
    if (!images || !images->Images().Exists(imageKey))
        throw ElementNotFound();
    SetSmallIcon(images->Images().Item(imageKey).Index());
}

QColor ListItem::ForeColor() const
{
    // The cast only serves the sub-item's constructor; reading the colour does not change the
    // item.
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
        m_owner->scrollToItem(this);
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
    // Positions count in sorted order, so a pending sort is finished before the row is looked up.
    m_owner->FinishSort();
    return *m_owner->topLevelItem(index - 1);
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
    // A number is a position and everything else a key. The string "3" is thus looked up as a key
    // and is not found, since keys that read as numbers are refused.
    if (type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::Short
        || type == QMetaType::Double || type == QMetaType::UInt)
        return Item(index.toInt());
    return Item(index.toString());
}

ListItem *ListItemCollection::Find(const QString &key) const
{
    if (key.isEmpty())
        return nullptr;
    return m_byKey.value(Folded(key), nullptr);
}

// Returns the folded form under which the key is stored, or an empty string for an item without a
// key, which gets no entry. It changes nothing itself, so callers run it before their first
// change.
QString ListItemCollection::CheckKey(const QString &key) const
{
    if (key.isEmpty())
        return QString();
    if (IsNumericKey(key))
        throw InvalidKey();
    QString folded = Folded(key);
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
    // The pointer owns the item until the last step that can refuse, the icon number, is past. If
    // that throws, the item is deleted without a row or key entry, and the list stays as it was.
    auto item = std::make_unique<ListItem>(m_owner, key);
    // Room for every column's text at once.
    const int columns = m_owner->m_columns.Count();
    item->m_texts.reserve(size_t(std::max(columns, 1)));
    item->setText(0, text);
    if (smallIcon != 0)
        item->SetSmallIcon(smallIcon);
    ListItem *raw = item.release();
    // Entered before the row is placed, so that whoever is told of the new row can already find
    // the item by its key.
    if (!folded.isEmpty())
        m_byKey.insert(folded, raw);
    return Place(raw, index - 1);
}

ListItem &ListItemCollection::Place(ListItem *item, int offset)
{
    // The binary search below relies on rows that are in order, so a pending sort must be done
    // first. In a sorted list the offset asked for is then ignored.
    m_owner->FinishSort();
    if (m_owner->m_sorted && m_owner->m_sortKey < m_owner->columnCount()) {
        // Into its place after the equal ones, as a sorted list takes new items. Items often
        // come in their order: one that is not before the last one goes to the end at once.
        const bool descending = m_owner->m_sortOrder == lvwDescending;
        const QString text = item->SortText(m_owner->m_sortKey);
        const auto before = [&](int row) {
            const QString other = m_owner->topLevelItem(row)->SortText(m_owner->m_sortKey);
            return descending ? other < text : text < other;
        };
        int low = 0;
        int high = Count();
        if (high > 0 && !before(high - 1))
            low = high;
        // Finds the first row that the new item sorts strictly before. With "a", "c", "c", "e" and
        // a new "c", the search looks at row 2, which is equal, so low becomes 3; row 3 comes
        // later, so high becomes 3. The item goes to offset 3, behind its equals.
        while (low < high) {
            const int middle = (low + high) / 2;
            if (before(middle))
                high = middle;
            else
                low = middle + 1;
        }
        offset = low;
    }
    m_owner->InsertRow(std::min(offset, Count()), item);
    return *item;
}

void ListItemCollection::Remove(int index)
{
    // The item's destructor takes out both the key and the row, so nothing is left to do here.
    delete &Item(index);
}

void ListItemCollection::Remove(const QString &key)
{
    delete &Item(key);
}

void ListItemCollection::Remove(ListItem *item)
{
    // Refuses null, an item not in a list, and one that belongs to another list, which this
    // collection must not delete.
    if (!item || item->treeWidget() != m_owner)
        throw ElementNotFound();
    delete item;
}

void ListItemCollection::Clear()
{
    // The rows that a pending sort would arrange are about to go. The keys are dropped in one
    // step, and each destructor then finds no entry to remove.
    m_owner->CancelSort();
    m_byKey.clear();
    // Out of the list first, so that each item goes without a row to take out.
    for (ListItem *item : m_owner->m_model->TakeAll())
        delete item;
}

void ListItemCollection::Rekey(ListItem *item, const QString &key)
{
    // A key that differs only in case, "abc" for "ABC", has the same entry. CheckKey would find
    // the item itself there and report a duplicate, so just the spelling is replaced.
    if (Folded(key) == Folded(item->m_key) && !key.isEmpty()) {
        item->m_key = key;
        return;
    }
    const QString folded = CheckKey(key);
    // After CheckKey, so that a refused key leaves the old entry, and before m_key changes,
    // because Forget looks the entry up by the old key. An empty new key leaves the item without
    // an entry.
    Forget(item);
    item->m_key = key;
    if (!folded.isEmpty())
        m_byKey.insert(folded, item);
}

void ListItemCollection::Forget(ListItem *item)
{
    const auto found = m_byKey.find(Folded(item->Key()));
    // The entry is removed only if it points to this very item; an item whose key was not entered
    // must not take out the entry of another.
    if (found != m_byKey.end() && found.value() == item)
        m_byKey.erase(found);
}

} // namespace platform::controls
