#pragma once

#include "views/core/PropertySheet.h"

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zemassets {
class Resource;
}

namespace zemobjects {
class Database;
}

namespace zemconfigurator {

// The values of one standby instance as the sheet shows and returns them.
struct StandbyValues
{
    QString node;
    QString user;
    QString password;
    QString installation;
    qint32 delay = 0;
    bool saveUser = false;
    friend bool operator==(const StandbyValues &, const StandbyValues &) = default;
};

// The property sheet of a standby instance on the suite's property-sheet frame:
// the General tab with node, login, installation and delay, and the Extended tab with the
// save-user choice for a server on Windows. In edit mode the node is fixed; a configured node
// is only shown, with a note that its delay cannot be changed.
class frmPPGStandby final : public zemviews::PropertySheet
{
    Q_OBJECT

public:
    // resource gives the General tab its picture; none leaves the picture out.
    frmPPGStandby(std::shared_ptr<zemobjects::Database> database, bool edit,
                  const StandbyValues &values, QWidget *parent = nullptr,
                  zemassets::Resource *resource = nullptr);
    ~frmPPGStandby() override;

    // Opens the sheet modally; true and values written back on OK, false and values unchanged
    // on Cancel.
    static bool AddStandby(std::shared_ptr<zemobjects::Database> database, StandbyValues &values,
                           QWidget *parent = nullptr, zemassets::Resource *resource = nullptr);
    static bool EditStandby(std::shared_ptr<zemobjects::Database> database, StandbyValues &values,
                            QWidget *parent = nullptr, zemassets::Resource *resource = nullptr);

    // The values read on OK.
    const StandbyValues &Values() const { return m_values; }
    bool Configured() const { return m_configured; }

    QLabel *imgStandby = nullptr;
    QLabel *lblNode = nullptr;
    QLineEdit *txtNode = nullptr;
    QLabel *lblServerUser = nullptr;
    QLineEdit *txtServerUser = nullptr;
    QLabel *lblServerPassword = nullptr;
    QLineEdit *txtServerPassword = nullptr;
    QLabel *lblInstallation = nullptr;
    QLineEdit *txtInstallation = nullptr;
    QPushButton *cmdInstallation = nullptr;
    QLabel *lblDelay = nullptr;
    QLineEdit *txtDelay = nullptr;
    // Why the delay of a configured node cannot be typed; shown only then.
    QLabel *lblDelayFixed = nullptr;
    QCheckBox *chkSaveUser = nullptr;

protected:
    bool OKClicked() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void UpdateOKButton();
    void cmdInstallation_Click();

    std::shared_ptr<zemobjects::Database> m_database;
    bool m_edit = false;
    bool m_configured = false;
    StandbyValues m_values;
    QWidget *m_focusTarget = nullptr;
};

} // namespace zemconfigurator
