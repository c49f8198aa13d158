#pragma once

#include "wizards/common/WizardPage.h"

namespace zemlabel {
class Label;
}

namespace zemmaintenance {

class WizardData;

// The progress page while a check runs: what is being checked, and Cancel as the only button
// to use (the window handles it). The state is not owned.
class ctlWPGState final : public zemwizcommon::WizardPage
{
    Q_OBJECT

public:
    ctlWPGState(zempagehost::Framework *framework, WizardData *data, QWidget *parent = nullptr);

    void ShowPage(bool &Cancel) override;

    zemlabel::Label *lblInfo = nullptr;

    // "Please wait while checking database structure ..." for the chosen check.
    static QString ProgressText(qint32 setting, const QString &tableName);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    WizardData *m_data = nullptr;
};

} // namespace zemmaintenance
