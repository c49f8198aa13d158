/*
 * Reads, checks and edits a log file number. LogNumberBox pairs a line edit with two arrow
 * buttons; typing and stepping both end in the line edit, whose textChanged signal is passed on as
 * Changed. The text is the only state, and LogNumberOf turns it into a number whenever one is
 * needed, so the box may hold an empty or too large entry in between.
 */
#include "wizards/recovery/RecoveryLogNumber.h"

#include "platform/win/MsgBox.h"

#include <QEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QResizeEvent>
#include <QTimer>
#include <QToolButton>

#include <limits>

namespace zemrecovery {

std::optional<qint32> LogNumberOf(const QString &text)
{
    bool ok = false;
    const qlonglong number = text.trimmed().toLongLong(&ok);
    // Parsing in 64 bits lets 9999999999 be read and then refused by the range test, so the cast
    // below cannot cut off digits.
    if (!ok || number < 1 || number > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(number);
}

void ShowNoValidLogNumber()
{
    platform::win::MsgBox(QStringLiteral("No valid log file number."),
                          platform::win::vbExclamation | platform::win::vbOKOnly,
                          QStringLiteral("No Valid Number"));
}

namespace {
// Selects the whole text when the box takes the focus.
class SelectAllOnFocusFilter final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The selection waits for the event loop, because a mouse press that gives the focus goes
        // on to place the cursor and would clear a selection made now. With the box as context,
        // the call is dropped if the box is destroyed first.
        if (event->type() == QEvent::FocusIn)
            if (auto *box = qobject_cast<QLineEdit *>(watched))
                QTimer::singleShot(0, box, &QLineEdit::selectAll);
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

void SelectAllOnFocus(QLineEdit *box)
{
    // The box is the filter's parent and deletes it, so nobody else has to keep it.
    box->installEventFilter(new SelectAllOnFocusFilter(box));
}

LogNumberBox::LogNumberBox(QWidget *parent) : QWidget(parent)
{
    txtLogNum = new QLineEdit(QStringLiteral("1"), this);
    // Ten digits are enough for 2147483647 but also admit larger numbers, so the length limit does
    // not replace the check in LogNumberOf.
    txtLogNum->setMaxLength(10);
    // Digits only: other keys are dropped.
    txtLogNum->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), txtLogNum));
    SelectAllOnFocus(txtLogNum);
    m_up = new QToolButton(this);
    m_up->setArrowType(Qt::UpArrow);
    // The arrows take no focus, so a click on them leaves the cursor in the text box.
    m_up->setFocusPolicy(Qt::NoFocus);
    m_up->setAutoRepeat(true);
    m_down = new QToolButton(this);
    m_down->setArrowType(Qt::DownArrow);
    m_down->setFocusPolicy(Qt::NoFocus);
    m_down->setAutoRepeat(true);
    setFocusProxy(txtLogNum);
    connect(txtLogNum, &QLineEdit::textChanged, this, &LogNumberBox::Changed);
    connect(m_up, &QToolButton::clicked, this, [this] { Step(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { Step(-1); });
}

QString LogNumberBox::Text() const
{
    return txtLogNum->text();
}

void LogNumberBox::SetText(const QString &text)
{
    // A validator does not filter text set by code, so the text may hold more than digits
    // afterwards.
    txtLogNum->setText(text);
}

void LogNumberBox::Step(int by)
{
    // The fallback makes a step from an unusable text land on 1 in either direction: 0 + 1 going
    // up, 2 - 1 going down.
    const qint64 now = LogNumberOf(Text()).value_or(by > 0 ? 0 : 2);
    // The sum is formed in 64 bits, so a step up from 2147483647 stays there and does not
    // overflow; a step down from 1 stays at 1.
    const qint64 next = qBound(qint64(1), now + by, qint64(std::numeric_limits<qint32>::max()));
    SetText(QString::number(next));
}

QSize LogNumberBox::sizeHint() const
{
    const QSize box = txtLogNum->sizeHint();
    return {box.width() + box.height() / 2 + 2, box.height()};
}

void LogNumberBox::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int h = height();
    const int arrows = qMax(12, h * 2 / 3);
    txtLogNum->setGeometry(0, 0, qMax(0, width() - arrows), h);
    m_up->setGeometry(width() - arrows, 0, arrows, h / 2);
    // The lower arrow takes the odd pixel: a height of 21 gives 10 above and 11 below.
    m_down->setGeometry(width() - arrows, h / 2, arrows, h - h / 2);
}

} // namespace zemrecovery
