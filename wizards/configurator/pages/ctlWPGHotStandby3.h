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

// Starting and stopping standby instances (page 13): the standbys with their state as last
// read; a STANDBY node may be marked to go OFFLINE, an OFFLINE node to go STANDBY. Nothing is
// sent here: Next writes the marks into the task's action list. The state and the resource
// are not owned.
class ctlWPGHotStandby3 final : public zemwizcommon::WizardPage
{
    Q_OBJECT

public:
    ctlWPGHotStandby3(zempagehost::Framework *framework, WizardData *data,
                      zemassets::Resource *resource, QWidget *parent = nullptr);
    ~ctlWPGHotStandby3() override;

    void ShowPage(bool &Cancel) override;
    bool InitPage();
    void NextClick(bool &Cancel) override;
    // The toolbar's buttons by key: "OFFLINE", "STANDBY".
    void tbrHotStandby_ButtonClick(const QString &key);
    bool MarkedAny() const;

    platform::controls::ListView *lvwHotStandby = nullptr;
    QToolBar *tbrHotStandby = nullptr;
    QAction *cmdOffline = nullptr;
    QAction *cmdStandby = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void Mark(qint32 mark);
    int StateIcon(const platform::controls::ListItem &row) const;
    qint32 RowState(const platform::controls::ListItem &row) const;
    void SetFrameworkButtons();
    void AutoSize();
    void ArrangeControls();

    WizardData *m_data = nullptr;
    zemassets::Resource *m_resource = nullptr;
};

} // namespace zemconfigurator
