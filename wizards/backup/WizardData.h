#pragma once

#include "objects/backup/BackupConstants.h"
#include "wizards/common/WizardDatabase.h"

#include <QString>

#include <memory>

namespace zemobjects {
class Medium;
}

namespace zembackup {

enum BackupCommandConstants { bacCmdNone = 0, bacCmdStart = 1, bacCmdReplace = 2, bacCmdIgnore = 3 };

// The backup wizard's state, shared by its window and all its pages.
class WizardData final : public zemwizcommon::WizardDatabase
{
public:
    WizardData();
    ~WizardData() override;

    bool ShowConnect = false;
    bool ShowDBState = false;
    // 0 complete, 1 incremental, 2 log (also for the automatic log task), 3 nothing chosen.
    qint32 BackupType = 0;
    QString BackupTypeText;
    bool AutoLog = false;
    bool BackupForPage = false;
    qint32 BackupFor = 0;
    QString BackupForText;
    BackupCommandConstants BackupCommand = bacCmdNone;
    bool InitMedia = false;
    std::shared_ptr<zemobjects::Medium> Medium;

    // Clears the choices of a backup action; the route flags and the session stay.
    void Reset();
};

} // namespace zembackup
