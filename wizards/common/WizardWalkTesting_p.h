#pragma once

// For the render programs that walk a wizard against the simulator. In main, after the
// QApplication:
//     zemwizcommon::shot::SimulatorWalk walk(argc, argv, Profile);
//     if (!walk.Started()) return 1;
//     auto &simulator = walk.Simulator();
//     auto app = zemwizcommon::shot::StartWizard<zembackup::Application>(
//         QStringLiteral("-n %1 -d SALESDB -u dbm").arg(simulator.Address()), password, true);
//     ... Click(app->Framework(), wbtNext); Save(*app->Form(), "name.png"); ...
//     return walk.Result();

#include "platform/win/MsgBox.h"
#include "simulator/testing/SimulatorProcess.h"
#include "views/core/modScripting.h"
#include "wizards/common/WizardShot_p.h"
#include "wizards/common/clsSettings.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <optional>

namespace zemwizcommon::shot {

// The picture folder from the command line, the wizard's settings file in a temporary folder
// (out of the user's), the simulator started on the profile, the scripted file system, and
// scripted dialogs so that no box stops the walk.
class SimulatorWalk
{
public:
    SimulatorWalk(int argc, char *argv[], const QByteArray &profile)
    {
        SetFolder(argc, argv);
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        zemsim::testing::ProcessOptions options;
        options.profileXml = profile;
        m_simulator.emplace(options);
        m_started = m_simulator->Start();
        if (!m_started) {
            std::fprintf(stderr, "simulator: %s\n", qPrintable(m_simulator->Error()));
            return;
        }
        zemviews::modScripting::CreateFileSystem();
    }

    bool Started() const { return m_started; }
    // The program's exit code: 0 when every picture was written.
    int Result() const { return allSaved ? 0 : 1; }

    zemsim::testing::SimulatorProcess &Simulator() { return *m_simulator; }
    // The boxes' answers, scripted ahead of the click that opens one.
    platform::win::ScriptedDialogs &Dialogs() { return m_dialogs; }

private:
    QTemporaryDir m_config;
    std::optional<zemsim::testing::SimulatorProcess> m_simulator;
    bool m_started = false;
    platform::win::ScriptedDialogs m_dialogs;
};

// A wizard application shown as its program starts it: the password line on standard input
// (nullopt: none), the welcome page switched on or off, the command line.
template <class App>
std::unique_ptr<App> StartWizard(const QString &commandLine, std::optional<QString> password,
                                 bool welcome)
{
    auto app = std::make_unique<App>();
    app->SetStandardInputReader([password] { return password; });
    app->Settings()->SetShowWelcome(welcome);
    app->SetCommandLine(commandLine);
    app->ShowForm();
    return app;
}

} // namespace zemwizcommon::shot
