// What the user does with the list: mouse, keys, the focus and the selection's anchor, label
// editing, hit tests, and the styles other than the report with their own events.

#include "platform/controls/ListView.h"
#include "platform/controls/ListView_p.h"

#include "platform/controls/ImageList.h"
#include "platform/win/Keys.h"
#include "platform/win/Twips.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>
#include <QStyledItemDelegate>

namespace platform::controls {

using platform::win::MouseButtonMask;
using platform::win::ShiftMaskFromQt;
using platform::win::VirtualKeyFromQt;

// The styles other than the report: the list's own items, selection and events, shown by a
// QListView laid over the table.
class IconView final : public QListView
{
public:
    // The view works on the list's own model and selection model, so a selection or focus change
    // made in one view is at once the state of the other, and nothing has to be copied when the
    // style changes.
    explicit IconView(ListView *list)
        : QListView(list)
        , m_list(list)
    {
        setModel(list->model());
        // This has to follow setModel, which gives a view a fresh selection model of its own.
        setSelectionModel(list->selectionModel());
        setModelColumn(0);
        setEditTriggers(NoEditTriggers);
        setMovement(Static);
        setResizeMode(Adjust);
        setWrapping(true);
        setFrameShape(QFrame::NoFrame);
        setTextElideMode(Qt::ElideRight);
        // The view does not take ownership of a delegate; the parent passed here is what frees it.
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
        // The other styles use no fixed grid. The member starts as lvwReport, so model signals
        // that arrive before the first ApplyStyle end here too.
        if (m_view != lvwIcon)
            return;
        const QFontMetrics metrics(font());
        const int side = iconSize().width();
        // With 32-pixel icons and an average character of 6 pixels the cell starts at 96, the
        // larger of 96 and 72. A name 150 pixels wide raises it to 166, and the cap below stops it
        // at 240, so one very long name cannot spread the whole grid.
        int widest = qMax(side * 3, metrics.averageCharWidth() * 12);
        QAbstractItemModel *items = model();
        for (int row = 0; row < items->rowCount(); ++row)
            widest = qMax(widest, metrics.horizontalAdvance(items->index(row, 0).data().toString()) + 16);
        widest = qMin(widest, metrics.averageCharWidth() * 40);
        const QSize grid(widest, side + metrics.lineSpacing() * 2 + 12);
        // Setting the grid makes the view lay its items out again, so an edit that leaves the
        // widest name as it was costs no new layout.
        if (grid != gridSize())
            setGridSize(grid);
    }

