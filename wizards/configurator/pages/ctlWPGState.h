#pragma once

#include "wizards/common/WizardPage.h"

namespace zemlabel {
class Label;
}

namespace zemconfigurator {

// The running page: the progress text of the task while it runs; only Cancel can be pressed.
class ctlWPGState final : public zemwizcommon::WizardPage
{
    Q_OBJECT

public:
    explicit ctlWPGState(zempagehost::Framework *framework, QWidget *parent = nullptr);

    void ShowPage(bool &Cancel) override;
    // The label shows the mark-up text in place of what it showed.
    void SetText(const QString &Text);

    zemlabel::Label *lblInfo = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
};

} // namespace zemconfigurator
