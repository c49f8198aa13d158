/*
 * Arranges a widget's child controls as a tree of split panels with draggable bars and painted
 * captions. Layout walks down from the root in twips and converts to pixels when something is
 * placed. Mouse events of the bars arrive through an event filter: a drag moves a tracking strip,
 * and the release turns its position into percentages and places the halves again. Captions are
 * drawn into an image that is kept between paints. Panels hold plain pointers to bars, so they are
 * cleared before bars are deleted.
 */
#include "controls/panes/SplitterBox.h"

#include "platform/basic/Basic.h"
#include "platform/win/Gdi.h"
#include "platform/win/SysColors.h"
#include "platform/win/Twips.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace zempanes {

namespace {

constexpr int CaptionHeightPixels = 18;

qint32 Round(double value)
{
    return static_cast<qint32>(platform::basic::RoundHalfEven(value));
}

} // namespace

SplitterBar::SplitterBar(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
    resize(0, 0);
}

void SplitterBar::Move(qint32 left, qint32 top, qint32 width, qint32 height)
{
    // The twips are kept beside the pixel geometry because pixels are rounded: at 15 twips per
    // pixel, 100 twips land on pixel 7, which would read back as 105. The parent must be a
    // SplitterBox, as the cast is unchecked.
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    auto *box = static_cast<SplitterBox *>(parentWidget());
    const double x = box->TwipsPerPixelX();
    const double y = box->TwipsPerPixelY();
    setGeometry(QRect(Round(left / x), Round(top / y), Round(width / x), Round(height / y)));
}

SplitterBox::SplitterBox(QWidget *parent)
    : QWidget(parent)
    , m_tracking(new QWidget(this))
{
    // At least 1, because pixel conversions divide by these factors.
    m_twipsPerPixelX = std::max(1, Round(platform::win::TwipsPerPixelX()));
    m_twipsPerPixelY = std::max(1, Round(platform::win::TwipsPerPixelY()));
    m_tracking->setAutoFillBackground(true);
    QPalette shadow = m_tracking->palette();
    shadow.setColor(QPalette::Window, platform::win::GetSysColor(platform::win::COLOR_BTNSHADOW));
    m_tracking->setPalette(shadow);
    m_tracking->hide();
    // This bar lasts as long as the box and serves the first split; UnSplit deletes just the later
    // ones.
    m_bars.append(new SplitterBar(this));
    m_bars.first()->installEventFilter(this);
}

SplitterBox::~SplitterBox()
{
    // Clears the panels while the box and the bars they point to still exist; QWidget deletes the
    // child widgets afterwards.
    m_panels.Clear();
}

QList<QWidget *> SplitterBox::HostControls() const
{
    QList<QWidget *> controls;
    // A control's index is its place among the direct child widgets, without the tracking strip
    // and the bars. Panels store that index, so it holds only while the host controls keep their
    // number and order. Raising a child moves it to the end of children(), which is harmless for
    // the strip because it is skipped here.
    for (QObject *child : children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (widget && widget != m_tracking && !m_bars.contains(widget))
            controls.append(widget);
    }
    return controls;
}

int SplitterBox::FindControl(const QString &name) const
{
    const QList<QWidget *> controls = HostControls();
    for (int index = 0; index < controls.size(); ++index) {
        // When several controls share a name, the first one wins.
        if (controls[index]->objectName() == name)
            return index;
    }
    return -1;
}

QWidget *SplitterBox::ControlAt(int index) const
{
    // value() returns null for an index outside the list, including the -1 of a failed lookup.
    return HostControls().value(index);
}

