/*
 * Draws a push button for a command and passes mouse and drag events on to the command item and to
 * listeners. The setters store a value, emit PropertyChanged and end in Draw or ApplyHeight, which
 * keep the pressed state and the height and ask for a repaint; paintEvent then builds the picture
 * from that shared state. A ButtonItem ties the button to its command's linked items and can have
 * it redrawn. ReadProperties and WriteProperties load and save the settings, loading through the
 * same setters.
 */
#include "commands/Button.h"

#include "commands/ButtonItem.h"
#include "commands/CommandBars.h"
#include "commands/CommandItem.h"
#include "commands/CommandList.h"
#include "commands/LinkedItems.h"

#include "platform/basic/Basic.h"
#include "platform/com/Missing.h"
#include "platform/com/PropertyBag.h"
#include "platform/controls/ImageList.h"
#include "platform/win/Gdi.h"
#include "platform/win/Keys.h"
#include "platform/win/ScreenMetrics.h"
#include "platform/win/SysColors.h"

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <functional>

namespace zemcommands {

ButtonItem::ButtonItem()
    : m_key(NextItemKey())
{}

// Draws the button raised, so a refresh during a press also ends the pressed look.
void ButtonItem::Refresh()
{
    if (m_button)
        m_button->Draw(false);
}

namespace {

// The content height for an image of imageHeight pixels and a font: the smaller decides.
qint16 ContentHeightFor(int imageHeight, double pointSize, bool strictlyBelow)
{
    // Pixels and points are compared as plain numbers: a 16 pixel image with a 9 point font gives
    // 9 + 4 = 13, an 8 pixel image gives 12. ApplyHeight then raises small results to the minimum.
    const bool image = strictlyBelow ? imageHeight < pointSize : imageHeight <= pointSize;
    return static_cast<qint16>(platform::basic::CLng((image ? imageHeight : pointSize) + 4));
}

// Accepts the drag with the first action the effect mask allows, refuses it for none.
void ApplyEffect(QDropEvent *event, qint32 effect)
{
    if ((effect & 7) == 0) {
        event->setDropAction(Qt::IgnoreAction);
        event->ignore();
        return;
    }
    // When several bits are set, copy wins over move and move over link: a mask of 6 gives move.
    event->setDropAction((effect & 1) ? Qt::CopyAction
                                      : (effect & 2) ? Qt::MoveAction : Qt::LinkAction);
    event->accept();
}

} // namespace

Button::Button(QWidget *parent)
    : QWidget(parent)
    , m_imgButton(new QLabel(this))
    , m_buttonItem(std::make_shared<zemcommands::ButtonItem>())
{
    m_imgButton->setObjectName(QStringLiteral("imgButton"));
    m_imgButton->resize(16, 16);
    m_imgButton->hide();
    // Without this the label would take the presses made on the picture, and the button would not
    // see them.
    m_imgButton->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_minHeight = static_cast<qint16>(platform::win::GetSystemMetrics(platform::win::SM_CYCAPTION));
    m_contentHeight = m_minHeight;
    setAcceptDrops(true);
    ApplyHeight();
}

Button::~Button() = default;

void Button::SetCaption(const QString &caption)
{
    m_caption = caption;
    emit PropertyChanged(QStringLiteral("Caption"));
    Draw(false);
}

void Button::SetPicture(const QPixmap &picture)
{
    m_picture = picture;
    m_hasPicture = !picture.isNull();
    m_imgButton->setPixmap(picture);
    // The size is in device-independent pixels: a 32 x 32 pixmap with a pixel ratio of 2 takes 16
    // x 16. A null picture leaves the label's size alone, and the height then comes from the font
    // only.
    if (m_hasPicture)
        m_imgButton->resize(picture.deviceIndependentSize().toSize());
    emit PropertyChanged(QStringLiteral("Picture"));
    const double points = font().pointSizeF();
    m_contentHeight = m_hasPicture ? ContentHeightFor(m_imgButton->height(), points, true)
                                   : static_cast<qint16>(platform::basic::CLng(points + 4));
    ApplyHeight();
}

void Button::SetFont(const QFont &newFont)
{
    setFont(newFont);
    emit PropertyChanged(QStringLiteral("Font"));
    // The label's height counts here even without a picture; it is 16 until a picture sets
    // another.
    m_contentHeight = ContentHeightFor(m_imgButton->height(), newFont.pointSizeF(), false);
    ApplyHeight();
}

void Button::SetEnabled(bool enabled)
{
    setEnabled(enabled);
    emit PropertyChanged(QStringLiteral("Enabled"));
    Draw(false);
}

void Button::SetCommandItem(const std::shared_ptr<zemcommands::CommandItem> &item)
{
    m_commandItem = item;
    // The ButtonItem gets its command and its button before it is linked, so a Refresh that comes
    // through the command's linked items already finds the button.
    m_buttonItem->SetCommandItem(item);
    m_buttonItem->SetButton(this);
    if (item)
        item->LinkedItems()->Add(m_buttonItem, cmdItemClassButton);
}

void Button::SetCommandItemCaption(bool show)
{
    m_commandItemCaption = show;
    emit PropertyChanged(QStringLiteral("CommandItemCaption"));
    Draw(false);
}

void Button::Draw(bool bPressed)
{
    m_pressed = bPressed;
    update();
}

void Button::ApplyHeight()
{
    // The stored height itself is raised, and the 4 added below are the 2 pixel margins above and
    // below the content. With a minimum of 19, a content height of 13 becomes 19 and the button 23
    // high.
    if (m_contentHeight < m_minHeight)
        m_contentHeight = m_minHeight;
    setFixedHeight(m_contentHeight + 4);
    Draw(false);
}

void Button::paintEvent(QPaintEvent *)
{
    using namespace platform::win;
    QPainter painter(this);
    painter.fillRect(rect(), GetSysColor(COLOR_BTNFACE));
    const int w = width();
    const int h = height();
    DrawEdge(painter, QRect(0, 0, w, h), m_pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_SOFT);
    if (!m_commandList || !m_commandItem)
        return;
    // A pressed button moves the left and top edges of the content by 2 more pixels, while right
    // and bottom stay. QRect corners are inclusive, hence the extra - 1.
    const int offset = m_pressed ? 4 : 2;
    QRect content(QPoint(offset, offset), QPoint(w - 2 - 1, h - 2 - 1));
    // The command's state decides how image and text look, not the widget's own Enabled property.
    const bool enabled = m_commandItem->Enabled();

    const platform::controls::ImageList *images = m_commandList->ImageList();
    const QVariant image = m_commandItem->Image();
    int imageWidth = 0;
    int imageHeight = 0;
    bool hasImage = false;
    if (m_hasPicture) {
        imageWidth = m_imgButton->width();
        imageHeight = m_imgButton->height();
        hasImage = true;
    } else if (images) {
        imageWidth = images->ImageWidth();
        imageHeight = images->ImageHeight();
        // An image value that the list does not contain still counts here: nothing is drawn, but
        // its width stays reserved and the text is indented as if it were there.
        hasImage = !platform::com::IsMissing(image);
    }
    if (hasImage) {
        const int x = content.left() + 2;
        // Centres the image, or keeps it at the top when it is taller than the content. In a
        // raised button 23 high the content runs from 2 to 20, 19 pixels, so a 16 pixel image goes
        // to 2 + 3 / 2 = 3.
        const int y = std::max(content.top(),
                               content.top() + (content.bottom() + 1 - content.top() - imageHeight) / 2);
        if (m_hasPicture) {
            m_imgButton->move(x, y);
            m_imgButton->show();
        } else {
            if (image.isValid() && images->Images().Exists(image)) {
                const platform::controls::ListImage &picture = images->Images().Item(image);
                if (enabled)
                    picture.Draw(painter, x, y, platform::controls::imlTransparent);
                else
                    DrawDisabledImage(painter, x, y, picture.Picture());
            }
            m_imgButton->hide();
        }
        // The 6 is the 2 pixels left of the image and a gap of 4 before the text.
        content.setLeft(content.left() + imageWidth + 6);
    }

    QString text = m_caption;
    if (text.isEmpty() && m_commandItemCaption)
        text = m_commandItem->CaptionText();
    if (text.isEmpty())
        return;
    painter.setFont(font());
    constexpr uint32_t format = DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_WORD_ELLIPSIS;
    if (enabled) {
        DrawText(painter, text, content, format, GetSysColor(COLOR_BTNTEXT));
    } else {
        // The light copy, one pixel right and down, must be drawn first so that the grey text lies
        // on top of it.
        QRect embossed = content.adjusted(1, 1, 1, 1);
        DrawText(painter, text, embossed, format, GetSysColor(COLOR_3DHIGHLIGHT));
        DrawText(painter, text, content, format, GetSysColor(COLOR_BTNSHADOW));
    }
}

void Button::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Draw(false);
}

