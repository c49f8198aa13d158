#pragma once

// The splitter box: lays named child controls out in a tree of panels, each split into two
// halves side by side or one above the other with a bar that the user drags. Geometry is in
// twips held in 32 bits. The box keeps no settings; hosts save PercentString themselves and
// call UnSplit when they close. GUI thread only.

#include "controls/panes/Panel.h"
#include "controls/panes/Panels.h"

#include <QImage>
#include <QList>
#include <QWidget>

namespace zempanes {

// A splitter bar: a transparent strip with the splitting pointer of its direction.
class SplitterBar final : public QWidget
{
public:
    explicit SplitterBar(QWidget *parent);

    QString Tag() const { return m_tag; }
    void SetTag(const QString &tag) { m_tag = tag; }
    // The bar's rectangle in twips, as the layout placed it.
    qint32 Left() const { return m_left; }
    qint32 Top() const { return m_top; }
    qint32 Width() const { return m_width; }
    qint32 Height() const { return m_height; }
    void Move(qint32 left, qint32 top, qint32 width, qint32 height);

private:
    QString m_tag;
    qint32 m_left = 0;
    qint32 m_top = 0;
    qint32 m_width = 0;
    qint32 m_height = 0;
};

class SplitterBox final : public QWidget
{
    Q_OBJECT

public:
    explicit SplitterBox(QWidget *parent = nullptr);
    ~SplitterBox() override;

    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool enabled) { setEnabled(enabled); }
    qint32 hWnd() const { return static_cast<qint32>(winId()); }
    zempanes::Panels *Panels() { return &m_panels; }
    QString PercentString() const;
    void SetPercentString(const QString &text);
    QString HiddenString() const;
    void SetHiddenString(const QString &text);
    // Creates the root "ROOT" and splits it. A second Split while split throws the
    // collection's duplicate-key AutomationError and leaves the tree alone.
    void Split(const QString &controlName1, const QString &controlName2, double percent1,
               double percent2, const QString &panelKey1 = QString(),
               const QString &panelKey2 = QString(),
               SplitTypeConstants splitType = spbSplitTypeHorizontaly, int splitSize = 4,
               int minSize = 0);
    void Refresh();
    void UnSplit();

    // Library-internal.
    bool IsSplit() const { return m_isSplit; }
    int BarCount() const { return m_barCount; }
    bool IsDragging() const { return m_isDragging; }
    int TwipsPerPixelX() const { return m_twipsPerPixelX; }
    int TwipsPerPixelY() const { return m_twipsPerPixelY; }
    QWidget *TrackingBar() const { return m_tracking; }
    SplitterBar *Bar(int index) const { return m_bars.value(index); }
    // The host controls the box arranges: its child widgets other than its own parts.
    QList<QWidget *> HostControls() const;
    int FindControl(const QString &name) const;
    QWidget *ControlAt(int index) const;
    SplitterBar *TakeBar(int splitType);
    void Register(const std::shared_ptr<Panel> &panel, const QString &key);
    void LayoutPanel(Panel *panel, qint32 left, qint32 top, qint32 width, qint32 height);
    void MoveSplitter(Panel *panel, qint32 position);
    void DrawCaption(Panel *panel);
    // The surface the caption bars are drawn on, in device pixels.
    const QImage &Surface() const { return m_surface; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void BarPressed(SplitterBar *bar, double x, double y);
    void BarMoved(SplitterBar *bar, double x, double y);
    void BarReleased(SplitterBar *bar, double x, double y);
    void PlaceHalves(Panel *panel, qint32 a, qint32 b, qint32 thickness);
    QRect ToPixels(qint32 left, qint32 top, qint32 width, qint32 height) const;

    zempanes::Panels m_panels;
    QList<SplitterBar *> m_bars; // imgSplitter(0..)
    QWidget *m_tracking = nullptr; // picSplitter
    QImage m_surface;
    bool m_isSplit = false;
    int m_barCount = 0;
    bool m_isDragging = false;
    double m_dragStartX = 0;
    double m_dragStartY = 0;
    Panel *m_dragPanel = nullptr;
    int m_twipsPerPixelX = 15;
    int m_twipsPerPixelY = 15;
};

} // namespace zempanes
