#pragma once

#include "wizards/maintenance/MaintenanceConstants.h"

#include <QString>

#include <memory>

namespace platform::ipc {
class InstanceNotifier;
}
namespace zemobjects {
class Database;
}

namespace zemmaintenance {

// The consistency check the wizard runs: the whole database in ONLINE or, clearing the
// converter, in ADMIN, or one table. Run opens the sub-session the server needs for the check
// (from 7.5 the database session, below it the utility session for the whole database and the
// SQL session for a table) and releases it again, also after a failure or a cancel. One per
// WizardData; the session and the notifier are not owned.
class CheckData final
{
public:
    std::shared_ptr<zemobjects::Database> Database;
    KTXCheckDataConstants Setting = ktxCheckDataOnline;
    bool InitCheckDataOnline = false;
    bool InitCheckDataAdmin = false;
    bool InitCheckDataTable = false;
    // A successful run ends the wizard instead of showing the result page (automation).
    bool CloseWizard = false;
    // "owner.table" or "table".
    QString Tablename;
    bool Extended = false;
    bool ExceptIndex = false;
    bool WithLongCheck = false;
    bool Catalog = false;
    bool Restart = false;

    // True on success; else the reason is in the session's LastError.
    bool Run();

    // Where the refresh after a restart is announced; may be null.
    void SetNotifier(platform::ipc::InstanceNotifier *notifier) { m_notifier = notifier; }

private:
    enum SubSession { subDatabase, subUtility, subSql };
    SubSession NeededSubSession() const;
    bool OpenSubSession(SubSession session);
    void ReleaseSubSession(SubSession session);
    bool RunCheck();

    platform::ipc::InstanceNotifier *m_notifier = nullptr;
};

} // namespace zemmaintenance
