#pragma once

#include "wizards/common/WizardPage.h"

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace zeminstaller {

class Wizard;

// The server that is to hold the new instance, its port, the instance name, encryption and,
// for a remote server, the login of its system user. The engine is not owned.
class ctlWPGName final : public zemwizcommon::WizardPage
{
    Q_OBJECT

public:
    ctlWPGName(zempagehost::Framework *framework, Wizard *wizard, QWidget *parent = nullptr);

    void ShowPage(bool &Cancel) override;
    void InitPage();
    void NextClick(bool &Cancel) override;
    // Asks whether the existing instance is to be initialised; true for Yes.
    bool ReinstallDB(const QString &sServer, const QString &sDatabase);

    // Whether the client library offers encryption: (out available), false when it cannot say.
    using EncryptionQuery = std::function<bool(bool &)>;
    void SetEncryptionQuery(EncryptionQuery query) { m_encryptionQuery = std::move(query); }

    QLabel *lblInstall = nullptr;
    QLineEdit *txtServerName = nullptr;
    QLineEdit *txtPort = nullptr;
    QLineEdit *txtDatabaseName = nullptr;
    QCheckBox *chkEncryption = nullptr;
    QWidget *fraServer = nullptr;
    QLabel *lblServer = nullptr;
    QLabel *lblServerUser = nullptr;
    QLineEdit *txtServerUser = nullptr;
    QLabel *lblServerPassword = nullptr;
    QLineEdit *txtServerPassword = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void SetFrameworkButtons();
    void EnableServerLogin();
    void txtServerName_Change();
    void txtServerName_LostFocus();

    Wizard *m_wizard = nullptr;
    EncryptionQuery m_encryptionQuery;
    bool m_encryptionAvailable = true;
};

} // namespace zeminstaller
