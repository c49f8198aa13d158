#pragma once

#include "wizards/common/WizardWindow.h"
#include "wizards/maintenance/modRouter.h"

#include <memory>

namespace zemwizcommon {
class ConnectTarget;
class ctlWPGDBState;
class ctlWPGType;
} // namespace zemwizcommon

namespace zemmaintenance {

class MaintenanceDBState;
class WizardData;
class ctlWPGCheckData;
class ctlWPGCheckDataAdmin;
class ctlWPGCheckDataOnline;
class ctlWPGCheckDataTable;
class ctlWPGFinish;
class ctlWPGState;

// The maintenance wizard's window: the page frame with its ten pages, the routing of Next and
// Back, and Start, which runs the check with Cancel usable. The state is not owned and
// outlives the window.
class frmMain final : public zemwizcommon::WizardWindow
{
    Q_OBJECT

public:
    frmMain(const zemwizcommon::WizardContext &context, WizardData *data,
            QWidget *parent = nullptr);
    ~frmMain() override;

    zempagehost::Framework *frwMaintenance = nullptr;
    zemwizcommon::ctlWPGDBState *pgcDBState = nullptr;
    zemwizcommon::ctlWPGType *pgcType = nullptr;
    ctlWPGCheckData *pgcCheckData = nullptr;
    ctlWPGCheckDataOnline *pgcCheckDataOnline = nullptr;
    ctlWPGCheckDataAdmin *pgcCheckDataAdmin = nullptr;
    ctlWPGCheckDataTable *pgcCheckDataTable = nullptr;
    ctlWPGState *pgcState = nullptr;
    ctlWPGFinish *pgcFinish = nullptr;

    modRouter::RouteState RouteStateNow();

protected:
    zemwizcommon::WizardRoute RouteOf(zemwizcommon::WizardRouteEvent event,
                                      qint32 current) override;
    bool RunAction(int action) override;
    void ShowPageOf(qint32 index, bool &Cancel) override;
    void NextClickOf(qint32 current, bool &Cancel) override;
    void BackClickOf(qint32 current, bool &Cancel) override;
    void UserClickOf(qint32 current, bool &Cancel) override;

private:
    // The page table; in frmMain_pages.cpp.
    void CreatePages();
    // Opens the session and shows the page that follows; the connect page when it fails.
    void OpenSessionAndGo();

    WizardData *m_data = nullptr;
    std::unique_ptr<zemwizcommon::ConnectTarget> m_connectTarget;
    std::unique_ptr<MaintenanceDBState> m_stateRule;
};

} // namespace zemmaintenance
