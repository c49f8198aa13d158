#pragma once

#include "wizards/common/WelcomePage.h"

namespace zemconfigurator {

// The first page: what the wizard does, and "Do not show this page again.", which Next stores
// in the wizard's settings. The settings are not owned.
class ctlWPGWelcome final : public zemwizcommon::WelcomePage
{
    Q_OBJECT

public:
    ctlWPGWelcome(zempagehost::Framework *framework, zemwizcommon::clsSettings *settings,
                  QWidget *parent = nullptr);

    // The welcome document, RTF in code page 1252.
    static QByteArray WelcomeRtf();

protected:
    QByteArray WelcomeDocument() const override { return WelcomeRtf(); }
    void SetWelcomeButtons() override;
};

} // namespace zemconfigurator