    // Brings the selection mode, flow, icon size and spacing in line with the style. It may be
    // called again for the style already shown, as SetIcons does when the image list changes. The
    // style is recorded before FitGrid runs, because FitGrid reads it to decide whether a grid
    // applies.
    void ApplyStyle(int view)
    {
        setSelectionMode(m_list->selectionMode());
        const QFontMetrics metrics(font());
        if (view == lvwIcon) {
            const ImageList *large = m_list->m_icons;
            // Without an image list, or with one whose width is still 0, the cells are sized for
            // 32-pixel icons.
            const int side = large && large->ImageWidth() > 0 ? large->ImageWidth() : 32;
            setViewMode(IconMode);
            setFlow(LeftToRight);
            setIconSize(QSize(side, side));
            setWordWrap(true);
            setSpacing(0);
        } else {
            setViewMode(ListMode);
            // With wrapping on, top to bottom fills one column and goes on in the next, while left
            // to right fills row after row.
            setFlow(view == lvwList ? TopToBottom : LeftToRight);
            setIconSize(m_list->iconSize());
            setWordWrap(false);
            // An invalid size drops the grid left by the Icon style; otherwise short entries would
            // keep standing in the wide cells.
            setGridSize(QSize());
            setSpacing(2);
        }
        setWrapping(true);
        m_view = view;
        FitGrid();
        // FitGrid does nothing when the grid is unchanged or the style has none, so the new layout
        // is asked for here in any case.
        doItemsLayout();
    }

protected:
    // MouseDown goes out before the base class handles the press, so its handler still sees the
    // old selection. ItemClick follows once the selection has moved, and stays out when the press
    // hit no item.
    void mousePressEvent(QMouseEvent *event) override
    {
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

    // The base class is left out, so its own double-click signals and edit trigger do not run. A
    // double click on an item thus gives MouseDown, ItemClick, Click, MouseUp, then MouseDown,
    // DblClick, Click, MouseUp.
    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        m_list->RaiseMouseAt(event, ToList(event), true);
        emit m_list->DblClick();
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        if (m_list->SwallowKey(event, true))
            return;
        // ItemClick depends on the focus having moved: an arrow key pressed at the edge of the
        // list changes nothing and raises nothing.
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
            // Cleared ahead of the style test, so no check boxes are drawn in any style this view
            // shows.
            option->features &= ~QStyleOptionViewItem::HasCheckIndicator;
            if (m_list->m_view != lvwIcon)
                return;
            option->displayAlignment = Qt::AlignHCenter | Qt::AlignTop;
            ListItem *item = m_list->itemFromIndex(index);
            // The item keeps one image number for both sizes; the same number is looked up among
            // the large icons. When that gives no picture, the small icon set by the base class
            // stays.
            const QIcon large = item ? m_list->LargeIcon(item->SmallIcon()) : QIcon();
            if (!large.isNull()) {
                option->icon = large;
                const ImageList *images = m_list->m_icons;
                option->decorationSize = QSize(images->ImageWidth(), images->ImageHeight());
            }
        }

    private:
        ListView *m_list;
    };

    // Mouse positions arrive relative to this view's viewport. Mapped to the list, they have the
    // same origin as those the report style sends through RaiseMouse.
    QPoint ToList(QMouseEvent *event) const
    {
        return viewport()->mapTo(m_list, event->position().toPoint());
    }

    void emitItemClick(const QModelIndex &index)
    {
        if (ListItem *item = m_list->itemFromIndex(index))
            emit m_list->ItemClick(item);
    }

    ListView *m_list;
    int m_view = lvwReport;
};

void ListView::SetIcons(ImageList *images)
{
    m_icons = images;
    // The cached icons go before ApplyStyle, since the layout and painting it sets off ask for
    // large icons again and would get those of the former image list.
    m_largeIconCache.clear();
    if (m_iconView)
        static_cast<IconView *>(m_iconView)->ApplyStyle(m_view);
}

