/*
 * Keeps a QTabBar and a list of Tab objects in step, with tab n of the list at bar position n - 1.
 * Caption, tooltip and selection live in the bar, while key, tag and image number live in the Tab.
 * Add, Remove and Clear change both sides while m_quiet is raised, so the bar's own moves of the
 * selection raise no Click, and place the bar again afterwards. Everything drawn or measured below
 * the tabs starts from the bar's size hint.
 */
#include "platform/controls/TabStrip.h"

#include "platform/com/AutomationError.h"
#include "platform/controls/ImageList.h"
#include "platform/controls/ListView.h"
#include "platform/win/Twips.h"

#include <QPainter>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>

#include <algorithm>

namespace platform::controls {

using platform::com::AutomationError;

// ---- Tab -------------------------------------------------------------------------------------

Tab::Tab(TabStrip *owner, QString key)
    : m_owner(owner)
    , m_key(std::move(key))
{}

QString Tab::Caption() const
{
    return m_owner->m_bar->tabText(m_index - 1);
}

void Tab::SetCaption(const QString &caption)
{
    // A longer or shorter caption can change the bar's size hint, so the bar is placed again.
    m_owner->m_bar->setTabText(m_index - 1, caption);
    m_owner->PlaceBar();
}

void Tab::SetImage(int image)
{
    // The number is kept even when no list is attached or the list is too short; SetImageList
    // looks it up again.
    m_image = image;
    m_owner->RefreshIcon(m_index - 1);
}

QString Tab::ToolTipText() const
{
    return m_owner->m_bar->tabToolTip(m_index - 1);
}

void Tab::SetToolTipText(const QString &text)
{
    m_owner->m_bar->setTabToolTip(m_index - 1, text);
}

bool Tab::Selected() const
{
    return m_owner->m_bar->currentIndex() == m_index - 1;
}

void Tab::SetSelected(bool selected)
{
    // False does nothing: a tab is deselected only by selecting another.
    if (selected)
        m_owner->SetSelectedItem(this);
}

// ---- TabCollection -----------------------------------------------------------------------------

Tab &TabCollection::Item(int index) const
{
    if (index < 1 || index > Count())
        throw AutomationError(ErrIndexOutOfBounds, QStringLiteral("Index out of bounds"));
    return *m_tabs[size_t(index - 1)];
}

Tab &TabCollection::Item(const QString &key) const
{
    // An empty key matches nothing, so many tabs may go without a key and none of them is found by
    // it.
    for (const auto &tab : m_tabs) {
        if (!key.isEmpty() && tab->Key().compare(key, Qt::CaseInsensitive) == 0)
            return *tab;
    }
    throw AutomationError(ErrElementNotFound, QStringLiteral("Element not found"));
}

bool TabCollection::Exists(const QString &key) const
{
    return std::any_of(m_tabs.begin(), m_tabs.end(), [&key](const auto &tab) {
        return !key.isEmpty() && tab->Key().compare(key, Qt::CaseInsensitive) == 0;
    });
}

Tab &TabCollection::Add(int index, const QString &key, const QString &caption, int image)
{
    // Count() + 1 is allowed and appends, as 0 does. With 3 tabs, index 0 and index 4 both give
    // position 3, and index 2 gives position 1.
    if (index < 0 || index > Count() + 1)
        throw AutomationError(ErrIndexOutOfBounds, QStringLiteral("Index out of bounds"));
    if (Exists(key))
        throw AutomationError(ErrKeyNotUnique, QStringLiteral("Key is not unique in collection"));
    const int position = index == 0 ? Count() : index - 1;
    // The bar selects the first tab it is given by itself; the raised counter keeps that from
    // raising Click.
    ++m_owner->m_quiet;
    // Tabs are held by pointer, so a Tab & handed out earlier stays valid when the vector moves
    // its entries.
    m_tabs.insert(m_tabs.begin() + position, std::make_unique<Tab>(m_owner, key));
    m_owner->m_bar->insertTab(position, caption);
    Renumber();
    --m_owner->m_quiet;
    Tab &tab = *m_tabs[size_t(position)];
    // Needs the index set by Renumber: a new tab starts at index 0, which RefreshIcon would skip
    // as position -1.
    tab.SetImage(image);
    m_owner->PlaceBar();
    return tab;
}

void TabCollection::Remove(int index)
{
    // Item throws on a bad index before anything changes. The comparison must come before the
    // removal, after which the bar reports another tab.
    const bool removesSelected = &Item(index) == m_owner->SelectedItem();
    ++m_owner->m_quiet;
    m_owner->m_bar->removeTab(index - 1);
    m_tabs.erase(m_tabs.begin() + (index - 1));
    Renumber();
    --m_owner->m_quiet;
    m_owner->PlaceBar();
    // The bar has moved the selection to a neighbour: the host shows that tab's page.
    if (removesSelected && m_owner->SelectedItem())
        emit m_owner->Click();
}

void TabCollection::Remove(const QString &key)
{
    Remove(Item(key).Index());
}

void TabCollection::Clear()
{
    // Ends without a Click, as no tab is left to report.
    ++m_owner->m_quiet;
    while (m_owner->m_bar->count() > 0)
        m_owner->m_bar->removeTab(0);
    m_tabs.clear();
    --m_owner->m_quiet;
    m_owner->PlaceBar();
}

void TabCollection::Renumber()
{
    for (int i = 0; i < Count(); ++i)
        m_tabs[size_t(i)]->SetIndex(i + 1);
}

// ---- TabStrip --------------------------------------------------------------------------------

TabStrip::TabStrip(QWidget *parent)
    : QWidget(parent)
    , m_bar(new QTabBar(this))
{
    m_bar->setDrawBase(false);
    m_bar->setExpanding(false);
    m_bar->setUsesScrollButtons(true);
    // Reports selection changes by the user and by SetSelectedItem alike; changes made while tabs
    // are added or removed are held back.
    connect(m_bar, &QTabBar::currentChanged, this, [this](int) {
        if (m_quiet == 0)
            emit Click();
    });
}

TabStrip::~TabStrip() = default;

void TabStrip::SetImageList(ImageList *images)
{
    m_images = images;
    // Without a usable list the bar keeps its icon size, but the icons are still refreshed, which
    // empties them when the list is detached.
    if (images && images->ImageWidth() > 0)
        m_bar->setIconSize(QSize(images->ImageWidth(), images->ImageHeight()));
    for (int i = 0; i < m_tabs.Count(); ++i)
        RefreshIcon(i);
}

void TabStrip::RefreshIcon(int position)
{
    if (position < 0 || position >= m_tabs.Count())
        return;
    const int image = m_tabs.Item(position + 1).Image();
    QIcon icon;
    // A number outside 1 to the image count leaves the icon empty, which also clears an earlier
    // one.
    if (m_images && image > 0 && image <= m_images->Images().Count())
        icon = QIcon(m_images->Images().Item(image).ExtractIcon());
    m_bar->setTabIcon(position, icon);
}

Tab *TabStrip::SelectedItem() const
{
    const int current = m_bar->currentIndex();
    return current < 0 ? nullptr : &m_tabs.Item(current + 1);
}

void TabStrip::SetSelectedItem(Tab *tab)
{
    // A tab of another strip is refused, since its index would select an unrelated tab here.
    if (!tab || tab->m_owner != this)
        throw AutomationError(ErrElementNotFound, QStringLiteral("Element not found"));
    m_bar->setCurrentIndex(tab->Index() - 1);
}

QRect TabStrip::ClientRect() const
{
    // In pixels. With a strip of 100 x 60, a bar 20 high and a frame of 2, this gives left 2, top
    // 22, width 96 and height 36. A strip too small gives 0, not a negative size.
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    const int top = m_bar->sizeHint().height();
    return QRect(frame, top + frame, qMax(0, width() - 2 * frame),
                 qMax(0, height() - top - 2 * frame));
}

double TabStrip::ClientLeft() const
{
    return platform::win::PixelsToTwipsX(ClientRect().left());
}

double TabStrip::ClientTop() const
{
    return platform::win::PixelsToTwipsY(ClientRect().top());
}

double TabStrip::ClientWidth() const
{
    return platform::win::PixelsToTwipsX(ClientRect().width());
}

double TabStrip::ClientHeight() const
{
    return platform::win::PixelsToTwipsY(ClientRect().height());
}

QSize TabStrip::sizeHint() const
{
    const QSize bar = m_bar->sizeHint();
    return QSize(qMax(bar.width(), 200), bar.height() + 120);
}

QSize TabStrip::minimumSizeHint() const
{
    return QSize(40, m_bar->sizeHint().height() + 8);
}

void TabStrip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    // The frame starts one pixel above the bar's lower edge so that the two join; the extra 1 in
    // the height keeps its bottom at the strip's bottom.
    frame.rect = QRect(0, m_bar->sizeHint().height() - 1, width(),
                       height() - m_bar->sizeHint().height() + 1);
    frame.tabBarSize = m_bar->sizeHint();
    frame.shape = QTabBar::RoundedNorth;
    frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &painter, this);
}

void TabStrip::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    PlaceBar();
}

// Tabs added or removed after the last resize change the bar's height and width.
void TabStrip::PlaceBar()
{
    m_bar->setGeometry(0, 0, width(), m_bar->sizeHint().height());
    update();
}

} // namespace platform::controls
