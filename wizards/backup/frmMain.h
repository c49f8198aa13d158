#pragma once

#include "wizards/backup/modRouter.h"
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
// Back, the User button and Cancel. Everything it is handed is not owned and outlives it.
class frmMain final : public QWidget
{
    Q_OBJECT

public:
    struct Context
    {
        WizardData *data = nullptr;
        zemwizcommon::clsSettings *settings = nullptr;
        zemassets::Resource *resource = nullptr;
        platform::ipc::InstanceNotifier *notifier = nullptr;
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

    zempagehost::Framework *frwBackup = nullptr;
    // The control of a page number (1 to 13); null outside.
    zemwizcommon::WizardPage *Page(qint32 number) const;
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
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CreatePages();

    void Form_KeyDown(int &KeyCode, int &Shift);
    void Form_Unload();
    void frwBackup_ShowPageBefore(qint32 Index, bool &Cancel);
    void frwBackup_NextClickBefore(bool &Cancel);
    void frwBackup_BackClickBefore(bool &Cancel);
    void frwBackup_UserClickBefore(bool &Cancel);
    void frwBackup_CancelClickBefore(bool &Cancel);
    void frwBackup_CloseClick();

    // Takes the route: runs its action and shows its page as the action allows.
    void Go(const modRouter::Route &route);
    // Opens the session and shows the page that follows; the connect page when it fails.
    void OpenSessionAndGo();
    // Runs a save step of a page with the progress page shown and shows the page its result
    // leads to.
    void RunSaveStep(qint32 from);
    // The Cancel button's decision; true when it refused.
    bool CancelDecision();
    void BeginStep();
    void EndStep();
    void RefreshInstanceInfo();

    Context m_context;
    std::unique_ptr<zemwizcommon::ConnectTarget> m_connectTarget;
    std::unique_ptr<zemwizcommon::DBStateRule> m_stateRule;
    std::array<zemwizcommon::WizardPage *, modRouter::PageCount + 1> m_pages{};
    bool m_loaded = false;
    bool m_registering = false;
    bool m_unloaded = false;
    bool m_closing = false; // the Cancel button decided already
    zemwizcommon::WizardKeyRouter m_keyRouter;
};

} // namespace zembackup
