#pragma once

#include "wizards/common/WizardPage.h"

class QCheckBox;

namespace platform::controls {
class RichTextBox;
}
namespace zemwizcommon {
class clsSettings;
}

namespace zembackup {

// The first page: the welcome document and "Do not show this page again.", which Next stores
// in the wizard's settings. The settings are not owned.
class ctlWPGWelcome final : public zemwizcommon::WizardPage
{
    Q_OBJECT

public:
    ctlWPGWelcome(zempagehost::Framework *framework, zemwizcommon::clsSettings *settings,
                  QWidget *parent = nullptr);

    void ShowPage(bool &Cancel) override;
    void NextClick(bool &Cancel) override;

    platform::controls::RichTextBox *rtbWelcome = nullptr;
    QCheckBox *chkWelcome = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void ArrangeControls();

    zemwizcommon::clsSettings *m_settings = nullptr;
};

} // namespace zembackup
