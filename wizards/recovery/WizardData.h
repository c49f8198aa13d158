#pragma once

#include "wizards/common/WizardDatabase.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>

namespace zemobjects {
class Database;
class HistoryItem;
class Medium;
class RestoreItem;
} // namespace zemobjects

namespace zemrecovery {

enum RecoveryModeConstants { remNormal = 0, remInitialize = 1, remCheckBackup = 2 };
enum RecoveryTypeConstants { retLast = 0, retSelect = 1, retMedium = 2, retContinue = 3 };
enum RecoveryCommandConstants {
    recCmdNone = 0,
    recCmdStart = 1,
    recCmdContinue = 2,
    recCmdReplace = 3,
    recCmdIgnore = 4,
    recCmdRestart = 5,
};

// What the check of a step's medium found when it differs from the server's definition.
struct MediumDifference
{
    std::shared_ptr<zemobjects::Medium> medium;   // the step's medium (from the history)
    std::shared_ptr<zemobjects::Medium> existing; // the server's medium of that name, or null
    bool notExists = false;
    bool wrongType = false;
    bool wrongParallel = false;
    bool wrongLocation = false;
    bool wrongBackupType = false;
    bool wrongDeviceType = false;
    bool wrongToolType = false;
};

// The recovery wizard's state, shared by its window and all its pages; Database() is its
// instance.
class WizardData final : public zemwizcommon::WizardDatabase
{
public:
    WizardData();
    ~WizardData() override;

    RecoveryModeConstants RecoveryMode = remNormal;
    bool NoInitializeMsg = false;
    bool ShowConnect = false;
    bool ShowDBState = false;
    bool InitType = false;
    bool NextType = false;
    RecoveryTypeConstants RecoveryType = retLast;
    QString RecoveryTypeText;
    bool UseUntilDate = false;
    QDateTime UntilDate;
    bool ExternalInfo = false;
    bool InitHistory = false;
    bool NextHistory = false;
    std::shared_ptr<zemobjects::HistoryItem> HistoryItem;
    bool InitSelect = false;
    bool InitExternal = false;
    bool InitMedia = false;
    std::shared_ptr<zemobjects::Medium> Medium;
    bool InitExternalIDs = false;
    bool InitLogNum = false;
    qint32 FirstLogNum = 1;
    bool InitStart = false;
    bool SelectMedium = false;
    bool ErrorReplace = false;
    qint32 ItemCount = 0;
    RecoveryCommandConstants RecoveryCommand = recCmdNone;
    bool CheckMediumCancel = false;
    // The server refused to end a restore step the user stopped: it holds the step, which
    // only a cancel ends, so the error page offers nothing else.
    bool StoppedStepHeld = false;
    // The server would neither say whether it holds the restore nor end it.
    bool HeldUnknown = false;
    // The server holds a restore that no step of this run sent, and the user left it there:
    // the wizard's Cancel ends it.
    bool RestoreHeldOnServer = false;

    // True when the medium of the active restore step may be used; a step whose medium
    // differs from the server's definition is put to the medium dialog.
    bool CheckActRestoreItem();

    // The dialog that settles a difference: true when the restore may go on. Without one,
    // a medium the server lacks is created from the history and any other difference keeps
    // the server's definition.
    using CheckMediumDialog = std::function<bool(const MediumDifference &)>;
    void SetCheckMediumDialog(CheckMediumDialog dialog) { m_checkMedium = std::move(dialog); }

private:
    bool SettleDifference(const MediumDifference &difference);

    CheckMediumDialog m_checkMedium;
};

} // namespace zemrecovery
