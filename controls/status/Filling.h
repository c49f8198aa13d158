#pragma once

#include "controls/status/StatusConstants.h"
#include "controls/status/StatusSurface.h"

#include <QFont>
#include <QString>

namespace platform::com {
class PropertyBag;
}

class QLabel;

namespace zemstatus {

class ProgressBar;

// How full an instance is: the data area, the log area and the sessions as three rows of a
// caption, a progress bar and an optional information line. Measures in twips. Values that
// it passes to a bar outside 16 bits throw the overflow AutomationError.
class Filling final : public StatusSurface
{
    Q_OBJECT

public:
    explicit Filling(QWidget *parent = nullptr);

    void SetBackColor(uint32_t value);
    QFont Font() const { return font(); }
    void SetFont(const QFont &value);
    qint32 DataPercent() const;
    void SetDataPercent(qint32 value);
    QString DataInfo() const;
    void SetDataInfo(const QString &value);
    qint32 LogPercent() const;
    void SetLogPercent(qint32 value);
    QString LogInfo() const;
    void SetLogInfo(const QString &value);
    bool LogVisible() const;
    void SetLogVisible(bool value);
    QString LogState() const;
    void SetLogState(const QString &value);
    qint32 SessionsPercent() const;
    void SetSessionsPercent(qint32 value);
    QString SessionsInfo() const;
    void SetSessionsInfo(const QString &value);
    bool Gradient() const { return m_gradient; }
    void SetGradient(bool value);
    qint32 Cold() const { return m_cold; }
    void SetCold(qint32 value);
    qint32 Medium() const { return m_medium; }
    void SetMedium(qint32 value);
    qint32 Hot() const { return m_hot; }
    void SetHot(qint32 value);
    bool HideValues() const { return m_hideValues; }
    void SetHideValues(bool value);
    void SetLevels(qint32 lDataCold, qint32 lDataMedium, qint32 lDataHot, qint32 lLogCold,
                   qint32 lLogMedium, qint32 lLogHot, qint32 lSessionsCold, qint32 lSessionsMedium,
                   qint32 lSessionsHot);
    void Clear();

    // Each stored property is read and written under its own guard: one that fails is skipped.
    void ReadProperties(const platform::com::PropertyBag &bag);
    void WriteProperties(platform::com::PropertyBag &bag) const;

    void ArrangeControls() override;
    void AutoFit() override;

signals:
    void Resize();

private:
    struct Row
    {
        QLabel *caption = nullptr;
        ProgressBar *bar = nullptr;
        QLabel *info = nullptr;
    };

    // Widens the captions to their text; true if their width changed.
    bool FitCaptions();
    ProgressBar *MakeBar(const char *name, int left, int top);
    void SetBarPercent(ProgressBar *bar, qint32 value, const char *propertyName);
    void SetInfo(const Row &row, const QString &value, const char *propertyName);
    void SetThreshold(void (ProgressBar::*setter)(qint16), qint32 value);

    // Children, owned by the widget.
    Row m_data;
    Row m_log;
    Row m_sessions;
    QLabel *m_lblLogState = nullptr;
    qint32 m_cold = 0;
    qint32 m_medium = 0;
    qint32 m_hot = 0;
    bool m_gradient = true;
    bool m_hideValues = false;
};

} // namespace zemstatus