SplitterBar *SplitterBox::TakeBar(int splitType)
{
    SplitterBar *bar = nullptr;
    if (m_barCount == 0) {
        bar = m_bars.first();
    } else {
        bar = new SplitterBar(this);
        bar->installEventFilter(this);
        m_bars.append(bar);
        // A child created after its parent is on screen stays hidden until it is shown.
        bar->show();
    }
    // A horizontal split stacks its halves, so its bar moves up and down and gets the vertical
    // resize cursor.
    if (splitType == spbSplitTypeHorizontaly)
        bar->setCursor(Qt::SplitVCursor);
    else if (splitType == spbSplitTypeVerticaly)
        bar->setCursor(Qt::SplitHCursor);
    ++m_barCount;
    return bar;
}

void SplitterBox::Register(const std::shared_ptr<Panel> &panel, const QString &key)
{
    m_panels.Add(panel, key);
}

void SplitterBox::Split(const QString &controlName1, const QString &controlName2,
                        double percent1, double percent2, const QString &panelKey1,
                        const QString &panelKey2, SplitTypeConstants splitType, int splitSize,
                        int minSize)
{
    auto root = std::make_shared<Panel>();
    root->m_ownerBox = this;
    root->m_key = QStringLiteral("ROOT");
    root->m_percent = 100;
    // The root goes in before its halves and so takes position 1, where Refresh looks for it. Its
    // key also becomes the tag of the first bar.
    m_panels.Add(root, root->m_key);
    root->Split(controlName1, controlName2, percent1, percent2, panelKey1, panelKey2, splitType,
                splitSize, minSize);
    m_isSplit = true;
}

void SplitterBox::Refresh()
{
    if (!m_isSplit || m_panels.Count() == 0)
        return;
    LayoutPanel(m_panels.Item(1), 0, 0, width() * m_twipsPerPixelX, height() * m_twipsPerPixelY);
}

void SplitterBox::UnSplit()
{
    // The panels go first, since they point to the bars deleted below.
    m_panels.Clear(); // each panel's CleanUp drops its owner, halves, control and bar
    m_bars.first()->unsetCursor();
    while (m_bars.size() > 1)
        delete m_bars.takeLast();
    m_isSplit = false;
    m_barCount = 0;
    m_isDragging = false;
    // The panel may be gone now, so no pointer to it is kept for a later drag event.
    m_dragPanel = nullptr;
    m_tracking->hide();
}

QRect SplitterBox::ToPixels(qint32 left, qint32 top, qint32 width, qint32 height) const
{
    return QRect(Round(double(left) / m_twipsPerPixelX), Round(double(top) / m_twipsPerPixelY),
                 Round(double(width) / m_twipsPerPixelX), Round(double(height) / m_twipsPerPixelY));
}

void SplitterBox::LayoutPanel(Panel *panel, qint32 left, qint32 top, qint32 width, qint32 height)
{
    panel->SetRect(left, top, width, height);
    // Read back because SetRect raises negative sizes to 0.
    width = panel->Width();
    height = panel->Height();
    if (!panel->IsSplitted()) {
        if (panel->CaptionShow())
            DrawCaption(panel);
        QWidget *control = panel->ControlIndex() >= 0 ? ControlAt(panel->ControlIndex()) : nullptr;
        if (!control)
            return;
        const qint32 caption = panel->CaptionShow() ? CaptionHeightPixels * m_twipsPerPixelY : 0;
        // The comparison is strict: a control with a minimum width of 600 twips is hidden at 600
        // and shown at 601. A caption takes its height from the control first, 270 twips at 15 per
        // pixel.
        if (panel->MinControlHeight() < height - caption && panel->MinControlWidth() < width
            && !panel->Hidden()) {
            control->setGeometry(ToPixels(left, top + caption, width, height - caption));
            control->setVisible(true);
        } else {
            control->setVisible(false);
        }
        return;
    }
    const int type = panel->m_rawSplitType;
    if (type != spbSplitTypeHorizontaly && type != spbSplitTypeVerticaly)
        return;
    const bool horizontal = type == spbSplitTypeHorizontaly;
    const qint32 extent = horizontal ? height : width;
    const qint32 minimum = horizontal ? panel->MinPanelHeight() : panel->MinPanelWidth();
    double first = 0;
    double second = 0;
    qint32 thickness = 0;
    // If one half is hidden, the other gets the whole extent and the bar gets no thickness; if
    // both are hidden, both get 0.
    if (panel->Panel1()->Hidden()) {
        second = panel->Panel2()->Hidden() ? 0 : extent;
    } else if (panel->Panel2()->Hidden()) {
        first = extent;
    } else {
        // Only the first half's percentage counts here, and the second half takes the rest. With
        // an extent of 6000 and a minimum of 450, 30 percent gives 1800 and 4200. At 95 percent
        // the rest would be 300, so the shares become 5550 and 450. A percentage above 100 makes
        // the rest negative and is caught the same way.
        first = std::max(panel->Panel1()->Percent() / 100 * extent, double(minimum));
        second = extent - first;
        if (second < minimum) {
            // The second half keeps its minimum inside the panel, as a drag leaves it.
            second = minimum;
            first = std::max(double(extent - minimum), double(minimum));
        }
        thickness = panel->BarThickness();
    }
    PlaceHalves(panel, std::max(0, Round(first)), std::max(0, Round(second)), thickness);
}

