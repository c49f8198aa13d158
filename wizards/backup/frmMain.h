#pragma once

#include "wizards/backup/modRouter.h"
#include "wizards/common/WizardWindow.h"

#include <memory>

namespace zemwizcommon {
class ConnectTarget;
class DBStateRule;
class ctlWPGDBState;
} // namespace zemwizcommon

namespace zembackup {

class WizardData;
class ctlWPGBackupAutoLog;
class ctlWPGBackupCanceled;
class ctlWPGBackupError;
class ctlWPGBackupMedia;
class ctlWPGBackupReady;
class ctlWPGBackupReplace;
class ctlWPGBackupStart;
class ctlWPGBackupState;
class ctlWPGBackupType;

// The backup wizard's window: the page frame with its thirteen pages and the routing of Next,
// Back, the User button and Cancel. The state is not owned and outlives the window.
class frmMain final : public zemwizcommon::WizardWindow
{
    Q_OBJECT

public:
    frmMain(const zemwizcommon::WizardContext &context, WizardData *data,
            QWidget *parent = nullptr);
    ~frmMain() override;

    zempagehost::Framework *frwBackup = nullptr;
    zemwizcommon::ctlWPGDBState *pgcDBState = nullptr;
    ctlWPGBackupType *pgcBackupType = nullptr;
    ctlWPGBackupMedia *pgcBackupMedia = nullptr;
    ctlWPGBackupStart *pgcBackupStart = nullptr;
    ctlWPGBackupState *pgcBackupState = nullptr;
    ctlWPGBackupReady *pgcBackupReady = nullptr;
    ctlWPGBackupReplace *pgcBackupReplace = nullptr;
    ctlWPGBackupError *pgcBackupError = nullptr;
    ctlWPGBackupCanceled *pgcBackupCanceled = nullptr;
    ctlWPGBackupAutoLog *pgcBackupAutoLog = nullptr;

    modRouter::RouteState RouteStateNow();

protected:
    zemwizcommon::WizardRoute RouteOf(zemwizcommon::WizardRouteEvent event,
                                      qint32 current) override;
    bool RunAction(int action) override;
    void NextClickOf(qint32 current, bool &Cancel) override;
    void BackClickOf(qint32 current, bool &Cancel) override;
    void UserClickOf(qint32 current, bool &Cancel) override;
    bool RefuseCancel() override;
    bool RefuseClose() override;
    void UnloadSession() override;

private:
    // The page table; in frmMain_pages.cpp.
    void CreatePages();
    // Opens the session and shows the page that follows; the connect page when it fails.
    void OpenSessionAndGo();
    // Runs a save step of a page with the progress page shown and shows the page its result
    // leads to.
    void RunSaveStep(qint32 from);
    // The Cancel decision of the current page; true when it refused.
    bool CancelDecision();

    WizardData *m_data = nullptr;
    std::unique_ptr<zemwizcommon::ConnectTarget> m_connectTarget;
    std::unique_ptr<zemwizcommon::DBStateRule> m_stateRule;
};

} // namespace zembackup
