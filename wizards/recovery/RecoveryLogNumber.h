#pragma once

// The log file number a restore begins with, as the log number and replace pages take it: a
// box of up to ten digits with an up-down beside it.

#include <QString>
#include <QWidget>

#include <optional>

class QLineEdit;
class QToolButton;

namespace zemrecovery {

// The number of the text, when it is a whole number from 1 to 2147483647; none for an empty
// text, 0, anything not a number and a number beyond 32 bits.
std::optional<qint32> LogNumberOf(const QString &text);
// The box of a refused number: "No valid log file number.", titled "No Valid Number".
void ShowNoValidLogNumber();
// The box selects its whole text whenever it takes the focus.
void SelectAllOnFocus(QLineEdit *box);

class LogNumberBox final : public QWidget
{
    Q_OBJECT

public:
    explicit LogNumberBox(QWidget *parent = nullptr);

    QString Text() const;
    void SetText(const QString &text);
    // The box alone, to focus and to type in.
    QLineEdit *txtLogNum = nullptr;

    QSize sizeHint() const override;

signals:
    void Changed();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void Step(int by);

    QToolButton *m_up = nullptr;
    QToolButton *m_down = nullptr;
};

} // namespace zemrecovery