// A value out of range falls back to the report. The second view is created at the first change to
// another style and from then on is hidden rather than deleted, so a null m_iconView means that no
// other style has been shown yet.
void ListView::SetView(int view)
{
    view = view >= lvwIcon && view <= lvwReport ? view : lvwReport;
    // Set before ApplyStyle because the delegate reads the list's style, not the view's, when it
    // measures and paints items.
    m_view = view;
    if (view == lvwReport) {
        if (m_iconView) {
            // The proxy has to go first, or the setFocus below would hand the focus back to the
            // hidden view. Whether that view has the focus is read before hide, since a hidden
            // widget loses it.
            setFocusProxy(nullptr);
            const bool focused = m_iconView->hasFocus();
            m_iconView->hide();
            if (focused)
                setFocus(Qt::OtherFocusReason);
        }
        return;
    }
    if (!m_iconView)
        m_iconView = new IconView(this);
    // Read before the proxy is set and the view covers the table. If another of these styles was
    // shown already, the proxy is in place and hasFocus answers for it, so the focus survives that
    // change as well.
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

// The rectangle is relative to the widget that ItemArea returns for the same style, not to the
// control. A null item gives an empty rectangle.
QRect ListView::ItemRect(const ListItem *item) const
{
    if (!item)
        return QRect();
    if (m_view != lvwReport && m_iconView)
        return m_iconView->visualRect(indexFromItem(item, 0));
    return visualItemRect(item);
}

// Takes twips relative to the control, the same units and origin that MouseDown and MouseUp
// report, so a handler can pass its coordinates on unchanged. At 96 dots per inch 1500 twips are
// 100 pixels.
ListItem *ListView::HitTest(double x, double y) const
{
    return HitTestPixels(
        QPoint(platform::win::TwipsToPixelsX(x), platform::win::TwipsToPixelsY(y)));
}

ListItem *ListView::HitTestPixels(const QPoint &controlPoint) const
{
    if (m_view != lvwReport && m_iconView) {
        const QPoint inArea = m_iconView->viewport()->mapFrom(this, controlPoint);
        if (!m_iconView->viewport()->rect().contains(inArea))
            return nullptr;
        return itemFromIndex(m_iconView->indexAt(inArea));
    }
    const QPoint inViewport = viewport()->mapFrom(this, controlPoint);
    // A point over the column headers maps to a negative y here. In a scrolled list there are rows
    // above the viewport's edge, so without this test a header position could hit one of them.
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
    // AllEditTriggers counts as a start in edit(), so BeforeLabelEdit is raised and can still
    // refuse.
    edit(indexFromItem(item, 0), AllEditTriggers, nullptr);
}

bool ListView::viewportEvent(QEvent *event)
{
    // The base class goes first so that FitColumns works with the new size. The icon view is kept
    // to the same area even while hidden.
    const bool handled = QTreeView::viewportEvent(event);
    if (event->type() == QEvent::Resize) {
        FitColumns();
        if (m_iconView)
            m_iconView->setGeometry(contentsRect());
    }
    return handled;
}

bool ListView::CommitLabel(ListItem *item, QString &text)
{
    bool cancel = false;
    emit AfterLabelEdit(cancel, text);
    return !cancel && item->treeWidget() == this;
}

// Every way into label editing passes here, which makes it the one place that raises
// BeforeLabelEdit. A call that does not open an editor, such as a mere change of the current cell,
// goes to the base class without the event.
bool ListView::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // The delayed edit of a click on the selected item comes back here with AllEditTriggers.
    const bool starts = trigger == AllEditTriggers
                        || (trigger != SelectedClicked && (editTriggers() & trigger));
    if (!starts || state() == EditingState || !index.isValid())
        return QTreeView::edit(index, trigger, event);
    // Only the text of the first column is a label; the cells of the other columns refuse an
    // editor.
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
    RaiseMouseAt(event, viewport()->mapTo(this, event->position().toPoint()), down);
}

void ListView::RaiseMouseAt(QMouseEvent *event, const QPoint &inControl, bool down)
{
    // button() is the one button that caused the event, not the set of those held down, so a right
    // press while the left is held reports the right one alone.
    const int button = MouseButtonMask(Qt::MouseButtons(event->button()));
    const int shift = ShiftMaskFromQt(event->modifiers());
    const double x = platform::win::PixelsToTwipsX(inControl.x());
    const double y = platform::win::PixelsToTwipsY(inControl.y());
    if (down)
        emit MouseDown(button, shift, x, y);
    else
        emit MouseUp(button, shift, x, y);
}

namespace {

// The keys that move the focus.
bool IsMoveKey(int key)
{
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        return false;
    }
}

} // namespace

void ListView::mousePressEvent(QMouseEvent *event)
{
    RaiseMouse(event, true);
    // Kept from before the press moves the focus: with no anchor yet, a Shift click extends from
    // this row.
    const QModelIndex previous = currentIndex();
    QTreeView::mousePressEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    // The anchor follows the press only if the focus really went to the pressed cell. A Shift
    // press leaves the anchor in place and selects up to the row; any other press, Ctrl included,
    // makes its row the new anchor.
    if (index.isValid() && currentIndex() == index) {
        if (MultiSelect() && (event->modifiers() & Qt::ShiftModifier))
            SelectFromAnchor(previous);
        else
            SetAnchor(index);
    }
    if (ListItem *pressed = itemFromIndex(index))
        emit ItemClick(pressed);
}

