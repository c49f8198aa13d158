/*
 * Shows commands as the buttons of a nested QToolBar and paints a border around it.
 * AddCommandItems passes commands to the ToolbarItems collection, while AddButton,
 * SetButtonCommand and RemoveButtons look after the buttons themselves. A click arrives from the
 * inner toolbar at ButtonClick, which finds the command in the current list by the button's key
 * and runs it if the button was built for it. Margins and button widths are in twips and Qt
 * geometry is in pixels; LayoutToolBar converts between them and has to run after a change of
 * margins, size or buttons.
 */
#include "commands/ToolBar.h"

#include "commands/CommandItem.h"
#include "commands/CommandItems.h"
#include "commands/CommandList.h"

#include "platform/com/PropertyBag.h"
#include "platform/controls/ImageList.h"
#include "platform/win/Gdi.h"
#include "platform/win/SysColors.h"
#include "platform/win/Twips.h"

#include <QAction>
#include <QActionGroup>
#include <QPainter>
#include <QLayout>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

#include <functional>

namespace zemcommands {

namespace {

using platform::win::PixelsToTwipsX;
using platform::win::PixelsToTwipsY;
using platform::win::TwipsToPixelsX;
using platform::win::TwipsToPixelsY;

// Space between the control's edge and the inner toolbar. MarginsOf fills it by position, so the
// field order matters.
struct BorderMargins
{
    qint32 left, top, right, bottom;
};

// Twips per border style; any other style has none.
BorderMargins MarginsOf(qint32 style)
{
    // At 15 twips a pixel, the raised style's 60, 60, 60, 30 are 4, 4, 4 and 2 pixels.
    switch (style) {
    case tbrBorderStyleSingle: return {45, 45, 45, 15};
    case tbrBorderStyleRaised:
    case tbrBorderStyleSunken: return {60, 60, 60, 30};
    case tbrBorderStyleSoft: return {45, 45, 45, 15};
    case tbrBorderStyleSoftTopBottom: return {30, 45, 30, 15};
    case tbrBorderStyleTop: return {30, 60, 30, 0};
    default: return {0, 0, 0, 0};
    }
}

} // namespace

ToolBar::ToolBar(QWidget *parent)
    : QWidget(parent)
    , m_toolbar(new QToolBar(this))
    , m_toolbarItems(std::make_unique<zemcommands::ToolbarItems>(this))
{
    m_toolbar->setObjectName(QStringLiteral("TBR"));
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    m_toolbar->setIconSize(QSize(16, 16));
    // Captions below the images until StyleList is written; a button shows its caption
    // whenever it has one.
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // The buttons stand edge to edge, so that the fitted width holds them all.
    m_toolbar->setContentsMargins(0, 0, 0, 0);
    m_toolbar->layout()->setContentsMargins(0, 0, 0, 0);
    m_toolbar->layout()->setSpacing(0);
    m_toolbar->adjustSize();
    // Connected once for the whole toolbar, so buttons added later need no connection of their
    // own.
    connect(m_toolbar, &QToolBar::actionTriggered, this, &ToolBar::ButtonClick);
}

ToolBar::~ToolBar()
{
    // Runs in the body, while the members and the inner toolbar still exist; QWidget deletes the
    // toolbar afterwards as its child.
    if (m_toolbarItems)
        m_toolbarItems->CleanUp();
}

void ToolBar::SetBorderStyle(qint32 style)
{
    m_borderStyle = style;
    // Handlers run before the margins and the layout follow, so they see the new style with the
    // old geometry.
    emit PropertyChanged(QStringLiteral("BorderStyle"));
    // Must come before LayoutToolBar, which reads the margins.
    SetBorderMargins();
    LayoutToolBar();
    update();
}

void ToolBar::SetEnabled(bool enabled)
{
    setEnabled(enabled);
    emit PropertyChanged(QStringLiteral("Enabled"));
}

void ToolBar::SetCommandList(zemcommands::CommandList *list)
{
    m_commandList = list;
    if (list) {
        m_imageList = list->ImageList();
        // Without an image list, or with an image width of 0, the icon size stays as it was.
        if (m_imageList && m_imageList->ImageWidth() > 0)
            m_toolbar->setIconSize(QSize(m_imageList->ImageWidth(), m_imageList->ImageHeight()));
    }
}

void ToolBar::SetShowCaptions(bool show)
{
    m_showCaptions = show;
    emit PropertyChanged(QStringLiteral("ShowCaptions"));
}

void ToolBar::SetStyleFlat(bool flat)
{
    m_styleFlat = flat;
    emit PropertyChanged(QStringLiteral("StyleFlat"));
    // A standard toolbar draws its buttons raised; the flat one only under the pointer.
    for (QAction *button : m_toolbar->actions())
        if (QWidget *widget = m_toolbar->widgetForAction(button))
            widget->setProperty("autoRaise", flat);
}

void ToolBar::SetStyleList(bool list)
{
    m_styleList = list;
    emit PropertyChanged(QStringLiteral("StyleList"));
    // The toolbar passes this style on to its buttons, including those without a caption, so the
    // loop below has to set those back to the image alone.
    m_toolbar->setToolButtonStyle(list ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonTextUnderIcon);
    for (QAction *button : m_toolbar->actions())
        ApplyCaptionPlace(button);
    m_toolbar->adjustSize();
    LayoutToolBar();
}

qint32 ToolBar::ButtonWidth(QAction *button) const
{
    const QWidget *widget = m_toolbar->widgetForAction(button);
    if (!widget)
        return 0;
    // A button not on screen may not have been laid out yet, so its preferred width stands in for
    // the real one.
    const int pixels = widget->isVisible() ? widget->width() : widget->sizeHint().width();
    return static_cast<qint32>(PixelsToTwipsX(pixels));
}

qint32 ToolBar::MinWidth() const
{
    qint32 width = 0;
    // Separators have a widget too and count with their width.
    for (QAction *button : m_toolbar->actions())
        width += ButtonWidth(button);
    return width;
}

void ToolBar::AddCommandItems(zemcommands::CommandItems *oCommandItems, qint32 lFirst,
                              qint32 lCount)
{
    if (!oCommandItems)
        return;
    if (lFirst == -1)
        lFirst = 1;
    if (lCount == -1)
        lCount = oCommandItems->Count();
    // With first 5 and last 3, first becomes 3 and the loop adds position 3 alone.
    if (lCount < lFirst)
        lFirst = lCount;
    for (qint32 position = lFirst; position <= lCount; ++position)
        m_toolbarItems->AddCommandItem(oCommandItems->ItemByIndex(position));
}

void ToolBar::RemoveCommandItems()
{
    m_toolbarItems->Clear();
}

void ToolBar::FitSize()
{
    // The raised style gives 60 + 60 + 60 = 180 twips before any button is counted.
    qint32 width = m_marginLeft + m_marginRight + 60;
    for (QAction *button : m_toolbar->actions())
        if (button->isVisible())
            width += ButtonWidth(button);
    resize(TwipsToPixelsX(width), height());
}

void ToolBar::Refresh()
{
    m_toolbar->update();
}

void ToolBar::CleanUp()
{
    if (m_toolbarItems)
        m_toolbarItems->CleanUp();
    // With no list, ButtonClick returns at once. The image list pointer is kept.
    m_commandList = nullptr;
}

void ToolBar::ReadProperties(const platform::com::PropertyBag &bag)
{
    const auto read = [&bag](const QString &name, const QVariant &defaultValue,
                             const std::function<void(const QVariant &)> &apply) {
        // Each property has its own try block, so one failure does not stop those after it.
        try {
            const QVariant value = bag.ReadProperty(name, defaultValue);
            // An invalid value stands for an absent property and leaves the current setting alone.
            // BorderStyle is the one read with a real default, 0, which has to match the one in
            // WriteProperties.
            if (value.isValid())
                apply(value);
        } catch (const std::exception &) {
            // A property that cannot be read or applied is skipped.
        }
    };
    read(QStringLiteral("BorderStyle"), 0, [this](const QVariant &v) { SetBorderStyle(v.toInt()); });
    read(QStringLiteral("Enabled"), {}, [this](const QVariant &v) { SetEnabled(v.toBool()); });
    read(QStringLiteral("ShowCaptions"), {}, [this](const QVariant &v) { SetShowCaptions(v.toBool()); });
    read(QStringLiteral("StyleFlat"), {}, [this](const QVariant &v) { SetStyleFlat(v.toBool()); });
    read(QStringLiteral("StyleList"), {}, [this](const QVariant &v) { SetStyleList(v.toBool()); });
}

void ToolBar::WriteProperties(platform::com::PropertyBag &bag) const
{
    bag.WriteProperty(QStringLiteral("BorderStyle"), m_borderStyle, 0);
    bag.WriteProperty(QStringLiteral("Enabled"), Enabled());
    bag.WriteProperty(QStringLiteral("ShowCaptions"), m_showCaptions);
    bag.WriteProperty(QStringLiteral("StyleFlat"), m_styleFlat);
    bag.WriteProperty(QStringLiteral("StyleList"), m_styleList);
}

QAction *ToolBar::AddButton(const QString &caption, qint32 style)
{
    // Any other style ends the current run of group buttons. Group, group, separator, group
    // therefore makes two groups, each with its own pressed button.
    if (style != tbrButtonGroup)
        m_group = nullptr;
    if (style == tbrSeparator)
        return m_toolbar->addSeparator();
    QAction *button = m_toolbar->addAction(caption);
    if (style == tbrCheck || style == tbrButtonGroup)
        button->setCheckable(true);
    if (style == tbrButtonGroup) {
        if (!m_group)
            m_group = new QActionGroup(m_toolbar);
        m_group->addAction(button);
    }
    if (QWidget *widget = m_toolbar->widgetForAction(button))
        widget->setProperty("autoRaise", m_styleFlat);
    // Possible only now, since addAction has created the button's widget.
    ApplyCaptionPlace(button);
    m_toolbar->adjustSize();
    LayoutToolBar();
    return button;
}

// A button without a caption shows its image alone, without an empty caption line.
void ToolBar::ApplyCaptionPlace(QAction *button)
{
    // The cast gives null for a separator, which is then left as it is.
    if (auto *widget = qobject_cast<QToolButton *>(m_toolbar->widgetForAction(button)))
        widget->setToolButtonStyle(button->text().isEmpty() ? Qt::ToolButtonIconOnly
                                                            : m_toolbar->toolButtonStyle());
}

void ToolBar::RemoveButtons()
{
    // A copy, because removeAction changes the toolbar's own list during the loop.
    const QList<QAction *> buttons = m_toolbar->actions();
    for (QAction *button : buttons) {
        m_toolbar->removeAction(button);
        // removeAction only takes the action out of the toolbar and does not delete it.
        delete button;
    }
    // The map is keyed by address, and a later action could be given the address of a deleted one.
    m_buttonCommands.clear();
    m_group = nullptr;
}

void ToolBar::SetButtonCommand(QAction *button, const std::shared_ptr<CommandItem> &command)
{
    // Held weakly, so a button does not keep alive a command that has left the list.
    m_buttonCommands[button] = command;
}

void ToolBar::ButtonClick(QAction *button)
{
    if (!m_commandList || !m_commandList->CommandItems())
        return;
    // The button's tag is its command's key; a command removed meanwhile gets nothing, and
    // neither does another command that has taken its key since the button was built.
    const qint32 key = button->data().toInt();
    // Locking gives null once the command is gone. Otherwise it keeps the command alive while its
    // handlers run, even if one of them removes it from the list.
    const auto built = m_buttonCommands.find(button);
    const std::shared_ptr<CommandItem> shown
        = built == m_buttonCommands.end() ? nullptr : built->second.lock();
    for (const std::shared_ptr<CommandItem> &command : *m_commandList->CommandItems())
        if (command->Key() == key) {
            // Say a button was built for a command with key 7, which was then removed and replaced
            // by another with key 7. The loop finds the new one, sees it is not the one shown, and
            // runs nothing.
            if (command == shown)
                command->EventItemClick();
            // Leaves the loop right after the handlers, which may have changed the list being
            // walked.
            return;
        }
}

void ToolBar::SetBorderMargins()
{
    const BorderMargins margins = MarginsOf(m_borderStyle);
    m_marginLeft = margins.left;
    m_marginTop = margins.top;
    m_marginRight = margins.right;
    m_marginBottom = margins.bottom;
}

void ToolBar::LayoutToolBar()
{
    const int toolbarHeight = m_toolbar->sizeHint().height();
    const qint32 needed = static_cast<qint32>(PixelsToTwipsY(toolbarHeight)) + m_marginTop
        + m_marginBottom;
    // The control only ever grows here. A toolbar of 26 pixels in the raised style needs 390 + 60
    // + 30 = 480 twips, or 32 pixels. The resize can bring control back here through resizeEvent;
    // the nested pass asks for the same height at most, so it goes no deeper.
    if (PixelsToTwipsY(height()) < needed)
        resize(width(), TwipsToPixelsY(needed));
    // The right side uses the fixed InnerRightMargin, not the style's right margin, which counts
    // in FitSize. For 200 pixels in the raised style: 3000 - 60 - 30 = 2910 twips, or 194 pixels.
    // A control narrower than its margins gets 0.
    const qint32 innerWidth
        = std::max<qint32>(0, static_cast<qint32>(PixelsToTwipsX(width())) - m_marginLeft
                                  - InnerRightMargin);
    m_toolbar->setGeometry(TwipsToPixelsX(m_marginLeft), TwipsToPixelsY(m_marginTop),
                           TwipsToPixelsX(innerWidth), toolbarHeight);
}

void ToolBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    LayoutToolBar();
}

