#pragma once

#include "wizards/common/WizardPage.h"

#include <functional>

class QPlainTextEdit;

namespace zemassets {
class Resource;
}
namespace zemlabel {
class Label;
}

namespace zemmaintenance {

class WizardData;

// The result page: success or the error of the check, and the reply of the server below it.
// It fills itself each time it is shown. Back goes to the options of the check just run, which
// fill themselves again. The state and the resource are not owned.
class ctlWPGFinish final : public zemwizcommon::WizardPage
{
    Q_OBJECT

public:
    // refresh: where the window redraws its instance line (the state may have changed).
    ctlWPGFinish(zempagehost::Framework *framework, WizardData *data,
                 zemassets::Resource *resource, std::function<void()> refresh,
                 QWidget *parent = nullptr);

    void ShowPage(bool &Cancel) override;
    void BackClick(bool &Cancel) override;

    zemlabel::Label *lblInfo = nullptr;
    QPlainTextEdit *txtResult = nullptr;

    // "Checking of database structure ... successfully finished." for the check.
    static QString SuccessText(qint32 setting, const QString &tableName);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void Fill();
    void ArrangeControls();

    WizardData *m_data = nullptr;
    std::function<void()> m_refresh;
};

} // namespace zemmaintenance
