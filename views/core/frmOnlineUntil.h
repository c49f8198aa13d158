#pragma once

#include <QDateTime>
#include <QDialog>
#include <QString>

#include <memory>

class QLabel;
class QPushButton;

namespace zemlabel {
class Label;
}

namespace zemviews {

// Asks for the moment up to which a restart recovers the instance. Made anew for each use.
class frmOnlineUntil final : public QDialog
{
    Q_OBJECT

public:
    enum UntilResult { ResultOK = 1, ResultCancel = 2 };

    explicit frmOnlineUntil(QWidget *parent = nullptr);
    ~frmOnlineUntil() override;

    // Presets date and time to now and shows the dialog modally (the library's wait cursor
    // suspended). OK: true and dUntil the chosen day plus the chosen time of day; otherwise
    // false and dUntil the moment the dialog opened.
    static bool OnlineUntil(const QString &sName, QDateTime &dUntil, QWidget *owner = nullptr);

    int Result() const { return m_result; }
    // Library-internal, for tests and renderings.
    void Prepare(const QString &sName, const QDateTime &now);
    QDateTime Chosen() const;
    void SetChosen(const QDateTime &value);
    QPushButton *ButtonOK() const { return m_cmdOK; }
    QPushButton *ButtonCancel() const { return m_cmdCancel; }
    QWidget *DateInput() const;
    QWidget *TimeInput() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void reject() override;

private:
    struct Inputs;
    void Finish(int result);
    void ArrangeControls();

    QLabel *m_imgUntil = nullptr; // children
    zemlabel::Label *m_lblUntil = nullptr;
    QLabel *m_lblUntilDate = nullptr;
    QLabel *m_lblUntilTime = nullptr;
    QPushButton *m_cmdOK = nullptr;
    QPushButton *m_cmdCancel = nullptr;
    std::unique_ptr<Inputs> m_inputs;
    int m_result = ResultCancel;
};

} // namespace zemviews
