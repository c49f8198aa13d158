#pragma once

#include "wizards/common/WizardPage.h"

namespace zemlabel {
class Label;
}

namespace zemconfigurator {

class WizardData;

// A log setting page that explains the current setting in one label and offers the change:
// it reads the setting once, until the finish page's Back clears its fill flag, and is not
// shown when the read fails. The state is not owned.
class LogTextPage : public zemwizcommon::WizardPage
{
    Q_OBJECT

public:
    LogTextPage(zempagehost::Framework *framework, WizardData *data, const QString &subtitle,
                QWidget *parent = nullptr);

    void ShowPage(bool &Cancel) override;
    // Reads the setting and writes the label; false (reported) when the read failed.
    virtual bool InitPage() = 0;

    zemlabel::Label *lblInfo = nullptr;

protected:
    // The page's fill flag in the task.
    virtual bool &Filled() = 0;
    virtual void SetFrameworkButtons();
    void resizeEvent(QResizeEvent *event) override;
    // Refreshes the log settings; reports a failure and clears the fill flag.
    bool RefreshLogMode();

    WizardData *m_data = nullptr;

private:
    QString m_subtitle;
};

} // namespace zemconfigurator
