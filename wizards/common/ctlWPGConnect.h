#pragma once

#include "wizards/common/WizardPage.h"

#include <QString>

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zemobjects {
class Database;
}

namespace zemwizcommon {

// What the connect page shows and hands on.
struct ConnectFields
{
    QString server;
    qint32 port = 0; // 0: the default port
    QString database;
    QString user;
    QString password;
    bool encryption = false;
};

// The wizard's side of the connect page: where the fields come from and go to, and the
// session. The page holds it; the wizard keeps it alive as long as the page.
class ConnectTarget
{
public:
    virtual ~ConnectTarget() = default;
    virtual ConnectFields Load() = 0;
    // The instance whose session the page compares with its fields; may be null.
    virtual std::shared_ptr<zemobjects::Database> Database() = 0;
    virtual bool Disconnect() = 0;
    virtual void Store(const ConnectFields &fields) = 0;
    // Opens the session from the stored fields and reports a failure itself.
    virtual bool Connect() = 0;
    // After a good connect: takes what the wizard needs from the session.
    virtual void Connected() = 0;
    // After a failed connect: forgets the connection data.
    virtual void Failed() = 0;
};

// The page that names an instance and the operator who logs on to it. Shared by every wizard.
class ctlWPGConnect final : public WizardPage
{
    Q_OBJECT

public:
    ctlWPGConnect(zempagehost::Framework *framework, ConnectTarget *target,
                  QWidget *parent = nullptr);

    void ShowPage(bool &Cancel) override;
    void NextClick(bool &Cancel) override;
    void BackClick(bool &Cancel) override;

    // The instance chooser: (server name, in/out instance name), true when one was chosen.
    using DatabaseChooser = std::function<bool(const QString &, QString &)>;
    void SetDatabaseChooser(DatabaseChooser chooser) { m_chooser = std::move(chooser); }
    // Whether the client library offers encryption: (out available), false when it cannot say.
    using EncryptionQuery = std::function<bool(bool &)>;
    void SetEncryptionQuery(EncryptionQuery query) { m_encryptionQuery = std::move(query); }

    QLineEdit *txtServer = nullptr;
    QLineEdit *txtPort = nullptr;
    QLineEdit *txtDatabase = nullptr;
    QPushButton *cmdDatabase = nullptr;
    QLineEdit *txtUser = nullptr;
    QLineEdit *txtPassword = nullptr;
    QCheckBox *chkEncryption = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void SetFrameworkButtons();
    void txtServer_Change();
    void txtServer_LostFocus();
    void cmdDatabase_Click();
    ConnectFields PageFields() const;

    ConnectTarget *m_target = nullptr;
    DatabaseChooser m_chooser;
    EncryptionQuery m_encryptionQuery;
    bool m_encryptionAvailable = true;
};

} // namespace zemwizcommon
