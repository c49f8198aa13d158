#pragma once

#include "wizards/common/WizardPage.h"

namespace zemlabel {
class Label;
}

namespace zemconfigurator {

class WizardData;

// What the task is about to do, and its Start button; Back returns to the page it was shown
// from. The state is not owned.
class ctlWPGStart final : public zemwizcommon::WizardPage
{
    Q_OBJECT

public:
    ctlWPGStart(zempagehost::Framework *framework, WizardData *data, QWidget *parent = nullptr);

    // The page shown before this one, handed in when the window shows it.
    void SetPreviousPage(qint32 lPrevPage) { m_previousPage = lPrevPage; }
    qint32 PreviousPage() const { return m_previousPage; }
    void ShowPage(bool &Cancel) override;

    zemlabel::Label *lblInfo = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    WizardData *m_data = nullptr;
    qint32 m_previousPage = 0;
};

} // namespace zemconfigurator
