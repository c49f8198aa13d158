// The checks of an unattended template, the checks of template names and values, and the
// engine's error reporting.

#include "wizards/installer/Wizard.h"

#include "objects/session/EnumDatabase.h"
#include "objects/session/EnumDatabases.h"
#include "objects/session/EnumInstallation.h"
#include "objects/session/EnumInstallations.h"
#include "objects/session/LastError.h"
#include "objects/session/Server.h"
#include "objects/session/Version.h"
#include "platform/win/MsgBox.h"
#include "settings/InstallTemplate.h"
#include "views/core/modZEMError.h"
#include "wizards/installer/modChecks.h"

#include <algorithm>

namespace zeminstaller {

namespace {

const QString CrLf = QStringLiteral("\r\n");
// Title of the questions and of the boxes from ReportMessage; ErrorTitle belongs to ReportError
// alone.
const QString BoxTitle = QStringLiteral("Zemwork");
const QString ErrorTitle = QStringLiteral("Error");

QString Pair(const QString &version, const QString &root)
{
    return version + QStringLiteral(" on ") + root;
}

// The explicit ranges admit ASCII only. QChar::isLetterOrNumber would also accept umlauts and
// other scripts.
bool IsNameCharacter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')
           || c == u'_';
}

} // namespace

// Reports and returns false for a name that is empty or has a character outside the set; "DB-1"
// fails on its hyphen. The empty test is needed because all_of is true for an empty range.
bool Wizard::CheckName(const QString &what, const QString &name)
{
    if (!name.isEmpty() && std::all_of(name.begin(), name.end(), IsNameCharacter))
        return true;
    ReportMessage(QStringLiteral("The name '") + name + QStringLiteral("' of the ") + what
                  + QStringLiteral(" is not valid. Use letters, digits and \"_\" only."));
    return false;
}

// Rejects a carriage return or line feed anywhere in the value; an empty value passes. The message
// names the field but does not repeat its value.
bool Wizard::CheckValue(const QString &what, const QString &value)
{
    if (!value.contains(u'\r') && !value.contains(u'\n'))
        return true;
    ReportMessage(QStringLiteral("The value of ") + what
                  + QStringLiteral(" must not contain a line break."));
    return false;
}

// Returns true only if the server could be asked and the name is still free. The server object
// gets the template's name and port first, because the logon and the enumeration below work on
// that server.
bool Wizard::CheckInstanceName()
{
    const auto tpl = Template();
    const auto server = Server();
    server->SetName(tpl->ServerName());
    server->SetPort(tpl->Port());
    // The order of the conditions matters: SystemLogon() is read after CheckSystemLogon() has
    // failed, to tell a refusal from a server that cannot check. Without a Servername2 no logon is
    // tried.
    if (!tpl->Servername2().isEmpty()
        && !server->CheckSystemLogon(tpl->SYSUsername(), tpl->SYSPassword())
        && server->SystemLogon() != zemobjects::zemSystemLogonNotCheckable) {
        // A server that cannot check the logon lets it pass; only a refused one stops.
        ReportLastError(server->LastError().get());
        return false;
    }
    if (!server->EnumerateDatabases()) {
        ReportLastError(server->LastError().get());
        return false;
    }
    if (server->EnumDatabases()->Exists(tpl->Name())) {
        // The flag lets a caller tell this refusal from a failed logon or enumeration.
        // Reinstalling is switched off because an unattended run does not recreate an instance.
        SetDatabaseExists(true);
        ExplainInstanceExists(tpl->Name());
        SetDatabaseReinstall(false);
        return false;
    }
    return true;
}

// Returns false in each case; the useful effect is the message.
bool Wizard::ExplainInstanceExists(const QString &name)
{
    ReportMessage(modChecks::InstanceExistsUnattendedText(name));
    return false;
}

