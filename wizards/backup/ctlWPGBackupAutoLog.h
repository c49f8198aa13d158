#pragma once

#include "wizards/common/WizardPage.h"

#include <array>

class QLabel;

namespace platform::controls {
class RichTextBox;
}

namespace zembackup {

class WizardData;

// The automatic log backup with its medium, switched on or off by the User button. The state
// is not owned.
class ctlWPGBackupAutoLog final : public zemwizcommon::WizardPage
{
    Q_OBJECT

public:
    ctlWPGBackupAutoLog(zempagehost::Framework *framework, WizardData *data,
                        QWidget *parent = nullptr);

    void ShowPage(bool &Cancel) override;
    // Cancel when the switch failed (reported in a message box).
    void UserClick(bool &Cancel) override;

    std::array<QLabel *, 2> lblText{};
    platform::controls::RichTextBox *rtbStart = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    bool Off() const;

    WizardData *m_data = nullptr;
};

} // namespace zembackup
