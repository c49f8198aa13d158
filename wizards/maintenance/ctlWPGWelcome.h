#pragma once

#include "wizards/common/WelcomePage.h"

namespace zemmaintenance {

// The first page: the welcome document and "Do not show this page again.", which Next stores
// in the wizard's settings. The settings are not owned.
class ctlWPGWelcome final : public zemwizcommon::WelcomePage
{
    Q_OBJECT

public:
    ctlWPGWelcome(zempagehost::Framework *framework, zemwizcommon::clsSettings *settings,
                  QWidget *parent = nullptr);

    void ShowPage(bool &Cancel) override;

protected:
    QByteArray WelcomeDocument() const override;
    void SetWelcomeButtons() override;
};

} // namespace zemmaintenance
