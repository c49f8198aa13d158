#pragma once

// The maker's date input: whole days. With the time input (TimeInput.h) the date of one plus the
// time of the other gives a moment; either takes a QDateTime and keeps its own part. GUI
// thread only.

#include <QDate>
#include <QDateEdit>
#include <QDateTime>
#include <QTime>

namespace platform::controls {

class DateInput final : public QDateEdit
{
    Q_OBJECT

public:
    explicit DateInput(QWidget *parent = nullptr);

    QDate Value() const { return date(); }
    // The day at midnight.
    QDateTime DateTimeValue() const { return QDateTime(date(), QTime(0, 0)); }
    void SetValue(const QDate &value);
    void SetValue(const QDateTime &value) { SetValue(value.date()); }
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool enabled) { setEnabled(enabled); }

signals:
    void Change();
};

} // namespace platform::controls
