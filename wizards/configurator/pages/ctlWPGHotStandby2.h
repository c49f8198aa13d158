#pragma once

#include "wizards/common/WizardPage.h"

class QAction;
class QToolBar;

namespace platform::controls {
class ListItem;
class ListView;
} // namespace platform::controls
namespace zemassets {
class Resource;
}

namespace zemconfigurator {

class WizardData;

// The standby instances of the cluster, where the user marks new ones for adding and
// configured ones for removal; the marks become the task's actions on Next. The state and
// the resource are not owned.
class ctlWPGHotStandby2 final : public zemwizcommon::WizardPage
{
    Q_OBJECT

public:
    ctlWPGHotStandby2(zempagehost::Framework *framework, WizardData *data,
                      zemassets::Resource *resource, QWidget *parent = nullptr);

    void ShowPage(bool &Cancel) override;
    bool InitPage();
    void NextClick(bool &Cancel) override;

    void AddStandbyRow();
    void EditStandbyRow();
    void DeleteStandbyRow();
    // The action a row carries (CGWHotStandbyActionConstants).
    static qint32 RowAction(const platform::controls::ListItem &item);

    platform::controls::ListView *lvwHotStandby = nullptr;
    QToolBar *tbrHotStandby = nullptr;
    QAction *btnAdd = nullptr;
    QAction *btnProperties = nullptr;
    QAction *btnDelete = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void SetFrameworkButtons();
    int StateIcon(qint32 node) const;
    void Finish();

    WizardData *m_data = nullptr;
    zemassets::Resource *m_resource = nullptr;
    bool m_mouseDownOnRow = false;
};

} // namespace zemconfigurator
