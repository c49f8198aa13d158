#pragma once

#include "wizards/common/WizardPage.h"

#include <array>

class QRadioButton;

namespace zemlabel {
class Label;
}

namespace zemconfigurator {

class WizardData;

// The choice of the log setting to change: log mode, overwrite mode or redo log management,
// each offered as far as the instance's release has it, with its explanation below it. The
// state is not owned.
class ctlWPGLogSettings final : public zemwizcommon::WizardPage
{
    Q_OBJECT

public:
    ctlWPGLogSettings(zempagehost::Framework *framework, WizardData *data,
                      QWidget *parent = nullptr);

    void ShowPage(bool &Cancel) override;
    // Offers the options of the connected release and moves the selection off a disabled one.
    void InitPage();
    void NextClick(bool &Cancel) override;

    std::array<QRadioButton *, 3> optLogSetting{};
    std::array<zemlabel::Label *, 3> lblInfo{};
    // The option selected last.
    int SelectedIndex() const { return m_selected; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void Select(int index);
    void ArrangeControls();

    WizardData *m_data = nullptr;
    int m_selected = 0;
    // Whether the release offers each option (the options read as disabled while the window
    // is, during a step).
    std::array<bool, 3> m_offered{true, true, true};
};

} // namespace zemconfigurator
