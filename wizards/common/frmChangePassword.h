#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace zemwizcommon {

// Asks for a new password twice; OK only for a password that is not empty and confirmed.
class frmChangePassword final : public QDialog
{
    Q_OBJECT

public:
    explicit frmChangePassword(QWidget *parent = nullptr);

    // Shows the dialog modally; true with the trimmed password on OK, false and empty else.
    bool ChangePassword(QString &sNewPassword);

    QLineEdit *txtPassword() const { return m_txtPassword; }
    QLineEdit *txtConfirmPassword() const { return m_txtConfirmPassword; }
    QPushButton *cmdOK() const { return m_cmdOK; }
    QPushButton *cmdCancel() const { return m_cmdCancel; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void UpdateOK();

    QLineEdit *m_txtPassword = nullptr;
    QLineEdit *m_txtConfirmPassword = nullptr;
    QPushButton *m_cmdOK = nullptr;
    QPushButton *m_cmdCancel = nullptr;
    int m_result = 2; // 1 OK, 2 cancelled
};

} // namespace zemwizcommon
