#pragma once

#include "wizards/common/WizardPage.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace zemassets {
class Resource;
}
namespace zemlabel {
class Label;
}

namespace zemconfigurator {

class WizardData;

// Whether the instance's hot standby system is enabled, and the virtual server name and
// storage library to enable it with; on a standby instance only the note that nothing can be
// changed there. The state and the resource are not owned.
class ctlWPGHotStandby1 final : public zemwizcommon::WizardPage
{
    Q_OBJECT

public:
    ctlWPGHotStandby1(zempagehost::Framework *framework, WizardData *data,
                      zemassets::Resource *resource, QWidget *parent = nullptr);

    void ShowPage(bool &Cancel) override;
    bool InitPage();
    void NextClick(bool &Cancel) override;

    zemlabel::Label *lblInfo = nullptr;
    QWidget *fraHotStandby = nullptr;
    QCheckBox *chkHotStandby = nullptr;
    QLabel *lblOfficialNode = nullptr;
    QLineEdit *txtOfficialNode = nullptr;
    QLabel *lblStorageDLL = nullptr;
    QLineEdit *txtStorageDLL = nullptr;
    zemlabel::Label *lblRegister = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void chkHotStandby_Click();
    void EnableFields(bool enabled);
    void SetFrameworkButtons();
    void ArrangeControls();

    WizardData *m_data = nullptr;
    // The connected instance is a standby node: nothing on the page can be changed.
    bool m_standby = false;
};

} // namespace zemconfigurator
