#pragma once

// The maker's time input: a time of day, to seconds. GUI thread only.

#include <QDateTime>
#include <QTime>
#include <QTimeEdit>

namespace platform::controls {

class TimeInput final : public QTimeEdit
{
    Q_OBJECT

public:
    explicit TimeInput(QWidget *parent = nullptr);

    QTime Value() const { return time(); }
    void SetValue(const QTime &value);
    void SetValue(const QDateTime &value) { SetValue(value.time()); }
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool enabled) { setEnabled(enabled); }

signals:
    void Change();
};

} // namespace platform::controls
