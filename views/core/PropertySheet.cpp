/*
 * Runs a modal dialog of tab pages with OK, Cancel, Apply and Help, whose answers a subclass gives
 * through hooks such as OKClicked and PageSwitched. Page positions count from 1 towards callers
 * and are shifted to the tab index of Qt inside. On each show the sheet lays the tab order anew
 * from the layouts of the pages and then puts the focus in the first suitable field, so pages
 * belong in before that. The canceled flag is set by reject() and cleared by OnOK once OKClicked
 * agrees.
 */
#include "views/core/PropertySheet.h"

#include "platform/win/SysColors.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace zemviews {

namespace {
const QString OKText = QStringLiteral("OK");
const QString CancelText = QStringLiteral("Cancel");
const QString HelpText = QStringLiteral("&Help");
const QString ApplyText = QStringLiteral("&Apply");

// The widget that takes the focus for widget: the end of its focus proxies.
const QWidget *FocusTarget(const QWidget *widget)
{
    // Proxies can be chained, so the walk goes on to the last one; a widget without a proxy is its
    // own target.
    while (widget->focusProxy())
        widget = widget->focusProxy();
    return widget;
}

bool TakesTab(const QWidget *widget)
{
    // StrongFocus and WheelFocus contain the TabFocus bit, so the mask accepts them too and
    // refuses ClickFocus and NoFocus.
    return (FocusTarget(widget)->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

// Looks at the widget alone, where TakesTab follows the proxies to the part that gets the focus.
bool OwnTabFocus(const QWidget *widget)
{
    return (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

// A widget whose focus proxy is a child of its own moves in the focus chain as one piece.
bool IsCompound(const QWidget *widget)
{
    return widget->focusProxy() && widget->isAncestorOf(widget->focusProxy());
}

// Plain containers are walked through their layout; any other widget is a control whose own
// focus order stands.
bool IsContainer(const QWidget *widget)
{
    // The exact class counts, not inheritance. A subclass with its own meta-object is a control
    // even if it has a layout, and CollectWidget then finds its parts through the focus chain.
    const QMetaObject *type = widget->metaObject();
    return widget->layout()
           && (type == &QWidget::staticMetaObject || type == &QFrame::staticMetaObject
               || type == &QGroupBox::staticMetaObject);
}

// Declared ahead because it and CollectWidget call each other for nested containers.
void CollectLayout(const QLayout *layout, QList<QWidget *> &fields);

void CollectWidget(QWidget *widget, QList<QWidget *> &fields)
{
    if (IsContainer(widget)) {
        // A checkable group box takes the focus itself and so comes before its contents.
        if (OwnTabFocus(widget))
            fields.append(widget);
        CollectLayout(widget->layout(), fields);
        return;
    }
    if (widget->focusProxy() && !IsCompound(widget))
        return; // a part that hands its focus to its owner
    // The tab order moves only widgets that take the focus themselves; a compound one carries
    // its parts along.
    if (OwnTabFocus(widget)) {
        fields.append(widget);
        if (IsCompound(widget))
            return;
    }
    // The focusable parts of a control follow it in the order they already have.
    QList<QWidget *> compounds;
    // The focus chain is a ring through the whole window, so the walk ends on coming back to the
    // widget, and what lies outside the widget is skipped on the way.
    for (QWidget *next = widget->nextInFocusChain(); next != widget;
         next = next->nextInFocusChain()) {
        if (!widget->isAncestorOf(next) || (next->focusProxy() && !IsCompound(next)))
            continue;
        // Parts of a compound already taken are left out, since it carries them along.
        if (std::any_of(compounds.cbegin(), compounds.cend(),
                        [next](const QWidget *compound) { return compound->isAncestorOf(next); }))
            continue;
        if (!OwnTabFocus(next))
            continue;
        if (IsCompound(next))
            compounds.append(next);
        fields.append(next);
    }
}

// The widgets of a layout in reading order: a grid by row, then column; a box in its direction.
void CollectLayout(const QLayout *layout, QList<QWidget *> &fields)
{
    struct Place
    {
        int row = 0;
        int column = 0;
        int index = 0;
    };
    QList<Place> places;
    for (int index = 0; index < layout->count(); ++index) {
        // Outside a grid the index serves as the column of a single row, which keeps the order of
        // the items; a grid overwrites row and column with the cell.
        Place place{0, index, index};
        if (const auto *grid = qobject_cast<const QGridLayout *>(layout)) {
            int rowSpan = 0;
            int columnSpan = 0;
            grid->getItemPosition(index, &place.row, &place.column, &rowSpan, &columnSpan);
        } else if (const auto *box = qobject_cast<const QBoxLayout *>(layout);
                   box
                   && (box->direction() == QBoxLayout::RightToLeft
                       || box->direction() == QBoxLayout::BottomToTop)) {
            // A reversed box is read from its other end: items 0, 1, 2 get columns 0, -1, -2 and
            // come out as 2, 1, 0.
            place.column = -index;
        }
        places.append(place);
    }
    // The stable sort keeps items that share a cell in their layout order.
    std::stable_sort(places.begin(), places.end(), [](const Place &a, const Place &b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    });
    for (const Place &place : places) {
        QLayoutItem *item = layout->itemAt(place.index);
        // A spacer has neither a widget nor a layout and drops out here.
        if (QWidget *widget = item->widget())
            CollectWidget(widget, fields);
        else if (const QLayout *inner = item->layout())
            CollectLayout(inner, fields);
    }
}

// A field the user types or chooses in, as opposed to a button, a read-only box or a list.
bool IsEditable(const QWidget *field)
{
    const QWidget *widget = FocusTarget(field);
    // Visibility is asked relative to the window, so a field on a page that is not in front is
    // refused whether or not the window itself is shown.
    if (!TakesTab(widget) || !widget->isVisibleTo(widget->window()) || !widget->isEnabled())
        return false;
    if (const auto *box = qobject_cast<const QLineEdit *>(widget))
        return !box->isReadOnly();
    if (const auto *text = qobject_cast<const QPlainTextEdit *>(widget))
        return !text->isReadOnly();
    if (const auto *text = qobject_cast<const QTextEdit *>(widget))
        return !text->isReadOnly();
    if (const auto *view = qobject_cast<const QAbstractItemView *>(widget))
        return view->editTriggers() != QAbstractItemView::NoEditTriggers;
    // This has to come before the last test: a push button is a QAbstractButton too, and that test
    // is meant to let check boxes and radio buttons through.
    if (qobject_cast<const QPushButton *>(widget))
        return false;
    return qobject_cast<const QComboBox *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget)
           || qobject_cast<const QAbstractButton *>(widget);
}

} // namespace

PropertySheet::PropertySheet(QWidget *parent)
    : QDialog(parent)
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(true);

    m_tabs = new QTabWidget(this);
    m_cmdOK = new QPushButton(OKText, this);
    m_cmdCancel = new QPushButton(CancelText, this);
    m_cmdHelp = new QPushButton(HelpText, this);
    m_cmdApply = new QPushButton(ApplyText, this);
    m_cmdOK->setDefault(true);
    m_cmdOK->setAutoDefault(true);
    // Push buttons in a dialog are auto-default unless told otherwise, and one with the focus
    // would then take Enter away from OK.
    for (QPushButton *button : {m_cmdCancel, m_cmdHelp, m_cmdApply})
        button->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cmdOK);
    buttons->addWidget(m_cmdCancel);
    buttons->addWidget(m_cmdApply);
    buttons->addWidget(m_cmdHelp);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(buttons);

    connect(m_cmdOK, &QPushButton::clicked, this, &PropertySheet::OnOK);
    connect(m_cmdCancel, &QPushButton::clicked, this, &PropertySheet::reject);
    connect(m_cmdApply, &QPushButton::clicked, this, [this] { ApplyClicked(); });
    connect(m_cmdHelp, &QPushButton::clicked, this, [this] { HelpClicked(); });
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        // Qt reports -1 when the last page is gone, which is no position to pass on.
        if (index >= 0)
            PageSwitched(index + 1);
    });

    ApplyButtonState(m_cmdOK, m_okState);
    ApplyButtonState(m_cmdCancel, m_cancelState);
    ApplyButtonState(m_cmdHelp, m_helpState);
    ApplyButtonState(m_cmdApply, m_applyState);
}

