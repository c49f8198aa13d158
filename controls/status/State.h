#pragma once

#include "controls/status/StatusConstants.h"
#include "controls/status/StatusSurface.h"

#include <QFont>
#include <QPixmap>
#include <QString>

namespace platform::com {
class PropertyBag;
}

class QLabel;

namespace zemstatus {

// One instance as a small stack: its name, its state icon and its state word, inside an
// optional border, aligned, padded and sized to its content. Measures in twips.
class State final : public StatusSurface
{
    Q_OBJECT

public:
    explicit State(QWidget *parent = nullptr);

    qint32 Alignment() const { return m_alignment; }
    void SetAlignment(qint32 value);
    qint32 Autosize() const { return m_autosize; }
    void SetAutosize(qint32 value);
    void SetBackColor(uint32_t value);
    qint32 BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(qint32 value);
    QString Caption() const;
    void SetCaption(const QString &value);
    QFont Font() const { return font(); }
    void SetFont(const QFont &value);
    QPixmap Icon() const { return m_icon; }
    void SetIcon(const QPixmap &value);
    bool ShowCaption() const { return m_showCaption; }
    void SetShowCaption(bool value);
    bool ShowState() const { return m_showState; }
    void SetShowState(bool value);
    QString State_() const;
    void SetState(const QString &value);
    qint32 Padding() const { return m_padding; }
    void SetPadding(qint32 value);
    bool Redraw() const { return m_redraw; }
    void SetRedraw(bool value);
    void Clear();

    // Each stored property is read and written under its own guard: one that fails is skipped.
    void ReadProperties(const platform::com::PropertyBag &bag);
    void WriteProperties(platform::com::PropertyBag &bag) const;

    void ArrangeControls();
    void AutoFit();

protected:
    void resizeEvent(QResizeEvent *event) override;

signals:
    void Resize();
    // The container's property-changed notification.
    void PropertyChanged(const QString &propertyName);

private:
    void Notify(const char *propertyName);
    void FitOrArrange();

    QLabel *m_lblState = nullptr; // children, owned by the widget
    QLabel *m_lblName = nullptr;
    QLabel *m_imgIcon = nullptr;
    QPixmap m_icon;
    qint32 m_alignment = dbiAlignmentLeft;
    qint32 m_autosize = dbiAutosizeNone;
    qint32 m_borderStyle = dbiBorderStyleNone;
    qint32 m_borderWidth = 0;
    qint32 m_padding = 0;
    bool m_showCaption = true;
    bool m_showState = true;
    bool m_redraw = true;
};

} // namespace zemstatus
