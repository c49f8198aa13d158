#pragma once

// The mark-up label: shows a text of the label mark-up on a picture that it keeps between
// repaints, grows in height to fit it, and reports presses on links and buttons. Outside text
// goes in through LabelMarkup::Literal. Geometry members named ...Twips are in twips; the
// widget's own geometry stays in pixels.

#include "controls/label/LabelRenderer.h"

#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <cstdint>

namespace platform::com {
class PropertyBag;
}

namespace zemlabel {

enum AppearanceConstants { aprFlat = 0, apr3D = 1 };
enum BackStyleConstants { basTransparent = 0, basOpaque = 1 };
enum BorderStyleConstants { brdNone = 0, brdFixedSingle = 1 };

class Label final : public QWidget
{
    Q_OBJECT

public:
    explicit Label(QWidget *parent = nullptr);
    ~Label() override;

    int Appearance() const { return m_appearance; }
    void SetAppearance(int appearance);
    int BackStyle() const { return m_backStyle; }
    void SetBackStyle(int backStyle);
    int BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(int borderStyle);
    bool AutoHeight() const { return m_renderer.autoHeight; }
    void SetAutoHeight(bool autoHeight);
    QString Text() const { return m_renderer.text; }
    // Rendering errors (a picture number without a picture, "</l>" with no open link) throw
    // platform::com::AutomationError; the text stays stored.
    void SetText(const QString &text);
    uint32_t BackColor() const { return m_renderer.backColor; }
    void SetBackColor(uint32_t colour);
    uint32_t ForeColor() const { return m_renderer.foreColor; }
    void SetForeColor(uint32_t colour);
    // The font assigned last; tags in a text never change it.
    QFont Font() const { return m_renderer.baseFont; }
    void SetFont(const QFont &font);
    const platform::controls::ImageList *ImageList() const { return m_renderer.imageList; }
    void SetImageList(const platform::controls::ImageList *list) { m_renderer.imageList = list; }
    qint32 LineSpace() const { return m_renderer.lineSpace; } // twips
    void SetLineSpace(qint32 lineSpace);
    bool Redraw() const { return m_redraw; }
    void SetRedraw(bool redraw) { m_redraw = redraw; }
    qint32 Lines() const { return m_renderer.Lines(); }
    qint32 MaxLineWidth() const { return m_renderer.MaxLineWidth(); } // twips
    void Refresh();
    void AddImage(const QPixmap &picture) { m_renderer.ownPictures.append(picture); }

    // Stored properties of the host form; entries that cannot be applied are skipped.
    void ReadProperties(const platform::com::PropertyBag &bag);
    void WriteProperties(platform::com::PropertyBag &bag) const;

    qint32 LeftTwips() const;
    qint32 TopTwips() const;
    qint32 WidthTwips() const;
    qint32 HeightTwips() const;
    // Moves without laying the text out again.
    void MoveTwips(qint32 left, qint32 top, qint32 width);

    const QList<LabelHotArea> &HotAreas() const { return m_renderer.HotAreas(); }
    // In the screen's pixels, with its device pixel ratio set.
    const QImage &Picture() const { return m_picture; }

signals:
    void LinkClick(const QString &Name, qint32 Index);
    void ButtonClick(const QString &Name, qint32 Index);
    // A stored property changed (its key).
    void PropertyChanged(const QString &name);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    class Surface;
    friend class Surface;

    void RenderIfLoaded();
    void RenderText();
    void DrawButtonFace(const LabelHotArea &area, bool pressed);
    void ResizePicture();

    LabelRenderer m_renderer;
    QImage m_picture;
    int m_appearance = apr3D;
    int m_backStyle = basOpaque;
    int m_borderStyle = brdNone;
    bool m_redraw = true;
    bool m_loaded = false;
    bool m_pressed = false;
    int m_pressedIndex = -1;
};

} // namespace zemlabel
