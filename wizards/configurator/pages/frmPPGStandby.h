#pragma once

#include "views/core/PropertySheet.h"

#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace zemassets {
class Resource;
}
namespace zemobjects {
class Database;
}

namespace zemconfigurator {

// The properties of one standby instance: node, login for the standby node, installation
// path and delay time, and on a Windows server whether the login also serves the database
// service. A configured node shows its properties only: nothing of it can be changed. OK
// refuses what cannot go into the server's command and a delay outside 32 bits, and keeps
// the sheet open. One sheet per call; the database and the resource are not owned.
class frmPPGStandby final : public zemviews::PropertySheet
{
    Q_OBJECT

public:
    explicit frmPPGStandby(zemassets::Resource *resource, QWidget *parent = nullptr);
    ~frmPPGStandby() override;

    // Shows the sheet modally; true on OK with the entered values written back.
    bool AddStandby(zemobjects::Database *oDB, QString &sNode, QString &sUser, QString &sPassword,
                    QString &sInstallation, qint32 &lDelay, bool &bSaveUser);
    bool EditStandby(zemobjects::Database *oDB, QString &sNode, QString &sUser,
                     QString &sPassword, QString &sInstallation, qint32 &lDelay,
                     bool &bSaveUser);
    // Fills the sheet without showing it (the two calls above do it first).
    void FillFor(bool editMode, zemobjects::Database *oDB, const QString &sNode,
                 const QString &sUser, const QString &sPassword, const QString &sInstallation,
                 qint32 lDelay, bool bSaveUser);
    // Whether the node of an edit is configured on the server.
    bool Configured() const { return m_configured; }

    QWidget *picGeneral = nullptr;
    QWidget *picExtended = nullptr;
    QLabel *imgStandby = nullptr;
    QLabel *lblNode = nullptr;
    QLineEdit *txtNode = nullptr;
    QLabel *lblLogin = nullptr;
    QLabel *lblServerUser = nullptr;
    QLineEdit *txtServerUser = nullptr;
    QLabel *lblServerPassword = nullptr;
    QLineEdit *txtServerPassword = nullptr;
    QLabel *lblInstallation = nullptr;
    QLineEdit *txtInstallation = nullptr;
    QPushButton *cmdInstallation = nullptr;
    QLabel *lblDelay = nullptr;
    QLineEdit *txtDelay = nullptr;
    QLabel *lblNoChange = nullptr;
    QCheckBox *chkSaveUser = nullptr;

protected:
    bool OKClicked() override;
    void showEvent(QShowEvent *event) override;

private:
    bool Open(bool editMode, zemobjects::Database *oDB, QString &sNode, QString &sUser,
              QString &sPassword, QString &sInstallation, qint32 &lDelay, bool &bSaveUser);
    void UpdateOKButton();
    void cmdInstallation_Click();
    void Lock(QLabel *label, QLineEdit *box);

    zemobjects::Database *m_database = nullptr;
    bool m_editMode = false;
    bool m_configured = false;
    QWidget *m_focusTarget = nullptr;
    QString m_node;
    QString m_user;
    QString m_password;
    QString m_installation;
    qint32 m_delay = 0;
    bool m_saveUser = false;
};

} // namespace zemconfigurator
