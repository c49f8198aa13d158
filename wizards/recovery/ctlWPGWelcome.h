#pragma once

#include "wizards/common/WelcomePage.h"

namespace zemrecovery {

class WizardData;

// The first page: the welcome document of a recovery or of a backup check and "Do not show
// this page again.", which Next stores in the wizard's settings. Nothing is owned.
class ctlWPGWelcome final : public zemwizcommon::WelcomePage
{
    Q_OBJECT

public:
    ctlWPGWelcome(zempagehost::Framework *framework, WizardData *data,
                  zemwizcommon::clsSettings *settings, QWidget *parent = nullptr);

protected:
    QByteArray WelcomeDocument() const override;
    void SetWelcomeButtons() override;

private:
    WizardData *m_data = nullptr;
};

} // namespace zemrecovery
