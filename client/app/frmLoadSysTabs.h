#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace zemlabel {
class Label;
}
namespace zemobjects {
class Database;
}

namespace zemclient {

// Confirms that the system tables of a connected instance are loaded again and, when the
// server asks for it, takes the SYSDBA logon (and below 7.6 the domain user's password).
class frmLoadSysTabs final : public QDialog
{
    Q_OBJECT

public:
    explicit frmLoadSysTabs(QWidget *parent = nullptr);

    // The plain confirmation; true for OK.
    static bool LoadSysTabs(zemobjects::Database *oDB, QWidget *owner = nullptr);
    // The logon form, preset from the texts; true for OK, and then the texts hold the entries
    // trimmed. On Cancel they are left as they were.
    static bool LoadSysTabsWithAuthorization(zemobjects::Database *oDB, QString &sDBAUser,
                                             QString &sDBAPwd, QString &sDOMPwd,
                                             QWidget *owner = nullptr);
    void PreparePlain(zemobjects::Database *oDB);
    void PrepareAuthorization(zemobjects::Database *oDB, const QString &sDBAUser,
                              const QString &sDBAPwd, const QString &sDOMPwd);
    // 1 OK, 2 Cancel.
    int ResultCode() const { return m_result; }

    zemlabel::Label *lblInfo = nullptr;
    QWidget *fraAuthorization = nullptr;
    QLineEdit *txtDBAUser = nullptr;
    QLineEdit *txtDBAPwd = nullptr;
    QLabel *lblDomain = nullptr;
    QLineEdit *txtDOMUser = nullptr;
    QLineEdit *txtDOMPwd = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void UpdateOKState();
    bool Below76() const;

    zemobjects::Database *m_database = nullptr;
    bool m_authorization = false;
    QList<QWidget *> m_domainWidgets;
    int m_result = 2;
};

} // namespace zemclient