// The first half with extent a, the bar, then the second half in the rest of b.
void SplitterBox::PlaceHalves(Panel *panel, qint32 a, qint32 b, qint32 thickness)
{
    const qint32 left = panel->Left();
    const qint32 top = panel->Top();
    const qint32 width = panel->Width();
    const qint32 height = panel->Height();
    if (panel->m_rawSplitType == spbSplitTypeHorizontaly) {
        LayoutPanel(panel->Panel1(), left, top, width, a);
        panel->Bar()->Move(left, top + a, width, thickness);
        // The bar's thickness comes out of the second share: of 4200 twips with a bar of 60, the
        // half gets 4140.
        LayoutPanel(panel->Panel2(), left, top + a + thickness, width, b - thickness);
    } else {
        LayoutPanel(panel->Panel1(), left, top, a, height);
        panel->Bar()->Move(left + a, top, thickness, height);
        LayoutPanel(panel->Panel2(), left + a + thickness, top, b - thickness, height);
    }
}

void SplitterBox::MoveSplitter(Panel *panel, qint32 position)
{
    if (!panel || !panel->IsSplitted())
        return;
    const int type = panel->m_rawSplitType;
    if (type != spbSplitTypeHorizontaly && type != spbSplitTypeVerticaly)
        return;
    const bool horizontal = type == spbSplitTypeHorizontaly;
    const qint32 start = horizontal ? panel->Top() : panel->Left();
    const qint32 extent = horizontal ? panel->Height() : panel->Width();
    const qint32 minimum = horizontal ? panel->MinPanelHeight() : panel->MinPanelWidth();
    const qint32 thickness = panel->BarThickness();
    // The extent divides the new shares below.
    if (extent == 0)
        return;
    // Position is in twips of the box, not of the panel. The inner max keeps the upper bound from
    // falling below start when the bar is thicker than the panel, as std::clamp needs ordered
    // bounds.
    position = std::clamp(position, start, std::max(start, start + extent - thickness));
    qint32 a = std::max(position - (horizontal ? panel->Panel1()->Top() : panel->Panel1()->Left()),
                        minimum);
    qint32 b = extent - a;
    // For a panel starting at 0 with extent 6000, bar 60 and minimum 450, a position of 7000 is
    // first cut to 5940. That leaves 60 for the second half, so the shares become 5550 and 450.
    if (b < minimum) {
        b = minimum;
        a = std::max(extent - minimum, minimum);
    }
    // Stored as percentages, here 92.5 and 7.5, so that the next Refresh keeps the proportion the
    // user chose.
    panel->Panel1()->SetPercent(a * 100.0 / extent);
    panel->Panel2()->SetPercent(b * 100.0 / extent);
    PlaceHalves(panel, a, b, thickness);
}

