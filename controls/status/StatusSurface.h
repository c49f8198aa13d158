#pragma once

// The base of the state and filling displays: a surface that measures in twips, keeps a
// background colour and a border style, paints that border on repaint, and moves its children
// in twips. Twips per pixel come from modGlobalUtil, read when the display is created.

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

protected:
    // The surface's inner size in twips.
    int ScaleWidth() const;
    int ScaleHeight() const;
    // Sets the background of the surface and of the given labels.
    void ApplyBackColor(uint32_t value, std::initializer_list<QLabel *> labels);
    void SetBorder(int borderStyle, int borderWidth);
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

private:
    uint32_t m_backColor = 0x8000000F;
    int m_borderStyle = 0;
    int m_borderWidth = 0;
};

} // namespace zemstatus
