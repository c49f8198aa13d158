#pragma once

// What the list view's sources share: its rows, the state of a running sort, the indent role of
// the items, the error of a missing element and the alignment of a column.

#include "platform/com/AutomationError.h"
#include "platform/controls/ListView.h"

#include <QAbstractItemModel>
#include <QTimer>
#include <Qt>

#include <algorithm>
#include <vector>

namespace platform::controls::detail {

constexpr int IndentRole = Qt::UserRole + 0x101;
constexpr int SortTextRole = Qt::UserRole + 0x102;

platform::com::AutomationError ElementNotFound();
Qt::Alignment ColumnAlignmentToQt(int alignment);

} // namespace platform::controls::detail

namespace platform::controls {

// The list's rows in one array, as a flat model: an index carries its item.
class ListView::Model final : public QAbstractItemModel
{
public:
    explicit Model(ListView *list)
        : QAbstractItemModel(list)
    {}

    std::vector<ListItem *> rows;
    // The rows' flags beside them, so that laying out a long list reads no item.
    std::vector<Qt::ItemFlags> rowFlags;
    int columns = 1;
    std::vector<QString> captions{QString()};
    std::vector<QVariant> alignments{QVariant()};

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override
    {
        if (parent.isValid() || row < 0 || column < 0 || size_t(row) >= rows.size() || column >= columns)
            return QModelIndex();
        return createIndex(row, column, rows[size_t(row)]);
    }

    QModelIndex Cell(ListItem *item, int row, int column) const { return createIndex(row, column, item); }

    QModelIndex parent(const QModelIndex &) const override { return QModelIndex(); }
    QModelIndex sibling(int row, int column, const QModelIndex &) const override
    {
        return index(row, column);
    }
    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(rows.size());
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : columns;
    }
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override
    {
        return !parent.isValid() && !rows.empty();
    }

    static ListItem *ItemOf(const QModelIndex &index)
    {
        return static_cast<ListItem *>(index.internalPointer());
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return QVariant();
        return ItemOf(index)->data(index.column(), role);
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (!index.isValid())
            return false;
        ItemOf(index)->setData(index.column(), role, value);
        return true;
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        const int row = index.row();
        if (!index.isValid() || size_t(row) >= rowFlags.size())
            return Qt::ItemFlags();
        return rowFlags[size_t(row)];
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || section < 0 || section >= columns)
            return QVariant();
        if (role == Qt::DisplayRole)
            return size_t(section) < captions.size() ? captions[size_t(section)] : QString();
        if (role == Qt::TextAlignmentRole && size_t(section) < alignments.size())
            return alignments[size_t(section)];
        return QVariant();
    }

    void SetCaption(int column, const QString &text)
    {
        if (captions.size() <= size_t(column))
            captions.resize(size_t(column) + 1);
        captions[size_t(column)] = text;
        emit headerDataChanged(Qt::Horizontal, column, column);
    }

    void SetAlignment(int column, const QVariant &alignment)
    {
        if (alignments.size() <= size_t(column))
            alignments.resize(size_t(column) + 1);
        alignments[size_t(column)] = alignment;
        emit headerDataChanged(Qt::Horizontal, column, column);
    }

    void SetColumns(int count)
    {
        if (count == columns)
            return;
        if (count > columns) {
            beginInsertColumns(QModelIndex(), columns, count - 1);
            columns = count;
            endInsertColumns();
        } else {
            beginRemoveColumns(QModelIndex(), count, columns - 1);
            columns = count;
            endRemoveColumns();
        }
        captions.resize(size_t(count));
        alignments.resize(size_t(count));
    }

    void Insert(int row, ListItem *item)
    {
        beginInsertRows(QModelIndex(), row, row);
        rows.insert(rows.begin() + row, item);
        rowFlags.insert(rowFlags.begin() + row, item->m_flags);
        item->m_row = row;
        if (size_t(row) + 1 < rows.size())
            m_numberedTo = std::min(m_numberedTo, size_t(row) + 1);
        endInsertRows();
    }

    void Remove(int row)
    {
        beginRemoveRows(QModelIndex(), row, row);
        rows[size_t(row)]->m_row = -1;
        rows.erase(rows.begin() + row);
        rowFlags.erase(rowFlags.begin() + row);
        if (size_t(row) < rows.size())
            m_numberedTo = std::min(m_numberedTo, size_t(row));
        endRemoveRows();
    }

    // Every row out at once; the items are left to the caller.
    std::vector<ListItem *> TakeAll()
    {
        beginResetModel();
        std::vector<ListItem *> taken;
        taken.swap(rows);
        rowFlags.clear();
        for (ListItem *item : taken)
            item->m_row = -1;
        m_numberedTo = 0;
        endResetModel();
        return taken;
    }

    // The rows in a new order (the same items); what the views keep goes with its rows.
    void Reorder(std::vector<ListItem *> order)
    {
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        const QModelIndexList before = persistentIndexList();
        std::vector<ListItem *> owners;
        owners.reserve(size_t(before.size()));
        for (const QModelIndex &index : before)
            owners.push_back(ItemOf(index));
        rows = std::move(order);
        rowFlags.resize(rows.size());
        for (size_t row = 0; row < rows.size(); ++row) {
            rows[row]->m_row = int(row);
            rowFlags[row] = rows[row]->m_flags;
        }
        m_numberedTo = rows.size();
        QModelIndexList after;
        after.reserve(before.size());
        for (qsizetype i = 0; i < before.size(); ++i)
            after.push_back(createIndex(owners[size_t(i)]->m_row, before[i].column(), owners[size_t(i)]));
        changePersistentIndexList(before, after);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }

    int RowOf(const ListItem *item)
    {
        const int hint = item->m_row;
        if (hint < 0)
            return -1;
        if (size_t(hint) < rows.size() && rows[size_t(hint)] == item)
            return hint;
        // Rows before the item came or went: look near its old place, else number them afresh.
        const int reach = 64;
        const int count = int(rows.size());
        for (int distance = 1; distance <= reach; ++distance) {
            for (const int row : {hint - distance, hint + distance}) {
                if (row >= 0 && row < count && rows[size_t(row)] == item) {
                    const_cast<ListItem *>(item)->m_row = row;
                    return row;
                }
            }
        }
        for (size_t row = m_numberedTo; row < rows.size(); ++row)
            rows[row]->m_row = int(row);
        m_numberedTo = rows.size();
        return item->m_row;
    }

    void TellCells(int firstRow, int lastRow, int firstColumn, int lastColumn, const QList<int> &roles)
    {
        emit dataChanged(index(firstRow, firstColumn), index(lastRow, lastColumn), roles);
    }

private:
    size_t m_numberedTo = 0; // rows from here on may carry old numbers
};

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
    enum Phase { Keys, Runs, Merge, Release, Apply };

    std::vector<Entry> entries;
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
    QTimer timer;
};

} // namespace platform::controls
