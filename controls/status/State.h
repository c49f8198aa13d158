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
    void SetBackColor(uint32_t value);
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
    void Clear();

    // Each stored property is read and written under its own guard: one that fails is skipped.
    void ReadProperties(const platform::com::PropertyBag &bag);
    void WriteProperties(platform::com::PropertyBag &bag) const;

    void ArrangeControls() override;
    void AutoFit() override;

signals:
    void Resize();

private:

    QLabel *m_lblState = nullptr; // children, owned by the widget
    QLabel *m_lblName = nullptr;
    QLabel *m_imgIcon = nullptr;
    QPixmap m_icon;
    qint32 m_alignment = dbiAlignmentLeft;
    bool m_showCaption = true;
    bool m_showState = true;
};

} // namespace zemstatus