// Matches the template's version and path against the installations the server lists and completes
// or replaces them in the template. A mismatch is put to the user as a question. If the answer is
// No, the result is false, the template stays as it was and no error is reported.
bool Wizard::CheckInstallation()
{
    const auto tpl = Template();
    const auto server = Server();
    if (!server->EnumerateInstallations()) {
        ReportLastError(server->LastError().get());
        return false;
    }
    const auto installations = server->EnumInstallations();
    const QString version = tpl->Version()->Text();
    const bool hasVersion = tpl->Version()->Number() != 0;
    const QString path = tpl->InstallPath();
    // Positions count from 1, so 0 can stand for "not found" in these two and in the fallback.
    qint32 byVersion = 0;
    qint32 byPath = 0;
    for (qint32 i = 1; i <= installations->Count(); ++i) {
        const auto installation = installations->Item(i);
        if (hasVersion && installation->Version()->Text() == version)
            byVersion = i;
        if (!path.isEmpty() && installation->InstRoot().compare(path, Qt::CaseInsensitive) == 0)
            byPath = i;
    }
    const qint32 fallback = installations->Count() > 0 ? 1 : 0;
    // Overwrites both version and path, so the template ends up naming one installation that the
    // server really lists.
    const auto take = [&](qint32 index) {
        const auto installation = installations->Item(index);
        tpl->Version()->SetText(installation->Version()->Text());
        tpl->SetInstallPath(installation->InstRoot());
        return true;
    };
    // The kind selects the text in ExplainInstallationMismatch and has to agree with its switch;
    // offered is the installation taken if the user says Yes.
    qint32 kind = 0;
    qint32 offered = 0;
    if (hasVersion && path.isEmpty()) {
        if (byVersion) {
            tpl->SetInstallPath(installations->Item(byVersion)->InstRoot());
            return true;
        }
        kind = 5;
        offered = fallback;
    } else if (hasVersion) {
        if (byVersion && byPath) {
            if (installations->Item(byVersion)->Index() == installations->Item(byPath)->Index())
                return true;
            kind = 1;
            offered = byVersion;
        } else if (byVersion) {
            kind = 2;
            offered = byVersion;
        } else if (byPath) {
            kind = 3;
            offered = byPath;
        } else {
            kind = 4;
            offered = fallback;
        }
    } else if (path.isEmpty()) {
        // With neither version nor path given, the first installation is taken without a question.
        // If the list is empty, offered stays 0 and the report below applies.
        if (fallback)
            return take(fallback);
    } else if (byPath) {
        // Only the version is filled in. The path was compared without regard to case and keeps
        // the template's spelling.
        tpl->Version()->SetText(installations->Item(byPath)->Version()->Text());
        return true;
    } else {
        kind = 6;
        offered = fallback;
    }
    if (!offered) {
        // Nothing to offer: the server lists no installation.
        ReportMessage(QStringLiteral("The server lists no installation."));
        return false;
    }
    // For kinds 5 and 6 only one half was specified, so the other is passed as empty text.
    if (!ExplainInstallationMismatch(kind, kind == 6 ? QString() : version,
                                     kind == 5 ? QString() : path, byVersion, byPath, fallback))
        return false;
    return take(offered);
}

