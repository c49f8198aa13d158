#pragma once

#include "wizards/common/WizardPage.h"

#include <array>

namespace zemlabel {
class Label;
}

namespace zemrecovery {

class WizardData;
struct ItemsHost;
class ctlUntilTime;

// The prepared restore with its steps in the item list, the until time once more, and Start,
// which sends the first restore command. Nothing is owned.
class ctlWPGRecoveryStart final : public zemwizcommon::WizardPage
{
    Q_OBJECT

public:
    ctlWPGRecoveryStart(zempagehost::Framework *framework, WizardData *data, ItemsHost *items,
                        QWidget *parent = nullptr);

    void ShowPage(bool &Cancel) override;
    void BackClick(bool &Cancel) override;
    void UserClick(bool &Cancel) override;
    void InitPage();
    qint32 RowsShown() const { return m_rows; }

    std::array<zemlabel::Label *, 2> lblInfo{};
    ctlUntilTime *ctlUntil = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void ArrangeControls();
    void StoreUntil();

    WizardData *m_data = nullptr;
    ItemsHost *m_items = nullptr;
    qint32 m_rows = 0;
    bool m_untilOffered = true;
};

} // namespace zemrecovery