void ListView::mouseReleaseEvent(QMouseEvent *event)
{
    QTreeView::mouseReleaseEvent(event);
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
    // While a label is being edited the keys belong to the editor, so no KeyDown goes out.
    if (state() == EditingState) {
        QTreeView::keyPressEvent(event);
        return;
    }
    if (SwallowKey(event, true))
        return;
    ListItem *before = currentItem();
    const QModelIndex previous = currentIndex();
    QTreeView::keyPressEvent(event);
    ListItem *after = currentItem();
    // The index is compared here and the item below: a move to another cell of the same row
    // changes the index without an ItemClick. A typed letter can also move the focus through the
    // view's search; that raises ItemClick but leaves the anchor alone.
    if (after && currentIndex() != previous && IsMoveKey(event->key())) {
        if (MultiSelect() && (event->modifiers() & Qt::ShiftModifier))
            SelectFromAnchor(previous);
        else
            SetAnchor(currentIndex());
    }
    if (after && after != before)
        emit ItemClick(after);
}

QModelIndex ListView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const int shown = FirstShownColumn();
    const QModelIndex current = currentIndex();
    // With each column hidden there is no cell to put the focus in, so the base class decides.
    if (shown < 0)
        return QTreeView::moveCursor(action, modifiers);
    // Without a focus End goes to the last row, as every other key goes to the first.
    if (!current.isValid() && action == MoveEnd && topLevelItemCount() > 0)
        return m_model->index(topLevelItemCount() - 1, shown);
    // The focus stays on its row when the column it was set in goes out of sight.
    if (current.isValid() && isColumnHidden(current.column()))
        selectionModel()->setCurrentIndex(current.siblingAtColumn(shown),
                                          QItemSelectionModel::NoUpdate);
    return QTreeView::moveCursor(action, modifiers);
}

// Goes by the order on screen, not by the column numbers, as headers can be moved: if column 2 was
// moved to the front, the result is 2. The result is -1 when no column shows.
int ListView::FirstShownColumn() const
{
    const QHeaderView *columns = header();
    for (int visual = 0; visual < columns->count(); ++visual) {
        const int column = columns->logicalIndex(visual);
        if (column >= 0 && !columns->isSectionHidden(column))
            return column;
    }
    return -1;
}

void ListView::SetAnchor(const QModelIndex &index)
{
    // Only the row matters for a range, so the anchor is kept in column 0 whichever cell was hit.
    m_anchor = index.isValid() ? index.siblingAtColumn(0) : QModelIndex();
}

// Selects the rows between anchor and focus, in either direction, and drops the rest. With the
// anchor in row 2, a focus in row 5 selects 2 to 5; moving on to row 1 selects 1 and 2, because
// the anchor itself does not move.
void ListView::SelectFromAnchor(const QModelIndex &previous)
{
    const QModelIndex current = currentIndex();
    if (!m_anchor.isValid())
        SetAnchor(previous.isValid() ? previous : current);
    if (!current.isValid() || !m_anchor.isValid())
        return;
    const int first = qMin(m_anchor.row(), current.row());
    const int last = qMax(m_anchor.row(), current.row());
    const QItemSelection rows(m_model->index(first, 0), m_model->index(last, m_model->columns - 1));
    selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void ListView::keyReleaseEvent(QKeyEvent *event)
{
    if (!SwallowKey(event, false))
        QTreeView::keyReleaseEvent(event);
}

// Raises KeyDown or KeyUp and tells the caller whether to stop. A handler swallows the key by
// setting the code to 0; any other change of the code has no effect, since the original event is
// what the caller goes on with.
bool ListView::SwallowKey(QKeyEvent *event, bool down)
{
    const int original = VirtualKeyFromQt(event->key());
    int keyCode = original;
    if (down)
        emit KeyDown(keyCode, ShiftMaskFromQt(event->modifiers()));
    else
        emit KeyUp(keyCode, ShiftMaskFromQt(event->modifiers()));
    // A key without a virtual code starts out as 0 and must not be taken for one that a handler
    // cleared.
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
