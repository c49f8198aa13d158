/*
 * Runs one consistency check on the wizard's session. Run validates the request, opens the single
 * sub-session the server release and the setting call for, checks, and releases it before any
 * restart. The private helpers use the session without testing it, so they rely on Run having
 * refused a null one.
 */
#include "wizards/maintenance/CheckData.h"

#include "objects/catalog/CheckData.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "objects/session/Version.h"
#include "platform/ipc/InstanceNotifier.h"
#include "wizards/maintenance/modTableName.h"

namespace zemmaintenance {

CheckData::SubSession CheckData::NeededSubSession() const
{
    if (Database->Version()->Number() >= zemobjects::zemVersion75)
        return subDatabase;
    return Setting == ktxCheckDataTable ? subSql : subUtility;
}

bool CheckData::OpenSubSession(SubSession session)
{
    switch (session) {
    case subDatabase:
        return Database->DBConnect();
    case subUtility:
        return Database->UtilConnect();
    case subSql:
        return Database->SQLConnect();
    }
    return false;
}

// Copies the error by value and writes it back last, so nothing the release leaves there survives.
void CheckData::ReleaseSubSession(SubSession session)
{
    // The check's own error stays what the run reports.
    const zemobjects::LastError error = *Database->LastError();
    switch (session) {
    case subDatabase:
        Database->DBRelease();
        break;
    case subUtility:
        Database->UtilRelease();
        break;
    case subSql:
        Database->SQLRelease();
        break;
    }
    *Database->LastError() = error;
}

bool CheckData::RunCheck()
{
    const auto checks = Database->CheckData();
    switch (Setting) {
    case ktxCheckDataOnline:
        return checks->CheckDataOnline(Extended, ExceptIndex);
    case ktxCheckDataAdmin:
        return checks->CheckDataAdmin(Extended);
    case ktxCheckDataTable:
        return checks->CheckDataTable(Tablename, Extended, WithLongCheck, Catalog);
    }
    return false;
}

bool CheckData::Run()
{
    // The range test relies on the ADMIN setting lying between the other two. A missing session
    // leaves no place to store a reason.
    if (!Database || Setting < ktxCheckDataOnline || Setting > ktxCheckDataTable)
        return false;
    // Refused before a sub-session is opened, so there is nothing to release.
    if (Setting == ktxCheckDataTable && !modTableName::IsTableName(Tablename)) {
        Database->LastError()->SetLibraryError(modTableName::RefusalText(Tablename));
        return false;
    }
    const SubSession session = NeededSubSession();
    if (!OpenSubSession(session))
        return false;
    const bool checked = RunCheck();
    ReleaseSubSession(session);
    // Restart counts only after a successful ADMIN check; otherwise the check's own result is
    // returned.
    if (!checked || Setting != ktxCheckDataAdmin || !Restart)
        return checked;
    // From here the restart decides the result: a good check still returns false when the instance
    // does not come online. The refresh is announced either way.
    const bool online = Database->OnlineDB();
    if (m_notifier)
        m_notifier->AnnounceRefresh(Database->Name());
    return online;
}

} // namespace zemmaintenance
