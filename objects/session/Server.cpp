/*
 * Runs server-wide commands over a ZEMServer session and turns the replies into lists, server
 * information and LastError. The enumerations and GetInfos use a session that is already open, or
 * open one for the call and close it again; checking a logon, creating and dropping replace an
 * open session with one of their own. m_sessionOpen tells whether a session can be used, while
 * m_session also keeps the reason of a failed open. An error must therefore be copied into
 * LastError before the session is closed, because closing drops the object that holds it.
 */
#include "objects/session/Server.h"

#include "common/modDBName.h"
#include "objects/session/EnumDatabase.h"
#include "objects/session/EnumDatabases.h"
#include "objects/session/EnumInstallation.h"
#include "objects/session/EnumInstallations.h"
#include "objects/session/LastError.h"
#include "objects/session/Result.h"
#include "objects/session/Version.h"
#include "objects/session/ZEMInfo.h"
#include "objects/session/ZEMServer.h"
#include "objects/session/ZEMServerConstants.h"

#include "platform/basic/Basic.h"

namespace zemobjects {

namespace dbname = zemcommon::modDBName;
namespace basic = platform::basic;

namespace {

const QString LocalServer = QStringLiteral("<Local>");
const QString NotCheckableText
    = QStringLiteral("The server cannot check the logon of an operating-system user.");


// Closes a session that the method opened itself, also on every early return.
class OwnSessionGuard
{
public:
    // With opened false the guard does nothing, so a method called from another one leaves its
    // caller's session open.
    OwnSessionGuard(Server &server, bool opened) : m_server(server), m_opened(opened) {}
    ~OwnSessionGuard()
    {
        if (m_opened)
            m_server.CloseSession();
    }

private:
    Server &m_server;
    bool m_opened;
};

} // namespace

Server::Server() = default;

Server::~Server()
{
    if (m_session)
        m_session->CloseSession();
}

QString Server::Name() const
{
    return dbname::MakeServerNameByPort(m_servername, m_port);
}

void Server::SetName(const QString &name)
{
    // A host followed by something that is no port, such as "host:abc", stays whole and leaves
    // m_port as it was.
    dbname::SplitServerName(name, m_servername, m_port);
    if (m_servername.isEmpty())
        m_servername = LocalServer;
}

bool Server::IsLocal() const
{
    // The comparison ignores case, so "<local>" set by a client counts as local too.
    return m_servername.compare(LocalServer, Qt::CaseInsensitive) == 0;
}

std::shared_ptr<zemobjects::ZEMInfo> Server::ZEMInfo()
{
    if (!m_info) {
        // The type is qualified because inside this class the plain name means the method. The
        // same holds for the other objects made on first use below.
        m_info = std::make_shared<zemobjects::ZEMInfo>();
        m_info->SetParent(this);
    }
    return m_info;
}

std::shared_ptr<zemobjects::Version> Server::Version()
{
    return ZEMInfo()->Version();
}

QString Server::InstRoot()
{
    return ZEMInfo()->InstRoot();
}

void Server::SetInstRoot(const QString &instRoot)
{
    ZEMInfo()->SetInstRoot(instRoot);
}

QString Server::OSType()
{
    return ZEMInfo()->OSType();
}

void Server::SetOSType(const QString &osType)
{
    ZEMInfo()->SetOSType(osType);
}

QString Server::OSName()
{
    return ZEMInfo()->OSName();
}

void Server::SetOSName(const QString &osName)
{
    ZEMInfo()->SetOSName(osName);
}

QString Server::OSString()
{
    const QString osType = OSType();
    return osType.isEmpty() ? OSName() : OSName() + QStringLiteral(" (") + osType + u')';
}

std::shared_ptr<zemobjects::EnumInstallations> Server::EnumInstallations()
{
    if (!m_installations)
        m_installations = std::make_shared<zemobjects::EnumInstallations>();
    return m_installations;
}

std::shared_ptr<zemobjects::EnumDatabases> Server::EnumDatabases()
{
    if (!m_databases)
        m_databases = std::make_shared<zemobjects::EnumDatabases>();
    return m_databases;
}

std::shared_ptr<zemobjects::LastError> Server::LastError()
{
    if (!m_lastError)
        m_lastError = std::make_shared<zemobjects::LastError>();
    return m_lastError;
}

bool Server::Console() const
{
    // An open session has the current setting; without one the stored value answers.
    return m_session ? m_session->Console() : m_console;
}

void Server::SetConsole(bool console)
{
    if (m_session)
        m_session->SetConsole(console);
    // Stored even while a session exists, because CloseSession drops the session object and
    // OpenSession hands the stored value to the next one.
    m_console = console;
}

qint32 Server::ConsoleLevel() const
{
    return m_session ? m_session->ConsoleLevel() : m_consoleLevel;
}

void Server::SetConsoleLevel(qint32 level)
{
    if (m_session)
        m_session->SetConsoleLevel(level);
    m_consoleLevel = level;
}

// Returns false so that callers can end with it directly. It has to run while m_session still
// holds the failed command's error, that is, before CloseSession.
bool Server::Failed()
{
    if (m_session)
        LastError()->SetServerError(*m_session);
    else
        LastError()->SetLibraryError(QStringLiteral("No session to the server is open."));
    return false;
}

bool Server::OpenSession(const QString &DatabaseName, const QString &UserName,
                         const QString &Password, const QString &InstRoot, bool Encryption)
{
    if (!m_session)
        m_session = std::make_shared<ZEMServer>();
    m_session->SetConsole(m_console);
    m_session->SetConsoleLevel(m_consoleLevel);
    if (!m_session->OpenSession(Name(), DatabaseName, UserName, Password, InstRoot, Encryption))
        return Failed();
    // Set only after a successful open. A failed open leaves m_session in place with its error, so
    // a session pointer alone does not mean that the session is open.
    m_sessionOpen = true;
    return true;
}

bool Server::CloseSession()
{
    if (m_session) {
        m_session->CloseSession();
        m_session.reset();
    }
    m_sessionOpen = false;
    return true;
}

bool Server::Command(const QString &sCommand, Result *oResult)
{
    if (!m_session)
        return false;
    // The local copy keeps the session object alive until the command returns, even if m_session
    // is reset in the meantime.
    const std::shared_ptr<ZEMServer> session = m_session;
    return session->Command(sCommand, oResult, 0);
}

bool Server::OwnSession(bool &opened, const QString &instRoot)
{
    opened = false;
    // The session belongs to someone else, so opened stays false and the caller must not close it.
    // This is the path GetInfos takes when EnumerateInstallations calls it.
    if (m_sessionOpen)
        return true;
    if (!OpenSession(QString(), QString(), QString(), instRoot, false))
        return false;
    opened = true;
    return true;
}

bool Server::GetInfos()
{
    bool opened = false;
    if (!OwnSession(opened))
        return false;
    OwnSessionGuard guard(*this, opened);
    if (!ZEMInfo()->Refresh(true, true))
        return false; // the refresh has filled LastError
    m_os = ZEMInfo()->OSType() == u"WIN32" ? zemOSWin32 : zemOSUnix;
    return true;
}

bool Server::EnumerateInstallations()
{
    const auto list = EnumInstallations();
    // Cleared before the session is opened, so a failed call does not leave entries of an earlier
    // one behind.
    list->Clear();
    bool opened = false;
    if (!OwnSession(opened))
        return false;
    OwnSessionGuard guard(*this, opened);
    // The version is fetched only when it is not known yet. GetInfos then runs on the session
    // opened above and leaves it open for the command below.
    if (Version()->Number() == 0 && !GetInfos())
        return false;
    // Added before the command is sent, so the server's own installation stays in the list when
    // the enumeration fails.
    list->Add(Version()->Text(), InstRoot());
    Result result;
    if (!Command(QStringLiteral("installation_enum"), &result))
        return Failed();
    while (!result.EndOfData()) {
        const QString line = result.GetLine();
        const qsizetype blank = line.indexOf(u' ');
        const QString version = basic::Trim(blank >= 0 ? line.left(blank) : line);
        const QString root = blank >= 0 ? basic::Trim(line.mid(blank + 1)) : QString();
        // A root that is already listed gets the version of this line instead of a second entry;
        // this usually concerns the own installation added above.
        if (list->Exists(root))
            list->Item(root)->Version()->SetText(version);
        else
            list->Add(version, root);
    }
    return true;
}

bool Server::EnumerateDatabases()
{
    const auto list = EnumDatabases();
    list->Clear();
    bool opened = false;
    if (!OwnSession(opened))
        return false;
    Result result;
    // The outcome is kept because the error must be copied before the session is closed, and
    // closing must not change what is returned.
    const bool ok = Command(QStringLiteral("db_enum"), &result);
    if (!ok) {
        Failed();
    } else {
        list->AddFromReply(result, m_servername, m_port);
    }
    if (opened)
        CloseSession();
    return ok;
}

bool Server::CheckSystemLogon(const QString &SystemUser, const QString &SystemPassword)
{
    // Reset first, so that a failed open does not leave the outcome of an earlier check.
    m_systemLogon = zemSystemLogonInvalid;
    if (m_sessionOpen)
        CloseSession();
    if (!OpenSession())
        return false;
    OwnSessionGuard guard(*this, true);
    if (Command(QStringLiteral("user_system ") + SystemUser + u',' + SystemPassword)) {
        m_systemLogon = zemSystemLogonValid;
        return true;
    }
    // The guard has not run yet, so m_session still exists and holds the return code of the
    // command above.
    if (m_session->ReturnCode() == zemServerErrorCOMMAND) {
        // An older server that cannot check must not pass for an accepted logon.
        m_systemLogon = zemSystemLogonNotCheckable;
        LastError()->SetLibraryError(NotCheckableText);
        return false;
    }
    return Failed();
}

bool Server::DatabaseCreate(const QString &DatabaseName, const QString &UserName,
                            const QString &Password, const QString &SystemUser,
                            const QString &SystemPassword, const QString &InstRoot,
                            bool AutostartService, bool ServiceAccount)
{
    // Always on a session of its own: a host session bound to the installation.
    if (m_sessionOpen)
        CloseSession();
    if (!OpenSession(QString(), QString(), QString(), InstRoot, false))
        return false;
    OwnSessionGuard guard(*this, true);
    // A system logon counts only with both user and password. Without it neither the logon nor
    // "-u" is sent, even when ServiceAccount is set.
    const bool systemLogon = !SystemUser.isEmpty() && !SystemPassword.isEmpty();
    QString command = QStringLiteral("db_create");
    if (AutostartService)
        command += QStringLiteral(" -a");
    if (systemLogon && ServiceAccount)
        command += QStringLiteral(" -u");
    command += u' ' + DatabaseName + u' ' + UserName + u',' + Password;
    if (systemLogon)
        command += u' ' + SystemUser + u',' + SystemPassword;
    // Failed reads the session's error while the return value is computed; the guard closes the
    // session after that.
    return Command(command) || Failed();
}

bool Server::DatabaseDrop(const QString &DatabaseName, const QString &UserName,
                          const QString &Password, bool Encryption, bool WithoutFiles)
{
    // Always on a session with the instance to drop, under its operator.
    if (m_sessionOpen)
        CloseSession();
    // The command names no instance, so the session decides which one is dropped.
    if (!OpenSession(DatabaseName, UserName, Password, QString(), Encryption))
        return false;
    OwnSessionGuard guard(*this, true);
    return Command(WithoutFiles ? QStringLiteral("db_drop WITHOUTFILES")
                                : QStringLiteral("db_drop"))
           || Failed();
}

void Server::CleanUp()
{
    // Clients may still hold these objects, so they are told to clean up before the references
    // here are given up.
    if (m_installations)
        m_installations->CleanUp();
    if (m_databases)
        m_databases->CleanUp();
    if (m_info)
        m_info->CleanUp();
    m_installations.reset();
    m_databases.reset();
    m_info.reset();
    m_lastError.reset();
    if (m_session) {
        m_session->CloseSession();
        m_session.reset();
    }
    m_parent.reset();
}

} // namespace zemobjects
