#pragma once

#include <QDateTime>
#include <QWidget>

class QCheckBox;
class QFrame;
class QLabel;

namespace platform::controls {
class DateInput;
class TimeInput;
} // namespace platform::controls

namespace zemrecovery {

// The until option of a page: the check box and, while it is checked, the frame with the
// date and the time input whose sum is the until time. Checking it presets both inputs with
// the present date and time.
class ctlUntilTime final : public QWidget
{
    Q_OBJECT

public:
    // The check box caption; dateCaption and timeCaption label the inputs.
    ctlUntilTime(const QString &caption, const QString &dateCaption, const QString &timeCaption,
                 QWidget *parent = nullptr);

    bool Chosen() const { return m_chosen; }
    // Checks or clears the box as a click would.
    void SetChosen(bool chosen);
    // The stored choice: checked with the stored time in both inputs, or cleared.
    void Load(bool useUntilDate, const QDateTime &untilDate);
    // The date of the date input plus the time of day of the time input.
    QDateTime Value() const;
    // The height the option takes on its page: the frame's while chosen, else the box's.
    int AreaHeight() const;

    QCheckBox *chkUntil = nullptr;
    QFrame *fraUntil = nullptr;
    QLabel *lblUntilDate = nullptr;
    platform::controls::DateInput *inpUntilDate = nullptr;
    QLabel *lblUntilTime = nullptr;
    platform::controls::TimeInput *inpUntilTime = nullptr;

signals:
    // The box changed; the page lays itself out again.
    void Changed();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void chkUntil_Click();
    void ArrangeControls();

    bool m_chosen = false;
};

} // namespace zemrecovery
