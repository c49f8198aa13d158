#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zemclient {

// The connect dialog: server and port, instance, operator and password, encryption and the
// store choice. It never connects; Options gives the edited values back on OK. Closing it
// through the window's close box counts as Cancel.
class frmConnect final : public QDialog
{
    Q_OBJECT

public:
    explicit frmConnect(QWidget *parent = nullptr);

    // True after OK, the values written back; false after Cancel, nothing written.
    static bool Options(QString &sServer, qint32 &lPort, QString &sDatabase, QString &sUser,
                        QString &sPassword, bool &bEncryption, bool &bSavePwd,
                        bool bLockServer = false, bool bLockDatabase = false,
                        bool bLockUser = false, bool bLockPassword = false,
                        bool bLockSavePwd = false, QWidget *owner = nullptr);

    // Prepares the controls as Options does, without showing the dialog.
    void Prepare(const QString &sServer, qint32 lPort, const QString &sDatabase,
                 const QString &sUser, const QString &sPassword, bool bEncryption, bool bSavePwd,
                 bool bLockServer, bool bLockDatabase, bool bLockUser, bool bLockPassword,
                 bool bLockSavePwd, bool encryptionAvailable);
    // The values as OK writes them back; false when the port text is too large.
    bool Collect(QString &sServer, qint32 &lPort, QString &sDatabase, QString &sUser,
                 QString &sPassword, bool &bEncryption, bool &bSavePwd) const;
    // 0 none, 1 OK, 2 Cancel.
    int ResultCode() const { return m_resultCode; }

    QLineEdit *txtServer = nullptr;
    QLineEdit *txtPort = nullptr;
    QLineEdit *txtDatabase = nullptr;
    QPushButton *cmdDatabase = nullptr;
    QLineEdit *txtUser = nullptr;
    QLineEdit *txtPassword = nullptr;
    QCheckBox *chkEncryption = nullptr;
    QCheckBox *chkSavePwd = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void UpdateOKButton();
    void LockTextBox(QLineEdit *textBox, bool bLock);
    void txtServer_Change();
    void txtServer_LostFocus();
    void cmdDatabase_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

    int m_resultCode = 0;
    bool m_encryptionAvailable = true;
    QWidget *m_firstFocus = nullptr;
    bool m_firstPaint = true;
};

} // namespace zemclient
