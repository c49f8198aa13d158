/*
 * Keeps a program's application object from its start to its end. Main prepares the command line,
 * lets a previous application go, makes a new one through the factory and shows it. The closing
 * window comes back through WizardClosed, which announces the end and queues the release. These
 * steps share m_application, which is null while no application is kept.
 */
#include "wizards/common/WizardEntry.h"

#include "platform/ipc/InstanceNotifier.h"
#include "wizards/common/WizardApplication.h"

#include <QCoreApplication>
#include <QTimer>

#include <utility>

namespace zemwizcommon {

namespace {
const QString UsageTitle = QStringLiteral("Usage");
} // namespace

WizardEntry::WizardEntry(std::span<const modWizardMain::Option> options, int wizardNumber,
                         std::function<void()> beforeConfig)
    : m_options(options.begin(), options.end())
    , m_wizardNumber(wizardNumber)
    , m_beforeConfig(std::move(beforeConfig))
{}

WizardEntry::WizardEntry(int wizardNumber, const modWizardMain::Option *modeOption,
                         std::function<void()> beforeConfig)
    : m_options(modWizardMain::StandardOptions(modeOption))
    , m_wizardNumber(wizardNumber)
    , m_beforeConfig(std::move(beforeConfig))
{}

// The application is not deleted at thread exit (see WizardClosed).
WizardEntry::~WizardEntry() = default;

void WizardEntry::InitCommandLine(const QString &commandLine)
{
    modWizardMain::InitCommandLine(m_cmdLine, m_options, commandLine);
}

bool WizardEntry::Main(const QString &commandLine,
                       const std::function<WizardApplication *()> &factory)
{
    if (!modWizardMain::Prepare(m_cmdLine, m_options, commandLine, UsageTitle, m_beforeConfig))
        return false;
    End();
    m_application = factory ? factory() : nullptr;
    if (!m_application)
        return false;
    m_application->ShowForm();
    return m_application->Window() != nullptr;
}

void WizardEntry::End()
{
    // The member is null before the destructor runs, so code reached from there finds no
    // application, and a second End does nothing.
    delete std::exchange(m_application, nullptr);
}

void WizardEntry::WizardClosed(WizardApplication *application)
{
    if (!application)
        return;
    if (platform::ipc::InstanceNotifier *notifier = application->Notifier())
        notifier->AnnounceWizardClose(m_wizardNumber);
    // An application the entry does not keep gets its announcement and nothing more.
    if (application != m_application)
        return;
    // The window that calls this is still unloading: the reference goes afterwards.
    QTimer::singleShot(0, QCoreApplication::instance(), [this, application] {
        // The pointer is compared before it is used, because End may have deleted the application
        // while this call was queued.
        if (m_application == application && !application->Window())
            End();
    });
}

void WizardEntry::RefreshInstanceInfo()
{
    if (m_application)
        m_application->RefreshInstanceInfo();
}

} // namespace zemwizcommon