PropertySheet::~PropertySheet() = default;

void PropertySheet::ApplyButtonState(QPushButton *button, int state)
{
    button->setVisible(state != ButtonHidden);
    // Only ButtonUsable enables, so a hidden button is disabled as well.
    button->setEnabled(state == ButtonUsable);
}

void PropertySheet::SetButtonHelpState(int state)
{
    m_helpState = state;
    ApplyButtonState(m_cmdHelp, state);
}

void PropertySheet::SetButtonOKState(int state)
{
    m_okState = state;
    ApplyButtonState(m_cmdOK, state);
}

void PropertySheet::SetButtonCancelState(int state)
{
    m_cancelState = state;
    ApplyButtonState(m_cmdCancel, state);
}

void PropertySheet::SetButtonApplyState(int state)
{
    m_applyState = state;
    ApplyButtonState(m_cmdApply, state);
}

// Returns the position of the new page, or 0 for a null container. The tab widget takes ownership
// of the page.
int PropertySheet::AddPage(QWidget *container, const QString &caption)
{
    if (!container)
        return 0;
    // Without the automatic fill a plain page would not paint the window colour set below.
    container->setAutoFillBackground(true);
    QPalette palette = container->palette();
    palette.setColor(QPalette::Window, platform::win::GetSysColor(platform::win::COLOR_BTNFACE));
    container->setPalette(palette);
    return m_tabs->addTab(container, caption) + 1;
}

