#pragma once

#include "wizards/common/WizardPage.h"

#include <array>

class QLabel;
class QRadioButton;

namespace zembackup {

class WizardData;

// The purpose of a data backup: recovery or migration. Every showing starts with recovery.
// The state is not owned.
class ctlWPGBackupFor final : public zemwizcommon::WizardPage
{
    Q_OBJECT

public:
    ctlWPGBackupFor(zempagehost::Framework *framework, WizardData *data,
                    QWidget *parent = nullptr);

    void ShowPage(bool &Cancel) override;
    void NextClick(bool &Cancel) override;

    QLabel *lblFor = nullptr;
    std::array<QRadioButton *, 2> optFor{};

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    WizardData *m_data = nullptr;
    int m_chosen = 0;
};

} // namespace zembackup
