#pragma once

// The configuration wizard's window as a user starts it, against a simulated landscape of
// releases and states for the log settings.

#include "simulator/testing/SimulatorTest.h"
#include "views/core/modScripting.h"
#include "wizards/common/WizardWindowTesting_p.h"
#include "wizards/configurator/Application.h"
#include "wizards/configurator/WizardData.h"
#include "wizards/configurator/frmMain.h"

#include <QApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

namespace zemconfigurator::testing {

// Runs action on each modal window of type Dialog as soon as it is shown, as the user who fills
// it in; the action must close it. Seen() counts the windows acted on.
template <typename Dialog> class OnModal final
{
public:
    explicit OnModal(std::function<void(Dialog &)> action)
        : m_action(std::move(action))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
            auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
            if (!dialog || dialog == m_last.data())
                return;
            m_last = dialog;
            ++m_seen;
            m_action(*dialog);
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the dialog stayed open";
                dialog->close();
            }
        });
        m_timer.start();
    }
    int Seen() const { return m_seen; }

private:
    std::function<void(Dialog &)> m_action;
    QTimer m_timer;
    QPointer<Dialog> m_last;
    int m_seen = 0;
};

class ConfiguratorWindowTest
    : public zemwizcommon::testing::WizardWindowTest<zemsim::testing::SimulatorTest, Application>
{
protected:
    // Servers: 0 release 7.6, 1 release 7.4.02, 2 release 7.4.01, 3 release 7.3, 4 7.4.03.
    zemsim::testing::ProcessOptions Options() const override
    {
        zemsim::testing::ProcessOptions options;
        options.profileXml = QByteArrayLiteral(R"(<zemsim>
  <server name="localhost" release="7.6.00.12">
    <instance name="DB1" state="ONLINE"><operator name="dbm" password="dbm"/></instance>
    <instance name="MAINT" state="ADMIN"><operator name="dbm" password="dbm"/></instance>
    <instance name="COLD" state="OFFLINE"><operator name="dbm" password="dbm"/></instance>
    <instance name="CYCLIC" state="ONLINE" logOverwrite="ON"><operator name="dbm" password="dbm"/></instance>
  </server>
  <server name="dbhost742" release="7.4.02.05">
    <instance name="OVER" state="ONLINE" logOverwrite="ON"><operator name="dbm" password="dbm"/></instance>
  </server>
  <server name="dbhost741" release="7.4.01.10">
    <instance name="EARLY" state="ONLINE"><operator name="dbm" password="dbm"/></instance>
  </server>
  <server name="dbhost73" release="7.3.00.20">
    <instance name="OLD" state="ONLINE" param.LOG_MODE="DEMO"><operator name="dbm" password="dbm"/></instance>
  </server>
  <server name="dbhost743" release="7.4.03.05">
    <instance name="MID" state="ADMIN"><operator name="dbm" password="dbm"/></instance>
  </server>
</zemsim>)");
        return options;
    }

    void SetUp() override
    {
        ASSERT_TRUE(m_programFolder.isValid());
        WizardWindowTest::SetUp();
    }
    void PrepareProgram() override { ASSERT_TRUE(zemviews::modScripting::CreateFileSystem()); }

    // Starts the wizard as the main window does: the connection and "-configtype" on the
    // command line, the password as a line on standard input (none: no line).
    void Start(const QString &commandLine, std::optional<QString> standardInput = {},
               bool showWelcome = false)
    {
        StartIn(m_programFolder.path(), commandLine, std::move(standardInput), showWelcome);
    }
    QString Connection(const QString &instance, int server = 0)
    {
        return QStringLiteral("-n %1 -d %2 -u dbm").arg(Sim().Address(server), instance);
    }
    QString ProgramFolder() const { return m_programFolder.path(); }
    WizardData *Data() const { return app->Data(); }

private:
    QTemporaryDir m_programFolder;
};

} // namespace zemconfigurator::testing
