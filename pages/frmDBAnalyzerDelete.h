#pragma once

#include <QDate>
#include <QDialog>

class QLabel;
class QPushButton;

namespace platform::controls {
class DateInput;
}
namespace zemlabel {
class Label;
}

namespace zempages {

// Asks for the day up to which the analyzer's protocol sets are deleted.
class frmDBAnalyzerDelete final : public QDialog
{
    Q_OBJECT

public:
    enum DeleteResult { ResultOK = 1, ResultCancel = 2 };

    explicit frmDBAnalyzerDelete(QWidget *parent = nullptr);

    // Presets today and shows the dialog modally (the wait cursor suspended). OK: true and
    // dDate the chosen day; otherwise false and dDate today.
    static bool DeleteProtSets(QDate &dDate, QWidget *owner = nullptr);

    int Result() const { return m_result; }
    // Library-internal, for tests and renderings.
    void Prepare(const QDate &today);
    QDate Chosen() const;
    platform::controls::DateInput *DateBox() const { return m_inpDate; }
    QPushButton *ButtonOK() const { return m_cmdOK; }
    QPushButton *ButtonCancel() const { return m_cmdCancel; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void reject() override;

private:
    void Finish(int result);
    void ArrangeControls();

    zemlabel::Label *m_lblInfo = nullptr; // children
    QLabel *m_lblDate = nullptr;
    platform::controls::DateInput *m_inpDate = nullptr;
    QPushButton *m_cmdOK = nullptr;
    QPushButton *m_cmdCancel = nullptr;
    int m_result = ResultCancel;
};

} // namespace zempages
