#pragma once

#include <QDialog>

class QPushButton;
class QRadioButton;

namespace zemlabel {
class Label;
}
namespace zemobjects {
class Database;
}

namespace zemclient {

// Creates the snapshot of a connected instance's data area, reverts the data area to it or
// deletes it. The statements run inside a database session that the dialog opens for them and
// releases after. The Database is not owned.
class frmSnapshot final : public QDialog
{
    Q_OBJECT

public:
    // The caller's choice: the user picks one, or one operation to confirm.
    enum Action { ActionChoose = 0, ActionCreate = 1, ActionRevert = 2, ActionDelete = 3 };

    explicit frmSnapshot(QWidget *parent = nullptr);

    // Opens the dialog modally over owner; true when the operation succeeded.
    static bool Snapshot(zemobjects::Database *oDB, qint32 lAction, QWidget *owner = nullptr);
    // Sets texts and options for the action; the dialog is not shown.
    void Prepare(zemobjects::Database *oDB, qint32 lAction);
    // 1 after a successful OK, 2 otherwise.
    int ResultCode() const { return m_result; }

    zemlabel::Label *lblInfo = nullptr;
    QRadioButton *optAction[3] = {};
    zemlabel::Label *lblAction[3] = {};
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

private:
    void cmdOK_Click();
    void cmdCancel_Click();
    // The operation of an action; false with the error in LastError, or when none applies.
    bool Run(qint32 action, bool &ran);

    zemobjects::Database *m_database = nullptr;
    qint32 m_action = ActionChoose;
    int m_result = 2;
};

} // namespace zemclient
