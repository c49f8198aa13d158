#pragma once

#include "controls/status/StatusConstants.h"

#include <QImage>
#include <QWidget>

#include <array>
#include <cstdint>

namespace platform::com {
class PropertyBag;
}

namespace zemstatus {

// A horizontal bar filled to a percentage with the percent text inverted over it, drawn on a
// persistent picture of its own: a border in one of five styles and, in the hot draw style,
// cold, medium, upper and hot zones that may be shaded. Measures in pixels.
class ProgressBar final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int MaxSteps = 65;

    explicit ProgressBar(QWidget *parent = nullptr);

    qint32 BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(qint32 value);
    uint32_t BackColor() const { return m_backColor; }
    void SetBackColor(uint32_t value);
    uint32_t FillColor() const { return m_fillColor; }
    void SetFillColor(uint32_t value);
    uint32_t ForeColor() const { return m_foreColor; }
    void SetForeColor(uint32_t value);
    // -1 to 100; -1 shows neither text nor bar.
    qint16 Percent() const { return m_percent; }
    void SetPercent(qint16 value);
    qint32 DrawStyle() const { return m_drawStyle; }
    void SetDrawStyle(qint32 value);
    qint32 GradientStyle() const { return m_gradientStyle; }
    void SetGradientStyle(qint32 value);
    uint32_t MediumColor() const { return m_mediumColor; }
    void SetMediumColor(uint32_t value);
    uint32_t HotColor() const { return m_hotColor; }
    void SetHotColor(uint32_t value);
    // Raising a threshold above the next one raises that one too.
    qint16 ColdPercent() const { return m_coldPercent; }
    void SetColdPercent(qint16 value);
    qint16 MediumPercent() const { return m_mediumPercent; }
    void SetMediumPercent(qint16 value);
    qint16 HotPercent() const { return m_hotPercent; }
    void SetHotPercent(qint16 value);
    void Refresh();

    // The stored properties; reading throws the type-mismatch AutomationError for a value
    // that is no number.
    void ReadProperties(const platform::com::PropertyBag &bag);
    void WriteProperties(platform::com::PropertyBag &bag) const;

    // The picture, in the screen's pixels (its device pixel ratio set). A bar that is not shown
    // draws a change once it is painted or asked for the picture.
    const QImage &Surface() const;
    // Width of one shaded slice as the drawing works it out.
    qint16 SliceWidth() const;

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

signals:
    void Click();
    void MouseDown(qint16 &Button, qint16 &Shift, float &X, float &Y);
    void MouseMove(qint16 &Button, qint16 &Shift, float &X, float &Y);
    void MouseUp(qint16 &Button, qint16 &Shift, float &X, float &Y);
    // The container's property-changed notification.
    void PropertyChanged(const QString &propertyName);

private:
    using StepTable = std::array<uint32_t, MaxSteps>;

    void Changed(const char *propertyName, bool invalidateSteps);
    void Invalidate();
    // Draws now when the bar is shown, else when it is painted or its picture is asked for.
    void Redraw();
    void DrawPending() const;
    void DrawBar();
    void DrawHotBar(QPainter &painter, const QRect &inner, int filled);
    void DrawShadedZone(QPainter &painter, const QRect &band, int zoneStart, int zoneColumns,
                        int drawEnd, uint32_t from, uint32_t to, StepTable &steps, bool &valid);
    void RaiseMouse(QMouseEvent *event, int kind);

    QImage m_surface;
    bool m_drawPending = false;
    qint32 m_borderStyle = pbrBorderStyleNone;
    uint32_t m_backColor = 0x8000000F;
    uint32_t m_fillColor = 0xFF0000;
    uint32_t m_foreColor = 0x80000008;
    qint16 m_percent = 0;
    qint32 m_drawStyle = pbrDrawStyleDefault;
    qint32 m_gradientStyle = pbrGradientStyleNone;
    uint32_t m_mediumColor = 0xFFFF;
    uint32_t m_hotColor = 0xFF;
    qint16 m_coldPercent = 70;
    qint16 m_mediumPercent = 80;
    qint16 m_hotPercent = 90;
    qint16 m_sliceWidth = 1;
    StepTable m_mediumSteps{};
    StepTable m_hotSteps{};
    bool m_mediumStepsValid = false;
    bool m_hotStepsValid = false;
    bool m_loading = false;
    bool m_pressed = false;
};

} // namespace zemstatus
