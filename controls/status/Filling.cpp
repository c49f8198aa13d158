/*
 * Shows three fill levels, for data, log and sessions, as rows of a caption, a bar and an
 * information line. The constructor makes the children at design positions; ArrangeControls then
 * stacks the rows again from padding, border and caption width, keeping the heights of the
 * children. Setters pass their value to the children and call Notify, and those that can alter the
 * look of all rows also lay out again while m_redraw is set. Percents and thresholds are narrowed
 * to 16 bits on their way to a bar. ReadProperties runs the same setters to restore a stored
 * state.
 */
#include "controls/status/Filling.h"

#include "controls/status/ProgressBar.h"
#include "controls/status/modGlobalUtil.h"
#include "platform/com/PropertyBag.h"

#include <QFontMetrics>
#include <QLabel>

#include <algorithm>
#include <utility>

namespace zemstatus {

namespace {

constexpr int BarGap = 60; // twips between a caption and its bar
constexpr int CaptionWidth = 795;
constexpr int BarLeft = 960;
constexpr int BarWidth = 3255;
// This height and LineHeight outlast the first layout, since ArrangeControls passes no height;
// AutoFit adds them up. The positions and BarWidth are just starting values.
constexpr int BarHeight = 255;
constexpr int LineHeight = 195;
constexpr int DesignWidth = 4320;
constexpr int DesignHeight = 1635;
// ReadProperties and WriteProperties must use the same three defaults, so that a value the bag
// leaves out as default comes back unchanged.
constexpr qint32 DefaultCold = 85;
constexpr qint32 DefaultMedium = 90;
constexpr qint32 DefaultHot = 95;

const QString DataCaption = QStringLiteral("Data Area:");
const QString LogCaption = QStringLiteral("Log Area:");
const QString SessionsCaption = QStringLiteral("Sessions:");
const QString DataToolTip = QStringLiteral("Data");
const QString InfoFontFamily = QStringLiteral("Microsoft Sans Serif");
constexpr double InfoFontPoints = 6.75;

} // namespace

Filling::Filling(QWidget *parent) : StatusSurface(parent)
{
    // ArrangeControls uses the children without a null check, so all of them are made before the
    // calls at the end that can lead to a layout.
    m_sessions.bar = MakeBar("pbrSessions", BarLeft, 1080);
    m_log.bar = MakeBar("pbrLog", BarLeft, 600);
    m_data.bar = MakeBar("pbrData", BarLeft, 120);
    // Holds until SetDataInfo replaces it with the information text.
    m_data.bar->setToolTip(DataToolTip);
    // Takes the place of the log bar and its information line while LogVisible is false, so it
    // starts hidden.
    m_lblLogState = MakeLabel("lblLogState", 900, 600, 3315, LineHeight);
    m_lblLogState->hide();
    m_sessions.info = MakeLabel("lblSessionsInfo", BarLeft, 1320, BarWidth, LineHeight);
    m_log.info = MakeLabel("lblLogInfo", BarLeft, 840, BarWidth, LineHeight);
    m_data.info = MakeLabel("lblDataInfo", BarLeft, 360, BarWidth, LineHeight);
    QFont infoFont(InfoFontFamily);
    infoFont.setPointSizeF(InfoFontPoints);
    for (QLabel *info : {m_sessions.info, m_log.info, m_data.info})
        info->setFont(infoFont);
    m_sessions.caption = MakeLabel("lblSessions", 120, 1080, CaptionWidth, LineHeight);
    m_sessions.caption->setText(SessionsCaption);
    m_log.caption = MakeLabel("lblLog", 120, 600, CaptionWidth, LineHeight);
    m_log.caption->setText(LogCaption);
    m_data.caption = MakeLabel("lblData", 120, 180, CaptionWidth, LineHeight);
    m_data.caption->setText(DataCaption);
    // Measures the caption texts, so it has to come after they are set.
    FitCaptions();
    SetSizeTwips(DesignWidth, DesignHeight);
    SetGradient(true);
    SetRedraw(true);
}


void Filling::SetBackColor(uint32_t value)
{
    ApplyBackColor(value, {m_data.caption, m_log.caption, m_sessions.caption, m_data.info,
                           m_log.info, m_sessions.info, m_lblLogState});
    Notify("BackColor");
}


// The information lines keep their own family and size, which were set on them explicitly. A new
// layout is needed only if the captions changed width, as the bars start where the captions end.
void Filling::SetFont(const QFont &value)
{
    setFont(value);
    for (QLabel *caption : {m_data.caption, m_log.caption, m_sessions.caption})
        caption->setFont(value);
    Notify("Font");
    if (FitCaptions() && m_redraw)
        ArrangeControls();
}

qint32 Filling::DataPercent() const
{
    return m_data.bar->Percent();
}

void Filling::SetDataPercent(qint32 value)
{
    SetBarPercent(m_data.bar, value, "DataPercent");
}

QString Filling::DataInfo() const
{
    return m_data.info->text();
}

void Filling::SetDataInfo(const QString &value)
{
    SetInfo(m_data, value, "DataInfo");
}

qint32 Filling::LogPercent() const
{
    return m_log.bar->Percent();
}

void Filling::SetLogPercent(qint32 value)
{
    SetBarPercent(m_log.bar, value, "LogPercent");
}

QString Filling::LogInfo() const
{
    return m_log.info->text();
}

void Filling::SetLogInfo(const QString &value)
{
    SetInfo(m_log, value, "LogInfo");
}

bool Filling::LogVisible() const
{
    // isHidden tells whether the bar itself was hidden. isVisible would also be false as long as
    // the window around it is not shown.
    return !m_log.bar->isHidden();
}

// Swaps the bar and its line for the state label. No layout is needed: the log row keeps its
// height and the label already lies where the bar is.
void Filling::SetLogVisible(bool value)
{
    m_log.bar->setVisible(value);
    m_log.info->setVisible(value);
    m_lblLogState->setVisible(!value);
    Notify("LogVisible");
}

QString Filling::LogState() const
{
    return m_lblLogState->text();
}

void Filling::SetLogState(const QString &value)
{
    m_lblLogState->setText(value);
    Notify("LogState");
}

qint32 Filling::SessionsPercent() const
{
    return m_sessions.bar->Percent();
}

void Filling::SetSessionsPercent(qint32 value)
{
    SetBarPercent(m_sessions.bar, value, "SessionsPercent");
}

QString Filling::SessionsInfo() const
{
    return m_sessions.info->text();
}

void Filling::SetSessionsInfo(const QString &value)
{
    SetInfo(m_sessions, value, "SessionsInfo");
}

void Filling::SetGradient(bool value)
{
    m_gradient = value;
    const qint32 style = value ? pbrGradientStyleBoth : pbrGradientStyleNone;
    for (ProgressBar *bar : {m_data.bar, m_log.bar, m_sessions.bar})
        bar->SetGradientStyle(style);
    Notify("Gradient");
    if (m_redraw)
        ArrangeControls();
}

void Filling::SetCold(qint32 value)
{
    // Comes before the member is set: a value such as 40000 does not fit 16 bits and throws here,
    // so m_cold and the bars stay as they were and no notification goes out. SetMedium and SetHot
    // keep the same order.
    SetThreshold(&ProgressBar::SetColdPercent, value);
    m_cold = value;
    Notify("Cold");
    if (m_redraw)
        ArrangeControls();
}

void Filling::SetMedium(qint32 value)
{
    SetThreshold(&ProgressBar::SetMediumPercent, value);
    m_medium = value;
    Notify("Medium");
    if (m_redraw)
        ArrangeControls();
}

void Filling::SetHot(qint32 value)
{
    SetThreshold(&ProgressBar::SetHotPercent, value);
    m_hot = value;
    Notify("Hot");
    if (m_redraw)
        ArrangeControls();
}

void Filling::SetHideValues(bool value)
{
    m_hideValues = value;
    // Hidden lines also give up their height: ArrangeControls and AutoFit both leave them out when
    // m_hideValues is set.
    for (QLabel *info : {m_data.info, m_log.info, m_sessions.info})
        info->setVisible(!value);
    Notify("HideValues");
    if (m_redraw)
        ArrangeControls();
}



// Gives each bar its own thresholds. Cold, Medium and Hot go on returning the values common to all
// bars, and a later SetCold, SetMedium or SetHot overrides the level on all three. Values are
// converted bar by bar, so an overflow among the log values comes after the data bar has been
// changed.
void Filling::SetLevels(qint32 lDataCold, qint32 lDataMedium, qint32 lDataHot, qint32 lLogCold,
                        qint32 lLogMedium, qint32 lLogHot, qint32 lSessionsCold,
                        qint32 lSessionsMedium, qint32 lSessionsHot)
{
    using modGlobalUtil::ToInt16;
    const auto apply = [](ProgressBar *bar, qint32 cold, qint32 medium, qint32 hot) {
        bar->SetColdPercent(ToInt16(cold));
        bar->SetMediumPercent(ToInt16(medium));
        bar->SetHotPercent(ToInt16(hot));
    };
    apply(m_data.bar, lDataCold, lDataMedium, lDataHot);
    apply(m_log.bar, lLogCold, lLogMedium, lLogHot);
    apply(m_sessions.bar, lSessionsCold, lSessionsMedium, lSessionsHot);
}

void Filling::Clear()
{
    for (const Row *row : {&m_data, &m_log, &m_sessions}) {
        row->bar->SetPercent(0);
        row->info->clear();
    }
}

void Filling::ReadProperties(const platform::com::PropertyBag &bag)
{
    // Lets each setter lay out at once, whatever the caller had chosen. The old value is put back
    // at the end, which is reached because a property that fails is skipped.
    const bool redraw = std::exchange(m_redraw, true);
    ReadGuarded(bag, "Autosize", 0,
                [this](const QVariant &v) { SetAutosize(modGlobalUtil::ToInt32(v)); });
    // The color has its top bit set and travels as a signed number, here -2147483633; the cast to
    // uint32_t restores the same bits.
    ReadGuarded(bag, "BackColor", qint32(0x8000000F),
                [this](const QVariant &v) { SetBackColor(uint32_t(modGlobalUtil::ToInt32(v))); });
    ReadGuarded(bag, "BorderStyle", 0,
                [this](const QVariant &v) { SetBorderStyle(modGlobalUtil::ToInt32(v)); });
    ReadGuarded(bag, "Font", QVariant(), [this](const QVariant &v) {
        // With no stored font the default is an invalid QVariant, and the current font stays.
        if (v.isValid() && v.canConvert<QFont>())
            SetFont(v.value<QFont>());
    });
    ReadGuarded(bag, "Gradient", true, [this](const QVariant &v) { SetGradient(v.toBool()); });
    ReadGuarded(bag, "Cold", DefaultCold,
                [this](const QVariant &v) { SetCold(modGlobalUtil::ToInt32(v)); });
    ReadGuarded(bag, "Medium", DefaultMedium,
                [this](const QVariant &v) { SetMedium(modGlobalUtil::ToInt32(v)); });
    ReadGuarded(bag, "Hot", DefaultHot,
                [this](const QVariant &v) { SetHot(modGlobalUtil::ToInt32(v)); });
    ReadGuarded(bag, "DataPercent", 0,
                [this](const QVariant &v) { SetDataPercent(modGlobalUtil::ToInt32(v)); });
    ReadGuarded(bag, "DataInfo", QString(),
                [this](const QVariant &v) { SetDataInfo(v.toString()); });
    ReadGuarded(bag, "LogPercent", 0,
                [this](const QVariant &v) { SetLogPercent(modGlobalUtil::ToInt32(v)); });
    ReadGuarded(bag, "LogInfo", QString(), [this](const QVariant &v) { SetLogInfo(v.toString()); });
    ReadGuarded(bag, "SessionsPercent", 0,
                [this](const QVariant &v) { SetSessionsPercent(modGlobalUtil::ToInt32(v)); });
    ReadGuarded(bag, "SessionsInfo", QString(),
                [this](const QVariant &v) { SetSessionsInfo(v.toString()); });
    ReadGuarded(bag, "HideValues", false, [this](const QVariant &v) { SetHideValues(v.toBool()); });
    ReadGuarded(bag, "Padding", 0,
                [this](const QVariant &v) { SetPadding(modGlobalUtil::ToInt32(v)); });
    m_redraw = redraw;
}

// Names and defaults must match those in ReadProperties. LogVisible and LogState are in neither,
// so they are not stored.
void Filling::WriteProperties(platform::com::PropertyBag &bag) const
{
    bag.WriteProperty(QStringLiteral("Autosize"), m_autosize, 0);
    bag.WriteProperty(QStringLiteral("BackColor"), qint32(BackColor()), qint32(0x8000000F));
    bag.WriteProperty(QStringLiteral("BorderStyle"), m_borderStyle, 0);
    bag.WriteProperty(QStringLiteral("Font"), font());
    bag.WriteProperty(QStringLiteral("Gradient"), m_gradient, true);
    bag.WriteProperty(QStringLiteral("Cold"), m_cold, DefaultCold);
    bag.WriteProperty(QStringLiteral("Medium"), m_medium, DefaultMedium);
    bag.WriteProperty(QStringLiteral("Hot"), m_hot, DefaultHot);
    bag.WriteProperty(QStringLiteral("DataPercent"), DataPercent(), 0);
    bag.WriteProperty(QStringLiteral("DataInfo"), DataInfo(), QString());
    bag.WriteProperty(QStringLiteral("LogPercent"), LogPercent(), 0);
    bag.WriteProperty(QStringLiteral("LogInfo"), LogInfo(), QString());
    bag.WriteProperty(QStringLiteral("SessionsPercent"), SessionsPercent(), 0);
    bag.WriteProperty(QStringLiteral("SessionsInfo"), SessionsInfo(), QString());
    bag.WriteProperty(QStringLiteral("HideValues"), m_hideValues, false);
    bag.WriteProperty(QStringLiteral("Padding"), m_padding, 0);
}

void Filling::ArrangeControls()
{
    update();
    // The border width is in pixels and the padding in twips, so only the border is converted.
    const int left = m_padding + m_borderWidth * modGlobalUtil::TwipsPerPixelX();
    int y = m_padding + m_borderWidth * modGlobalUtil::TwipsPerPixelY();
    // Placed ahead of the loop because its right edge fixes the bar column for all rows;
    // FitCaptions keeps the three captions equally wide.
    MoveTwips(m_data.caption, left, y);
    const int captionEnd = LeftTwips(m_data.caption) + WidthTwips(m_data.caption);
    const int barLeft = captionEnd + BarGap;
    // With no padding or border, a ScaleWidth of 4320 and a caption of 795, the bars start at 855
    // and are 4320 - 795 - 60 = 3465 wide. A control too narrow for that gets bars of width 0
    // instead of a negative one.
    const int barWidth = std::max(0, ScaleWidth() - captionEnd - 2 * left - BarGap);
    for (const Row *row : {&m_data, &m_log, &m_sessions}) {
        if (row != &m_data)
            MoveTwips(row->caption, left, y);
        MoveTwips(row->bar, barLeft, y, barWidth);
        if (row == &m_log)
            MoveTwips(m_lblLogState, barLeft, y, barWidth);
        // Rows follow without a gap: at heights of 255 and 195 they start 450 twips apart, or 255
        // when the values are hidden.
        y += HeightTwips(row->bar);
        if (!m_hideValues) {
            MoveTwips(row->info, barLeft, y, barWidth);
            y += HeightTwips(row->info);
        }
    }
    emit Resize();
}

// Adds up the same heights that ArrangeControls stacks, so the two must change together. Without
// padding and border that is 3 * (255 + 195) = 1350 twips, or 765 with the values hidden. The
// width stays as it is in every mode.
void Filling::AutoFit()
{
    int fitHeight = ScaleHeight();
    if (m_autosize == dbiAutosizeHeight || m_autosize == dbiAutosizeBoth) {
        fitHeight = 2 * m_borderWidth * modGlobalUtil::TwipsPerPixelY() + 2 * m_padding;
        for (const Row *row : {&m_data, &m_log, &m_sessions}) {
            fitHeight += HeightTwips(row->bar);
            if (!m_hideValues)
                fitHeight += HeightTwips(row->info);
        }
    }
    if (m_autosize != dbiAutosizeNone)
        SetSizeTwips(ScaleWidth(), fitHeight);
}


ProgressBar *Filling::MakeBar(const char *name, int left, int top)
{
    auto *bar = new ProgressBar(this);
    bar->setObjectName(QLatin1StringView(name));
    PlaceTwips(bar, left, top, BarWidth, BarHeight);
    bar->SetBorderStyle(pbrBorderStyleRoundSoft);
    bar->SetDrawStyle(pbrDrawStyleHot);
    bar->SetGradientStyle(pbrGradientStyleBoth);
    // Starting levels, in force until SetCold, SetMedium, SetLevels or ReadProperties replaces
    // them.
    bar->SetColdPercent(75);
    bar->SetMediumPercent(90);
    return bar;
}

bool Filling::FitCaptions()
{
    // A font wider than the one the captions were made for would cut them off: the three
    // grow alike, and the bars start after them.
    const auto captions = {m_data.caption, m_log.caption, m_sessions.caption};
    // Works in pixels and starts from the design width, 795 / 15 = 53 at 96 dpi, so a small font
    // does not make the captions narrower than that. A text 60 pixels wide gives 61.
    int widest = modGlobalUtil::Nearest(double(CaptionWidth) / modGlobalUtil::TwipsPerPixelX());
    for (const QLabel *caption : captions) {
        const QFontMetrics metrics(caption->font());
        widest = std::max(widest, metrics.horizontalAdvance(caption->text()) + 1);
    }
    // One caption stands for all three, as they are made with one width and resized together.
    const bool changed = m_data.caption->width() != widest;
    for (QLabel *caption : captions)
        caption->resize(widest, caption->height());
    return changed;
}

void Filling::SetBarPercent(ProgressBar *bar, qint32 value, const char *propertyName)
{
    bar->SetPercent(modGlobalUtil::ToInt16(value));
    Notify(propertyName);
}

void Filling::SetInfo(const Row &row, const QString &value, const char *propertyName)
{
    row.info->setText(value);
    // Keeps the text within reach on the bar when HideValues hides the line.
    row.bar->setToolTip(value);
    Notify(propertyName);
}

void Filling::SetThreshold(void (ProgressBar::*setter)(qint16), qint32 value)
{
    // Converted once before the loop, so a value that does not fit changes none of the bars.
    const qint16 percent = modGlobalUtil::ToInt16(value);
    for (ProgressBar *bar : {m_data.bar, m_log.bar, m_sessions.bar})
        (bar->*setter)(percent);
}



} // namespace zemstatus
