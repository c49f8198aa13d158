#pragma once

#include "views/core/PropertySheet.h"

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zemassets {
class Resource;
}
namespace zemlabel {
class Label;
}
namespace zemobjects {
class Database;
class SQLUser;
} // namespace zemobjects

namespace zemconfigurator {

// The property sheet of a database user, user group or user in a group: the General and
// Extended tabs. New and copy create the entry on OK, edit alters it; each entry point returns
// true only when the sheet closed after a successful OK. A failed OK keeps the sheet open.
class frmPPGSQLUser final : public zemviews::PropertySheet
{
    Q_OBJECT

public:
    enum Mode { ModeNew, ModeEdit, ModeCopy };

    // lItemType: 0 user, 1 user group, 2 user in a group (new mode; the other modes take it from
    // the entry). other: the page's open group (new, edit; null at the top level) or the copy
    // source (copy). The resource is not owned and may be null.
    frmPPGSQLUser(std::shared_ptr<zemobjects::Database> oDB, Mode mode, qint32 lItemType,
                  std::shared_ptr<zemobjects::SQLUser> oSQLUser,
                  std::shared_ptr<zemobjects::SQLUser> other, zemassets::Resource *resource,
                  QWidget *parent = nullptr);
    ~frmPPGSQLUser() override;

    // itemType: 0 user, 1 user group, 2 user in the group sqlUserGroup (null at the top level).
    static bool NewSQLUser(std::shared_ptr<zemobjects::Database> oDB,
                           std::shared_ptr<zemobjects::SQLUser> oSQLUser, qint32 lItemType,
                           std::shared_ptr<zemobjects::SQLUser> oSQLUsergroup,
                           zemassets::Resource *resource, QWidget *parent = nullptr);
    static bool EditSQLUser(std::shared_ptr<zemobjects::Database> oDB,
                            std::shared_ptr<zemobjects::SQLUser> oSQLUser,
                            std::shared_ptr<zemobjects::SQLUser> oSQLUsergroup,
                            zemassets::Resource *resource, QWidget *parent = nullptr);
    static bool CopySQLUser(std::shared_ptr<zemobjects::Database> oDB,
                            std::shared_ptr<zemobjects::SQLUser> oSQLUser,
                            std::shared_ptr<zemobjects::SQLUser> oSrcSQLUser,
                            zemassets::Resource *resource, QWidget *parent = nullptr);

    // The logon user whose class decides the offered classes and the replication flag; the
    // list's Current at first. Setting it fills the sheet again.
    void SetLogonUser(std::shared_ptr<zemobjects::SQLUser> user);

    // Fills both tabs for the mode; the constructor calls it.
    void InitDialog();
    // Sets the OK button: usable only while the entries may be applied.
    void CheckInput();
    bool ApplyChanges();
    // "Change ...": shows the empty password pair of an existing user.
    void cmdPassword_Click();
    // The name as applied: trimmed, a missing closing quote added, one pair of quotes removed.
    QString AppliedName() const;

    QLabel *imgUser = nullptr;
    QLineEdit *txtName = nullptr;
    QLabel *lblPassword = nullptr;
    QLineEdit *txtPassword = nullptr;
    QPushButton *cmdPassword = nullptr;
    QLabel *lblConfirmPassword = nullptr;
    QLineEdit *txtConfirmPassword = nullptr;
    QComboBox *comUsermode = nullptr;
    QLineEdit *txtUsermode = nullptr;
    QComboBox *comConnectMode = nullptr;
    QLineEdit *txtConnectMode = nullptr;
    zemlabel::Label *lblInfo = nullptr;
    QLineEdit *txtPermlimit = nullptr;
    QLineEdit *txtTemplimit = nullptr;
    QLineEdit *txtTimeout = nullptr;
    QLineEdit *txtCostwarning = nullptr;
    QLineEdit *txtCostlimit = nullptr;
    QComboBox *comDefaultCode = nullptr;
    QLineEdit *txtDefaultCode = nullptr;
    QLabel *lblReplication = nullptr;
    QCheckBox *chkReplication = nullptr;

protected:
    bool OKClicked() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    struct Gates
    {
        bool limits = false;      // perm and temp limits: up to 7.3
        bool defaultCode = false; // from 7.4.03
        bool replication = false; // from 7.6.00.04, for a logon user who is a system user
        bool disabledMode = false;
        bool unicode = false;
    };

    Gates ReadGates() const;
    void InitGeneral();
    void InitExtended();
    void ShowInherited(const zemobjects::SQLUser &source);
    void FillClasses(bool withDBA);
    void txtName_LostFocus();
    void ApplyLimits();
    // The number of a digit field (empty: 0); nullopt above 2147483647.
    std::optional<qint32> DigitValue(QLineEdit *field);
    bool CheckDigitFields();
    // The user class list without DBA for a logon user below SYSDBA and for a user group.
    bool OffersDBA() const;
    void PlaceInfo();

    std::shared_ptr<zemobjects::Database> m_database;
    Mode m_mode = ModeNew;
    qint32 m_itemType = 0;
    std::shared_ptr<zemobjects::SQLUser> m_entry;
    std::shared_ptr<zemobjects::SQLUser> m_group;
    std::shared_ptr<zemobjects::SQLUser> m_source;
    std::shared_ptr<zemobjects::SQLUser> m_logonUser;
    zemassets::Resource *m_resource = nullptr;
    Gates m_gates;
    QWidget *m_focusTarget = nullptr;
    QWidget *m_infoPlace = nullptr; // child of the General tab, holds lblInfo
};

} // namespace zemconfigurator
