/*
 * Offers an optional point in time, made of a check box, a date input and a time input. The choice
 * takes effect in chkUntil_Click, which stores m_chosen, presets the inputs, shows or hides the
 * frame and emits Changed; a click, SetChosen and Load all go through it.
 */
#include "wizards/recovery/ctlUntilTime.h"

#include "platform/controls/DateInput.h"
#include "platform/controls/TimeInput.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QSignalBlocker>

namespace zemrecovery {

namespace {
constexpr int Gap = 8;
constexpr int InputWidth = 120;
} // namespace

ctlUntilTime::ctlUntilTime(const QString &caption, const QString &dateCaption,
                           const QString &timeCaption, QWidget *parent)
    : QWidget(parent)
{
    chkUntil = new QCheckBox(caption, this);
    fraUntil = new QFrame(this);
    fraUntil->setFrameShape(QFrame::StyledPanel);
    lblUntilDate = new QLabel(dateCaption, fraUntil);
    inpUntilDate = new platform::controls::DateInput(fraUntil);
    lblUntilDate->setBuddy(inpUntilDate);
    lblUntilTime = new QLabel(timeCaption, fraUntil);
    inpUntilTime = new platform::controls::TimeInput(fraUntil);
    lblUntilTime->setBuddy(inpUntilTime);
    fraUntil->hide();
    setTabOrder(chkUntil, inpUntilDate);
    setTabOrder(inpUntilDate, inpUntilTime);

    // clicked comes from the user but not from setChecked, which is why SetChosen calls the
    // handler itself and Changed goes out once.
    connect(chkUntil, &QCheckBox::clicked, this, &ctlUntilTime::chkUntil_Click);
}

void ctlUntilTime::chkUntil_Click()
{
    m_chosen = chkUntil->isChecked();
    if (m_chosen) {
        const QDateTime now = QDateTime::currentDateTime();
        inpUntilDate->SetValue(now);
        inpUntilTime->SetValue(now);
    }
    fraUntil->setVisible(m_chosen);
    ArrangeControls();
    emit Changed();
}

void ctlUntilTime::SetChosen(bool chosen)
{
    {
        const QSignalBlocker blocker(chkUntil);
        chkUntil->setChecked(chosen);
    }
    chkUntil_Click();
}

void ctlUntilTime::Load(bool useUntilDate, const QDateTime &untilDate)
{
    // SetChosen comes first because it presets both inputs with the present time, which would
    // overwrite a stored value set before it; an invalid stored time leaves that preset.
    SetChosen(useUntilDate);
    if (useUntilDate && untilDate.isValid()) {
        inpUntilDate->SetValue(untilDate);
        inpUntilTime->SetValue(untilDate);
    }
}

// Does not look at m_chosen, so callers have to ask Chosen whether the time counts.
QDateTime ctlUntilTime::Value() const
{
    return QDateTime(inpUntilDate->Value(), inpUntilTime->Value());
}

int ctlUntilTime::AreaHeight() const
{
    const int box = chkUntil->sizeHint().height();
    if (!m_chosen)
        return box;
    // A box of 20 and an input of 24, taller than its label, give 20 + 4 + 24 + 16 = 64.
    return box + Gap / 2 + qMax(inpUntilDate->sizeHint().height(), lblUntilDate->sizeHint().height())
           + 2 * Gap;
}

void ctlUntilTime::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    ArrangeControls();
}

void ctlUntilTime::ArrangeControls()
{
    const int box = chkUntil->sizeHint().height();
    chkUntil->setGeometry(0, 0, qMin(width(), chkUntil->sizeHint().width()), box);
    const int inputHeight = inpUntilDate->sizeHint().height();
    fraUntil->setGeometry(0, box + Gap / 2, width(), inputHeight + 2 * Gap);
    // With a date label 40 wide, the date input starts at 8 + 40 + 4 = 52 and the time label at 52
    // + 120 + 16 = 188.
    int x = Gap;
    const int dateLabel = lblUntilDate->sizeHint().width();
    lblUntilDate->setGeometry(x, Gap, dateLabel, inputHeight);
    x += dateLabel + Gap / 2;
    inpUntilDate->setGeometry(x, Gap, InputWidth, inputHeight);
    x += InputWidth + 2 * Gap;
    const int timeLabel = lblUntilTime->sizeHint().width();
    lblUntilTime->setGeometry(x, Gap, timeLabel, inputHeight);
    x += timeLabel + Gap / 2;
    inpUntilTime->setGeometry(x, Gap, InputWidth, inputHeight);
}

} // namespace zemrecovery
