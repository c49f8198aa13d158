#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zemviews {

// The modal find dialog of the text views. Each Find call works on a new dialog; the dialog
// keeps one result code while it is open: 1 after Find Next, 2 otherwise.
class frmFind final : public QDialog
{
    Q_OBJECT

public:
    explicit frmFind(QWidget *owner = nullptr);

    // Shows the dialog with the three values; after Find Next answers true with the confirmed
    // text (trimmed of blanks) and the two boxes, else false with the arguments unchanged.
    static bool Find(QString &searchText, bool &wholeWord, bool &matchCase,
                     QWidget *owner = nullptr);

    int ResultCode() const { return m_resultCode; }

    QLabel *lblFind = nullptr;
    QLineEdit *txtFind = nullptr;
    QCheckBox *chkWholeWord = nullptr;
    QCheckBox *chkMatchCase = nullptr;
    QPushButton *cmdFind = nullptr;
    QPushButton *cmdCancel = nullptr;

protected:
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void cmdFind_Click();
    void txtFind_Change();

    int m_resultCode = 2;
};

} // namespace zemviews
