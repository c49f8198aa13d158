#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

namespace zemobjects {
class Database;
}

namespace zemclient {

// Asks twice before an instance is deleted on its server, and whether its files go too. Only
// asks: the deletion is the caller's.
class frmDrop final : public QDialog
{
    Q_OBJECT

public:
    explicit frmDrop(QWidget *parent = nullptr);

    // True when the user confirmed; bWithFiles then tells whether the files go as well.
    static bool Drop(zemobjects::Database *oDB, bool &bWithFiles, QWidget *owner = nullptr);
    // Sets icon, question and check box for the instance; the dialog is not shown.
    void Prepare(zemobjects::Database *oDB);
    // 1 confirmed, 2 not.
    int ResultCode() const { return m_result; }

    QLabel *imgDatabase = nullptr;
    QLabel *lblDrop = nullptr;
    QCheckBox *chkWithFiles = nullptr;
    QPushButton *cmdDrop = nullptr;
    QPushButton *cmdCancel = nullptr;

private:
    void cmdDrop_Click();
    void cmdCancel_Click();
    QString OnServer() const;

    QString m_databaseName;
    QString m_serverName;
    int m_result = 2;
};

} // namespace zemclient
