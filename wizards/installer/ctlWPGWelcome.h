#pragma once

#include "wizards/common/WizardPage.h"

class QCheckBox;

namespace platform::controls {
class RichTextBox;
}
namespace zemwizcommon {
class clsSettings;
}

namespace zeminstaller {

class Wizard;

// The first page: the welcome text and "Do not show this page again.", which Next stores in
// the wizard's settings. The engine and the settings are not owned.
class ctlWPGWelcome final : public zemwizcommon::WizardPage
{
    Q_OBJECT

public:
    ctlWPGWelcome(zempagehost::Framework *framework, Wizard *wizard, QWidget *parent = nullptr);

    // The settings whose ShowWelcome the page shows and writes; null: the box stays clear.
    void SetSettings(zemwizcommon::clsSettings *settings) { m_settings = settings; }

    void ShowPage(bool &Cancel) override;
    void NextClick(bool &Cancel) override;

    platform::controls::RichTextBox *rtbWelcome = nullptr;
    QCheckBox *chkWelcome = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void ArrangeControls();
    void rtbWelcome_KeyDown(int &KeyCode, int &Shift);

    Wizard *m_wizard = nullptr;
    zemwizcommon::clsSettings *m_settings = nullptr;
};

} // namespace zeminstaller