// Builds the text for one kind of mismatch and returns true only if the user answers Yes. The
// positions first and second are the matches by version and by path, and either may be 0.
bool Wizard::ExplainInstallationMismatch(qint32 kind, const QString &version, const QString &path,
                                         qint32 first, qint32 second, qint32 fallback)
{
    const auto installations = Server()->EnumInstallations();
    // A position of 0 gives empty text instead of being looked up in a list that starts at 1.
    const auto versionOf = [&](qint32 index) {
        return index ? installations->Item(index)->Version()->Text() : QString();
    };
    const auto rootOf = [&](qint32 index) {
        return index ? installations->Item(index)->InstRoot() : QString();
    };
    const QString specified = QStringLiteral("Specified: ") + Pair(version, path);
    const QString useDefault = QStringLiteral("Do you want to use the default installation ")
                               + versionOf(fallback) + QStringLiteral(" on ") + rootOf(fallback)
                               + QStringLiteral(" ?");
    const auto useOne = [&](qint32 index) {
        return QStringLiteral("Do you want to use installation ") + versionOf(index)
               + QStringLiteral(" on ") + rootOf(index) + QStringLiteral(" ?");
    };
    QString body;
    QString question;
    switch (kind) {
    case 1:
        body = QStringLiteral("Specified version found with a different installation path and ")
               + QStringLiteral("specified installation path found with a different version. ")
               + CrLf + CrLf + specified + CrLf + CrLf + QStringLiteral("Found #1: ")
               + Pair(versionOf(first), rootOf(first)) + CrLf + QStringLiteral("Found #2: ")
               + Pair(versionOf(second), rootOf(second));
        // Written out instead of calling useOne because this text has two spaces before "on", and
        // the test compares the prompt literally.
        question = QStringLiteral("Do you want to use installation ") + versionOf(first)
                   + QStringLiteral("  on ") + rootOf(first) + QStringLiteral(" ?");
        break;
    case 2:
        body = QStringLiteral("Specified version found but not the specified installation path.")
               + CrLf + CrLf + specified + CrLf + CrLf + QStringLiteral("Found:  ")
               + Pair(versionOf(first), rootOf(first));
        question = useOne(first);
        break;
    case 3:
        body = QStringLiteral("Specified installation path found but not the specified version.")
               + CrLf + CrLf + specified + CrLf + CrLf + QStringLiteral("Found:  ")
               + Pair(versionOf(second), rootOf(second));
        question = useOne(second);
        break;
    case 4:
        body = QStringLiteral("Cannot find specified version and installation path.") + CrLf
               + CrLf + specified;
        question = useDefault;
        break;
    case 5:
        body = QStringLiteral("Cannot find specified version ") + version + u'.';
        question = useDefault;
        break;
    case 6:
        body = QStringLiteral("Cannot find specified installation path ") + path + u'.';
        question = useDefault;
        break;
    // An unknown kind counts as a No and shows no box.
    default:
        return false;
    }
    // This box is shown in unattended mode as well, unlike the messages from ReportMessage,
    // because the check cannot go on without an answer.
    return platform::win::MsgBox(body + CrLf + CrLf + question,
                                 platform::win::vbExclamation | platform::win::vbYesNo, BoxTitle)
           == platform::win::vbYes;
}

// Looks for the source instance by name, ignoring case. It reads the list as it stands and does
// not enumerate, so the databases must have been enumerated before, as CheckInstanceName does.
bool Wizard::CheckParamsSource()
{
    const auto tpl = Template();
    const auto databases = Server()->EnumDatabases();
    for (qint32 i = 1; i <= databases->Count(); ++i) {
        if (databases->Item(i)->DatabaseName().compare(tpl->ParamsFromDatabase(),
                                                       Qt::CaseInsensitive)
            == 0)
            return true;
    }
    ReportMessage(QStringLiteral("The database instance '") + tpl->ParamsFromDatabase()
                  + QStringLiteral("', ")
                  + QStringLiteral("whose parameters you want to copy, does not exist."));
    return false;
}

// A null error still goes through ReportError, with empty text, so the error flag is set in that
// case too.
void Wizard::ReportLastError(const zemobjects::LastError *error)
{
    ReportError(error ? zemviews::modZEMError::LastErrorText(*error) : QString());
}

// Sets the error flag first, whichever way the text goes out. A box appears only when the wizard
// is attended and no run is active; otherwise the text goes to the listeners of InstallError.
void Wizard::ReportError(const QString &text)
{
    SetInstallError(true);
    if (!InstallUnattended() && !InstallRunning()) {
        platform::win::MsgBox(text, platform::win::vbExclamation, ErrorTitle);
        return;
    }
    // The signal takes a modifiable reference, so it is given a local copy of the constant text.
    QString reported = text;
    emit InstallError(reported);
}

// Follows the same routing as ReportError, but for the wizard's own messages, which are shown
// under the general title.
void Wizard::ReportMessage(const QString &text)
{
    SetInstallError(true);
    if (InstallUnattended() || InstallRunning()) {
        QString reported = text;
        emit InstallError(reported);
        return;
    }
    platform::win::MsgBox(text, platform::win::vbExclamation | platform::win::vbOKOnly, BoxTitle);
}

} // namespace zeminstaller
