#pragma once

#include <QPointer>
#include <QRect>
#include <QRgb>
#include <QStyledItemDelegate>

#include <array>
#include <vector>

namespace platform::controls {
class ListView;
}

namespace zemclient {

// What one bar cell draws: the frame, the centred text and the colour of every pixel column
// of the bar from the inner left edge on (empty for no bar).
struct PercentBarPlan
{
    QRect frame;
    QRect inner;
    QString text;
    std::vector<QRgb> columns;
};

// The cell of a bar column: percent and three ascending thresholds, each written as three
// digits ("085070080090"); a missing group counts 0.
struct BarCellValues
{
    int value = 0;
    int threshold1 = 0;
    int threshold2 = 0;
    int threshold3 = 0;
};

// Draws the three bar columns of the instance list ("Data", "Log", "Sessions") as percentage
// bars in four zones; every other cell goes to the delegate the list had before Hook. One per
// list, owned by the list once hooked.
class DBListView final : public QStyledItemDelegate
{
public:
    static constexpr int SlotCount = 3;

    // Takes over the list's drawing; the previous delegate draws what is not a bar cell.
    static DBListView *Hook(platform::controls::ListView *listView);
    // Gives the list its previous delegate back; the object is deleted later.
    void Unhook();
    // A sub-item index of -1 (a hidden column) or 0 never matches.
    void SetBarColumn(int slot, int subItemIndex, int style);
    int BarColumn(int slot) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

    // Whether the text is drawn as a bar (its first three characters are a number).
    static bool IsBarText(const QString &text);
    static BarCellValues ParseBarText(const QString &text);
    static PercentBarPlan PlanPercentBar(const QRect &cell, const BarCellValues &values);

    static void DrawPercentBar(QPainter *painter, const QRect &cell, const BarCellValues &values,
                               const QPalette &palette);
    static void DrawCellText(QPainter *painter, const QRect &cell, const QString &text,
                             const QPalette &palette);
    static void DrawEmptyCell(QPainter *painter, const QRect &cell, const QPalette &palette);

private:
    DBListView(platform::controls::ListView *listView, QAbstractItemDelegate *previous);
    int SlotOf(int column) const;

    struct Slot
    {
        int subItem = 0;
        int style = 0;
    };

    QPointer<platform::controls::ListView> m_listView;
    QPointer<QAbstractItemDelegate> m_previous;
    std::array<Slot, SlotCount> m_slots{};
};

} // namespace zemclient
