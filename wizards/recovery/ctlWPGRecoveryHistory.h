#pragma once

#include "wizards/common/WizardPage.h"

#include <memory>

namespace zemassets {
class Resource;
}
namespace zemcommands {
class CommandList;
}
namespace zemobjects {
class HistoryItem;
}
namespace zemviews {
class ZEMDocHistory;
}

namespace zemrecovery {

class WizardData;

// The complete data backup to restore, picked in the backup history; Next plans the restore
// from it (with its incremental backups). The state and the resource are not owned.
class ctlWPGRecoveryHistory final : public zemwizcommon::WizardPage
{
    Q_OBJECT

public:
    ctlWPGRecoveryHistory(zempagehost::Framework *framework, WizardData *data,
                          zemassets::Resource *resource, QWidget *parent = nullptr);
    ~ctlWPGRecoveryHistory() override;

    void Init() override;
    void ShowPage(bool &Cancel) override;
    void NextClick(bool &Cancel) override;
    void CleanUp() override;

    std::shared_ptr<zemobjects::HistoryItem> CurrentItem() const { return m_current; }

    zemviews::ZEMDocHistory *docHistory = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void InitPage();
    void SetFrameworkButtons();
    void ItemClicked(zemobjects::HistoryItem *item);

    WizardData *m_data = nullptr;
    std::shared_ptr<zemcommands::CommandList> m_commands;
    std::shared_ptr<zemobjects::HistoryItem> m_current;
    bool m_histLost = false;
};

} // namespace zemrecovery
