#pragma once

#include "wizards/common/WizardWindow.h"
#include "wizards/recovery/RecoveryMediumCheck.h"
#include "wizards/recovery/RecoveryPage_p.h"
#include "wizards/recovery/modRouter.h"

#include <memory>

namespace zemwizcommon {
class DatabaseConnect;
class ctlWPGDBState;
} // namespace zemwizcommon

namespace zemrecovery {

class RecoveryDBState;
class WizardData;
class ctlWPGRecoveryCanceled;
class ctlWPGRecoveryContinue;
class ctlWPGRecoveryError;
class ctlWPGRecoveryExternal;
class ctlWPGRecoveryHistory;
class ctlWPGExternalIDs;
class ctlWPGRecoveryItems;
class ctlWPGRecoveryLogNum;
class ctlWPGRecoveryMedia;
class ctlWPGRecoveryReady;
class ctlWPGRecoveryReplace;
class ctlWPGRecoverySelect;
class ctlWPGRecoveryStart;
class ctlWPGRecoveryState;
class ctlWPGRecoveryType;

// The recovery wizard's window: the page frame with its seventeen pages, the one restore item
// list, the routing of every button and the restore-result driver after each restore command.
// The state is not owned.
class frmMain final : public zemwizcommon::WizardWindow
{
    Q_OBJECT

public:
    frmMain(const zemwizcommon::WizardContext &context, WizardData *data,
            QWidget *parent = nullptr);
    ~frmMain() override;

    WizardData *Data() const { return m_data; }
    // The caption by the recovery mode.
    void SetCaption();
    modRouter::RouteState RouteStateNow();
    // The page that the answer of the last restore command leads to (0: the progress page
    // stays).
    qint32 RunRestoreResult();

    ctlWPGRecoveryItems *pgcRecoveryItems = nullptr;
    zemwizcommon::ctlWPGDBState *pgcDBState = nullptr;
    ctlWPGRecoveryType *pgcRecoveryType = nullptr;
    ctlWPGRecoveryHistory *pgcRecoveryHistory = nullptr;
    ctlWPGRecoverySelect *pgcRecoverySelect = nullptr;
    ctlWPGRecoveryExternal *pgcRecoveryExternal = nullptr;
    ctlWPGRecoveryMedia *pgcRecoveryMedia = nullptr;
    ctlWPGExternalIDs *pgcRecoveryExternalIDs = nullptr;
    ctlWPGRecoveryLogNum *pgcRecoveryLogNum = nullptr;
    ctlWPGRecoveryStart *pgcRecoveryStart = nullptr;
    ctlWPGRecoveryState *pgcRecoveryState = nullptr;
    ctlWPGRecoveryContinue *pgcRecoveryContinue = nullptr;
    ctlWPGRecoveryReplace *pgcRecoveryReplace = nullptr;
    ctlWPGRecoveryReady *pgcRecoveryReady = nullptr;
    ctlWPGRecoveryError *pgcRecoveryError = nullptr;
    ctlWPGRecoveryCanceled *pgcRecoveryCanceled = nullptr;

    // Asks how to go on with a step whose medium differs from the server's definition.
    MediumCheckDialog MediumCheck;

    // The pages whose controls are built; the others are passed over.
    static constexpr quint32 BuiltPages = (1u << 1) | (1u << 2) | (1u << 3) | (1u << 4)
                                          | (1u << 5) | (1u << 6) | (1u << 7) | (1u << 8) | (1u << 9) | (1u << 10)
                                          | (1u << 11) | (1u << 12) | (1u << 13) | (1u << 14)
                                          | (1u << 15) | (1u << 16) | (1u << 17);

protected:
    int LogoImage() const override;
    std::shared_ptr<zemobjects::Database> Database() const override;
    zemwizcommon::WizardRoute FirstRoute() override;
    zemwizcommon::WizardRoute NextRoute(qint32 current) override;
    zemwizcommon::WizardRoute BackRoute(qint32 current) override;
    zemwizcommon::WizardRoute User2Route(qint32 current) override;
    bool RunAction(int action) override;
    void ShowPageOf(qint32 index, bool &Cancel) override;
    void NextClickOf(qint32 current, bool &Cancel) override;
    void UserClickOf(qint32 page, bool &Cancel) override;
    bool RefuseCancel() override;
    void UnloadSession() override;

private:
    void CreatePages();
    static zemwizcommon::WizardRoute Of(const modRouter::Route &route);
    // The announcement of the instance after its restore ended on the server.
    void AfterRestoreCancel();
    // Ends a restore the user stopped on the server: the canceled page, or the error page when
    // the server did not end it.
    qint32 EndRestore();

    WizardData *m_data = nullptr;
    ItemsHost m_items;
    std::unique_ptr<zemwizcommon::DatabaseConnect> m_connect;
    std::unique_ptr<RecoveryDBState> m_stateRule;
};

} // namespace zemrecovery
