#pragma once

#include "views/core/PropertySheet.h"

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace platform::ipc {
class InstanceNotifier;
}
namespace zemassets {
class Resource;
}
namespace zemobjects {
class Database;
class User;
} // namespace zemobjects

namespace zemconfigurator {

// The property sheet of an administration-server operator: the General tab with name,
// passwords, comment and flags, and the Server Rights tab. New and copy create the operator on
// the first successful OK; edit saves it, and its "Change ..." buttons change a password on the
// server at once. A changed password of the first operator is announced to the main program.
class frmPPGUser final : public zemviews::PropertySheet
{
    Q_OBJECT

public:
    enum Mode { ModeNew, ModeCopy, ModeEdit };
    // Asks for a new password; true with it, false when the user cancels. The default opens
    // frmChangePassword; tests put in their own.
    using PasswordAsker = std::function<bool(QString &password)>;

    // user: the copy source (copy), the operator (edit), unused (new). The resource and the
    // notifier are not owned and may be null.
    frmPPGUser(std::shared_ptr<zemobjects::Database> database, Mode mode,
               std::shared_ptr<zemobjects::User> user, zemassets::Resource *resource,
               platform::ipc::InstanceNotifier *notifier, QWidget *parent = nullptr);
    ~frmPPGUser() override;

    // Open the sheet modally; true when it closed after a successful save, with the created or
    // saved operator in user.
    static bool NewUser(std::shared_ptr<zemobjects::Database> database,
                        std::shared_ptr<zemobjects::User> &user, zemassets::Resource *resource,
                        platform::ipc::InstanceNotifier *notifier, QWidget *parent = nullptr);
    static bool CopyUser(std::shared_ptr<zemobjects::Database> database,
                         std::shared_ptr<zemobjects::User> &user, zemassets::Resource *resource,
                         platform::ipc::InstanceNotifier *notifier, QWidget *parent = nullptr);
    static bool EditUser(std::shared_ptr<zemobjects::Database> database,
                         std::shared_ptr<zemobjects::User> &user, zemassets::Resource *resource,
                         platform::ipc::InstanceNotifier *notifier, QWidget *parent = nullptr);

    void SetPasswordAsker(PasswordAsker asker) { m_askPassword = std::move(asker); }
    // The sheet's operator: the edited one, or the one a new sheet created (null before).
    std::shared_ptr<zemobjects::User> Operator() const { return m_user; }

    QLabel *imgUser = nullptr;
    QLineEdit *txtName = nullptr;
    QLabel *lblPassword = nullptr;
    QLineEdit *txtPassword = nullptr;
    QPushButton *cmdPassword = nullptr;
    QLabel *lblConfirmPassword = nullptr;
    QLineEdit *txtConfirmPassword = nullptr;
    QLineEdit *txtComment = nullptr;
    QCheckBox *chkDisabled = nullptr;
    QCheckBox *chkSecondPwd = nullptr;
    QLabel *lblSecondPwd = nullptr;
    QLineEdit *txtSecondPwd = nullptr;
    QPushButton *cmdSecondPwd = nullptr;
    QLabel *lblConfirmSecondPwd = nullptr;
    QLineEdit *txtConfirmSecondPwd = nullptr;
    QListWidget *lstServerRights = nullptr;

    void ChangeOperatorPassword();
    void ChangeOperatorSecondPassword();

protected:
    bool OKClicked() override;
    void CancelClicked() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void ChangeOnePassword(bool second);
    void FillFields();
    void FillRights(zemobjects::User *user);
    void ReadRights();
    void SetSecondPasswordBoxes(bool enabled);
    void chkSecondPwd_Click();
    void UpdateOKButton();
    bool ApplyChanges();
    // Forgets an operator that a new sheet added to the list but never created on the server.
    void DropUncreated();

    std::shared_ptr<zemobjects::Database> m_database;
    Mode m_mode = ModeNew;
    std::shared_ptr<zemobjects::User> m_user;
    std::shared_ptr<zemobjects::User> m_source;
    std::shared_ptr<zemobjects::User> m_template;
    zemassets::Resource *m_resource = nullptr;
    platform::ipc::InstanceNotifier *m_notifier = nullptr;
    PasswordAsker m_askPassword;
    bool m_newUser = false;
    bool m_created = false;
    bool m_secondPwdLock = false;
    QWidget *m_focusTarget = nullptr;
};

} // namespace zemconfigurator
