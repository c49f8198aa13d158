// Starting the wizards, the trace console and the SQL tool from the main window.

#include "client/mainwindow/frmZEM.h"

#include "client/app/Application.h"
#include "common/clsHourglass.h"
#include "common/modWizard.h"
#include "client/mainwindow/WizardStart.h"
#include "objects/session/Database.h"
#include "objects/session/TraceConsole.h"
#include "platform/com/ObjectFactory.h"
#include "platform/win/MsgBox.h"
#include "settings/Database.h"

#include <QMetaObject>

namespace zemclient {

namespace {

const QString StartTitle = QStringLiteral("Zemwork");
const QString ConsoleMissing
    = QStringLiteral("The trace console (zemconsole) is not installed or could not be started.");
const QString QuerdeskMissing = QStringLiteral("Querdesk not found!");
const QString ErrorTitle = QStringLiteral("Error");
// The order is the order of trial in QuerdeskStart: an earlier entry wins when several are
// registered and can be created.
const QString QuerdeskProgIDs[]
    = {QStringLiteral("Querdesk.QUERDK"), QStringLiteral("Querdesk.QuerdeskApp"),
       QStringLiteral("Querdesk.Querdesk73")};

} // namespace

QString frmZEM::KernelWord(qint32 lKernel)
{
    return WizardStart::KernelWord(lKernel);
}

// Starts a wizard program and, if it works on the current instance, arranges a refresh for when it
// ends. The connection reaches the program in two ways, through the arguments and through a line
// for its standard input, both built from the same Connection, which stays default-constructed
// without withConnection. If the program does not start, the method returns before processId is
// used.
void frmZEM::StartWizardProgram(qint32 wizard, const QString &modeOption, const QString &mode,
                                bool withConnection)
{
    WizardStart::Connection connection;
    if (withConnection) {
        // LibDB() can yield null, as the test in ConsoleShow shows. The local variable holds the
        // object while ConnectionOf reads it through the raw pointer.
        auto live = m_cmdObject.LibDB();
        connection = WizardStart::ConnectionOf(m_cmdObject.XmlDB(), live.get());
    }
    const QStringList arguments = WizardStart::Arguments(connection, modeOption, mode);
    qint64 processId = 0;
    if (!zemcommon::modWizard::StartWizardProgram(m_application.ProgramFolder(), wizard,
                                                  arguments,
                                                  WizardStart::StandardInputLine(connection),
                                                  &processId))
        return;
    // What the wizard changed would be announced; unheard, the instance is refreshed when the
    // wizard ends.
    zemsettings::Database *entry = withConnection ? m_cmdObject.XmlDB() : nullptr;
    // The lambda runs after this method has returned, so it captures a copy of the name and not
    // the entry pointer, which may no longer be valid by then.
    if (entry && !AnnouncementsHeard())
        WizardStart::WhenProcessEnds(processId, this, [this, name = entry->Name()] {
            // The wizard can still be running when the window has been cleaned up; the refresh
            // must not touch it after that.
            if (m_cleanedUp)
                return;
            DBRefresh(name);
            ListSelectionKeep();
        });
}

// Only the create type "INIT" takes the connection of the current instance along. Any other value
// starts the installer with an empty connection, and then no refresh follows its end.
void frmZEM::WizardInstallation(const QString &sCreateType)
{
    // Creating a new instance needs nothing of the current one.
    StartWizardProgram(WizardStart::Installer, QStringLiteral("createtype"), sCreateType,
                       sCreateType == u"INIT");
}

void frmZEM::WizardBackup()
{
    StartWizardProgram(WizardStart::Backup, QString(), QString(), true);
}

void frmZEM::WizardRecovery(const QString &sMode)
{
    StartWizardProgram(WizardStart::Recovery, QStringLiteral("recoverymode"), sMode, true);
}

void frmZEM::WizardMaintenance(const QString &sMode)
{
    StartWizardProgram(WizardStart::Maintenance, QStringLiteral("maintenancetype"), sMode, true);
}

void frmZEM::WizardConfiguration(const QString &sMode)
{
    StartWizardProgram(WizardStart::Configurator, QStringLiteral("configtype"), sMode, true);
}

// Does nothing without a current entry. The console object is created on the first call and kept
// in m_oConsole for later ones; a failed creation leaves it null, so the next call tries again.
void frmZEM::ConsoleShow()
{
    zemsettings::Database *entry = m_cmdObject.XmlDB();
    if (!entry)
        return;
    if (!m_oConsole) {
        zemcommon::Hourglass().Show(); // the console program may have to start first
        m_oConsole = zemobjects::CreateTraceConsole();
        zemcommon::Hourglass().Hide();
    }
    if (!m_oConsole) {
        const QString reason = platform::com::CreateObjectError();
        platform::win::MsgBox(reason.isEmpty() ? ConsoleMissing : ConsoleMissing + QStringLiteral("\r\n\r\n") + reason,
                              platform::win::vbExclamation, StartTitle);
        return;
    }
    m_oConsole->SetMyDocumentPath(m_application.DocSavePath());
    // With a session the console is switched on through that session; without one the flag goes to
    // the settings entry and the console window is shown directly.
    if (auto database = m_cmdObject.LibDB()) {
        database->SetConsole(true);
    } else {
        entry->SetShowConsole(true);
        m_oConsole->ShowForm();
    }
}

// A ProgID that is registered but whose object cannot be created does not end the search, so the
// message appears only after all entries of QuerdeskProgIDs have failed.
void frmZEM::QuerdeskStart()
{
    for (const QString &progId : QuerdeskProgIDs) {
        if (!platform::com::IsProgIDRegistered(progId))
            continue;
        if (auto tool = platform::com::CreateObject<QObject>(progId)) {
            QMetaObject::invokeMethod(tool.get(), "ShowQuerdesk");
            return;
        }
    }
    platform::win::MsgBox(QuerdeskMissing, platform::win::vbExclamation, ErrorTitle);
}

} // namespace zemclient
