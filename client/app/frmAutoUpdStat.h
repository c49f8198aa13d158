#pragma once

#include <QDialog>

class QPushButton;

namespace zemlabel {
class Label;
}
namespace zemobjects {
class Database;
}

namespace zemclient {

// Switches the automatic update of the optimizer statistics of a connected instance on or
// off. The Database is not owned.
class frmAutoUpdStat final : public QDialog
{
    Q_OBJECT

public:
    explicit frmAutoUpdStat(QWidget *parent = nullptr);

    // Opens the dialog modally over owner; true when the switch was made.
    static bool AutoUpdStat(zemobjects::Database *oDB, QWidget *owner = nullptr);
    // Sets the text by the instance's current setting; the dialog is not shown.
    void Prepare(zemobjects::Database *oDB);
    // 1 after a successful OK, 2 after Cancel, 0 otherwise.
    int ResultCode() const { return m_result; }

    zemlabel::Label *lblInfo0 = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

private:
    void cmdOK_Click();
    void cmdCancel_Click();

    zemobjects::Database *m_database = nullptr;
    int m_result = 0;
};

} // namespace zemclient
