#pragma once

#include "wizards/common/WizardPage.h"

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zemassets {
class Resource;
}
namespace zemlabel {
class Label;
}
namespace zemobjects {
class Database;
class Medium;
} // namespace zemobjects

namespace zemrecovery {

class LogNumberBox;
class WizardData;
struct ItemsHost;

// The medium, device or file (and for a log the file number, for a tool its backup id) with
// which a restore goes on when the server asks for one the wizard cannot name itself; or the
// location ignored where the medium allows it. "Continue" sends the replace or the ignore.
// The state, the item list and the resource are not owned.
class ctlWPGRecoveryReplace final : public zemwizcommon::WizardPage
{
    Q_OBJECT

public:
    ctlWPGRecoveryReplace(zempagehost::Framework *framework, WizardData *data, ItemsHost *items,
                          zemassets::Resource *resource, QWidget *parent = nullptr);

    void ShowPage(bool &Cancel) override;
    void UserClick(bool &Cancel) override;
    void CancelClick(bool &Cancel) override;

    // The medium dialog: true with the chosen medium; the filter is the view's mode.
    using MediumDialog = std::function<bool(const std::shared_ptr<zemobjects::Database> &,
                                            qint32 mode, std::shared_ptr<zemobjects::Medium> &)>;
    void SetMediumDialog(MediumDialog dialog) { m_mediumDialog = std::move(dialog); }
    // The external backup id dialog: true with the position of the chosen id (from 1).
    // Opened with the active step's medium.
    using ExternalIDDialog
        = std::function<bool(const std::shared_ptr<zemobjects::Database> &,
                             const std::shared_ptr<zemobjects::Medium> &, qint32 &position)>;
    void SetExternalIDDialog(ExternalIDDialog dialog) { m_idDialog = std::move(dialog); }
    void SetAfterCancel(std::function<void()> after) { m_afterCancel = std::move(after); }

    void cmdMedium_Click();
    void cmdExternalID_Click();

    zemlabel::Label *lblInfo = nullptr;
    QRadioButton *optReplace = nullptr;
    QRadioButton *optIgnore = nullptr;
    QLabel *lblIgnore = nullptr;
    QWidget *fraMedium = nullptr;
    QLineEdit *txtLabel = nullptr;
    QLineEdit *txtMedium = nullptr;
    QPushButton *cmdMedium = nullptr;
    QLineEdit *txtLocation = nullptr;
    QWidget *fraLogNum = nullptr;
    LogNumberBox *updLogNum = nullptr;
    QLineEdit *txtExternalID = nullptr;
    QPushButton *cmdExternalID = nullptr;
    QPushButton *cmdExternalIDClear = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    std::shared_ptr<zemobjects::Medium> ActiveMedium() const;
    void FillFields(zemobjects::Medium &medium);
    void ArrangeControls();
    void SetFrameworkButtons();
    // The replace of the active step with the fields; false when nothing was sent.
    bool SendReplace(zemobjects::Medium &medium);

    WizardData *m_data = nullptr;
    ItemsHost *m_items = nullptr;
    MediumDialog m_mediumDialog;
    ExternalIDDialog m_idDialog;
    std::function<void()> m_afterCancel;
    bool m_canIgnore = false;
    bool m_isLog = false;
};

} // namespace zemrecovery
