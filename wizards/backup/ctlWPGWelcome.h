#pragma once

#include "wizards/common/WelcomePage.h"

namespace zemwizcommon {
class clsSettings;
}

namespace zembackup {

// The first page: the welcome document and "Do not show this page again.", which Next stores
// in the wizard's settings. The settings are not owned.
class ctlWPGWelcome final : public zemwizcommon::WelcomePage
{
    Q_OBJECT

public:
    ctlWPGWelcome(zempagehost::Framework *framework, zemwizcommon::clsSettings *settings,
                  QWidget *parent = nullptr);

protected:
    QByteArray WelcomeDocument() const override;
    void SetWelcomeButtons() override;
};

} // namespace zembackup
