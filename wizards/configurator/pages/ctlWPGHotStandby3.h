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

// The standby instances with their operational states, where the user marks a STANDBY node to
// be stopped and an OFFLINE node to be started; the marks become the task's actions on Next.
// The state and the resource are not owned.
class ctlWPGHotStandby3 final : public zemwizcommon::WizardPage
{
    Q_OBJECT

public:
    ctlWPGHotStandby3(zempagehost::Framework *framework, WizardData *data,
                      zemassets::Resource *resource, QWidget *parent = nullptr);

    void ShowPage(bool &Cancel) override;
    bool InitPage();
    void NextClick(bool &Cancel) override;

    void MarkOffline();
    void MarkStandby();
    // The mark a row carries (CGWHotStandbyActionConstants).
    static qint32 RowMark(const platform::controls::ListItem &item);

    platform::controls::ListView *lvwHotStandby = nullptr;
    QToolBar *tbrHotStandby = nullptr;
    QAction *btnOffline = nullptr;
    QAction *btnStandby = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void Mark(qint32 mark);
    void SetFrameworkButtons();
    void UpdateToolbar();
    // The node's state value, 0 for a node without a view.
    qint32 NodeState(qint32 node) const;

    WizardData *m_data = nullptr;
    zemassets::Resource *m_resource = nullptr;
};

} // namespace zemconfigurator
