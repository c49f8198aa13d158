// Connecting a registered instance from its settings entry.

#include "client/app/Application.h"

#include "objects/configuration/HotStandby.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "objects/session/Version.h"
#include "platform/shell/Shell.h"
#include "settings/Configuration.h"
#include "settings/Database.h"
#include "settings/Server.h"
#include "settings/Servers.h"
#include "settings/Settings.h"
#include "views/core/modZEMError.h"

#include <QScopeGuard>

namespace zemclient {

namespace {

const QString ErrorTitle = QStringLiteral("Error");
const QString PageFolder = QStringLiteral("HTML3");
constexpr qint32 AuthorizationFailed = -2;

// Reading the part as a number drops blanks and leading zeros, so " 07" becomes "7". Text that is
// not a whole number comes back unchanged, blanks included.
QString VersionPart(const QVariant &part)
{
    bool ok = false;
    const int number = part.toString().trimmed().toInt(&ok);
    return ok ? QString::number(number) : part.toString();
}

} // namespace

// Returns true once the entry holds the new session object, even if OpenSession reported an error
// but left the database connected. A null entry, or one that is already connected, gives false
// without a message and with bAuthorizationError false, so a caller can tell these cases from a
// refused logon.
bool Application::DatabaseConnect(zemsettings::Database *oXmlDB, const QString &sUsername,
                                  const QString &sPassword, bool bEncryption,
                                  bool &bAuthorizationError, bool bAuthorizationErrorShow,
                                  bool bRefresh)
{
    bAuthorizationError = false;
    if (!oXmlDB)
        return false;
    if (oXmlDB->Object() && oXmlDB->Object()->Connected())
        return false;

    auto database = std::make_shared<zemobjects::Database>();
    m_opening = database;
    // m_opening holds the database only while this call runs; the guard clears it on every return
    // path, the failing ones included.
    const auto opened = qScopeGuard([this] { m_opening.reset(); });
    database->SetName(oXmlDB->Name());
    database->SetServername(oXmlDB->ServerName());
    database->SetPort(oXmlDB->Port());
    database->SetDatabaseName(oXmlDB->DatabaseName());
    database->SetUserName(sUsername);
    database->SetPassword(sPassword);
    database->SetEncryption(bEncryption);
    database->Version()->SetText(oXmlDB->Version());
    database->SetKernelWanted(zemobjects::ZEMDatabaseKernelConstants(oXmlDB->Kernel()));
    database->SetInstanceType(
        zemobjects::ZEMDatabaseInstanceTypeConstants(oXmlDB->InstanceType()));
    // With Autorefresh off the stored interval is ignored and 0 is passed.
    database->SetAutorefresh(oXmlDB->Autorefresh() ? oXmlDB->Interval() : 0);
    if (Given(QStringLiteral("c")) || oXmlDB->ShowConsole()) {
        database->SetConsole(true);
        // The request in the entry counts once: after this, a later connect sets the console only
        // for option c or if the flag has been set again.
        oXmlDB->SetShowConsole(false);
    }

    if (!database->OpenSession(bRefresh)) {
        const auto error = database->LastError();
        bAuthorizationError = error->Number() == AuthorizationFailed;
        // A refused logon is left to the caller through bAuthorizationError unless the caller
        // asked for the message; other errors are reported regardless.
        if (!bAuthorizationError || bAuthorizationErrorShow) {
            if (Windowless())
                m_failure
                    = {error->Number(), zemviews::modZEMError::LastErrorText(*error)
                                            + QStringLiteral("\n\nInstance: ") + database->Name()};
            else
                zemviews::modZEMError::ShowInstanceError(*database, ErrorTitle);
        }
        oXmlDB->SetObject(nullptr);
        // Only a session whose state could not be read stays open; anything else is closed
        // here, so that no half-open session lingers.
        if (!database->Connected()) {
            database->CleanUp();
            return false;
        }
    }
    // Reached after a successful open or after a failed one that stayed connected. From here on,
    // what the session reports replaces what the entry held.
    oXmlDB->SetObject(database);

    const auto version = database->Version();
    oXmlDB->SetOperatingSystem(database->OSString());
    oXmlDB->SetVersion(version->Text());
    oXmlDB->SetBuild(version->Build());
    oXmlDB->SetKernel(database->KernelWanted());
    oXmlDB->SetInstanceType(database->InstanceType());
    oXmlDB->SetPath(database->RunDirectory());
    if (const auto hotStandby = database->HotStandby()) {
        oXmlDB->SetHSSNodeType(hotStandby->NodeType(0));
        oXmlDB->SetHSSOfficial(hotStandby->OfficialNode());
    }

    platform::shell::FileSystemObject fileSystem;
    QString pageFolder = Configuration()->Settings()->HTMLPath();
    if (pageFolder.isEmpty())
        pageFolder = fileSystem.BuildPath(m_programFolder, PageFolder);
    // Major "7" and minor "06" give SysDD76.htm. Only the presence of that page is stored in the
    // entry, not its path.
    const QString page = QStringLiteral("SysDD") + VersionPart(version->Major())
                         + VersionPart(version->Minor()) + QStringLiteral(".htm");
    oXmlDB->SetSysDDInfo(fileSystem.FileExists(fileSystem.BuildPath(pageFolder, page)));

    // Without a server entry of that name the system details are dropped, and the connect still
    // counts as a success.
    if (const auto server = Servers()->ItemByName(database->Servername())) {
        server->SetOSName(database->OSName());
        server->SetOSType(database->OSType());
    }
    return true;
}

} // namespace zemclient
