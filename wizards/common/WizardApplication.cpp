/*
 * Carries a wizard from its command line to its window and on to the saved settings. The
 * constructor loads the settings; the destructor unloads the window before saving them, so what
 * the window changes while unloading still reaches the file. ShowForm applies the parsed options
 * to settings and session before it makes a window, which gets callbacks into this object. Those
 * that need the session check m_ending, since the derived class is already gone when the
 * destructor runs.
 */
#include "wizards/common/WizardApplication.h"

#include "assets/Resource.h"
#include "common/clsCmdLine.h"
#include "controls/pagehost/Framework.h"
#include "objects/session/Database.h"
#include "platform/ipc/DBusInstanceNotifier.h"
#include "platform/ipc/InstanceNotifier.h"
#include "wizards/common/WizardAutomation.h"
#include "wizards/common/WizardEntry.h"
#include "wizards/common/WizardWindow.h"
#include "wizards/common/clsConfigFile.h"
#include "wizards/common/clsSettings.h"
#include "wizards/common/modInstanceInfo.h"
#include "wizards/common/modWizardMain.h"

#include <QMessageBox>

namespace zemwizcommon {

namespace {

const QString NoBusText = QStringLiteral(
    "This wizard cannot tell the main program what it changes: there is no session bus.\n\n"
    "The main program shows the changes when you refresh it (F5), or, when it started this "
    "wizard, as soon as the wizard ends.");

// Without a bus the first announcement says so in a box over the window, once. The box
// neither waits nor blocks the window, so that the work that announced goes on.
void SayNoBusOverWindow(WizardWindow *window)
{
    // The handler can outlive the window, so it holds a QPointer, which turns null when the window
    // is deleted. For a hidden window the notice is dropped.
    platform::ipc::SetNoBusHandler([window = QPointer<WizardWindow>(window)](const QString &) {
        if (!window || !window->isVisible())
            return;
        auto *box = new QMessageBox(QMessageBox::Warning, window->windowTitle(), NoBusText,
                                    QMessageBox::Ok, window);
        box->setObjectName(QStringLiteral("NoBusBox"));
        // The box is deleted when the user closes it; as a child of the window it also goes with
        // the window if left open.
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::NonModal);
        box->show();
    });
}

} // namespace

WizardApplication::WizardApplication(WizardEntry &entry, const QString &settingsName,
                                     bool showWelcome, const QString &programFolder,
                                     QObject *parent)
    : QObject(parent)
    , m_entry(entry)
    , m_programFolder(programFolder)
    , m_configFile(std::make_unique<clsConfigFile>(programFolder))
    , m_settings(std::make_unique<clsSettings>(settingsName, showWelcome))
{
    m_configFile->Load(*m_settings, QString());
}

WizardApplication::~WizardApplication()
{
    // Set before Unload, because Database() is pure virtual here and its override no longer exists
    // at this point.
    m_ending = true;
    if (m_window)
        m_window->Unload();
    m_window.reset();
    m_configFile->Save(*m_settings, QString());
}

QString WizardApplication::CommandLine() const
{
    return m_entry.CmdLine().Text();
}

void WizardApplication::SetCommandLine(const QString &text)
{
    m_entry.InitCommandLine(text);
}

WizardWindow *WizardApplication::Window() const
{
    // A window that is made but not yet shown counts as none, so during Load in ShowForm this
    // still gives null and hWnd() gives 0.
    return m_window && m_window->Loaded() && !m_window->isHidden() ? m_window.get() : nullptr;
}

zempagehost::Framework *WizardApplication::Framework() const
{
    return m_framework;
}

quintptr WizardApplication::hWnd() const
{
    WizardWindow *window = Window();
    return window ? quintptr(window->winId()) : 0;
}

zemassets::Resource *WizardApplication::Resource()
{
    if (!m_resource)
        m_resource = std::make_unique<zemassets::Resource>();
    return m_resource.get();
}

platform::ipc::InstanceNotifier *WizardApplication::Notifier()
{
    // When no notifier can be made the pointer stays null, and the next call tries again.
    if (!m_notifier)
        m_notifier = platform::ipc::CreateInstanceNotifier();
    return m_notifier.get();
}

void WizardApplication::RefreshInstanceInfo()
{
    // The wizard's part is gone while the base ends.
    if (m_ending)
        return;
    const auto database = Database();
    modInstanceInfo::RefreshInstanceInfo(m_framework, database.get(), Resource());
}

void WizardApplication::SetConsole()
{
    if (const auto database = Database())
        database->SetConsole(true);
}

void WizardApplication::ShowForm()
{
    using modWizardMain::Given;
    const zemcommon::clsCmdLine &cmdLine = m_entry.CmdLine();
    const auto database = Database();
    // The option only switches the welcome page on; without it the loaded setting stands.
    if (Given(cmdLine, QStringLiteral("w")))
        m_settings->SetShowWelcome(true);
    if (Given(cmdLine, QStringLiteral("c")))
        SetConsole();
    if (database) {
        // Standard input goes in as a callable, so that it is read only if the password is asked
        // for.
        modWizardMain::ReadConnection(cmdLine, *database, [this] { return StandardInputText(); });
        if (modWizardMain::ConnectionIncomplete(*database))
            SetShowConnect();
    }
    ApplyOptions(cmdLine);

    if (!Window()) {
        if (m_window && m_window->Loaded())
            m_window.release()->deleteLater(); // an unloaded window may still be on the stack
        WizardContext context;
        context.settings = m_settings.get();
        context.resource = Resource();
        context.notifier = Notifier();
        context.refreshInstanceInfo = [this] { RefreshInstanceInfo(); };
        context.closed = [this] { WindowUnloaded(); };
        context.database = [this] { return m_ending ? nullptr : Database(); };
        m_window = CreateWindow(context);
        if (!m_window)
            return;
        // Set before WindowCreated and Load, so that Framework() and RefreshInstanceInfo already
        // reach the frame while the window loads.
        m_framework = m_window->Frame();
        SayNoBusOverWindow(m_window.get());
        WindowCreated(m_window.get());
        m_window->Load();
    }
    m_window->show();
}

void WizardApplication::HideForm()
{
    if (!m_window || !m_window->Loaded() || m_window->isHidden())
        return;
    // close() gives false when the window refuses to close, and then the frame stays reachable.
    if (m_window->close())
        m_framework = nullptr;
}

void WizardApplication::WindowUnloaded()
{
    // Only the frame pointer is dropped here; m_window still owns the window object when the entry
    // is told.
    m_framework = nullptr;
    m_entry.WizardClosed(this);
}

std::shared_ptr<platform::com::Dispatch>
WizardApplication::AutomationObject(std::shared_ptr<WizardApplication> application)
{
    // DataMembers is protected, so a lambda made inside this class passes the call on for the free
    // template.
    return WizardApplicationObject<WizardApplication>(
        std::move(application), [](platform::com::MemberTable &table,
                                   WizardApplication &wizard) { wizard.DataMembers(table); });
}

} // namespace zemwizcommon
