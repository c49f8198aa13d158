#pragma once

#include "wizards/common/WizardPage.h"

#include <array>

class QRadioButton;

namespace zeminstaller {

class Wizard;

// Where the parameters of the instance come from: defaults, another instance, a backup or the
// instance's present ones. The engine is not owned.
class ctlWPGParamInitMode final : public zemwizcommon::WizardPage
{
    Q_OBJECT

public:
    ctlWPGParamInitMode(zempagehost::Framework *framework, Wizard *wizard,
                        QWidget *parent = nullptr);

    void ShowPage(bool &Cancel) override;
    void InitPage();
    void NextClick(bool &Cancel) override;

    // optMode(0) to optMode(3): init, copy, restore, current.
    std::array<QRadioButton *, 4> optMode{};

private:
    Wizard *m_wizard = nullptr;
};

} // namespace zeminstaller
