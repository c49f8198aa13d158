// The page table of the window: which control serves which page number.

#include "wizards/backup/frmMain.h"

#include "controls/pagehost/Framework.h"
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
#include "wizards/common/DatabaseConnect.h"
#include "wizards/common/ctlWPGConnect.h"
#include "wizards/common/ctlWPGDBState.h"

namespace zembackup {

// Builds the pages once, from the constructor, after frwBackup is set. The frame is passed to each
// page both as its host and as its Qt parent, so Qt deletes the pages and the pgc pointers own
// nothing.
void frmMain::CreatePages()
{
    zempagehost::Framework *frame = frwBackup;
    WizardData *data = m_data;
    zemassets::Resource *resource = Context().resource;
    platform::ipc::InstanceNotifier *notifier = Context().notifier;
    // The lambda asks the data for its database at each use, so the connect page follows the
    // current one instead of keeping its own.
    m_connectTarget
        = std::make_unique<zemwizcommon::DatabaseConnect>([data] { return data->Database(); });
    // The window owns the rule and the connect target; the pages receive plain pointers, so both
    // must exist before the pages are built.
    m_stateRule = std::make_unique<BackupDBState>(data, Context().refreshInstanceInfo);

    pgcDBState = new zemwizcommon::ctlWPGDBState(frame, m_stateRule.get(), resource, notifier,
                                                 frame);
    pgcBackupType = new ctlWPGBackupType(frame, data, frame);
    pgcBackupMedia = new ctlWPGBackupMedia(frame, data, resource, frame);
    pgcBackupStart = new ctlWPGBackupStart(frame, data, frame);
    pgcBackupState = new ctlWPGBackupState(frame, data, frame);
    pgcBackupReady = new ctlWPGBackupReady(frame, data, notifier, frame);
    pgcBackupReplace = new ctlWPGBackupReplace(frame, data, frame);
    pgcBackupError = new ctlWPGBackupError(frame, data, resource, frame);
    pgcBackupCanceled = new ctlWPGBackupCanceled(frame, data, resource, frame);
    pgcBackupAutoLog = new ctlWPGBackupAutoLog(frame, data, frame);

    // The numbers must agree with modRouter and with the page constants and literals in
    // frmMain.cpp: Next is passed to pages 1 to 6, and 8 to 12 are progress, result, replace,
    // error and canceled. Pages 1, 2 and 5 have no member and are reached by number.
    SetPage(1, new ctlWPGWelcome(frame, Context().settings, frame));
    SetPage(2, new zemwizcommon::ctlWPGConnect(frame, m_connectTarget.get(), frame));
    SetPage(3, pgcDBState);
    SetPage(4, pgcBackupType);
    SetPage(5, new ctlWPGBackupFor(frame, data, frame));
    SetPage(6, pgcBackupMedia);
    SetPage(7, pgcBackupStart);
    SetPage(8, pgcBackupState);
    SetPage(9, pgcBackupReady);
    SetPage(10, pgcBackupReplace);
    SetPage(11, pgcBackupError);
    SetPage(12, pgcBackupCanceled);
    SetPage(13, pgcBackupAutoLog);
}

} // namespace zembackup
