#pragma once

#include "wizards/installer/modRouter.h"
#include "wizards/common/WizardKeyRouter.h"

#include <QWidget>

#include <array>
#include <functional>
#include <memory>

namespace platform::ipc {
class InstanceNotifier;
}
namespace zemassets {
class Resource;
}
namespace zempagehost {
class Framework;
}
namespace zemwizcommon {
class WizardPage;
class clsSettings;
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
// Everything it is handed is not owned and outlives the window.
class frmMain final : public QWidget
{
    Q_OBJECT

public:
    struct Context
    {
        Wizard *wizard = nullptr;
        zemwizcommon::clsSettings *settings = nullptr;
        zemassets::Resource *resource = nullptr;
        platform::ipc::InstanceNotifier *notifier = nullptr;
        // Where the "Templates" folder is; empty: the program's folder.
        QString programFolder;
        // Redraws the frame's instance line.
        std::function<void()> refreshInstanceInfo;
        // Called as the last step of unloading.
        std::function<void()> closed;
    };

    explicit frmMain(const Context &context, QWidget *parent = nullptr);
    ~frmMain() override;

    // Registers the pages and shows the first one.
    void Load();
    bool Loaded() const { return m_loaded; }

    zempagehost::Framework *frwInstallation = nullptr;
    // The control of a page number (1 to 24); null outside.
    zemwizcommon::WizardPage *Page(qint32 number) const;
    ctlWPGWelcome *pgcWelcome = nullptr;
    ctlWPGTemplates *pgcTemplates = nullptr;
    ctlWPGMedia *pgcMedia = nullptr;
    ctlWPGState *pgcState = nullptr;
    ctlWPGFinished *pgcFinished = nullptr;

    // The routing fields of the engine as they stand now.
    modRouter::RouteState RouteStateNow() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The page table; in frmMain_pages.cpp.
    void CreatePages();

    void Form_KeyDown(int &KeyCode, int &Shift);
    bool Form_QueryUnload();
    void Form_Unload();
    void frwInstallation_ShowPageBefore(qint32 Index, bool &Cancel);
    void frwInstallation_NextClickBefore(bool &Cancel);
    void frwInstallation_BackClickBefore(bool &Cancel);
    void frwInstallation_UserClickBefore(bool &Cancel);
    void frwInstallation_CancelClickBefore(bool &Cancel);
    void frwInstallation_CloseClick();

    bool ConnectForInitialize();
    void StartFromTemplates(bool &Cancel);
    void StartFromSummary(bool &Cancel);
    void FinishAndStartRecovery(bool &Cancel);
    void StartRun(zemwizcommon::WizardPage *page, bool &Cancel);
    // Takes the route: runs its action and shows its page as the action allows.
    void Go(const modRouter::Route &route);
    // Disables the window for a step and enables it again afterwards.
    void BeginStep();
    void EndStep();
    // The Cancel button's rule; false when it refuses.
    bool CancelRule();

    Context m_context;
    std::unique_ptr<zemwizcommon::ConnectTarget> m_connectTarget;
    std::unique_ptr<zemwizcommon::DBStateRule> m_stateRule;
    std::array<zemwizcommon::WizardPage *, modRouter::PageCount + 1> m_pages{};
    bool m_loaded = false;
    bool m_registering = false;
    bool m_unloaded = false;
    bool m_closing = false; // closing was asked for from a button
    // The key the window saw last, to see it once while it travels up to the parents.
    zemwizcommon::WizardKeyRouter m_keyRouter;
};

} // namespace zeminstaller
