#pragma once

#include "wizards/common/WizardPage.h"

#include <QDateTime>

#include <array>

class QRadioButton;

namespace zemrecovery {

class WizardData;
class ctlUntilTime;

// What to restore (in check mode: to check): the last complete data backup, one from the
// history, a medium, or the continuation of an interrupted restore, and the until time. The
// first show asks what the instance and its history allow; Next prepares the plan. The state
// is not owned.
class ctlWPGRecoveryType final : public zemwizcommon::WizardPage
{
    Q_OBJECT

public:
    ctlWPGRecoveryType(zempagehost::Framework *framework, WizardData *data,
                       QWidget *parent = nullptr);

    // Bit n set: type n can be chosen in this build of the wizard (its pages exist).
    void SetOfferedTypes(quint32 types) { m_offered = types; }

    void ShowPage(bool &Cancel) override;
    void NextClick(bool &Cancel) override;
    bool InitPage();
    // The chosen type; -1 when no option can be chosen.
    int ChosenType() const { return m_chosen; }

    std::array<QRadioButton *, 4> optType{};
    ctlUntilTime *ctlUntil = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void ArrangeControls();
    void SetFrameworkButtons();
    // The option to preselect: the preferred one when it can be chosen, else the first that
    // can; -1 when none can.
    int Preselect(int preferred) const;
    void Choose(int index);

    WizardData *m_data = nullptr;
    quint32 m_offered = 0xF;
    int m_chosen = 0;
    bool m_histLost = false;
};

} // namespace zemrecovery