void ToolBar::paintEvent(QPaintEvent *)
{
    using namespace platform::win;
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    const int w = width();
    const int h = height();
    const QColor light = GetSysColor(COLOR_BTNHIGHLIGHT);
    const QColor shadow = GetSysColor(COLOR_BTNSHADOW);
    switch (m_borderStyle) {
    case tbrBorderStyleSingle: FrameRectInclusive(painter, 0, 0, w - 1, h - 1, Qt::black); break;
    case tbrBorderStyleRaised: DrawEdge(painter, QRect(0, 0, w, h), EDGE_RAISED, BF_SOFT | BF_RECT); break;
    case tbrBorderStyleSunken: DrawEdge(painter, QRect(0, 0, w, h), EDGE_SUNKEN, BF_SOFT | BF_RECT); break;
    case tbrBorderStyleSoft:
        // Light from the top left. The shadow lines come last and so take the bottom left and top
        // right corners.
        DrawLine(painter, 0, 0, w - 1, 0, light);
        DrawLine(painter, 0, 0, 0, h - 1, light);
        DrawLine(painter, 0, h - 1, w - 1, h - 1, shadow);
        DrawLine(painter, w - 1, 0, w - 1, h - 1, shadow);
        break;
    case tbrBorderStyleSoftTopBottom:
        DrawLine(painter, 0, 0, w - 1, 0, light);
        DrawLine(painter, 0, h - 1, w - 1, h - 1, shadow);
        break;
    case tbrBorderStyleTop:
        // A dark line above a light one looks like a groove; nothing is drawn at the other edges.
        DrawLine(painter, 0, 0, w - 1, 0, shadow);
        DrawLine(painter, 0, 1, w - 1, 1, light);
        break;
    default: break;
    }
}

} // namespace zemcommands
