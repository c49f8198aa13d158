// Database: opening and closing the session, node views of a hot standby cluster and the list
// of instances on the server.
#include "objects/session/Database.h"

#include "common/modDBName.h"
#include "objects/configuration/HotStandby.h"
#include "objects/configuration/Parameters.h"
#include "objects/session/EnumDatabase.h"
#include "objects/session/EnumDatabases.h"
#include "objects/session/LastError.h"
#include "objects/session/Result.h"
#include "objects/session/SessionErrors_p.h"
#include "objects/session/State.h"
#include "objects/session/Version.h"
#include "objects/session/ZEMInfo.h"
#include "objects/session/ZEMServer.h"
#include "objects/session/modKernel32.h"

#include "platform/basic/Basic.h"

namespace zemobjects {

namespace dbname = zemcommon::modDBName;

bool Database::ReadServerInfo()
{
    const auto info = ZEMInfo();
    if (!info->Refresh(false, false))
        return false;
    SetInstanceTypeStr(info->InstanceType());
    m_os = info->OSType() == u"WIN32" ? zemOSWin32 : zemOSUnix;
    if (m_kernel == zemKernelNone)
        m_kernel = zemKernelFast;
    return true;
}

bool Database::ReadBaseParameters()
{
    Result result;
    if (m_pageSize == 0) {
        if (!Send(QStringLiteral("param_getvalue _PAGE_SIZE"), &result))
            return false;
        m_pageSize = platform::basic::CLng(platform::basic::Val(result.GetLine()));
    }
    if (m_runDirectory.isEmpty()) {
        if (!Send(QStringLiteral("param_getvalue RUNDIRECTORY"), &result))
            return false;
        m_runDirectory = result.GetLine();
    }
    if (Version()->Number() >= zemVersion72) {
        if (!Send(QStringLiteral("param_getvalue INSTANCE_TYPE"), &result))
            return false;
        SetInstanceTypeStr(result.GetLine().toUpper());
    }
    return true;
}

Database::SessionRead Database::ReadSessionData(bool bRefresh, bool withHotStandby)
{
    const auto parameters = Parameters();
    if (!parameters->OpenParams(zemPGNone))
        return SessionRead::Failed;
    const bool opened = ReadServerInfo() && ReadBaseParameters()
                        && (!withHotStandby || HotStandby()->Refresh());
    const bool refreshed = opened && (!bRefresh || State()->Refresh(true));
    if (refreshed)
        return parameters->CloseParams() ? SessionRead::Done : SessionRead::Failed;
    // Nothing may stay half-open on the server: end the parameter session, keeping the error
    // of the step that failed.
    const detail::LastErrorSnapshot error = detail::LastErrorSnapshot::Take(*this);
    parameters->CloseParams();
    error.Restore(*this);
    return opened ? SessionRead::StateFailed : SessionRead::Failed;
}

bool Database::OpenSession(bool bRefresh)
{
    if (m_nodeIndex >= 1) {
        // A node view works on its official database's session and never opens one itself.
        LastError()->SetLibraryError(QStringLiteral("A node view has no session of its own."));
        return false;
    }
    if (!m_session) {
        m_session = std::make_shared<ZEMServer>();
        m_session->SetDatabase(this);
    }
    m_session->SetConsole(m_console);
    m_session->SetConsoleLevel(m_consoleLevel);
    if (IsLocal())
        m_computerName = modKernel32::ComputerName();
    if (m_session->IsOpen())
        return true;

    if (!m_session->OpenSession(dbname::MakeServerNameByPort(m_servername, m_port), m_databaseName,
                                m_userName, m_password, QString(), m_encryption)) {
        detail::CopySessionError(*this);
        return false;
    }
    m_connected = true;
    switch (ReadSessionData(bRefresh, true)) {
    case SessionRead::Done:
        return true;
    case SessionRead::StateFailed:
        // Everything the session needs was read: it stays open, so that the caller can show
        // the state's error and refresh again, also when the instance is in trouble.
        return false;
    case SessionRead::Failed:
        break;
    }
    // A half-read session would answer the next OpenSession with True and nothing read.
    CloseSession();
    return false;
}

void Database::ReleaseSession()
{
    if (!m_session)
        return;
    // A node view shares the session of its official database and leaves it open.
    if (m_nodeIndex == 0) {
        m_session->CloseSession();
        m_session->SetDatabase(nullptr);
    }
    m_session.reset();
}

bool Database::CloseSession()
{
    ReleaseSession();
    m_connected = false;
    // The sub-sessions ended with the session; a new one starts without them.
    m_connectedSql = false;
    m_connectedUtil = false;
    m_connectedService = false;
    m_connectedDb = false;
    return true;
}

bool Database::OpenHotstandbyNode(zemobjects::Database *oOfficial, qint32 lNode, bool bRefresh)
{
    if (!oOfficial || lNode < 1)
        return false;
    // The view must never outlive its official database unnoticed: it follows a database
    // that is held by a shared_ptr, as every Database of the library is.
    m_official = oOfficial->weak_from_this();
    if (m_official.expired()) {
        LastError()->SetLibraryError(
            QStringLiteral("The official database of a node view must be a shared object."));
        return false;
    }
    m_nodeIndex = lNode;
    m_session = oOfficial->GetZEMServer();
    const auto hotStandby = oOfficial->HotStandby();
    m_servername
        = hotStandby && lNode <= hotStandby->NodeCount() ? hotStandby->NodeName(lNode) : QString();
    m_databaseName = oOfficial->DatabaseName();
    m_userName = oOfficial->UserName();
    m_password = oOfficial->Password();
    m_encryption = oOfficial->Encryption();
    m_systemname = oOfficial->Systemname();
    m_computerName = m_servername;
    m_connected = oOfficial->Connected();
    if (!m_connected)
        return false;
    return ReadSessionData(bRefresh, false) == SessionRead::Done;
}

bool Database::EnumerateDatabases()
{
    const auto list = EnumDatabases();
    list->Clear();
    bool openedHere = false;
    if (!m_connected) {
        if (!OpenSession(false))
            return false;
        openedHere = true;
    }
    Result result;
    const bool ok = Send(QStringLiteral("db_enum"), &result);
    if (ok)
        list->AddFromReply(result, m_servername, m_port);
    if (openedHere)
        CloseSession();
    return ok;
}

} // namespace zemobjects
