#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace platform::controls {
class SepLine;
}
namespace zemlabel {
class Label;
}
namespace zemobjects {
class Database;
}

namespace zemclient {

// Switches the automatic extension of the data area of a connected instance on (with the
// filling level that triggers it) or off. The Database is not owned.
class frmAutoExtend final : public QDialog
{
    Q_OBJECT

public:
    explicit frmAutoExtend(QWidget *parent = nullptr);

    // Opens the dialog modally over owner; true when the switch was made.
    static bool AutoExtend(zemobjects::Database *oDB, QWidget *owner = nullptr);
    // Sets the texts by the instance's current setting; the dialog is not shown.
    void Prepare(zemobjects::Database *oDB);
    // 1 after a successful OK, 2 after Cancel, 0 otherwise.
    int ResultCode() const { return m_result; }

    zemlabel::Label *lblInfo0 = nullptr;
    zemlabel::Label *lblInfo1 = nullptr;
    QLabel *lblPercentage = nullptr;
    QLineEdit *txtPercentage = nullptr;
    QToolButton *updPercentageUp = nullptr;
    QToolButton *updPercentageDown = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

private:
    void cmdOK_Click();
    void cmdCancel_Click();
    void updPercentage_Change(int step);
    void ShowPercentage(bool visible);

    zemobjects::Database *m_database = nullptr;
    platform::controls::SepLine *m_sepLine = nullptr;
    int m_result = 0;
};

} // namespace zemclient
