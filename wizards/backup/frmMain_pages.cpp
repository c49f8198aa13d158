// The page table of the window: which control serves which page number.

#include "wizards/backup/frmMain.h"

#include "controls/pagehost/Framework.h"
#include "wizards/backup/BackupConnect.h"
#include "wizards/backup/BackupDBState.h"
#include "wizards/backup/ctlWPGBackupAutoLog.h"
#include "wizards/backup/ctlWPGBackupFor.h"
#include "wizards/backup/ctlWPGBackupMedia.h"
#include "wizards/backup/ctlWPGBackupNotice.h"
#include "wizards/backup/ctlWPGBackupReady.h"
#include "wizards/backup/ctlWPGBackupReplace.h"
#include "wizards/backup/ctlWPGBackupStart.h"
#include "wizards/backup/ctlWPGBackupState.h"
#include "wizards/backup/ctlWPGBackupType.h"
#include "wizards/backup/ctlWPGWelcome.h"
#include "wizards/common/ctlWPGConnect.h"
#include "wizards/common/ctlWPGDBState.h"

namespace zembackup {

void frmMain::CreatePages()
{
    zempagehost::Framework *frame = frwBackup;
    WizardData *data = m_context.data;
    zemassets::Resource *resource = m_context.resource;
    m_connectTarget = std::make_unique<BackupConnect>(data);
    m_stateRule = std::make_unique<BackupDBState>(data, m_context.refreshInstanceInfo);

    pgcDBState = new zemwizcommon::ctlWPGDBState(frame, m_stateRule.get(), resource,
                                                 m_context.notifier, frame);
    pgcBackupType = new ctlWPGBackupType(frame, data, frame);
    pgcBackupMedia = new ctlWPGBackupMedia(frame, data, resource, frame);
    pgcBackupStart = new ctlWPGBackupStart(frame, data, frame);
    pgcBackupState = new ctlWPGBackupState(frame, data, frame);
    pgcBackupReady = new ctlWPGBackupReady(frame, data, m_context.notifier, frame);
    pgcBackupReplace = new ctlWPGBackupReplace(frame, data, frame);
    pgcBackupError = new ctlWPGBackupError(frame, data, resource, frame);
    pgcBackupCanceled = new ctlWPGBackupCanceled(frame, data, resource, frame);
    pgcBackupAutoLog = new ctlWPGBackupAutoLog(frame, data, frame);

    m_pages[1] = new ctlWPGWelcome(frame, m_context.settings, frame);
    m_pages[2] = new zemwizcommon::ctlWPGConnect(frame, m_connectTarget.get(), frame);
    m_pages[3] = pgcDBState;
    m_pages[4] = pgcBackupType;
    m_pages[5] = new ctlWPGBackupFor(frame, data, frame);
    m_pages[6] = pgcBackupMedia;
    m_pages[7] = pgcBackupStart;
    m_pages[8] = pgcBackupState;
    m_pages[9] = pgcBackupReady;
    m_pages[10] = pgcBackupReplace;
    m_pages[11] = pgcBackupError;
    m_pages[12] = pgcBackupCanceled;
    m_pages[13] = pgcBackupAutoLog;
}

} // namespace zembackup
