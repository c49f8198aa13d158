#pragma once

#include "wizards/installer/modRouter.h"
#include "wizards/common/WizardWindow.h"

#include <memory>

namespace zemwizcommon {
class ConnectTarget;
class DBStateRule;
} // namespace zemwizcommon

namespace zeminstaller {

class Wizard;
class ctlWPGFinished;
class ctlWPGMedia;
class ctlWPGState;
class ctlWPGTemplates;
class ctlWPGWelcome;

// The installation wizard's window: the page frame with its 24 pages, the routing of Next,
// Back and the User button, and the close check that can undo a half-finished creation.
// The engine is not owned and outlives the window.
class frmMain final : public zemwizcommon::WizardWindow
{
    Q_OBJECT

public:
    // programFolder: where the "Templates" folder is; empty: the program's folder.
    frmMain(const zemwizcommon::WizardContext &context, Wizard *wizard,
            const QString &programFolder = QString(), QWidget *parent = nullptr);
    ~frmMain() override;

    zempagehost::Framework *frwInstallation = nullptr;
    ctlWPGWelcome *pgcWelcome = nullptr;
    ctlWPGTemplates *pgcTemplates = nullptr;
    ctlWPGMedia *pgcMedia = nullptr;
    ctlWPGState *pgcState = nullptr;
    ctlWPGFinished *pgcFinished = nullptr;

    // The routing fields of the engine as they stand now.
    modRouter::RouteState RouteStateNow() const;

protected:
    zemwizcommon::WizardRoute RouteOf(zemwizcommon::WizardRouteEvent event,
                                      qint32 current) override;
    bool RunAction(int action) override;
    void ShowPageOf(qint32 index, bool &Cancel) override;
    void PageShown(qint32 index) override;
    void NextClickOf(qint32 current, bool &Cancel) override;
    void BackClickOf(qint32 current, bool &Cancel) override;
    void UserClickOf(qint32 current, bool &Cancel) override;
    bool RefuseCancel() override;
    bool RefuseClose() override;
    bool QueryUnload() override;
    void UnloadSession() override {}
    void InitPages() override;
    void CleanUpPages() override;
    void SwitchConsoleOn() override;

private:
    // The page table; in frmMain_pages.cpp.
    void CreatePages();

    bool ConnectForInitialize();
    void StartRun(zemwizcommon::WizardPage *page, bool &Cancel);
    void FinishAndStartRecovery(bool &Cancel);
    // The Cancel button's rule; false when it refuses.
    bool CancelRule();

    Wizard *m_wizard = nullptr;
    QString m_programFolder;
    std::unique_ptr<zemwizcommon::ConnectTarget> m_connectTarget;
    std::unique_ptr<zemwizcommon::DBStateRule> m_stateRule;
};

} // namespace zeminstaller