void Button::mousePressEvent(QMouseEvent *)
{
    Draw(true);
    // Draw only schedules a paint; this one happens at once, so the pressed look is visible before
    // a handler that may take long starts.
    repaint();
    emit ButtonSelect();
    if (m_commandItem)
        m_commandItem->EventItemSelect();
}

void Button::mouseReleaseEvent(QMouseEvent *event)
{
    Draw(false);
    // The button is up again before the click is reported, so a handler that opens a dialog does
    // not leave it looking pressed.
    repaint();
    // Only the left button released over the button clicks: a right-click or a press
    // dragged off the button to abort it does not run the command.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    emit ButtonClick();
    if (m_commandItem)
        m_commandItem->EventItemClick();
}

void Button::RelayDragOver(QDropEvent *event, qint16 state)
{
    // The mask keeps Qt's copy (1), move (2) and link (4) bits of what the source offers. The
    // value that effect holds after the signal decides whether the drag is accepted.
    qint32 effect = static_cast<qint32>(event->possibleActions()) & 7;
    qint16 button = qint16(platform::win::MouseButtonMask(event->buttons()));
    qint16 shift = qint16(platform::win::ShiftMaskFromQt(event->modifiers()));
    float x = static_cast<float>(event->position().x());
    float y = static_cast<float>(event->position().y());
    emit OLEDragOver(event->mimeData(), effect, button, shift, x, y, state);
    ApplyEffect(event, effect);
}

