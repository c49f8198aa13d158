/*
 * Draws and drives a column of group buttons in which the selected group shows its entries in a
 * scrollable area below its button. Buttons and entries are the same item type at two levels, and
 * a linked command supplies caption, type, visibility and enabled state. Draw stores the button
 * geometry and places the scroll area, then ScrollAreaResized, MenuResized and LayoutEntries place
 * the entries. Painting follows later from paint events and reads that geometry and the hot and
 * pressed members. Input for both surfaces arrives in eventFilter. Positions are one-based, with 0
 * for none, and are rechecked before use because groups and entries can change between events.
 */
#include "commands/OutMenu.h"

#include "commands/CommandBars.h"
#include "commands/CommandItem.h"
#include "commands/CommandItems.h"
#include "commands/CommandList.h"
#include "commands/LinkedItems.h"

#include "platform/com/AutomationError.h"
#include "platform/com/Missing.h"
#include "platform/com/PropertyBag.h"
#include "platform/controls/ImageList.h"
#include "platform/win/Gdi.h"
#include "platform/win/ScreenMetrics.h"
#include "platform/win/SysColors.h"

#include <QCursor>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>
#include <QHelpEvent>

#include <algorithm>
#include <functional>

namespace zemcommands {

using namespace platform::win;

namespace {

// A window-system rectangle (right and bottom exclusive) as a QRect.
QRect WinRect(int left, int top, int right, int bottom)
{
    // QRect takes a width and a height, so left 2 and right 10 give a width of 8, covering columns
    // 2 to 9.
    return QRect(left, top, right - left, bottom - top);
}

// DT_NOPREFIX draws an ampersand as an ordinary character. DT_WORD_ELLIPSIS shortens a caption
// that does not fit, which is the case ShowCutCaption answers with a tooltip.
constexpr uint32_t EntryText = DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_WORD_ELLIPSIS;

// An entry the list draws: visible, and of a type that takes a row.
bool IsDrawnEntry(const OutMenuItem &entry)
{
    // LayoutEntries sets no height for other types and PaintEntry draws nothing for them, so
    // keyboard movement and the hot entry must pass over them.
    const qint32 type = entry.ItemType();
    return entry.IsVisible()
           && (type == cmdTypeDefault || type == cmdTypeGroup || type == cmdTypeSeperator);
}

} // namespace

// --- OutMenuItem ------------------------------------------------------------------------

OutMenuItem::OutMenuItem()
    : m_key(NextItemKey())
{}

OutMenuItem::~OutMenuItem() = default;

// The collection is created on first use with the menu held at that moment. OutMenuItems::Add sets
// the menu before it hands an item out, so entries added through the result know their menu and
// have this item as parent.
zemcommands::OutMenuItems *OutMenuItem::OutMenuItems()
{
    if (!m_items)
        m_items = std::make_unique<zemcommands::OutMenuItems>(m_outMenu, this, false);
    return m_items.get();
}

// Asks without creating the collection, which OutMenuItems() would do. Layout relies on a true
// result meaning that a last entry exists.
bool OutMenuItem::HasEntries() const
{
    return m_items && m_items->Count() > 0;
}

// Works depth first, because other holders may keep shared pointers to the entries after the
// collection is gone. Without its command an item counts as hidden and its type falls back to
// cmdTypeDefault.
void OutMenuItem::CleanUp()
{
    if (m_items) {
        m_items->CleanUp();
        m_items.reset();
    }
    m_parent = nullptr;
    m_commandItem.reset();
}

// Selecting an item also makes a hidden command visible, while deselecting never hides it again.
// The flag is set first, so code that runs in response to the visibility change already finds the
// item selected.
void OutMenuItem::SetSelected(bool selected)
{
    m_selected = selected;
    if (selected && m_commandItem && !m_commandItem->Visible())
        m_commandItem->SetVisible(true);
}

// An item without a command counts as hidden. The painting methods depend on this: they
// dereference the command of items that passed this test.
bool OutMenuItem::IsVisible() const
{
    return m_commandItem && m_commandItem->Visible();
}

qint32 OutMenuItem::ItemType() const
{
    return m_commandItem ? m_commandItem->ItemType() : cmdTypeDefault;
}

// The enabled state alters only colours, so a repaint is enough and no layout runs. An entry needs
// one only while its group is the open one, which is decided by comparing the indexes of the
// parent and the open button.
void OutMenuItem::RefreshEnabled()
{
    if (!m_outMenu)
        return;
    if (m_isButton)
        m_outMenu->DrawButton(this, false);
    else if (m_outMenu->ButtonAct() && m_parent
             && m_parent->Index() == m_outMenu->ButtonAct()->Index())
        m_outMenu->DrawItem(this, false);
}

// Showing or hiding an item shifts the ones after it, so the whole layout is redone.
void OutMenuItem::RefreshVisible()
{
    if (m_outMenu)
        m_outMenu->Draw();
}

// --- OutMenuItems -----------------------------------------------------------------------

std::shared_ptr<OutMenuItem> OutMenuItems::Item(qint32 Index) const
{
    // Index is one-based: with three items 1 to 3 are valid, and on an empty collection even 1
    // raises the error.
    if (Index < 1 || Index > Count())
        throw platform::com::AutomationError::SubscriptOutOfRange();
    return m_items[static_cast<size_t>(Index - 1)];
}

std::shared_ptr<OutMenuItem> OutMenuItems::Add(qint32 CommandKey)
{
    // These checks and the command lookup come before the collection is touched, so an error here
    // leaves it unchanged.
    if (!m_outMenu || !m_outMenu->CommandList() || !m_outMenu->CommandList()->CommandItems())
        throw platform::com::AutomationError::ObjectRequired();
    auto item = std::make_shared<OutMenuItem>();
    item->SetCommandItem(m_outMenu->CommandList()->CommandItems()->Item(CommandKey));
    item->SetOutMenu(m_outMenu);
    item->SetParent(m_parent);
    item->SetIsButton(m_isButton);
    m_items.push_back(item);
    // Set after the push so that Count() includes the new item: the third one gets index 3.
    // Linking to the command comes last, when menu, parent and index are in place.
    item->SetIndex(Count());
    item->CommandItem()->LinkedItems()->Add(item, cmdItemClassOutMenu);
    return item;
}

void OutMenuItems::Remove(qint32 Index)
{
    // Called only for its range check, which raises the error before anything is erased.
    Item(Index);
    m_items.erase(m_items.begin() + (Index - 1));
    // Indexes must stay equal to positions. Removing item 2 of 4 turns the old 3 and 4 into 2 and
    // 3.
    for (qint32 position = 1; position <= Count(); ++position)
        m_items[static_cast<size_t>(position - 1)]->SetIndex(position);
}

void OutMenuItems::UnSelect()
{
    for (const std::shared_ptr<OutMenuItem> &item : m_items)
        item->SetSelected(false);
}

// Returns the first selected item and its position. The selection flags decide which group is
// open, and Draw refreshes its own pointer from here.
std::shared_ptr<OutMenuItem> OutMenuItems::CheckSelect(qint16 &iButton)
{
    for (qint32 position = 1; position <= Count(); ++position) {
        if (m_items[static_cast<size_t>(position - 1)]->Selected()) {
            iButton = static_cast<qint16>(position);
            return m_items[static_cast<size_t>(position - 1)];
        }
    }
    // With nothing selected the first item is chosen, which also makes it visible. Item(1) raises
    // an error on an empty collection, so Draw calls this only when RunMode holds.
    const std::shared_ptr<OutMenuItem> first = Item(1);
    iButton = 1;
    first->SetSelected(true);
    return first;
}

void OutMenuItems::CleanUp()
{
    // The list is moved out first, so the collection is already empty while its items are being
    // cleaned. Clearing the menu afterwards makes a later Add raise ObjectRequired.
    std::vector<std::shared_ptr<OutMenuItem>> items = std::exchange(m_items, {});
    for (const std::shared_ptr<OutMenuItem> &item : items)
        item->CleanUp();
    m_outMenu = nullptr;
    m_parent = nullptr;
}

// --- OutMenu ----------------------------------------------------------------------------

OutMenu::OutMenu(QWidget *parent)
    : QWidget(parent)
    , m_picForm(new QWidget(this))
    , m_picScroll(new QWidget(m_picForm))
    , m_picMenu(new QWidget(m_picScroll))
    , m_scrV(new QScrollBar(Qt::Vertical, m_picScroll))
    , m_timOutMenu(new QTimer(this))
    , m_items(std::make_unique<zemcommands::OutMenuItems>(this, nullptr, true))
    , m_winXP(WindowsXP())
{
    m_picForm->setObjectName(QStringLiteral("picForm"));
    m_picScroll->setObjectName(QStringLiteral("picScroll"));
    m_picMenu->setObjectName(QStringLiteral("picMenu"));
    m_scrV->setObjectName(QStringLiteral("scrV"));
    m_picMenu->setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt reports moves only while a mouse button is held, and entries would not
    // become hot under a hovering pointer.
    m_picMenu->setMouseTracking(true);
    // These two surfaces have no classes of their own: their painting and input are done in
    // eventFilter. The scroll area between them only clips.
    for (QWidget *surface : {m_picForm, m_picMenu})
        surface->installEventFilter(this);
    m_scrV->setGeometry(0, 0, GetSystemMetrics(SM_CXVSCROLL), 0);
    m_scrV->setMinimum(0);
    m_scrV->setSingleStep(1);
    m_scrV->hide();
    // Scrolling moves the entry surface inside the clipping area: a value of 30 puts it at y =
    // -30.
    connect(m_scrV, &QScrollBar::valueChanged, this, [this](int value) { m_picMenu->move(0, -value); });
    m_timOutMenu->setInterval(500);
    // The timer is started by MenuMove and stopped by HoverTick once the pointer is gone.
    connect(m_timOutMenu, &QTimer::timeout, this, &OutMenu::HoverTick);

    const int textHeight = QFontMetrics(font()).height();
    m_minButtonHeight = static_cast<qint16>(textHeight + 6);
    m_minItemHeight = static_cast<qint16>(textHeight + 4);
    m_buttonHeight = m_minButtonHeight;
    // The default may exceed the minimum: text 16 high and a menu size of 19 give max(20, 21) =
    // 21, while SetItemHeight accepts anything from 20 up.
    m_itemHeight = static_cast<qint16>(std::max(textHeight + 4, GetSystemMetrics(SM_CYMENUSIZE) + 2));
    m_picForm->move(0, 0);
    m_picMenu->move(0, 0);
}

OutMenu::~OutMenu()
{
    if (m_items)
        m_items->CleanUp();
}

void OutMenu::SetBorderStyle(qint32 style)
{
    // The style decides the border thickness that Draw uses for its geometry, so a repaint alone
    // would not do.
    m_borderStyle = style;
    emit PropertyChanged(QStringLiteral("BorderStyle"));
    Draw();
}

void OutMenu::SetEnabled(bool enabled)
{
    setEnabled(enabled);
    emit PropertyChanged(QStringLiteral("Enabled"));
}

void OutMenu::SetButtonHeight(qint16 height)
{
    // Smaller values are raised to the minimum: with text 16 high that is 22, so a request for 10
    // stores 22.
    m_buttonHeight = std::max(height, m_minButtonHeight);
    emit PropertyChanged(QStringLiteral("ButtonHeight"));
}

void OutMenu::SetItemHeight(qint16 height)
{
    m_itemHeight = std::max(height, m_minItemHeight);
    emit PropertyChanged(QStringLiteral("ItemHeight"));
}

void OutMenu::SetWinXP(bool xp)
{
    m_winXP = xp;
    Draw();
}

// Leaves an empty widget. Once m_items is gone RunMode is false, so the closing Draw just
// schedules a repaint of blank surfaces. Code that can run afterwards has to cope with a null
// m_items.
void OutMenu::CleanUp()
{
    m_timOutMenu->stop();
    if (m_items)
        m_items->CleanUp();
    m_items.reset();
    m_buttonDown.reset();
    m_buttonAct.reset();
    m_itemAct.reset();
    m_itemLast.reset();
    m_iButtonDown = m_iButtonAct = m_iItemAct = m_iItemLast = 0;
    m_commandList = nullptr;
    Draw();
}

// True once at least one button exists. It guards the layout and painting paths against a missing
// or empty button collection.
bool OutMenu::RunMode() const
{
    return m_items && m_items->Count() > 0;
}

void OutMenu::Draw()
{
    m_picForm->update();
    if (!RunMode()) {
        m_picMenu->update();
        return;
    }
    m_buttonAct = m_items->CheckSelect(m_iButtonAct);
    // The border thickness in pixels, by which buttons and list are inset on both sides.
    const int a = m_borderStyle == omeBorderStyleSingle ? 1
        : (m_borderStyle == omeBorderStyleRaised || m_borderStyle == omeBorderStyleSunken) ? 2
                                                                                         : 0;
    const int formWidth = m_picForm->width();
    const int formHeight = m_picForm->height();
    const int listWidth = std::max(0, formWidth - 2 * a);
    // Starts as the number of visible buttons. After the decrement in the loop below it is the
    // number still to come beneath the current one.
    int n = 0;
    for (const std::shared_ptr<OutMenuItem> &button : *m_items)
        n += button->IsVisible() ? 1 : 0;
    int y = a;
    // Both stay 0 when the open group's button is hidden, which leaves the scroll area without
    // height.
    int listTop = 0;
    int listHeight = 0;
    for (const std::shared_ptr<OutMenuItem> &button : *m_items) {
        if (!button->IsVisible())
            continue;
        button->SetLeft(static_cast<qint16>(a));
        button->SetTop(static_cast<qint16>(y));
        button->SetWidth(static_cast<qint16>(formWidth + 1 - 2 * a));
        button->SetHeight(m_buttonHeight);
        --n;
        if (button->Selected()) {
            listTop = button->Top() + button->Height() - 1;
            // Buttons overlap by one row, so the n remaining ones need n * (height - 1) above the
            // lower border. With a form 300 high, button height 22, border 2 and the first of
            // three open, the list starts at 23 and y is 300 - 44 + 2 - 2 = 256. The other buttons
            // then sit at 256 and 277, and the last ends at 277 + 21 = 298.
            y = formHeight - n * m_buttonHeight + n - a;
            // A form too short for its buttons would make the difference negative, so the list
            // shrinks to nothing instead.
            listHeight = std::max(0, y - listTop);
        } else {
            y = button->Top() + button->Height() - 1;
        }
    }
    m_picScroll->setGeometry(a, listTop, listWidth, listHeight);
    // Called directly rather than in answer to a resize, because the entries may have changed
    // while the area kept its size.
    ScrollAreaResized();
}

void OutMenu::ScrollAreaResized()
{
    // Only the width follows the scroll area. The height comes from the entries and is set in
    // LayoutEntries.
    m_picMenu->resize(std::max(0, m_picScroll->width()), m_picMenu->height());
    m_scrV->setGeometry(m_picScroll->width() - m_scrV->width(), 0, m_scrV->width(),
                        m_picScroll->height());
    MenuResized();
}

void OutMenu::MenuResized()
{
    // Must come first, as the scroll bar's visibility and range depend on the height it gives the
    // surface.
    LayoutEntries();
    const int scrollHeight = m_picScroll->height();
    m_scrV->setVisible(m_picMenu->height() > scrollHeight);
    m_scrV->raise();
    // The range is the part that does not fit: a surface 300 high in an area of 200 scrolls from 0
    // to 100.
    m_scrV->setMaximum(std::max(0, m_picMenu->height() - scrollHeight));
    if (scrollHeight > 0)
        m_scrV->setPageStep(scrollHeight);
    // Lines the surface up with the bar even when the value did not change and no signal moved it.
    m_picMenu->move(0, -m_scrV->value());
    m_picMenu->update();
}

// Places the open group's entries in two passes. The first stacks them and finds the total height.
// Only then is it known whether the scroll bar takes space, so the second sets the final widths.
void OutMenu::LayoutEntries()
{
    if (!RunMode() || !m_buttonAct || !m_buttonAct->HasEntries())
        return;
    const int menuWidth = m_picMenu->width();
    int y = 0;
    for (const std::shared_ptr<OutMenuItem> &entry : *m_buttonAct->OutMenuItems()) {
        entry->SetLeft(2);
        entry->SetTop(static_cast<qint16>(y));
        entry->SetWidth(static_cast<qint16>(menuWidth - 4));
        const qint32 type = entry->ItemType();
        if (type == cmdTypeDefault || type == cmdTypeGroup)
            entry->SetHeight(m_itemHeight);
        else if (type == cmdTypeSeperator)
            entry->SetHeight(static_cast<qint16>(m_itemHeight / 2));
        // A hidden entry gets a top but takes no space. With item height 20, a shown, a hidden, a
        // separator and another shown entry get the tops 0, 20, 20 and 30.
        if (entry->IsVisible())
            y += entry->Height();
    }
    const auto &entries = *m_buttonAct->OutMenuItems();
    const int menuHeight = entries.Item(entries.Count())->Bottom() + 1;
    m_picMenu->resize(menuWidth, menuHeight);
    // With a surface 150 wide and a bar of 17, entries become 150 - 17 - 4 = 129 wide. Heights do
    // not depend on widths, so no further pass is needed.
    const int w = menuHeight > m_picScroll->height() ? m_scrV->width() : 0;
    for (const std::shared_ptr<OutMenuItem> &entry : entries)
        entry->SetWidth(static_cast<qint16>(menuWidth - w - 4));
}

// Both arguments are ignored: the whole surface is scheduled for repaint, and PaintForm takes the
// pressed look from the members. A caller must therefore record the state there.
void OutMenu::DrawButton(OutMenuItem *, bool)
{
    m_picForm->update();
}

// Works like DrawButton for the entry surface, with the hot entry read from m_itemAct while
// painting. Passing null is fine.
void OutMenu::DrawItem(OutMenuItem *, bool)
{
    m_picMenu->update();
}

// Finds the visible item at a height, looking at y only, so callers that care about x test it
// themselves. On a miss the result is null and position is 0.
std::shared_ptr<OutMenuItem> OutMenu::HitTest(const zemcommands::OutMenuItems *items, int y,
                                              int surfaceHeight, qint16 &position)
{
    position = 0;
    if (!items || y < 0 || y > surfaceHeight)
        return nullptr;
    for (qint32 p = 1; p <= items->Count(); ++p) {
        const std::shared_ptr<OutMenuItem> item = items->Item(p);
        // Hidden items must be skipped because they share their top with the item after them. Both
        // edges count as inside, so where neighbours share a row the earlier one wins.
        if (item->IsVisible() && item->Top() <= y && y <= item->Bottom()) {
            position = static_cast<qint16>(p);
            return item;
        }
    }
    return nullptr;
}

// --- drawing ----------------------------------------------------------------------------

void OutMenu::PaintForm(QPainter &painter)
{
    painter.fillRect(m_picForm->rect(), GetSysColor(COLOR_MENU));
    const int w = m_picForm->width();
    const int h = m_picForm->height();
    if (m_borderStyle == omeBorderStyleSingle)
        FrameRectInclusive(painter, 0, 0, w - 1, h - 1, Qt::black);
    else if (m_borderStyle == omeBorderStyleRaised || m_borderStyle == omeBorderStyleSunken)
        DrawEdge(painter, QRect(0, 0, w, h),
                 m_borderStyle == omeBorderStyleRaised ? EDGE_RAISED : EDGE_SUNKEN, BF_RECT | BF_SOFT);
    if (!RunMode())
        return;
    painter.setFont(font());
    for (const std::shared_ptr<OutMenuItem> &button : *m_items)
        if (button->IsVisible())
            PaintButton(painter, *button, button == m_buttonDown && m_buttonDownPressed);
}

void OutMenu::PaintButton(QPainter &painter, const OutMenuItem &button, bool pressed) const
{
    FillRectInclusive(painter, button.Left(), button.Top(), button.Right() - 1, button.Bottom() - 1,
                      GetSysColor(COLOR_BTNFACE));
    QRect r = WinRect(button.Left(), button.Top(), button.Right(), button.Bottom());
    DrawEdge(painter, r, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_SOFT);
    // Keeps the text off the two-pixel edge. ShowCutCaption allows for the same 4 pixels of width.
    r.adjust(2, 2, -2, -2);
    const CommandItem &command = *button.CommandItem();
    constexpr uint32_t format = DT_CENTER | EntryText;
    if (command.Enabled()) {
        DrawText(painter, command.CaptionText(), r, format, GetSysColor(COLOR_MENUTEXT));
    } else {
        // The light copy, shifted by one pixel, is drawn first so that the dark text lies over it
        // and gives the engraved look of a disabled caption.
        QRect embossed = r.translated(1, 1);
        DrawText(painter, command.CaptionText(), embossed, format, GetSysColor(COLOR_3DHIGHLIGHT));
        DrawText(painter, command.CaptionText(), r, format, GetSysColor(COLOR_BTNSHADOW));
    }
}

void OutMenu::PaintMenu(QPainter &painter)
{
    painter.fillRect(m_picMenu->rect(), GetSysColor(COLOR_MENU));
    if (!RunMode() || !m_buttonAct || !m_buttonAct->HasEntries())
        return;
    painter.setFont(font());
    for (const std::shared_ptr<OutMenuItem> &entry : *m_buttonAct->OutMenuItems())
        if (entry->IsVisible())
            PaintEntry(painter, *entry, entry == m_itemAct);
}

void OutMenu::PaintEntry(QPainter &painter, const OutMenuItem &entry, bool hot) const
{
    const qint32 type = entry.ItemType();
    const int left = entry.Left();
    const int top = entry.Top();
    const int right = entry.Right();
    const int bottom = entry.Bottom();
    if (type == cmdTypeSeperator) {
        // Two adjoining lines form a groove at mid-height: top 40 and height 10 give rows 44 and
        // 45.
        const int m = top + entry.Height() / 2;
        DrawLine(painter, left, m - 1, right, m - 1, GetSysColor(COLOR_BTNSHADOW));
        DrawLine(painter, left, m, right, m, GetSysColor(COLOR_3DHIGHLIGHT));
        return;
    }
    if (type != cmdTypeDefault && type != cmdTypeGroup)
        return;
    const CommandItem &command = *entry.CommandItem();
    const platform::controls::ImageList *images
        = m_commandList ? m_commandList->ImageList() : nullptr;
    const int iw = images ? images->ImageWidth() : 0;
    const int ih = images ? images->ImageHeight() : 0;
    const QVariant image = command.Image();
    // Says only that the command names an image. Whether the list really holds it is tested before
    // drawing, so an unknown key still gets the hot background or frame, but no picture.
    const bool hasImage = images && !platform::com::IsMissing(image);
    const int x = left + 2;
    // Centres the image: top 20, bottom 42 and an image 16 high give 20 + 22 / 2 - 16 / 2 = 23. An
    // image taller than the entry starts at its top instead of above it.
    const int y = std::max(top, top + (bottom - top - ih) / 2);
    const bool enabled = command.Enabled();
    if (hasImage) {
        if (enabled) {
            if (m_winXP) {
                // This strip ends at iw + 5, right where the text background begins at iw + 6, so
                // a hot entry looks like one bar. The other style stops one column earlier and
                // draws a raised frame around the image.
                FillRectInclusive(painter, left, top, left + iw + 5, bottom,
                                  GetSysColor(hot ? COLOR_HIGHLIGHT : COLOR_MENU));
            } else {
                FillRectInclusive(painter, left, top, left + iw + 4, bottom, GetSysColor(COLOR_MENU));
                if (hot) {
                    DrawLine(painter, left, top, left + iw + 4, top, GetSysColor(COLOR_3DHIGHLIGHT));
                    DrawLine(painter, left, top, left, bottom, GetSysColor(COLOR_3DHIGHLIGHT));
                    DrawLine(painter, left, bottom, left + iw + 4, bottom, GetSysColor(COLOR_BTNSHADOW));
                    DrawLine(painter, left + iw + 4, top, left + iw + 4, bottom + 1,
                             GetSysColor(COLOR_BTNSHADOW));
                }
            }
        }
        if (image.isValid() && images->Images().Exists(image)) {
            const platform::controls::ListImage &picture = images->Images().Item(image);
            if (enabled)
                picture.Draw(painter, x, y, platform::controls::imlTransparent);
            else
                DrawDisabledImage(painter, x, y, picture.Picture());
        }
    }
    // Given an image list, entries without an image are indented as well, so the captions line up.
    const int textLeft = images ? left + iw + 6 : left;
    if (enabled) {
        FillRectInclusive(painter, textLeft, top, right, bottom,
                          GetSysColor(hot ? COLOR_HIGHLIGHT : COLOR_MENU));
        QRect r = WinRect(textLeft + 2, top, right, bottom);
        DrawText(painter, command.CaptionText(), r, EntryText,
                 GetSysColor(hot ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
    } else {
        FillRectInclusive(painter, textLeft, top, right, bottom, GetSysColor(COLOR_MENU));
        QRect embossed = WinRect(textLeft + 3, top + 1, right + 1, bottom + 1);
        DrawText(painter, command.CaptionText(), embossed, EntryText, GetSysColor(COLOR_3DHIGHLIGHT));
        QRect r = WinRect(textLeft + 2, top, right, bottom);
        DrawText(painter, command.CaptionText(), r, EntryText, GetSysColor(COLOR_BTNSHADOW));
    }
}

// --- interaction ------------------------------------------------------------------------

void OutMenu::RaiseClick(OutMenuItem *item)
{
    emit ItemClick(item);
    // The command is looked up after the signal, so one that a handler has detached gets no event.
    if (item->CommandItem())
        item->CommandItem()->EventItemClick();
}

void OutMenu::RaiseSelect(OutMenuItem *item)
{
    emit ItemSelect(item);
    if (item->CommandItem())
        item->CommandItem()->EventItemSelect();
}

// A press only records the button and shows it sunken. The group opens on release, so the user can
// still back out.
void OutMenu::FormPress(int y)
{
    m_buttonDown = HitTest(m_items.get(), y, m_picForm->height(), m_iButtonDown);
    if (m_buttonDown) {
        m_buttonDownPressed = true;
        DrawButton(m_buttonDown.get(), true);
    }
}

void OutMenu::FormRelease(Qt::MouseButton mouseButton, QPoint position)
{
    // The pressed state is cleared before the checks, so no early return can leave a button
    // sunken. The local pointer keeps the item alive while handlers run.
    const std::shared_ptr<OutMenuItem> down = std::exchange(m_buttonDown, nullptr);
    m_iButtonDown = 0;
    m_buttonDownPressed = false;
    if (!down)
        return;
    DrawButton(down.get(), false);
    // Only the left button released over the pressed button opens its group: a right-click
    // or a press dragged off the button to abort it does nothing.
    qint16 position2 = 0;
    if (mouseButton != Qt::LeftButton
        || HitTest(m_items.get(), position.y(), m_picForm->height(), position2) != down
        || position.x() < 0 || position.x() >= m_picForm->width())
        return;
    // CheckSelect takes the first selected button, so the old selection has to go first.
    // Otherwise, with button 1 still selected, a click on button 3 would leave group 1 open.
    m_items->UnSelect();
    down->SetSelected(true);
    // The hot entry belongs to the group being closed.
    m_itemAct.reset();
    m_iItemAct = 0;
    Draw();
    RaiseClick(down.get());
    m_buttonAct = down;
}

void OutMenu::MenuMove(int y)
{
    // Brings the stored position up to date first, as the comparison below relies on it.
    CheckHotEntry();
    qint16 p = 0;
    const std::shared_ptr<OutMenuItem> found
        = OpenGroupShown() && m_buttonAct->HasEntries()
              ? HitTest(m_buttonAct->OutMenuItems(), y, m_picMenu->height(), p)
              : nullptr;
    // Moving within one entry ends here, so a select event is raised on entering it and not for
    // every pixel.
    if (p == m_iItemAct)
        return;
    m_itemAct = found;
    m_iItemAct = p;
    if (found) {
        // Leaving the surface is noticed by polling in HoverTick, so the timer has to run while an
        // entry is hot under the mouse.
        if (!m_timOutMenu->isActive())
            m_timOutMenu->start();
        DrawItem(found.get(), true);
        if (found->ItemType() != cmdTypeSeperator)
            RaiseSelect(found.get());
    } else {
        DrawItem(nullptr, false);
    }
}

// The first tick with the pointer outside clears the hot entry, and the next one stops the timer.
// At 500 ms per tick the highlight can outlast the pointer by about half a second. While the timer
// runs, an entry made hot by the keyboard is cleared in the same way.
void OutMenu::HoverTick()
{
    const QRect surface(m_picMenu->mapToGlobal(QPoint(0, 0)), m_picMenu->size());
    const QPoint pointer = QCursor::pos();
    // The right and bottom edges count as inside.
    if (pointer.x() >= surface.left() && pointer.x() <= surface.left() + surface.width()
        && pointer.y() >= surface.top() && pointer.y() <= surface.top() + surface.height())
        return;
    if (m_itemAct) {
        m_itemAct.reset();
        m_iItemAct = 0;
        DrawItem(nullptr, false);
    } else {
        m_timOutMenu->stop();
    }
}

// Serves both the mouse and the Return key, so it acts on the hot entry and takes no position. A
// separator can be hot but raises no click.
void OutMenu::MenuClick()
{
    CheckHotEntry();
    if (m_itemAct && m_itemAct->ItemType() != cmdTypeSeperator)
        RaiseClick(m_itemAct.get());
}

// m_buttonAct may have been hidden or removed since the last Draw, and the shared pointer would
// keep a removed button alive. It therefore has to be visible and still in the collection.
bool OutMenu::OpenGroupShown() const
{
    if (!m_buttonAct || !m_items || !m_buttonAct->IsVisible())
        return false;
    return std::any_of(
        m_items->begin(), m_items->end(),
        [this](const std::shared_ptr<OutMenuItem> &button) { return button == m_buttonAct; });
}

// Counts hidden entries too, so the result fits OutMenuItems::Item: in a group of shown, hidden,
// shown the last one is at 3.
qint16 OutMenu::ShownPosition(const OutMenuItem *entry) const
{
    if (!entry || !IsDrawnEntry(*entry) || !OpenGroupShown() || !m_buttonAct->HasEntries())
        return 0;
    qint16 position = 0;
    for (const std::shared_ptr<OutMenuItem> &candidate : *m_buttonAct->OutMenuItems()) {
        ++position;
        if (candidate.get() == entry)
            return position;
    }
    return 0;
}

// The group, its entries or their visibility may have changed since the hot entry was taken:
// an entry counts only while it is shown in the open group, at its present position.
void OutMenu::CheckHotEntry()
{
    const auto check = [this](std::shared_ptr<OutMenuItem> &entry, qint16 &position) {
        // The position is worked out anew, not just confirmed: if an entry before the hot one at 3
        // is removed, the hot one stays hot at 2.
        position = ShownPosition(entry.get());
        if (position == 0)
            entry.reset();
    };
    check(m_itemAct, m_iItemAct);
    check(m_itemLast, m_iItemLast);
}

// Returns whether the key was used, which eventFilter passes on, so other keys and combinations
// with Shift, Ctrl or Alt get their normal handling.
bool OutMenu::MenuKey(int key, Qt::KeyboardModifiers modifiers)
{
    if ((modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) || !m_buttonAct)
        return false;
    CheckHotEntry();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        MenuClick();
        return true;
    }
    if (key != Qt::Key_Home && key != Qt::Key_Up && key != Qt::Key_Down && key != Qt::Key_End)
        return false;
    // Positions count every entry; the keys land on shown ones only.
    std::vector<qint16> shown;
    if (OpenGroupShown() && m_buttonAct->HasEntries()) {
        qint16 position = 0;
        for (const std::shared_ptr<OutMenuItem> &entry : *m_buttonAct->OutMenuItems()) {
            ++position;
            if (IsDrawnEntry(*entry))
                shown.push_back(position);
        }
    }
    // The key still counts as used when there is nowhere to go.
    if (shown.empty())
        return true;
    qint16 target = 0;
    switch (key) {
    case Qt::Key_Home:
        target = shown.front();
        break;
    case Qt::Key_End:
        target = shown.back();
        break;
    case Qt::Key_Up: {
        // Finds the last shown position before the current one. With 1, 3 and 4 shown, Up goes
        // from 3 to 1 and stays on 1. With nothing hot the current position is 0 and Up picks the
        // first.
        const auto before = std::lower_bound(shown.begin(), shown.end(), m_iItemAct);
        target = before == shown.begin() ? shown.front() : *(before - 1);
        break;
    }
    default: {
        // Finds the first shown position after the current one. With 1, 3 and 4 shown, Down goes
        // from 1 to 3 and stays on 4. With nothing hot it starts at 1.
        const auto after = std::upper_bound(shown.begin(), shown.end(), m_iItemAct);
        target = after == shown.end() ? shown.back() : *after;
        break;
    }
    }
    // At either end the target equals the current position, and no second select event is raised.
    if (target != m_iItemAct)
        MakeHot(target);
    return true;
}

// The target must be a valid position in the open group, which MenuKey ensures by choosing from
// the shown ones.
void OutMenu::MakeHot(qint16 target)
{
    m_itemAct = m_buttonAct->OutMenuItems()->Item(target);
    m_iItemAct = target;
    DrawItem(m_itemAct.get(), true);
    if (m_itemAct->ItemType() != cmdTypeSeperator)
        RaiseSelect(m_itemAct.get());
    // The surface's y is minus the scroll value. An entry with bottom 260 in an area 200 high
    // needs a value of 60. Setting the value moves the surface at once, so the second test sees
    // the new place and has the last word, keeping the top in view when an entry is taller than
    // the area.
    const int scrollHeight = m_picScroll->height();
    if (m_picMenu->y() + m_itemAct->Bottom() > scrollHeight)
        m_scrV->setValue(m_itemAct->Bottom() - scrollHeight);
    if (m_picMenu->y() + m_itemAct->Top() < 0)
        m_scrV->setValue(m_itemAct->Top());
}

// Chooses the hot entry in order of preference: the present one, the one remembered when focus was
// lost, then the first drawn one. Gaining focus raises no select event.
void OutMenu::MenuFocusIn()
{
    if (!m_buttonAct)
        return;
    CheckHotEntry();
    if (!m_itemAct) {
        m_itemAct = m_itemLast;
        m_iItemAct = m_iItemLast;
    }
    if (!m_itemAct && OpenGroupShown() && m_buttonAct->HasEntries()) {
        qint16 position = 0;
        for (const std::shared_ptr<OutMenuItem> &entry : *m_buttonAct->OutMenuItems()) {
            ++position;
            if (IsDrawnEntry(*entry)) {
                m_itemAct = entry;
                m_iItemAct = position;
                break;
            }
        }
    }
    DrawItem(m_itemAct.get(), true);
}

void OutMenu::MenuFocusOut()
{
    // Checked before it is remembered, so only an entry that is still shown is kept for the next
    // MenuFocusIn.
    CheckHotEntry();
    DrawItem(m_itemAct.get(), false);
    m_itemLast = std::exchange(m_itemAct, nullptr);
    m_iItemLast = std::exchange(m_iItemAct, 0);
}

// Returning true ends the handling of an event, so these surfaces are painted entirely here. Focus
// events break out of the switch and still reach the default handling.
bool OutMenu::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_picForm) {
        switch (event->type()) {
        case QEvent::Paint: {
            QPainter painter(m_picForm);
            PaintForm(painter);
            return true;
        }
        case QEvent::MouseButtonPress:
            FormPress(static_cast<QMouseEvent *>(event)->position().toPoint().y());
            return true;
        case QEvent::MouseButtonRelease: {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            FormRelease(mouse->button(), mouse->position().toPoint());
            return true;
        }
        case QEvent::ToolTip: {
            const auto *help = static_cast<QHelpEvent *>(event);
            ShowCutCaption(m_picForm, m_items.get(), help->pos(), help->globalPos(), false);
            return true;
        }
        default: break;
        }
    } else if (watched == m_picMenu) {
        switch (event->type()) {
        case QEvent::Paint: {
            QPainter painter(m_picMenu);
            PaintMenu(painter);
            return true;
        }
        case QEvent::MouseMove:
            // Entry geometry is stored in this surface's own coordinates and the surface itself
            // moves when scrolled, so y needs no correction.
            MenuMove(static_cast<QMouseEvent *>(event)->position().toPoint().y());
            return true;
        case QEvent::MouseButtonPress:
            // MenuFocusIn keeps an entry the pointer has already made hot, so the release that
            // follows clicks that one.
            m_picMenu->setFocus(Qt::MouseFocusReason);
            return true;
        case QEvent::MouseButtonRelease: {
            // A click is the left button released over the entry surface.
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() == Qt::LeftButton
                && m_picMenu->rect().contains(mouse->position().toPoint()))
                MenuClick();
            return true;
        }
        case QEvent::KeyPress: {
            const auto *key = static_cast<QKeyEvent *>(event);
            return MenuKey(key->key(), key->modifiers());
        }
        case QEvent::ToolTip: {
            const auto *help = static_cast<QHelpEvent *>(event);
            ShowCutCaption(m_picMenu, m_buttonAct ? m_buttonAct->OutMenuItems() : nullptr, help->pos(),
                           help->globalPos(), true);
            return true;
        }
        case QEvent::FocusIn: MenuFocusIn(); break;
        case QEvent::FocusOut: MenuFocusOut(); break;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void OutMenu::ShowCutCaption(QWidget *surface, const zemcommands::OutMenuItems *items,
                             const QPoint &at, const QPoint &globalAt, bool entries)
{
    qint16 position = 0;
    const std::shared_ptr<OutMenuItem> item = HitTest(items, at.y(), surface->height(), position);
    const CommandItem *command = item ? item->CommandItem().get() : nullptr;
    if (!command || command->CaptionText().isEmpty()) {
        QToolTip::hideText();
        return;
    }
    // The text's room as the painting leaves it: right of the image for entries, inside the
    // edge for buttons.
    int room = item->Width() - 4;
    if (entries) {
        const platform::controls::ImageList *images
            = m_commandList ? m_commandList->ImageList() : nullptr;
        // Matches the text rectangle in PaintEntry: an entry 146 wide with images 16 wide leaves
        // 146 - 2 - 22 = 122 pixels.
        room = item->Width() - 2 - (images ? images->ImageWidth() + 6 : 0);
    }
    if (QFontMetrics(surface->font()).horizontalAdvance(command->CaptionText()) > room)
        QToolTip::showText(globalAt, command->CaptionText(), surface,
                           QRect(item->Left(), item->Top(), item->Width(), item->Height()));
    else
        QToolTip::hideText();
}

void OutMenu::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The form has no layout manager, so it is fitted here before Draw reads its size.
    m_picForm->setGeometry(0, 0, width(), height());
    Draw();
}

void OutMenu::ReadProperties(const platform::com::PropertyBag &bag)
{
    // Wraps each property in its own try block, so one bad value does not keep the following ones
    // from being applied.
    const auto read = [&bag](const QString &name, const QVariant &defaultValue,
                             const std::function<void(const QVariant &)> &apply) {
        try {
            apply(bag.ReadProperty(name, defaultValue));
        } catch (const std::exception &) {
            // A property that cannot be read or applied is skipped.
        }
    };
    read(QStringLiteral("BackColor"), {}, [this](const QVariant &v) {
        QPalette colours = palette();
        colours.setColor(QPalette::Window, TranslateColor(v.toUInt()));
        setPalette(colours);
    });
    read(QStringLiteral("BorderStyle"), omeBorderStyleSunken,
         [this](const QVariant &v) { SetBorderStyle(v.toInt()); });
    read(QStringLiteral("Enabled"), {}, [this](const QVariant &v) { SetEnabled(v.toBool()); });
    // A value that converts to 0 ends up as the minimum height, because the setter raises it.
    read(QStringLiteral("ButtonHeight"), {},
         [this](const QVariant &v) { SetButtonHeight(static_cast<qint16>(v.toInt())); });
    read(QStringLiteral("ItemHeight"), {},
         [this](const QVariant &v) { SetItemHeight(static_cast<qint16>(v.toInt())); });
}

void OutMenu::WriteProperties(platform::com::PropertyBag &bag) const
{
    bag.WriteProperty(QStringLiteral("BackColor"), ColorToValue(palette().color(QPalette::Window)));
    // This default has to stay the same as the one in ReadProperties, or a style left out for
    // being the default would come back as another.
    bag.WriteProperty(QStringLiteral("BorderStyle"), m_borderStyle, omeBorderStyleSunken);
    bag.WriteProperty(QStringLiteral("Enabled"), Enabled());
    bag.WriteProperty(QStringLiteral("ButtonHeight"), m_buttonHeight);
    bag.WriteProperty(QStringLiteral("ItemHeight"), m_itemHeight);
}

} // namespace zemcommands
