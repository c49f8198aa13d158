#pragma once

#include "wizards/common/WizardPage.h"

class QCheckBox;

namespace zemassets {
class Resource;
}
namespace zemlabel {
class Label;
}

namespace zeminstaller {

class Wizard;

// Confirms that an existing instance is initialized, which destroys its data. The engine and
// the resource are not owned.
class ctlWPGReinstall final : public zemwizcommon::WizardPage
{
    Q_OBJECT

public:
    ctlWPGReinstall(zempagehost::Framework *framework, Wizard *wizard,
                    zemassets::Resource *resource, QWidget *parent = nullptr);

    void ShowPage(bool &Cancel) override;
    void InitPage();
    void NextClick(bool &Cancel) override;

    zemlabel::Label *lblInfo = nullptr;
    QCheckBox *chkReinstall = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void SetFrameworkButtons();
    void ArrangeControls();

    Wizard *m_wizard = nullptr;
};

} // namespace zeminstaller
