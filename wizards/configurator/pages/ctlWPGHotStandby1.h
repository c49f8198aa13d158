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

// Enabling or disabling the hot standby system (page 11): whether it is enabled, with the
// virtual server name and the storage DLL to enable with or to change. On a standby instance
// the page only tells that nothing can be changed there: its controls stay locked and Next
// disabled. The state is not owned.
class ctlWPGHotStandby1 final : public zemwizcommon::WizardPage
{
    Q_OBJECT

public:
    ctlWPGHotStandby1(zempagehost::Framework *framework, WizardData *data,
                      zemassets::Resource *resource, QWidget *parent = nullptr);

    void ShowPage(bool &Cancel) override;
    bool InitPage();
    void NextClick(bool &Cancel) override;
    // Whether Next leads on: a change to make, and not a standby instance.
    bool NextAllowed() const;

    zemlabel::Label *lblInfo = nullptr;
    QWidget *fraHotStandby = nullptr;
    QCheckBox *chkHotStandby = nullptr;
    QLabel *lblOfficialNode = nullptr;
    QLineEdit *txtOfficialNode = nullptr;
    QLabel *lblStorageDLL = nullptr;
    QLineEdit *txtStorageDLL = nullptr;
    zemlabel::Label *lblRegister = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void chkHotStandby_Click();
    void EnableFields(bool enabled);
    void SetFrameworkButtons();
    void ArrangeControls();

    WizardData *m_data = nullptr;
    bool m_standby = false;
};

} // namespace zemconfigurator