void Button::dragEnterEvent(QDragEnterEvent *event)
{
    RelayDragOver(event, 0);
}

void Button::dragMoveEvent(QDragMoveEvent *event)
{
    RelayDragOver(event, 2);
}

void Button::dragLeaveEvent(QDragLeaveEvent *)
{
    qint32 effect = 0;
    qint16 button = 0;
    qint16 shift = 0;
    float x = 0;
    float y = 0;
    qint16 state = 1;
    // State 1 reports leaving, next to 0 for entering and 2 for moving. There is no mime data
    // then, so a receiver has to expect a null pointer.
    emit OLEDragOver(nullptr, effect, button, shift, x, y, state);
}

void Button::dropEvent(QDropEvent *event)
{
    qint32 effect = static_cast<qint32>(event->possibleActions()) & 7;
    qint16 button = qint16(platform::win::MouseButtonMask(event->buttons()));
    qint16 shift = qint16(platform::win::ShiftMaskFromQt(event->modifiers()));
    float x = static_cast<float>(event->position().x());
    float y = static_cast<float>(event->position().y());
    emit OLEDragDrop(event->mimeData(), effect, button, shift, x, y);
    ApplyEffect(event, effect);
}

void Button::ReadProperties(const platform::com::PropertyBag &bag)
{
    const auto read = [&bag](const QString &name, const QVariant &defaultValue,
                             const std::function<void(const QVariant &)> &apply) {
        // Each property has its own try, so a bad one does not stop those after it. The setters
        // emit PropertyChanged during loading too.
        try {
            const QVariant value = bag.ReadProperty(name, defaultValue);
            apply(value);
        } catch (const std::exception &) {
            // A property that cannot be read or applied is skipped.
        }
    };
    // An absent "Enabled" disables the control; an absent "Picture" assigns nothing.
    read(QStringLiteral("Enabled"), {}, [this](const QVariant &v) { SetEnabled(v.toBool()); });
    read(QStringLiteral("Picture"), {}, [this](const QVariant &v) {
        if (v.canConvert<QPixmap>() && v.isValid())
            SetPicture(v.value<QPixmap>());
    });
    // The default is the current font, so SetFont runs even when none was stored and works out the
    // height again.
    read(QStringLiteral("Font"), font(), [this](const QVariant &v) { SetFont(v.value<QFont>()); });
    read(QStringLiteral("Caption"), QString(), [this](const QVariant &v) { SetCaption(v.toString()); });
    read(QStringLiteral("CommandItemCaption"), true,
         [this](const QVariant &v) { SetCommandItemCaption(v.toBool()); });
}

void Button::WriteProperties(platform::com::PropertyBag &bag) const
{
    // Enabled is written without a default because reading an absent one disables the button. The
    // defaults given for Caption and CommandItemCaption must stay the same as in ReadProperties.
    bag.WriteProperty(QStringLiteral("Enabled"), Enabled());
    bag.WriteProperty(QStringLiteral("Picture"), m_picture);
    bag.WriteProperty(QStringLiteral("Font"), font());
    bag.WriteProperty(QStringLiteral("Caption"), m_caption, QString());
    bag.WriteProperty(QStringLiteral("CommandItemCaption"), m_commandItemCaption, true);
}

} // namespace zemcommands
