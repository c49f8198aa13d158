#pragma once

#include "wizards/common/WizardPage.h"

class QCheckBox;

namespace zeminstaller {

class Wizard;

// Service start type and account, automatic extension and statistics update, each as far as
// the release of the chosen installation knows it. The engine is not owned.
class ctlWPGAdvanced final : public zemwizcommon::WizardPage
{
    Q_OBJECT

public:
    ctlWPGAdvanced(zempagehost::Framework *framework, Wizard *wizard, QWidget *parent = nullptr);

    void ShowPage(bool &Cancel) override;
    void InitPage();
    void NextClick(bool &Cancel) override;

    QCheckBox *chkAutostartService = nullptr;
    QCheckBox *chkServiceAccount = nullptr;
    QCheckBox *chkAutoExtend = nullptr;
    QCheckBox *chkAutoUpdStat = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    qint32 VersionNumber() const;

    Wizard *m_wizard = nullptr;
};

} // namespace zeminstaller