void SplitterBox::DrawCaption(Panel *panel)
{
    using namespace platform::win;
    // A surface of another size is replaced by an empty one, which loses the captions on it.
    // resizeEvent copies an existing surface to the new size beforehand, so they survive a resize.
    if (m_surface.size() != size()) {
        QImage grown(size(), QImage::Format_ARGB32_Premultiplied);
        grown.fill(Qt::transparent);
        m_surface = grown;
    }
    const int captionHeight = panel->CaptionShow() ? CaptionHeightPixels : 0;
    const QRect place = ToPixels(panel->Left(), panel->Top(), panel->Width(), 0);
    const int l = place.left();
    const int t = place.top();
    const int w = place.width();
    const int ch = captionHeight;
    QPainter painter(&m_surface);
    // Only this panel's strip is cleared, so that the captions of several panels stay.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // Source mode writes the transparent pixels themselves; with SourceOver this fill would change
    // nothing.
    painter.fillRect(QRect(l, t, w, std::max(ch, 1)), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const QColor shadowColour = GetSysColor(COLOR_BTNSHADOW);
    const QColor highlightColour = GetSysColor(COLOR_BTNHIGHLIGHT);
    if (w >= 4) {
        // Two nested lines in opposite shades form an etched frame that is open at the bottom.
        // They take two pixels on each side, hence the minimum width of 4.
        DrawLine(painter, l, t + ch, l, t, shadowColour);
        DrawLine(painter, l, t, l + w - 1, t, shadowColour);
        DrawLine(painter, l + w - 1, t, l + w - 1, t + ch, highlightColour);
        DrawLine(painter, l + 1, t + ch, l + 1, t + 1, highlightColour);
        DrawLine(painter, l + 1, t + 1, l + w - 2, t + 1, highlightColour);
        DrawLine(painter, l + w - 2, t + 1, l + w - 2, t + ch, shadowColour);
    }
    if (w >= 20) {
        int x = l + 2;
        const int y = t + 2;
        if (!panel->CaptionPicture().isNull()) {
            painter.drawPixmap(x, y, panel->CaptionPicture());
            x += 20;
        }
        painter.setFont(font());
        // A QRect made from two points includes both corners, hence the -1: the text gets 16 rows,
        // t + 2 to t + 17.
        QRect textRect(QPoint(x, y), QPoint(l + w - 4 - 1, y + 16 - 1));
        DrawText(painter, panel->CaptionText(), textRect,
                 DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_WORD_ELLIPSIS,
                 palette().color(QPalette::WindowText));
    }
    painter.end();
    update(QRect(l, t, w, std::max(ch, 1)));
}

void SplitterBox::paintEvent(QPaintEvent *)
{
    // The surface stays null until a caption is first drawn.
    if (m_surface.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(0, 0, m_surface);
}

void SplitterBox::resizeEvent(QResizeEvent *)
{
    if (!m_surface.isNull() && m_surface.size() != size()) {
        QImage grown(size(), QImage::Format_ARGB32_Premultiplied);
        grown.fill(Qt::transparent);
        QPainter painter(&grown);
        painter.drawImage(0, 0, m_surface);
        painter.end();
        m_surface = grown;
    }
    if (m_isSplit)
        Refresh();
}

bool SplitterBox::eventFilter(QObject *watched, QEvent *event)
{
    auto *bar = dynamic_cast<SplitterBar *>(watched);
    // False lets the event go on to its target; the three mouse events handled below are consumed
    // with true.
    if (!bar || !m_bars.contains(bar))
        return false;
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove
        && type != QEvent::MouseButtonRelease)
        return false;
    const QPointF point = static_cast<QMouseEvent *>(event)->position();
    // The point is relative to the bar, which stays put during a drag while the strip moves, so
    // differences from the press point measure the whole way travelled.
    const double x = point.x() * m_twipsPerPixelX;
    const double y = point.y() * m_twipsPerPixelY;
    if (type == QEvent::MouseButtonPress)
        BarPressed(bar, x, y);
    else if (type == QEvent::MouseMove)
        BarMoved(bar, x, y);
    else
        BarReleased(bar, x, y);
    return true;
}

void SplitterBox::BarPressed(SplitterBar *bar, double x, double y)
{
    // Without a tag that names a registered panel there is nothing to resize, and no drag begins.
    if (!m_isSplit || bar->Tag().isEmpty() || !m_panels.Exists(bar->Tag()))
        return;
    m_isDragging = true;
    m_dragStartX = x;
    m_dragStartY = y;
    m_dragPanel = m_panels.Item(bar->Tag());
    m_tracking->setGeometry(bar->geometry());
    m_tracking->raise();
    m_tracking->show();
}

void SplitterBox::BarMoved(SplitterBar *bar, double x, double y)
{
    if (!m_isDragging)
        return;
    // Just the strip moves during the drag; the panels wait for the release. With the bar at 1800
    // twips, pressed at 30 and now at 330, the strip goes to 2100, pixel 140 at 15 twips per
    // pixel. No limit applies here, as MoveSplitter clamps the final position.
    QRect track = m_tracking->geometry();
    if (m_dragPanel->m_rawSplitType == spbSplitTypeHorizontaly)
        track.moveTop(Round((bar->Top() + (y - m_dragStartY)) / m_twipsPerPixelY));
    else if (m_dragPanel->m_rawSplitType == spbSplitTypeVerticaly)
        track.moveLeft(Round((bar->Left() + (x - m_dragStartX)) / m_twipsPerPixelX));
    m_tracking->setGeometry(track);
}

void SplitterBox::BarReleased(SplitterBar *bar, double x, double y)
{
    if (!m_isDragging)
        return;
    qint32 position = 0;
    if (m_dragPanel->m_rawSplitType == spbSplitTypeHorizontaly)
        position = Round(bar->Top() + (y - m_dragStartY));
    else if (m_dragPanel->m_rawSplitType == spbSplitTypeVerticaly)
        position = Round(bar->Left() + (x - m_dragStartX));
    MoveSplitter(m_dragPanel, position);
    m_tracking->hide();
    m_isDragging = false;
}

QString SplitterBox::PercentString() const
{
    QString text;
    // Three digits per panel in order of creation: a root of 100 with halves of 30 and 70 gives
    // 100030070. Fractions are rounded away, so a dragged share may come back slightly changed.
    for (const auto &panel : m_panels)
        text += QString::number(Round(panel->Percent())).rightJustified(3, u'0');
    return text;
}

void SplitterBox::SetPercentString(const QString &text)
{
    const QString trimmed = platform::basic::Trim(text);
    // Group i starts at index 3i - 3, and the condition asks for at least two of its characters: a
    // final 07 is read as 7, while a single last digit is ignored.
    for (int i = 1; i <= m_panels.Count() && 3 * i - 2 < trimmed.size(); ++i) {
        const QString group = trimmed.mid(3 * i - 3, 3);
        if (!platform::basic::IsNumeric(group))
            break;
        m_panels.Item(i)->SetPercent(platform::basic::Val(group));
    }
}

QString SplitterBox::HiddenString() const
{
    QString text;
    for (const auto &panel : m_panels)
        text += panel->Hidden() ? u'1' : u'0';
    return text;
}

void SplitterBox::SetHiddenString(const QString &text)
{
    const QString trimmed = platform::basic::Trim(text);
    const int count = std::min<int>(m_panels.Count(), trimmed.size());
    // Panels come in order of creation, a parent before its halves. SetHidden on the parent
    // overwrites the halves, and their own digits then correct that: 001 shows the root and first
    // half and hides the second. Other characters leave their panel unchanged.
    for (int i = 1; i <= count; ++i) {
        if (trimmed[i - 1] == u'1')
            m_panels.Item(i)->SetHidden(true);
        else if (trimmed[i - 1] == u'0')
            m_panels.Item(i)->SetHidden(false);
    }
}

} // namespace zempanes
