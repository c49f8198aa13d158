#pragma once

#include "wizards/common/WelcomePage.h"

namespace zeminstaller {

class Wizard;

// The first page: the welcome text of the creation type and "Do not show this page again.",
// which Next stores in the wizard's settings. The engine and the settings are not owned.
class ctlWPGWelcome final : public zemwizcommon::WelcomePage
{
    Q_OBJECT

public:
    ctlWPGWelcome(zempagehost::Framework *framework, Wizard *wizard, QWidget *parent = nullptr);

protected:
    QByteArray WelcomeDocument() const override;
    void SetWelcomeButtons() override;

private:
    Wizard *m_wizard = nullptr;
};

} // namespace zeminstaller
