#pragma once

// The base of the state and filling displays: a surface that measures in twips, keeps a
// background colour and a border style, paints that border on repaint, and moves its children
// in twips. It holds the properties both displays share (autosize, border style, padding,
// redraw) and, when one changes, notifies the container and fits or arranges the display.
// Twips per pixel come from modGlobalUtil, read when the display is created.

#include <QWidget>

#include <cstdint>
#include <functional>
#include <initializer_list>

class QLabel;

namespace platform::com {
class PropertyBag;
}

namespace zemstatus {

class StatusSurface : public QWidget
{
    Q_OBJECT

public:
    explicit StatusSurface(QWidget *parent = nullptr);

    uint32_t BackColor() const { return m_backColor; }
    qint32 Autosize() const { return m_autosize; }
    void SetAutosize(qint32 value);
    qint32 BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(qint32 value);
    qint32 Padding() const { return m_padding; }
    void SetPadding(qint32 value);
    bool Redraw() const { return m_redraw; }
    void SetRedraw(bool value);

    virtual void ArrangeControls() = 0;
    virtual void AutoFit() = 0;

signals:
    // The container's property-changed notification.
    void PropertyChanged(const QString &propertyName);

protected:
    void Notify(const char *propertyName);
    // AutoFit when the display sizes itself, else ArrangeControls.
    void FitOrArrange();
    void resizeEvent(QResizeEvent *event) override;

    // The surface's inner size in twips.
    int ScaleWidth() const;
    int ScaleHeight() const;
    // Sets the background of the surface and of the given labels.
    void ApplyBackColor(uint32_t value, std::initializer_list<QLabel *> labels);
    // Sets the control's size in twips.
    void SetSizeTwips(int width, int height);
    void paintEvent(QPaintEvent *event) override;

    static void PlaceTwips(QWidget *child, int left, int top, int width, int height);
    static void MoveTwips(QWidget *child, int left, int top);
    static void MoveTwips(QWidget *child, int left, int top, int width);
    static int LeftTwips(const QWidget *child);
    static int TopTwips(const QWidget *child);
    static int WidthTwips(const QWidget *child);
    static int HeightTwips(const QWidget *child);
    // Reads one stored property and applies it; a value that fails to convert or apply is
    // skipped. Returns whether it was applied.
    static bool ReadGuarded(const platform::com::PropertyBag &bag, const char *name,
                            const QVariant &defaultValue,
                            const std::function<void(const QVariant &)> &apply);
    // A label at its design place and size (twips).
    QLabel *MakeLabel(const char *name, int left, int top, int width, int height);

    qint32 m_autosize = 0;
    qint32 m_borderStyle = 0;
    int m_borderWidth = 0; // pixels, from the border style
    qint32 m_padding = 0;
    bool m_redraw = true;

private:
    uint32_t m_backColor = 0x8000000F;
};

} // namespace zemstatus