// Ignores a position out of range. Later pages move up by one, and removeTab does not delete the
// page widget.
void PropertySheet::RemovePage(int position)
{
    if (position >= 1 && position <= m_tabs->count())
        m_tabs->removeTab(position - 1);
}

void PropertySheet::ShowPage(int position)
{
    if (position >= 1 && position <= m_tabs->count())
        m_tabs->setCurrentIndex(position - 1);
}

int PropertySheet::PageCount() const
{
    return m_tabs->count();
}

// Without pages the index is -1, so the result is 0, which is no valid position.
int PropertySheet::CurrentPage() const
{
    return m_tabs->currentIndex() + 1;
}

void PropertySheet::OnOK()
{
    if (m_okState != ButtonUsable)
        return;
    // A refusal leaves the sheet open and the canceled flag as it was.
    if (!OKClicked())
        return;
    // Cleared before accept(), whose signals can reach slots that ask for Canceled().
    m_canceled = false;
    accept();
}

// The Cancel button, Esc and the close box all end here. The flag is set before the hook runs, so
// CancelClicked already sees it, and the base call comes last because it closes the dialog.
void PropertySheet::reject()
{
    m_canceled = true;
    CancelClicked();
    QDialog::reject();
}

void PropertySheet::showEvent(QShowEvent *event)
{
    // Done on each show, so pages added or changed since the last one get their place in the tab
    // order.
    ArrangeFocusChain();
    QDialog::showEvent(event);
    FocusFirstField();
}

void PropertySheet::ArrangeFocusChain()
{
    QList<QWidget *> chain;
    for (int index = 0; index < m_tabs->count(); ++index) {
        QWidget *page = m_tabs->widget(index);
        if (page->layout())
            CollectLayout(page->layout(), chain);
        else
            CollectWidget(page, chain);
    }
    for (QWidget *button : {m_cmdOK, m_cmdCancel, m_cmdApply, m_cmdHelp})
        chain.append(button);
    // The tab bar comes last, so Tab passes the fields and the buttons before it reaches the tabs.
    chain.append(m_tabs->tabBar());
    QList<QWidget *> order;
    for (QWidget *widget : std::as_const(chain)) {
        // Only the first place of a widget counts. With A, B, A the second A would pull it from
        // the front to behind B.
        if (!order.contains(widget))
            order.append(widget);
    }
    // Each call puts the second widget behind the first, so the pairs have to be laid from front
    // to back.
    for (qsizetype at = 1; at < order.size(); ++at)
        setTabOrder(order.at(at - 1), order.at(at));
}

void PropertySheet::FocusFirstField()
{
    QWidget *page = m_tabs->currentWidget();
    if (!page)
        return;
    // A focus already inside the current page stands, such as one set before the sheet was shown.
    if (QWidget *current = focusWidget(); current && page->isAncestorOf(current))
        return;
    QList<QWidget *> fields;
    if (page->layout())
        CollectLayout(page->layout(), fields);
    // Holds the earliest usable control until an editable field turns up and replaces it. A page
    // with a push button before a line edit starts in the line edit; one with push buttons alone
    // starts on the first.
    QWidget *first = nullptr;
    for (QWidget *field : std::as_const(fields)) {
        if (IsEditable(field)) {
            first = field;
            break;
        }
        if (!first && TakesTab(field) && field->isVisibleTo(this) && field->isEnabled())
            first = field;
    }
    if (first)
        first->setFocus(Qt::TabFocusReason);
}

void PropertySheet::closeEvent(QCloseEvent *event)
{
    // The close box ends the dialog as canceled; reject() does the rest.
    QDialog::closeEvent(event);
}

} // namespace zemviews
