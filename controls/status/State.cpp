/*
 * Stacks a name label, an icon label and a state label from top to bottom and can size the control
 * to fit them. A setter stores its value, updates the label, sends a notification and, while
 * m_redraw is on, starts the layout. ArrangeControls() places the labels inside the present size,
 * and AutoFit() computes a new size from the same margins and gaps, so a change to the spacing has
 * to be made in both. Measures are in twips, while fonts and pixmaps are measured in pixels and
 * converted.
 */
#include "controls/status/State.h"

#include "controls/status/modGlobalUtil.h"
#include "platform/com/PropertyBag.h"

#include <QFontMetrics>
#include <QLabel>

#include <algorithm>

namespace zemstatus {

namespace {

constexpr int IconGap = 90; // twips between the name, the icon and the state text

// An unknown value falls back to left for the text. ArrangeControls() treats it differently for
// the icon, which then goes to position 0 without the margin.
Qt::Alignment TextAlignment(qint32 alignment)
{
    switch (alignment) {
    case dbiAlignmentRight:
        return Qt::AlignRight | Qt::AlignVCenter;
    case dbiAlignmentCenter:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

} // namespace

// The labels have to exist before the setters run, since these use the label pointers unchecked.
// The sizes are in twips: at 15 twips per pixel 1560 by 1395 is 104 by 93 pixels.
State::State(QWidget *parent) : StatusSurface(parent)
{
    m_lblState = MakeLabel("lblState", 120, 1020, 1215, 195);
    m_lblName = MakeLabel("lblName", 120, 120, 1215, 195);
    m_imgIcon = MakeLabel("imgIcon", 120, 420, 495, 495);
    // The icon label fills no background of its own, so the surface shows through a transparent
    // picture. That is why SetBackColor() passes on the two text labels but not this one.
    m_imgIcon->setAutoFillBackground(false);
    SetSizeTwips(1560, 1395);
    SetShowCaption(true);
    SetShowState(true);
    SetRedraw(true);
}

// Alignment moves the icon and the text but changes no measure, so it calls for a new arrangement
// and not for a new fit.
void State::SetAlignment(qint32 value)
{
    m_alignment = value;
    m_lblName->setAlignment(TextAlignment(value));
    m_lblState->setAlignment(TextAlignment(value));
    Notify("Alignment");
    if (m_redraw)
        ArrangeControls();
}


void State::SetBackColor(uint32_t value)
{
    ApplyBackColor(value, {m_lblName, m_lblState});
    Notify("BackColor");
}


QString State::Caption() const
{
    return m_lblName->text();
}

// The labels span the whole inner width whatever their text, so a new text matters for the fitted
// width alone.
void State::SetCaption(const QString &value)
{
    m_lblName->setText(value);
    Notify("Caption");
    if (m_redraw)
        AutoFit();
}

// The font is set on the control as well as on the labels, because AutoFit() measures with the
// control's font and WriteProperties() stores that one.
void State::SetFont(const QFont &value)
{
    setFont(value);
    m_lblName->setFont(value);
    m_lblState->setFont(value);
    Notify("Font");
    if (m_redraw)
        AutoFit();
}

void State::SetIcon(const QPixmap &value)
{
    m_icon = value;
    m_imgIcon->setPixmap(value);
    // The label takes the size in device-independent pixels: a pixmap of 64 by 64 at ratio 2 gets
    // a label of 32 by 32. A null pixmap leaves the label as large as it was, so the icon's room
    // in the layout stays.
    if (!value.isNull())
        m_imgIcon->resize(value.deviceIndependentSize().toSize());
    Notify("Icon");
    // The arrangement does not wait for m_redraw, because the state label's position depends on
    // the icon's height. The fit does wait.
    ArrangeControls();
    if (m_redraw)
        AutoFit();
}

void State::SetShowCaption(bool value)
{
    m_showCaption = value;
    m_lblName->setVisible(value);
    Notify("ShowCaption");
    if (m_redraw)
        FitOrArrange();
}

void State::SetShowState(bool value)
{
    m_showState = value;
    m_lblState->setVisible(value);
    Notify("ShowState");
    if (m_redraw)
        FitOrArrange();
}

QString State::State_() const
{
    return m_lblState->text();
}

void State::SetState(const QString &value)
{
    m_lblState->setText(value);
    Notify("State");
    if (m_redraw)
        AutoFit();
}



// Empties the labels directly and not through the setters, so there is no notification and no new
// fit: the control keeps its size.
void State::Clear()
{
    m_lblName->clear();
    m_icon = QPixmap();
    m_imgIcon->clear();
    m_lblState->clear();
}

void State::ReadProperties(const platform::com::PropertyBag &bag)
{
    // Layout is switched on for the time of loading, so each setter takes effect at once even if
    // the caller has turned it off. The caller's value is put back at the end.
    const bool redraw = std::exchange(m_redraw, true);
    ReadGuarded(bag, "Alignment", 0,
                [this](const QVariant &v) { SetAlignment(modGlobalUtil::ToInt32(v)); });
    ReadGuarded(bag, "Autosize", 0,
                [this](const QVariant &v) { SetAutosize(modGlobalUtil::ToInt32(v)); });
    // The colour travels as a signed number with the same bits: 0x8000000F is stored as
    // -2147483633, and the cast turns it back.
    ReadGuarded(bag, "BackColor", qint32(0x8000000F),
                [this](const QVariant &v) { SetBackColor(uint32_t(modGlobalUtil::ToInt32(v))); });
    ReadGuarded(bag, "BorderStyle", 0,
                [this](const QVariant &v) { SetBorderStyle(modGlobalUtil::ToInt32(v)); });
    // The present picture serves as the default, and a stored value that is no pixmap is ignored.
    ReadGuarded(bag, "Icon", m_icon, [this](const QVariant &v) {
        if (v.canConvert<QPixmap>())
            SetIcon(v.value<QPixmap>());
    });
    ReadGuarded(bag, "Caption", QString(), [this](const QVariant &v) { SetCaption(v.toString()); });
    ReadGuarded(bag, "State", QString(), [this](const QVariant &v) { SetState(v.toString()); });
    // The default is an invalid variant, which the check turns away, so the present font stays
    // when none is stored.
    ReadGuarded(bag, "Font", QVariant(), [this](const QVariant &v) {
        if (v.canConvert<QFont>() && v.isValid())
            SetFont(v.value<QFont>());
    });
    ReadGuarded(bag, "Padding", 0,
                [this](const QVariant &v) { SetPadding(modGlobalUtil::ToInt32(v)); });
    ReadGuarded(bag, "ShowCaption", true,
                [this](const QVariant &v) { SetShowCaption(v.toBool()); });
    ReadGuarded(bag, "ShowState", true, [this](const QVariant &v) { SetShowState(v.toBool()); });
    m_redraw = redraw;
}

// The defaults given here must match those in ReadProperties(): a value equal to its default is
// left out of the bag and comes back as the default used there.
void State::WriteProperties(platform::com::PropertyBag &bag) const
{
    bag.WriteProperty(QStringLiteral("Alignment"), m_alignment, 0);
    bag.WriteProperty(QStringLiteral("Autosize"), m_autosize, 0);
    bag.WriteProperty(QStringLiteral("BackColor"), qint32(BackColor()), qint32(0x8000000F));
    bag.WriteProperty(QStringLiteral("BorderStyle"), m_borderStyle, 0);
    if (!m_icon.isNull())
        bag.WriteProperty(QStringLiteral("Icon"), m_icon);
    bag.WriteProperty(QStringLiteral("Caption"), Caption(), QString());
    bag.WriteProperty(QStringLiteral("State"), State_(), QString());
    bag.WriteProperty(QStringLiteral("Font"), font());
    bag.WriteProperty(QStringLiteral("Padding"), m_padding, 0);
    bag.WriteProperty(QStringLiteral("ShowCaption"), m_showCaption, true);
    bag.WriteProperty(QStringLiteral("ShowState"), m_showState, true);
}

void State::ArrangeControls()
{
    update();
    const int scaleWidth = ScaleWidth();
    // Padding is already in twips, the border is in pixels: a padding of 60 and a border of 2
    // pixels at 15 twips give 90.
    const int margin = m_padding + modGlobalUtil::TwipsPerPixelX() * m_borderWidth;
    int labelWidth = 0;
    // Kept at zero or above, for a control narrower than its two margins.
    if (m_showCaption || m_showState)
        labelWidth = std::max(0, scaleWidth - 2 * margin);
    if (m_showCaption)
        MoveTwips(m_lblName, margin, margin, labelWidth);
    // Reads the name label's position, so that label has to be moved first. With a margin of 60
    // and a label height of 195 the icon starts at 60 + 195 + 90 = 345. Without a name it moves up
    // to the margin.
    const int iconTop
        = m_showCaption ? TopTwips(m_lblName) + HeightTwips(m_lblName) + IconGap : margin;
    const int iconWidth = WidthTwips(m_imgIcon);
    int iconLeft = 0;
    if (m_alignment == dbiAlignmentLeft)
        iconLeft = margin;
    else if (m_alignment == dbiAlignmentRight)
        iconLeft = scaleWidth - iconWidth - margin;
    else if (m_alignment == dbiAlignmentCenter)
        iconLeft = modGlobalUtil::Nearest((scaleWidth - iconWidth) / 2.0);
    // An icon wider than the control would get a negative position when centred or right-aligned;
    // it is held at the left edge and cut off on the right.
    MoveTwips(m_imgIcon, std::max(0, iconLeft), iconTop);
    if (m_showState)
        MoveTwips(m_lblState, margin, iconTop + HeightTwips(m_imgIcon) + IconGap, labelWidth);
    emit Resize();
}

void State::AutoFit()
{
    const int tx = modGlobalUtil::TwipsPerPixelX();
    const int ty = modGlobalUtil::TwipsPerPixelY();
    // A direction that is not fitted keeps its present measure, so both can be passed on together
    // at the end.
    int fitWidth = ScaleWidth();
    if (m_autosize == dbiAutosizeWidth || m_autosize == dbiAutosizeBoth) {
        const QFontMetrics metrics(font());
        fitWidth = 0;
        if (m_showCaption)
            fitWidth = std::max(fitWidth, metrics.horizontalAdvance(Caption()) * tx);
        if (m_showState)
            fitWidth = std::max(fitWidth, metrics.horizontalAdvance(State_()) * tx);
        // The icon counts even without a picture, as its label keeps a size. An icon of 480 as the
        // widest part, with a border of 1 pixel and a padding of 60, gives 480 + 30 + 120 = 630.
        fitWidth = std::max(fitWidth, WidthTwips(m_imgIcon));
        fitWidth += 2 * m_borderWidth * tx + 2 * m_padding;
    }
    int fitHeight = ScaleHeight();
    if (m_autosize == dbiAutosizeHeight || m_autosize == dbiAutosizeBoth) {
        fitHeight = 2 * m_borderWidth * ty + 2 * m_padding;
        // Each text label brings one gap along, so a hidden one takes both its height and its gap
        // away. With both shown, and no border or padding, a 32-pixel icon gives 195 + 90 + 480 +
        // 90 + 195 = 1050.
        if (m_showCaption)
            fitHeight += HeightTwips(m_lblName) + IconGap;
        fitHeight += HeightTwips(m_imgIcon);
        if (m_showState)
            fitHeight += HeightTwips(m_lblState) + IconGap;
    }
    if (m_autosize != dbiAutosizeNone)
        SetSizeTwips(fitWidth, fitHeight);
}




} // namespace zemstatus
